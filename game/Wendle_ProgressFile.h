#pragma once
// The progress file: what the player has achieved between runs (the jump key, the unlocked levels and
// the best score and time of each level, with the developers' reference values beside them), as 30
// text lines in the user's documents folder. Read at game start, written at an orderly exit; the write
// goes to a temporary file in the same folder that replaces the old file only once it is complete on
// disk, so a crash or a full disk never loses the previous progress.

#include <array>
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

// The developers' reference scores and times, put in place at every game start.
extern const std::array<int32_t, 7> kDevScores;
extern const std::array<float, 7> kDevTimes;

// The user's documents folder as the desktop names it: XDG_DOCUMENTS_DIR of user-dirs.dirs (under
// $XDG_CONFIG_HOME, else ~/.config) when it names a folder, else ~/Documents when it exists, else the
// home folder; empty when there is no home. A native path without the trailing slash.
std::string DocumentsFolder();
// The progress file's native path, empty without a documents folder.
std::string ProgressFilePath();

// The 30 lines, each ended by CR LF: integers in decimal, times in general notation ("%g").
std::string FormatProgress(const Progress& progress);
// Reads the values in file order into progress. Each value is the longest number after any white
// space; a read that finds none, or an integer outside int32, ends reading, and the fields from
// there on keep what they held. Text after the thirtieth value is ignored. Returns the count read.
int ParseProgress(std::string_view text, Progress& progress);

// Reading with every line bounded: a missing or unreadable file leaves progress as it was; a line
// longer than kMaximumLineLength ends reading at that line, and so does reaching kMaximumLines.
inline constexpr size_t kMaximumLineLength = 255;
inline constexpr int kMaximumLines = 1024;
void ReadProgressFile(const std::string& path, Progress& progress);

// Writes the file whole through a temporary file in the same folder: written, flushed and synced,
// then renamed over the old file. False (and the old file untouched) when any step fails.
// `write` is the system call the bytes go through (tests pass one that fails part-way).
using WriteCall = ssize_t (*)(int fd, const void* data, size_t size);
bool WriteProgressFile(const std::string& path, const Progress& progress, WriteCall write = nullptr);
