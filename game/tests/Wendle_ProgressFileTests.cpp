// The progress file: its text form, the reading rules, the documents folder and the safe write.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "game/Wendle_ProgressFile.h"

namespace {

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

Progress Defaults() {
    Progress p;
    p.devScores = kDevScores;
    p.devTimes = kDevTimes;
    return p;
}

// A folder of the test's own, removed afterwards.
struct TemporaryFolder {
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "wendle-progress-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path, ignored);
    }
    std::string File(const char* name) const { return path + "/" + name; }
    size_t EntryCount() const {
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(path),
                                                 std::filesystem::directory_iterator()));
    }
    std::string path;
};

std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(ProgressFileTest, DefaultProgressIsThirtyLinesInFileOrder) {
    EXPECT_EQ(FormatProgress(Defaults()),
              Lines({"0", "0", "0", "0", "49000", "71.31", "0", "0", "46000", "68.93", "0", "0", "44040", "40.93",
                     "0", "0", "49000", "63.27", "0", "0", "51000", "57.99", "0", "0", "49500", "69.1", "0", "0",
                     "95000", "113.81"}));
}

TEST(ProgressFileTest, TimesInGeneralNotationWithSixSignificantDigits) {
    const struct {
        float time;
        const char* line;
    } cases[] = {{12.5f, "12.5"}, {100.0f, "100"}, {0.0f, "0"}, {71.31f, "71.31"}, {123.456789f, "123.457"},
                 {1234567.0f, "1.23457e+06"}, {0.00001f, "1e-05"}, {-3.25f, "-3.25"}};
    for (const auto& c : cases) {
        Progress p;
        p.bestTimes[0] = c.time;
        const std::string text = FormatProgress(p);
        // Line 4 is the first level's best time.
        std::istringstream lines(text);
        std::string line;
        for (int i = 0; i < 4; ++i) std::getline(lines, line);
        EXPECT_EQ(line, std::string(c.line) + "\r") << c.time;
    }
}

TEST(ProgressFileTest, WrittenValuesReadBack) {
    Progress written = Defaults();
    written.jumpKey = 1;
    written.levelsUnlocked = 5;
    written.bestScores = {1500, -20, 2147483647, 0, 7, 8, 9};
    written.bestTimes = {12.5f, 100.0f, 0.25f, 71.31f, 3.0f, 4.5f, 999.75f};
    Progress read;
    EXPECT_EQ(ParseProgress(FormatProgress(written), read), 30);
    EXPECT_EQ(read.jumpKey, 1);
    EXPECT_EQ(read.levelsUnlocked, 5);
    EXPECT_EQ(read.bestScores, written.bestScores);
    EXPECT_EQ(read.bestTimes, written.bestTimes);
    EXPECT_EQ(read.devScores, written.devScores);
    EXPECT_EQ(read.devTimes, written.devTimes);
}

// What each damaged file leaves: the values read before the damage, and the rest as they were.
TEST(ProgressFileTest, ReadingStopsAtTheFirstValueThatIsNotANumber) {
    const struct {
        const char* what;
        std::string text;
        int read;
        int32_t jumpKey;
        int32_t levelsUnlocked;
        int32_t firstBestScore;
        float firstBestTime;
    } cases[] = {
        {"empty", "", 0, 0, 0, 0, 0.0f},
        {"two lines", Lines({"1", "5"}), 2, 1, 5, 0, 0.0f},
        {"letters on line 3", Lines({"1", "4", "abc", "12.5"}), 2, 1, 4, 0, 0.0f},
        {"integer overflow", Lines({"1", "2147483648", "7"}), 1, 1, 0, 0, 0.0f},
        {"negative overflow", Lines({"-2147483649"}), 0, 0, 0, 0, 0.0f},
        {"two values on one line", "1 3\r\n250\r\n12.5\r\n", 4, 1, 3, 250, 12.5f},
        {"tabs and blank lines", "\t1\n\n\n 2 \t 30\n4.5e1", 4, 1, 2, 30, 45.0f},
        {"longest numeric prefix", "1 2 33x 9", 3, 1, 2, 33, 0.0f},
        {"a point starts a time", Lines({"0", "0", "10", ".5"}), 4, 0, 0, 10, 0.5f},
        {"exponent without digits", Lines({"0", "0", "10", "2e"}), 4, 0, 0, 10, 2.0f},
        {"plus signs", "+1 +2 +3 +4.25", 4, 1, 2, 3, 4.25f},
        {"a time where an integer belongs", Lines({"1.5", "6"}), 1, 1, 0, 0, 0.0f},
        {"out-of-range content is taken as read", Lines({"9", "99"}), 2, 9, 99, 0, 0.0f},
    };
    for (const auto& c : cases) {
        Progress p;
        EXPECT_EQ(ParseProgress(c.text, p), c.read) << c.what;
        EXPECT_EQ(p.jumpKey, c.jumpKey) << c.what;
        EXPECT_EQ(p.levelsUnlocked, c.levelsUnlocked) << c.what;
        EXPECT_EQ(p.bestScores[0], c.firstBestScore) << c.what;
        EXPECT_EQ(p.bestTimes[0], c.firstBestTime) << c.what;
    }
}

TEST(ProgressFileTest, TextAfterTheThirtiethValueIsIgnored) {
    Progress p;
    EXPECT_EQ(ParseProgress(FormatProgress(Defaults()) + "7\r\nrubbish", p), 30);
    EXPECT_EQ(p.devTimes[6], 113.81f);
}

TEST(ProgressFileTest, ReadingAFileBoundsEveryLine) {
    TemporaryFolder folder;
    const std::string path = folder.File("Vyx_save.txt");
    Progress p;
    p.jumpKey = 7;
    ReadProgressFile(path, p);  // missing: nothing changes
    EXPECT_EQ(p.jumpKey, 7);
    ReadProgressFile("", p);
    EXPECT_EQ(p.jumpKey, 7);

    // A line at the bound is read; the line after it is too long, so reading ends there.
    const std::string atBound = "1" + std::string(kMaximumLineLength - 1, ' ');
    WriteText(path, atBound + "\r\n" + "4\r\n" + std::string(kMaximumLineLength + 1, ' ') + "3\r\n");
    p = Progress();
    ReadProgressFile(path, p);
    EXPECT_EQ(p.jumpKey, 1);
    EXPECT_EQ(p.levelsUnlocked, 4);
    EXPECT_EQ(p.bestScores[0], 0);

    // Past the line budget nothing more is read, however the file goes on.
    WriteText(path, "1\n" + std::string(kMaximumLines, '\n') + "5\n");
    p = Progress();
    ReadProgressFile(path, p);
    EXPECT_EQ(p.jumpKey, 1);
    EXPECT_EQ(p.levelsUnlocked, 0);
}

TEST(ProgressFileTest, WriteReplacesTheFileWhole) {
    TemporaryFolder folder;
    const std::string path = folder.File("Vyx_save.txt");
    WriteText(path, "old progress that is longer than the new one will be, so truncation shows\r\n");
    Progress p = Defaults();
    p.levelsUnlocked = 3;
    ASSERT_TRUE(WriteProgressFile(path, p));
    EXPECT_EQ(ReadAll(path), FormatProgress(p));
    EXPECT_EQ(folder.EntryCount(), 1u) << "no temporary file is left behind";
}

ssize_t WriteHalfThenFail(int fd, const void* data, size_t size) {
    static bool wroteHalf = false;
    if (!wroteHalf) {
        wroteHalf = true;
        return ::write(fd, data, size / 2);
    }
    errno = ENOSPC;
    return -1;
}

TEST(ProgressFileTest, AWriteThatFailsPartWayLeavesThePreviousFile) {
    TemporaryFolder folder;
    const std::string path = folder.File("Vyx_save.txt");
    const std::string previous = FormatProgress(Defaults());
    WriteText(path, previous);
    Progress p = Defaults();
    p.levelsUnlocked = 7;
    EXPECT_FALSE(WriteProgressFile(path, p, &WriteHalfThenFail));
    EXPECT_EQ(ReadAll(path), previous);
    EXPECT_EQ(folder.EntryCount(), 1u) << "the partial temporary file is removed";
}

TEST(ProgressFileTest, AFolderThatCannotBeWrittenLeavesThePreviousFile) {
    // Not even the superuser may create files here.
    EXPECT_FALSE(WriteProgressFile("/proc/Vyx_save.txt", Defaults()));
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    TemporaryFolder folder;
    const std::string path = folder.File("Vyx_save.txt");
    const std::string previous = FormatProgress(Defaults());
    WriteText(path, previous);
    ASSERT_EQ(chmod(folder.path.c_str(), 0500), 0);
    EXPECT_FALSE(WriteProgressFile(path, Progress()));
    chmod(folder.path.c_str(), 0700);
    EXPECT_EQ(ReadAll(path), previous);
    EXPECT_FALSE(WriteProgressFile("", Progress()));
}

TEST(ProgressFileTest, AFailedRenameRemovesTheTemporaryFile) {
    TemporaryFolder folder;
    const std::string path = folder.File("Vyx_save.txt");
    // A folder where the file should be: the finished temporary file cannot replace it.
    std::filesystem::create_directory(path);
    WriteText(path + "/kept", "x");
    EXPECT_FALSE(WriteProgressFile(path, Defaults()));
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_EQ(ReadAll(path + "/kept"), "x");
    EXPECT_EQ(folder.EntryCount(), 1u);
}

// The documents folder as the desktop names it, with its fallbacks.
TEST(ProgressFileTest, DocumentsFolderFollowsTheDesktopConfiguration) {
    TemporaryFolder home;
    const char* oldHome = std::getenv("HOME");
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    const std::string savedConfig = oldConfig ? oldConfig : "";
    setenv("HOME", home.path.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home.path + "/config").c_str(), 1);

    EXPECT_EQ(DocumentsFolder(), home.path) << "no Documents folder: the home folder";
    std::filesystem::create_directory(home.path + "/Documents");
    EXPECT_EQ(DocumentsFolder(), home.path + "/Documents");
    EXPECT_EQ(ProgressFilePath(), home.path + "/Documents/Vyx_save.txt");

    std::filesystem::create_directory(home.path + "/config");
    std::filesystem::create_directory(home.path + "/Papers");
    WriteText(home.path + "/config/user-dirs.dirs",
              "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Papers/\"\n");
    EXPECT_EQ(DocumentsFolder(), home.path + "/Papers");
    WriteText(home.path + "/config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"" + home.path + "/Documents\"\n");
    EXPECT_EQ(DocumentsFolder(), home.path + "/Documents") << "an absolute path";
    WriteText(home.path + "/config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Missing\"\n");
    EXPECT_EQ(DocumentsFolder(), home.path + "/Documents") << "a folder that does not exist is passed over";

    if (savedHome.empty()) unsetenv("HOME");
    else setenv("HOME", savedHome.c_str(), 1);
    if (savedConfig.empty()) unsetenv("XDG_CONFIG_HOME");
    else setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
}

}  // namespace
