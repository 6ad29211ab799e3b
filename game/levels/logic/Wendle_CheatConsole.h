#pragma once
// CheatConsole: the one-line console over the playfield, shared by the menu hub and the levels. The
// backquote opens it while the owner lets it (the hub's walking state, a level's play state); typed
// characters show in "CmdPrompt" on the box "CmdPromptBox" with a "_" behind them, Backspace takes the
// last one back, Return or the backquote closes it and tries the line as a word, Escape closes it
// without trying. An accepted word shows the notice "CheatEnabled" for one second of the owner's clock.
// While it is open the player stands paused, so typed letters do not change shoes.
//
//   console.Update(dt, levelTime, /*mayOpen=*/inPlay);   // every frame
//   if (console.IsOpen()) ...                            // the owner's pause key waits

#include <cstdint>

#include "core/Core_String.h"
#include "engine/Ludora_Sprite.h"
#include "engine/Ludora_Text.h"

class CheatConsole {
public:
    // Longest line; further characters are not taken.
    static constexpr size_t kMaxLength = 32;
    // Seconds of the owner's clock the notice stays after an accepted word.
    static constexpr float kNoticeSeconds = 1.0f;
    // The backquote, which opens and closes the console.
    static constexpr int32_t kConsoleKey = 161;
    static constexpr int32_t kBackspaceKey = 6;

    enum class Word : int32_t { None, Restart, UnlockAll, JumpHigh, RunFast, MoreJumps, Stamina, Die, Debug };
    // The word a line names, compared without regard to case; None for any other line.
    static Word WordOf(const Core::String& line);

    // clock: the owner's clock in seconds (a level's time, the hub's), which times the notice.
    // mayOpen: whether the backquote opens the console this frame; an open console keeps working.
    void Update(float dt, float clock, bool mayOpen);

    bool IsOpen() const { return m_open; }
    const Core::String& GetLine() const { return m_line; }
    // The word the last closed line was tried as (None when it was no word or was not tried).
    Word GetLastWord() const { return m_lastWord; }

private:
    void Open();
    void Close(bool tryLine, float clock);
    void Type();
    void ShowLine();
    void Apply(Word word);
    void SetPlayerPaused(bool paused);

    Ludora::Text* m_prompt = nullptr;
    Ludora::Sprite* m_box = nullptr;
    bool m_open = false;
    bool m_closing = false;  // set while typing when a key closed the console
    bool m_tryLine = false;
    Core::String m_line;
    Word m_lastWord = Word::None;
    bool m_noticeShown = false;
    float m_noticeSince = 0.0f;
    bool m_diagnosticsShown = false;
};
