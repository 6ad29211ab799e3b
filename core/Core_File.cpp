#include "core/Core_File.h"

#include <algorithm>
#include <cstring>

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

// ---- DiskFile ----

DiskFile::DiskFile(const String& path, int mode) {
    const char* openMode = mode == 0 ? "rb" : mode == 1 ? "wb" : nullptr;
    if (!openMode) return;
    m_stream = std::fopen(NativePath(path).c_str(), openMode);
    if (!m_stream) return;
    if (mode == 0 && std::fseek(m_stream, 0, SEEK_END) == 0) {
        long size = std::ftell(m_stream);
        m_size = size > 0 ? size : 0;
        std::fseek(m_stream, 0, SEEK_SET);
    }
}

DiskFile::~DiskFile() {
    if (m_stream) std::fclose(m_stream);
}

bool DiskFile::Write(const void* data, int32_t count) {
    if (!m_stream || count < 0 || m_failed) return false;
    if (count == 0) return true;
    if (std::fwrite(data, 1, static_cast<std::size_t>(count), m_stream) != static_cast<std::size_t>(count)) {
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

bool DiskFile::Fail() const { return !m_stream || m_failed || m_atEnd || std::ferror(m_stream); }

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
