#include "core/Core_File.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <string_view>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/Core_ClassRegistry.h"
#include "core/Core_Path.h"

namespace Core {

namespace {
// Longest string the stream form accepts; class names and texts are far shorter.
constexpr int32_t kMaximumStringLength = 64 * 1024 * 1024;

template <class Text>
bool ReadText(File& file, Text& text) {
    int32_t length = 0;
    if (!file.ReadValue(length)) return false;
    if (length == 0) return true;
    if (length < 0 || length > kMaximumStringLength || length > file.Remaining()) {
        file.SetFailed();
        return false;
    }
    std::vector<char> bytes(static_cast<std::size_t>(length));
    if (!file.Read(bytes.data(), length)) return false;
    auto end = std::find(bytes.begin(), bytes.end(), '\0');
    text.assign(bytes.begin(), end);
    return true;
}

template <class Text>
void WriteText(File& file, const Text& text) {
    int32_t length = static_cast<int32_t>(text.size());
    file.WriteValue(length);
    if (length != 0) file.Write(text.data(), length);
}
}  // namespace

File::~File() = default;

bool File::ReadCount(int32_t& count, int32_t maximum, int64_t elementSize) {
    int32_t read = 0;
    if (!ReadValue(read)) return false;
    if (read < 0 || read > maximum || static_cast<int64_t>(read) * elementSize > Remaining()) {
        SetFailed();
        return false;
    }
    count = read;
    return true;
}

void File::WriteObject(Object* object) {
    uint8_t presence = object ? 1 : 0;
    WriteValue(presence);
    if (!object) return;
    String className(object->GetClassName());
    for (const auto& entry : m_objects) {
        if (entry.second == object) {
            WriteString(*this, className);
            WriteValue(entry.first);
            return;
        }
    }
    int32_t id = ++m_objectCounter;
    m_objects.emplace_back(id, object);
    WriteString(*this, className);
    WriteValue(id);
    object->Save(*this);
}

Object* File::ReadObject() {
    if (m_failed) return nullptr;
    uint8_t presence = 0;
    if (!ReadValue(presence) || presence == 0) return nullptr;
    String className;
    int32_t id = 0;
    if (!ReadString(*this, className) || !ReadValue(id)) return nullptr;
    for (const auto& entry : m_objects)
        if (entry.first == id) return entry.second;
    // An unknown class cannot be skipped (fields carry no length): the rest of the stream would be
    // read out of step, so the stream fails here.
    Object* object = ClassRegistry::GetInstance().CreateObject(className.c_str());
    if (!object || m_readDepth >= kMaximumObjectDepth) {
        if (object) {
            object->AddReference();
            object->Release();
        }
        SetFailed();
        return nullptr;
    }
    m_objects.emplace_back(id, object);
    m_readObjects.emplace_back(object);
    ++m_readDepth;
    object->Load(*this);
    --m_readDepth;
    return object;
}

// ---- ReplacingFile ----

namespace {

constexpr std::size_t kReplacingBufferBytes = 64 * 1024;
// Links followed before a path is taken as it is (the system's own limit).
constexpr int kMaximumLinks = 40;
// Temporary files made before one is had that a clean-up did not remove under the writer.
constexpr int kCreateAttempts = 16;

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

std::string BaseNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// name is prefix, the mark, and the six letters or digits mkostemp puts in place of "XXXXXX".
bool IsTemporaryOf(std::string_view name, std::string_view prefix) {
    const std::string_view mark = kTemporaryMark;
    const std::size_t head = prefix.size() + mark.size();
    if (name.size() != head + 6 || name.substr(0, prefix.size()) != prefix ||
        name.substr(prefix.size(), mark.size()) != mark)
        return false;
    for (char c : name.substr(head))
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

bool Lock(int fd, int operation) {
    while (flock(fd, operation) != 0)
        if (errno != EINTR) return false;
    return true;
}

// path still names the file open at fd.
bool NamesFile(const std::string& path, int fd) {
    struct stat named, open;
    return lstat(path.c_str(), &named) == 0 && fstat(fd, &open) == 0 && named.st_dev == open.st_dev &&
           named.st_ino == open.st_ino;
}

// A writer holds its temporary file locked from its creation until it is renamed or removed, so a
// file whose lock is free is a killed writer's. Holding the lock, the name is looked at again: what is
// unlinked is the file that was locked, never one made under that name since.
void RemoveUnlessHeld(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat info;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && Lock(fd, LOCK_EX | LOCK_NB) && NamesFile(path, fd))
        unlink(path.c_str());
    close(fd);
}

void SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// The process's file mask. umask() reads it only by setting it, and a file another thread
// creates in that moment would get the mask set meanwhile; the kernel shows it in /proc/self/status
// (since Linux 4.7), and the two calls are left for where that cannot be read.
mode_t FileMask() {
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[128];
        unsigned int mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status)) found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(status);
        if (found) return static_cast<mode_t>(mask & 0777);
    }
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// The permission bits the target has, or those a plain create would give.
mode_t ModeFor(const std::string& target) {
    struct stat info;
    if (stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return info.st_mode & 07777;
    return 0666 & ~FileMask();
}

std::string Reason(int error) {
    switch (error) {
        case ENOSPC: return "the disk is full";
        case EDQUOT: return "the disk quota is used up";
        case EFBIG: return "the file is larger than this process may write";
        case EACCES:
        case EPERM: return "permission denied";
        case EROFS: return "the file system is read-only";
        case EISDIR: return "a folder has its name";
        default: return std::strerror(error);
    }
}

}  // namespace

std::string FinalTarget(std::string path) {
    for (int links = 0; links < kMaximumLinks; ++links) {
        struct stat info;
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        std::vector<char> text(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 4096) + 1);
        const ssize_t length = readlink(path.c_str(), text.data(), text.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= text.size()) return path;
        const std::string link(text.data(), static_cast<std::size_t>(length));
        path = link.front() == '/' ? link : FolderOf(path) + "/" + link;
    }
    return path;
}

void RemoveLeftoverTemporaries(const std::string& nativePath, const char* temporaryPrefix) {
    const std::string target = FinalTarget(nativePath);
    const std::string folder = FolderOf(target);
    const std::string prefix = temporaryPrefix + BaseNameOf(target);
    DIR* listing = opendir(folder.c_str());
    if (!listing) return;
    std::vector<std::string> leftovers;
    while (const dirent* entry = readdir(listing))
        if (IsTemporaryOf(entry->d_name, prefix)) leftovers.emplace_back(folder + "/" + entry->d_name);
    closedir(listing);
    for (const std::string& leftover : leftovers) RemoveUnlessHeld(leftover);
}

ReplacingFile::ReplacingFile(const std::string& nativePath, const char* temporaryPrefix, WriteCall write)
    : m_write(write ? write : &::write), m_target(FinalTarget(nativePath)) {
    RemoveLeftoverTemporaries(m_target, temporaryPrefix);
    const std::string pattern =
        FolderOf(m_target) + "/" + temporaryPrefix + BaseNameOf(m_target) + kTemporaryMark + "XXXXXX";
    for (int attempt = 0; attempt < kCreateAttempts && m_fd < 0; ++attempt) {
        m_temporary = pattern;
        const int fd = mkostemp(m_temporary.data(), O_CLOEXEC);
        if (fd < 0) {
            const int error = errno;
            Fail("cannot create a file in " + FolderOf(m_target), error);
            m_temporary.clear();
            return;
        }
        // A clean-up by another writer may have found the file before it was locked: the lock waits
        // for that clean-up, and the file must still be there after it. Where the file system has no
        // locks the clean-up cannot take one either, and so removes nothing.
        Lock(fd, LOCK_EX);
        if (NamesFile(m_temporary, fd)) m_fd = fd;
        else close(fd);
    }
    if (m_fd < 0) {
        Fail("cannot create a file in " + FolderOf(m_target), EAGAIN);
        m_temporary.clear();
        return;
    }
    if (fchmod(m_fd, ModeFor(m_target)) != 0) {
        const int error = errno;
        Fail("cannot set the permissions of " + m_temporary, error);
        Abandon();
        return;
    }
    m_buffer.reserve(kReplacingBufferBytes);
}

ReplacingFile::~ReplacingFile() { Abandon(); }

void ReplacingFile::Fail(const std::string& what, int error) {
    m_failed = true;
    if (m_error.empty()) m_error = what + ": " + Reason(error);
}

void ReplacingFile::Abandon() {
    // Removed while still locked, so a clean-up never meets it half gone.
    if (!m_temporary.empty()) unlink(m_temporary.c_str());
    m_temporary.clear();
    if (m_fd >= 0) close(m_fd);
    m_fd = -1;
}

bool ReplacingFile::Flush() {
    std::size_t done = 0;
    while (done < m_buffer.size() && !m_failed) {
        const ssize_t written = m_write(m_fd, m_buffer.data() + done, m_buffer.size() - done);
        if (written < 0 && errno == EINTR) continue;
        const int error = errno;
        if (written < 0) Fail("cannot write " + m_target, error);
        else if (written == 0) Fail("cannot write " + m_target, ENOSPC);
        else done += static_cast<std::size_t>(written);
    }
    m_buffer.clear();
    return !m_failed;
}

bool ReplacingFile::Write(const void* data, std::size_t size) {
    if (m_fd < 0 || m_failed) return false;
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const std::size_t room = kReplacingBufferBytes - m_buffer.size();
        const std::size_t part = std::min(size, room);
        m_buffer.insert(m_buffer.end(), bytes, bytes + part);
        bytes += part;
        size -= part;
        if (m_buffer.size() >= kReplacingBufferBytes && !Flush()) return false;
    }
    return true;
}

bool ReplacingFile::Commit() {
    if (m_fd < 0 || m_failed || !Flush()) {
        Abandon();
        return false;
    }
    if (fsync(m_fd) != 0) {
        const int error = errno;
        Fail("cannot put " + m_target + " on the disk", error);
    }
    // Still open, and so still locked, while it is renamed: a clean-up cannot take it before.
    if (!m_failed && std::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        const int error = errno;
        Fail("cannot replace " + m_target, error);
    }
    if (m_failed) {
        Abandon();
        return false;
    }
    m_temporary.clear();
    // The sync has put the bytes on the disk: the close has nothing left to fail on.
    close(m_fd);
    m_fd = -1;
    SyncFolder(FolderOf(m_target));
    return true;
}

// ---- DiskFile ----

DiskFile::DiskFile(const String& path, int mode) {
    if (mode == kWrite) {
        // Hidden: a save's name never starts with a dot, so a leftover is never taken for a save.
        m_replacing = std::make_unique<ReplacingFile>(NativePath(path), ".");
        if (!m_replacing->IsOpen()) SetFailed();
        return;
    }
    if (mode != kRead) return;
    m_stream = std::fopen(NativePath(path).c_str(), "rb");
    if (!m_stream) return;
    if (std::fseek(m_stream, 0, SEEK_END) == 0) {
        long size = std::ftell(m_stream);
        m_size = size > 0 ? size : 0;
        std::fseek(m_stream, 0, SEEK_SET);
    }
}

DiskFile::~DiskFile() { Close(); }

bool DiskFile::Close() {
    if (m_stream) {
        std::fclose(m_stream);
        m_stream = nullptr;
        return !m_failed;
    }
    if (!m_replacing || !m_replacing->IsOpen()) return false;
    const bool committed = !m_failed && m_replacing->Commit();
    if (!committed) {
        m_replacing->Abandon();
        SetFailed();
    }
    return committed;
}

std::string DiskFile::GetError() const { return m_replacing ? m_replacing->GetError() : std::string(); }

bool DiskFile::Write(const void* data, int32_t count) {
    if (!m_replacing || !m_replacing->IsOpen() || count < 0 || m_failed) return false;
    if (count == 0) return true;
    if (!m_replacing->Write(data, static_cast<std::size_t>(count))) {
        SetFailed();
        return false;
    }
    return true;
}

bool DiskFile::Read(void* data, int32_t count) {
    if (!m_stream || count < 0 || m_failed) {
        SetFailed();
        return false;
    }
    if (count == 0) return true;
    if (count > Remaining()) {
        m_atEnd = true;
        SetFailed();
        return false;
    }
    std::vector<uint8_t> bytes(static_cast<std::size_t>(count));
    std::size_t read = std::fread(bytes.data(), 1, bytes.size(), m_stream);
    m_position += static_cast<int64_t>(read);
    if (read != bytes.size()) {
        m_atEnd = true;
        SetFailed();
        return false;
    }
    std::memcpy(data, bytes.data(), bytes.size());
    return true;
}

int64_t DiskFile::Remaining() const { return m_stream ? std::max<int64_t>(0, m_size - m_position) : 0; }

bool DiskFile::Fail() const {
    if (m_replacing) return !m_replacing->IsOpen() || m_failed;
    return !m_stream || m_failed || m_atEnd || std::ferror(m_stream);
}

// ---- MemoryFile ----

MemoryFile::MemoryFile(const void* data, int32_t size) {
    if (data && size > 0) {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        m_buffer.assign(bytes, bytes + size);
    }
}

bool MemoryFile::Write(const void* data, int32_t count) {
    if (count < 0) return false;
    if (count == 0) return true;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    m_buffer.insert(m_buffer.end(), bytes, bytes + count);
    return true;
}

bool MemoryFile::Read(void* data, int32_t count) {
    if (count < 0 || m_failed || count > Remaining()) {
        SetFailed();
        return false;
    }
    if (count == 0) return true;
    std::memcpy(data, m_buffer.data() + m_position, static_cast<std::size_t>(count));
    m_position += count;
    return true;
}

int64_t MemoryFile::Remaining() const { return static_cast<int64_t>(m_buffer.size()) - m_position; }

// ---- strings and object references ----

void WriteString(File& file, const String& text) { WriteText(file, text); }
void WriteStdString(File& file, const std::string& text) { WriteText(file, text); }
bool ReadString(File& file, String& text) { return ReadText(file, text); }
bool ReadStdString(File& file, std::string& text) { return ReadText(file, text); }

File& operator<<(File& file, Object* object) {
    file.WriteObject(object);
    return file;
}

File& operator>>(File& file, Object*& object) {
    object = file.ReadObject();
    return file;
}

}  // namespace Core
