/*
 * Keeps one KeyRecord per virtual-key code and answers key queries from these records. A local
 * keyboard fills them in Update: the source delivers a 256-byte snapshot, and PollKeyRecord turns
 * each polled code into press and release edges. A remote keyboard skips Update and gets its
 * records from ImportKeyStates or SetKeyStates. Callers name keys by engine index, which
 * VirtualKeyOf translates, while the export format and the change lists use virtual-key codes. The
 * main keyboard pointer and the export buffer are shared by all keyboards.
 */
#include "platform/Internal_Keyboard.h"

#include <SDL.h>

#include <cstring>

#include "core/Core_ByteOrder.h"

namespace Input
{
namespace
{
// Engine key -> Windows virtual-key code: every name of the platform's list in ascending code
// order, so a code with several names occurs once per name.
constexpr uint8_t kEngineKeys[kEngineKeyCount] = {
    0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x08, 0x09, 0x0C, 0x0D,             // 0-9
    0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x15, 0x15, 0x17, 0x18,             // 10-19
    0x19, 0x19, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x20, 0x21, 0x22,             // 20-29
    0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C,             // 30-39
    0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36,             // 40-49
    0x37, 0x38, 0x39, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47,             // 50-59
    0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F, 0x50, 0x51,             // 60-69
    0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x5B,             // 70-79
    0x5C, 0x5D, 0x5F, 0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66,             // 80-89
    0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F, 0x70,             // 90-99
    0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A,             // 100-109
    0x7B, 0x7C, 0x7D, 0x7E, 0x7F, 0x80, 0x81, 0x82, 0x83, 0x84,             // 110-119
    0x85, 0x86, 0x87, 0x90, 0x91, 0x92, 0x92, 0x93, 0x94, 0x95,             // 120-129
    0x96, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8,             // 130-139
    0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF, 0xB0, 0xB1, 0xB2,             // 140-149
    0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xBA, 0xBB, 0xBC, 0xBD, 0xBE,             // 150-159
    0xBF, 0xC0, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF, 0xE1, 0xE2, 0xE3,             // 160-169
    0xE4, 0xE5, 0xE6, 0xE7, 0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0xEE,             // 170-179
    0xEF, 0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8,             // 180-189
    0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE,                                     // 190-195
};

// The one fixed table from SDL scancodes to virtual-key codes (US layout positions).
struct ScancodeKey
{
    SDL_Scancode scancode;
    uint8_t code;
};
// Two scancodes may share a code: Return and keypad Enter both give 0x0D, so the records cannot
// tell them apart.
constexpr ScancodeKey kScancodeKeys[] = {
    {SDL_SCANCODE_A, 0x41}, {SDL_SCANCODE_B, 0x42}, {SDL_SCANCODE_C, 0x43}, {SDL_SCANCODE_D, 0x44},
    {SDL_SCANCODE_E, 0x45}, {SDL_SCANCODE_F, 0x46}, {SDL_SCANCODE_G, 0x47}, {SDL_SCANCODE_H, 0x48},
    {SDL_SCANCODE_I, 0x49}, {SDL_SCANCODE_J, 0x4A}, {SDL_SCANCODE_K, 0x4B}, {SDL_SCANCODE_L, 0x4C},
    {SDL_SCANCODE_M, 0x4D}, {SDL_SCANCODE_N, 0x4E}, {SDL_SCANCODE_O, 0x4F}, {SDL_SCANCODE_P, 0x50},
    {SDL_SCANCODE_Q, 0x51}, {SDL_SCANCODE_R, 0x52}, {SDL_SCANCODE_S, 0x53}, {SDL_SCANCODE_T, 0x54},
    {SDL_SCANCODE_U, 0x55}, {SDL_SCANCODE_V, 0x56}, {SDL_SCANCODE_W, 0x57}, {SDL_SCANCODE_X, 0x58},
    {SDL_SCANCODE_Y, 0x59}, {SDL_SCANCODE_Z, 0x5A},
    {SDL_SCANCODE_1, 0x31}, {SDL_SCANCODE_2, 0x32}, {SDL_SCANCODE_3, 0x33}, {SDL_SCANCODE_4, 0x34},
    {SDL_SCANCODE_5, 0x35}, {SDL_SCANCODE_6, 0x36}, {SDL_SCANCODE_7, 0x37}, {SDL_SCANCODE_8, 0x38},
    {SDL_SCANCODE_9, 0x39}, {SDL_SCANCODE_0, 0x30},
    {SDL_SCANCODE_RETURN, 0x0D}, {SDL_SCANCODE_ESCAPE, 0x1B}, {SDL_SCANCODE_BACKSPACE, 0x08},
    {SDL_SCANCODE_TAB, 0x09}, {SDL_SCANCODE_SPACE, 0x20},
    {SDL_SCANCODE_MINUS, 0xBD}, {SDL_SCANCODE_EQUALS, 0xBB}, {SDL_SCANCODE_LEFTBRACKET, 0xDB},
    {SDL_SCANCODE_RIGHTBRACKET, 0xDD}, {SDL_SCANCODE_BACKSLASH, 0xDC}, {SDL_SCANCODE_NONUSHASH, 0xDC},
    {SDL_SCANCODE_SEMICOLON, 0xBA}, {SDL_SCANCODE_APOSTROPHE, 0xDE}, {SDL_SCANCODE_GRAVE, 0xC0},
    {SDL_SCANCODE_COMMA, 0xBC}, {SDL_SCANCODE_PERIOD, 0xBE}, {SDL_SCANCODE_SLASH, 0xBF},
    {SDL_SCANCODE_CAPSLOCK, 0x14},
    {SDL_SCANCODE_F1, 0x70}, {SDL_SCANCODE_F2, 0x71}, {SDL_SCANCODE_F3, 0x72}, {SDL_SCANCODE_F4, 0x73},
    {SDL_SCANCODE_F5, 0x74}, {SDL_SCANCODE_F6, 0x75}, {SDL_SCANCODE_F7, 0x76}, {SDL_SCANCODE_F8, 0x77},
    {SDL_SCANCODE_F9, 0x78}, {SDL_SCANCODE_F10, 0x79}, {SDL_SCANCODE_F11, 0x7A}, {SDL_SCANCODE_F12, 0x7B},
    {SDL_SCANCODE_F13, 0x7C}, {SDL_SCANCODE_F14, 0x7D}, {SDL_SCANCODE_F15, 0x7E}, {SDL_SCANCODE_F16, 0x7F},
    {SDL_SCANCODE_F17, 0x80}, {SDL_SCANCODE_F18, 0x81}, {SDL_SCANCODE_F19, 0x82}, {SDL_SCANCODE_F20, 0x83},
    {SDL_SCANCODE_F21, 0x84}, {SDL_SCANCODE_F22, 0x85}, {SDL_SCANCODE_F23, 0x86}, {SDL_SCANCODE_F24, 0x87},
    {SDL_SCANCODE_PRINTSCREEN, 0x2C}, {SDL_SCANCODE_SCROLLLOCK, 0x91}, {SDL_SCANCODE_PAUSE, 0x13},
    {SDL_SCANCODE_INSERT, 0x2D}, {SDL_SCANCODE_HOME, 0x24}, {SDL_SCANCODE_PAGEUP, 0x21},
    {SDL_SCANCODE_DELETE, 0x2E}, {SDL_SCANCODE_END, 0x23}, {SDL_SCANCODE_PAGEDOWN, 0x22},
    {SDL_SCANCODE_RIGHT, 0x27}, {SDL_SCANCODE_LEFT, 0x25}, {SDL_SCANCODE_DOWN, 0x28}, {SDL_SCANCODE_UP, 0x26},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x90}, {SDL_SCANCODE_KP_DIVIDE, 0x6F}, {SDL_SCANCODE_KP_MULTIPLY, 0x6A},
    {SDL_SCANCODE_KP_MINUS, 0x6D}, {SDL_SCANCODE_KP_PLUS, 0x6B}, {SDL_SCANCODE_KP_ENTER, 0x0D},
    {SDL_SCANCODE_KP_1, 0x61}, {SDL_SCANCODE_KP_2, 0x62}, {SDL_SCANCODE_KP_3, 0x63}, {SDL_SCANCODE_KP_4, 0x64},
    {SDL_SCANCODE_KP_5, 0x65}, {SDL_SCANCODE_KP_6, 0x66}, {SDL_SCANCODE_KP_7, 0x67}, {SDL_SCANCODE_KP_8, 0x68},
    {SDL_SCANCODE_KP_9, 0x69}, {SDL_SCANCODE_KP_0, 0x60}, {SDL_SCANCODE_KP_PERIOD, 0x6E},
    {SDL_SCANCODE_KP_COMMA, 0x6C}, {SDL_SCANCODE_KP_EQUALS, 0x92}, {SDL_SCANCODE_CLEAR, 0x0C},
    {SDL_SCANCODE_NONUSBACKSLASH, 0xE2}, {SDL_SCANCODE_APPLICATION, 0x5D}, {SDL_SCANCODE_MENU, 0x5D},
    {SDL_SCANCODE_EXECUTE, 0x2B}, {SDL_SCANCODE_HELP, 0x2F}, {SDL_SCANCODE_SELECT, 0x29},
    {SDL_SCANCODE_CANCEL, 0x03}, {SDL_SCANCODE_SEPARATOR, 0x6C}, {SDL_SCANCODE_CRSEL, 0xF7},
    {SDL_SCANCODE_EXSEL, 0xF8}, {SDL_SCANCODE_CLEARAGAIN, 0xFE}, {SDL_SCANCODE_SLEEP, 0x5F},
    {SDL_SCANCODE_MUTE, 0xAD}, {SDL_SCANCODE_VOLUMEDOWN, 0xAE}, {SDL_SCANCODE_VOLUMEUP, 0xAF},
    {SDL_SCANCODE_AUDIONEXT, 0xB0}, {SDL_SCANCODE_AUDIOPREV, 0xB1}, {SDL_SCANCODE_AUDIOSTOP, 0xB2},
    {SDL_SCANCODE_AUDIOPLAY, 0xB3}, {SDL_SCANCODE_MAIL, 0xB4}, {SDL_SCANCODE_MEDIASELECT, 0xB5},
    {SDL_SCANCODE_APP1, 0xB6}, {SDL_SCANCODE_APP2, 0xB7}, {SDL_SCANCODE_AC_BACK, 0xA6},
    {SDL_SCANCODE_AC_FORWARD, 0xA7}, {SDL_SCANCODE_AC_REFRESH, 0xA8}, {SDL_SCANCODE_AC_STOP, 0xA9},
    {SDL_SCANCODE_AC_SEARCH, 0xAA}, {SDL_SCANCODE_AC_BOOKMARKS, 0xAB}, {SDL_SCANCODE_AC_HOME, 0xAC},
    {SDL_SCANCODE_LANG1, 0x15}, {SDL_SCANCODE_LANG2, 0x19},
    {SDL_SCANCODE_LCTRL, 0xA2}, {SDL_SCANCODE_LSHIFT, 0xA0}, {SDL_SCANCODE_LALT, 0xA4}, {SDL_SCANCODE_LGUI, 0x5B},
    {SDL_SCANCODE_RCTRL, 0xA3}, {SDL_SCANCODE_RSHIFT, 0xA1}, {SDL_SCANCODE_RALT, 0xA5}, {SDL_SCANCODE_RGUI, 0x5C},
};

// Expands the pair list into an array indexed by scancode, so that a lookup needs no search.
// Scancodes without a pair keep 0, which readers take as "no key".
struct ScancodeTable
{
    uint8_t codes[SDL_NUM_SCANCODES] = {};
    ScancodeTable()
    {
        for (const ScancodeKey& k : kScancodeKeys)
            codes[k.scancode] = k.code;
    }
};

// The table is built on the first call and then stays unchanged for the rest of the program.
const ScancodeTable& Scancodes()
{
    static const ScancodeTable table;
    return table;
}

class SystemKeyStateSource final : public KeyStateSource
{
public:
    // Builds the snapshot from nothing on every call. Keys only ever set their code to 1, so when
    // two scancodes share a code, one of them being down is enough.
    void ReadKeys(uint8_t down[256]) override
    {
        std::memset(down, 0, 256);
        int count = 0;
        const Uint8* state = SDL_GetKeyboardState(&count);
        const ScancodeTable& table = Scancodes();
        // SDL indexes its state array by scancode and reports its length in count. Both bounds are
        // needed, one for that array and one for the table.
        for (int s = 0; state && s < count && s < SDL_NUM_SCANCODES; ++s)
        {
            if (state[s] && table.codes[s] != 0)
                down[table.codes[s]] = 1;
        }
        // The side-less codes are down when either side is.
        down[0x10] = down[0xA0] | down[0xA1];
        down[0x11] = down[0xA2] | down[0xA3];
        down[0x12] = down[0xA4] | down[0xA5];
        // Mouse buttons are not part of SDL's keyboard state, so they are added under their own
        // virtual-key codes. 0x03 is left out here because it is the Cancel key, which comes from
        // the scancode table.
        const Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
        down[0x01] = (buttons & SDL_BUTTON_LMASK) ? 1 : 0;
        down[0x02] = (buttons & SDL_BUTTON_RMASK) ? 1 : 0;
        down[0x04] = (buttons & SDL_BUTTON_MMASK) ? 1 : 0;
        down[0x05] = (buttons & SDL_BUTTON_X1MASK) ? 1 : 0;
        down[0x06] = (buttons & SDL_BUTTON_X2MASK) ? 1 : 0;
    }
    // The modifier state tells whether the lock is switched on, not whether its key is held down.
    bool IsCapsLockOn() override { return (SDL_GetModState() & KMOD_CAPS) != 0; }
    bool IsNumLockOn() override { return (SDL_GetModState() & KMOD_NUM) != 0; }
};

// The export buffer: one entry per code at most.
uint8_t g_ExportBuffer[256 * kKeyEntryBytes] = {};

// Holds no reference: the destructor of KeyboardImp clears it, so it does not outlive the keyboard
// it points to.
Keyboard* g_MainKeyboard = nullptr;

// Character codes of the shifted digit row on a US layout, indexed by digit: 2 gives 64, the at
// sign. There is no range check, so the caller must pass 0 to 9.
int32_t ShiftedDigit(int32_t digit)
{
    static const int32_t kShifted[10] = {41, 33, 64, 35, 36, 37, 94, 38, 42, 40};
    return kShifted[digit];
}
} // namespace

// Advances one record by one poll; previous remembers whether the last poll saw the key down. A
// key held for two polls and then let go gives triggered and down on the first, pressed alone on
// the second, and up on the third; a fourth poll clears up. The result is true for as long as the
// key is held and on the poll of its release, so "changed" lists built from it include held keys.
// The mouse buttons use it too.
bool PollKeyRecord(KeyRecord& r, bool now)
{
    r.pressed = now ? 1 : 0;
    if (now)
    {
        if (r.previous)
        {
            r.triggered = 0;
            r.down = 0;
        }
        else
        {
            r.triggered = 1;
            r.previous = 1;
            r.down = 1;
        }
        return true;
    }
    r.up = r.previous ? 1 : 0;
    r.triggered = 0;
    r.previous = 0;
    r.down = 0;
    return r.up != 0;
}

// Engine key 53 gives 0x41, the letter A. An index outside the table gives -1, which cannot be
// mistaken for a code.
int32_t VirtualKeyOf(int32_t engineKey)
{
    if (engineKey < 0 || engineKey >= kEngineKeyCount)
        return -1;
    return kEngineKeys[engineKey];
}

// 0 stands for a scancode outside SDL's range as well as for one without a mapping.
uint8_t VirtualKeyOfScancode(int32_t scancode)
{
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES)
        return 0;
    return Scancodes().codes[scancode];
}

// The single instance lives until the program ends, so keyboards can hold a plain pointer to it.
KeyStateSource& GetSystemKeyStateSource()
{
    static SystemKeyStateSource source;
    return source;
}

Keyboard* Keyboard::GetInstance()
{
    return g_MainKeyboard;
}

void Keyboard::SetInstance(Keyboard* keyboard)
{
    g_MainKeyboard = keyboard;
}

// The new keyboard replaces any earlier main keyboard. SetInstance takes a plain pointer, so the
// returned smart pointer is what must keep the object alive.
Core::SmartPointer<Keyboard> KeyboardImp::Create()
{
    Core::SmartPointer<Keyboard> keyboard(LUD_NEW KeyboardImp(Local));
    SetInstance(keyboard.Get());
    return keyboard;
}

// Leaves the main keyboard as it is, unlike Create.
Core::SmartPointer<Keyboard> KeyboardImp::CreateRemote()
{
    return Core::SmartPointer<Keyboard>(LUD_NEW KeyboardImp(Remote));
}

KeyboardImp::KeyboardImp(Mode mode, KeyStateSource* source)
    : m_Mode(mode), m_Source(source ? source : &GetSystemKeyStateSource())
{
}

void KeyboardImp::PushToLua(lua_State* state)
{
    Core::PushObjectToLua(state, this, "KeyboardImp");
}

KeyboardImp::~KeyboardImp()
{
    // Destroying a remote keyboard, or a local one that has since been replaced, must not unset
    // the current main keyboard.
    if (GetInstance() == this)
        SetInstance(nullptr);
}

// Polls the source once and rebuilds the records and change lists. It has to run once per frame,
// because triggered, down and up describe the step between two calls. A remote keyboard returns at
// once, which keeps its imported records intact.
void KeyboardImp::Update()
{
    if (m_Mode == Remote)
        return;
    uint8_t now[256];
    m_Source->ReadKeys(now);
    if (m_Waiting)
    {
        ++m_WaitCounter;
        // While waiting, a held key ends the call before any record is touched. Calls 1 to 120
        // check for that; call 121 skips the check and ends the wait, so a key that stays down
        // cannot block the keyboard for good. Such a key then counts as newly triggered, since its
        // record was cleared.
        if (m_WaitCounter <= 120)
        {
            for (int code = 0; code < 255; ++code)
            {
                if (now[code])
                    return;
            }
        }
        // The call that ends the wait goes on to poll, so no frame is lost.
        m_Waiting = false;
        m_WaitCounter = 0;
    }
    // The two lists run in parallel, record i belonging to code i, and describe the latest
    // completed poll. They must be cleared and filled together.
    m_ChangedCodes.clear();
    m_ChangedRecords.clear();
    for (int code = 0; code < 255; ++code)
    {
        if (PollKeyRecord(m_Records[code], now[code] != 0))
        {
            m_ChangedCodes.push_back(static_cast<uint8_t>(code));
            m_ChangedRecords.push_back(m_Records[code]);
        }
    }
}

// Null for an engine key outside the table; the four queries below then answer false.
const KeyRecord* KeyboardImp::RecordOf(int32_t key) const
{
    const int32_t code = VirtualKeyOf(key);
    return code < 0 ? nullptr : &m_Records[static_cast<size_t>(code)];
}

bool KeyboardImp::IsPressed(int32_t key) const
{
    const KeyRecord* r = RecordOf(key);
    return r && r->pressed;
}

bool KeyboardImp::IsTriggered(int32_t key) const
{
    const KeyRecord* r = RecordOf(key);
    return r && r->triggered;
}

bool KeyboardImp::IsDown(int32_t key) const
{
    const KeyRecord* r = RecordOf(key);
    return r && r->down;
}

bool KeyboardImp::IsUp(int32_t key) const
{
    const KeyRecord* r = RecordOf(key);
    return r && r->up;
}

// Scans virtual-key codes rather than engine keys. Starting at 6 keeps the left, right and middle
// mouse buttons from counting as a key.
bool KeyboardImp::AnyKey() const
{
    for (int code = 6; code < 256; ++code)
    {
        if (m_Records[code].pressed)
            return true;
    }
    return false;
}

// Returns the lowest engine index that is pressed and leaves key untouched when there is none.
// Starting at index 6, which is code 0x08, skips the mouse buttons. With the system source, left
// Shift also sets the side-less code 0x10, so the answer is index 10 and not the index of the left
// key.
bool KeyboardImp::GetPressed(int32_t& key) const
{
    for (int32_t k = 6; k < kEngineKeyCount; ++k)
    {
        if (IsPressed(k))
        {
            key = k;
            return true;
        }
    }
    return false;
}

// Same scan as GetPressed, but it looks for keys that went down on the latest poll, so holding a
// key reports it once.
bool KeyboardImp::GetTriggered(int32_t& key) const
{
    for (int32_t k = 6; k < kEngineKeyCount; ++k)
    {
        if (IsTriggered(k))
        {
            key = k;
            return true;
        }
    }
    return false;
}

// Turns an engine key into a character code by US layout rules, or 0 if it yields no character.
// The key itself need not be pressed. Shift comes from the records, whereas the lock states are
// asked of the source at the time of the call. The ranges below are positions in kEngineKeys and
// must move with that table.
int32_t KeyboardImp::GetKeyAsChar(int32_t key) const
{
    const bool shift = IsPressed(Key_LeftShift) || IsPressed(Key_RightShift);
    if (key == Key_Tab)
        return 9;
    if (key == Key_Return)
        return 10;
    if (key == Key_Space)
        return 32;
    // Indices 43 to 52 are the digits 0 to 9: key 45 gives 50, the character 2, or 64 with Shift.
    if (key >= 43 && key <= 52)
        return shift ? ShiftedDigit(key - 43) : 48 + (key - 43);
    if (key >= 53 && key <= 78)
    {
        // Shift and Caps Lock cancel each other. Key 54 gives 66 (B) with either one and 98 (b)
        // with both or neither.
        const bool upper = shift != m_Source->IsCapsLockOn();
        return (upper ? 65 : 97) + (key - 53);
    }
    // Indices 83 to 92 are the keypad digits, which yield a character only while Num Lock is on:
    // key 85 then gives 50.
    if (key >= 83 && key <= 92)
        return m_Source->IsNumLockOn() ? 48 + (key - 83) : 0;
    // The keypad operators do not depend on Num Lock; its decimal point, key 97, does.
    switch (key)
    {
    case 93: return 42;
    case 94: return 43;
    case 96: return 45;
    case 98: return 47;
    case 97: return m_Source->IsNumLockOn() ? 46 : 0;
    default: break;
    }
    // Indices 155 to 165 are the punctuation keys, and both arrays follow their order in
    // kEngineKeys. Key 157 uses entry 2: 44 (comma), or 60 (less-than) with Shift.
    if (key >= 155 && key <= 165)
    {
        static const int32_t kPlain[11] = {59, 61, 44, 45, 46, 47, 96, 91, 92, 93, 39};
        static const int32_t kShifted[11] = {58, 43, 60, 95, 62, 63, 126, 123, 124, 125, 34};
        return shift ? kShifted[key - 155] : kPlain[key - 155];
    }
    return 0;
}

// Clearing the records alone would make a key that is still held look newly pressed on the next
// poll, hence the wait.
void KeyboardImp::Reset()
{
    m_Records.fill(KeyRecord());
    m_Waiting = true;
}

// The next Update polls immediately, and a key already held then registers as triggered.
void KeyboardImp::CancelWait()
{
    m_Waiting = false;
    m_WaitCounter = 0;
}

void KeyboardImp::ImportKeyStates(const uint8_t* data, int32_t byteCount)
{
    if (m_Mode != Remote)
        return;
    // The data lists just the keys with something set, so all others must be cleared first. Null
    // or empty data therefore means that no key is down.
    Reset();
    if (!data || byteCount <= 0)
        return;
    // The division drops an incomplete entry at the end: 30 bytes hold 2 entries, and the last 6
    // bytes are ignored. If a code occurs twice, the later entry wins.
    const int32_t entries = byteCount / kKeyEntryBytes;
    for (int32_t i = 0; i < entries; ++i)
    {
        const uint8_t* e = data + static_cast<size_t>(i) * kKeyEntryBytes;
        const int32_t code = static_cast<int32_t>(Core::ReadLittleEndian32(e + 8));
        // Codes arrive from the network: anything outside the table is dropped.
        if (code < 0 || code > 255)
            continue;
        KeyRecord& r = m_Records[static_cast<size_t>(code)];
        r.pressed = e[0];
        r.triggered = e[1];
        r.previous = e[2];
        r.down = e[3];
        r.up = e[4];
    }
}

// Writes a compact list of the records that have any flag set. A remote keyboard, or a local one
// with nothing set, yields null and 0 bytes, which ImportKeyStates reads as all keys up.
void KeyboardImp::ExportKeyStates(const uint8_t*& data, int32_t& byteCount)
{
    data = nullptr;
    byteCount = 0;
    if (m_Mode != Local)
        return;
    // Bytes 5 to 7 and 9 to 11 of an entry are not written below, so they must be zeroed here to
    // remove what an earlier export left.
    std::memset(g_ExportBuffer, 0, sizeof(g_ExportBuffer));
    int32_t entries = 0;
    for (int code = 0; code < 256; ++code)
    {
        const KeyRecord& r = m_Records[code];
        if (!(r.pressed | r.triggered | r.previous | r.down | r.up))
            continue;
        uint8_t* e = g_ExportBuffer + static_cast<size_t>(entries) * kKeyEntryBytes;
        e[0] = r.pressed;
        e[1] = r.triggered;
        e[2] = r.previous;
        e[3] = r.down;
        e[4] = r.up;
        // A code fits in one byte, so with the zeros after it this is the little-endian int32 that
        // the import reads. The letter A held for a second poll gives 1 0 1 0 0, three zeros, then
        // 0x41 and three zeros.
        e[8] = static_cast<uint8_t>(code);
        ++entries;
    }
    if (entries == 0)
        return;
    // Points into the shared buffer: the next export by any keyboard overwrites it, so callers
    // must use or copy the bytes before then.
    data = g_ExportBuffer;
    byteCount = entries * kKeyEntryBytes;
}

// On false the caller's vectors keep their old contents. The lists include keys that are merely
// held, which lets SetKeyStates rebuild a frame from them alone.
bool KeyboardImp::GetChangedKeys(std::vector<uint8_t>& codes, std::vector<KeyRecord>& records) const
{
    if (m_ChangedCodes.empty())
        return false;
    codes = m_ChangedCodes;
    records = m_ChangedRecords;
    return true;
}

// Replaces the whole state, so codes that are not listed end up released. The mode is not checked,
// and the next Update of a local keyboard polls on from these records.
void KeyboardImp::SetKeyStates(const std::vector<uint8_t>& codes, const std::vector<KeyRecord>& records)
{
    m_Records.fill(KeyRecord());
    // The shorter list sets the count, so lists of unequal length cannot be read past their end. A
    // byte-sized code always fits the 256 records.
    const size_t n = codes.size() < records.size() ? codes.size() : records.size();
    for (size_t i = 0; i < n; ++i)
        m_Records[codes[i]] = records[i];
}

} // namespace Input
