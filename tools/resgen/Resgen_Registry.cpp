/*
 * Collects the generator functions that static FamilyRegistration objects enter, and hands them
 * out in name order, so a run does not depend on the order in which source files were initialised.
 * A generator saves its files through an Output. Its Write resolves the engine path under the
 * root, compares the bytes with the file on disk and replaces that file only when they differ.
 */
#include "tools/resgen/Resgen_Registry.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace Resgen
{
namespace
{
std::vector<Family>& Registry()
{
    // Built on first use, so registrations in other source files find it ready whatever their
    // initialisation order.
    static std::vector<Family> families;
    return families;
}
} // namespace

FamilyRegistration::FamilyRegistration(const char* name, GenerateFunction generate)
{
    Registry().push_back(Family{name, generate});
}

std::vector<Family> GetFamilies()
{
    std::vector<Family> families = Registry();
    std::sort(families.begin(), families.end(),
              [](const Family& a, const Family& b) { return std::strcmp(a.name, b.name) < 0; });
    return families;
}

std::filesystem::path Output::Resolve(const std::string& enginePath) const
{
    std::string native = enginePath;
    std::replace(native.begin(), native.end(), '\\', '/');
    return m_Root / native;
}

bool Output::Write(const std::string& enginePath, const std::vector<uint8_t>& bytes) const
{
    const std::filesystem::path path = Resolve(enginePath);
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error)
        return false;
    {
        std::ifstream existing(path, std::ios::binary);
        if (existing)
        {
            const std::vector<uint8_t> old((std::istreambuf_iterator<char>(existing)), std::istreambuf_iterator<char>());
            if (old == bytes)
                return true;
        }
    }
    // The old file stays in place until the new bytes are written beside it; the inner block
    // closes the stream before the rename.
    const std::filesystem::path temporary = path.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            return false;
    }
    std::filesystem::rename(temporary, path, error);
    return !error;
}

} // namespace Resgen
