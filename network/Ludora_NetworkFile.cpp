/*
 * Writes objects as a presence byte, a class name and their own record, and rebuilds them by
 * creating the named class and letting it load itself. An object's load may call ReadObject again
 * for nested objects, which `m_depth` counts.
 */
#include "network/Ludora_NetworkFile.h"

#include "core/Core_ClassRegistry.h"

namespace Ludora {

NetworkFile::NetworkFile(const uint8_t* data, uint32_t length, ClassFilter filter)
    : Core::MemoryFile(data, static_cast<int32_t>(length)), m_filter(std::move(filter)) {}

void NetworkFile::WriteNetworkObject(NetObject* object) {
    WriteValue<uint8_t>(object ? 1 : 0);
    if (!object) return;
    Core::WriteString(*this, object->GetClassName());
    NetworkStreamScope scope(*object, *this);
    object->NetworkSave(*this);
}

Core::Object* NetworkFile::ReadObject() {
    uint8_t present = 0;
    if (!ReadValue(present) || present == 0) return nullptr;
    Core::String className;
    if (!Core::ReadString(*this, className) || Failed()) return nullptr;
    // Without a filter every class is refused, so a file made by the default constructor reads no
    // objects.
    if (m_depth >= kMaximumObjectDepth || !m_filter || !m_filter(className)) {
        // Its record cannot be skipped without knowing the class: nothing after it is readable.
        SetFailed();
        return nullptr;
    }
    Core::SmartPointer<Core::Object> made(ClassRegistry::GetInstance().CreateObject(className.c_str()));
    auto* object = dynamic_cast<NetObject*>(made.Get());
    if (!object) {
        SetFailed();
        return nullptr;
    }
    ++m_depth;
    {
        NetworkStreamScope scope(*object, *this);
        object->NetworkLoad(*this);
    }
    --m_depth;
    if (Failed()) return nullptr;
    // The file takes its share before `made` goes out of scope; otherwise the returned pointer
    // would dangle.
    m_read.push_back(made);
    return made.Get();
}

}  // namespace Ludora
