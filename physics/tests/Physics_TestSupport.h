#pragma once
// Shared fixture of the physics tests: the process-wide values start from their initial settings in
// every test, so no test sees another's scale, step or position mode.

#include <gtest/gtest.h>

#include "core/Core_File.h"
#include "math/Math_Vector2D.h"
#include "physics/Physics_Globals.h"

namespace Physics2D::Testing {

inline void ResetGlobals() { Globals::Snapshot{}.Restore(); }

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobals(); }
    void TearDown() override { ResetGlobals(); }
};

// The values of one seed's objects, each asked for once: exact in binary, never 0 or 1, none alike,
// and no two differences between them alike either, so that what an object works out of them (an
// offset, a step's motion) differs too. A stored form made of them shows two fields swapped and a
// field left out; objects of two seeds differ in every field. Fractions lie between 0 and 1 (error
// reductions, coefficients, steps).
class Values {
public:
    explicit Values(int seed) : m_seed(seed) {}
    float Real() {
        ++m_next;
        return static_cast<float>(m_seed * 1024) + static_cast<float>(m_next * (m_next + 1)) / 16.0f + 0.25f;
    }
    float Fraction() { return static_cast<float>(m_seed * 7 + ++m_fractions) / 64.0f; }
    Math::Vector2D Vector() {
        const float x = Real();
        return Math::Vector2D(x, -Real());
    }
    // One of two: the first for seed 1, the second for any other.
    template <class T>
    T OneOf(T first, T second) const {
        return m_seed == 1 ? first : second;
    }

private:
    int m_seed;
    int m_next = 0;
    int m_fractions = 0;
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
