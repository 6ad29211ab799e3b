#pragma once
// What the stored-bytes tests of the scene and the GUI share: a stored form with the program's folder
// written as "<exe>", and the 64-bit FNV-1a hash their pins hold.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/PAL_FileSystem.h"

namespace SceneTest {

// A stored form with the program's folder, which its resource paths begin with, written as "<exe>"
// (each path's length amended with it): its bytes then are the same wherever the tests run.
inline std::vector<uint8_t> WithTheProgramFolderNamed(const std::vector<uint8_t>& bytes)
{
    const std::string path = PAL::GetDirectory().ToStd(), name = "<exe>";
    // Bytes, not chars: a folder named with letters beyond ASCII (é) has bytes that a signed char
    // never equals.
    const std::vector<uint8_t> folder(path.begin(), path.end());
    std::vector<uint8_t> named;
    const auto at = [&](size_t i) { return std::equal(folder.begin(), folder.end(), bytes.begin() + i); };
    for (size_t i = 0; i < bytes.size();) {
        int32_t length = 0;
        if (i + 4 + folder.size() <= bytes.size() && (std::memcpy(&length, &bytes[i], 4), length) >= 0 &&
            static_cast<size_t>(length) >= folder.size() && at(i + 4)) {
            length -= static_cast<int32_t>(folder.size() - name.size());
            const auto* prefix = reinterpret_cast<const uint8_t*>(&length);
            named.insert(named.end(), prefix, prefix + 4);
            named.insert(named.end(), name.begin(), name.end());
            i += 4 + folder.size();
        } else {
            named.push_back(bytes[i++]);
        }
    }
    return named;
}

// 64-bit FNV-1a of a stored form.
inline uint64_t Fingerprint(const std::vector<uint8_t>& bytes)
{
    uint64_t hash = 14695981039346656037ull;
    for (uint8_t byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
    return hash;
}

} // namespace SceneTest
