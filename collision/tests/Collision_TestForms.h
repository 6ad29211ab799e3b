// Stored forms written field by field for the load tests, and where a load stopped. A load that
// refuses a field fails the stream right after reading it and reads nothing more, so the position a
// failed load stopped at tells which field's check refused the form: a check that is missing lets the
// load go on and stop somewhere else.
#pragma once

#include <cstdint>
#include <vector>

#include "core/testing/Core_StoredForm.h"
#include "core/Core_File.h"

namespace Collision2D::Testing {

class FormWriter {
public:
    template <class T>
    FormWriter& Value(T value) {
        m_file.WriteValue(value);
        return *this;
    }
    // `count` default records of the kind, as they store themselves.
    template <class Record>
    FormWriter& Records(int64_t count) {
        const Record record;
        for (int64_t i = 0; i < count; ++i) record.Save(m_file);
        return *this;
    }
    // Bytes written so far: the offset of what comes next.
    int64_t Offset() const { return m_file.GetSize(); }
    std::vector<uint8_t> Bytes() const { return CoreTesting::BytesOf(m_file); }

private:
    Core::MemoryFile m_file;
};

struct LoadOutcome {
    bool failed;
    // Bytes the load had read when it stopped.
    int64_t stoppedAt;
    int64_t size;
    // Whether the target stores what it stored before the load: a refused form must leave it so.
    bool targetKept;
};

template <class Target>
LoadOutcome LoadForm(Target& target, const std::vector<uint8_t>& bytes) {
    const std::vector<uint8_t> before = CoreTesting::StoredForm(target);
    Core::MemoryFile in(bytes.data(), static_cast<int32_t>(bytes.size()));
    target.Load(in);
    return {in.Failed(), in.GetPosition(), static_cast<int64_t>(bytes.size()),
            CoreTesting::StoredForm(target) == before};
}

}  // namespace Collision2D::Testing
