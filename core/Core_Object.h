#pragma once
// Core::Object: the reference-counted root of every engine and game class. Objects are shared through
// Core::SmartPointer, saved and loaded field by field through Core::File, and created by class name
// through the class registry.

#include <cstddef>
#include <cstdint>

#include "core/Core_Memory.h"

struct lua_State;
class LuaScript;

namespace Core {

class File;

class Base {};

class Object : public Base {
public:
    Object() = default;
    // A copy starts unshared, whatever the count of its source.
    Object(const Object&) : Base() {}
    Object& operator=(const Object&) { return *this; }

    virtual LuaScript* GetScript();
    // Pushes a userdata holding this object's address with the metatable of its script class.
    virtual void PushToLua(lua_State* state);
    virtual ~Object();
    virtual Object* Clone() const;
    virtual void Save(File& file);
    virtual void Load(File& file);
    virtual const char* GetClassName() const;
    virtual int GetClassSize() const;

    void AddReference() { ++m_referenceCount; }
    // Drops one reference; the last one destroys the object. Inline: handles are copied and
    // dropped in the hot loops, and the count rarely reaches 0 there.
    void Release() {
        if (--m_referenceCount == 0) Destroy();
    }
    int GetReferenceCount() const { return m_referenceCount; }

    static Object* Create();

    // Small objects come from the pool; the size passed back on release names the size class.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const char* file, int line);
    static void operator delete(void* p, std::size_t size);
    // Runs only when a constructor throws inside a file-and-line new-expression: it is not told the
    // size, so the block stays allocated and out of use.
    static void operator delete(void* p, const char* file, int line);

    // Marks that a script may hold a userdata naming this object: the destructor then tells the
    // script host (see SetScriptObjectHooks).
    void NoteScriptReference() { m_pushedToScript = true; }

private:
    // The last release's delete, kept out of line.
    void Destroy();

    int32_t m_referenceCount = 0;
    bool m_pushedToScript = false;  // a script may hold a userdata naming this object
};

// The shared body of PushToLua overrides: a userdata holding `object` with the registry metatable
// `scriptName`.
void PushObjectToLua(lua_State* state, Object* object, const char* scriptName);

// The script host replaces the plain push with one that keeps one userdata per object, and is told
// when a pushed object is destroyed so that a userdata a script kept stops naming freed memory.
using ScriptPushHook = void (*)(lua_State* state, Object* object, const char* scriptName);
using ScriptForgetHook = void (*)(Object* object);
void SetScriptObjectHooks(ScriptPushHook push, ScriptForgetHook forget);

}  // namespace Core

// Declares the class-name, class-size and creation operations of a registered class; the matching
// LUD_REGISTER_CLASS in its source file defines them and enters the class into the registry.
#define LUD_CLASS(Type)                                 \
public:                                                 \
    const char* GetClassName() const override;          \
    int GetClassSize() const override;                  \
    static ::Core::Object* Create();                    \
                                                        \
private:
