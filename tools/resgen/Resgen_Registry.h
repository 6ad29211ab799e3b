#pragma once
// The resource generator's registry: each resource family (icons, sprites, sounds, fonts, ...)
// lives in its own Resgen_<Family>.cpp and enters a generator function here with
// LUD_RESGEN_FAMILY. The generator writes the Resources folder beside the executables.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Resgen
{

// Where a family writes: paths are given as the engine names them below "\Resources\"
// ("GameIcon\\GameIcon.ico"). Files whose bytes did not change are left untouched.
class Output
{
public:
    explicit Output(std::filesystem::path root, bool frameNumbers = false)
        : m_Root(std::move(root)), m_FrameNumbers(frameNumbers)
    {
    }
    bool Write(const std::string& enginePath, const std::vector<uint8_t>& bytes) const;
    std::filesystem::path Resolve(const std::string& enginePath) const;
    // A debugging aid: sprite sheets carry each frame's number in its cell.
    bool FrameNumbers() const { return m_FrameNumbers; }

private:
    std::filesystem::path m_Root;
    bool m_FrameNumbers;
};

using GenerateFunction = bool (*)(const Output& output);

struct Family
{
    const char* name;
    GenerateFunction generate;
};

// Families in name order.
std::vector<Family> GetFamilies();

struct FamilyRegistration
{
    FamilyRegistration(const char* name, GenerateFunction generate);
};

} // namespace Resgen

#define LUD_RESGEN_CONCAT2(a, b) a##b
#define LUD_RESGEN_CONCAT(a, b) LUD_RESGEN_CONCAT2(a, b)
#define LUD_RESGEN_FAMILY(name, function) \
    static const ::Resgen::FamilyRegistration LUD_RESGEN_CONCAT(s_resgenFamily, __LINE__)(name, function)
