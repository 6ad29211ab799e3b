#pragma once
// The constraint solver's kernels, each written once over a vector set `V` of W float lanes: the
// preparation of W rows side by side, and the sweeps over groups of rows and of contact units, W of
// one wave side by side. Each lane's arithmetic is the solver's row by row, in the same order, so
// that every backend gives the same values to the bit.
//
// A vector set is a type with W, its vector type F and these static functions: Load, Store, Splat,
// Set (from W floats), Mask (from W all-or-nothing bit masks), Add, Sub, Mul, Div, Less, Equal (masks),
// And, Xor, Select(mask, a, b), Gather and Scatter (values by index), LoadAccumulators and
// StoreAccumulators (each lane's four accumulator floats, transposed so that a vector holds one
// component of all W lanes: the solver's array of structures taken as a structure of arrays), and
// LoadRows and StoreRows (W rows of six floats, transposed the same way).
// Each backend defines its set in a file of its own and instantiates the kernels there.
//
// This header holds only plain records and templates over a vector set, so that a translation unit
// built for wider vectors can instantiate them without sharing any compiled inline code with the
// rest of the program (which must run on processors without those vectors): nothing here may call
// a function that is not a template over V.

#include <cstddef>
#include <cstdint>

namespace Physics2D::Sweep {

// What a row's preparation takes from one of its bodies: the velocity over the step plus the
// acceleration, each rounded to float (0 in the position pass), then the inverse mass and inertia.
struct BodyTerms {
    float u[3];
    float inverseMass, inverseInertia;
};

// W rows, one after the other in the solver's arrays, and their bodies' terms lane by lane. J and
// cfm are read and rewritten in place; B, b and cfmTerm are written.
template <int W>
struct RowBlock {
    float* J;           // six floats a row: scaled by the inverse diagonal
    float* B;           // six floats a row: the inverse-mass Jacobian
    const float* rhs;
    float* cfm;         // multiplied by the inverse step
    float* b;           // the right-hand side of the iteration, scaled by the inverse diagonal
    float* cfmTerm;     // cfm times the inverse diagonal
    const BodyTerms* terms[2][W];  // body 1's and body 2's
};

// W rows of one wave as a structure of arrays, a row in each lane: each field holds the W lanes'
// values side by side. A row's bounds sit in the group (those of a friction row, bound by another
// row's multiplier, are rewritten every sweep and copied out at the end); the multipliers stay in
// the solver's array, where other rows read them. A body that cannot move, and a lane that no row
// fills, works on the sink entries of the accumulators and of the multipliers, which nothing reads:
// its terms are computed and dropped by mask.
template <int W>
struct alignas(4 * W) RowGroup {
    float J[6][W];
    float B[6][W];
    float b[W], cfmTerm[W], lo[W], hi[W], frictionCoefficient[W];
    uint32_t movable1[W], movable2[W];  // all bits set for yes, as the other masks
    uint32_t friction[W];               // the row is bound by another's multiplier
    uint32_t same[W];                   // both bodies movable and on one accumulator
    uint32_t accumulator1[W], accumulator2[W];
    uint32_t index[W], frictionIndex[W];
};

// W contact units as a structure of arrays, a unit in each lane: a contact's normal row and its
// friction row, which share both bodies and follow each other, swept as one unit in one lane. Row 0
// of a lane is its normal row, row 1 its friction row, whose bounds are plus and minus the
// coefficient times row 0's multiplier. The multipliers live here for the whole solve. A unit's two
// bodies are on two accumulators.
//
// A body that cannot move (and every body of a lane no unit fills) reads the zero entry of the
// accumulators, with its Jacobian values +0: its term in a row's change is then +0 (+0 times +0,
// summed), and taking +0 from a value leaves every bit of it, as skipping the term does. Its share
// of the change is masked to +0 before it is added, so the lane's copy stays +0 for the friction row
// whatever the change: a normal row without an upper bound pushed without one keeps an infinite
// change through the projection, and one that is not a number passes it, and either times 0 is not
// 0. Its B values are zeros of either sign (those of an empty lane +0), and +0 times them added to
// +0 is +0. The copy is written to the sink, never to the zero entry.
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

// ---- Preparation

// W rows' values from their Jacobians, right-hand sides, mixing values and bodies' terms, the same
// operations in the same order as for one row: b = rhs / h - J u (rhs / h alone in the position
// pass), cfm / h, B = M^-1 J, d = J B + cfm (summed left to right), the inverse diagonal relaxation
// / d (0 where d is 0); J and b leave scaled by it, and cfmTerm is cfm times it.
template <class V>
inline void PrepareRows(const RowBlock<V::W>& rows, float inverseStep, float relaxation, bool velocities) {
    using F = typename V::F;
    F J[6], u[6], inverse[6], B[6];
    V::LoadRows(rows.J, J);
    for (int side = 0; side < 2; ++side) {
        float lanes[5][V::W];
        for (int k = 0; k < V::W; ++k) {
            const BodyTerms& t = *rows.terms[side][k];
            lanes[0][k] = t.u[0], lanes[1][k] = t.u[1], lanes[2][k] = t.u[2];
            lanes[3][k] = t.inverseMass, lanes[4][k] = t.inverseInertia;
        }
        for (int c = 0; c < 3; ++c) u[3 * side + c] = V::Set(lanes[c]);
        inverse[3 * side] = inverse[3 * side + 1] = V::Set(lanes[3]);
        inverse[3 * side + 2] = V::Set(lanes[4]);
    }
    const F step = V::Splat(inverseStep);
    F b = V::Mul(V::Load(rows.rhs), step);
    if (velocities) {
        F ju = V::Mul(J[0], u[0]);
        for (int c = 1; c < 6; ++c) ju = V::Add(ju, V::Mul(J[c], u[c]));
        b = V::Sub(b, ju);
    }
    const F cfm = V::Mul(V::Load(rows.cfm), step);
    for (int c = 0; c < 6; ++c) B[c] = V::Mul(J[c], inverse[c]);
    F d = V::Mul(J[0], B[0]);
    for (int c = 1; c < 6; ++c) d = V::Add(d, V::Mul(J[c], B[c]));
    d = V::Add(d, cfm);
    const F zero = V::Splat(0.0f);
    const F inverseDiagonal = V::Select(V::Equal(d, zero), zero, V::Div(V::Splat(relaxation), d));
    for (int c = 0; c < 6; ++c) J[c] = V::Mul(J[c], inverseDiagonal);
    V::StoreRows(rows.J, J);
    V::StoreRows(rows.B, B);
    V::Store(rows.cfm, cfm);
    V::Store(rows.b, V::Mul(b, inverseDiagonal));
    V::Store(rows.cfmTerm, V::Mul(cfm, inverseDiagonal));
}

// ---- The sweeps' steps

// J[first] a[0] + J[first + 1] a[1] + J[first + 2] a[2], lane by lane, summed left to right.
template <class V>
inline typename V::F Dot(const float (*J)[V::W], int first, const typename V::F (&a)[3]) {
    return V::Add(V::Add(V::Mul(V::Load(J[first]), a[0]), V::Mul(V::Load(J[first + 1]), a[1])),
                  V::Mul(V::Load(J[first + 2]), a[2]));
}

// One row of every lane: its change of multiplier before the projection.
template <class V>
inline typename V::F Delta(const float (*J)[V::W], typename V::F b, typename V::F cfmTerm, typename V::F lambda,
                           const typename V::F (&a1)[3], const typename V::F (&a2)[3]) {
    using F = typename V::F;
    const F delta = V::Sub(b, V::Mul(lambda, cfmTerm));
    const F dot1 = Dot<V>(J, 0, a1), dot2 = Dot<V>(J, 3, a2);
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

// A step (masked for the side) times one side's three B values onto its accumulator.
template <class V>
inline void AddStep(const float (*B)[V::W], typename V::F delta, typename V::F (&a)[3]) {
    for (int c = 0; c < 3; ++c) a[c] = V::Add(a[c], V::Mul(delta, V::Load(B[c])));
}

// The step times B onto the two accumulators.
template <class V>
inline void Apply(const float (*B)[V::W], typename V::F delta, typename V::F movable1, typename V::F movable2,
                  typename V::F (&a1)[3], typename V::F (&a2)[3]) {
    const typename V::F delta1 = V::And(delta, movable1), delta2 = V::And(delta, movable2);
    AddStep<V>(B, delta1, a1);
    AddStep<V>(B + 3, delta2, a2);
}

// A group's accumulators while it is swept, lane by lane.
template <class V>
struct GroupSums {
    typename V::F a1[3], a2[3];
    typename V::F spare1, spare2;  // the spare fourth floats, for a vector set that keeps them
};

template <class V>
inline void LoadSums(const float* accumulators, const uint32_t* at1, const uint32_t* at2, GroupSums<V>& s) {
    V::LoadAccumulators(accumulators, at1, s.a1, s.spare1);
    V::LoadAccumulators(accumulators, at2, s.a2, s.spare2);
}

template <class V>
inline void StoreSums(float* accumulators, const uint32_t* at1, const uint32_t* at2, const GroupSums<V>& s) {
    V::StoreAccumulators(accumulators, at1, s.a1, s.spare1);
    V::StoreAccumulators(accumulators, at2, s.a2, s.spare2);
}

template <class V>
inline void LoadSums(const UnitGroup<V::W>& q, const float* accumulators, GroupSums<V>& s) {
    LoadSums<V>(accumulators, q.accumulator1, q.accumulator2, s);
}

template <class V>
inline void StoreSums(const UnitGroup<V::W>& q, float* accumulators, const GroupSums<V>& s) {
    StoreSums<V>(accumulators, q.written1, q.written2, s);
}

// ---- The sweeps

// One sweep over `count` row groups, in order: the arithmetic of the row-by-row sweep lane by lane.
// Branches become masks: a fixed body's term and a row without friction's bounds are computed and
// dropped, and the projection picks its bound by mask.
template <class V>
inline void SweepRowGroups(RowGroup<V::W>* groups, std::size_t count, float* lambda, float* accumulators) {
    using F = typename V::F;
    for (std::size_t g = 0; g < count; ++g) {
        RowGroup<V::W>& q = groups[g];
        GroupSums<V> s;
        LoadSums<V>(accumulators, q.accumulator1, q.accumulator2, s);
        const F previous = V::Gather(lambda, q.index);
        F delta = V::Sub(V::Load(q.b), V::Mul(previous, V::Load(q.cfmTerm)));
        delta = V::Select(V::Mask(q.movable1), V::Sub(delta, Dot<V>(q.J, 0, s.a1)), delta);
        delta = V::Select(V::Mask(q.movable2), V::Sub(delta, Dot<V>(q.J, 3, s.a2)), delta);
        const F friction = V::Mask(q.friction);
        const F frictionHi = V::Mul(V::Gather(lambda, q.frictionIndex), V::Load(q.frictionCoefficient));
        const F hi = V::Select(friction, frictionHi, V::Load(q.hi));
        const F lo = V::Select(friction, V::Xor(frictionHi, V::Splat(-0.0f)), V::Load(q.lo));
        V::Store(q.hi, hi);
        V::Store(q.lo, lo);
        V::Scatter(lambda, q.index, Project<V>(previous, delta, lo, hi));
        AddStep<V>(q.B, delta, s.a1);
        // A row on one accumulator twice adds its second terms to what its first left.
        const F same = V::Mask(q.same);
        for (int c = 0; c < 3; ++c) s.a2[c] = V::Select(same, s.a1[c], s.a2[c]);
        AddStep<V>(q.B + 3, delta, s.a2);
        StoreSums<V>(accumulators, q.accumulator1, q.accumulator2, s);
    }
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

// One sweep over `count` unit groups, in order. A group on no body of the group before it (apart[g]
// not 0) is swept beside that group, both read before either is written: the two chains of
// dependent steps then run side by side, where one group alone leaves the processor waiting on its
// own.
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

// ---- Backends

// One backend's kernels, and what a group of each kind costs it in rows swept one by one (which
// tells whether sweeping by wave pays).
template <int W>
struct Kernels {
    const char* name;
    unsigned unitGroupCost, rowGroupCost;
    void (*prepareRows)(const RowBlock<W>& rows, float inverseStep, float relaxation, bool velocities);
    void (*sweepRowGroups)(RowGroup<W>* groups, std::size_t count, float* lambda, float* accumulators);
    void (*sweepUnitGroups)(UnitGroup<W>* groups, std::size_t count, const uint8_t* apart, float* accumulators);
};

template <class V>
constexpr Kernels<V::W> KernelsOf(const char* name, unsigned unitGroupCost, unsigned rowGroupCost) {
    return {name, unitGroupCost, rowGroupCost, &PrepareRows<V>, &SweepRowGroups<V>, &SweepUnitGroups<V>};
}

// Plain C++ on four lanes, for every processor.
extern const Kernels<4> kScalarKernels;
// SSE on four lanes and AVX2 on eight, built on x86-64 only; ConstraintSolver::Runs says whether the
// processor has AVX2, and only then may the AVX2 kernels be called.
extern const Kernels<4> kSseKernels;
extern const Kernels<8> kAvx2Kernels;

}  // namespace Physics2D::Sweep
