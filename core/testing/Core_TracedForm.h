#pragma once
// A stored form with what wrote each of its bytes: the objects the stream stored (each under the name
// of its class), the walks of their stored fields (core/Core_StoredFields.h) and each field of a walk
// by its number and type, so that a test can say in which field two forms part. Bytes a class writes
// by hand lie in its object but in no walk, and its fields in no field.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/Core_File.h"
#include "core/Core_Object.h"
#include "core/Core_StoredFields.h"
#include "core/testing/Core_StoredBytes.h"
#include "core/testing/Core_StoredForm.h"

namespace CoreTesting
{

struct TracedForm
{
    // The bytes [begin, end) of the form, and what wrote them.
    struct Span
    {
        size_t begin, end;
        std::string what;
    };

    std::vector<uint8_t> bytes;
    // Each span before those inside it.
    std::vector<Span> spans;

    // What wrote the byte at `offset`, from the whole form to the field: "Sprite > walk 2 > field 12
    // (float, bytes 140 to 143)"; past the form's end, what wrote its last byte.
    std::string Where(size_t offset) const
    {
        if (bytes.empty()) return "an empty form";
        const size_t at = std::min(offset, bytes.size() - 1);
        std::string where;
        const Span* inner = nullptr;
        for (const Span& span : spans) {
            if (span.begin > at || at >= span.end) continue;
            where += (where.empty() ? "" : " > ") + span.what;
            inner = &span;
        }
        if (inner)
            where += " (bytes " + std::to_string(inner->begin) + " to " + std::to_string(inner->end - 1) + ")";
        return offset < bytes.size() ? where : "past the end of " + where;
    }

    // The form with the folder its paths begin with written as `name` (see NameFolder), what wrote
    // each byte kept with it.
    TracedForm WithFolderNamed(const std::string& folder, const std::string& name) const
    {
        const FolderNamed named = NameFolder(bytes, folder, name);
        TracedForm form{named.bytes, spans};
        for (Span& span : form.spans) {
            span.begin = named.Named(span.begin);
            span.end = span.end == bytes.size() ? named.bytes.size() : named.Named(span.end);
        }
        return form;
    }
};

// A memory stream that keeps what wrote each byte, as the object stream and the field writers on it
// tell it.
class TracingFile final : public Core::MemoryFile, public Core::WrittenFieldsObserver
{
public:
    explicit TracingFile(std::string root) { Open(std::move(root), Kind::kObject); }

    Core::WrittenFieldsObserver* GetFieldsObserver() override { return this; }

    void WriteObject(Core::Object* object) override
    {
        if (!object) return Core::MemoryFile::WriteObject(object);
        const size_t span = Open(std::string("a ") + object->GetClassName(), Kind::kObject);
        Core::MemoryFile::WriteObject(object);
        Close(span);
    }
    void WalkBegins() override
    {
        const bool element = m_open.back().kind == Kind::kField;
        const size_t number = m_open.back().walks++;
        Open(element ? "element " + std::to_string(number) : "walk " + std::to_string(number + 1), Kind::kWalk);
        m_open.back().empty = true;
    }
    void WalkEnds() override
    {
        const Opened walk = m_open.back();
        m_open.pop_back();
        if (walk.empty) m_form.spans[walk.span].end = m_form.spans[walk.span].begin;
    }
    void FieldBegins(size_t index, const std::type_info& type) override
    {
        Opened& walk = m_open.back();
        if (walk.empty) m_form.spans[walk.span].begin = Position();
        walk.empty = false;
        Open("field " + std::to_string(index) + " (" + Core::TypeName(type) + ")", Kind::kField);
    }
    void FieldEnds() override
    {
        const Opened field = m_open.back();
        Close(field.span);
        m_form.spans[m_open.back().span].end = Position();  // the walk's bytes end with its last field's
    }

    // The form written so far, its whole form named as the root.
    TracedForm Form() const
    {
        TracedForm form = m_form;
        form.bytes = BytesOf(*this);
        form.spans.front().end = form.bytes.size();
        return form;
    }

private:
    enum class Kind { kObject, kWalk, kField };
    struct Opened
    {
        size_t span;
        Kind kind;
        size_t walks = 0;
        bool empty = false;
    };
    size_t Position() const { return static_cast<size_t>(GetSize()); }
    size_t Open(std::string what, Kind kind)
    {
        m_form.spans.push_back({Position(), Position(), std::move(what)});
        m_open.push_back({m_form.spans.size() - 1, kind});
        return m_form.spans.size() - 1;
    }
    void Close(size_t span)
    {
        m_form.spans[span].end = Position();
        m_open.pop_back();
    }

    TracedForm m_form;
    std::vector<Opened> m_open;
};

// The stored form of `object` (its Save), what wrote each byte kept with it, the whole form named
// `name`.
template <class T>
TracedForm TraceStoredForm(T& object, const std::string& name)
{
    TracingFile file(name);
    object.Save(file);
    return file.Form();
}

} // namespace CoreTesting
