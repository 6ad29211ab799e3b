#pragma once
// Ludora::LudPlayer: one player of a session as every machine of it keeps it: name, id, whether it
// plays on this machine or on the server's, the endpoint it is reached at, its last ping time, and on
// the server the network keyboard and mouse through which its machine drives the objects it owns.

#include <cstdint>

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "network/Ludora_LiveCount.h"
#include "network/Ludora_NetProtocol.h"
#include "network/Network_Address.h"
#include "platform/Input_Keyboard.h"
#include "platform/Input_Mouse.h"

namespace Ludora {

class LudPlayer : public Core::Object {
public:
    LudPlayer() = default;
    // Id 0 until the session gives one.
    LudPlayer(const Core::String& name, bool local, bool host, const Network::Address& address);
    ~LudPlayer() override;

    void PushToLua(lua_State* state) override;

    const Core::String& GetName() const { return m_name; }
    int32_t GetID() const { return m_id; }
    void SetID(int32_t id) { m_id = id; }
    bool IsLocal() const { return m_local; }
    void SetLocal(bool local) { m_local = local; }
    bool IsHost() const { return m_host; }
    void SetHost(bool host) { m_host = host; }
    // The player's TCP endpoint.
    const Network::Address& GetAddress() const { return m_address; }
    void SetAddress(const Network::Address& address) { m_address = address; }
    // Server: the connection the player joined over (an endpoint can come back on a new one).
    uint32_t GetConnectionId() const { return m_connectionId; }
    void SetConnectionId(uint32_t id) { m_connectionId = id; }
    // Client's own player: the server's object list has arrived.
    bool IsReady() const { return m_ready; }
    void SetReady(bool ready) { m_ready = ready; }
    // Milliseconds of the last round trip the server measured.
    double GetPingTime() const { return m_pingTime; }
    void SetPingTime(double milliseconds) { m_pingTime = milliseconds; }

    // The devices the network gave this player (the server's copies of a remote player's input); null
    // elsewhere. The player of the server's own machine is driven by the application's devices, which
    // the network layer hands out for it.
    Input::Keyboard* GetKeyboard() const { return m_keyboard.Get(); }
    Input::Mouse* GetMouse() const { return m_mouse.Get(); }
    void SetDevices(Input::Keyboard* keyboard, Input::Mouse* mouse) { m_keyboard = keyboard, m_mouse = mouse; }

    // Players alive in this process.
    static int32_t GetLiveCount() { return LiveCount<LudPlayer>::Get(); }

    // The wire record: id, host flag, the socket address and the name.
    NetProtocol::PlayerRecord GetRecord() const;
    // Takes id, host flag, address (its text the dotted form) and name; the rest stays.
    void SetFromRecord(const NetProtocol::PlayerRecord& record);

    // Methods of the script class "LudPlayer".
    int ScriptGetName(lua_State* state);
    int ScriptIsLocal(lua_State* state);
    int ScriptIsHost(lua_State* state);
    int ScriptGetID(lua_State* state);
    int ScriptGetPingTime(lua_State* state);

private:
    Core::SmartPointer<Input::Keyboard> m_keyboard;
    Core::SmartPointer<Input::Mouse> m_mouse;
    Core::String m_name;
    int32_t m_id = 0;
    bool m_local = false;
    bool m_host = false;
    Network::Address m_address;
    uint32_t m_connectionId = 0;
    bool m_ready = false;
    double m_pingTime = 0.0;
    LiveCount<LudPlayer> m_live;
};

}  // namespace Ludora
