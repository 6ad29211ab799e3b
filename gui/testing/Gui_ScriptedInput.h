/*
 * Stands in for the real input devices with plain public state that the caller sets between
 * frames. Constructing a device installs it as the process's instance, and the GUI then reads the
 * state through the Input interfaces. The caller sets state, runs a frame, then clears the edges
 * with EndFrame or by emptying `triggered`; otherwise the next frame sees them again.
 */
#pragma once
// A mouse and a keyboard whose state the caller sets, for the GUI's tests and its demo: each becomes
// the process's device while it lives.

#include <set>
#include <vector>

#include "platform/Input_Keyboard.h"
#include "platform/Input_Mouse.h"

namespace GuiTesting {

class ScriptedMouse : public Input::Mouse {
public:
    ScriptedMouse() { SetInstance(this); }
    ~ScriptedMouse() override {
        // Clears the instance only if it is still this one, so a device installed later stays in
        // place.
        if (GetInstance() == this) SetInstance(nullptr);
    }

    // The caller's controls: a move sets the moved flag for the next frame; press and release set
    // the edge of the next frame.
    void MoveTo(int32_t px, int32_t py) {
        // Compared before x and y are overwritten; a move to the current position leaves the flag
        // false.
        moved = px != x || py != y;
        x = px;
        y = py;
    }
    // `pressed` holds until Release, while `down` lasts until EndFrame. The button indexes the
    // arrays directly, so it must be 0, 1 or 2.
    void Press(int button = 0) {
        pressed[button] = true;
        down[button] = true;
    }
    void Release(int button = 0) {
        pressed[button] = false;
        up[button] = true;
    }
    // Clears the edges once a frame has seen them.
    void EndFrame() {
        // `pressed` is left alone, so a held button stays held across frames.
        for (int b = 0; b < 3; ++b) down[b] = up[b] = false;
        moved = false;
    }

    // Polls nothing, so the state changes only through the caller and the setters.
    void Update() override {}
    // Goes through MoveTo, so a position set by the program also counts as a movement.
    void SetPosition(int32_t px, int32_t py) override { MoveTo(px, py); }
    Math::Point2D GetPosition() const override { return Math::Point2D(static_cast<float>(x), static_cast<float>(y)); }
    void GetClientPosition(int32_t& px, int32_t& py) const override {
        px = x;
        py = y;
    }
    int32_t GetPositionX() const override { return x; }
    int32_t GetPositionY() const override { return y; }
    bool IsInWindow() const override { return inWindow; }
    bool IsMoved() const override { return moved; }
    // Any other button number reads as not pressed instead of indexing past the array.
    bool IsPressed(int32_t b) const override { return b >= 0 && b < 3 && pressed[b]; }
    bool IsTriggered(int32_t b) const override { return IsDown(b); }
    bool IsDown(int32_t b) const override { return b >= 0 && b < 3 && down[b]; }
    bool IsUp(int32_t b) const override { return b >= 0 && b < 3 && up[b]; }
    void ShowCursor(bool show) override {
        cursorShown = show;
        // Counts each call, even one that changes nothing, so a test can prove the cursor is not
        // switched again every frame.
        ++showCalls;
    }
    bool IsCursorVisible() const override { return cursorShown; }
    void SetWindow(SDL_Window*) override {}
    SDL_Window* GetWindow() const override { return nullptr; }
    void Reset() override {}
    void ImportState(const uint8_t*, int32_t) override {}
    void ExportState(const uint8_t*& data, int32_t& count) override {
        // Hands out an empty state, so the caller's variables are never left unset.
        data = nullptr;
        count = 0;
    }
    bool GetChanges(Input::MouseChangeFrame&, std::vector<uint8_t>&, std::vector<Input::KeyRecord>&) const override {
        return false;
    }
    void SetChanges(const Input::MouseChangeFrame&, const std::vector<uint8_t>&,
                    const std::vector<Input::KeyRecord>&) override {}

    int32_t x = 0, y = 0;
    bool pressed[3] = {}, down[3] = {}, up[3] = {};
    bool inWindow = true, moved = false, cursorShown = true;
    int showCalls = 0;
};

// Keys in `triggered` read as pressed, triggered and down for the frame.
class ScriptedKeyboard : public Input::Keyboard {
public:
    ScriptedKeyboard() { SetInstance(this); }
    ~ScriptedKeyboard() override {
        if (GetInstance() == this) SetInstance(nullptr);
    }
    void Update() override {}
    bool IsPressed(int32_t key) const override { return triggered.count(key) != 0; }
    bool IsTriggered(int32_t key) const override { return triggered.count(key) != 0; }
    bool IsDown(int32_t key) const override { return triggered.count(key) != 0; }
    // A key is never reported as released: it just stops being pressed once removed from
    // `triggered`.
    bool IsUp(int32_t) const override { return false; }
    bool AnyKey() const override { return !triggered.empty(); }
    bool GetPressed(int32_t&) const override { return false; }
    bool GetTriggered(int32_t&) const override { return false; }
    int32_t GetKeyAsChar(int32_t) const override { return 0; }
    void Reset() override {}
    void CancelWait() override {}
    void ImportKeyStates(const uint8_t*, int32_t) override {}
    void ExportKeyStates(const uint8_t*& data, int32_t& count) override {
        data = nullptr;
        count = 0;
    }
    bool GetChangedKeys(std::vector<uint8_t>&, std::vector<Input::KeyRecord>&) const override { return false; }
    void SetKeyStates(const std::vector<uint8_t>&, const std::vector<Input::KeyRecord>&) override {}
    void SetStoredKey(int32_t) override {}
    int32_t GetStoredKey() const override { return 0; }

    // Keys stay here until the caller removes them. As a set it holds a key once, however often it
    // is inserted.
    std::set<int32_t> triggered;
};

}  // namespace GuiTesting
