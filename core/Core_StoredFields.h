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
// stager take as the field itself. The four walkers share FieldWalk, which walks the lists, parts,
// bounded and uncopied fields alike for each, and the copier stops the program, named, where the
// target's walk does not match the source's field for field. A walk that serves a const object for Save and a copy's source
// is a static member template over the object:
//     template <class Self, class Walker> static bool WalkStored(Self& o, Walker& walk);
// What a stored form holds that is no field of the object (a value its parts keep, a count of a
// list made afresh) is walked in a struct of the loader's, read with the rest and taken after Commit.
// A struct with a walk of its own, a static WalkStored(Self&, Walker&) as above, is walked as its
// fields, as a field and as the element of a list alike.

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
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

template <class T>
inline constexpr bool kIsCounted = false;
template <class List>
inline constexpr bool kIsCounted<Counted<List>> = true;
template <class T>
inline constexpr bool kIsUncopied = false;
template <class T>
inline constexpr bool kIsUncopied<Uncopied<T>> = true;
template <class T>
inline constexpr bool kIsBounded = false;
template <class T>
inline constexpr bool kIsBounded<Bounded<T>> = true;

// Whether a walker takes the fields walked as Uncopied (the writer, the stager) or leaves them (the
// copier).
enum class UncopiedFields { kTaken, kLeft };

// What every walker does alike, written once: a struct with a walk of its own is walked as its
// fields, a Bounded value as its field, an Uncopied one as its field or not at all. The walker
// (derived from FieldWalk<itself>) says what it does with a field, Field(field), and with a list,
// ListField(counted); it may replace Bound(bounded), which walks the bounded field as any other.
// Fields are numbered in the walk's order, each list one field and a struct walked as its fields:
// FieldIndex() is the number of the field being walked.
template <class Walker, UncopiedFields kUncopied = UncopiedFields::kTaken>
class FieldWalk {
public:
    template <class T>
    bool operator()(T&& walked) {
        using Walked = std::remove_cvref_t<T>;
        // A value made for the walk is walked as a constant: a writer takes it, a reader cannot.
        using Field = std::conditional_t<std::is_lvalue_reference_v<T>, std::remove_reference_t<T>, const Walked>;
        if constexpr (kIsCounted<Walked>) {
            return Self().ListField(Numbered(walked));
        } else if constexpr (kIsUncopied<Walked>) {
            if constexpr (kUncopied == UncopiedFields::kLeft) return Left();
            else return (*this)(walked.field);
        } else if constexpr (kIsBounded<Walked>) {
            return Self().Bound(walked);
        } else if constexpr (WalksItsFields<Field, Walker>) {
            Field& part = walked;
            return Walked::WalkStored(part, Self());
        } else {
            Field& field = walked;
            return Self().Field(Numbered(field));
        }
    }

    size_t FieldIndex() const { return m_next - 1; }

protected:
    template <class T>
    bool Bound(Bounded<T> bounded) {
        return (*this)(bounded.field);
    }

private:
    Walker& Self() { return static_cast<Walker&>(*this); }
    template <class T>
    T& Numbered(T& walked) {
        ++m_next;
        return walked;
    }
    bool Left() {
        ++m_next;
        return true;
    }

    size_t m_next = 0;
};

// A stream told where a FieldWriter writes each field, for tests that name the field two stored forms
// differ in: a writer on a File whose GetFieldsObserver() names one tells it when its walk begins and
// ends and when each field (numbered as FieldWalk numbers them) begins and ends; the stream knows the
// offsets. A nested writer (an object's Save inside a field) tells it within the field.
class WrittenFieldsObserver {
public:
    virtual void WalkBegins() = 0;
    virtual void WalkEnds() = 0;
    virtual void FieldBegins(size_t index, const std::type_info& type) = 0;
    virtual void FieldEnds() = 0;

protected:
    ~WrittenFieldsObserver() = default;
};

template <class Codec>
class FieldWriter : public FieldWalk<FieldWriter<Codec>> {
public:
    explicit FieldWriter(File& file) : m_file(file), m_observer(file.GetFieldsObserver()) {
        if (m_observer) m_observer->WalkBegins();
    }
    FieldWriter(const FieldWriter&) = delete;
    FieldWriter& operator=(const FieldWriter&) = delete;
    ~FieldWriter() {
        if (m_observer) m_observer->WalkEnds();
    }

private:
    friend class FieldWalk<FieldWriter>;

    template <class T>
    bool Field(const T& field) {
        const Observed observed(*this, typeid(T));
        Codec::Write(m_file, field);
        return true;
    }
    template <class List>
    bool ListField(Counted<List> counted) {
        const Observed observed(*this, typeid(std::remove_const_t<List>));
        m_file.WriteValue<int32_t>(static_cast<int32_t>(counted.list.size()));
        for (const auto& element : counted.list) WriteElement(element);
        return true;
    }
    template <class T>
    void WriteElement(const T& element) {
        if constexpr (WalksItsFields<const T, FieldWriter>) {
            FieldWriter fields(m_file);
            T::WalkStored(element, fields);
        } else {
            Codec::Write(m_file, element);
        }
    }

    // The observer told of a field's bytes, around their writing.
    struct Observed {
        Observed(FieldWriter& writer, const std::type_info& type) : observer(writer.m_observer) {
            if (observer) observer->FieldBegins(writer.FieldIndex(), type);
        }
        ~Observed() {
            if (observer) observer->FieldEnds();
        }
        WrittenFieldsObserver* observer;
    };

    File& m_file;
    WrittenFieldsObserver* m_observer;
};

template <class Codec>
class FieldStager : public FieldWalk<FieldStager<Codec>> {
public:
    explicit FieldStager(File& file) : m_file(file) {}

    // The stream read, for a check that refuses what it staged to fail.
    File& GetFile() const { return m_file; }

    // The value read for a field of the walk, to check or amend before Commit.
    template <class T>
    T& operator[](T& field) {
        for (const std::unique_ptr<Staged>& staged : m_staged)
            if (staged->Target() == &field) return static_cast<StagedValue<T>&>(*staged).value;
        return field;  // not walked: nothing staged to amend
    }

    // Every staged value into its field, in the walk's order.
    void Commit() {
        for (const std::unique_ptr<Staged>& staged : m_staged) staged->Commit();
        m_staged.clear();
    }

private:
    friend class FieldWalk<FieldStager>;

    // Reads the field's stored value beside it; false, and the walk stops, once the stream fails.
    template <class T>
    bool Field(T& field) {
        auto staged = std::make_unique<StagedValue<T>>(field);
        if (!Codec::Read(m_file, staged->value) || m_file.Failed()) return false;
        m_staged.push_back(std::move(staged));
        return true;
    }
    template <class List>
    bool ListField(Counted<List> counted) {
        auto staged = std::make_unique<StagedValue<List>>(counted.list);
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
    bool Bound(Bounded<T> bounded) {
        if (!(*this)(bounded.field)) return false;
        const T& value = (*this)[bounded.field];
        if (value >= bounded.least && value <= bounded.most) return true;
        m_file.SetFailed();
        return false;
    }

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

    struct Staged {
        virtual ~Staged() = default;
        virtual const void* Target() const = 0;
        virtual void Commit() = 0;
    };
    template <class T>
    struct StagedValue final : Staged {
        explicit StagedValue(T& f) : field(f) {}
        const void* Target() const override { return &field; }
        void Commit() override { field = std::move(value); }
        T& field;
        T value{};
    };

    File& m_file;
    std::vector<std::unique_ptr<Staged>> m_staged;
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

// The name of a type as the source spells it ("Math::Vector2D"), for messages.
std::string TypeName(const std::type_info& type);

// Copies the fields of one walk into those of another walk over an object of the same class, field
// by field in the walk's order, leaving the Uncopied ones:
//     FieldCopier copy;  WalkStored(source, copy.From());  WalkStored(target, copy.Into());
// (CopyWalkedFields below says it in one line, and names the class in a fault). The two walks are
// one list, so each field of the target takes the slot the source's walk filled at its place, of
// its own type. A slot of another type, a target walk longer or shorter than the source's would
// copy bytes of one type into another: a fault of the walk's code, never of the objects copied. It
// is named on standard error (the class, the field by its number and type, the slot) and stops the
// program, in every build: a check of a type and a count a field costs a copy next to nothing.
class FieldCopier {
    struct Slot {
        const void* field;
        const std::type_info* type;
        size_t index;  // of the field in the walk, the uncopied ones counted
    };

public:
    class Targets;
    class Sources : public FieldWalk<Sources, UncopiedFields::kLeft> {
    private:
        friend class FieldWalk<Sources, UncopiedFields::kLeft>;
        friend class Targets;
        template <class T>
        bool Field(const T& field) {
            m_slots.push_back({&field, &typeid(T), FieldIndex()});
            return true;
        }
        template <class List>
        bool ListField(Counted<List> counted) {
            m_slots.push_back({&counted.list, &typeid(std::remove_const_t<List>), FieldIndex()});
            return true;
        }
        std::vector<Slot> m_slots;
    };

    // What a fault names the copied class by: the type whose walk it is and, for an object, the class
    // it is registered as.
    struct Copied {
        const std::type_info* walked;
        const Object* object;
    };

    class Targets : public FieldWalk<Targets, UncopiedFields::kLeft> {
    public:
        Targets(const Sources& sources, Copied copied) : m_sources(sources), m_copied(copied) {}

        // Stops the program, named, unless the walk took every slot the source's walk filled.
        void Finish() const {
            if (m_taken != m_sources.m_slots.size()) Fault(m_sources.m_slots[m_taken].index, nullptr);
        }

    private:
        friend class FieldWalk<Targets, UncopiedFields::kLeft>;
        template <class T>
        bool Field(T& field) {
            field = *static_cast<const T*>(Take(typeid(T)));
            return true;
        }
        template <class List>
        bool ListField(Counted<List> counted) {
            using Plain = std::remove_const_t<List>;
            counted.list = *static_cast<const Plain*>(Take(typeid(Plain)));
            return true;
        }
        const void* Take(const std::type_info& type) {
            if (m_taken >= m_sources.m_slots.size() || *m_sources.m_slots[m_taken].type != type)
                Fault(FieldIndex(), &type);
            return m_sources.m_slots[m_taken++].field;
        }
        // type: that of the target's field, none when the target's walk ended before the source's.
        [[noreturn]] void Fault(size_t field, const std::type_info* type) const;

        const Sources& m_sources;
        Copied m_copied;
        size_t m_taken = 0;
    };

    Sources& From() { return m_sources; }
    Targets Into(Copied copied = Copied{}) const { return Targets(m_sources, copied); }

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
    FieldCopier::Copied copied{&typeid(T), nullptr};
    if constexpr (std::is_base_of_v<Object, T>) copied.object = &source;
    FieldCopier::Targets into = copy.Into(copied);
    walk(target, into);
    into.Finish();
}

}  // namespace Core
