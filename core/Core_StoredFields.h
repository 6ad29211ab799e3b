#pragma once
// One list of a class's stored fields for both its Save and its Load, so that the two cannot drift
// apart. The class names its fields once, in stream order, in a member template
//     template <class Walker> bool WalkStored(Walker& walk) { return walk(m_a) && walk(m_b); }
// Save walks it with a FieldWriter; Load walks it with a FieldStager, which reads every field into a
// staged copy and commits them all only once the whole list has read back: a stream that fails part
// way changes nothing. Codec says how each field's type is written and read:
//     static void Write(File&, const T&);  static bool Read(File&, T&);  (false: stop reading)
// BasicCodec covers scalars and strings; a codec derives from it for its own field types.
//
// A class whose copy takes its stored fields copies them with a FieldCopier over the same walk; a
// field the copy leaves to the constructor is walked as Uncopied(m_c), which the writer and the
// stager take as the field itself. A walk that serves a const object for Save and a copy's source
// is a static member template over the object:
//     template <class Self, class Walker> static bool WalkStored(Self& o, Walker& walk);

#include <memory>
#include <type_traits>
#include <vector>

#include "core/Core_File.h"

namespace Core {

struct BasicCodec {
    template <class T>
        requires std::is_arithmetic_v<T> || std::is_enum_v<T>
    static void Write(File& file, const T& value) {
        file.WriteValue(value);
    }
    template <class T>
        requires std::is_arithmetic_v<T> || std::is_enum_v<T>
    static bool Read(File& file, T& value) {
        return file.ReadValue(value);
    }
    static void Write(File& file, const String& text) { WriteString(file, text); }
    static bool Read(File& file, String& text) { return ReadString(file, text); }
};

// A stored field that a copy of its object does not take.
template <class T>
struct Uncopied {
    T& field;
};
template <class T>
Uncopied<T> NotCopied(T& field) {
    return Uncopied<T>{field};
}

template <class Codec>
class FieldWriter {
public:
    explicit FieldWriter(File& file) : m_file(file) {}
    template <class T>
    bool operator()(const T& field) {
        Codec::Write(m_file, field);
        return true;
    }
    template <class T>
    bool operator()(Uncopied<T> uncopied) {
        return (*this)(uncopied.field);
    }

private:
    File& m_file;
};

template <class Codec>
class FieldStager {
public:
    explicit FieldStager(File& file) : m_file(file) {}

    // Reads the field's stored value beside it; false, and the walk stops, once the stream fails.
    template <class T>
    bool operator()(T& field) {
        auto staged = std::make_unique<Staged<T>>(field);
        if (!Codec::Read(m_file, staged->value) || m_file.Failed()) return false;
        m_staged.push_back(std::move(staged));
        return true;
    }
    template <class T>
    bool operator()(Uncopied<T> uncopied) {
        return (*this)(uncopied.field);
    }

    // The value read for a field of the walk, to check or amend before Commit.
    template <class T>
    T& operator[](T& field) {
        for (const std::unique_ptr<Field>& staged : m_staged)
            if (staged->Target() == &field) return static_cast<Staged<T>&>(*staged).value;
        return field;  // not walked: nothing staged to amend
    }

    // Every staged value into its field, in the walk's order.
    void Commit() {
        for (const std::unique_ptr<Field>& staged : m_staged) staged->Commit();
        m_staged.clear();
    }

private:
    struct Field {
        virtual ~Field() = default;
        virtual const void* Target() const = 0;
        virtual void Commit() = 0;
    };
    template <class T>
    struct Staged final : Field {
        explicit Staged(T& f) : field(f) {}
        const void* Target() const override { return &field; }
        void Commit() override { field = std::move(value); }
        T& field;
        T value{};
    };

    File& m_file;
    std::vector<std::unique_ptr<Field>> m_staged;
};

// Copies the fields of one walk into those of another walk over an object of the same class, field
// by field in the walk's order, leaving the Uncopied ones:
//     FieldCopier copy;  WalkStored(source, copy.From());  WalkStored(target, copy.Into());
class FieldCopier {
public:
    class Sources {
    public:
        template <class T>
        bool operator()(const T& field) {
            m_fields.push_back(&field);
            return true;
        }
        template <class T>
        bool operator()(Uncopied<T>) {
            return true;
        }

    private:
        friend class FieldCopier;
        std::vector<const void*> m_fields;
    };
    class Targets {
    public:
        explicit Targets(const Sources& sources) : m_sources(sources) {}
        // The walks are one and the same list, so field i of the target has the type of field i of
        // the source.
        template <class T>
        bool operator()(T& field) {
            field = *static_cast<const T*>(m_sources.m_fields[m_next++]);
            return true;
        }
        template <class T>
        bool operator()(Uncopied<T>) {
            return true;
        }

    private:
        const Sources& m_sources;
        size_t m_next = 0;
    };

    Sources& From() { return m_sources; }
    Targets Into() const { return Targets(m_sources); }

private:
    Sources m_sources;
};

}  // namespace Core
