/*
 * Drives the keyboard through a fake key source, one Update per poll, and checks the per-key
 * records, the engine key and scancode tables, character lookup and the twelve-byte state entries.
 * A poll reads 256 bytes indexed by key code, while queries such as IsPressed take an engine key,
 * so tests set down[0x41] and then ask for Key_A. A new or reset local keyboard first waits for
 * its keys to be released, which is why the fixture cancels that wait before each test body. A
 * remote keyboard gets its state from imported entries instead of polls.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "platform/Internal_Keyboard.h"

namespace
{
using Input::KeyboardImp;
using Input::KeyRecord;

// Tests write these fields between polls. The keyboard is handed a pointer to this object, so it
// has to outlive the keyboard.
struct FakeKeys final : Input::KeyStateSource
{
    // Indexed by key code, not by engine key: A is down[0x41], although its engine key is 53.
    uint8_t down[256] = {};
    bool caps = false;
    bool num = false;
    void ReadKeys(uint8_t out[256]) override { std::memcpy(out, down, 256); }
    bool IsCapsLockOn() override { return caps; }
    bool IsNumLockOn() override { return num; }
};

// Arguments follow the order pressed, triggered, previous, down, up, so Rec(0, 0, 0, 0, 1) is a
// key released on this poll.
KeyRecord Rec(int pressed, int triggered, int previous, int downByte, int up)
{
    KeyRecord r;
    r.pressed = static_cast<uint8_t>(pressed);
    r.triggered = static_cast<uint8_t>(triggered);
    r.previous = static_cast<uint8_t>(previous);
    r.down = static_cast<uint8_t>(downByte);
    r.up = static_cast<uint8_t>(up);
    return r;
}

class KeyboardTest : public ::testing::Test
{
protected:
    // Declared before the keyboard, which takes its address: members are built in this order and
    // destroyed in reverse.
    FakeKeys keys;
    KeyboardImp keyboard{KeyboardImp::Local, &keys};

    void SetUp() override { keyboard.CancelWait(); }
    // Changes one key and polls once, leaving the other keys as they were. Pressing two keys with
    // two calls takes two polls, so the first is no longer triggered after the second; tests that
    // need both at once write keys.down themselves.
    void Poll(uint8_t code, bool down)
    {
        keys.down[code] = down ? 1 : 0;
        keyboard.Update();
    }
};

TEST(EngineKeyTable, NamesTheVirtualKeyCodes)
{
    // Engine keys run from 0 to 195, and a key on either side answers -1. Several engine keys can
    // share a code, as 15 and 17 share 0x15, so a code does not lead back to a single engine key.
    const struct
    {
        int32_t key;
        int32_t code;
    } cases[] = {{0, 0x01}, {6, 0x08}, {15, 0x15}, {17, 0x15}, {20, 0x19}, {21, 0x19}, {22, 0x1B}, {27, 0x20},
                 {43, 0x30}, {52, 0x39}, {53, 0x41}, {69, 0x51}, {78, 0x5A}, {82, 0x5F}, {83, 0x60}, {99, 0x70},
                 {122, 0x87}, {123, 0x90}, {125, 0x92}, {126, 0x92}, {131, 0xA0}, {155, 0xBA}, {165, 0xDE},
                 {167, 0xE1}, {174, 0xE9}, {195, 0xFE}, {-1, -1}, {196, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(Input::VirtualKeyOf(c.key), c.code) << "engine key " << c.key;
}

TEST(EngineKeyTable, ScancodesMapToTheSameCodes)
{
    // An unmapped or out-of-range scancode answers 0 here, not -1. SDL_NUM_SCANCODES is the first
    // value past SDL's range, and the two shift keys keep separate codes.
    const struct
    {
        int32_t scancode;
        uint8_t code;
    } cases[] = {{SDL_SCANCODE_A, 0x41}, {SDL_SCANCODE_Q, 0x51}, {SDL_SCANCODE_0, 0x30}, {SDL_SCANCODE_SPACE, 0x20},
                 {SDL_SCANCODE_ESCAPE, 0x1B}, {SDL_SCANCODE_LSHIFT, 0xA0}, {SDL_SCANCODE_RSHIFT, 0xA1},
                 {SDL_SCANCODE_KP_0, 0x60}, {SDL_SCANCODE_F24, 0x87}, {SDL_SCANCODE_SEMICOLON, 0xBA},
                 {SDL_SCANCODE_UNKNOWN, 0}, {-5, 0}, {SDL_NUM_SCANCODES, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Input::VirtualKeyOfScancode(c.scancode), c.code) << "scancode " << c.scancode;
}

TEST_F(KeyboardTest, EdgesOverASequenceOfPolls)
{
    // Holding A for three polls, releasing it, an idle poll; then a release and a press on
    // consecutive polls keeps the up byte while the key is held again.
    const struct
    {
        bool down;
        // Triggered and down last one poll, while pressed and previous stay set as long as the key
        // is held. The up byte is cleared only by a poll that finds the key still released: idle
        // poll 4 clears it before the press at poll 5, but the release at poll 6 is followed at
        // once by a press, so up stays 1 through polls 7 and 8.
        KeyRecord expected;
    } steps[] = {
        {true, Rec(1, 1, 1, 1, 0)},  {true, Rec(1, 0, 1, 0, 0)}, {true, Rec(1, 0, 1, 0, 0)},
        {false, Rec(0, 0, 0, 0, 1)}, {false, Rec(0, 0, 0, 0, 0)}, {true, Rec(1, 1, 1, 1, 0)},
        {false, Rec(0, 0, 0, 0, 1)}, {true, Rec(1, 1, 1, 1, 1)}, {true, Rec(1, 0, 1, 0, 1)},
        {false, Rec(0, 0, 0, 0, 1)},
    };
    int i = 0;
    for (const auto& s : steps)
    {
        Poll(0x41, s.down);
        EXPECT_EQ(keyboard.GetRecord(0x41), s.expected) << "poll " << i;
        EXPECT_EQ(keyboard.IsPressed(Input::Key_A), s.expected.pressed != 0) << "poll " << i;
        EXPECT_EQ(keyboard.IsTriggered(Input::Key_A), s.expected.triggered != 0) << "poll " << i;
        EXPECT_EQ(keyboard.IsDown(Input::Key_A), s.expected.down != 0) << "poll " << i;
        EXPECT_EQ(keyboard.IsUp(Input::Key_A), s.expected.up != 0) << "poll " << i;
        ++i;
    }
}

TEST_F(KeyboardTest, QueriesOutsideTheTableAnswerFalse)
{
    // Code 0x01 is engine key 0. With it held, a bad key number clamped to the first entry would
    // wrongly answer true.
    Poll(0x01, true);
    for (int32_t key : {-1, 196, 100000})
    {
        EXPECT_FALSE(keyboard.IsPressed(key));
        EXPECT_FALSE(keyboard.IsTriggered(key));
        EXPECT_EQ(keyboard.GetKeyAsChar(key), 0);
    }
}

TEST_F(KeyboardTest, ChangeListsHoldHeldAndJustReleasedKeys)
{
    keys.down[0x41] = 1;
    keys.down[0x20] = 1;
    keyboard.Update();
    std::vector<uint8_t> codes;
    std::vector<KeyRecord> records;
    ASSERT_TRUE(keyboard.GetChangedKeys(codes, records));
    // Codes come in ascending order, whatever order the keys were set in, and the records run
    // parallel to them, so records[1] belongs to 0x41.
    EXPECT_EQ(codes, (std::vector<uint8_t>{0x20, 0x41}));
    keys.down[0x41] = 0;
    keyboard.Update();
    ASSERT_TRUE(keyboard.GetChangedKeys(codes, records));
    EXPECT_EQ(codes, (std::vector<uint8_t>{0x20, 0x41}));
    EXPECT_EQ(records[1], Rec(0, 0, 0, 0, 1));
    keys.down[0x20] = 0;
    // The first of these polls turns Space into a released key, which would still be listed; the
    // second clears its up byte and empties the list.
    keyboard.Update();
    keyboard.Update();
    EXPECT_FALSE(keyboard.GetChangedKeys(codes, records));

    // Playback puts the recorded states back, everything else cleared.
    keyboard.SetKeyStates({0x41}, {Rec(1, 1, 1, 1, 0)});
    EXPECT_TRUE(keyboard.IsTriggered(Input::Key_A));
    EXPECT_FALSE(keyboard.IsPressed(Input::Key_Space));
}

TEST_F(KeyboardTest, WaitsUntilAllKeysAreReleased)
{
    keys.down[0x20] = 1;
    keyboard.Reset();
    // After Reset a held key stays hidden for 120 polls. The limit keeps a key that is never
    // released from blocking input for good.
    for (int poll = 1; poll <= 120; ++poll)
    {
        keyboard.Update();
        ASSERT_FALSE(keyboard.IsPressed(Input::Key_Space)) << "poll " << poll;
    }
    keyboard.Update(); // the 121st poll ends the wait
    EXPECT_FALSE(keyboard.IsWaiting());
    // The poll that ends the wait is evaluated like any other, so a key held all along appears as
    // newly pressed.
    EXPECT_TRUE(keyboard.IsTriggered(Input::Key_Space));

    keyboard.Reset();
    keyboard.Update();
    EXPECT_FALSE(keyboard.IsPressed(Input::Key_Space));
    keys.down[0x20] = 0;
    keyboard.Update(); // nothing held: the wait ends and this poll counts
    EXPECT_FALSE(keyboard.IsWaiting());
    keys.down[0x20] = 1;
    keyboard.Update();
    EXPECT_TRUE(keyboard.IsTriggered(Input::Key_Space));
}

// Built without the fixture, whose SetUp would cancel the very wait checked here.
TEST(KeyboardCreation, ANewKeyboardWaits)
{
    FakeKeys keys;
    keys.down[0x41] = 1;
    KeyboardImp keyboard(KeyboardImp::Local, &keys);
    keyboard.Update();
    EXPECT_TRUE(keyboard.IsWaiting());
    EXPECT_FALSE(keyboard.IsPressed(Input::Key_A));
    EXPECT_EQ(keyboard.GetStoredKey(), Input::Key_Escape);
}

TEST_F(KeyboardTest, FirstPressedKeyAndAnyKey)
{
    keys.down[0x51] = 1; // Q, engine key 69
    keys.down[0x41] = 1; // A, engine key 53
    keyboard.Update();
    int32_t key = -1;
    ASSERT_TRUE(keyboard.GetPressed(key));
    // Both keys went down on the same poll, and the lower engine key is reported: 53, not 69.
    EXPECT_EQ(key, 53);
    ASSERT_TRUE(keyboard.GetTriggered(key));
    EXPECT_EQ(key, 53);
    keyboard.Update();
    key = -1;
    EXPECT_FALSE(keyboard.GetTriggered(key));
    // A query that finds nothing returns false and leaves the caller's variable as it was.
    EXPECT_EQ(key, -1);

    std::memset(keys.down, 0, sizeof(keys.down));
    keys.down[0x01] = keys.down[0x02] = keys.down[0x04] = 1; // the three mouse buttons
    keyboard.Update();
    // A and Q were released on this poll, so AnyKey counts neither a key that has just gone up nor
    // the three mouse buttons.
    EXPECT_FALSE(keyboard.AnyKey());
    keys.down[0x06] = 1; // the second extra button counts
    keyboard.Update();
    EXPECT_TRUE(keyboard.AnyKey());
}

TEST_F(KeyboardTest, KeyAsCharacter)
{
    // Expected values are character codes, with 0 for no character. Shift and caps lock cancel out
    // on letters: key 53 gives 97 (a), 65 (A) with either one and 97 with both. Shifted digits
    // follow the US layout, so 44 gives 33 (!). Keypad digits and the point need num lock, but 93
    // and 98 give * and / without it.
    const struct
    {
        int32_t key;
        bool shift;
        bool caps;
        bool num;
        int32_t expected;
    } cases[] = {
        {53, false, false, false, 97}, {53, true, false, false, 65},  {53, false, true, false, 65},
        {53, true, true, false, 97},   {78, false, false, false, 122}, {43, false, false, false, 48},
        {44, true, false, false, 33},  {45, true, false, false, 64},  {43, true, false, false, 41},
        {83, false, false, true, 48},  {83, false, false, false, 0},  {92, false, false, true, 57},
        {97, false, false, true, 46},  {97, false, false, false, 0},  {93, false, false, false, 42},
        {98, false, false, false, 47}, {7, false, false, false, 9},   {9, false, false, false, 10},
        {27, true, false, false, 32},  {155, false, false, false, 59}, {155, true, false, false, 58},
        {165, true, false, false, 34}, {161, false, false, false, 96}, {22, false, false, false, 0},
    };
    for (const auto& c : cases)
    {
        // Only the modifiers are set. The key asked about is never pressed, because the answer
        // depends on its number and the modifiers, not on its record.
        keys.down[0xA1] = c.shift ? 1 : 0;
        keys.caps = c.caps;
        keys.num = c.num;
        keyboard.Update();
        EXPECT_EQ(keyboard.GetKeyAsChar(c.key), c.expected)
            << "key " << c.key << " shift " << c.shift << " caps " << c.caps << " num " << c.num;
    }
}

TEST_F(KeyboardTest, ExportGivesTwelveByteEntriesInCodeOrder)
{
    // Both outputs start with impossible values, to show that an empty export overwrites them with
    // null and 0.
    const uint8_t* data = reinterpret_cast<const uint8_t*>(1);
    int32_t count = -1;
    keyboard.ExportKeyStates(data, count);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(count, 0);

    keys.down[0x41] = 1;
    keys.down[0x20] = 1;
    keyboard.Update();
    keyboard.ExportKeyStates(data, count);
    ASSERT_EQ(count, 24);
    // An entry is five record bytes, three zero bytes and the key code as four bytes, lowest
    // first. The count is in bytes, so two keys make 24.
    const uint8_t first[12] = {1, 1, 1, 1, 0, 0, 0, 0, 0x20, 0, 0, 0};
    const uint8_t second[12] = {1, 1, 1, 1, 0, 0, 0, 0, 0x41, 0, 0, 0};
    EXPECT_EQ(std::memcmp(data, first, 12), 0);
    EXPECT_EQ(std::memcmp(data + 12, second, 12), 0);
}

TEST(KeyboardRemote, ImportTakesWholeEntriesAndDropsForeignCodes)
{
    KeyboardImp remote(KeyboardImp::Remote);
    remote.Update(); // a remote keyboard never polls
    // 53 bytes hold four whole entries and five bytes over.
    uint8_t data[12 * 4 + 5] = {};
    const uint8_t entryA[12] = {1, 1, 1, 1, 0, 0, 0, 0, 0x41, 0, 0, 0};
    const uint8_t entryFar[12] = {1, 1, 1, 1, 1, 0, 0, 0, 0x20, 0x01, 0, 0};  // code 0x120
    const uint8_t entryNeg[12] = {1, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}; // code -1
    const uint8_t entrySpace[12] = {0, 0, 0, 0, 1, 0, 0, 0, 0x20, 0, 0, 0};
    std::memcpy(data, entryA, 12);
    std::memcpy(data + 12, entryFar, 12);
    std::memcpy(data + 24, entryNeg, 12);
    std::memcpy(data + 36, entrySpace, 12);
    std::memset(data + 48, 1, 5); // a partial entry is not read
    remote.ImportKeyStates(data, sizeof(data));
    EXPECT_TRUE(remote.IsTriggered(Input::Key_A));
    EXPECT_TRUE(remote.IsUp(Input::Key_Space));
    EXPECT_FALSE(remote.IsPressed(Input::Key_Space));
    // Code -1 cut down to one byte would land on 0xFF, so that record has to stay blank.
    EXPECT_EQ(remote.GetRecord(0xFF), KeyRecord());

    const uint8_t* out = nullptr;
    int32_t count = 1;
    // A remote keyboard exports nothing, even while it holds imported state.
    remote.ExportKeyStates(out, count);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(count, 0);

    // Null data is not simply skipped: it clears the state imported before, so A is no longer
    // triggered.
    remote.ImportKeyStates(nullptr, 12);
    EXPECT_FALSE(remote.IsTriggered(Input::Key_A));
    remote.ImportKeyStates(data, -12);
    EXPECT_FALSE(remote.IsTriggered(Input::Key_A));

    // A local keyboard ignores imports.
    FakeKeys keys;
    KeyboardImp local(KeyboardImp::Local, &keys);
    local.ImportKeyStates(data, sizeof(data));
    EXPECT_FALSE(local.IsTriggered(Input::Key_A));
    // The table's last code is taken; the first past it is dropped, not taken for its low byte.
    const struct
    {
        uint32_t code;
        bool taken;
    } bounds[] = {{0xFF, true}, {0x100, false}};
    for (const auto& b : bounds)
    {
        KeyboardImp other(KeyboardImp::Remote);
        uint8_t entry[12] = {1, 1, 0, 1, 0, 0, 0, 0};
        // Writes the code lowest byte first. 0x100 becomes 00 01 00 00, whose low byte alone would
        // name code 0, the record checked below.
        for (int i = 0; i < 4; ++i)
            entry[8 + i] = static_cast<uint8_t>(b.code >> (8 * i));
        other.ImportKeyStates(entry, sizeof(entry));
        EXPECT_EQ(other.GetRecord(static_cast<uint8_t>(b.code)).pressed, b.taken ? 1 : 0) << b.code;
    }
}

TEST(KeyboardRemote, ExportOfOneKeyboardImportsIntoAnother)
{
    FakeKeys keys;
    KeyboardImp local(KeyboardImp::Local, &keys);
    local.CancelWait();
    keys.down[0x25] = 1;
    local.Update();
    keys.down[0x25] = 0;
    keys.down[0x26] = 1;
    // Leaves one key just released and one just pressed, so the export carries both kinds of
    // record.
    local.Update();
    const uint8_t* data = nullptr;
    int32_t count = 0;
    local.ExportKeyStates(data, count);
    KeyboardImp remote(KeyboardImp::Remote);
    remote.ImportKeyStates(data, count);
    // Comparing the whole table also proves that codes absent from the export are blank on the
    // remote side.
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(remote.GetRecord(static_cast<uint8_t>(code)), local.GetRecord(static_cast<uint8_t>(code))) << code;
}

TEST(KeyboardInstance, CreateMakesTheMainKeyboard)
{
    {
        Core::SmartPointer<Input::Keyboard> keyboard = KeyboardImp::Create();
        EXPECT_EQ(Input::Keyboard::GetInstance(), keyboard.Get());
        // Creating a remote keyboard must not replace the main one.
        Core::SmartPointer<Input::Keyboard> remote = KeyboardImp::CreateRemote();
        EXPECT_EQ(Input::Keyboard::GetInstance(), keyboard.Get());
    }
    EXPECT_EQ(Input::Keyboard::GetInstance(), nullptr);
}

} // namespace
