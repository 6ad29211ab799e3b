/*
 * Runs a typed command console on top of a level. Update is called per frame: while closed it
 * waits for the console key, and while open it lets Type edit m_line until a key asks to close.
 * Close then hides the console, unpauses the player, and matches the line against the known words,
 * and Apply carries out a match. The "CheatEnabled" notice has its own timer, which runs whether
 * the console is open or not.
 */
#include "game/levels/logic/Wendle_CheatConsole.h"

#include <cctype>

#include "game/player/Wendle_PlayerClass.h"
#include "game/player/Wendle_ShoeClass.h"
#include "game/Wendle_Wendle.h"
#include "game/levels/logic/Wendle_LevelCommon.h"

namespace {

struct WordEntry {
    const char* text;
    CheatConsole::Word word;
};

// Entries must be in lower case, because WordOf lowers the typed line before comparing.
constexpr WordEntry kWords[] = {
    {"restart", CheatConsole::Word::Restart},     {"unlockall", CheatConsole::Word::UnlockAll},
    {"jumphigh", CheatConsole::Word::JumpHigh},   {"runfast", CheatConsole::Word::RunFast},
    {"morejumps", CheatConsole::Word::MoreJumps}, {"stamina", CheatConsole::Word::Stamina},
    {"die", CheatConsole::Word::Die},             {"debug", CheatConsole::Word::Debug},
};

constexpr double kJumpHighForce = 3200.0;
constexpr double kRunFastForce = 400.0;
constexpr int32_t kMoreJumps = 5;
constexpr double kFullStamina = 100.0;

// The diagnostic texts the console shows and hides together.
constexpr const char* kDiagnostics[] = {"StateDisplay", "CheckpointDisplay", "VelocityX"};

constexpr int32_t kFirstKey = 6;
constexpr int32_t kLastKey = 195;
constexpr int32_t kFirstPrintable = 32;
constexpr int32_t kLastPrintable = 126;
constexpr int32_t kBackquote = 96;

Input::Keyboard* GameKeyboard() {
    Ludora::Game* game = Ludora::Game::GetInstance();
    return game ? game->GetKeyboard() : nullptr;
}

}  // namespace

// The whole line must match, ignoring case: "RunFast" is found, while "runfast " with a trailing
// space and an empty line both give None.
CheatConsole::Word CheatConsole::WordOf(const Core::String& line) {
    Core::String lower(line);
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, which a signed char can hold.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const WordEntry& entry : kWords)
        if (lower == entry.text) return entry.word;
    return Word::None;
}

void CheatConsole::Update(float, float clock, bool mayOpen) {
    if (m_noticeShown && clock - m_noticeSince > kNoticeSeconds) {
        m_noticeShown = false;
        if (Ludora::Text* notice = FindObject<Ludora::Text>("CheatEnabled")) notice->SetVisible(false);
    }
    if (!m_open) {
        // The key that opens the console is not typed into it.
        if (mayOpen && IsTriggered(kConsoleKey)) Open();
        return;
    }
    Type();
    // Closing happens in the same update as the key that asked for it, with the line as it stood
    // then.
    if (m_closing) Close(m_tryLine, clock);
}

void CheatConsole::Open() {
    // The texts are looked up at each opening, so pointers from an earlier one are not reused.
    // Either may be null, and the console then works without showing that part.
    m_prompt = FindOrReport<Ludora::Text>("CmdPrompt", "ERROR InitCmdPrmpt()");
    m_box = FindOrReport<Ludora::Sprite>("CmdPromptBox", "ERROR InitCmdPrmpt() box");
    m_open = true;
    m_closing = false;
    m_line.clear();
    ShowLine();
    if (m_prompt) m_prompt->SetVisible(true);
    if (m_box) m_box->SetVisible(true);
    SetPlayerPaused(true);
}

void CheatConsole::Type() {
    const Input::Keyboard* keyboard = GameKeyboard();
    if (!keyboard) return;
    // Keys are scanned in code order, not in the order they were pressed. A closing key ends the
    // scan, so keys with higher codes in the same frame are ignored.
    for (int32_t key = kFirstKey; key <= kLastKey && !m_closing; ++key) {
        if (!keyboard->IsTriggered(key)) continue;
        if (key == kBackspaceKey) {
            if (!m_line.empty()) m_line.pop_back();
        } else if (key == Input::Key_Return || key == kConsoleKey) {
            m_closing = true;
            m_tryLine = true;
        } else if (key == Input::Key_Escape) {
            m_closing = true;
            m_tryLine = false;
        } else {
            const int32_t c = keyboard->GetKeyAsChar(key);
            // Codes outside 32 to 126 are dropped, and so is the backquote although it is
            // printable. At kMaxLength further characters are ignored, while backspace still
            // works.
            if (c >= kFirstPrintable && c <= kLastPrintable && c != kBackquote && m_line.size() < kMaxLength)
                m_line.push_back(static_cast<char>(c));
        }
    }
    ShowLine();
}

void CheatConsole::ShowLine() {
    // The underscore is a cursor for display only and does not become part of m_line.
    if (m_prompt) m_prompt->SetText(m_line + "_");
}

void CheatConsole::Close(bool tryLine, float clock) {
    m_open = false;
    m_closing = false;
    if (m_prompt) m_prompt->SetVisible(false);
    if (m_box) m_box->SetVisible(false);
    SetPlayerPaused(false);
    // Escape and unknown words both store None and stop below, with no notice and no effect.
    m_lastWord = tryLine ? WordOf(m_line) : Word::None;
    if (m_lastWord == Word::None) return;
    if (Ludora::Text* notice = FindObject<Ludora::Text>("CheatEnabled")) notice->SetVisible(true);
    // The time restarts with each accepted word, so a second one extends the notice.
    m_noticeShown = true;
    m_noticeSince = clock;
    Apply(m_lastWord);
}

void CheatConsole::SetPlayerPaused(bool paused) {
    if (PlayerClass* player = FindObject<PlayerClass>("Player")) player->paused = paused;
}

void CheatConsole::Apply(Word word) {
    // May be null when the level has no player; the cases that use it check for that and then do
    // nothing.
    PlayerClass* player = FindObject<PlayerClass>("Player");
    switch (word) {
        case Word::Restart:
            if (Ludora::Game* game = Ludora::Game::GetInstance()) game->RestartLevel();
            break;
        case Word::UnlockAll:
            if (Wendle* game = GetWendle()) game->levelsUnlocked = Wendle::kLevelCount;
            break;
        // The player takes its forces from the worn shoe whenever it changes shoes or respawns, so
        // the shoes carry the cheat too.
        case Word::JumpHigh:
            if (!player) break;
            player->jumpForce = kJumpHighForce;
            for (ShoeClass* shoe : player->shoes)
                if (shoe) shoe->jumpForce = kJumpHighForce;
            break;
        case Word::RunFast:
            if (!player) break;
            player->moveForce = kRunFastForce;
            // Shoes whose force is zero or negative keep it, so the cheat does not give them a
            // push they lacked.
            for (ShoeClass* shoe : player->shoes)
                if (shoe && shoe->moveForce > 0.0) shoe->moveForce = kRunFastForce;
            break;
        case Word::MoreJumps:
            if (player) player->maxJumps = kMoreJumps;
            break;
        case Word::Stamina:
            // The slot is checked before WornShoe is used, as it may be empty. Maximum and current
            // stamina are raised together, so the current value does not exceed the maximum.
            if (player && player->shoes[static_cast<size_t>(player->currentShoe)]) {
                ShoeClass& shoe = player->WornShoe();
                shoe.maxStamina = kFullStamina;
                shoe.stamina = kFullStamina;
            }
            break;
        case Word::Die:
            if (player) player->PlayerSetDead();
            break;
        case Word::Debug:
            // Typing the word again hides the texts. The flag flips even if none of them exists in
            // the level.
            m_diagnosticsShown = !m_diagnosticsShown;
            for (const char* name : kDiagnostics)
                if (Ludora::Text* text = FindObject<Ludora::Text>(name)) text->SetVisible(m_diagnosticsShown);
            break;
        case Word::None: break;
    }
}
