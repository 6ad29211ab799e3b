#pragma once
// The constraint solver's sweeps over contact units: a contact's normal row and its friction row,
// which share both bodies and follow each other, swept as one unit in one vector lane, W units of a
// wave side by side. The arithmetic is the solver's row by row, lane by lane, in the same order.
//
// This header holds only plain records and templates over a vector set (`V`), so that a translation
// unit built for wider vectors can instantiate them without sharing any compiled inline code with
// the rest of the program (which must run on processors without those vectors).

#include <cstddef>
#include <cstdint>

namespace Physics2D::Sweep {

// W contact units lane by lane. Row 0 of a lane is its normal row, row 1 its friction row, whose
// bounds are plus and minus the coefficient times row 0's multiplier. The multipliers live here for
// the whole solve. A unit's two bodies are on two accumulators.
//
// A body that cannot move (and every body of a lane no unit fills) reads the zero entry of the
// accumulators, with its Jacobian and B values +0: its term in a row's change is then +0 (+0 times
// +0, summed), and taking +0 from a value leaves every bit of it, as skipping the term does. Its
// share of the change is masked to +0 before it is added, so the lane's copy stays +0 for the
// friction row whatever the change (an infinite or not-a-number change times 0 would not be 0); the
// copy is written to the sink, never to the zero entry.
template <int W>
struct alignas(4 * W) UnitGroup {
    float J[2][6][W];
    float B[2][6][W];
    float b[2][W];
    float cfmTerm[2][W];  // cfm times the inverse diagonal
    float lo[W], hi[W];   // row 0's bounds
    float frictionCoefficient[W];
    float lambda[2][W];
    uint32_t movable1[W], movable2[W];  // all bits set for yes
    uint32_t accumulator1[W], accumulator2[W];
    // Where each lane's accumulators go back: their own entries, and the zero entry's to a sink that
    // no unit reads. The zero entry is then only read in a sweep, so a group waits on the stores of
    // the groups before it only where they share a body.
    uint32_t written1[W], written2[W];
};

// One row of every lane: its change of multiplier before the projection.
template <class V>
inline typename V::F Delta(const float (*J)[V::W], typename V::F b, typename V::F cfmTerm, typename V::F lambda,
                           const typename V::F (&a1)[3], const typename V::F (&a2)[3]) {
    using F = typename V::F;
    const F delta = V::Sub(b, V::Mul(lambda, cfmTerm));
    const F dot1 = V::Add(V::Add(V::Mul(V::Load(J[0]), a1[0]), V::Mul(V::Load(J[1]), a1[1])),
                          V::Mul(V::Load(J[2]), a1[2]));
    const F dot2 = V::Add(V::Add(V::Mul(V::Load(J[3]), a2[0]), V::Mul(V::Load(J[4]), a2[1])),
                          V::Mul(V::Load(J[5]), a2[2]));
    return V::Sub(V::Sub(delta, dot1), dot2);
}

// The projection onto [lo, hi] as the row-by-row sweep does it (the lower bound tested first, the
// step kept as it is within the bounds); returns the new multiplier and leaves the step in delta.
// The steps to either bound do not wait for the candidate, so they are ready when it is.
template <class V>
inline typename V::F Project(typename V::F lambda, typename V::F& delta, typename V::F lo, typename V::F hi) {
    using F = typename V::F;
    const F toLo = V::Sub(lo, lambda), toHi = V::Sub(hi, lambda);
    const F candidate = V::Add(lambda, delta);
    const F below = V::Less(candidate, lo), above = V::Less(hi, candidate);
    delta = V::Select(below, toLo, V::Select(above, toHi, delta));
    return V::Select(below, lo, V::Select(above, hi, candidate));
}

// The step times B onto the two accumulators.
template <class V>
inline void Apply(const float (*B)[V::W], typename V::F delta, typename V::F movable1, typename V::F movable2,
                  typename V::F (&a1)[3], typename V::F (&a2)[3]) {
    const typename V::F delta1 = V::And(delta, movable1), delta2 = V::And(delta, movable2);
    for (int c = 0; c < 3; ++c) a1[c] = V::Add(a1[c], V::Mul(delta1, V::Load(B[c])));
    for (int c = 0; c < 3; ++c) a2[c] = V::Add(a2[c], V::Mul(delta2, V::Load(B[3 + c])));
}

// A group's accumulators while it is swept, lane by lane.
template <class V>
struct GroupSums {
    typename V::F a1[3], a2[3];
    typename V::F spare1, spare2;  // the spare fourth floats, for a vector set that keeps them
};

template <class V>
inline void LoadSums(const UnitGroup<V::W>& q, const float* accumulators, GroupSums<V>& s) {
    V::LoadAccumulators(accumulators, q.accumulator1, s.a1, s.spare1);
    V::LoadAccumulators(accumulators, q.accumulator2, s.a2, s.spare2);
}

template <class V>
inline void StoreSums(const UnitGroup<V::W>& q, float* accumulators, const GroupSums<V>& s) {
    V::StoreAccumulators(accumulators, q.written1, s.a1, s.spare1);
    V::StoreAccumulators(accumulators, q.written2, s.a2, s.spare2);
}

// A group's normal rows, then its friction rows, on its accumulators held in s.
template <class V>
inline void SweepUnits(UnitGroup<V::W>& q, GroupSums<V>& s) {
    using F = typename V::F;
    const F movable1 = V::Mask(q.movable1), movable2 = V::Mask(q.movable2);

    const F normal = V::Load(q.lambda[0]);
    F delta = Delta<V>(q.J[0], V::Load(q.b[0]), V::Load(q.cfmTerm[0]), normal, s.a1, s.a2);
    const F updatedNormal = Project<V>(normal, delta, V::Load(q.lo), V::Load(q.hi));
    Apply<V>(q.B[0], delta, movable1, movable2, s.a1, s.a2);

    const F friction = V::Load(q.lambda[1]);
    const F hi = V::Mul(updatedNormal, V::Load(q.frictionCoefficient));
    delta = Delta<V>(q.J[1], V::Load(q.b[1]), V::Load(q.cfmTerm[1]), friction, s.a1, s.a2);
    const F updatedFriction = Project<V>(friction, delta, V::Xor(hi, V::Splat(-0.0f)), hi);
    Apply<V>(q.B[1], delta, movable1, movable2, s.a1, s.a2);

    V::Store(q.lambda[0], updatedNormal);
    V::Store(q.lambda[1], updatedFriction);
}

// One sweep over `count` groups, in order. A group on no body of the group before it (apart[g] not
// 0) is swept beside that group, both read before either is written: the two chains of dependent
// steps then run side by side, where one group alone leaves the processor waiting on its own.
template <class V>
inline void SweepUnitGroups(UnitGroup<V::W>* groups, std::size_t count, const uint8_t* apart, float* accumulators) {
    std::size_t g = 0;
    while (g < count) {
        if (g + 1 < count && apart[g + 1]) {
            GroupSums<V> first, second;
            LoadSums<V>(groups[g], accumulators, first);
            LoadSums<V>(groups[g + 1], accumulators, second);
            SweepUnits<V>(groups[g], first);
            SweepUnits<V>(groups[g + 1], second);
            StoreSums<V>(groups[g], accumulators, first);
            StoreSums<V>(groups[g + 1], accumulators, second);
            g += 2;
        } else {
            GroupSums<V> sums;
            LoadSums<V>(groups[g], accumulators, sums);
            SweepUnits<V>(groups[g], sums);
            StoreSums<V>(groups[g], accumulators, sums);
            g += 1;
        }
    }
}

// SweepUnitGroups on eight lanes, in a translation unit of its own built for eight-float vectors:
// call it only where ConstraintSolver::HasWideUnits says the processor has them.
void SweepWideUnitGroups(UnitGroup<8>* groups, std::size_t count, const uint8_t* apart, float* accumulators);

}  // namespace Physics2D::Sweep
