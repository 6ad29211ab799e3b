#pragma once
// Stored-form helpers shared by the physics classes: object references that must be of an expected
// class, the codec of their field lists (core/Core_StoredFields.h), and the save and all-or-nothing
// load of a walk of fields.

#include "core/Core_File.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_StoredFields.h"
#include "math/Math_StoredFields.h"

namespace Physics2D {

// Marks an object whose Load is under way on this thread. A stored form can name such an object
// again by its id (itself, or an object that contains it) while nobody holds it yet. Our own stored
// forms never do, so such a reference is refused, and without taking a handle: a handle dropped
// later would destroy the object under its own Load.
class LoadScope {
public:
    explicit LoadScope(const Core::Object* object) : m_previous(s_innermost), m_object(object) { s_innermost = this; }
    ~LoadScope() { s_innermost = m_previous; }
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;

    static bool IsLoading(const Core::Object* object) {
        for (const LoadScope* scope = s_innermost; scope; scope = scope->m_previous)
            if (scope->m_object == object) return true;
        return false;
    }

private:
    static inline thread_local const LoadScope* s_innermost = nullptr;
    const LoadScope* m_previous;
    const Core::Object* m_object;
};

// Reads one object reference into `out` when it is null (and allowed) or of class T; anything else
// fails the file. A refused or half-loaded object is held and dropped, so it is freed, not leaked.
template <class T>
bool ReadObjectAs(Core::File& file, Core::SmartPointer<T>& out, bool allowNull = true) {
    Core::Object* object = file.ReadObject();
    if (object && LoadScope::IsLoading(object)) {
        file.SetFailed();
        return false;
    }
    T* typed = dynamic_cast<T*>(object);
    if (!file.Failed() && (typed || (!object && allowNull))) {
        out = typed;
        return true;
    }
    file.SetFailed();
    const Core::SmartPointer<Core::Object> dropped(object);
    return false;
}

// The math types of a field list, and references to objects read as ReadObjectAs reads them: null or
// of the field's class, anything else fails the stream. A class's own codec derives from it.
struct PhysicsCodec : Math::MathCodec {
    using MathCodec::Read;
    using MathCodec::Write;
    template <class T>
    static void Write(Core::File& file, const Core::SmartPointer<T>& object) {
        file.WriteObject(object.Get());
    }
    template <class T>
    static bool Read(Core::File& file, Core::SmartPointer<T>& object) {
        return ReadObjectAs(file, object);
    }
};

// Writes the fields that walk(writer) walks.
template <class Codec = PhysicsCodec, class Walk>
void SaveWalked(Core::File& file, Walk walk) {
    Core::FieldWriter<Codec> writer(file);
    walk(writer);
}

struct AcceptStaged {
    template <class Stager>
    bool operator()(Stager&) const {
        return true;
    }
};

// Reads the fields that walk(stager) walks into `object`, all of them or none: a stream that fails
// part way, or whose values `check` (given the stager, see FieldStager::operator[]) refuses, fails
// and changes nothing. True once the values are taken.
template <class Codec = PhysicsCodec, class Walk, class Check = AcceptStaged>
bool LoadWalked(Core::File& file, const Core::Object* object, Walk walk, Check check = {}) {
    const LoadScope scope(object);
    Core::FieldStager<Codec> staged(file);
    if (!walk(staged)) return false;
    if (!check(staged)) {
        file.SetFailed();
        return false;
    }
    staged.Commit();
    return true;
}

}  // namespace Physics2D
