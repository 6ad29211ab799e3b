// Networked objects: the server registers prototypes, gives objects their network ids, announces,
// synchronises and removes them; clients build their copies from the prototypes, follow the states
// and the server's level, and send their keyboard and mouse.
#include <algorithm>

#include "network/Ludora_LudNet.h"
#include "network/Ludora_NetworkFile.h"

namespace Ludora {

namespace {

// Networked-object ids count from 1 and are never reset.
int32_t g_objectCounter = 0;

// Keeps the NetworkStreamScope alive for just as long as the callback runs, so every save, load
// and sync in this file goes through the same scope.
template <class Write>
void WithStream(NetObject& object, Core::File& file, Write write) {
    NetworkStreamScope scope(object, file);
    write(object, file);
}

}  // namespace

// Accepts a class name when some registered prototype's GetClassName() equals it. This is the
// class name, not the template name that FindBaseNetObject compares. The list is searched at each
// call, so later registrations count too. The lambda captures this, so a file holding the filter
// must not outlive the LudNet.
NetworkFile::ClassFilter LudNet::NetworkedClasses() const {
    return [this](const Core::String& className) {
        return std::any_of(m_baseNetObjects.begin(), m_baseNetObjects.end(),
                           [&className](const Core::SmartPointer<NetObject>& base) {
                               return className == base->GetClassName();
                           });
    };
}

// A null object or a name already taken is refused and changes nothing, so the first prototype
// registered under a name keeps it. The name is stored on the object itself, where
// FindBaseNetObject looks for it.
bool LudNet::AddBaseNetObject(NetObject* object, const Core::String& className) {
    if (!object || FindBaseNetObject(className)) return false;
    object->SetNetworkTemplateName(className);
    m_baseNetObjects.emplace_back(object);
    return true;
}

NetObject* LudNet::FindBaseNetObject(const Core::String& className) const {
    const auto found = std::find_if(m_baseNetObjects.begin(), m_baseNetObjects.end(),
                                    [&className](const Core::SmartPointer<NetObject>& base) {
                                        return base->GetNetworkTemplateName() == className;
                                    });
    return found != m_baseNetObjects.end() ? found->Get() : nullptr;
}

// Owner and object id must both match. Objects without an id are passed over, and so are destroyed
// ones still in the list, so their identity counts as free.
NetObject* LudNet::FindNetObject(int32_t ownerId, int32_t objectId) const {
    for (const Core::SmartPointer<NetObject>& object : m_netObjects) {
        const NetObjectID* id = object->GetNetObjectId();
        if (!object->IsDestroyed() && id && id->GetOwner() == ownerId && id->GetObjectID() == objectId) return object.Get();
    }
    return nullptr;
}

// Tracks an object without giving it an id or telling the peers. CreateFromEntry uses it for
// copies whose identity came from the server; AddNetObject is the way to announce a new object.
bool LudNet::AddToNetObjects(NetObject* object) {
    if (!object || !IsSessionRunning()) return false;
    m_netObjects.emplace_back(object);
    return true;
}

// True means that a session is running, not that the object was listed. The erase also gives up
// the list's hold on the object, so a caller that still needs it must hold its own pointer.
bool LudNet::DropNetObject(NetObject* object) {
    if (!IsSessionRunning()) return false;
    std::erase_if(m_netObjects, [object](const Core::SmartPointer<NetObject>& held) { return held.Get() == object; });
    return true;
}

bool LudNet::AddNetObject(NetObject* object, int32_t layerIndex, LudPlayer* owner) {
    if (!object || !IsSessionRunning() || !m_state.isServer) return false;
    const bool known = std::any_of(m_netObjects.begin(), m_netObjects.end(),
                                   [object](const Core::SmartPointer<NetObject>& held) { return held.Get() == object; });
    if (known) return false;
    // Without an explicit owner the object belongs to the server's own player.
    const int32_t ownerId = owner ? owner->GetID() : m_state.localPlayer->GetID();
    // The id has to be in place before NetworkSave runs: CreateFromEntry looks for an identity on
    // its copy right after loading and builds nothing without one.
    object->SetNetObjectId(LUD_NEW NetObjectID(ownerId, ++g_objectCounter));
    NetworkFile file;
    // An entry is the layer index, the template name and the saved state, in that order.
    // SendObjectList writes the same entries and CreateFromEntry reads them, so the three must
    // change together.
    file.WriteValue<int32_t>(layerIndex);
    Core::WriteString(file, object->GetNetworkTemplateName());
    WithStream(*object, file, [](NetObject& o, Core::File& f) { o.NetworkSave(f); });
    SendMessage(NetProtocol::MsgObjectCreate, file.GetData(), file.GetSize(), nullptr, true);
    m_netObjects.emplace_back(object);
    return true;
}

// On the server this announces the removal, drops the object and returns true. On a client it only
// sends the request, so false there does not mean failure. An object without an id cannot be named
// to the peers and is refused.
bool LudNet::RemoveNetObject(NetObject* object) {
    if (!object || !IsSessionRunning() || !object->GetNetObjectId()) return false;
    const NetObjectID* id = object->GetNetObjectId();
    const NetProtocol::Bytes removal = NetProtocol::BuildIdPair(id->GetOwner(), id->GetObjectID());
    SendMessage(NetProtocol::MsgObjectRemove, removal.data(), 8, nullptr, true);
    // A client's copy goes when the server's answer comes back.
    if (!m_state.isServer) return false;
    DropNetObject(object);
    return true;
}

void LudNet::RemoveNetObjectsControlledBy(LudPlayer* player) {
    if (!player) return;
    // The matches are gathered first, because a removal that came back to DropNetObject would
    // erase from m_netObjects while the loop is still walking it.
    NetObjectList owned;
    for (const Core::SmartPointer<NetObject>& object : m_netObjects) {
        if (object->GetNetObjectId() && object->GetNetObjectId()->GetOwner() == player->GetID()) owned.push_back(object);
    }
    for (const Core::SmartPointer<NetObject>& object : owned) object->RemoveFromLayer();
}

void LudNet::RemoveAllNetObjects() {
    // The copy keeps the loop valid if the list changes meanwhile, and keeps the objects held
    // until the method ends, past the clear below.
    const NetObjectList all = m_netObjects;
    for (const Core::SmartPointer<NetObject>& object : all) object->QueueNetworkRemoval();
    m_netObjects.clear();
}

void LudNet::SendObjectList(LudPlayer* player) {
    if (!player) return;
    // Sent even when empty: it is what makes the client ready for the objects created after it.
    NetworkFile file;
    // The entries carry no length of their own, so the reader relies on this count and on reading
    // each one to its exact end. Two objects give 2, then layer, name and state twice.
    file.WriteValue<int32_t>(static_cast<int32_t>(m_netObjects.size()));
    for (const Core::SmartPointer<NetObject>& object : m_netObjects) {
        file.WriteValue<int32_t>(object->GetNetworkLayerIndex());
        Core::WriteString(file, object->GetNetworkTemplateName());
        WithStream(*object, file, [](NetObject& o, Core::File& f) { o.NetworkSave(f); });
    }
    SendOn(Network::kListeningSlot, NetProtocol::MsgObjectList, file.GetData(), file.GetSize(), player->GetAddress());
}

void LudNet::SendLevelAndObjects() {
    // Without a link the level name goes out empty.
    const Core::String level = m_link ? m_link->GetLevelName() : Core::String();
    const NetProtocol::Bytes name = NetProtocol::BuildLevelName(level);
    SendMessage(NetProtocol::MsgLevelName, name.data(), static_cast<int32_t>(name.size()), nullptr, false);
    const NetObjectList objects = m_netObjects;
    for (const Core::SmartPointer<NetObject>& object : objects) {
        const NetObjectID* id = object->GetNetObjectId();
        if (!id) continue;
        NetworkFile file;
        // Each object gets a message of its own, headed by the list size, the owner and the object
        // id, in the order ReceiveObjectSync reads them.
        file.WriteValue<int32_t>(static_cast<int32_t>(objects.size()));
        file.WriteValue<int32_t>(id->GetOwner());
        file.WriteValue<int32_t>(id->GetObjectID());
        WithStream(*object, file, [](NetObject& o, Core::File& f) { o.NetworkSyncSend(f); });
        SendMessage(NetProtocol::MsgObjectSync, file.GetData(), file.GetSize(), nullptr, false);
    }
}

void LudNet::SendInput() {
    if (!m_link) return;
    const int32_t self = m_state.localPlayer->GetID();
    Input::Keyboard* keyboard = m_link->GetLocalKeyboard();
    // Both devices export into these two variables, so the keyboard's message has to be built and
    // sent before the mouse overwrites them.
    const uint8_t* record = nullptr;
    int32_t bytes = 0;
    if (keyboard && keyboard->AnyKey()) {
        keyboard->ExportKeyStates(record, bytes);
        if (bytes > 0) {
            const NetProtocol::Bytes input = NetProtocol::BuildInputRecord(self, record, bytes);
            SendMessage(NetProtocol::MsgKeyboard, input.data(), static_cast<int32_t>(input.size()), nullptr, false);
        }
    }
    if (Input::Mouse* mouse = m_link->GetLocalMouse()) {
        mouse->ExportState(record, bytes);
        if (bytes > 0) {
            const NetProtocol::Bytes input = NetProtocol::BuildInputRecord(self, record, bytes);
            SendMessage(NetProtocol::MsgMouse, input.data(), static_cast<int32_t>(input.size()), nullptr, false);
        }
    }
}

// The result tells whether the file can be read further, not whether an object was made. An entry
// that was read whole but left unused still gives true, so that a list goes on to the next one.
bool LudNet::CreateFromEntry(NetworkFile& file) {
    int32_t layerIndex = 0;
    Core::String className;
    if (!file.ReadValue(layerIndex) || !Core::ReadString(file, className) || file.Failed()) return false;
    // Only the classes registered here can be made from a peer's record; the record of any other has
    // no length, so nothing after it can be read.
    NetObject* prototype = FindBaseNetObject(className);
    if (!prototype) return false;
    // The smart pointer holds the clone, so the early returns below need no cleanup of their own.
    Core::SmartPointer<NetObject> copy(prototype->CloneNetObject());
    if (!copy) return false;
    // Loading comes before the identity check for two reasons: the check needs the loaded copy,
    // and the read moves the file on to the next entry even if this copy is then discarded.
    WithStream(*copy, file, [](NetObject& o, Core::File& f) { o.NetworkLoad(f); });
    if (file.Failed()) return false;
    copy->SetNetworkTemplateName(prototype->GetNetworkTemplateName());
    const NetObjectID* id = copy->GetNetObjectId();
    // A record without an identity, or one this machine holds a copy of already, builds nothing.
    if (!id || FindNetObject(id->GetOwner(), id->GetObjectID())) return true;
    // The copy is tracked only once the level has taken it in. Otherwise nothing here keeps it and
    // it is given up on return.
    if (m_link && m_link->InsertIntoLayer(copy.Get(), layerIndex)) AddToNetObjects(copy.Get());
    return true;
}

void LudNet::ReceiveObjectCreate(const Network::SocketMessage& message) {
    NetworkFile file(message.GetPayload(), message.GetPayloadLength(), NetworkedClasses());
    CreateFromEntry(file);
}

void LudNet::ReceiveObjectList(const Network::SocketMessage& message) {
    NetworkFile file(message.GetPayload(), message.GetPayloadLength(), NetworkedClasses());
    // Cleared before the entries are read, so that objects from an earlier list do not count as
    // duplicates in CreateFromEntry and keep the new ones out.
    m_netObjects.clear();
    int32_t count = 0;
    // Each entry holds at least its layer index and the length of its class name.
    if (file.ReadCount(count, kMaximumListedObjects, 8)) {
        // Stops at the first entry that cannot be read and keeps those already built. With a count
        // of 3 and a bad second entry, the first object stays and the third is not tried.
        for (int32_t i = 0; i < count && CreateFromEntry(file); ++i) {
        }
    }
    if (m_state.localPlayer) m_state.localPlayer->SetReady(true);
}

void LudNet::ReceiveObjectSync(const Network::SocketMessage& message) {
    NetworkFile file(message.GetPayload(), message.GetPayloadLength(), NetworkedClasses());
    int32_t count = 0, ownerId = 0, objectId = 0;
    if (!file.ReadValue(count) || !file.ReadValue(ownerId) || !file.ReadValue(objectId)) return;
    const Core::SmartPointer<NetObject> object(FindNetObject(ownerId, objectId));
    // An update for an unknown or destroyed object is ignored: it carries no template name from
    // which a copy could be built.
    if (object) WithStream(*object, file, [](NetObject& o, Core::File& f) { o.NetworkSyncReceive(f); });
}

// Serves both sides. With a sender it is a client's request, which is checked and passed on; with
// a null sender it is applied without the owner check and not relayed.
void LudNet::ReceiveObjectRemove(LudPlayer* sender, const Network::SocketMessage& message) {
    int32_t ownerId = 0, objectId = 0;
    if (!NetProtocol::ParseIdPair(message.GetPayload(), message.GetPayloadLength(), ownerId, objectId)) return;
    // A server takes a removal only from the object's owner.
    if (sender && sender->GetID() != ownerId) return;
    // This pointer keeps the object held while DropNetObject takes it out of the list.
    const Core::SmartPointer<NetObject> object(FindNetObject(ownerId, objectId));
    if (!object) return;
    object->QueueNetworkRemoval();
    DropNetObject(object.Get());
    // The relay is also the answer that the asking client waits for before it drops its own copy.
    if (sender) SendMessage(NetProtocol::MsgObjectRemove, message.GetPayload(), 8, nullptr, true);
}


}  // namespace Ludora
