#pragma once
// Ludora::LudPlayer: one player of a network game as the game sees it: name, id, whether it plays on
// this machine or hosts the session, its last ping time, and the keyboard and mouse that drive the
// objects it owns. A local game makes none; the session layer fills them in.

#include <cstdint>

#include "core/Core_Object.h"
#include "core/Core_String.h"

namespace Input {
class Keyboard;
class Mouse;
}  // namespace Input

namespace Ludora {

class LudPlayer : public Core::Object {
public:
    LudPlayer(const Core::String& name, int32_t id, bool local, bool host);
    ~LudPlayer() override;

    void PushToLua(lua_State* state) override;

    const Core::String& GetName() const { return m_name; }
    int32_t GetID() const { return m_id; }
    bool IsLocal() const { return m_local; }
    bool IsHost() const { return m_host; }
    // Seconds of the last round trip measured by the session.
    float GetPingTime() const { return m_pingTime; }
    void SetPingTime(float seconds) { m_pingTime = seconds; }

    // The input devices belong to the session layer, which keeps them alive as long as the player.
    Input::Keyboard* GetKeyboard() const { return m_keyboard; }
    Input::Mouse* GetMouse() const { return m_mouse; }
    void SetInput(Input::Keyboard* keyboard, Input::Mouse* mouse) { m_keyboard = keyboard, m_mouse = mouse; }

    // Methods of the script class "LudPlayer".
    int ScriptGetName(lua_State* state);
    int ScriptIsLocal(lua_State* state);
    int ScriptIsHost(lua_State* state);
    int ScriptGetID(lua_State* state);
    int ScriptGetPingTime(lua_State* state);

private:
    Core::String m_name;
    int32_t m_id;
    bool m_local;
    bool m_host;
    float m_pingTime = 0.0f;
    Input::Keyboard* m_keyboard = nullptr;
    Input::Mouse* m_mouse = nullptr;
};

}  // namespace Ludora
