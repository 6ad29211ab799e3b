/*
 * Writes and reads a named, positioned object's creation record and per-frame state, and keeps the
 * world that holds such objects. Make and InsertIntoLayer put objects in the world's list and set
 * the world pointer that their removal calls go through. Queueing a removal flags the object and
 * logs its name but leaves it in the list.
 */
#include "network/tests/Network_TestWorld.h"

#include "core/Core_File.h"

namespace NetTest {

LUD_REGISTER_CLASS(TestNetObject, "TestNetObject");
LUD_REGISTER_CLASS(TestLocalObject, "TestLocalObject");

// Layer, removal flags and sync count are not copied: a clone has layer -1 until InsertIntoLayer
// places it.
TestNetObject::TestNetObject(const TestNetObject& other)
    : Ludora::NetObject(other), name(other.name), x(other.x), y(other.y), world(other.world) {}

void TestNetObject::NetworkSave(Core::File& file) {
    Core::WriteString(file, name);
    file.WriteValue<float>(x);
    file.WriteValue<float>(y);
    // This byte tells NetworkLoad whether owner and id follow.
    file.WriteValue<uint8_t>(m_netObjectId ? 1 : 0);
    if (!m_netObjectId) return;
    file.WriteValue<int32_t>(m_netObjectId->GetOwner());
    file.WriteValue<int32_t>(m_netObjectId->GetObjectID());
}

void TestNetObject::NetworkLoad(Core::File& file) {
    Core::String readName;
    float readX = 0.0f, readY = 0.0f;
    uint8_t networked = 0;
    int32_t owner = 0, id = 0;
    Core::ReadString(file, readName);
    file.ReadValue(readX);
    file.ReadValue(readY);
    file.ReadValue(networked);
    if (networked) {
        file.ReadValue(owner);
        file.ReadValue(id);
    }
    // All values are read into locals first, so a failed read leaves the object as it was.
    if (file.Failed()) return;
    name = readName;
    x = readX;
    y = readY;
    if (networked) m_netObjectId = LUD_NEW Ludora::NetObjectID(owner, id);
}

void TestNetObject::NetworkSyncSend(Core::File& file) {
    file.WriteValue<float>(x);
    file.WriteValue<float>(y);
}

void TestNetObject::NetworkSyncReceive(Core::File& file) {
    float readX = 0.0f, readY = 0.0f;
    file.ReadValue(readX);
    file.ReadValue(readY);
    if (file.Failed()) return;
    x = readX;
    y = readY;
    ++syncs;
}

void TestNetObject::QueueNetworkRemoval() {
    removalQueued = true;
    if (world) world->Removed(this);
}

void TestNetObject::RemoveFromLayer() {
    if (world && world->onRemoveFromLayer) world->onRemoveFromLayer(this);
}

void HeldKeys::ReadKeys(uint8_t down[256]) {
    for (int i = 0; i < 256; ++i) down[i] = held[i];
}

TestWorld::TestWorld()
    : keyboard(LUD_NEW Input::KeyboardImp(Input::KeyboardImp::Local, &keys)), mouse(Input::MouseImp::CreateRemote()) {}

bool TestWorld::InsertIntoLayer(Ludora::NetObject* object, int32_t layerIndex) {
    auto* copy = dynamic_cast<TestNetObject*>(object);
    // With 3 layers, indexes 0 to 2 pass; -1 and 3 are refused before the object is changed.
    if (!copy || layerIndex < 0 || layerIndex >= layers) return false;
    copy->layer = layerIndex;
    copy->world = this;
    objects.emplace_back(copy);
    return true;
}

TestNetObject* TestWorld::Make(const char* objectName, float x, float y, int32_t layerIndex) {
    auto* object = LUD_NEW TestNetObject();
    object->name = objectName;
    object->x = x;
    object->y = y;
    object->layer = layerIndex;
    object->world = this;
    objects.emplace_back(object);
    return object;
}

TestNetObject* TestWorld::Find(const Core::String& objectName) const {
    // Objects queued for removal are skipped, so a later one with the same name can still be
    // found.
    for (const auto& object : objects)
        if (object->name == objectName && !object->removalQueued) return object.Get();
    return nullptr;
}

// Logs one name per call, so queueing an object twice lists it twice.
void TestWorld::Removed(TestNetObject* object) { removed.push_back(object->name); }

}  // namespace NetTest
