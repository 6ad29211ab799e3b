/*
 * Checks the mouse against a fake cursor source: client positions, button records, change lists,
 * the wait after a reset, and the byte layouts used to carry mouse state elsewhere. Each Update
 * reads the fake cursor and button mask, and queries then answer from the result. Screen
 * coordinates count down from the top, while client positions count up from the bottom of the
 * window, so most expected values convert between the two. The test for a moved cursor is shared
 * by all mice, so it has to be reset before a new mouse takes its first poll.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/Internal_Mouse.h"

namespace
{
using Input::KeyRecord;
using Input::MouseImp;

// A made-up address used only as an identity: the fake source compares it and never reads through
// it.
SDL_Window* const kWindow = reinterpret_cast<SDL_Window*>(0x1000);

// Stands in for the cursor, its buttons and one window whose client area starts at screen 100, 50
// and measures 1280 by 720.
struct FakePointer final : Input::MouseStateSource
{
    int32_t x = 0, y = 0;
    // Bit n is button n: 1 is left, 2 is middle and 4 is right.
    uint32_t buttons = 0;
    int32_t left = 100, top = 50, width = 1280, height = 720;
    bool shown = true;
    // Counts cursor warps, so a test can prove that none took place.
    int warps = 0;
    void GetCursor(int32_t& ox, int32_t& oy) override
    {
        ox = x;
        oy = y;
    }
    uint32_t GetButtons() override { return buttons; }
    void SetCursor(int32_t nx, int32_t ny) override
    {
        x = nx;
        y = ny;
        ++warps;
    }
    bool GetClientRect(SDL_Window* w, int32_t& ox, int32_t& oy, int32_t& ow, int32_t& oh) override
    {
        // For a window it does not know, the outputs are left unset and only the return value
        // tells.
        if (w != kWindow)
            return false;
        ox = left;
        oy = top;
        ow = width;
        oh = height;
        return true;
    }
    void ShowCursor(bool show) override { shown = show; }
    bool IsCursorShown() override { return shown; }
};

class MouseTest : public ::testing::Test
{
protected:
    // Declared before the mouse, which keeps its address, so that it is built first and destroyed
    // last.
    FakePointer pointer;
    MouseImp mouse{MouseImp::Local, &pointer};

    void SetUp() override
    {
        // The position remembered by the busy test is static. Without this call, a cursor left
        // elsewhere by an earlier test would count as movement, and the poll below would not end
        // the wait.
        MouseImp::ResetBusyTest();
        mouse.SetWindow(kWindow);
        mouse.Update(); // cursor still, nothing held: the first poll ends the wait
        ASSERT_FALSE(mouse.IsWaiting());
    }
    // Takes screen coordinates and polls once, so the move is already seen on return.
    void MoveTo(int32_t x, int32_t y)
    {
        pointer.x = x;
        pointer.y = y;
        mouse.Update();
    }
};

TEST_F(MouseTest, ClientPositionCountsUpFromTheBottomAndClamps)
{
    // Client x is screenX - 100 and client y is 719 - (screenY - 50), each clamped to the client
    // area: 740, 410 gives 640 and 719 - 360 = 359. Whether the cursor is inside is decided before
    // clamping, so screen x 1380 answers 1279 and yet counts as outside.
    const struct
    {
        int32_t screenX, screenY;
        int32_t x, y;
        bool inside;
    } cases[] = {
        {100, 50, 0, 719, true},     // top-left pixel
        {1379, 769, 1279, 0, true},  // bottom-right pixel
        {1380, 770, 1279, 0, false}, // right and bottom edges are outside
        {1380, 769, 1279, 0, false}, // just past the right edge alone
        {1379, 770, 1279, 0, false}, // just past the bottom edge alone
        {20, 900, 0, 0, false},      // left of and below the window
        {5000, -40, 1279, 719, false},
        {740, 410, 640, 359, true},
    };
    for (const auto& c : cases)
    {
        MoveTo(c.screenX, c.screenY);
        int32_t x = -1, y = -1;
        mouse.GetClientPosition(x, y);
        EXPECT_EQ(x, c.x) << c.screenX << "," << c.screenY;
        EXPECT_EQ(y, c.y) << c.screenX << "," << c.screenY;
        EXPECT_EQ(mouse.GetPositionX(), c.x);
        EXPECT_EQ(mouse.GetPositionY(), c.y);
        EXPECT_EQ(mouse.GetPosition(), Math::Point2D(static_cast<float>(c.x), static_cast<float>(c.y)));
        EXPECT_EQ(mouse.IsInWindow(), c.inside) << c.screenX << "," << c.screenY;
    }
}

TEST_F(MouseTest, WithoutAWindowThePositionIsZero)
{
    MoveTo(500, 500);
    mouse.SetWindow(nullptr);
    int32_t x = -1, y = -1;
    // No poll follows the loss of the window, and still the answer is zero, not the position held
    // before.
    mouse.GetClientPosition(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_FALSE(mouse.IsInWindow());
    mouse.SetPosition(10, 10);
    // Without a window there is no client area to convert from, so the cursor is left alone.
    EXPECT_EQ(pointer.warps, 0);
}

TEST_F(MouseTest, SetPositionPutsTheCursorOnTheClientPixel)
{
    mouse.SetPosition(0, 0);
    EXPECT_EQ(pointer.x, 100);
    // Client row 0 is the bottom one, so it lies 719 rows below the top edge at 50.
    EXPECT_EQ(pointer.y, 50 + 719);
    // The new position can be read at once, before the next poll.
    EXPECT_EQ(mouse.GetPositionX(), 0);
    EXPECT_EQ(mouse.GetPositionY(), 0);
    mouse.Update();
    EXPECT_TRUE(mouse.IsMoved()); // the last position was not changed by the warp
    mouse.Update();
    EXPECT_FALSE(mouse.IsMoved());
}

TEST_F(MouseTest, SetPositionAtTheIntegerLimitsSaturatesInsteadOfOverflowing)
{
    // Screen x is left + x and screen y is top + height - 1 - y, worked out without overflow and
    // then held to the 32-bit range. For y = INT32_MIN the sum 769 + 2147483648 is too large and
    // becomes INT32_MAX. The last row shows that the target is not clamped to the window: -100,
    // 720 gives 0 and 49.
    const struct
    {
        int32_t x, y;
        int32_t screenX, screenY;
    } cases[] = {
        {INT32_MIN, INT32_MIN, INT32_MIN + 100, INT32_MAX},
        {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MIN + 50 + 720}, // top + (h - y - 1) stays in range
        {-100, 720, 0, 49},
    };
    for (const auto& c : cases)
    {
        mouse.SetPosition(c.x, c.y);
        EXPECT_EQ(pointer.x, c.screenX) << c.x << "," << c.y;
        EXPECT_EQ(pointer.y, c.screenY) << c.x << "," << c.y;
    }
}

TEST_F(MouseTest, ButtonsFollowTheKeyRecordRules)
{
    pointer.buttons = 1;
    mouse.Update();
    EXPECT_TRUE(mouse.IsPressed(Input::Button_Left));
    EXPECT_TRUE(mouse.IsTriggered(Input::Button_Left));
    EXPECT_TRUE(mouse.IsDown(Input::Button_Left));
    mouse.Update();
    EXPECT_TRUE(mouse.IsPressed(Input::Button_Left));
    EXPECT_FALSE(mouse.IsTriggered(Input::Button_Left));
    pointer.buttons = 0;
    mouse.Update();
    EXPECT_TRUE(mouse.IsUp(Input::Button_Left));
    // There are three buttons, 0 to 2; numbers on either side answer false.
    for (int32_t b : {-1, 3, 100})
    {
        EXPECT_FALSE(mouse.IsPressed(b));
        EXPECT_FALSE(mouse.IsUp(b));
    }
}

TEST_F(MouseTest, ChangeListsStartAtTheFirstChangedButton)
{
    pointer.buttons = 2; // middle only
    mouse.Update();
    Input::MouseChangeFrame frame;
    std::vector<uint8_t> buttons;
    std::vector<KeyRecord> records;
    ASSERT_TRUE(mouse.GetChanges(frame, buttons, records));
    // The list runs from the first changed button through the last one, so the right button comes
    // along with a blank record although nothing happened to it.
    EXPECT_EQ(buttons, (std::vector<uint8_t>{1, 2}));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1], KeyRecord());
    EXPECT_EQ(records[0].triggered, 1);

    pointer.buttons = 0;
    mouse.Update();
    // The poll before this one records the release, which still counts as a change; this one
    // clears it.
    mouse.Update();
    buttons.clear();
    EXPECT_FALSE(mouse.GetChanges(frame, buttons, records));
    EXPECT_TRUE(buttons.empty());
    MoveTo(300, 300);
    EXPECT_TRUE(mouse.GetChanges(frame, buttons, records)); // only the move
    EXPECT_TRUE(frame.moved);
    // The frame carries screen coordinates; the client x would be 200.
    EXPECT_EQ(frame.x, 300);
}

TEST_F(MouseTest, ResetWaitsUntilTheButtonsAreReleased)
{
    pointer.buttons = 1;
    mouse.Reset();
    // A button held across Reset stays hidden for as long as it is down.
    for (int poll = 0; poll < 5; ++poll)
    {
        mouse.Update();
        EXPECT_TRUE(mouse.IsWaiting());
        EXPECT_FALSE(mouse.IsPressed(Input::Button_Left));
    }
    pointer.buttons = 0;
    // This poll finds the button up and the cursor still, which ends the wait.
    mouse.Update();
    EXPECT_FALSE(mouse.IsWaiting());
    pointer.buttons = 1;
    mouse.Update();
    EXPECT_TRUE(mouse.IsTriggered(Input::Button_Left));
}

TEST_F(MouseTest, AMovedCursorKeepsTheWaitForOnePoll)
{
    MoveTo(400, 400);
    mouse.Reset(); // reads the cursor at 400, 400
    pointer.x = 900;
    mouse.Update(); // the busy pair last saw 0,0: the stored position differs
    EXPECT_TRUE(mouse.IsWaiting());
    mouse.Update();
    EXPECT_FALSE(mouse.IsWaiting());
    // The last position was kept from Reset while waiting, so the poll that ends the wait reports
    // the move from 400 to 900.
    EXPECT_TRUE(mouse.IsMoved());
}

TEST_F(MouseTest, ShowCursorAndVisibility)
{
    mouse.ShowCursor(false);
    EXPECT_FALSE(mouse.IsCursorVisible());
    mouse.ShowCursor(true);
    EXPECT_TRUE(mouse.IsCursorVisible());
}

TEST(MouseRecords, StateRecordLayout)
{
    // Each field gets its own value, so a swapped field or byte order shows up in the comparison.
    Input::MouseState s;
    s.buttons[0] = KeyRecord{1, 2, 3, 4, 5};
    s.buttons[1] = KeyRecord{6, 7, 8, 9, 10};
    s.buttons[2] = KeyRecord{11, 12, 13, 14, 15};
    s.x = 0x01020304;
    s.y = -2;
    s.inWindow = true;
    s.moved = false;
    s.cursorVisible = true;
    uint8_t bytes[Input::kMouseStateBytes];
    Input::EncodeMouseState(s, bytes);
    // Three records of five bytes and one zero byte put x at offset 16 and y at 20, both lowest
    // byte first, so -2 becomes FE FF FF FF. The flags for in window, moved and cursor visible
    // follow at 24 to 26, then one more zero byte.
    const uint8_t expected[28] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0,
                                  4, 3, 2, 1, 0xFE, 0xFF, 0xFF, 0xFF, 1, 0, 1, 0};
    EXPECT_EQ(std::memcmp(bytes, expected, 28), 0);
    const Input::MouseState back = Input::DecodeMouseState(bytes);
    EXPECT_EQ(back.buttons[2], s.buttons[2]);
    EXPECT_EQ(back.x, s.x);
    EXPECT_EQ(back.y, s.y);
    EXPECT_TRUE(back.inWindow);
    EXPECT_TRUE(back.cursorVisible);
}

TEST(MouseRecords, ChangeFrameLayout)
{
    Input::MouseChangeFrame f;
    f.lastX = 1;
    f.lastY = 2;
    f.moved = true;
    f.x = 0x0A0B0C0D;
    f.y = -1;
    uint8_t bytes[Input::kMouseChangeFrameBytes];
    Input::EncodeMouseChangeFrame(f, bytes);
    // The moved flag takes four bytes, which keeps x at offset 12 and y at 16.
    const uint8_t expected[20] = {1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 0x0D, 0x0C, 0x0B, 0x0A, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(std::memcmp(bytes, expected, 20), 0);
    const Input::MouseChangeFrame back = Input::DecodeMouseChangeFrame(bytes);
    EXPECT_EQ(back.x, f.x);
    EXPECT_EQ(back.y, f.y);
    EXPECT_TRUE(back.moved);
}

TEST(MouseRemote, ImportNeedsExactlyTwentyEightBytes)
{
    MouseImp remote(MouseImp::Remote);
    Input::MouseState s;
    s.buttons[2] = KeyRecord{1, 1, 1, 1, 0};
    s.x = 33;
    s.y = 44;
    s.moved = true;
    s.inWindow = true;
    uint8_t bytes[Input::kMouseStateBytes];
    Input::EncodeMouseState(s, bytes);
    // The refused imports come first, while the mouse is still blank, so anything taken from them
    // would show.
    remote.ImportState(bytes, 27);
    EXPECT_FALSE(remote.IsPressed(Input::Button_Right));
    EXPECT_EQ(remote.GetPositionX(), 0);
    // A record one byte longer is not a mouse state either, whatever its first bytes hold.
    uint8_t longer[Input::kMouseStateBytes + 1];
    std::memcpy(longer, bytes, sizeof bytes);
    longer[Input::kMouseStateBytes] = 0;
    remote.ImportState(longer, Input::kMouseStateBytes + 1);
    EXPECT_FALSE(remote.IsPressed(Input::Button_Right));
    EXPECT_EQ(remote.GetPositionX(), 0);
    remote.ImportState(nullptr, 28);
    EXPECT_FALSE(remote.IsMoved());
    remote.ImportState(bytes, 28);
    EXPECT_TRUE(remote.IsPressed(Input::Button_Right));
    EXPECT_TRUE(remote.IsMoved());
    EXPECT_TRUE(remote.IsInWindow());
    // The position comes straight from the record, since a remote mouse has no window to convert
    // with.
    EXPECT_EQ(remote.GetPositionX(), 33);
    EXPECT_EQ(remote.GetPositionY(), 44);
    remote.SetWindow(kWindow);
    // A remote mouse ignores the window it is given.
    EXPECT_EQ(remote.GetWindow(), nullptr);
    const uint8_t* out = reinterpret_cast<const uint8_t*>(1);
    int32_t count = 5;
    remote.ExportState(out, count);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(count, 0);
}

TEST(MouseRemote, LocalExportRoundTripsThroughARemoteMouse)
{
    FakePointer pointer;
    MouseImp::ResetBusyTest();
    MouseImp local(MouseImp::Local, &pointer);
    local.SetWindow(kWindow);
    // With the cursor unmoved and no button held, this poll ends the wait; otherwise the next one
    // could not report the button.
    local.Update();
    pointer.x = 140;
    pointer.y = 60;
    pointer.buttons = 4;
    local.Update();
    const uint8_t* data = nullptr;
    int32_t count = 0;
    local.ExportState(data, count);
    ASSERT_EQ(count, 28);
    MouseImp remote(MouseImp::Remote);
    remote.ImportState(data, count);
    // Screen 140, 60 is client 40 and 719 - 10 = 709, and the remote mouse has to repeat those
    // client values.
    EXPECT_EQ(remote.GetPositionX(), 40);
    EXPECT_EQ(remote.GetPositionY(), 709);
    EXPECT_TRUE(remote.IsTriggered(Input::Button_Right));
    EXPECT_TRUE(remote.IsCursorVisible());
    EXPECT_TRUE(remote.IsInWindow());
}

TEST(MouseReplay, SetChangesDropsForeignButtonNumbers)
{
    FakePointer pointer;
    MouseImp mouse(MouseImp::Local, &pointer);
    Input::MouseChangeFrame frame;
    frame.x = 7;
    frame.y = 8;
    // Numbers and records are matched by index, so dropping button 9 also drops the second record,
    // while button 2 still gets the third.
    mouse.SetChanges(frame, {0, 9, 2}, {KeyRecord{1, 1, 1, 1, 0}, KeyRecord{1, 1, 1, 1, 1}, KeyRecord{0, 0, 0, 0, 1}});
    EXPECT_TRUE(mouse.IsTriggered(Input::Button_Left));
    EXPECT_FALSE(mouse.IsPressed(Input::Button_Middle));
    EXPECT_TRUE(mouse.IsUp(Input::Button_Right));
    EXPECT_TRUE(mouse.IsMoved());
    mouse.SetChanges(frame, {}, {});
    // The same frame given again is no move: the mouse compares it with the position it already
    // holds. Buttons missing from the lists are cleared.
    EXPECT_FALSE(mouse.IsMoved());
    EXPECT_FALSE(mouse.IsPressed(Input::Button_Left));
    // The first number past the last button is dropped too, and nothing beside the buttons is
    // written: the mouse is still a local one.
    mouse.SetChanges(frame, {3, 2}, {KeyRecord{1, 1, 1, 1, 1}, KeyRecord{1, 1, 1, 1, 0}});
    EXPECT_TRUE(mouse.IsTriggered(Input::Button_Right));
    EXPECT_FALSE(mouse.IsPressed(Input::Button_Left));
    EXPECT_FALSE(mouse.IsPressed(Input::Button_Middle));
    EXPECT_EQ(mouse.GetMode(), MouseImp::Local);
}

} // namespace
