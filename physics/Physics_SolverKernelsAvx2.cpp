// The solver's kernels on eight lanes of AVX2. This file alone is built for eight-float vectors; it
// includes nothing but the plain records and templates of the kernels, so no inline code compiled
// here can stand in for the rest of the program's.
#include <immintrin.h>

#include "physics/Physics_SolverKernels.h"

namespace Physics2D::Sweep {

namespace {

struct Avx2 {
    static constexpr int W = 8;
    using F = __m256;
    typedef float Floats __attribute__((vector_size(32)));
    typedef int32_t Ints __attribute__((vector_size(32)));
    static F Load(const float* p) { return _mm256_loadu_ps(p); }
    static void Store(float* p, F v) { _mm256_storeu_ps(p, v); }
    static F Splat(float v) { return _mm256_set1_ps(v); }
    // Built in registers (loading a vector of values just stored one by one would wait for the stores).
    static F Set(const float (&l)[W]) { return _mm256_setr_ps(l[0], l[1], l[2], l[3], l[4], l[5], l[6], l[7]); }
    static F Mask(const uint32_t* p) {
        return _mm256_castsi256_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
    }
    static F Add(F a, F b) { return _mm256_add_ps(a, b); }
    static F Sub(F a, F b) { return _mm256_sub_ps(a, b); }
    static F Mul(F a, F b) { return _mm256_mul_ps(a, b); }
    static F Div(F a, F b) { return _mm256_div_ps(a, b); }
    // The comparisons and the selection in the compiler's own vector terms: through the intrinsics
    // it cannot tell that a comparison's lanes are all ones or all zeros, and tests each lane's
    // sign once more before every blend. The comparisons are false for not-a-number, as ordered
    // ones are.
    static F Less(F a, F b) {
        return reinterpret_cast<F>(reinterpret_cast<Floats>(a) < reinterpret_cast<Floats>(b));
    }
    static F Equal(F a, F b) {
        return reinterpret_cast<F>(reinterpret_cast<Floats>(a) == reinterpret_cast<Floats>(b));
    }
    static F And(F a, F b) { return _mm256_and_ps(a, b); }
    static F Xor(F a, F b) { return _mm256_xor_ps(a, b); }
    // The masks are all ones or all zeros, so taking the sign bit takes the whole lane.
    static F Select(F mask, F a, F b) {
        const Ints lanes = reinterpret_cast<Ints>(mask);
        return reinterpret_cast<F>(lanes < 0 ? reinterpret_cast<Floats>(a) : reinterpret_cast<Floats>(b));
    }
    static F Gather(const float* v, const uint32_t* at) {
        return _mm256_setr_ps(v[at[0]], v[at[1]], v[at[2]], v[at[3]], v[at[4]], v[at[5]], v[at[6]], v[at[7]]);
    }
    static void Scatter(float* values, const uint32_t* at, F v) {
        alignas(32) float lanes[W];
        _mm256_store_ps(lanes, v);
        for (int k = 0; k < W; ++k) values[at[k]] = lanes[k];
    }
    // Four floats at `low` and at `high`, in the two halves of one register.
    static F Halves(const float* low, const float* high) {
        return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(low)), _mm_loadu_ps(high), 1);
    }
    static void StoreHalves(float* low, float* high, F v) {
        _mm_storeu_ps(low, _mm256_castps256_ps128(v));
        _mm_storeu_ps(high, _mm256_extractf128_ps(v, 1));
    }
    // Each half transposed as four four-float vectors are.
    static void Transpose(F (&r)[4]) {
        const F t0 = _mm256_unpacklo_ps(r[0], r[1]), t1 = _mm256_unpackhi_ps(r[0], r[1]);
        const F t2 = _mm256_unpacklo_ps(r[2], r[3]), t3 = _mm256_unpackhi_ps(r[2], r[3]);
        r[0] = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(1, 0, 1, 0));
        r[1] = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(3, 2, 3, 2));
        r[2] = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(1, 0, 1, 0));
        r[3] = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(3, 2, 3, 2));
    }
    // Lanes k and k + 4 share a register, each in one half; the halves are transposed as four-float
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
    // Eight rows of six floats each, rows k and k + 4 in one register, transposed so that v[c] holds
    // value c of the eight.
    static void LoadRows(const float* rows, F (&v)[6]) {
        F head[4], tail[4];
        for (int k = 0; k < 4; ++k) {
            head[k] = Halves(rows + 6 * k, rows + 6 * (k + 4));
            tail[k] = Halves(rows + 6 * k + 2, rows + 6 * (k + 4) + 2);
        }
        Transpose(head);
        Transpose(tail);
        v[0] = head[0], v[1] = head[1], v[2] = head[2], v[3] = head[3], v[4] = tail[2], v[5] = tail[3];
    }
    // LoadRows the other way (values 2 and 3 of a row are stored twice, the same both times).
    static void StoreRows(float* rows, const F (&v)[6]) {
        F head[4] = {v[0], v[1], v[2], v[3]}, tail[4] = {v[2], v[3], v[4], v[5]};
        Transpose(head);
        Transpose(tail);
        for (int k = 0; k < 4; ++k) {
            StoreHalves(rows + 6 * k + 2, rows + 6 * (k + 4) + 2, tail[k]);
            StoreHalves(rows + 6 * k, rows + 6 * (k + 4), head[k]);
        }
    }
};

}  // namespace

// A group of eight units (sixteen rows) costs about four rows swept one by one, a group of eight
// rows about three.
const Kernels<8> kAvx2Kernels = KernelsOf<Avx2>("avx2", 4, 3);

}  // namespace Physics2D::Sweep
