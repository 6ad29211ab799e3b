#include "game/Wendle_ProgressFile.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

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

// XDG_DOCUMENTS_DIR="$HOME/Documents" or an absolute path, as user-dirs.dirs writes it.
std::string ConfiguredDocumentsFolder(const std::string& home) {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const std::string config = configHome && configHome[0] == '/' ? std::string(configHome) : home + "/.config";
    FILE* file = std::fopen((config + "/user-dirs.dirs").c_str(), "r");
    if (!file) return std::string();
    std::string result;
    char line[1024];
    for (int lines = 0; lines < 256 && std::fgets(line, sizeof line, file); ++lines) {
        std::string_view text(line);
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

struct Slot {
    Kind kind;
    int32_t* integer;
    float* real;
};

std::array<Slot, 30> SlotsOf(Progress& p) {
    std::array<Slot, 30> slots{};
    size_t n = 0;
    slots[n++] = {Kind::Integer, &p.jumpKey, nullptr};
    slots[n++] = {Kind::Integer, &p.levelsUnlocked, nullptr};
    for (size_t level = 0; level < 7; ++level) {
        slots[n++] = {Kind::Integer, &p.bestScores[level], nullptr};
        slots[n++] = {Kind::Real, nullptr, &p.bestTimes[level]};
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

// Length of the longest prefix of text that is an optional sign and digits, 0 when none is.
size_t IntegerLength(std::string_view text) {
    size_t i = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    const size_t digits = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    return i > digits ? i : 0;
}

// An optional sign, digits with or without a point and fraction, and an optional exponent.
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

bool ReadInteger(std::string_view text, int32_t& out) {
    // from_chars takes no '+'.
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

float ReadReal(std::string_view text) {
    // strtof over a bounded copy: magnitudes beyond float become infinities, as they were read.
    const std::string copy(text);
    return std::strtof(copy.c_str(), nullptr);
}

bool WriteAll(int fd, const std::string& bytes, WriteCall write) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += static_cast<size_t>(written);
    }
    return true;
}

void SyncFolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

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
        if (slot.kind == Kind::Integer)
            std::snprintf(line, sizeof line, "%d\r\n", static_cast<int>(*slot.integer));
        else
            std::snprintf(line, sizeof line, "%g\r\n", static_cast<double>(*slot.real));
        text += line;
    }
    return text;
}

int ParseProgress(std::string_view text, Progress& progress) {
    int count = 0;
    size_t at = 0;
    for (const Slot& slot : SlotsOf(progress)) {
        while (at < text.size() && IsSpace(text[at])) ++at;
        const std::string_view rest = text.substr(at);
        const size_t length = slot.kind == Kind::Integer ? IntegerLength(rest) : RealLength(rest);
        if (length == 0) break;
        const std::string_view number = rest.substr(0, length);
        if (slot.kind == Kind::Integer) {
            if (!ReadInteger(number, *slot.integer)) break;
        } else {
            *slot.real = ReadReal(number);
        }
        at += length;
        ++count;
    }
    return count;
}

void ReadProgressFile(const std::string& path, Progress& progress) {
    if (path.empty()) return;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return;
    std::string text;
    // Room for the longest line, its CR LF and the terminator; a fuller buffer means a longer line.
    char line[kMaximumLineLength + 3];
    for (int lines = 0; lines < kMaximumLines && std::fgets(line, sizeof line, file); ++lines) {
        const size_t length = std::strlen(line);
        const bool ended = length > 0 && line[length - 1] == '\n';
        size_t content = length;
        if (content > 0 && line[content - 1] == '\n') --content;
        if (content > 0 && line[content - 1] == '\r') --content;
        if (content > kMaximumLineLength || (!ended && length + 1 == sizeof line && !std::feof(file))) break;
        text.append(line, length);
        if (!ended) text += '\n';
    }
    std::fclose(file);
    ParseProgress(text, progress);
}

bool WriteProgressFile(const std::string& path, const Progress& progress, WriteCall write) {
    if (path.empty()) return false;
    if (!write) write = &::write;
    std::string temporary = path + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    // The permissions a plain create would give (mkostemp makes the file private).
    const mode_t mask = umask(0);
    umask(mask);
    const bool written = fchmod(fd, 0666 & ~mask) == 0 && WriteAll(fd, FormatProgress(progress), write) &&
                         fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    SyncFolderOf(path);
    return true;
}
