#pragma once
// Stored-form helpers shared by the physics classes: vectors as two floats, and object references
// that must be of an expected class.

#include "core/Core_File.h"
#include "core/Core_SmartPointer.h"
#include "math/Math_Vector2D.h"

namespace Physics2D {

inline void WriteVector(Core::File& file, const Math::Vector2D& v) {
    file.WriteValue(v.x);
    file.WriteValue(v.y);
}

inline bool ReadVector(Core::File& file, Math::Vector2D& v) {
    Math::Vector2D read;
    if (!file.ReadValue(read.x) || !file.ReadValue(read.y)) return false;
    v = read;
    return true;
}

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

}  // namespace Physics2D
