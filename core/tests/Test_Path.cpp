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

// A file the program cannot read, or reads only in part, is named once for the life of the process by
// whichever notice comes first, under its native path, whichever separators named it; another file is
// named in its turn.
TEST(FileNotice, AFileIsNamedOnceUnderItsNativePath) {
    const CoreTesting::TemporaryFolder folder("core-notice");
    const std::string native = folder.File("picture.png");
    std::string engine = native;
    for (char& c : engine)
        if (c == '/') c = '\\';
    const std::string sound = folder.File("sound.ogg");
    const struct {
        std::string path;
        bool partly;  // NotePartlyReadFile, else NoteUnreadableFile
        const char* why;
        bool named;
    } cases[] = {
        {native, false, "it is cut short", true},
        {native, false, "it is cut short", false},
        {engine, false, "another reason", false},
        {native, true, "is shown in part", false},
        {native + "2", false, "it is cut short", true},
        {sound, true, "plays but for a gap at 1.000 s", true},
        {sound, true, "plays but for a gap at 2.000 s", false},
        {sound, false, "it is not an Ogg Vorbis stream", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        testing::internal::CaptureStderr();
        const char* kind = c.path == sound ? "sound" : "picture";
        const bool named = c.partly ? Core::NotePartlyReadFile(kind, c.path, c.why)
                                    : Core::NoteUnreadableFile(kind, c.path, c.why);
        EXPECT_EQ(named, c.named);
        const std::string quoted = "\"" + Core::NativePath(c.path) + "\"";
        const std::string line = c.partly ? "The " + std::string(kind) + " " + quoted + " " + c.why + "\n"
                                          : "Cannot read the " + std::string(kind) + " " + quoted + ": " + c.why + "\n";
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.named ? line : "");
    }
}

}  // namespace
