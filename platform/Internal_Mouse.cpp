/*
 * Tracks the cursor and three buttons, and converts between screen coordinates and window
 * coordinates whose origin is the bottom left corner. A local mouse polls its source in Update and
 * keeps the cursor in screen coordinates, converting when asked. A remote mouse answers from the
 * state that ImportState decoded, which is already in window coordinates. After Reset, Update
 * holds back polling until IsBusy reports a quiet mouse. The encoders fix the byte layouts of the
 * full state and of the change frame.
 */
#include "platform/Internal_Mouse.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "core/Core_ByteOrder.h"

namespace Input
{
namespace
{
class SystemMouseStateSource final : public MouseStateSource
{
public:
    void GetCursor(int32_t& x, int32_t& y) override
    {
        int px = 0, py = 0;
        SDL_GetGlobalMouseState(&px, &py);
        x = px;
        y = py;
    }
    // Bit 0 is left, bit 1 middle and bit 2 right; Update uses the bit number as the button index.
    // Left and right together give 5.
    uint32_t GetButtons() override
    {
        const Uint32 b = SDL_GetGlobalMouseState(nullptr, nullptr);
        return ((b & SDL_BUTTON_LMASK) ? 1u : 0u) | ((b & SDL_BUTTON_MMASK) ? 2u : 0u) |
               ((b & SDL_BUTTON_RMASK) ? 4u : 0u);
    }
    void SetCursor(int32_t x, int32_t y) override { SDL_WarpMouseGlobal(x, y); }
    // Without a window the outputs stay unwritten, so the caller must check the result before
    // using them.
    bool GetClientRect(SDL_Window* window, int32_t& x, int32_t& y, int32_t& width, int32_t& height) override
    {
        if (!window)
            return false;
        int px = 0, py = 0, w = 0, h = 0;
        SDL_GetWindowPosition(window, &px, &py);
        SDL_GetWindowSize(window, &w, &h);
        x = px;
        y = py;
        width = w;
        height = h;
        return true;
    }
    void ShowCursor(bool show) override { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }
    // SDL_QUERY asks for the current setting without changing it.
    bool IsCursorShown() override { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }
};

Mouse* g_MainMouse = nullptr;

// The busy test's pair, shared by every mouse.
struct BusyPair
{
    bool set = false;
    int32_t x = 0;
    int32_t y = 0;
};
BusyPair g_BusyPair;

// Writes the low byte first whatever the host's byte order, matching GetI32: -2 becomes FE FF FF
// FF. The shifts work on the unsigned copy so that the sign plays no part.
void PutI32(uint8_t* p, int32_t v)
{
    const uint32_t u = static_cast<uint32_t>(v);
    p[0] = static_cast<uint8_t>(u);
    p[1] = static_cast<uint8_t>(u >> 8);
    p[2] = static_cast<uint8_t>(u >> 16);
    p[3] = static_cast<uint8_t>(u >> 24);
}

int32_t GetI32(const uint8_t* p)
{
    return static_cast<int32_t>(Core::ReadLittleEndian32(p));
}

// The five flags stand in the same order as in an exported keyboard entry, and GetRecord must read
// them in that order.
void PutRecord(uint8_t* p, const KeyRecord& r)
{
    p[0] = r.pressed;
    p[1] = r.triggered;
    p[2] = r.previous;
    p[3] = r.down;
    p[4] = r.up;
}

KeyRecord GetRecord(const uint8_t* p)
{
    KeyRecord r;
    r.pressed = p[0];
    r.triggered = p[1];
    r.previous = p[2];
    r.down = p[3];
    r.up = p[4];
    return r;
}
} // namespace

// The three button records take bytes 0 to 14, the position starts at 16 and the flags at 24.
// Clearing first gives the unused byte 15 a fixed value. DecodeMouseState has to change along with
// this layout.
void EncodeMouseState(const MouseState& s, uint8_t out[kMouseStateBytes])
{
    std::memset(out, 0, kMouseStateBytes);
    for (int i = 0; i < 3; ++i)
        PutRecord(out + 5 * i, s.buttons[i]);
    PutI32(out + 16, s.x);
    PutI32(out + 20, s.y);
    out[24] = s.inWindow ? 1 : 0;
    out[25] = s.moved ? 1 : 0;
    out[26] = s.cursorVisible ? 1 : 0;
}

MouseState DecodeMouseState(const uint8_t in[kMouseStateBytes])
{
    MouseState s;
    for (int i = 0; i < 3; ++i)
        s.buttons[i] = GetRecord(in + 5 * i);
    s.x = GetI32(in + 16);
    s.y = GetI32(in + 20);
    s.inWindow = in[24] != 0;
    s.moved = in[25] != 0;
    s.cursorVisible = in[26] != 0;
    return s;
}

// Bytes 9 to 11 after the moved flag stay zero, so that x starts at offset 12.
void EncodeMouseChangeFrame(const MouseChangeFrame& f, uint8_t out[kMouseChangeFrameBytes])
{
    std::memset(out, 0, kMouseChangeFrameBytes);
    PutI32(out, f.lastX);
    PutI32(out + 4, f.lastY);
    out[8] = f.moved ? 1 : 0;
    PutI32(out + 12, f.x);
    PutI32(out + 16, f.y);
}

MouseChangeFrame DecodeMouseChangeFrame(const uint8_t in[kMouseChangeFrameBytes])
{
    MouseChangeFrame f;
    f.lastX = GetI32(in);
    f.lastY = GetI32(in + 4);
    f.moved = in[8] != 0;
    f.x = GetI32(in + 12);
    f.y = GetI32(in + 16);
    return f;
}

MouseStateSource& GetSystemMouseStateSource()
{
    static SystemMouseStateSource source;
    return source;
}

Mouse* Mouse::GetInstance()
{
    return g_MainMouse;
}

void Mouse::SetInstance(Mouse* mouse)
{
    g_MainMouse = mouse;
}

// The main mouse is a plain pointer without a reference, so the caller's smart pointer must keep
// the object alive.
Core::SmartPointer<Mouse> MouseImp::Create()
{
    Core::SmartPointer<Mouse> mouse(LUD_NEW MouseImp(Local));
    SetInstance(mouse.Get());
    return mouse;
}

Core::SmartPointer<Mouse> MouseImp::CreateRemote()
{
    return Core::SmartPointer<Mouse>(LUD_NEW MouseImp(Remote));
}

MouseImp::MouseImp(Mode mode, MouseStateSource* source)
    : m_Mode(mode), m_Source(source ? source : &GetSystemMouseStateSource())
{
    // Reading the cursor here gives the first busy test and position query a real position. A
    // remote mouse leaves the source alone.
    if (m_Mode == Local)
        m_Source->GetCursor(m_CursorX, m_CursorY);
}

MouseImp::~MouseImp()
{
    // Only the current main mouse unsets the pointer; a remote or replaced one leaves it.
    if (GetInstance() == this)
        SetInstance(nullptr);
}

void MouseImp::PushToLua(lua_State* state)
{
    Core::PushObjectToLua(state, this, "MouseImp");
}

// Makes the next IsBusy call take its mouse's stored cursor position as the new reference.
void MouseImp::ResetBusyTest()
{
    g_BusyPair = BusyPair();
}

// Compares the stored cursor, not a fresh reading, with the shared pair. With the pair at (10, 10)
// and the cursor at (12, 10), the first call adopts (12, 10) and reports busy; the next finds them
// equal and lets the buttons decide.
bool MouseImp::IsBusy()
{
    if (!g_BusyPair.set)
    {
        g_BusyPair.set = true;
        g_BusyPair.x = m_CursorX;
        g_BusyPair.y = m_CursorY;
    }
    if (g_BusyPair.x != m_CursorX || g_BusyPair.y != m_CursorY)
    {
        g_BusyPair.x = m_CursorX;
        g_BusyPair.y = m_CursorY;
        return true;
    }
    return (m_Source->GetButtons() & 7u) != 0;
}

void MouseImp::Update()
{
    if (m_Mode == Remote)
        return;
    if (m_Waiting)
    {
        // A busy mouse ends the call before the records, the position and the change lists are
        // touched.
        if (IsBusy())
            return;
        m_Waiting = false;
    }
    m_ChangedButtons.clear();
    m_ChangedRecords.clear();
    m_Source->GetCursor(m_CursorX, m_CursorY);
    // The comparison must come before the last position is overwritten, or no movement would ever
    // show.
    m_Moved = m_CursorX != m_LastX || m_CursorY != m_LastY;
    m_LastX = m_CursorX;
    m_LastY = m_CursorY;
    const uint32_t buttons = m_Source->GetButtons();
    // One mark serves the whole poll: from the first changed button on, every later one is listed.
    bool mark = false;
    // PollKeyRecord is also true for a held button, so holding the left one lists 0, 1 and 2 on
    // every poll, while a change of the right one alone lists just 2.
    for (int b = 0; b < 3; ++b)
    {
        if (PollKeyRecord(m_Buttons[b], (buttons >> b) & 1u))
            mark = true;
        if (mark)
        {
            m_ChangedButtons.push_back(static_cast<uint8_t>(b));
            m_ChangedRecords.push_back(m_Buttons[b]);
        }
    }
}

// Gives the cursor relative to the window's top left corner with y growing downwards. The result
// is not limited to the window and may be negative. False means there is no window rectangle.
bool MouseImp::ToClient(int32_t& x, int32_t& y, int32_t& width, int32_t& height) const
{
    int32_t left = 0, top = 0;
    if (!m_Window || !m_Source->GetClientRect(m_Window, left, top, width, height))
        return false;
    x = m_CursorX - left;
    y = m_CursorY - top;
    return true;
}

void MouseImp::GetClientPosition(int32_t& x, int32_t& y) const
{
    if (m_Mode == Remote)
    {
        x = m_State.x;
        y = m_State.y;
        return;
    }
    int32_t cx = 0, cy = 0, w = 0, h = 0;
    // The size check also protects the clamps below, whose upper bound must not be less than 0.
    if (!ToClient(cx, cy, w, h) || w <= 0 || h <= 0)
    {
        x = 0;
        y = 0;
        return;
    }
    x = std::clamp(cx, 0, w - 1);
    // Flips y so that 0 is the bottom row: in a window 600 high, row 0 becomes 599 and row 599
    // becomes 0. A cursor outside the window is reported at the nearest edge.
    y = std::clamp((h - 1) - cy, 0, h - 1);
}

Math::Point2D MouseImp::GetPosition() const
{
    int32_t x = 0, y = 0;
    GetClientPosition(x, y);
    return Math::Point2D(static_cast<float>(x), static_cast<float>(y));
}

int32_t MouseImp::GetPositionX() const
{
    int32_t x = 0, y = 0;
    GetClientPosition(x, y);
    return x;
}

int32_t MouseImp::GetPositionY() const
{
    int32_t x = 0, y = 0;
    GetClientPosition(x, y);
    return y;
}

// Inverse of GetClientPosition: with the window top at 100 and a height of 600, y = 0 becomes
// screen row 699. The target may lie outside the window. The stored cursor changes at once, so
// queries see the new position before the next Update.
void MouseImp::SetPosition(int32_t x, int32_t y)
{
    int32_t left = 0, top = 0, w = 0, h = 0;
    if (!m_Window || !m_Source->GetClientRect(m_Window, left, top, w, h))
        return;
    // Positions can come from stored forms and scripts: widen so that no coordinate overflows.
    const auto clamp = [](int64_t v) {
        return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    };
    m_CursorX = clamp(int64_t{left} + x);
    m_CursorY = clamp(int64_t{top} + (int64_t{h} - y - 1));
    m_Source->SetCursor(m_CursorX, m_CursorY);
}

bool MouseImp::IsInWindow() const
{
    if (m_Mode == Remote)
        return m_State.inWindow;
    int32_t cx = 0, cy = 0, w = 0, h = 0;
    if (!ToClient(cx, cy, w, h))
        return false;
    // The right and bottom limits are exclusive: a width of 800 covers 0 to 799.
    return cx >= 0 && cy >= 0 && cx < w && cy < h;
}

// Null for a button outside 0 to 2, which the four queries below answer with false.
const KeyRecord* MouseImp::RecordOf(int32_t button) const
{
    return (button >= 0 && button < 3) ? &m_Buttons[button] : nullptr;
}

bool MouseImp::IsPressed(int32_t button) const
{
    const KeyRecord* r = RecordOf(button);
    return r && r->pressed;
}

bool MouseImp::IsTriggered(int32_t button) const
{
    const KeyRecord* r = RecordOf(button);
    return r && r->triggered;
}

bool MouseImp::IsDown(int32_t button) const
{
    const KeyRecord* r = RecordOf(button);
    return r && r->down;
}

bool MouseImp::IsUp(int32_t button) const
{
    const KeyRecord* r = RecordOf(button);
    return r && r->up;
}

void MouseImp::ShowCursor(bool show)
{
    if (m_Mode == Remote)
        return;
    m_Source->ShowCursor(show);
}

bool MouseImp::IsCursorVisible() const
{
    if (m_Mode == Remote)
        return m_State.cursorVisible;
    return m_Source->IsCursorShown();
}

void MouseImp::SetWindow(SDL_Window* window)
{
    if (m_Mode == Remote)
        return;
    m_Window = window;
}

SDL_Window* MouseImp::GetWindow() const
{
    return m_Mode == Remote ? nullptr : m_Window;
}

void MouseImp::Reset()
{
    if (m_Mode == Remote)
        return;
    m_Moved = false;
    m_Source->GetCursor(m_CursorX, m_CursorY);
    // Taking the present position as the last one keeps movement from before the reset out of the
    // next moved flag.
    m_LastX = m_CursorX;
    m_LastY = m_CursorY;
    for (KeyRecord& r : m_Buttons)
        r = KeyRecord();
    m_Waiting = true;
}

void MouseImp::ImportState(const uint8_t* data, int32_t byteCount)
{
    // Data of any other size is ignored and the previous state stays, whereas the keyboard's
    // import clears its records first.
    if (m_Mode != Remote || !data || byteCount != kMouseStateBytes)
        return;
    std::memcpy(m_StateBytes, data, kMouseStateBytes);
    m_State = DecodeMouseState(m_StateBytes);
    // The button queries and GetChanges read these members rather than m_State, so the decoded
    // values must be copied over.
    m_Moved = m_State.moved;
    for (int b = 0; b < 3; ++b)
        m_Buttons[b] = m_State.buttons[b];
}

void MouseImp::ExportState(const uint8_t*& data, int32_t& byteCount)
{
    data = nullptr;
    byteCount = 0;
    if (m_Mode != Local)
        return;
    for (int b = 0; b < 3; ++b)
        m_State.buttons[b] = m_Buttons[b];
    m_State.cursorVisible = IsCursorVisible();
    m_State.inWindow = IsInWindow();
    m_State.moved = m_Moved;
    // The position is exported in window coordinates, so the receiving mouse can answer queries
    // without a window.
    GetClientPosition(m_State.x, m_State.y);
    EncodeMouseState(m_State, m_StateBytes);
    // Points into this mouse's own buffer, which the next export overwrites and which goes away
    // with the mouse.
    data = m_StateBytes;
    byteCount = kMouseStateBytes;
}

// Fills the frame in any case, in screen coordinates. If the cursor moved but no button is listed,
// the result is true while both vectors keep their old contents, so callers should pass empty
// ones.
bool MouseImp::GetChanges(MouseChangeFrame& frame, std::vector<uint8_t>& buttons,
                          std::vector<KeyRecord>& records) const
{
    frame.lastX = m_LastX;
    frame.lastY = m_LastY;
    frame.moved = m_Moved;
    frame.x = m_CursorX;
    frame.y = m_CursorY;
    if (m_ChangedButtons.empty())
        return m_Moved;
    buttons = m_ChangedButtons;
    records = m_ChangedRecords;
    return true;
}

void MouseImp::SetChanges(const MouseChangeFrame& frame, const std::vector<uint8_t>& buttons,
                          const std::vector<KeyRecord>& records)
{
    m_CursorX = frame.x;
    m_CursorY = frame.y;
    // Movement is worked out against this mouse's own last position; the frame's moved flag and
    // last position are not used.
    m_Moved = m_CursorX != m_LastX || m_CursorY != m_LastY;
    m_LastX = m_CursorX;
    m_LastY = m_CursorY;
    // Buttons missing from the lists must end up released, so all three are cleared before the
    // listed ones are set.
    for (KeyRecord& r : m_Buttons)
        r = KeyRecord();
    const size_t n = std::min(buttons.size(), records.size());
    for (size_t i = 0; i < n; ++i)
    {
        // Replays come from files: a button number outside 0..2 is dropped.
        if (buttons[i] < 3)
            m_Buttons[buttons[i]] = records[i];
    }
}

} // namespace Input
