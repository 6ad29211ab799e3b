#pragma once
// What the parts of the constraint solver share about its rows: a row's record, what orders it among
// the others (its links), where the solver's arrays keep their scratch and sink entries, and a view
// of the rows' prepared values. The solver owns the arrays; the wave order and the groups read them
// through these.

#include <cstddef>
#include <cstdint>

#include "core/Core_SmartPointer.h"

namespace Physics2D {

class RigidBody;

struct ConstraintRow {
    Core::SmartPointer<RigidBody> body1;
    Core::SmartPointer<RigidBody> body2;
    int frictionIndex = -1;  // a global row number, -1 for none
    float frictionCoefficient = 0.0f;
};

namespace Solver {

// Floats a row's Jacobian takes (body 1 linear x, y, angular, body 2 linear x, y, angular), and
// floats a body's accumulator takes (three values, the fourth unused).
constexpr int kRowWidth = 6;
constexpr unsigned kAccumulatorWidth = 4;

// What orders a row among the others: the offsets of its two accumulators, with kFixed set for a
// body that cannot move (its B values are all 0: its accumulator stays 0, so its reads and writes
// are skipped), and the row whose multiplier bounds it.
struct RowLink {
    uint32_t accumulator1;
    uint32_t accumulator2;
    int32_t frictionIndex;
    bool operator==(const RowLink&) const = default;
};
constexpr uint32_t kFixed = 0x80000000u;

// The body an accumulator offset (kFixed cleared) belongs to.
constexpr uint32_t BodyOf(uint32_t accumulator) { return (accumulator & ~kFixed) / kAccumulatorWidth; }

// Where the entries past the bodies' accumulators and past the rows' multipliers lie, for arrays of
// these capacities. They move when the arrays grow, so anything built for one layout points at
// bodies' accumulators in a larger one.
struct Layout {
    unsigned bodyCapacity = 0;
    unsigned rowCapacity = 0;

    // The accumulator of a body that has none of the solver's own (misuse): it works on this entry
    // rather than on memory the solver does not own. Every solve starts it at 0.
    uint32_t ScratchAccumulator() const { return bodyCapacity * kAccumulatorWidth; }
    // Written by lanes that no body of theirs needs, and never read.
    uint32_t SinkAccumulator() const { return (bodyCapacity + 1) * kAccumulatorWidth; }
    // Kept at +0 for the unit sweeps (see Sweep::UnitGroup).
    uint32_t ZeroAccumulator() const { return (bodyCapacity + 2) * kAccumulatorWidth; }
    // The accumulators' floats in all: the bodies', then the three entries above.
    std::size_t AccumulatorFloats() const { return (std::size_t{bodyCapacity} + 3) * kAccumulatorWidth; }
    // The multiplier that lanes no row fills write, and never read.
    uint32_t SinkMultiplier() const { return rowCapacity; }
    bool operator==(const Layout&) const = default;
};

// The rows' values as the preparation left them, by row number; the bounds and multipliers are
// read and written back by the sweeps.
struct RowValues {
    const float* jacobian;             // kRowWidth floats a row, scaled by the inverse diagonal
    const float* inverseMassJacobian;  // kRowWidth floats a row
    const float* b;
    const float* cfmTerm;  // cfm times the inverse diagonal
    float* lo;
    float* hi;
    float* lambda;
    const ConstraintRow* records;
};

}  // namespace Solver
}  // namespace Physics2D
