#pragma once
// Ludora::NetObject: what the network layer needs of an object that the machines of a session share:
// its network identity, the name of the prototype its copies are cloned from, the records it writes
// and reads (creation and per-frame state), and its place in a layer. Every game object is one; it is
// networked while it holds a NetObjectID.

#include <cstdint>

#include "core/Core_File.h"
#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "network/Ludora_NetValues.h"

namespace Ludora {

class NetObject : public Core::Object {
public:
    NetObject() = default;
    // A copy is not networked: whoever makes it gives it its identity and prototype name.
    NetObject(const NetObject& other) : Core::Object(other) {}
    NetObject& operator=(const NetObject&) = delete;

    NetObjectID* GetNetObjectId() const { return m_netObjectId.Get(); }
    void SetNetObjectId(NetObjectID* id) { m_netObjectId = id; }
    // The key its prototype is registered under, written into creation messages.
    const Core::String& GetNetworkTemplateName() const { return m_networkTemplateName; }
    void SetNetworkTemplateName(const Core::String& name) { m_networkTemplateName = name; }
    // The message stream while the network calls below run, so that the object's script can add its
    // own values; null otherwise.
    void SetNetworkStream(Core::File* stream) { m_networkStream = stream; }
    Core::File* GetNetworkStream() const { return m_networkStream; }

    // The creation record other machines build their copy from, and its reader.
    virtual void NetworkSave(Core::File& file) = 0;
    virtual void NetworkLoad(Core::File& file) = 0;
    // The per-frame state, and its reader.
    virtual void NetworkSyncSend(Core::File& file) = 0;
    virtual void NetworkSyncReceive(Core::File& file) = 0;

    // A new object of the same class and state, in no layer.
    virtual NetObject* CloneNetObject() const = 0;
    // Its layer's index in the level; -1 outside a layer.
    virtual int32_t GetNetworkLayerIndex() const = 0;
    virtual bool IsDestroyed() const = 0;
    // Its layer ends and removes it at its next update.
    virtual void QueueNetworkRemoval() = 0;
    // Removes it the way the game removes an object from its layer (on a server that tells every
    // machine).
    virtual void RemoveFromLayer() = 0;

protected:
    Core::SmartPointer<NetObjectID> m_netObjectId;
    Core::String m_networkTemplateName = "0";
    Core::File* m_networkStream = nullptr;
};

// Sets an object's network stream for the duration of one network call.
class NetworkStreamScope {
public:
    NetworkStreamScope(NetObject& object, Core::File& file) : m_object(object) { m_object.SetNetworkStream(&file); }
    ~NetworkStreamScope() { m_object.SetNetworkStream(nullptr); }
    NetworkStreamScope(const NetworkStreamScope&) = delete;
    NetworkStreamScope& operator=(const NetworkStreamScope&) = delete;

private:
    NetObject& m_object;
};

}  // namespace Ludora
