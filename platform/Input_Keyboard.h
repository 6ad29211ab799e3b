#pragma once
// The abstract keyboard polled once per frame, the five-byte key record it shares with the mouse
// buttons, and the engine key table that names Windows virtual-key codes (replays and network
// messages store those codes).

#include <cstdint>
#include <vector>

#include "core/Core_Object.h"

namespace Input
{

// One record per virtual-key code (and per mouse button).
struct KeyRecord
{
    uint8_t pressed = 0;   // down at the last poll
    uint8_t triggered = 0; // went down at the last poll
    uint8_t previous = 0;  // was down at the poll before (the edge detector)
    uint8_t down = 0;      // went down at the last poll (remote: as received)
    uint8_t up = 0;        // released at the last poll
};
static_assert(sizeof(KeyRecord) == 5, "the key record is five bytes in every stored form");

inline bool operator==(const KeyRecord& a, const KeyRecord& b)
{
    return a.pressed == b.pressed && a.triggered == b.triggered && a.previous == b.previous && a.down == b.down &&
           a.up == b.up;
}

// Applies one poll to a record; true when the record enters the change list of the poll (the key
// is down, or was released just now).
bool PollKeyRecord(KeyRecord& record, bool now);

constexpr int32_t kEngineKeyCount = 196;
// The virtual-key code of an engine key; -1 outside 0..195.
int32_t VirtualKeyOf(int32_t engineKey);

// Engine keys the engine itself names.
enum EngineKey : int32_t
{
    Key_Tab = 7,
    Key_Return = 9,
    Key_Escape = 22,
    Key_Space = 27,
    Key_Left = 32,
    Key_Up = 33,
    Key_Right = 34,
    Key_Down = 35,
    Key_0 = 43,
    Key_A = 53,
    Key_Numpad0 = 83,
    Key_F1 = 99,
    Key_LeftShift = 131,
    Key_RightShift = 132,
};

class Keyboard : public Core::Object
{
public:
    // The main keyboard (the last local one created), or null.
    static Keyboard* GetInstance();

    virtual void Update() = 0;
    virtual bool IsPressed(int32_t key) const = 0;
    virtual bool IsTriggered(int32_t key) const = 0;
    virtual bool IsDown(int32_t key) const = 0;
    virtual bool IsUp(int32_t key) const = 0;
    virtual bool AnyKey() const = 0;
    virtual bool GetPressed(int32_t& key) const = 0;
    virtual bool GetTriggered(int32_t& key) const = 0;
    virtual int32_t GetKeyAsChar(int32_t key) const = 0;
    virtual void Reset() = 0;
    virtual void CancelWait() = 0;
    virtual void ImportKeyStates(const uint8_t* data, int32_t byteCount) = 0;
    virtual void ExportKeyStates(const uint8_t*& data, int32_t& byteCount) = 0;
    virtual bool GetChangedKeys(std::vector<uint8_t>& codes, std::vector<KeyRecord>& records) const = 0;
    virtual void SetKeyStates(const std::vector<uint8_t>& codes, const std::vector<KeyRecord>& records) = 0;
    virtual void SetStoredKey(int32_t key) = 0;
    virtual int32_t GetStoredKey() const = 0;

protected:
    static void SetInstance(Keyboard* keyboard);
};

} // namespace Input
