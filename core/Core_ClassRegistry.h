#pragma once
// The class registry: class name to creation function. It turns a stored or received class name back
// into an object (object stream, network layer). Every serialisable class registers itself during
// static initialisation with LUD_REGISTER_CLASS; a name already present keeps its first record.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "core/Core_Object.h"

using ClassCreateFunction = Core::Object* (*)();

struct ClassRegistration {
    ClassRegistration(const char* name, ClassCreateFunction create);

    const char* name;
    ClassCreateFunction create;
};

class ClassRegistry {
public:
    static ClassRegistry& GetInstance();

    // A new object of the registered class with count 0, or null for an unknown name.
    Core::Object* CreateObject(const char* name) const;
    bool IsRegistered(const char* name) const;
    std::size_t GetCount() const { return m_classes.size(); }
    std::vector<std::string> GetNames() const;

    // Used by ClassRegistration; keeps the first record of a name.
    void Register(const ClassRegistration& registration);

private:
    ClassRegistry() = default;
    struct NameLess {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    std::map<std::string, ClassRegistration, NameLess> m_classes;
};

#define LUD_REGISTRY_CONCAT2(a, b) a##b
#define LUD_REGISTRY_CONCAT(a, b) LUD_REGISTRY_CONCAT2(a, b)

// Defines the operations declared by LUD_CLASS(Type) and registers Type under Name.
#define LUD_REGISTER_CLASS(Type, Name)                                                          \
    const char* Type::GetClassName() const { return Name; }                                     \
    int Type::GetClassSize() const { return static_cast<int>(sizeof(Type)); }                   \
    ::Core::Object* Type::Create() { return LUD_NEW Type(); }                                   \
    static ClassRegistration LUD_REGISTRY_CONCAT(s_classRegistration_, __LINE__)(Name, &Type::Create)
