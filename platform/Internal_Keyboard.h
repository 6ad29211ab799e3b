#pragma once
// The keyboard implementation: local (reads a key-state source, SDL's by default) or remote (its
// records come from the network or a replay). After creation and every Reset it ignores the keys
// until all are released, so that a key held across a level switch does not act in the new one.

#include <array>

#include "core/Core_SmartPointer.h"
#include "platform/Input_Keyboard.h"

namespace Input
{

// Where a local keyboard reads the machine's keys; tests inject their own.
class KeyStateSource
{
public:
    virtual ~KeyStateSource() = default;
    // down[code] != 0 for every virtual-key code that is down now (mouse buttons included).
    virtual void ReadKeys(uint8_t down[256]) = 0;
    virtual bool IsCapsLockOn() = 0;
    virtual bool IsNumLockOn() = 0;
};

// The machine's keyboard through SDL (state brought up to date by the message pump).
KeyStateSource& GetSystemKeyStateSource();

// The virtual-key code of an SDL scancode; 0 when the key has none.
uint8_t VirtualKeyOfScancode(int32_t scancode);

// Bytes of one exported key entry: the record, three zeros, the code as int32.
constexpr int32_t kKeyEntryBytes = 12;

class KeyboardImp : public Keyboard
{
public:
    enum Mode : int32_t
    {
        Local = 0,
        Remote = 1
    };

    // A local keyboard on the machine's keys; it becomes the main keyboard.
    static Core::SmartPointer<Keyboard> Create();
    static Core::SmartPointer<Keyboard> CreateRemote();

    // source: null for the machine's keyboard; a test's source must outlive the keyboard.
    explicit KeyboardImp(Mode mode, KeyStateSource* source = nullptr);
    ~KeyboardImp() override;

    void PushToLua(lua_State* state) override;

    void Update() override;
    bool IsPressed(int32_t key) const override;
    bool IsTriggered(int32_t key) const override;
    bool IsDown(int32_t key) const override;
    bool IsUp(int32_t key) const override;
    bool AnyKey() const override;
    bool GetPressed(int32_t& key) const override;
    bool GetTriggered(int32_t& key) const override;
    int32_t GetKeyAsChar(int32_t key) const override;
    void Reset() override;
    void CancelWait() override;
    void ImportKeyStates(const uint8_t* data, int32_t byteCount) override;
    void ExportKeyStates(const uint8_t*& data, int32_t& byteCount) override;
    bool GetChangedKeys(std::vector<uint8_t>& codes, std::vector<KeyRecord>& records) const override;
    void SetKeyStates(const std::vector<uint8_t>& codes, const std::vector<KeyRecord>& records) override;
    void SetStoredKey(int32_t key) override { m_StoredKey = key; }
    int32_t GetStoredKey() const override { return m_StoredKey; }

    Mode GetMode() const { return m_Mode; }
    bool IsWaiting() const { return m_Waiting; }
    // The record of a virtual-key code.
    const KeyRecord& GetRecord(uint8_t code) const { return m_Records[code]; }

private:
    const KeyRecord* RecordOf(int32_t key) const;

    std::array<KeyRecord, 256> m_Records{};
    Mode m_Mode;
    std::vector<uint8_t> m_ChangedCodes;
    std::vector<KeyRecord> m_ChangedRecords;
    int32_t m_StoredKey = Key_Escape;
    int32_t m_WaitCounter = 0;
    bool m_Waiting = true;
    KeyStateSource* m_Source;
};

} // namespace Input
