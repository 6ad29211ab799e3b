/*
 * Words the message that ends the program when the two walks of a field copy disagree, with type
 * names demangled for reading.
 */
#include "core/Core_StoredFields.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>

namespace Core {

std::string TypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // Falls back to the mangled name on failure. The text is copied before free releases the
    // demangler's buffer, and free accepts null.
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

void FieldCopier::Targets::Fault(size_t field, const std::type_info* type) const {
    std::string copied = m_copied.walked ? TypeName(*m_copied.walked) : std::string("a walk");
    if (m_copied.object) copied += std::string(" (of a ") + m_copied.object->GetClassName() + ")";
    const std::vector<Slot>& slots = m_sources.m_slots;
    const auto count = [](size_t n) { return std::to_string(n) + (n == 1 ? " slot" : " slots"); };
    std::string fault;
    // Finish passes no type, and only while m_taken is below the slot count, so slots[m_taken]
    // exists. The next branch must precede the last, which indexes the same slot.
    if (!type) {
        fault = "the target's walk took " + std::to_string(m_taken) + " of the source's " + count(slots.size()) +
                " and ended before the source's field " + std::to_string(field) + " (" +
                TypeName(*slots[m_taken].type) + ")";
    } else if (m_taken >= slots.size()) {
        fault = "field " + std::to_string(field) + " (" + TypeName(*type) + ") has no slot: the source's walk filled " +
                count(slots.size());
    } else {
        // Field and slot numbers can differ, since an uncopied field is numbered but fills no
        // slot: if field 0 is uncopied, field 1 takes slot 0.
        fault = "field " + std::to_string(field) + " (" + TypeName(*type) + ") was given slot " +
                std::to_string(m_taken) + ", filled by the source's field " + std::to_string(slots[m_taken].index) +
                " (" + TypeName(*slots[m_taken].type) + ")";
    }
    std::fprintf(stderr, "Core::FieldCopier: copying %s, %s\n", copied.c_str(), fault.c_str());
    std::abort();
}

}  // namespace Core
