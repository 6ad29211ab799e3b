/*
 * Each ClassRegistration adds itself to one shared map as it is constructed, and CreateObject
 * later finds the name there and calls the stored function.
 */
#include "core/Core_ClassRegistry.h"

#include <cstring>

ClassRegistration::ClassRegistration(const char* name_, ClassCreateFunction create_) : name(name_), create(create_) {
    ClassRegistry::GetInstance().Register(*this);
}

ClassRegistry& ClassRegistry::GetInstance() {
    // Built on the first call, so registrations in different source files can run in any static
    // initialisation order.
    static ClassRegistry registry;
    return registry;
}

bool ClassRegistry::NameLess::operator()(const std::string& a, const std::string& b) const {
    // Case-sensitive byte order, which GetNames also returns: "Zed" (90) comes before "apple"
    // (97).
    return std::strcmp(a.c_str(), b.c_str()) < 0;
}

void ClassRegistry::Register(const ClassRegistration& registration) {
    // CreateObject calls create unchecked, so a null one must not get in.
    if (!registration.name || !registration.create) return;
    m_classes.emplace(registration.name, registration);
}

Core::Object* ClassRegistry::CreateObject(const char* name) const {
    if (!name) return nullptr;
    auto it = m_classes.find(name);
    return it == m_classes.end() ? nullptr : it->second.create();
}

bool ClassRegistry::IsRegistered(const char* name) const { return name && m_classes.count(name) != 0; }

std::vector<std::string> ClassRegistry::GetNames() const {
    std::vector<std::string> names;
    names.reserve(m_classes.size());
    for (const auto& entry : m_classes) names.push_back(entry.first);
    return names;
}
