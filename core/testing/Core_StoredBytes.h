#pragma once
// What tests of stored forms compare: a 64-bit FNV-1a hash that pins a form's bytes, the first
// offset where two forms differ (std::string::npos where none), so that a failure says where, and a
// form with the folder its paths begin with written as a name, so that its bytes are the same
// wherever the tests run.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace CoreTesting
{

inline uint64_t Fnv1a(const uint8_t* bytes, std::size_t size)
{
    uint64_t hash = 0xcbf29ce484222325u;
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001b3u;
    return hash;
}

inline uint64_t Fnv1a(const std::vector<uint8_t>& bytes) { return Fnv1a(bytes.data(), bytes.size()); }

// The first offset where the forms differ (the shorter one's size when it is a prefix of the other),
// or std::string::npos when they are the same.
inline size_t FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    const auto [at, other] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return at == a.end() && other == b.end() ? std::string::npos : static_cast<size_t>(at - a.begin());
}

// A form whose stored strings (an int32 length, then its bytes) that name a path in `folder` (the
// folder itself, or the folder and a separator) begin with `name` instead, their lengths amended, and
// where each of those strings lies in the form as stored, so that an offset of the stored form can be
// found in the named one.
//
// A run of bytes is taken as such a string only where it is one whole: the length covers the folder,
// and no more bytes than the form holds after it, and the folder ends at a separator or at the
// string's end; the string is then passed over whole. A path can then be named only where the form
// stores it, and since nothing else can be told apart from it, a folder that the form holds anywhere
// else (inside another string, or in bytes that only look like a string) is no place to name: the
// naming throws std::logic_error, saying how often the folder occurs and how often as a stored path.
// Bytes, not chars: a folder named with letters beyond ASCII has bytes that a signed char never equals.
struct FolderNamed
{
    struct Path
    {
        size_t stored;  // offset of its length in the form as stored
        size_t named;   // and in the named form
    };

    std::vector<uint8_t> bytes;
    std::vector<Path> paths;
    size_t folderSize = 0, nameSize = 0;

    // Where the byte at `stored` of the stored form lies in the named one: within a renamed folder,
    // where its name begins.
    size_t Named(size_t stored) const
    {
        size_t named = stored;
        for (const Path& path : paths) {
            if (stored < path.stored + 4) break;
            if (stored < path.stored + 4 + folderSize) return path.named + 4;
            named = stored - path.stored + path.named - folderSize + nameSize;
        }
        return named;
    }
};

inline FolderNamed NameFolder(const std::vector<uint8_t>& bytes, const std::string& folder, const std::string& name)
{
    if (folder.empty()) throw std::logic_error("no folder to name");
    const std::vector<uint8_t> prefix(folder.begin(), folder.end());
    const auto isPath = [&](size_t at) {
        if (at + 4 + prefix.size() > bytes.size()) return false;
        int32_t length = 0;
        std::memcpy(&length, &bytes[at], 4);
        const size_t size = static_cast<size_t>(length);
        if (length < 0 || size < prefix.size() || size > bytes.size() - at - 4) return false;
        const auto text = bytes.begin() + static_cast<std::ptrdiff_t>(at + 4);
        if (!std::equal(prefix.begin(), prefix.end(), text)) return false;
        if (static_cast<size_t>(length) == prefix.size()) return true;
        const uint8_t after = text[static_cast<std::ptrdiff_t>(prefix.size())];
        return after == '/' || after == '\\';
    };
    FolderNamed named;
    named.folderSize = prefix.size();
    named.nameSize = name.size();
    for (size_t i = 0; i < bytes.size();) {
        if (!isPath(i)) {
            named.bytes.push_back(bytes[i++]);
            continue;
        }
        int32_t length = 0;
        std::memcpy(&length, &bytes[i], 4);
        named.paths.push_back({i, named.bytes.size()});
        const int32_t amended = length - static_cast<int32_t>(prefix.size()) + static_cast<int32_t>(name.size());
        const auto* amendedBytes = reinterpret_cast<const uint8_t*>(&amended);
        named.bytes.insert(named.bytes.end(), amendedBytes, amendedBytes + 4);
        named.bytes.insert(named.bytes.end(), name.begin(), name.end());
        const auto rest = bytes.begin() + static_cast<std::ptrdiff_t>(i + 4 + prefix.size());
        named.bytes.insert(named.bytes.end(), rest, rest + (length - static_cast<int32_t>(prefix.size())));
        i += 4 + static_cast<size_t>(length);
    }
    size_t occurrences = 0;
    for (auto at = std::search(bytes.begin(), bytes.end(), prefix.begin(), prefix.end()); at != bytes.end();
         at = std::search(at + 1, bytes.end(), prefix.begin(), prefix.end()))
        ++occurrences;
    if (occurrences != named.paths.size())
        throw std::logic_error("the folder " + folder + " occurs " + std::to_string(occurrences) +
                               " times in the stored form, " + std::to_string(named.paths.size()) +
                               " of them as a stored path that begins with it: the others cannot be named");
    return named;
}

inline std::vector<uint8_t> WithFolderNamed(const std::vector<uint8_t>& bytes, const std::string& folder,
                                            const std::string& name)
{
    return NameFolder(bytes, folder, name).bytes;
}

} // namespace CoreTesting
