#pragma once
// Core::SmartPointer: the intrusive counted handle of Core::Object and its subclasses. Copying adds a
// reference; dropping or overwriting releases one, and the last release destroys the object.

#include <utility>

#include "core/Core_Object.h"

namespace Core {

template <class T>
class SmartPointer {
public:
    SmartPointer() = default;
    SmartPointer(std::nullptr_t) {}
    SmartPointer(T* object) : m_object(object) { Acquire(); }
    SmartPointer(const SmartPointer& other) : m_object(other.m_object) { Acquire(); }
    SmartPointer(SmartPointer&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    template <class U>
    SmartPointer(const SmartPointer<U>& other) : m_object(other.Get()) { Acquire(); }
    ~SmartPointer() { ReleaseHeld(); }

    SmartPointer& operator=(const SmartPointer& other) { return Assign(other.m_object); }
    SmartPointer& operator=(SmartPointer&& other) noexcept {
        if (this != &other) {
            ReleaseHeld();
            m_object = std::exchange(other.m_object, nullptr);
        }
        return *this;
    }
    SmartPointer& operator=(T* object) { return Assign(object); }
    SmartPointer& operator=(std::nullptr_t) { return Assign(nullptr); }

    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    void Reset() { Assign(nullptr); }

    friend bool operator==(const SmartPointer& a, const SmartPointer& b) { return a.m_object == b.m_object; }
    friend bool operator==(const SmartPointer& a, const T* b) { return a.m_object == b; }
    friend bool operator==(const SmartPointer& a, std::nullptr_t) { return a.m_object == nullptr; }

private:
    void Acquire() {
        if (m_object) static_cast<Object*>(m_object)->AddReference();
    }
    void ReleaseHeld() {
        if (m_object) static_cast<Object*>(std::exchange(m_object, nullptr))->Release();
    }
    // Assigning the object already held changes nothing; the new object is acquired before the old
    // one is released so that a chain of owners cannot destroy it in between.
    SmartPointer& Assign(T* object) {
        if (object == m_object) return *this;
        T* old = m_object;
        m_object = object;
        Acquire();
        if (old) static_cast<Object*>(old)->Release();
        return *this;
    }

    T* m_object = nullptr;
};

template <class T, class U>
SmartPointer<T> StaticPointerCast(const SmartPointer<U>& p) {
    return SmartPointer<T>(static_cast<T*>(p.Get()));
}

}  // namespace Core
