#pragma once
// The pins of a folder's stored forms: each form's length and FNV-1a, held in its test's table, and
// beside them its bytes, in a hex file of the folder's tests named for the form (`name`.hex). A form
// that is not the one pinned is named with where it parts from the pinned bytes: the byte of the first
// difference and what wrote it (TracedForm::Where: the object, the walk and the field). The hex files
// are the forms the tables pin, which each check holds them to; LUD_WRITE_STORED_FORMS=1 writes the
// form each check makes into its file where the file is missing or differs (what a changed form
// stores, to read beside the old one: the table's pin is changed by hand).

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/testing/Core_StoredBytes.h"
#include "core/testing/Core_TracedForm.h"

namespace CoreTesting
{

// The bytes as hex lines of 16, each after its offset ("00000010: 3f 80 00 00 ..."); lines that
// begin with '#' say what the file holds.
inline std::string HexLines(const std::vector<uint8_t>& bytes, const std::string& heading)
{
    std::string text = "# " + heading + "\n";
    char cell[24];  // room for any offset, "%08zx:" of 64 bits and more
    for (size_t line = 0; line < bytes.size(); line += 16) {
        std::snprintf(cell, sizeof cell, "%08zx:", line);
        text += cell;
        for (size_t i = line; i < std::min(bytes.size(), line + 16); ++i) {
            std::snprintf(cell, sizeof cell, " %02x", bytes[i]);
            text += cell;
        }
        text += "\n";
    }
    return text;
}

inline std::optional<std::vector<uint8_t>> ReadHexLines(const std::filesystem::path& path)
{
    std::ifstream file(path);
    if (!file) return std::nullopt;
    std::vector<uint8_t> bytes;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        const size_t colon = line.find(':');
        if (colon == std::string::npos) return std::nullopt;
        std::istringstream cells(line.substr(colon + 1));
        std::string cell;
        while (cells >> cell) bytes.push_back(static_cast<uint8_t>(std::stoul(cell, nullptr, 16)));
    }
    return bytes;
}

class StoredPins
{
public:
    explicit StoredPins(std::filesystem::path folder) : m_folder(std::move(folder)) {}

    // Whether `form` is the form pinned as `name` (its size and FNV-1a hash); if not, where it parts
    // from the pinned bytes.
    ::testing::AssertionResult Hold(const std::string& name, const TracedForm& form, size_t size, uint64_t hash) const
    {
        const std::filesystem::path path = m_folder / (FileName(name) + ".hex");
        const std::optional<std::vector<uint8_t>> pinned = ReadHexLines(path);
        const bool same = form.bytes.size() == size && Fnv1a(form.bytes) == hash;
        if (std::getenv("LUD_WRITE_STORED_FORMS") && pinned != form.bytes)
            std::ofstream(path) << HexLines(form.bytes, name + ": " + Described(form.bytes.size(), Fnv1a(form.bytes)));
        if (!pinned)
            return ::testing::AssertionFailure() << name << ": no pinned bytes in " << path.string()
                                                 << " (LUD_WRITE_STORED_FORMS=1 writes them)";
        if (pinned->size() != size || Fnv1a(*pinned) != hash)
            return ::testing::AssertionFailure() << name << ": " << path.string() << " holds "
                                                 << Described(pinned->size(), Fnv1a(*pinned))
                                                 << ", not the form pinned (" << Described(size, hash) << ")";
        if (same) return ::testing::AssertionSuccess();
        ::testing::AssertionResult failure = ::testing::AssertionFailure();
        failure << name << " stores other bytes than those pinned (" << Described(size, hash) << "; it stores "
                << Described(form.bytes.size(), Fnv1a(form.bytes)) << ")";
        const size_t at = FirstDifference(form.bytes, *pinned);
        if (at >= pinned->size())
            return failure << ": the pinned form ends at byte " << at << ", and the form goes on in "
                           << form.Where(at);
        failure << ": from byte " << at << " (pinned " << Hex((*pinned)[at]);
        if (at >= form.bytes.size()) return failure << "), where the form has ended, " << form.Where(at);
        return failure << ", stored " << Hex(form.bytes[at]) << "), in " << form.Where(at);
    }

private:
    static std::string FileName(const std::string& name)
    {
        std::string file = name;
        for (char& c : file)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') c = '_';
        return file;
    }
    static std::string Described(size_t size, uint64_t hash)
    {
        char text[64];
        std::snprintf(text, sizeof text, "%zu bytes, FNV-1a 0x%016llx", size, static_cast<unsigned long long>(hash));
        return text;
    }
    static std::string Hex(uint8_t byte)
    {
        char text[8];
        std::snprintf(text, sizeof text, "%02x", byte);
        return text;
    }

    std::filesystem::path m_folder;
};

} // namespace CoreTesting
