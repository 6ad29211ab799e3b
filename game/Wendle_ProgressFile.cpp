#include "game/Wendle_ProgressFile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/Core_File.h"
#include "core/Core_Path.h"

const std::array<int32_t, 7> kDevScores = {49000, 46000, 44040, 49000, 51000, 49500, 95000};
const std::array<float, 7> kDevTimes = {71.31f, 68.93f, 40.93f, 63.27f, 57.99f, 69.1f, 113.81f};

namespace {

// ---- The documents folder

bool IsFolder(const std::string& path) {
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    std::vector<char> buffer(16384);
    passwd entry;
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    return std::string();
}

std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// Lines of user-dirs.dirs looked at, and the longest line taken: far more than the desktop writes,
// and room for a path as long as the system opens (PATH_MAX) twice over. The bytes looked at are
// bounded as the lines are, so that a file with no end (or no line end) cannot hold the start.
constexpr int kMaximumConfigLines = 256;
constexpr size_t kMaximumConfigLineBytes = 8192;
constexpr size_t kMaximumConfigBytes = kMaximumConfigLines * kMaximumConfigLineBytes;

// The next line of the file without its line end into `line`, counting its bytes against `budget`;
// false at the end of the file or of the budget (a line the budget cuts is not taken). A line longer
// than kMaximumConfigLineBytes comes back empty: it is passed over whole, as the desktop's own readers,
// which have no line limit, take the lines after it, and no part of it is read as a line.
bool NextConfigLine(FILE* file, std::string& line, size_t& budget) {
    line.clear();
    bool any = false;
    bool tooLong = false;
    for (int c = std::getc(file); c != EOF; c = std::getc(file)) {
        if (budget == 0) return false;
        --budget;
        any = true;
        if (c == '\n') break;
        if (line.size() == kMaximumConfigLineBytes) tooLong = true;
        if (!tooLong) line.push_back(static_cast<char>(c));
    }
    if (tooLong) line.clear();
    return any;
}

// XDG_DOCUMENTS_DIR="$HOME/Documents" or an absolute path, as user-dirs.dirs writes it.
std::string ConfiguredDocumentsFolder(const std::string& home) {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const std::string config = configHome && configHome[0] == '/' ? std::string(configHome) : home + "/.config";
    FILE* file = std::fopen((config + "/user-dirs.dirs").c_str(), "r");
    if (!file) return std::string();
    std::string result;
    std::string line;
    size_t budget = kMaximumConfigBytes;
    for (int lines = 0; lines < kMaximumConfigLines && NextConfigLine(file, line, budget); ++lines) {
        std::string_view text(line.c_str());  // up to a zero byte, which no path holds
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
        constexpr std::string_view key = "XDG_DOCUMENTS_DIR=\"";
        if (text.substr(0, key.size()) != key) continue;
        text.remove_prefix(key.size());
        const size_t end = text.find('"');
        if (end == std::string_view::npos) continue;
        text = text.substr(0, end);
        constexpr std::string_view homeVariable = "$HOME";
        if (text.substr(0, homeVariable.size()) == homeVariable)
            result = home + std::string(text.substr(homeVariable.size()));
        else if (!text.empty() && text.front() == '/')
            result = std::string(text);
    }
    std::fclose(file);
    return result;
}

// ---- The values, in file order

enum class Kind { Integer, Real };

// A field of the file, with the values the game can be played with (integers only).
struct Slot {
    Kind kind;
    int32_t* integer;
    float* real;
    int32_t lowest = INT32_MIN;  // integers
    int32_t highest = INT32_MAX;
    bool negative = true;  // times: false for a best time (no run takes less than no time)
};

constexpr int32_t kLevels = 7;

std::array<Slot, ProgressParser::kValueCount> SlotsOf(Progress& p) {
    std::array<Slot, ProgressParser::kValueCount> slots{};
    size_t n = 0;
    slots[n++] = {Kind::Integer, &p.jumpKey, nullptr, 0, 1};
    slots[n++] = {Kind::Integer, &p.levelsUnlocked, nullptr, 0, kLevels};
    for (size_t level = 0; level < kLevels; ++level) {
        slots[n++] = {Kind::Integer, &p.bestScores[level], nullptr};
        slots[n++] = {Kind::Real, nullptr, &p.bestTimes[level], INT32_MIN, INT32_MAX, false};
        slots[n++] = {Kind::Integer, &p.devScores[level], nullptr};
        slots[n++] = {Kind::Real, nullptr, &p.devTimes[level]};
    }
    return slots;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The length of the longest beginning of text that is an integer: an optional sign and decimal
// digits; 0 when there is none.
size_t IntegerLength(std::string_view text) {
    size_t i = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    const size_t digits = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    return i > digits ? i : 0;
}

// The same for a time: an optional sign, digits with or without a point and fraction, and an
// exponent when digits follow its letter (no "inf", "nan" or hexadecimal).
size_t RealLength(std::string_view text) {
    size_t i = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        const size_t exponentDigits = j;
        while (j < text.size() && IsDigit(text[j])) ++j;
        if (j > exponentDigits) i = j;
    }
    return i;
}

// text is a whole integer (IntegerLength).
std::optional<int32_t> IntegerOf(std::string_view text, const Slot& slot) {
    // from_chars takes no '+'.
    if (text[0] == '+') text.remove_prefix(1);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < slot.lowest || value > slot.highest) return std::nullopt;
    return value;
}

// A time as the file's "%g" holds it: finite, and zero or a normal float (smaller magnitudes lose the
// digits that would bring them back).
std::optional<float> AsWritten(float time) {
    if (!std::isfinite(time)) return std::nullopt;
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(time));
    errno = 0;
    const float written = std::strtof(text, nullptr);
    if (errno == ERANGE || !std::isfinite(written)) return std::nullopt;
    if (written != 0.0f && !std::isnormal(written)) return std::nullopt;
    return written;
}

// A time the slot may hold, as the file holds it.
std::optional<float> TimeFor(float time, const Slot& slot) {
    if (!slot.negative && time < 0.0f) return std::nullopt;
    return AsWritten(time);
}

// text is a whole time (RealLength).
std::optional<float> TimeOf(std::string_view text, const Slot& slot) {
    const std::string copy(text);
    errno = 0;
    const float value = std::strtof(copy.c_str(), nullptr);
    if (errno == ERANGE) return std::nullopt;
    return TimeFor(value, slot);
}

// A regular file opened for reading, or -1: FIFOs, devices and folders are not opened at all (the
// name is looked at first, and what was opened is looked at again, as it may have changed between).
int OpenRegularFile(const std::string& path) {
    struct stat info;
    if (path.empty() || stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

// Reads fd to its end a buffer at a time, a read that a signal interrupts being made again, and hands
// each piece read to take, which returns false to stop. 0, or the errno of the read that failed.
int ReadPieces(int fd, const std::function<bool(std::string_view)>& take) {
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const ssize_t count = read(fd, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return errno;
        if (count == 0 || !take(std::string_view(buffer.data(), static_cast<size_t>(count)))) return 0;
    }
}

}  // namespace

// ---- Reading

void ProgressParser::Feed(std::string_view piece) {
    size_t at = 0;
    while (at < piece.size() && !Done()) {
        if (m_value.empty()) {  // between values
            while (at < piece.size() && IsSpace(piece[at])) ++at;
            if (at == piece.size()) return;
        }
        size_t end = at;
        while (end < piece.size() && !IsSpace(piece[end])) ++end;
        const size_t room = kMaximumValueLength - m_value.size();
        m_value.append(piece.substr(at, std::min(end - at, room)));
        if (end - at > room) m_valueTooLong = true;
        at = end;
        if (at < piece.size()) EndValue();
    }
}

void ProgressParser::EndValue() {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::string_view value = m_value;
    if (m_first && value.substr(0, kByteOrderMark.size()) == kByteOrderMark) value.remove_prefix(kByteOrderMark.size());
    m_first = false;
    if (!value.empty() || m_valueTooLong) {
        const Slot slot = SlotsOf(m_progress)[static_cast<size_t>(m_next++)];
        const size_t length = slot.kind == Kind::Integer ? IntegerLength(value) : RealLength(value);
        const std::string_view number = value.substr(0, length);
        // A number that runs to the end of what was kept of a longer value goes on past it.
        const bool fits = !(m_valueTooLong && length == value.size());
        bool taken = false;
        if (length > 0 && fits && slot.kind == Kind::Integer) {
            const std::optional<int32_t> integer = IntegerOf(number, slot);
            if (integer) *slot.integer = *integer;
            taken = integer.has_value();
        } else if (length > 0 && fits) {
            const std::optional<float> time = TimeOf(number, slot);
            if (time) *slot.real = *time;
            taken = time.has_value();
        }
        ++(taken ? m_reading.taken : m_reading.refused);
        if (taken && (length < value.size() || m_valueTooLong)) ++m_reading.partial;
    }
    m_value.clear();
    m_valueTooLong = false;
}

ProgressReading ProgressParser::End() {
    if (!m_value.empty() && !Done()) EndValue();
    return m_reading;
}

ProgressReading ProgressParser::Cut() {
    if (!Done()) m_reading.cut = true;
    return m_reading;
}

ProgressReading ParseProgress(std::string_view text, Progress& progress) {
    ProgressParser parser(progress);
    parser.Feed(text);
    return parser.End();
}

ProgressReading ReadProgressFile(const std::string& path, Progress& progress) {
    const int fd = OpenRegularFile(path);
    if (fd < 0) return ProgressReading();
    ProgressParser parser(progress);
    size_t total = 0;
    bool cut = false;
    const int error = ReadPieces(fd, [&](std::string_view piece) {
        const size_t room = kMaximumFileBytes - total;
        parser.Feed(piece.substr(0, room));
        total += std::min(piece.size(), room);
        if (piece.size() > room) {
            cut = true;
            return false;
        }
        return !parser.Done();
    });
    close(fd);
    cut = cut || error != 0;
    ProgressReading reading = cut ? parser.Cut() : parser.End();
    reading.found = true;
    return reading;
}

std::string DocumentsFolder() {
    const std::string home = HomeFolder();
    if (home.empty()) return std::string();
    const std::string configured = ConfiguredDocumentsFolder(home);
    if (IsFolder(configured)) return WithoutTrailingSlash(configured);
    if (IsFolder(home + "/Documents")) return home + "/Documents";
    return WithoutTrailingSlash(home);
}

std::string ProgressFilePath() {
    const std::string folder = DocumentsFolder();
    if (folder.empty()) return std::string();
    return Core::NativePath(folder + kProgressFileName);
}

std::string FormatProgress(const Progress& progress) {
    Progress copy = progress;
    std::string text;
    char line[64];
    for (const Slot& slot : SlotsOf(copy)) {
        if (slot.kind == Kind::Integer) {
            const int32_t value = *slot.integer;
            const bool valid = value >= slot.lowest && value <= slot.highest;
            std::snprintf(line, sizeof line, "%d\r\n", static_cast<int>(valid ? value : 0));
        } else {
            const std::optional<float> time = TimeFor(*slot.real, slot);
            std::snprintf(line, sizeof line, "%g\r\n", static_cast<double>(time ? *slot.real : 0.0f));
        }
        text += line;
    }
    return text;
}

namespace {

// A copy of the file at path beside it (path plus kUnreadableCopySuffix, replacing an older copy),
// made whole through a temporary file; its path, or empty (and why in `why`) when it could not be made.
std::string KeepUnreadableCopy(const std::string& path, std::string& why) {
    const int source = OpenRegularFile(path);
    if (source < 0) {
        why = "cannot open " + path + " again to copy it";
        return std::string();
    }
    Core::ReplacingFile copy(path + kUnreadableCopySuffix);
    if (const int error =
            ReadPieces(source, [&copy](std::string_view piece) { return copy.Write(piece.data(), piece.size()); })) {
        why = "cannot read " + path + " to copy it: " + std::strerror(error);
        copy.Abandon();
    }
    close(source);
    if (copy.Commit()) return copy.GetTarget();
    if (why.empty()) why = copy.GetError();
    return std::string();
}

}  // namespace

ProgressSave WriteProgressFile(const std::string& path, const Progress& progress, WriteCall write) {
    ProgressSave save;
    if (path.empty()) {
        save.error = "no home folder was found to keep it in";
        return save;
    }
    // A link at the path stays: its target is read, copied and replaced.
    const std::string target = Core::FinalTarget(path);
    Core::RemoveLeftoverTemporaries(target);
    Core::RemoveLeftoverTemporaries(target + kUnreadableCopySuffix);
    struct stat info;
    save.foundFile = stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    Progress found;
    const ProgressReading reading = ReadProgressFile(target, found);
    if (reading.found && !reading.Whole()) {
        save.foundUnreadable = true;
        save.keptCopy = KeepUnreadableCopy(target, save.error);
        if (save.keptCopy.empty()) return save;
    }
    Core::ReplacingFile file(target, "", write);
    const std::string text = FormatProgress(progress);
    file.Write(text.data(), text.size());
    save.written = file.Commit();
    if (!save.written) save.error = file.GetError();
    return save;
}
