#pragma once
// A folder of a test's own, made under the temporary folder the environment names (TMPDIR, else
// /tmp) and removed with all it holds when the test is done: tests never write to a fixed /tmp.

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace CoreTesting
{

// A new empty folder named prefix-XXXXXX under the temporary folder; throws when none can be made.
inline std::filesystem::path MakeTemporaryFolder(std::string_view prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / prefix).string() + "-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("no temporary folder could be made from " + pattern);
    return pattern;
}

class TemporaryFolder
{
public:
    explicit TemporaryFolder(std::string_view prefix = "lud") : m_path(MakeTemporaryFolder(prefix)) {}
    ~TemporaryFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // The path of a file in the folder.
    std::string File(std::string_view name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

} // namespace CoreTesting
