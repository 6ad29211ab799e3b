#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/Core_FileNotice.h"
#include "core/Core_Path.h"
#include "core/testing/Core_TemporaryFolder.h"

namespace {

// A bare name has no separator, no NUL, no "..", no leading dot, and is at most its limit long.
TEST(Path, OnlyBareNamesPass) {
    const struct {
        std::string name;
        std::size_t limit;
        bool bare;
    } cases[] = {
        {"save1", 255, true},
        {std::string(255, 'a'), 255, true},
        {std::string(256, 'a'), 255, false},
        {"abcd", 4, true},
        {"abcde", 4, false},
        {"", 255, false},
        {".hidden", 255, false},
        {"a.b", 255, true},
        {"a..b", 255, false},
        {"..", 255, false},
        {"a/b", 255, false},
        {"a\\b", 255, false},
        {std::string("a\0b", 3), 255, false},
    };
    for (const auto& c : cases) EXPECT_EQ(Core::IsBareName(c.name, c.limit), c.bare) << c.name << " (" << c.limit << ")";
}

TEST(Path, TheLastComponentFollowsEitherSeparatorAndNativePathsTakeSlashes) {
    const struct {
        const char* path;
        const char* last;
    } cases[] = {
        {"a/b\\c", "c"}, {"a\\b/c", "c"}, {"name", "name"}, {"folder/", ""}, {"\\x", "x"}, {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Core::LastPathComponent(c.path), c.last) << c.path;
    EXPECT_EQ(Core::NativePath("\\Resources\\Sounds\\a.ogg"), "/Resources/Sounds/a.ogg");
}

// A file the program cannot read is named once for the life of the process, under its native path,
// whichever separators named it; another file is named in its turn.
TEST(FileNotice, AFileIsNamedOnceUnderItsNativePath) {
    const CoreTesting::TemporaryFolder folder("core-notice");
    const std::string native = folder.File("picture.png");
    std::string engine = native;
    for (char& c : engine)
        if (c == '/') c = '\\';
    const struct {
        std::string path;
        const char* why;
        bool named;
    } cases[] = {
        {native, "it is cut short", true},
        {native, "it is cut short", false},
        {engine, "another reason", false},
        {native + "2", "it is cut short", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        testing::internal::CaptureStderr();
        EXPECT_EQ(Core::NoteUnreadableFile("picture", c.path, c.why), c.named);
        const std::string line = "Cannot read the picture \"" + Core::NativePath(c.path) + "\": " + c.why + "\n";
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.named ? line : "");
    }
}

}  // namespace
