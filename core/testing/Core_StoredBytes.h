#pragma once
// What tests of stored forms compare: a 64-bit FNV-1a hash that pins a form's bytes, the first
// offset where two forms differ, so that a failure says where, and a form with the folder its paths
// begin with written as a name, so that its bytes are the same wherever the tests run.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace CoreTesting
{

inline uint64_t Fnv1a(const std::vector<uint8_t>& bytes)
{
    uint64_t hash = 0xcbf29ce484222325u;
    for (uint8_t b : bytes) hash = (hash ^ b) * 0x100000001b3u;
    return hash;
}

// The first offset where the forms differ (the shorter one's size when it is a prefix of the other),
// or npos when they are the same.
inline size_t FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    const auto [at, other] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return at == a.end() && other == b.end() ? std::string::npos : static_cast<size_t>(at - a.begin());
}

// The form with each stored string (an int32 length, then its bytes) that begins with `folder` written
// as beginning with `name` instead, its length amended. Bytes, not chars: a folder named with letters
// beyond ASCII has bytes that a signed char never equals.
inline std::vector<uint8_t> WithFolderNamed(const std::vector<uint8_t>& bytes, const std::string& folder,
                                            const std::string& name)
{
    const std::vector<uint8_t> prefix(folder.begin(), folder.end());
    std::vector<uint8_t> named;
    for (size_t i = 0; i < bytes.size();) {
        int32_t length = 0;
        if (i + 4 + prefix.size() <= bytes.size()) std::memcpy(&length, &bytes[i], 4);
        if (length >= 0 && static_cast<size_t>(length) >= prefix.size() && i + 4 + prefix.size() <= bytes.size() &&
            std::equal(prefix.begin(), prefix.end(), bytes.begin() + static_cast<std::ptrdiff_t>(i + 4))) {
            length -= static_cast<int32_t>(prefix.size()) - static_cast<int32_t>(name.size());
            const auto* amended = reinterpret_cast<const uint8_t*>(&length);
            named.insert(named.end(), amended, amended + 4);
            named.insert(named.end(), name.begin(), name.end());
            i += 4 + prefix.size();
        } else {
            named.push_back(bytes[i++]);
        }
    }
    return named;
}

} // namespace CoreTesting
