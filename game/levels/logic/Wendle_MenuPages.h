#pragma once
// MenuPages: the options page (jump key, mute, full screen) and the four help pages, shared by the
// menu hub and the levels. The owner finds the objects once at its start, opens a page from its own
// menu and calls Update every frame while a page is open; the pages read the menu keys themselves and
// report their state, so the owner's machine can mirror it under the same state names and go back to
// its menu once the pages have closed (Escape on a row or on the help pages).
//
//   pages.Find("ERROR Lvl1 Onstart ", "ERROR IntMenu Onstart ", true);
//   pages.ShowValuesInForce();            // the jump key, mute and full-screen frames the game holds
//   pages.OpenOptions();                  // "CONTROLS"
//   pages.Update(dt);                     // every frame while pages.IsOpen()
//
// Keys act one step per frame and never on the frame a page opens, so the key that opened a page or
// moved to a state does not act again in the state it led to.

#include <cstdint>

#include "core/Core_String.h"
#include "engine/Ludora_Sprite.h"

class MenuPages {
public:
    enum class State : int32_t {
        Closed,
        Controls,        // "CONTROLS": the jump-key row
        Mute,            // "MUTE"
        FullScreen,      // "FULLSCREEN"
        JumpEdit,        // "JUMPC": choosing the jump key
        MuteEdit,        // "MUTECHECK"
        FullScreenEdit,  // "FSCHECK"
        Help,            // "HOWSCREEN"
    };
    // The machine-state name of a state; "" for Closed.
    static const char* StateName(State state);

    static constexpr int32_t kHelpPageCount = 4;
    // Seconds a help page takes to fade out, and then in, when the page turns.
    static constexpr float kTurnFade = 0.1f;

    // Looks the page objects up, reporting a missing one in the window title as prefix + name (the
    // help locks with lockPrefix). Without locks (a level that has none) the lock rule is skipped.
    void Find(const Core::String& prefix, const Core::String& lockPrefix, bool withLocks);
    // "optControlsTxt", "chkboxMute" and "chkboxFS" on the frames of the values in force.
    void ShowValuesInForce();

    // Shows the options page on its first row.
    void OpenOptions();
    // Shows help page 0 at the window centre.
    void OpenHelp();
    void Update(float dt);

    State GetState() const { return m_state; }
    bool IsOpen() const { return m_state != State::Closed; }
    int32_t GetHelpPage() const { return m_page; }
    bool IsTurning() const { return m_turn != 0; }

    // The lock number of the help pages: the level's number in a level, the unlocked levels in the hub.
    static int32_t LockNumber();
    // Whether lock k (1..3) lies over help page p for lock number u.
    static bool LockShown(int32_t lock, int32_t page, int32_t u);

private:
    enum Row : int32_t { kControlsRow = 0, kMuteRow = 1, kFullScreenRow = 2, kRowCount = 3 };
    enum class Result : int32_t { None, Apply, Restore };

    void EnterRow(int32_t row);
    void EnterEdit();
    void LeaveEdit();
    void Close();
    void UpdateRow();
    void UpdateEdit();
    void UpdateHelp(float dt);
    void ShowLocks();
    void HideHelp();

    Ludora::Sprite* m_optionsPage = nullptr;
    Ludora::Sprite* m_labels[kRowCount]{};  // "optControls", "optMute", "optFS"
    Ludora::Sprite* m_values[kRowCount]{};  // "optControlsTxt", "chkboxMute", "chkboxFS"
    Ludora::Sprite* m_arrows[kRowCount]{};  // "arrowControls", "arrowMute", "arrowFS"
    Ludora::Sprite* m_howPage = nullptr;
    Ludora::Sprite* m_locks[3]{};
    bool m_withLocks = true;

    State m_state = State::Closed;
    int32_t m_row = kControlsRow;
    bool m_fresh = false;  // opened or moved this frame: keys wait for the next one
    Result m_result = Result::None;
    int32_t m_page = 0;
    int32_t m_turn = 0;       // -1 or +1 while a page turns
    bool m_turnFalling = false;
};
