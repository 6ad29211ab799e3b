#pragma once
// The abstract mouse polled once per frame: the cursor in client coordinates with y counted up
// from the bottom row, the left, middle and right buttons with the keyboard's key records, and the
// 28-byte state record and 20-byte change frame of remote mice and replays.

#include <cstdint>
#include <vector>

#include "core/Core_Object.h"
#include "math/Math_Vector2D.h"
#include "platform/Input_Keyboard.h"

struct SDL_Window;

namespace Input
{

enum MouseButton : int32_t
{
    Button_Left = 0,
    Button_Middle = 1,
    Button_Right = 2,
};

// The remote state record, exchanged as 28 bytes (see EncodeMouseState).
struct MouseState
{
    KeyRecord buttons[3];
    int32_t x = 0; // client coordinates
    int32_t y = 0; // counted from the bottom
    bool inWindow = false;
    bool moved = false;
    bool cursorVisible = false;
};
constexpr int32_t kMouseStateBytes = 28;
void EncodeMouseState(const MouseState& state, uint8_t out[kMouseStateBytes]);
MouseState DecodeMouseState(const uint8_t in[kMouseStateBytes]);

// The change frame of a poll, in screen coordinates, stored as 20 bytes.
struct MouseChangeFrame
{
    int32_t lastX = 0;
    int32_t lastY = 0;
    bool moved = false;
    int32_t x = 0;
    int32_t y = 0;
};
constexpr int32_t kMouseChangeFrameBytes = 20;
void EncodeMouseChangeFrame(const MouseChangeFrame& frame, uint8_t out[kMouseChangeFrameBytes]);
MouseChangeFrame DecodeMouseChangeFrame(const uint8_t in[kMouseChangeFrameBytes]);

class Mouse : public Core::Object
{
public:
    // The main mouse (the last local one created), or null.
    static Mouse* GetInstance();

    virtual void Update() = 0;
    virtual void SetPosition(int32_t x, int32_t y) = 0;
    virtual Math::Point2D GetPosition() const = 0;
    virtual void GetClientPosition(int32_t& x, int32_t& y) const = 0;
    virtual int32_t GetPositionX() const = 0;
    virtual int32_t GetPositionY() const = 0;
    virtual bool IsInWindow() const = 0;
    virtual bool IsMoved() const = 0;
    virtual bool IsPressed(int32_t button) const = 0;
    virtual bool IsTriggered(int32_t button) const = 0;
    virtual bool IsDown(int32_t button) const = 0;
    virtual bool IsUp(int32_t button) const = 0;
    virtual void ShowCursor(bool show) = 0;
    virtual bool IsCursorVisible() const = 0;
    virtual void SetWindow(SDL_Window* window) = 0;
    virtual SDL_Window* GetWindow() const = 0;
    virtual void Reset() = 0;
    virtual void ImportState(const uint8_t* data, int32_t byteCount) = 0;
    virtual void ExportState(const uint8_t*& data, int32_t& byteCount) = 0;
    virtual bool GetChanges(MouseChangeFrame& frame, std::vector<uint8_t>& buttons,
                            std::vector<KeyRecord>& records) const = 0;
    virtual void SetChanges(const MouseChangeFrame& frame, const std::vector<uint8_t>& buttons,
                            const std::vector<KeyRecord>& records) = 0;

protected:
    static void SetInstance(Mouse* mouse);
};

} // namespace Input
