#pragma once
// The mouse implementation: local (reads a mouse-state source, SDL's by default) or remote (its
// state comes from a received 28-byte record). After creation and every Reset it waits until the
// cursor is still and no button is held.

#include "core/Core_SmartPointer.h"
#include "platform/Input_Mouse.h"

namespace Input
{

// Where a local mouse reads the machine; tests inject their own. Positions are screen pixels.
class MouseStateSource
{
public:
    virtual ~MouseStateSource() = default;
    virtual void GetCursor(int32_t& x, int32_t& y) = 0;
    // Bit 0 left, bit 1 middle, bit 2 right.
    virtual uint32_t GetButtons() = 0;
    virtual void SetCursor(int32_t x, int32_t y) = 0;
    // The client area of a window in screen pixels; false when it cannot be read.
    virtual bool GetClientRect(SDL_Window* window, int32_t& x, int32_t& y, int32_t& width, int32_t& height) = 0;
    virtual void ShowCursor(bool show) = 0;
    virtual bool IsCursorShown() = 0;
};

MouseStateSource& GetSystemMouseStateSource();

class MouseImp : public Mouse
{
public:
    enum Mode : int32_t
    {
        Local = 0,
        Remote = 1
    };

    // A local mouse on the machine's pointer; it becomes the main mouse.
    static Core::SmartPointer<Mouse> Create();
    static Core::SmartPointer<Mouse> CreateRemote();

    // source: null for the machine's pointer; a test's source must outlive the mouse.
    explicit MouseImp(Mode mode, MouseStateSource* source = nullptr);
    ~MouseImp() override;

    void PushToLua(lua_State* state) override;

    void Update() override;
    void SetPosition(int32_t x, int32_t y) override;
    Math::Point2D GetPosition() const override;
    void GetClientPosition(int32_t& x, int32_t& y) const override;
    int32_t GetPositionX() const override;
    int32_t GetPositionY() const override;
    bool IsInWindow() const override;
    bool IsMoved() const override { return m_Moved; }
    bool IsPressed(int32_t button) const override;
    bool IsTriggered(int32_t button) const override;
    bool IsDown(int32_t button) const override;
    bool IsUp(int32_t button) const override;
    void ShowCursor(bool show) override;
    bool IsCursorVisible() const override;
    void SetWindow(SDL_Window* window) override;
    SDL_Window* GetWindow() const override;
    void Reset() override;
    void ImportState(const uint8_t* data, int32_t byteCount) override;
    void ExportState(const uint8_t*& data, int32_t& byteCount) override;
    bool GetChanges(MouseChangeFrame& frame, std::vector<uint8_t>& buttons,
                    std::vector<KeyRecord>& records) const override;
    void SetChanges(const MouseChangeFrame& frame, const std::vector<uint8_t>& buttons,
                    const std::vector<KeyRecord>& records) override;

    Mode GetMode() const { return m_Mode; }
    bool IsWaiting() const { return m_Waiting; }

    // The pair the busy test compares with is shared by every mouse; tests start it afresh.
    static void ResetBusyTest();

private:
    const KeyRecord* RecordOf(int32_t button) const;
    bool IsBusy();
    // The cursor relative to the client area's top-left; false without a window.
    bool ToClient(int32_t& x, int32_t& y, int32_t& width, int32_t& height) const;

    MouseState m_State;
    uint8_t m_StateBytes[kMouseStateBytes] = {};
    KeyRecord m_Buttons[3];
    Mode m_Mode;
    int32_t m_LastX = 0;
    int32_t m_LastY = 0;
    SDL_Window* m_Window = nullptr;
    bool m_Waiting = true;
    bool m_Moved = false;
    int32_t m_CursorX = 0;
    int32_t m_CursorY = 0;
    std::vector<uint8_t> m_ChangedButtons;
    std::vector<KeyRecord> m_ChangedRecords;
    MouseStateSource* m_Source;
};

} // namespace Input
