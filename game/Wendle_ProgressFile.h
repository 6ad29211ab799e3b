#pragma once
// The progress file: what the player has achieved between runs (the jump key, the unlocked levels and
// the best score and time of each level, with the developers' reference values beside them), as 30
// text lines in the user's documents folder. Read at game start, written at an orderly exit; the write
// goes to a temporary file in the same folder that replaces the old file only once it is complete on
// disk, so a crash or a full disk never loses the previous progress, and a file that could not be
// read whole is kept beside as a copy before it is replaced.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <sys/types.h>

struct Progress {
    int32_t jumpKey = 0;
    int32_t levelsUnlocked = 0;
    std::array<int32_t, 7> bestScores{};
    std::array<float, 7> bestTimes{};
    std::array<int32_t, 7> devScores{};
    std::array<float, 7> devTimes{};
};

// The file's name after the documents folder (the separator is part of it).
inline constexpr const char* kProgressFileName = "\\Vyx_save.txt";
// What a copy of a file that could not be read whole is called: the file's own path and this.
inline constexpr const char* kUnreadableCopySuffix = ".unreadable";

// The developers' reference scores and times, put in place at every game start.
extern const std::array<int32_t, 7> kDevScores;
extern const std::array<float, 7> kDevTimes;

// The user's documents folder as the desktop names it: XDG_DOCUMENTS_DIR of user-dirs.dirs (under
// $XDG_CONFIG_HOME, else ~/.config) when it names a folder, else ~/Documents when it exists, else the
// home folder; empty when there is no home. A native path without the trailing slash.
std::string DocumentsFolder();
// The progress file's native path, empty without a documents folder.
std::string ProgressFilePath();

// The 30 lines, each ended by CR LF: integers in decimal, times in general notation ("%g"). A value
// the reader would refuse (a time that is not finite, a best time below 0, a jump key or an unlocked
// count out of range) is written as its default, 0, so that what is written always reads back as it
// was read.
std::string FormatProgress(const Progress& progress);

// How many values a progress text holds.
inline constexpr int kProgressValueCount = 30;

// What reading a progress text came to.
struct ProgressReading {
    bool found = false;  // files only: a regular file was there and was opened
    int taken = 0;       // values taken into the progress
    int refused = 0;     // values that kept what the progress held
    int partial = 0;     // of the values taken, those with text after their number (dropped)
    bool cut = false;    // the text stopped before its end (too long, or a read failed)
    // Every value the text holds was taken whole: a save that replaces it loses nothing. So is a text
    // that ends before its thirtieth value (the game always writes thirty, so a person shortened it):
    // the values it leaves out keep what the progress held.
    bool Whole() const { return refused == 0 && partial == 0 && !cut; }
};

// The reading rules. The values come in file order, separated by white space (spaces, tabs, line
// breaks, in any amount); a byte-order mark before the first is passed over. Of each value the
// longest beginning that forms a number of its kind is read (an optional sign and decimal digits; a
// time may have a point, a fraction and an exponent), so "12abc" is 12 (a partial value). A value is
// refused, and its field keeps what it held, when it does not begin with such a number, when the
// number lies beyond its type (an integer beyond int32, a time beyond float or too small for one), or
// when the game could not be played with it (a jump key other than 0 or 1, more than seven levels
// unlocked or fewer than none, a best time below 0). The values after a refused one are read as
// usual. The text may end right after a value's last character (a file edited by hand often has no
// line end after its last line): that value is taken like any other. A time is kept as its six
// significant digits hold it, which is how it is written back. Text after the thirtieth value is
// ignored.
//
// The parser takes the text in pieces, which may split a value anywhere.
class ProgressParser {
public:
    static constexpr int kValueCount = kProgressValueCount;
    // Of a longer value only this beginning is looked at; a number that fills it is refused (no
    // number of the file needs as many characters).
    static constexpr size_t kMaximumValueLength = 64;

    explicit ProgressParser(Progress& progress) : m_progress(progress) {}
    void Feed(std::string_view piece);
    // All thirty values are read: the rest of the text does not matter.
    bool Done() const { return m_next >= kValueCount; }
    // The text ended here; a value in progress is its last.
    ProgressReading End();
    // The text stops here although it goes on; a value in progress is dropped.
    ProgressReading Cut();

private:
    void EndValue();

    Progress& m_progress;
    ProgressReading m_reading;
    int m_next = 0;
    std::string m_value;
    bool m_valueTooLong = false;
    bool m_first = true;  // the first value may carry a byte-order mark
};

// The text read whole by the rules above.
ProgressReading ParseProgress(std::string_view text, Progress& progress);

// Reading a file: anything but a regular file (a folder, a FIFO, a device) is not opened; at most
// kMaximumFileBytes are read, and a file that goes on past them is cut there.
inline constexpr size_t kMaximumFileBytes = 16u << 20;
ProgressReading ReadProgressFile(const std::string& path, Progress& progress);

// What a save did.
struct ProgressSave {
    bool written = false;
    // The file it found could not be read whole, and so was copied before it was replaced; when no
    // copy could be made the file is left as it was and nothing is written.
    bool foundUnreadable = false;
    // A regular file was at the path (the link's target) when the save began; a save that fails
    // leaves it as it was.
    bool foundFile = false;
    std::string keptCopy;  // the copy's path, when one was made
    std::string error;     // when not written: what failed, with the file it concerns, and why
    explicit operator bool() const { return written; }
};

// Writes the file whole through a temporary file in the same folder (the path followed by
// Core::kTemporaryMark and six letters or digits): written, flushed and synced, then renamed over the
// old file, whose permission bits it takes (Core::ReplacingFile). A symbolic link at the path stays a
// link: its final target is what is read, copied and replaced. Temporary files of that exact form left
// by an earlier save that was killed are removed first (not those of a save still running); before
// the old file is replaced, it is copied to its path plus kUnreadableCopySuffix when it could not be
// read whole. Not written (and the old file untouched) when any step fails. `write` is the system call
// the bytes go through (tests pass one that fails part-way).
using WriteCall = ssize_t (*)(int fd, const void* data, size_t size);
ProgressSave WriteProgressFile(const std::string& path, const Progress& progress, WriteCall write = nullptr);
