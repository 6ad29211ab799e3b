#pragma once
// Ludora::NetworkFile: the stream every structured message payload is written to and read from. It is
// a memory file, so every read is bounded by what the payload holds and a failed read fails every later
// one. Objects travel by class name; a peer can only make this machine create objects of the classes
// registered here as networked prototypes.

#include <cstdint>
#include <functional>
#include <vector>

#include "core/Core_File.h"
#include "core/Core_SmartPointer.h"
#include "network/Ludora_NetObject.h"

namespace Ludora {

class NetworkFile : public Core::MemoryFile {
public:
    // Whether a class name received may be created here.
    using ClassFilter = std::function<bool(const Core::String& className)>;

    // Deepest nesting of objects read inside objects.
    static constexpr int kMaximumObjectDepth = 8;

    // An empty file to write a payload into.
    NetworkFile() = default;
    // A file over a copy of a received payload, read from its start.
    NetworkFile(const uint8_t* data, uint32_t length, ClassFilter filter);

    // A byte 0 for null; otherwise a byte 1, the class name and the object's creation record.
    void WriteNetworkObject(NetObject* object);
    // Reads what WriteNetworkObject wrote: null for the byte 0, for a class the filter refuses or the
    // registry does not know (nothing more of it is read then), for a record that fails, or beyond the
    // nesting limit. The file keeps the object alive as long as it lives.
    Core::Object* ReadObject() override;

private:
    ClassFilter m_filter;
    std::vector<Core::SmartPointer<Core::Object>> m_read;
    int m_depth = 0;
};

}  // namespace Ludora
