/*
 * Checks the class registry through its shared instance: creation by exact name, two registrations
 * competing for one name, and the order of the listed names. The competing pair is set up at
 * namespace scope, before the tests run.
 */
#include <gtest/gtest.h>

#include "core/Core_ClassRegistry.h"
#include "core/Core_SmartPointer.h"

namespace {
class First : public Core::Object {
    LUD_CLASS(First)
};
LUD_REGISTER_CLASS(First, "Test::Duplicate");

// Makes a plain Object, which reports "Object", so the class name read back in
// FirstRegistrationWins tells which registration was used.
Core::Object* CreateSecond() { return LUD_NEW Core::Object(); }
// Must stay below the macro: statics in one source file are initialized in the order they are
// defined.
ClassRegistration s_second("Test::Duplicate", &CreateSecond);
}  // namespace

TEST(ClassRegistry, CreatesRegisteredClassesByExactName) {
    ClassRegistry& registry = ClassRegistry::GetInstance();
    Core::Object* raw = registry.CreateObject("Object");
    ASSERT_NE(raw, nullptr);
    // Nothing owns the new object until the handle below takes it.
    EXPECT_EQ(raw->GetReferenceCount(), 0);
    Core::SmartPointer<Core::Object> object(raw);
    EXPECT_STREQ(object->GetClassName(), "Object");
    EXPECT_EQ(registry.CreateObject("object"), nullptr);
    EXPECT_EQ(registry.CreateObject("OBJECT"), nullptr);
    EXPECT_EQ(registry.CreateObject(""), nullptr);
    EXPECT_EQ(registry.CreateObject(nullptr), nullptr);
}

TEST(ClassRegistry, FirstRegistrationWins) {
    Core::SmartPointer<Core::Object> object(ClassRegistry::GetInstance().CreateObject("Test::Duplicate"));
    ASSERT_TRUE(object);
    EXPECT_STREQ(object->GetClassName(), "Test::Duplicate");
    EXPECT_EQ(object->GetClassSize(), static_cast<int>(sizeof(First)));
}

TEST(ClassRegistry, NamesAreInByteOrder) {
    std::vector<std::string> names = ClassRegistry::GetInstance().GetNames();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_TRUE(ClassRegistry::GetInstance().IsRegistered("Object"));
}
