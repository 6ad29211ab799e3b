#pragma once
// Core::File: the engine's binary stream (save games, replays, GUI data, network payloads). Raw reads
// and writes of bytes, fixed-width little-endian values, strings as an int32 length and the bytes, and
// object references that give every stored object a class name and a per-file id, so shared objects are
// stored once and come back shared. Reads are bounded: a read the stream cannot satisfy marks the file
// failed, leaves the destination unchanged and every later read fails too.

#include <cstdint>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <sys/types.h>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"

namespace Core {

class WrittenFieldsObserver;

class File {
public:
    File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    virtual ~File();

    // Appends count bytes; false when the stream cannot take them.
    virtual bool Write(const void* data, int32_t count) = 0;
    // Fills count bytes, or leaves data unchanged, marks the file failed and returns false.
    virtual bool Read(void* data, int32_t count) = 0;
    virtual void WriteObject(Object* object);
    // A new object, a shared one already read, or null. The file keeps a reference to every object it
    // read until it is destroyed, so an object cannot be destroyed while it is still being loaded
    // (a stored form may name an object whose Load is running); callers keep objects through handles.
    virtual Object* ReadObject();
    // Bytes a reader can still take.
    virtual int64_t Remaining() const = 0;
    // What a FieldWriter on this stream tells where it writes each field (Core_StoredFields.h): none
    // but on a test's tracing stream. Asked by every writer made, so a virtual call, not a cast.
    virtual WrittenFieldsObserver* GetFieldsObserver() { return nullptr; }
    // Every object this stream has made while reading, in the order it made them.
    const std::vector<SmartPointer<Object>>& GetReadObjects() const { return m_readObjects; }

    bool Failed() const { return m_failed; }
    void SetFailed() { m_failed = true; }

    // Scalars are stored with their own width in machine byte order (little-endian here).
    template <class T>
    bool WriteValue(const T& value) {
        static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>, "WriteValue takes fixed-width scalars");
        if constexpr (std::is_same_v<T, bool>) {
            uint8_t byte = value ? 1 : 0;
            return Write(&byte, 1);
        } else {
            return Write(&value, static_cast<int32_t>(sizeof(T)));
        }
    }
    template <class T>
    bool ReadValue(T& value) {
        static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>, "ReadValue takes fixed-width scalars");
        if constexpr (std::is_same_v<T, bool>) {
            uint8_t byte;
            if (!Read(&byte, 1)) return false;
            value = byte != 0;
            return true;
        } else {
            T read;
            if (!Read(&read, static_cast<int32_t>(sizeof(T)))) return false;
            value = read;
            return true;
        }
    }

    // Reads an int32 count and checks it lies in [0, maximum] and that count * elementSize bytes can
    // still be read; otherwise marks the file failed and returns false.
    bool ReadCount(int32_t& count, int32_t maximum, int64_t elementSize = 1);

    // Deepest nesting of objects that ReadObject follows before it gives up on the stream.
    static constexpr int kMaximumObjectDepth = 256;

protected:
    bool m_failed = false;

private:
    std::vector<std::pair<int32_t, Object*>> m_objects;
    std::vector<SmartPointer<Object>> m_readObjects;
    int32_t m_objectCounter = 0;
    int m_readDepth = 0;
};

// What a temporary file's name carries after the target's name, before six letters or digits: no
// user names a file so, and only files named so are ever cleared.
inline constexpr const char* kTemporaryMark = ".partial-write-";

// A file on disk replaced whole or not at all: the bytes go to a temporary file in the target's folder
// (the prefix, the target's name, kTemporaryMark and six letters or digits), made with the permission
// bits the target has (or those of a plain create) and held locked (flock) while it is open, and only
// Commit syncs it and renames it over the target. A symbolic link at the path is written through: its
// final target is replaced and the link stays. What is not committed is removed, so a failed or
// interrupted write leaves the previous file as it was; the temporary files of that form that a
// process killed while writing left are removed on opening, and those of running writers are not.
class ReplacingFile {
public:
    // The system call the bytes go through (tests pass one that fails).
    using WriteCall = ssize_t (*)(int fd, const void* data, std::size_t size);

    // nativePath is a native path; a prefix of "." hides the temporary file from folder listings.
    explicit ReplacingFile(const std::string& nativePath, const char* temporaryPrefix = "",
                           WriteCall write = nullptr);
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    ~ReplacingFile();

    bool IsOpen() const { return m_fd >= 0; }
    // False once any write failed; the bytes are buffered and go out in large writes.
    bool Write(const void* data, std::size_t size);
    // Writes what is buffered, syncs the temporary file, renames it over the target and closes it;
    // false (and the temporary file removed) when any of it failed, or an earlier step had.
    bool Commit();
    // What failed and why ("the disk is full", ...), with the file it concerns; empty while all went well.
    const std::string& GetError() const { return m_error; }
    // The file that is replaced: the path, or the final target of the link at the path.
    const std::string& GetTarget() const { return m_target; }
    // Gives the write up: the temporary file goes and the target stays as it was.
    void Abandon();

private:
    bool Flush();
    void Fail(const std::string& what, int error);

    WriteCall m_write;
    std::string m_target;
    std::string m_temporary;
    std::string m_error;
    std::vector<char> m_buffer;
    int m_fd = -1;
    bool m_failed = false;
};

// The file a write to nativePath reaches: the final target of the chain of symbolic links at the path
// (which need not exist yet), or the path itself.
std::string FinalTarget(std::string nativePath);

// Removes the regular files ReplacingFile(nativePath, temporaryPrefix) would have made as its
// temporary files that no running writer holds: what a write that was killed leaves behind.
void RemoveLeftoverTemporaries(const std::string& nativePath, const char* temporaryPrefix = "");

// A binary file on disk. Mode kRead (0) reads; kWrite (1) writes, through a ReplacingFile (a hidden
// temporary file renamed over the file when the stream is closed without a failed write); any other
// mode opens nothing. The path goes through Core::NativePath.
class DiskFile : public File {
public:
    static constexpr int kRead = 0;
    static constexpr int kWrite = 1;
    DiskFile(const String& path, int mode);
    // A written file is closed as by Close; its result is lost, so writers that care call Close.
    ~DiskFile() override;

    bool Write(const void* data, int32_t count) override;
    bool Read(void* data, int32_t count) override;
    int64_t Remaining() const override;
    // True when no file is open, or the stream has failed or reached its end.
    bool Fail() const;
    bool IsOpen() const { return m_stream != nullptr || (m_replacing && m_replacing->IsOpen()); }
    // Written files: puts the file in place; false, with the previous file left as it was, when a
    // write, the sync or the rename failed. Reading files: closes them. Later writes fail.
    bool Close();
    // Written files: what failed and why, empty while all went well.
    std::string GetError() const;

private:
    std::FILE* m_stream = nullptr;
    std::unique_ptr<ReplacingFile> m_replacing;
    int64_t m_size = 0;
    int64_t m_position = 0;
    bool m_atEnd = false;
};

// A stream on a byte buffer: writes append, reads advance a read position.
class MemoryFile : public File {
public:
    MemoryFile() = default;
    MemoryFile(const void* data, int32_t size);

    bool Write(const void* data, int32_t count) override;
    bool Read(void* data, int32_t count) override;
    int64_t Remaining() const override;
    int32_t GetSize() const { return static_cast<int32_t>(m_buffer.size()); }
    const uint8_t* GetData() const { return m_buffer.data(); }
    int32_t GetPosition() const { return m_position; }

private:
    std::vector<uint8_t> m_buffer;
    int32_t m_position = 0;
};

// Strings: an int32 length, then the bytes without terminator; nothing more for length 0. Reading a
// length of 0 leaves the destination as it was (objects are always loaded fresh). A negative length,
// or one the stream cannot back, fails the file and leaves the destination unchanged. The text read
// ends at its first zero byte.
void WriteString(File& file, const String& text);
void WriteStdString(File& file, const std::string& text);
bool ReadString(File& file, String& text);
bool ReadStdString(File& file, std::string& text);

File& operator<<(File& file, Object* object);
File& operator>>(File& file, Object*& object);
template <class T>
File& operator>>(File& file, SmartPointer<T>& handle) {
    handle = static_cast<T*>(file.ReadObject());
    return file;
}

}  // namespace Core
