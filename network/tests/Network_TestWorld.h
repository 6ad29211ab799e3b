// A small stand-in for the game that the network layer serves in the tests: a world of layers that
// takes the copies the server announces, a level name that can be asked to change, and the input
// devices of this machine, with objects that carry a name and a position.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Core_ClassRegistry.h"
#include "core/Core_SmartPointer.h"
#include "network/Ludora_NetGameLink.h"
#include "network/Ludora_NetObject.h"
#include "platform/Internal_Keyboard.h"
#include "platform/Internal_Mouse.h"

namespace NetTest {

class TestWorld;

// A networked object with a name and a position: its creation record is the name, the position and
// its network id; its per-frame state is the position.
class TestNetObject : public Ludora::NetObject {
    LUD_CLASS(TestNetObject)
public:
    TestNetObject() = default;
    TestNetObject(const TestNetObject& other);

    void NetworkSave(Core::File& file) override;
    void NetworkLoad(Core::File& file) override;
    void NetworkSyncSend(Core::File& file) override;
    void NetworkSyncReceive(Core::File& file) override;
    NetObject* CloneNetObject() const override { return LUD_NEW TestNetObject(*this); }
    int32_t GetNetworkLayerIndex() const override { return layer; }
    bool IsDestroyed() const override { return destroyed; }
    void QueueNetworkRemoval() override;
    void RemoveFromLayer() override;

    Core::String name;
    float x = 0.0f;
    float y = 0.0f;
    int32_t layer = -1;
    bool destroyed = false;
    bool removalQueued = false;
    int syncs = 0;
    TestWorld* world = nullptr;
};

// A class the registry knows that no machine shares.
class TestLocalObject : public Core::Object {
    LUD_CLASS(TestLocalObject)
};

// Key states a test holds for a local keyboard.
class HeldKeys : public Input::KeyStateSource {
public:
    void ReadKeys(uint8_t down[256]) override;
    bool IsCapsLockOn() override { return false; }
    bool IsNumLockOn() override { return false; }
    uint8_t held[256] = {};
};

class TestWorld : public Ludora::NetGameLink {
public:
    TestWorld();

    Input::Keyboard* GetLocalKeyboard() override { return keyboard.Get(); }
    Input::Mouse* GetLocalMouse() override { return mouse.Get(); }
    Core::String GetLevelName() override { return level; }
    void GoToLevel(const Core::String& name) override {
        requestedLevels.push_back(name);
        if (onGoToLevel) onGoToLevel(name);
    }
    bool InsertIntoLayer(Ludora::NetObject* object, int32_t layerIndex) override;

    // A new object of this world, in a layer.
    TestNetObject* Make(const char* name, float x, float y, int32_t layerIndex);
    TestNetObject* Find(const Core::String& name) const;
    // The object left its layer (queued for removal).
    void Removed(TestNetObject* object);

    HeldKeys keys;
    Core::SmartPointer<Input::Keyboard> keyboard;
    Core::SmartPointer<Input::Mouse> mouse;
    Core::String level = "Level1";
    int32_t layers = 3;
    std::vector<Core::String> requestedLevels;
    std::vector<Core::SmartPointer<TestNetObject>> objects;
    std::vector<Core::String> removed;
    // Set by RemoveFromLayer of an object: what the game does when it removes one (a server then tells
    // the clients).
    std::function<void(TestNetObject*)> onRemoveFromLayer;
    // Set to act on a level request (a game switches at its next frame).
    std::function<void(const Core::String&)> onGoToLevel;
};

}  // namespace NetTest
