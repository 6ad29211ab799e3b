// The solver's kernels in plain C++ on four lanes: for processors without the vector sets of the
// other backends, and for tests that check the kernels' arithmetic on any processor.
#include <bit>

#include "physics/Physics_SolverKernels.h"

namespace Physics2D::Sweep {

namespace {

// Comparisons give masks in the same F as numbers, each lane all ones or all zeros, so And, Xor
// and Select must work on the bits and not on float values.
struct Scalar {
    static constexpr int W = 4;
    struct F {
        float v[W];
    };
    template <class Lane>
    static F Each(Lane lane) {
        F r;
        for (int k = 0; k < W; ++k) r.v[k] = lane(k);
        return r;
    }
    // All ones is a not-a-number pattern as a float, unequal even to itself, so a mask is only
    // meaningful through BitsOf.
    static float MaskOf(bool yes) { return std::bit_cast<float>(yes ? ~0u : 0u); }
    static uint32_t BitsOf(float v) { return std::bit_cast<uint32_t>(v); }

    static F Load(const float* p) { return Each([p](int k) { return p[k]; }); }
    static void Store(float* p, F a) {
        for (int k = 0; k < W; ++k) p[k] = a.v[k];
    }
    static F Splat(float value) { return Each([value](int) { return value; }); }
    static F Set(const float (&lanes)[W]) { return Load(lanes); }
    static F Mask(const uint32_t* p) { return Each([p](int k) { return std::bit_cast<float>(p[k]); }); }
    static F Add(F a, F b) { return Each([&](int k) { return a.v[k] + b.v[k]; }); }
    static F Sub(F a, F b) { return Each([&](int k) { return a.v[k] - b.v[k]; }); }
    static F Mul(F a, F b) { return Each([&](int k) { return a.v[k] * b.v[k]; }); }
    static F Div(F a, F b) { return Each([&](int k) { return a.v[k] / b.v[k]; }); }
    // False when either side is not-a-number, so Project then takes neither bound and keeps the
    // candidate.
    static F Less(F a, F b) { return Each([&](int k) { return MaskOf(a.v[k] < b.v[k]); }); }
    static F Equal(F a, F b) { return Each([&](int k) { return MaskOf(a.v[k] == b.v[k]); }); }
    // Masking with zero bits gives +0 even for an infinite or not-a-number lane, which multiplying
    // by 0 would not.
    static F And(F a, F b) { return Each([&](int k) { return std::bit_cast<float>(BitsOf(a.v[k]) & BitsOf(b.v[k])); }); }
    // Against -0.0f this flips only the sign bit: 2.5 becomes -2.5, which is how SweepUnits gets
    // friction's lower bound.
    static F Xor(F a, F b) { return Each([&](int k) { return std::bit_cast<float>(BitsOf(a.v[k]) ^ BitsOf(b.v[k])); }); }
    static F Select(F mask, F a, F b) { return Each([&](int k) { return BitsOf(mask.v[k]) != 0 ? a.v[k] : b.v[k]; }); }
    static F Gather(const float* values, const uint32_t* at) { return Each([&](int k) { return values[at[k]]; }); }
    // Lanes are written in ascending order, so where offsets repeat the highest lane's value
    // stays.
    static void Scatter(float* values, const uint32_t* at, F a) {
        for (int k = 0; k < W; ++k) values[at[k]] = a.v[k];
    }
    // The entries of `at` count floats, not bodies: with at[2] = 12, a[1].v[2] is
    // accumulators[13].
    static void LoadAccumulators(const float* accumulators, const uint32_t* at, F (&a)[3], F& spare) {
        for (int c = 0; c < 3; ++c) a[c] = Each([&](int k) { return accumulators[at[k] + c]; });
        spare = Each([&](int k) { return accumulators[at[k] + 3]; });
    }
    // Lanes don't add up: if two share an offset, the later one overwrites the earlier one's sums,
    // so only a sink may repeat.
    static void StoreAccumulators(float* accumulators, const uint32_t* at, const F (&a)[3], F spare) {
        for (int k = 0; k < W; ++k) {
            for (int c = 0; c < 3; ++c) accumulators[at[k] + c] = a[c].v[k];
            accumulators[at[k] + 3] = spare.v[k];
        }
    }
    // Reads 24 consecutive floats; v[4].v[2], for example, is rows[16].
    static void LoadRows(const float* rows, F (&v)[6]) {
        for (int c = 0; c < 6; ++c) v[c] = Each([&](int k) { return rows[6 * k + c]; });
    }
    static void StoreRows(float* rows, const F (&v)[6]) {
        for (int k = 0; k < W; ++k)
            for (int c = 0; c < 6; ++c) rows[6 * k + c] = v[c].v[k];
    }
};

}  // namespace

// Plain code pays for no group: the solver's own choice sweeps row by row with this backend.
const Kernels<4> kScalarKernels = KernelsOf<Scalar>("scalar", 9, 5);

}  // namespace Physics2D::Sweep
