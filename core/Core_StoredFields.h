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
// A list is walked as Counted(m_list, maximum, leastBytes): an int32 count, then each element as the
// codec writes it. A count above the maximum, or one the rest of the stream cannot hold at leastBytes
// an element, fails the stream. A list of object references holds no null: a null the stream names
// is left out. A fixed array is walked element by element (WalkEach). A scalar that readers rely on
// to lie in a range is walked as Within(m_n, least, most), refused where it is read.
//
// A class whose copy takes its stored fields copies them with a FieldCopier over the same walk; a
// field the copy leaves to the constructor is walked as NotCopied(m_c), which the writer and the
// stager take as the field itself. A walk that serves a const object for Save and a copy's source
// is a static member template over the object:
//     template <class Self, class Walker> static bool WalkStored(Self& o, Walker& walk);
// What a stored form holds that is no field of the object (a value its parts keep, a count of a
// list made afresh) is walked in a struct of the loader's, read with the rest and taken after Commit.
// A struct with a walk of its own, a static WalkStored(Self&, Walker&) as above, is walked as its
// fields, as a field and as the element of a list alike.

#include <concepts>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "core/Core_File.h"
#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"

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

// Object references: stored as the stream stores objects (File::WriteObject) and read back with a
// check of their class. A stored object of another class than the field's reads as none, or fails
// the stream, as the codec's user chooses. A plain pointer leaves the object to its holders (the
// stream holds what it read until it goes); a handle takes a reference of its own.
enum class OtherClass { kReadsAsNone, kFailsTheStream };

template <OtherClass kOther>
struct ObjectCodec {
    template <class T>
        requires std::is_base_of_v<Object, T>
    static void Write(File& file, T* const& object) {
        file.WriteObject(object);
    }
    template <class T>
    static void Write(File& file, const SmartPointer<T>& object) {
        file.WriteObject(object.Get());
    }
    template <class T>
        requires std::is_base_of_v<Object, T>
    static bool Read(File& file, T*& object) {
        Object* read = file.ReadObject();
        if (file.Failed()) return false;
        T* typed = dynamic_cast<T*>(read);
        if (read && !typed && kOther == OtherClass::kFailsTheStream) {
            file.SetFailed();
            return false;
        }
        object = typed;
        return true;
    }
    template <class T>
    static bool Read(File& file, SmartPointer<T>& object) {
        T* typed = nullptr;
        if (!Read(file, typed)) return false;
        object = typed;
        return true;
    }
};

// A list field stored as its count and its elements (see the top of this file).
template <class List>
struct Counted {
    List& list;
    int32_t maximum;
    int64_t leastBytes;
};
template <class List>
Counted<List> CountedList(List& list, int32_t maximum, int64_t leastBytes = 1) {
    return Counted<List>{list, maximum, leastBytes};
}

// Whether a list element read back is a null reference, which the list leaves out.
template <class T>
bool IsNullReference(const T&) {
    return false;
}
template <class T>
bool IsNullReference(T* const& object) {
    return object == nullptr;
}
template <class T>
bool IsNullReference(const SmartPointer<T>& object) {
    return !object;
}

// A scalar field that readers rely on to lie within [least, most] (a count of a fixed array, an
// index): a stored value outside fails the stream where it is read.
template <class T>
struct Bounded {
    T& field;
    std::remove_const_t<T> least, most;
};
template <class T>
Bounded<T> Within(T& field, std::remove_const_t<T> least, std::remove_const_t<T> most) {
    return Bounded<T>{field, least, most};
}

// A stored field that a copy of its object does not take: a field (T a reference) or a Counted list.
template <class T>
struct Uncopied {
    T field;
};
template <class T>
Uncopied<T&> NotCopied(T& field) {
    return Uncopied<T&>{field};
}
template <class List>
Uncopied<Counted<List>> NotCopied(Counted<List> counted) {
    return Uncopied<Counted<List>>{counted};
}

// A struct that walks its own fields for the walker.
template <class T, class Walker>
concept WalksItsFields = requires(T& part, Walker& walk) {
    { std::remove_const_t<T>::WalkStored(part, walk) } -> std::same_as<bool>;
};

// Walks each element of a fixed array in order.
template <class Walker, class T, size_t N>
bool WalkEach(Walker& walk, T (&items)[N]) {
    for (T& item : items)
        if (!walk(item)) return false;
    return true;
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
        requires WalksItsFields<const T, FieldWriter>
    bool operator()(const T& part) {
        return T::WalkStored(part, *this);
    }
    template <class List>
    bool operator()(Counted<List> counted) {
        m_file.WriteValue<int32_t>(static_cast<int32_t>(counted.list.size()));
        for (const auto& element : counted.list) (*this)(element);
        return true;
    }
    template <class T>
    bool operator()(Uncopied<T> uncopied) {
        return (*this)(uncopied.field);
    }
    template <class T>
    bool operator()(Bounded<T> bounded) {
        return (*this)(bounded.field);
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
        requires WalksItsFields<T, FieldStager>
    bool operator()(T& part) {
        return T::WalkStored(part, *this);
    }
    template <class List>
    bool operator()(Counted<List> counted) {
        auto staged = std::make_unique<Staged<List>>(counted.list);
        int32_t count = 0;
        if (!m_file.ReadCount(count, counted.maximum, counted.leastBytes)) return false;
        for (int32_t i = 0; i < count; ++i) {
            typename List::value_type element{};
            if (!ReadElement(element)) return false;
            if (!IsNullReference(element)) staged->value.push_back(std::move(element));
        }
        m_staged.push_back(std::move(staged));
        return true;
    }
    template <class T>
    bool operator()(Uncopied<T> uncopied) {
        return (*this)(uncopied.field);
    }
    template <class T>
    bool operator()(Bounded<T> bounded) {
        if (!(*this)(bounded.field)) return false;
        const T& value = (*this)[bounded.field];
        if (value >= bounded.least && value <= bounded.most) return true;
        m_file.SetFailed();
        return false;
    }

    // The stream read, for a check that refuses what it staged to fail.
    File& GetFile() const { return m_file; }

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
    // A list element is read whole before it joins its staged list.
    template <class T>
    bool ReadElement(T& element) {
        if constexpr (WalksItsFields<T, FieldStager>) {
            FieldStager fields(m_file);
            if (!T::WalkStored(element, fields)) return false;
            fields.Commit();
            return true;
        } else {
            return Codec::Read(m_file, element) && !m_file.Failed();
        }
    }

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

// The stored form of a struct whose walk of its own (see the top of this file) is all of it, and
// reading it back whole: false, with the file failed and the struct as it was, when the stream did
// not hold all of it.
template <class Codec, class T>
void SaveFields(File& file, const T& part) {
    FieldWriter<Codec> writer(file);
    T::WalkStored(part, writer);
}
template <class Codec, class T>
bool LoadFields(File& file, T& part) {
    FieldStager<Codec> staged(file);
    if (!T::WalkStored(part, staged)) return false;
    staged.Commit();
    return true;
}

// Copies the fields of one walk into those of another walk over an object of the same class, field
// by field in the walk's order, leaving the Uncopied ones:
//     FieldCopier copy;  WalkStored(source, copy.From());  WalkStored(target, copy.Into());
// (CopyWalkedFields below says it in one line).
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
            requires WalksItsFields<const T, Sources>
        bool operator()(const T& part) {
            return T::WalkStored(part, *this);
        }
        template <class List>
        bool operator()(Counted<List> counted) {
            m_fields.push_back(&counted.list);
            return true;
        }
        template <class T>
        bool operator()(Uncopied<T>) {
            return true;
        }
        template <class T>
        bool operator()(Bounded<T> bounded) {
            return (*this)(bounded.field);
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
            requires WalksItsFields<T, Targets>
        bool operator()(T& part) {
            return T::WalkStored(part, *this);
        }
        template <class List>
        bool operator()(Counted<List> counted) {
            counted.list = *static_cast<const std::remove_const_t<List>*>(m_sources.m_fields[m_next++]);
            return true;
        }
        template <class T>
        bool operator()(Uncopied<T>) {
            return true;
        }
        template <class T>
        bool operator()(Bounded<T> bounded) {
            return (*this)(bounded.field);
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

// Copies what walk(object, walker) walks of `source` into `target`, an object of the same class,
// leaving the uncopied fields; a copy constructor's
//     Core::CopyWalkedFields(other, *this, [](auto& o, auto& walk) { return WalkStored(o, walk); });
template <class T, class Walk>
void CopyWalkedFields(const T& source, T& target, Walk walk) {
    FieldCopier copy;
    walk(source, copy.From());
    FieldCopier::Targets into = copy.Into();
    walk(target, into);
}

}  // namespace Core
