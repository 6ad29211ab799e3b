/*
 * Runs the options rows and the help pages as a small state machine of its own, which reads the
 * keys itself. Opening sets m_state, Update hands each frame to the row, edit or help handler, and
 * closing sets State::Closed, which the level's machine watches for. Find must run first, as it
 * fills the sprite pointers; a sprite that is missing stays null and is passed over. An edit
 * changes only the frame of the value sprite until it is confirmed, and LeaveEdit then reads the
 * choice back from that frame.
 */
#include "game/levels/logic/Wendle_MenuPages.h"

#include "game/player/Wendle_PlayerClass.h"
#include "game/Wendle_Wendle.h"
#include "game/levels/logic/Wendle_LevelCommon.h"

namespace {

// These three arrays share the row as their index: controls, mute, full screen. The order has to
// match kRowStates and kEditStates below.
constexpr const char* kLabelNames[] = {"optControls", "optMute", "optFS"};
constexpr const char* kValueNames[] = {"optControlsTxt", "chkboxMute", "chkboxFS"};
constexpr const char* kArrowNames[] = {"arrowControls", "arrowMute", "arrowFS"};
constexpr const char* kLockNames[] = {"HowLock1", "HowLock2", "HowLock3"};

// "optControlsTxt" frames: the up arrow, the up arrow being chosen, the space bar, the space bar
// being chosen.
constexpr uint32_t kUpFrame = 0;
constexpr uint32_t kUpChoosingFrame = 1;
constexpr uint32_t kSpaceFrame = 2;
constexpr uint32_t kSpaceChoosingFrame = 3;

// Float steps of dt / kTurnFade do not land exactly on 0 and 1.
constexpr float kOpacitySlack = 1e-4f;

// Showing also restores full opacity, which a fade may have left lower. Hiding leaves the opacity
// alone.
void Show(Ludora::Sprite* sprite, bool shown) {
    if (!sprite) return;
    sprite->SetVisible(shown);
    if (shown) sprite->SetOpacity(1.0f);
}

void SetFrame(Ludora::Sprite* sprite, uint32_t frame) {
    if (sprite) sprite->SetCurrentFrameIndex(frame, false);
}

uint32_t FrameOf(const Ludora::Sprite* sprite) {
    return sprite ? sprite->GetCurrentFrameIndex() : 0;
}

bool IsFullScreenNow() {
    Ludora::Game* game = Ludora::Game::GetInstance();
    return game && game->IsFullScreen();
}

// The frame that shows the value in force of a row.
uint32_t FrameInForce(int32_t row) {
    // Reads the settings themselves, not the sprites, so it gives the right frame even after a
    // cancelled edit. Without a game, the up arrow and the unmuted box are shown.
    const Wendle* game = GetWendle();
    switch (row) {
        case 0: return game && game->jumpKey == 1 ? kSpaceFrame : kUpFrame;
        case 1: return game && game->muted ? 1 : 0;
        default: return IsFullScreenNow() ? 1 : 0;
    }
}

}  // namespace

const char* MenuPages::StateName(State state) {
    switch (state) {
        case State::Controls: return "CONTROLS";
        case State::Mute: return "MUTE";
        case State::FullScreen: return "FULLSCREEN";
        case State::JumpEdit: return "JUMPC";
        case State::MuteEdit: return "MUTECHECK";
        case State::FullScreenEdit: return "FSCHECK";
        case State::Help: return "HOWSCREEN";
        case State::Closed: break;
    }
    return "";
}

void MenuPages::Find(const Core::String& prefix, const Core::String& lockPrefix, bool withLocks) {
    const auto find = [](const char* name, const Core::String& report) {
        return FindOrReport<Ludora::Sprite>(name, report + name);
    };
    m_optionsPage = find("OptionsPage", prefix);
    for (int32_t row = 0; row < kRowCount; ++row) {
        m_labels[row] = find(kLabelNames[row], prefix);
        m_values[row] = find(kValueNames[row], prefix);
        m_arrows[row] = find(kArrowNames[row], prefix);
    }
    m_howPage = find("HowPage", prefix);
    m_withLocks = withLocks;
    // Without locks the pointers are null and m_withLocks keeps ShowLocks from doing anything.
    for (int32_t k = 0; k < 3; ++k) m_locks[k] = withLocks ? find(kLockNames[k], lockPrefix) : nullptr;
    m_state = State::Closed;
}

void MenuPages::ShowValuesInForce() {
    // OpenOptions doesn't touch these frames; this is what brings all the rows in line with the
    // settings.
    for (int32_t row = 0; row < kRowCount; ++row) SetFrame(m_values[row], FrameInForce(row));
}

void MenuPages::OpenOptions() {
    Show(m_optionsPage, true);
    for (int32_t row = 0; row < kRowCount; ++row) {
        Show(m_labels[row], true);
        Show(m_values[row], true);
        Show(m_arrows[row], false);
    }
    EnterRow(kControlsRow);
    m_fresh = true;
}

void MenuPages::OpenHelp() {
    // Help begins on its first page with no turn under way, whatever page it was closed on.
    m_page = 0;
    m_turn = 0;
    if (m_howPage) {
        Show(m_howPage, true);
        SetFrame(m_howPage, 0);
        m_howPage->SetPosition(Math::Vector2D(0.0f, 0.0f));
    }
    ShowLocks();
    m_state = State::Help;
    m_fresh = true;
}

void MenuPages::Update(float dt) {
    // The Return that opened the pages can still count as pressed in this frame. Without the skip
    // it would go straight on into editing the first row.
    if (m_fresh) {
        m_fresh = false;
        return;
    }
    switch (m_state) {
        case State::Controls:
        case State::Mute:
        case State::FullScreen: UpdateRow(); break;
        case State::JumpEdit:
        case State::MuteEdit:
        case State::FullScreenEdit: UpdateEdit(); break;
        case State::Help: UpdateHelp(dt); break;
        case State::Closed: break;
    }
}

void MenuPages::EnterRow(int32_t row) {
    m_row = row;
    // Redraws all the labels, so exactly one row is highlighted whichever row was left.
    for (int32_t k = 0; k < kRowCount; ++k) SetFrame(m_labels[k], k == row ? 1 : 0);
    constexpr State kRowStates[] = {State::Controls, State::Mute, State::FullScreen};
    m_state = kRowStates[row];
}

// One key acts per frame, Escape before Return before the arrows. The rows stop at both ends,
// unlike the pause menu, which wraps round.
void MenuPages::UpdateRow() {
    if (IsTriggered(Input::Key_Escape)) {
        Close();
    } else if (IsTriggered(Input::Key_Return)) {
        EnterEdit();
    } else if (IsTriggered(Input::Key_Up)) {
        if (m_row > 0) EnterRow(m_row - 1);
    } else if (IsTriggered(Input::Key_Down)) {
        if (m_row + 1 < kRowCount) EnterRow(m_row + 1);
    }
}

void MenuPages::EnterEdit() {
    Show(m_arrows[m_row], true);
    // FrameInForce gives 0 or 2 for this row, and the matching choosing frames are 1 and 3. The
    // check boxes have no such frames and keep the one they show.
    if (m_row == kControlsRow) SetFrame(m_values[m_row], FrameInForce(m_row) == kSpaceFrame ? kSpaceChoosingFrame : kUpChoosingFrame);
    m_result = Result::None;
    constexpr State kEditStates[] = {State::JumpEdit, State::MuteEdit, State::FullScreenEdit};
    m_state = kEditStates[m_row];
}

void MenuPages::UpdateEdit() {
    // The choice made on the previous frame takes effect now, and the row is back.
    if (m_result != Result::None) {
        // No key is read in this frame, so the Return or Escape that ended the edit can't also act
        // on the row.
        LeaveEdit();
        EnterRow(m_row);
        return;
    }
    // Each row has two choices, so left and right do the same: the jump key goes from 1 to 3 and
    // back, a check box from 0 to 1 and back.
    if (IsTriggered(Input::Key_Left) || IsTriggered(Input::Key_Right)) {
        Ludora::Sprite* value = m_values[m_row];
        if (m_row == kControlsRow)
            SetFrame(value, FrameOf(value) == kUpChoosingFrame ? kSpaceChoosingFrame : kUpChoosingFrame);
        else
            SetFrame(value, FrameOf(value) == 1 ? 0 : 1);
    }
    // Comes after the arrows, so an arrow pressed in the same frame as Return is part of what gets
    // applied.
    if (IsTriggered(Input::Key_Return)) m_result = Result::Apply;
    else if (IsTriggered(Input::Key_Escape)) m_result = Result::Restore;
}

void MenuPages::LeaveEdit() {
    Ludora::Sprite* value = m_values[m_row];
    // A missing sprite would read as frame 0 and switch the setting to its first choice, so
    // nothing is applied without one.
    if (m_result == Result::Apply && value) {
        Wendle* game = GetWendle();
        const uint32_t frame = FrameOf(value);
        if (m_row == kControlsRow) {
            const int32_t key = frame == kSpaceChoosingFrame ? 1 : 0;
            if (game) game->jumpKey = key;
            // The player object holds a jumpKey of its own, so a change made during a level has to
            // be written there too.
            if (PlayerClass* player = FindObject<PlayerClass>("Player")) player->jumpKey = key;
        } else if (m_row == kMuteRow) {
            if (game) {
                game->muted = frame == 1;
                game->SetMasterVolume(game->muted ? 0.0f : 1.0f);
            }
        } else if (Ludora::Game* engineGame = Ludora::Game::GetInstance()) {
            engineGame->ToggleFullScreen(frame == 1);
        }
    }
    // Applied or not, the row shows the value now in force.
    SetFrame(value, FrameInForce(m_row));
    Show(m_arrows[m_row], false);
    m_result = Result::None;
}

void MenuPages::Close() {
    Show(m_optionsPage, false);
    for (int32_t row = 0; row < kRowCount; ++row) {
        Show(m_labels[row], false);
        Show(m_values[row], false);
        Show(m_arrows[row], false);
    }
    m_state = State::Closed;
}

int32_t MenuPages::LockNumber() {
    const Wendle* game = GetWendle();
    // A number of 0 leaves all three locks in place. Within a level its own number counts,
    // elsewhere the levels unlocked so far.
    if (!game) return 0;
    if (game->currentLevel >= 1 && game->currentLevel <= Wendle::kLevelCount) return game->currentLevel;
    return game->levelsUnlocked;
}

// Pages count from 0. With u at 3, page 2 shows lock 2 but not lock 1, and page 3 shows lock 3,
// which goes once u is 5.
bool MenuPages::LockShown(int32_t lock, int32_t page, int32_t u) {
    switch (lock) {
        case 1: return page == 2 && u < 3;
        case 2: return page == 2 && u < 4;
        case 3: return page == 3 && u < 5;
        default: return false;
    }
}

void MenuPages::ShowLocks() {
    if (!m_withLocks) return;
    const int32_t u = LockNumber();
    // The locks take the page's opacity so that they fade together with it.
    const float opacity = m_howPage ? m_howPage->GetOpacity() : 1.0f;
    for (int32_t k = 0; k < 3; ++k) {
        if (!m_locks[k]) continue;
        m_locks[k]->SetVisible(LockShown(k + 1, m_page, u));
        m_locks[k]->SetOpacity(opacity);
    }
}

void MenuPages::HideHelp() {
    if (m_howPage) m_howPage->SetVisible(false);
    for (Ludora::Sprite* lock : m_locks)
        if (lock) lock->SetVisible(false);
}

// m_turn is -1 or 1 during a turn and 0 at rest. Keys are read only at rest, so neither Escape nor
// another arrow can interrupt a turn.
void MenuPages::UpdateHelp(float dt) {
    if (m_turn == 0) {
        if (IsTriggered(Input::Key_Escape)) {
            HideHelp();
            m_state = State::Closed;
        } else if (IsTriggered(Input::Key_Left) && m_page > 0) {
            m_turn = -1;
        } else if (IsTriggered(Input::Key_Right) && m_page < kHelpPageCount - 1) {
            m_turn = 1;
        }
        // The fade itself starts with the next frame.
        m_turnFalling = m_turn != 0;
        return;
    }
    if (!m_howPage) {
        // Nothing to fade: the page number turns all the same.
        m_page += m_turn;
        m_turn = 0;
        return;
    }
    // The page fades out and in again at this rate, so a turn takes about twice kTurnFade.
    const float step = dt / kTurnFade;
    float opacity = m_howPage->GetOpacity();
    if (m_turnFalling) {
        opacity -= step;
        if (opacity <= kOpacitySlack) {
            opacity = 0.0f;
            // The page changes while it is invisible, and ShowLocks below already goes by the new
            // number, so the locks switch unseen as well.
            m_page += m_turn;
            SetFrame(m_howPage, static_cast<uint32_t>(m_page));
            m_turnFalling = false;
        }
    } else {
        opacity += step;
        if (opacity >= 1.0f - kOpacitySlack) {
            opacity = 1.0f;
            m_turn = 0;
        }
    }
    m_howPage->SetOpacity(opacity);
    ShowLocks();
}
