// The unit sweeps on eight lanes. This file alone is built for eight-float vectors; it includes
// nothing but the plain records and templates of the unit sweeps, so no inline code compiled here
// can stand in for the rest of the program's.
#include <immintrin.h>

#include "physics/Physics_SweepUnits.h"

namespace Physics2D::Sweep {

namespace {

struct Avx {
    static constexpr int W = 8;
    using F = __m256;
    typedef float Floats __attribute__((vector_size(32)));
    typedef int32_t Ints __attribute__((vector_size(32)));
    static F Load(const float* p) { return _mm256_loadu_ps(p); }
    static void Store(float* p, F v) { _mm256_storeu_ps(p, v); }
    static F Mask(const uint32_t* p) {
        return _mm256_castsi256_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
    }
    static F Splat(float v) { return _mm256_set1_ps(v); }
    static F Add(F a, F b) { return _mm256_add_ps(a, b); }
    static F Sub(F a, F b) { return _mm256_sub_ps(a, b); }
    static F Mul(F a, F b) { return _mm256_mul_ps(a, b); }
    // The comparison and the selection in the compiler's own vector terms: through the intrinsics
    // it cannot tell that a comparison's lanes are all ones or all zeros, and tests each lane's
    // sign once more before every blend. The comparison is false for not-a-number, as an ordered
    // one is.
    static F Less(F a, F b) {
        return reinterpret_cast<F>(reinterpret_cast<Floats>(a) < reinterpret_cast<Floats>(b));
    }
    static F And(F a, F b) { return _mm256_and_ps(a, b); }
    static F Xor(F a, F b) { return _mm256_xor_ps(a, b); }
    // The masks are all ones or all zeros, so taking the sign bit takes the whole lane.
    static F Select(F mask, F a, F b) {
        const Ints lanes = reinterpret_cast<Ints>(mask);
        return reinterpret_cast<F>(lanes < 0 ? reinterpret_cast<Floats>(a) : reinterpret_cast<Floats>(b));
    }
    // Lanes k and k + 4 share a register, each in one half; the halves are turned as four-float
    // vectors are, so that a vector holds one component of all eight lanes in order. The fourth
    // floats are not read, and are written with the third: nothing reads them.
    static void LoadAccumulators(const float* accumulators, const uint32_t* at, F (&a)[3], F& spare) {
        F r[4];
        for (int k = 0; k < 4; ++k)
            r[k] = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(accumulators + at[k])),
                                        _mm_loadu_ps(accumulators + at[k + 4]), 1);
        const F t0 = _mm256_unpacklo_ps(r[0], r[1]), t1 = _mm256_unpackhi_ps(r[0], r[1]);
        const F t2 = _mm256_unpacklo_ps(r[2], r[3]), t3 = _mm256_unpackhi_ps(r[2], r[3]);
        a[0] = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(1, 0, 1, 0));
        a[1] = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(3, 2, 3, 2));
        a[2] = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(1, 0, 1, 0));
        spare = a[2];
    }
    static void StoreAccumulators(float* accumulators, const uint32_t* at, const F (&a)[3], F) {
        const F t0 = _mm256_unpacklo_ps(a[0], a[1]), t1 = _mm256_unpackhi_ps(a[0], a[1]);
        const F r[4] = {_mm256_shuffle_ps(t0, a[2], _MM_SHUFFLE(0, 0, 1, 0)), _mm256_shuffle_ps(t0, a[2], _MM_SHUFFLE(1, 1, 3, 2)),
                        _mm256_shuffle_ps(t1, a[2], _MM_SHUFFLE(2, 2, 1, 0)), _mm256_shuffle_ps(t1, a[2], _MM_SHUFFLE(3, 3, 3, 2))};
        for (int k = 0; k < 4; ++k) {
            _mm_storeu_ps(accumulators + at[k], _mm256_castps256_ps128(r[k]));
            _mm_storeu_ps(accumulators + at[k + 4], _mm256_extractf128_ps(r[k], 1));
        }
    }
};

}  // namespace

void SweepWideUnitGroups(UnitGroup<8>* groups, std::size_t count, const uint8_t* apart, float* accumulators) {
    SweepUnitGroups<Avx>(groups, count, apart, accumulators);
}

}  // namespace Physics2D::Sweep
