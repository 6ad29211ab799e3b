// The progress file: its text form, the reading rules and the files they meet, the documents folder
// and the safe write.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "core/Core_File.h"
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

// Each time as the first level's best time (line 4) and developer time (line 6); a best time below
// 0 is one the reader refuses, and so is written as 0.
TEST(ProgressFileTest, TimesInGeneralNotationWithSixSignificantDigits) {
    const struct {
        float time;
        const char* line;
        const char* bestLine = nullptr;  // when it differs
    } cases[] = {{12.5f, "12.5"}, {100.0f, "100"}, {0.0f, "0"}, {71.31f, "71.31"}, {123.456789f, "123.457"},
                 {1234567.0f, "1.23457e+06"}, {0.00001f, "1e-05"}, {-3.25f, "-3.25", "0"}};
    for (const auto& c : cases) {
        Progress p;
        p.bestTimes[0] = c.time;
        p.devTimes[0] = c.time;
        std::istringstream lines(FormatProgress(p));
        std::vector<std::string> first(6);
        for (std::string& line : first) std::getline(lines, line);
        EXPECT_EQ(first[3], std::string(c.bestLine ? c.bestLine : c.line) + "\r") << c.time;
        EXPECT_EQ(first[5], std::string(c.line) + "\r") << c.time;
    }
}

TEST(ProgressFileTest, WrittenValuesReadBack) {
    Progress written = Defaults();
    written.jumpKey = 1;
    written.levelsUnlocked = 5;
    written.bestScores = {1500, -20, 2147483647, 0, 7, 8, 9};
    written.bestTimes = {12.5f, 100.0f, 0.25f, 71.31f, 3.0f, 4.5f, 999.75f};
    Progress read;
    const ProgressReading reading = ParseProgress(FormatProgress(written), read);
    EXPECT_EQ(reading.taken, 30);
    EXPECT_TRUE(reading.Whole());
    EXPECT_EQ(read.jumpKey, 1);
    EXPECT_EQ(read.levelsUnlocked, 5);
    EXPECT_EQ(read.bestScores, written.bestScores);
    EXPECT_EQ(read.bestTimes, written.bestTimes);
    EXPECT_EQ(read.devScores, written.devScores);
    EXPECT_EQ(read.devTimes, written.devTimes);
}

// Whether each text is a value of its kind, and the values after one that is not.
TEST(ProgressFileTest, ReadingRules) {
    const struct {
        const char* what;
        std::string text;
        int taken;
        int refused;
        int partial;
        int32_t jumpKey;
        int32_t levelsUnlocked;
        int32_t firstBestScore;
        float firstBestTime;
    } cases[] = {
        {"empty", "", 0, 0, 0, 0, 0, 0, 0.0f},
        {"two lines", Lines({"1", "5"}), 2, 0, 0, 1, 5, 0, 0.0f},
        {"letters on line 3", Lines({"1", "4", "abc", "12.5"}), 3, 1, 0, 1, 4, 0, 12.5f},
        {"integer overflow", Lines({"1", "2147483648", "7"}), 2, 1, 0, 1, 0, 7, 0.0f},
        {"negative overflow", Lines({"-2147483649", "3"}), 1, 1, 0, 0, 3, 0, 0.0f},
        {"two values on one line", "1 3\r\n250\r\n12.5\r\n", 4, 0, 0, 1, 3, 250, 12.5f},
        {"tabs and blank lines", "\t1\n\n\n 2 \t 30\n4.5e1\n", 4, 0, 0, 1, 2, 30, 45.0f},
        {"digits then letters: the digits", "1 2 33x 9\n", 4, 0, 1, 1, 2, 33, 9.0f},
        {"digits then a long tail", "1 2 12" + std::string(100, 'x') + " 9\n", 4, 0, 1, 1, 2, 12, 9.0f},
        {"a point starts a time", Lines({"0", "0", "10", ".5"}), 4, 0, 0, 0, 0, 10, 0.5f},
        {"an exponent without digits: the number before it", Lines({"0", "0", "10", "2e"}), 4, 0, 1, 0, 0, 10, 2.0f},
        {"a fraction after a time's exponent", Lines({"0", "0", "10", "2e1.5"}), 4, 0, 1, 0, 0, 10, 20.0f},
        {"plus signs", "+1 +2 +3 +4.25\n", 4, 0, 0, 1, 2, 3, 4.25f},
        {"a time where an integer belongs: its integer part", Lines({"1.5", "6"}), 2, 0, 1, 1, 6, 0, 0.0f},
        {"a jump key and an unlocked count the game cannot play with", Lines({"9", "99", "5"}), 1, 2, 0, 0, 0, 5,
         0.0f},
        {"a negative unlocked count", Lines({"1", "-1"}), 1, 1, 0, 1, 0, 0, 0.0f},
        {"the largest values that play", Lines({"1", "7", "-2147483648", "3.40282e+38"}), 4, 0, 0, 1, 7, INT32_MIN,
         3.40282e38f},
        {"a sign alone", Lines({"-", "+", "2"}), 1, 2, 0, 0, 0, 2, 0.0f},
        {"a number out of range before letters is refused", Lines({"1", "8x"}), 1, 1, 0, 1, 0, 0, 0.0f},
        {"the last value without a line end", "1\r\n5", 2, 0, 0, 1, 5, 0, 0.0f},
        {"a last time without a line end", "1 5 10 7.25", 4, 0, 0, 1, 5, 10, 7.25f},
        {"a negative best time", Lines({"1", "5", "10", "-12.5"}), 3, 1, 0, 1, 5, 10, 0.0f},
        {"a best time of zero", Lines({"1", "5", "10", "0"}), 4, 0, 0, 1, 5, 10, 0.0f},
        // Each limit of a value at it and just past it.
        {"the lowest jump key and unlocked count", Lines({"0", "0", "3"}), 3, 0, 0, 0, 0, 3, 0.0f},
        {"a jump key one past the highest", Lines({"2", "5"}), 1, 1, 0, 0, 5, 0, 0.0f},
        {"a jump key one below the lowest", Lines({"-1", "5"}), 1, 1, 0, 0, 5, 0, 0.0f},
        {"the largest time in more digits than it is kept in", Lines({"0", "0", "0", "3.402823e+38"}), 4, 0, 0, 0,
         0, 0, 3.40282e38f},
        {"a time just past the largest", Lines({"0", "0", "0", "3.402824e+38"}), 3, 1, 0, 0, 0, 0, 0.0f},
        {"the smallest time a line keeps", Lines({"0", "0", "0", "1.1755e-38"}), 4, 0, 0, 0, 0, 0, 1.1755e-38f},
        {"a time whose six digits are below the smallest", Lines({"0", "0", "0", "1.17549e-38"}), 3, 1, 0, 0, 0, 0,
         0.0f},
        {"a number of 64 characters", "1 5 " + std::string(60, '0') + "1500", 3, 0, 0, 1, 5, 1500, 0.0f},
        {"a number of 65 characters", "1 5 " + std::string(61, '0') + "1500", 2, 1, 0, 1, 5, 0, 0.0f},
        {"a number of 63 characters and a letter", "1 5 " + std::string(59, '0') + "1500x", 3, 0, 1, 1, 5, 1500,
         0.0f},
        {"a number of 64 characters and a letter", "1 5 " + std::string(60, '0') + "1500x", 2, 1, 0, 1, 5, 0, 0.0f},
        {"a time of 64 characters", "1 5 10 12.5" + std::string(60, '0'), 4, 0, 0, 1, 5, 10, 12.5f},
        {"a time of 65 characters", "1 5 10 12.5" + std::string(61, '0'), 3, 1, 0, 1, 5, 10, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Progress p;
        const ProgressReading reading = ParseProgress(c.text, p);
        EXPECT_EQ(reading.taken, c.taken);
        EXPECT_EQ(reading.refused, c.refused);
        EXPECT_EQ(reading.partial, c.partial);
        EXPECT_FALSE(reading.cut);
        // Whole: nothing told of at the start, and no copy kept at the exit.
        EXPECT_EQ(reading.Whole(), c.refused == 0 && c.partial == 0);
        EXPECT_EQ(p.jumpKey, c.jumpKey);
        EXPECT_EQ(p.levelsUnlocked, c.levelsUnlocked);
        EXPECT_EQ(p.bestScores[0], c.firstBestScore);
        EXPECT_EQ(p.bestTimes[0], c.firstBestTime);
    }
}

// A progress with every field away from its default, as a file of 30 lines.
Progress Stored() {
    Progress p = Defaults();
    p.jumpKey = 1;
    p.levelsUnlocked = 6;
    p.bestScores = {1500, 2500, 3500, 4500, 5500, 6500, 7500};
    p.bestTimes = {12.5f, 22.5f, 32.5f, 42.5f, 52.5f, 62.5f, 72.5f};
    return p;
}

std::string StoredWith(size_t line, const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stored(FormatProgress(Stored()));
    for (std::string each; std::getline(stored, each);) lines.push_back(each.substr(0, each.size() - 1));
    lines[line] = text;
    return Lines(lines);
}

using Damage = void (*)(Progress&);

// Files met in the wild or made to harm: each bad value keeps its default alone, and every value after
// it, the later scores and times included, is read as usual. What was read writes back as it reads.
struct HostileFile {
    const char* what;
    std::string text;
    int refused;
    int partial;      // values of which only the number they begin with is taken
    Damage expected;  // Stored() as the file leaves it
};

std::vector<HostileFile> HostileFiles() {
    const std::string bom = "\xEF\xBB\xBF";
    const auto none = [](Progress&) {};
    return {
        {"a time beyond float", StoredWith(3, "1e39"), 1, 0, [](Progress& p) { p.bestTimes[0] = 0.0f; }},
        {"a time too small for a float", StoredWith(7, "1e-40"), 1, 0, [](Progress& p) { p.bestTimes[1] = 0.0f; }},
        {"not a number", StoredWith(3, "nan"), 1, 0, [](Progress& p) { p.bestTimes[0] = 0.0f; }},
        {"infinity", StoredWith(11, "-inf"), 1, 0, [](Progress& p) { p.bestTimes[2] = 0.0f; }},
        {"a hexadecimal time: its leading 0", StoredWith(3, "0x1p3"), 0, 1, [](Progress& p) { p.bestTimes[0] = 0.0f; }},
        {"an integer beyond 32 bits", StoredWith(2, "4294967296"), 1, 0, [](Progress& p) { p.bestScores[0] = 0; }},
        {"digits then letters: the digits", StoredWith(6, "2500x"), 0, 1, none},
        {"jump key 9", StoredWith(0, "9"), 1, 0, [](Progress& p) { p.jumpKey = 0; }},
        {"eight levels unlocked", StoredWith(1, "8"), 1, 0, [](Progress& p) { p.levelsUnlocked = 0; }},
        {"a negative best time", StoredWith(7, "-22.5"), 1, 0, [](Progress& p) { p.bestTimes[1] = 0.0f; }},
        {"a negative best time in exponent form", StoredWith(27, "-1e-3"), 1, 0,
         [](Progress& p) { p.bestTimes[6] = 0.0f; }},
        {"a negative developer time: taken (game start puts the table back)", StoredWith(5, "-1"), 0, 0,
         [](Progress& p) { p.devTimes[0] = -1.0f; }},
        {"the negative best time nearest 0", StoredWith(3, "-1.1755e-38"), 1, 0,
         [](Progress& p) { p.bestTimes[0] = 0.0f; }},
        {"the negative developer time nearest 0: taken", StoredWith(5, "-1.1755e-38"), 0, 0,
         [](Progress& p) { p.devTimes[0] = -1.1755e-38f; }},
        {"a line of ten megabytes", StoredWith(2, std::string(10u << 20, '7')), 1, 0,
         [](Progress& p) { p.bestScores[0] = 0; }},
        {"ten megabytes of blanks before a value", StoredWith(2, std::string(10u << 20, ' ') + "3500"), 0, 0,
         [](Progress& p) { p.bestScores[0] = 3500; }},
        {"a byte-order mark", bom + FormatProgress(Stored()), 0, 0, none},
        {"a byte-order mark on a line of its own", bom + "\r\n" + FormatProgress(Stored()), 0, 0, none},
        {"a byte-order mark later on", StoredWith(2, bom + "1500"), 1, 0, [](Progress& p) { p.bestScores[0] = 0; }},
        {"a NUL inside a value: the digits before it", StoredWith(6, std::string("25\0" "00", 5)), 0, 1,
         [](Progress& p) { p.bestScores[1] = 25; }},
    };
}

TEST(ProgressFileTest, EachBadValueKeepsItsDefaultAloneAndTheRestAreRead) {
    for (const HostileFile& file : HostileFiles()) {
        SCOPED_TRACE(file.what);
        Progress read = Defaults();
        const ProgressReading reading = ParseProgress(file.text, read);
        EXPECT_EQ(reading.refused, file.refused);
        EXPECT_EQ(reading.partial, file.partial);
        EXPECT_EQ(reading.taken, 30 - file.refused);
        EXPECT_EQ(reading.Whole(), file.refused == 0 && file.partial == 0);
        Progress expected = Stored();
        file.expected(expected);
        EXPECT_EQ(FormatProgress(read), FormatProgress(expected));
        EXPECT_EQ(read.bestScores[6], 7500) << "the last score, read after the damage";

        // What the exit writes reads back the same, whole.
        Progress again = Defaults();
        const ProgressReading second = ParseProgress(FormatProgress(read), again);
        EXPECT_EQ(second.taken, 30);
        EXPECT_TRUE(second.Whole());
        EXPECT_EQ(FormatProgress(again), FormatProgress(read));
        EXPECT_EQ(again.bestTimes, read.bestTimes);
    }
}

TEST(ProgressFileTest, NeverWritesAValueTheReaderRefuses) {
    Progress odd = Stored();
    odd.jumpKey = 9;
    odd.levelsUnlocked = -3;
    odd.bestTimes[0] = std::numeric_limits<float>::infinity();
    odd.bestTimes[1] = std::numeric_limits<float>::quiet_NaN();
    odd.bestTimes[2] = 1e-40f;
    odd.bestTimes[4] = -52.5f;
    Progress read = Stored();
    const ProgressReading reading = ParseProgress(FormatProgress(odd), read);
    EXPECT_TRUE(reading.Whole());
    EXPECT_EQ(read.jumpKey, 0);
    EXPECT_EQ(read.levelsUnlocked, 0);
    EXPECT_EQ(read.bestTimes[0], 0.0f);
    EXPECT_EQ(read.bestTimes[1], 0.0f);
    EXPECT_EQ(read.bestTimes[2], 0.0f);
    EXPECT_EQ(read.bestTimes[3], 42.5f);
    EXPECT_EQ(read.bestTimes[4], 0.0f);
}

// A time is kept as the six significant digits it is written with, so a second run reads what the
// first wrote.
TEST(ProgressFileTest, ATimeIsKeptAsItsSixDigitsHoldIt) {
    Progress p;
    ASSERT_EQ(ParseProgress(Lines({"0", "0", "0", "123.456789"}), p).taken, 4);
    EXPECT_EQ(p.bestTimes[0], 123.457f);
    EXPECT_EQ(FormatProgress(p).substr(0, 18), "0\r\n0\r\n0\r\n123.457\r\n");
}

TEST(ProgressFileTest, TextAfterTheThirtiethValueIsIgnored) {
    Progress p;
    const ProgressReading reading = ParseProgress(FormatProgress(Defaults()) + "7\r\nrubbish", p);
    EXPECT_EQ(reading.taken, 30);
    EXPECT_TRUE(reading.Whole());
    EXPECT_EQ(p.devTimes[6], 113.81f);
}

// The pieces a file is read in may split a value anywhere, one as long as a value may be and one a
// character longer among them.
TEST(ProgressFileTest, PiecesOfTheTextReadAsTheWhole) {
    const std::string bom = "\xEF\xBB\xBF";
    const struct {
        const char* what;
        std::string text;
        int refused;
        int32_t secondScore;
    } texts[] = {
        {"a time beyond float", bom + StoredWith(3, "1e39"), 1, 2500},
        {"a score of 64 characters", bom + StoredWith(6, std::string(60, '0') + "2500"), 0, 2500},
        {"a score of 65 characters", bom + StoredWith(6, std::string(61, '0') + "2500"), 1, 0},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.what);
        Progress whole = Defaults();
        EXPECT_EQ(ParseProgress(t.text, whole).refused, t.refused);
        EXPECT_EQ(whole.bestScores[1], t.secondScore);
        for (size_t piece : {1u, 2u, 3u, 7u, 63u, 64u, 65u}) {
            SCOPED_TRACE(piece);
            Progress read = Defaults();
            ProgressParser parser(read);
            for (size_t at = 0; at < t.text.size(); at += piece) parser.Feed(std::string_view(t.text).substr(at, piece));
            EXPECT_EQ(parser.End().refused, t.refused);
            EXPECT_EQ(FormatProgress(read), FormatProgress(whole));
        }
    }
    // Cut in the middle of a value: that value is not taken.
    Progress cut;
    ProgressParser parser(cut);
    parser.Feed("1 5 150");
    const ProgressReading reading = parser.Cut();
    EXPECT_TRUE(reading.cut);
    EXPECT_EQ(reading.taken, 2);
    EXPECT_EQ(cut.bestScores[0], 0);
}

TEST(ProgressFileTest, ReadingAFileTakesOnlyARegularFileOfBoundedLength) {
    TemporaryFolder folder;
    const std::string path = folder.File("Vyx_save.txt");
    Progress p;
    p.jumpKey = 1;
    EXPECT_FALSE(ReadProgressFile(path, p).found) << "missing";
    EXPECT_FALSE(ReadProgressFile("", p).found);
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    EXPECT_FALSE(ReadProgressFile(path, p).found) << "a FIFO is not opened, so nothing waits for a writer";
    unlink(path.c_str());
    std::filesystem::create_directory(path);
    EXPECT_FALSE(ReadProgressFile(path, p).found) << "a folder";
    std::filesystem::remove(path);
    EXPECT_EQ(p.jumpKey, 1);

    // A value across the boundary of two reads.
    const std::string head = "1\r\n5\r\n";
    WriteText(path, head + std::string(64 * 1024 - head.size() - 2, ' ') + "1500\r\n12.5\r\n");
    p = Progress();
    ProgressReading reading = ReadProgressFile(path, p);
    EXPECT_TRUE(reading.found);
    EXPECT_EQ(reading.taken, 4);
    EXPECT_EQ(reading.refused, 0);
    EXPECT_EQ(p.bestScores[0], 1500);
    EXPECT_EQ(p.bestTimes[0], 12.5f);

    // Past the bound nothing more is read, however the file goes on (a sparse file of zero bytes).
    WriteText(path, "1 5 ");
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(kMaximumFileBytes) + 4), 0);
    std::ofstream(path, std::ios::binary | std::ios::app) << " 7";
    p = Progress();
    reading = ReadProgressFile(path, p);
    EXPECT_TRUE(reading.cut);
    EXPECT_EQ(reading.taken, 2);
    EXPECT_EQ(reading.refused, 0) << "the value cut at the bound is neither taken nor refused";
    EXPECT_EQ(p.levelsUnlocked, 5);
    EXPECT_EQ(p.bestScores[0], 0);

    // A file as long as the bound is read to its end; one a byte longer is cut at the bound.
    const struct {
        const char* what;
        std::string last;  // the third value, its last byte the file's last
        bool cut;
        int taken;
        int32_t firstBestScore;
    } bounds[] = {{"as long as the bound", "7", false, 3, 7}, {"a byte longer", "77", true, 2, 0}};
    for (const auto& b : bounds) {
        SCOPED_TRACE(b.what);
        const std::string start = "1 5 ";
        WriteText(path, start + std::string(kMaximumFileBytes - start.size() - 1, ' ') + b.last);
        p = Progress();
        reading = ReadProgressFile(path, p);
        EXPECT_EQ(reading.cut, b.cut);
        EXPECT_EQ(reading.taken, b.taken);
        EXPECT_EQ(reading.refused, 0);
        EXPECT_EQ(p.bestScores[0], b.firstBestScore);
    }
}

// A regular file whose read fails: the process's own memory reads as an I/O error at its first page,
// which is never mapped. What was read stands and the reading is cut, so that a save keeps a copy.
TEST(ProgressFileTest, AReadThatFailsCutsTheReading) {
    const char* path = "/proc/self/mem";
    const int fd = open(path, O_RDONLY);
    if (fd < 0) GTEST_SKIP() << path << " cannot be opened here";
    close(fd);
    Progress p;
    p.jumpKey = 1;
    const ProgressReading reading = ReadProgressFile(path, p);
    EXPECT_TRUE(reading.found);
    EXPECT_TRUE(reading.cut);
    EXPECT_EQ(reading.taken, 0);
    EXPECT_EQ(p.jumpKey, 1);
}

// A file that ends before its thirty values, or right after a value without its line end (as a person
// who edits the file leaves it), is read as it stands: every value it holds is taken, the others keep
// what the progress held, and nothing is lost when the save replaces it, so no copy is kept. A file
// cut inside a number is not told from one edited so.
TEST(ProgressFileTest, AFileThatEndsEarlyIsTakenAsItStands) {
    const std::string stored = FormatProgress(Stored());
    const std::string withoutLevelOne = [&] {
        // Lines 3 to 6 (the first level's four values) taken out.
        std::istringstream lines(stored);
        std::string result, line;
        for (int i = 0; std::getline(lines, line); ++i)
            if (i < 2 || i > 5) result += line + "\n";
        return result;
    }();
    const struct {
        const char* what;
        std::string text;
        int taken;
        int32_t thirdLevelScore;
        float lastDevTime;
    } cases[] = {
        {"short by one value", stored.substr(0, stored.rfind("113.81")), 29, 3500, 0.0f},
        {"short by the four lines of level 1", withoutLevelOne, 26, 4500, 0.0f},
        {"ending inside a number", stored.substr(0, stored.find("3500") + 2), 11, 35, 0.0f},
        {"the last value without its line end", stored.substr(0, stored.size() - 2), 30, 3500, 113.81f},
        {"two values, the last without its line end", "1\r\n5", 2, 0, 0.0f},
        {"empty", "", 0, 0, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Progress read;
        const ProgressReading reading = ParseProgress(c.text, read);
        EXPECT_EQ(reading.taken, c.taken);
        EXPECT_EQ(reading.refused, 0);
        EXPECT_TRUE(reading.Whole());
        EXPECT_EQ(read.bestScores[2], c.thirdLevelScore);
        EXPECT_EQ(read.devTimes[6], c.lastDevTime);

        TemporaryFolder folder;
        const std::string path = folder.File("Vyx_save.txt");
        WriteText(path, c.text);
        Progress found;
        EXPECT_TRUE(ReadProgressFile(path, found).Whole());
        EXPECT_EQ(FormatProgress(found), FormatProgress(read));
        const ProgressSave save = WriteProgressFile(path, read);
        ASSERT_TRUE(save);
        EXPECT_FALSE(save.foundUnreadable);
        EXPECT_EQ(save.keptCopy, "");
        EXPECT_EQ(folder.EntryCount(), 1u) << "no copy";
        EXPECT_EQ(ReadAll(path), FormatProgress(read));
    }
}

// A progress file that is a link stays one: its target gets the progress and keeps its permission
// bits, and a copy of a target that could not be read whole is kept beside the target.
TEST(ProgressFileTest, ALinkStaysALinkAndThePermissionBitsStay) {
    TemporaryFolder folder;
    std::filesystem::create_directory(folder.File("real"));
    const std::string target = folder.File("real/progress.txt");
    const std::string path = folder.File("Vyx_save.txt");
    WriteText(target, FormatProgress(Defaults()));
    ASSERT_EQ(chmod(target.c_str(), 0600), 0);
    ASSERT_EQ(symlink("real/progress.txt", path.c_str()), 0);
    Progress p = Stored();
    ASSERT_TRUE(WriteProgressFile(path, p));
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(ReadAll(target), FormatProgress(p));
    struct stat info;
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(folder.EntryCount(), 2u);

    WriteText(target, "9\r\n");
    const ProgressSave save = WriteProgressFile(path, p);
    ASSERT_TRUE(save);
    EXPECT_EQ(save.keptCopy, target + ".unreadable");
    EXPECT_EQ(ReadAll(target + ".unreadable"), "9\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(ReadAll(path), FormatProgress(p));
}

TEST(ProgressFileTest, WriteReplacesTheFileWhole) {
    TemporaryFolder folder;
    const std::string path = folder.File("Vyx_save.txt");
    // Old progress that is longer than the new one will be, so truncation shows.
    Progress old = Defaults();
    old.bestScores.fill(2147483647);
    old.bestTimes.fill(123456.0f);
    WriteText(path, FormatProgress(old));
    Progress p = Defaults();
    p.levelsUnlocked = 3;
    const ProgressSave save = WriteProgressFile(path, p);
    ASSERT_TRUE(save);
    EXPECT_FALSE(save.foundUnreadable);
    EXPECT_EQ(ReadAll(path), FormatProgress(p));
    EXPECT_EQ(folder.EntryCount(), 1u) << "no temporary file is left behind, and no copy of a whole file";
}

// The first save over a file that could not be read whole keeps it beside as it was; a later save
// over a whole file leaves that copy alone.
TEST(ProgressFileTest, ASaveKeepsACopyOfAFileThatCouldNotBeReadWhole) {
    TemporaryFolder folder;
    const std::string path = folder.File("Vyx_save.txt");
    const std::string damaged = "\xEF\xBB\xBF" + StoredWith(3, "1e39") + "and some words after";
    WriteText(path, damaged);
    Progress read = Defaults();
    ParseProgress(damaged, read);
    const ProgressSave first = WriteProgressFile(path, read);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first.foundUnreadable);
    EXPECT_EQ(first.keptCopy, path + ".unreadable");
    EXPECT_EQ(ReadAll(path + ".unreadable"), damaged);
    EXPECT_EQ(ReadAll(path), FormatProgress(read));

    read.levelsUnlocked = 7;
    const ProgressSave second = WriteProgressFile(path, read);
    ASSERT_TRUE(second);
    EXPECT_FALSE(second.foundUnreadable);
    EXPECT_EQ(second.keptCopy, "");
    EXPECT_EQ(ReadAll(path + ".unreadable"), damaged);
    EXPECT_EQ(folder.EntryCount(), 2u);

    // A copy that cannot be made (a folder holds its name): the damaged file stays as it is.
    WriteText(path, damaged);
    std::filesystem::remove(path + ".unreadable");
    std::filesystem::create_directory(path + ".unreadable");
    const ProgressSave refused = WriteProgressFile(path, read);
    EXPECT_FALSE(refused);
    EXPECT_TRUE(refused.foundUnreadable);
    EXPECT_EQ(refused.keptCopy, "");
    EXPECT_EQ(ReadAll(path), damaged);
    EXPECT_EQ(folder.EntryCount(), 2u) << "no temporary file of the copy is left behind";
}

// The copy of a file that could not be read whole holds all of it, however many reads that takes.
TEST(ProgressFileTest, TheCopyOfAnUnreadableFileHoldsAllOfIt) {
    TemporaryFolder folder;
    const std::string path = folder.File("Vyx_save.txt");
    std::string damaged = StoredWith(3, "1e39");
    for (int line = 0; damaged.size() < 200 * 1024; ++line)
        damaged += "words after the values " + std::to_string(line) + "\r\n";
    WriteText(path, damaged);
    const ProgressSave save = WriteProgressFile(path, Defaults());
    ASSERT_TRUE(save);
    EXPECT_TRUE(save.foundUnreadable);
    EXPECT_EQ(ReadAll(path + ".unreadable"), damaged);
}

// A save that ended between its temporary file and the rename (a killed process) leaves the
// temporary file behind, no longer held; the next save removes it, and only files of exactly that
// form: a save still running keeps its temporary file, and the user's files named like the progress
// file and a dot stay (among them the temporary files of older versions, which cannot be told from
// them).
TEST(ProgressFileTest, ASaveRemovesTheTemporaryFilesOfAKilledSaveAndNothingElse) {
    TemporaryFolder folder;
    const std::string path = folder.File("Vyx_save.txt");
    for (const std::string& written : {path, path + kUnreadableCopySuffix}) {
        const pid_t child = fork();
        if (child == 0) {
            Core::ReplacingFile file(written);
            file.Write("half a save", 11);
            _exit(0);  // as a kill would: no destructor removes the temporary file
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
    }
    ASSERT_EQ(folder.EntryCount(), 2u) << "the two leftovers";
    const std::string mark = Core::kTemporaryMark;
    const std::string kept[] = {"Vyx_save.txt.unreadable", "Vyx_save.txt.backup", "Vyx_save.txt.notes1",
                                "Vyx_save.txt.AbC123", "Vyx_save.txt.unreadable.x9Y8z7",
                                "Vyx_save.txt" + mark + "AbC12", "Vyx_save.txt" + mark + "AbC1234",
                                "Vyx_save.txt" + mark + "Ab-123", "Vyx_save.txt_AbC123", "Other.txt" + mark + "AbC123",
                                "." + std::string("Vyx_save.txt") + mark + "AbC123"};
    for (const std::string& name : kept) WriteText(folder.File(name.c_str()), "not ours to remove");
    const std::string namedLikeALeftover = "Vyx_save.txt" + mark + "Dir123";
    std::filesystem::create_directory(folder.File(namedLikeALeftover.c_str()));
    Core::ReplacingFile running(path);
    ASSERT_TRUE(running.Write("another instance's save", 23));

    ASSERT_TRUE(WriteProgressFile(path, Defaults()));
    for (const std::string& name : kept) EXPECT_EQ(ReadAll(folder.File(name.c_str())), "not ours to remove") << name;
    EXPECT_TRUE(std::filesystem::is_directory(folder.File(namedLikeALeftover.c_str()))) << "only regular files go";
    EXPECT_EQ(folder.EntryCount(), std::size(kept) + 3) << "the file, the folder and the running save's file";
    EXPECT_TRUE(running.Commit()) << running.GetError();
    EXPECT_EQ(ReadAll(path), "another instance's save");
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
    const ProgressSave save = WriteProgressFile(path, p, &WriteHalfThenFail);
    EXPECT_FALSE(save);
    EXPECT_EQ(save.error, "cannot write " + path + ": the disk is full");
    EXPECT_TRUE(save.foundFile);
    EXPECT_EQ(ReadAll(path), previous);
    EXPECT_EQ(folder.EntryCount(), 1u) << "the partial temporary file is removed";
}

TEST(ProgressFileTest, AFolderThatCannotBeWrittenLeavesThePreviousFile) {
    // Not even the superuser may create files here.
    const ProgressSave save = WriteProgressFile("/proc/Vyx_save.txt", Defaults());
    EXPECT_FALSE(save);
    EXPECT_EQ(save.error.rfind("cannot create a file in /proc: ", 0), 0u) << save.error;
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
    const ProgressSave save = WriteProgressFile(path, Defaults());
    EXPECT_FALSE(save);
    EXPECT_EQ(save.error, "cannot replace " + path + ": a folder has its name");
    EXPECT_FALSE(save.foundFile) << "a folder";
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_EQ(ReadAll(path + "/kept"), "x");
    EXPECT_EQ(folder.EntryCount(), 1u);
}

// A file-size limit below the file's size (which binds the superuser too) fails the save as a full disk
// would, once the process ignores the signal the limit sends, as the program does: the previous file
// stays whole, or none is made, and no temporary file is left.
TEST(ProgressFileTest, AFileSizeLimitFailsTheSaveAndLeavesThePreviousFile) {
    for (const bool previousFile : {true, false}) {
        SCOPED_TRACE(previousFile ? "over a file" : "no file there");
        TemporaryFolder folder;
        const std::string path = folder.File("Vyx_save.txt");
        const std::string previous = "1\r\n5\r\n";
        if (previousFile) WriteText(path, previous);
        const pid_t child = fork();
        if (child == 0) {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{32, 32};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
            const ProgressSave save = WriteProgressFile(path, Stored());
            if (save) _exit(3);
            if (save.error != "cannot write " + path + ": the file is larger than this process may write") _exit(4);
            _exit(save.foundFile == previousFile ? 0 : 5);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0) << "2 setrlimit, 3 written, 4 the error, 5 foundFile";
        EXPECT_EQ(folder.EntryCount(), previousFile ? 1u : 0u) << "no temporary file is left";
        if (previousFile) {
            EXPECT_EQ(ReadAll(path), previous);
        }
    }
}

// HOME set to a folder of the test's own and XDG_CONFIG_HOME to its "config", while it lives.
struct OwnHome {
    struct Variable {
        const char* name;
        std::optional<std::string> value;
    };
    static Variable Saved(const char* name) {
        const char* value = std::getenv(name);
        return Variable{name, value ? std::optional<std::string>(value) : std::nullopt};
    }
    OwnHome() {
        setenv("HOME", home.path.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home.path + "/config").c_str(), 1);
    }
    ~OwnHome() {
        for (const Variable& saved : variables) {
            if (saved.value) setenv(saved.name, saved.value->c_str(), 1);
            else unsetenv(saved.name);
        }
    }
    const Variable variables[2] = {Saved("HOME"), Saved("XDG_CONFIG_HOME")};
    TemporaryFolder home;
};

// The documents folder as the desktop names it, with its fallbacks.
TEST(ProgressFileTest, DocumentsFolderFollowsTheDesktopConfiguration) {
    OwnHome own;
    const TemporaryFolder& home = own.home;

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
}

// The desktop's configuration is looked at up to its 256th line, in lines of up to 8192 characters,
// and up to its first 256 times 8192 bytes; a later line is not, nor a line the last byte cuts. A
// longer line is passed over whole: the lines after it are read, and no part of it is read as a line
// of its own.
TEST(ProgressFileTest, TheDesktopConfigurationIsReadUpToItsLimits) {
    OwnHome own;
    const std::string& home = own.home.path;
    for (const char* folder : {"/Documents", "/Papers", "/config"}) std::filesystem::create_directory(home + folder);
    const std::string key = "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"";
    const auto comments = [](int lines) {
        std::string text;
        for (int line = 0; line < lines; ++line) text += "# written by hand\n";
        return text;
    };
    const auto padded = [&](size_t length) { return std::string(length - key.size(), ' ') + key + "\n"; };
    constexpr size_t kBytes = 256 * 8192;  // the bytes looked at, written out
    const struct {
        const char* what;
        std::string text;
        std::string folder;
    } cases[] = {
        {"on line 256", comments(255) + key + "\n", home + "/Papers"},
        {"on line 257", comments(256) + key + "\n", home + "/Documents"},
        {"on a line of 8192 characters", padded(8192), home + "/Papers"},
        {"on a line of 8193 characters", padded(8193), home + "/Documents"},
        {"after a line of 8193 characters", std::string(8193, '#') + "\n" + key + "\n", home + "/Papers"},
        {"at the end of a long line", std::string(9000, '#') + key + "\n", home + "/Documents"},
        {"at the start of a long line", key + std::string(9000, ' ') + "\n", home + "/Documents"},
        {"on line 256 after a long line", std::string(9000, '#') + "\n" + comments(254) + key + "\n", home + "/Papers"},
        {"on line 257 after a long line", std::string(9000, '#') + "\n" + comments(255) + key + "\n",
         home + "/Documents"},
        {"ending on the last byte looked at", std::string(kBytes - key.size() - 1, '#') + "\n" + key, home + "/Papers"},
        {"ending a byte past the last looked at", std::string(kBytes - key.size(), '#') + "\n" + key, home + "/Documents"},
        {"at the end of a comment line of 1023 characters", std::string(1023, '#') + key + "\n", home + "/Documents"},
        {"without a line end", key, home + "/Papers"},
        {"the root folder", "XDG_DOCUMENTS_DIR=\"/\"\n", "/"},
        {"the root folder with two slashes", "XDG_DOCUMENTS_DIR=\"//\"\n", "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteText(home + "/config/user-dirs.dirs", c.text);
        EXPECT_EQ(DocumentsFolder(), c.folder);
    }
}

// A long comment before the documents folder's line does not hide the progress kept there: the game
// reads it whole and writes it back in place, and makes no file in the fallback folders.
TEST(ProgressFileTest, ALongLineInTheDesktopConfigurationLeavesTheProgressWhereItIs) {
    OwnHome own;
    const std::string& home = own.home.path;
    for (const char* folder : {"/Documents", "/Papers", "/config"}) std::filesystem::create_directory(home + folder);
    WriteText(home + "/config/user-dirs.dirs",
              "# " + std::string(9000, 'x') + "\nXDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
    const std::string stored = FormatProgress(Stored());
    WriteText(home + "/Papers/Vyx_save.txt", stored);

    const std::string path = ProgressFilePath();
    ASSERT_EQ(path, home + "/Papers/Vyx_save.txt");
    Progress read = Defaults();
    const ProgressReading reading = ReadProgressFile(path, read);
    EXPECT_TRUE(reading.found);
    EXPECT_TRUE(reading.Whole());
    EXPECT_EQ(FormatProgress(read), stored) << "the progress kept in the configured folder";
    ASSERT_TRUE(WriteProgressFile(path, read));
    EXPECT_EQ(ReadAll(path), stored);
    EXPECT_TRUE(std::filesystem::is_empty(home + "/Documents")) << "no new file in the fallback";
    EXPECT_FALSE(std::filesystem::exists(home + "/Vyx_save.txt"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home + "/Papers"), std::filesystem::directory_iterator()), 1)
        << "no copy beside it";
}

}  // namespace
