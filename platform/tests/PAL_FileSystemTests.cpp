/*
 * Checks path splitting, folder listing and attribute queries against strings, the running
 * program's own path and real files. Tests on the TempFolder fixture each get a new folder, fill
 * it themselves and have it removed with its contents afterwards, so they share nothing. Several
 * paths contain backslashes, which must work as separators.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/testing/Core_TemporaryFolder.h"
#include "platform/PAL_FileSystem.h"

namespace
{

TEST(FileSystem, SplitsTheExecutablePath)
{
    // The split is at the last separator of either kind, which goes to neither half. A file in the
    // root and a bare name both give an empty directory; a trailing slash gives an empty name.
    const struct
    {
        const char* path;
        const char* directory;
        const char* name;
    } cases[] = {
        {"C:\\Games\\Run\\game.exe", "C:\\Games\\Run", "game.exe"},
        {"/opt/run/game", "/opt/run", "game"},
        {"/game", "", "game"},
        {"game", "", "game"},
        {"/opt/run/", "/opt/run", ""},
    };
    for (const auto& c : cases)
    {
        Core::String directory, name;
        PAL::SplitExecutablePath(c.path, directory, name);
        EXPECT_EQ(directory, c.directory) << c.path;
        EXPECT_EQ(name, c.name) << c.path;
    }
}

TEST(FileSystem, DirectoryAndNameOfThisProgram)
{
    char buffer[4096] = {};
    // readlink writes no terminating zero, so the string is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    ASSERT_GT(n, 0);
    const std::string full(buffer, static_cast<size_t>(n));
    EXPECT_EQ((PAL::GetDirectory() + "/" + PAL::GetExecutableName()).ToStd(), full);
    // Tied to the name of the test program: renaming that breaks this check.
    EXPECT_EQ(PAL::GetExecutableName(), "platform_tests");
}

class TempFolder : public ::testing::Test
{
protected:
    std::string root;
    void SetUp() override { root = CoreTesting::MakeTemporaryFolder("lud_fs").string(); }
    void TearDown() override { std::filesystem::remove_all(root); }
};

TEST_F(TempFolder, ListingAnEmptyFolderGivesTheTwoDotEntries)
{
    std::vector<Core::String> list;
    PAL::ListDirectory(Core::String(root), list);
    // Directory entries come in no fixed order, hence the sort before comparing.
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, (std::vector<Core::String>{".", ".."}));
}

TEST_F(TempFolder, ListingAppendsAndTakesBackslashPaths)
{
    ASSERT_EQ(mkdir((root + "/sub").c_str(), 0700), 0);
    FILE* f = fopen((root + "/sub/a.txt").c_str(), "w");
    ASSERT_NE(f, nullptr);
    fclose(f);
    std::vector<Core::String> list{"kept"};
    PAL::ListDirectory(Core::String(root + "\\sub"), list);
    // The sort leaves out the first element, so "kept" in front proves that the listing was
    // appended.
    std::sort(list.begin() + 1, list.end());
    EXPECT_EQ(list, (std::vector<Core::String>{"kept", ".", "..", "a.txt"}));

    const size_t before = list.size();
    // A missing folder adds nothing, not even the two dot entries, and leaves the list as it was.
    PAL::ListDirectory(Core::String(root + "\\missing"), list);
    EXPECT_EQ(list.size(), before);
}

TEST_F(TempFolder, AttributeQueries)
{
    ASSERT_EQ(mkdir((root + "/dir").c_str(), 0700), 0);
    FILE* f = fopen((root + "/plain").c_str(), "w");
    ASSERT_NE(f, nullptr);
    fclose(f);
    f = fopen((root + "/.hidden").c_str(), "w");
    ASSERT_NE(f, nullptr);
    fclose(f);
    // As the table shows, "system" covers dot files and things that are neither a plain file nor a
    // folder, such as a device.
    const struct
    {
        std::string path;
        bool directory;
        bool system;
    } cases[] = {
        {root + "\\dir", true, false},
        {root + "/plain", false, false},
        {root + "/.hidden", false, true},
        {root + "/missing", false, false}, // cannot be stat'ed: neither
        {"/dev/null", false, true},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(PAL::IsDirectory(Core::String(c.path)), c.directory) << c.path;
        EXPECT_EQ(PAL::IsSystemFile(Core::String(c.path)), c.system) << c.path;
    }
}

} // namespace
