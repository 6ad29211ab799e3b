#pragma once
// What a stored object's Save writes, as bytes: for tests that compare stored forms, cut them or
// change a count in them.

#include <cstdint>
#include <vector>

#include "core/Core_File.h"

namespace CoreTesting
{

inline std::vector<uint8_t> BytesOf(const Core::MemoryFile& file)
{
    return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
}

template <class T>
std::vector<uint8_t> StoredForm(T& object)
{
    Core::MemoryFile out;
    object.Save(out);
    return BytesOf(out);
}

} // namespace CoreTesting
