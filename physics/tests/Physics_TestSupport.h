#pragma once
// Shared fixture of the physics tests: the process-wide values start from their initial settings in
// every test, so no test sees another's scale, step or position mode.

#include <gtest/gtest.h>

#include "core/Core_File.h"
#include "physics/Physics_Globals.h"

namespace Physics2D::Testing {

inline void ResetGlobals() { Globals::Snapshot{}.Restore(); }

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobals(); }
    void TearDown() override { ResetGlobals(); }
};

// Writes `object` to a fresh memory file and reads it back through the object stream.
template <class T>
Core::SmartPointer<T> RoundTrip(Core::Object* object) {
    Core::MemoryFile out;
    out.WriteObject(object);
    Core::MemoryFile in(out.GetData(), out.GetSize());
    Core::SmartPointer<Core::Object> read(in.ReadObject());
    if (in.Failed()) return nullptr;
    return Core::SmartPointer<T>(dynamic_cast<T*>(read.Get()));
}

}  // namespace Physics2D::Testing
