#pragma once
// Ludora::NetGameLink: what the network layer needs of the game it runs in: this machine's input
// devices, the current level, and a place in it for the copies of objects that the server announces.
// The engine game implements it; without one the network layer sends no input, follows no level and
// builds no copies.

#include <cstdint>

#include "core/Core_String.h"
#include "platform/Input_Keyboard.h"
#include "platform/Input_Mouse.h"

namespace Ludora {

class NetObject;

class NetGameLink {
public:
    virtual ~NetGameLink() = default;

    // The application's own keyboard and mouse.
    virtual Input::Keyboard* GetLocalKeyboard() = 0;
    virtual Input::Mouse* GetLocalMouse() = 0;
    // The name of the level running now; empty without one.
    virtual Core::String GetLevelName() = 0;
    // Asks for a switch to the named level at the next frame step; a name the game does not know is
    // ignored.
    virtual void GoToLevel(const Core::String& name) = 0;
    // Queues a copy built from the server's record for the layer of that index in the current level;
    // false when there is no such layer.
    virtual bool InsertIntoLayer(NetObject* object, int32_t layerIndex) = 0;
};

}  // namespace Ludora
