/*
 * Checks how handles and the objects they point to share one reference count kept inside the
 * object. Probe and Link add to a counter owned by the test when they are destroyed, so a test can
 * see both when an object goes and that it goes only once. The later tests cover what copying,
 * assigning and cloning an object do to that count.
 */
#include <gtest/gtest.h>

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"

namespace {
// Counts destructions so handle rules can be checked.
class Probe : public Core::Object {
public:
    explicit Probe(int* destroyed) : m_destroyed(destroyed) {}
    ~Probe() override { ++*m_destroyed; }

private:
    // Points at a local of the test, which must be declared before the handles so that it outlives
    // them.
    int* m_destroyed;
};
}  // namespace

TEST(SmartPointer, LastReleaseDestroysOnce) {
    int destroyed = 0;
    {
        Core::SmartPointer<Probe> a(LUD_NEW Probe(&destroyed));
        EXPECT_EQ(a->GetReferenceCount(), 1);
        Core::SmartPointer<Probe> b = a;
        EXPECT_EQ(a->GetReferenceCount(), 2);
        // The count falls from 2 to 1 here, so the object lives until a leaves the block.
        b = nullptr;
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(SmartPointer, SelfAssignmentKeepsTheObject) {
    int destroyed = 0;
    Core::SmartPointer<Probe> a(LUD_NEW Probe(&destroyed));
    Probe* raw = a.Get();
    // Releasing the old object before holding the new one would take the count from 1 to 0 and
    // destroy it.
    a = raw;
    const Core::SmartPointer<Probe>& alias = a;
    a = alias;
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(a->GetReferenceCount(), 1);
}

TEST(SmartPointer, MoveTransfersWithoutCounting) {
    int destroyed = 0;
    Core::SmartPointer<Probe> a(LUD_NEW Probe(&destroyed));
    Core::SmartPointer<Probe> b(std::move(a));
    EXPECT_FALSE(a);
    EXPECT_EQ(b->GetReferenceCount(), 1);
    Core::SmartPointer<Core::Object> base = b;
    EXPECT_EQ(b->GetReferenceCount(), 2);
}

// A node that holds the next one, which nothing else holds.
class Link : public Core::Object {
public:
    explicit Link(int* destroyed) : m_destroyed(destroyed) {}
    ~Link() override { ++*m_destroyed; }
    Core::SmartPointer<Link> next;

private:
    int* m_destroyed;
};

// Moving a handle along a chain onto an object that only the old one holds keeps it: the new object
// is held before the old one goes.
TEST(SmartPointer, AssigningWhatOnlyTheOldObjectHoldsKeepsIt) {
    int destroyed = 0;
    Core::SmartPointer<Link> head(LUD_NEW Link(&destroyed));
    head->next = LUD_NEW Link(&destroyed);
    Link* second = head->next.Get();
    // The second link goes from 1 to 2, then the first is destroyed and its next handle brings the
    // second back to 1.
    head = second;
    EXPECT_EQ(destroyed, 1);
    ASSERT_EQ(head.Get(), second);
    EXPECT_EQ(head->GetReferenceCount(), 1);
    head = nullptr;
    EXPECT_EQ(destroyed, 2);
}

TEST(Object, CopyStartsUnshared) {
    Core::SmartPointer<Core::Object> original(LUD_NEW Core::Object());
    Core::SmartPointer<Core::Object> second = original;
    // The original's count is 2, but no handle holds the copy, so its own count begins at 0.
    Core::Object copy(*original);
    EXPECT_EQ(copy.GetReferenceCount(), 0);
    Core::Object assigned;
    assigned = *original;
    EXPECT_EQ(assigned.GetReferenceCount(), 0);
}

TEST(Object, RootOperations) {
    Core::SmartPointer<Core::Object> object(Core::Object::Create());
    EXPECT_STREQ(object->GetClassName(), "Object");
    EXPECT_EQ(object->GetClassSize(), static_cast<int>(sizeof(Core::Object)));
    EXPECT_EQ(object->GetScript(), nullptr);
    Core::SmartPointer<Core::Object> clone(object->Clone());
    EXPECT_NE(clone.Get(), object.Get());
    EXPECT_EQ(clone->GetReferenceCount(), 1);
}
