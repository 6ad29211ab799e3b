// The solver's kernels on four lanes of SSE, which every x86-64 processor has.
#include <emmintrin.h>

#include "physics/Physics_SolverKernels.h"

namespace Physics2D::Sweep {

namespace {

struct Sse {
    static constexpr int W = 4;
    using F = __m128;
    static F Load(const float* p) { return _mm_loadu_ps(p); }
    static void Store(float* p, F v) { _mm_storeu_ps(p, v); }
    static F Splat(float v) { return _mm_set1_ps(v); }
    // Built in registers (loading a vector of values just stored one by one would wait for the stores).
    static F Set(const float (&lanes)[W]) { return _mm_setr_ps(lanes[0], lanes[1], lanes[2], lanes[3]); }
    static F Mask(const uint32_t* p) { return _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))); }
    static F Add(F a, F b) { return _mm_add_ps(a, b); }
    static F Sub(F a, F b) { return _mm_sub_ps(a, b); }
    static F Mul(F a, F b) { return _mm_mul_ps(a, b); }
    static F Div(F a, F b) { return _mm_div_ps(a, b); }
    static F Less(F a, F b) { return _mm_cmplt_ps(a, b); }
    static F Equal(F a, F b) { return _mm_cmpeq_ps(a, b); }
    static F And(F a, F b) { return _mm_and_ps(a, b); }
    static F Xor(F a, F b) { return _mm_xor_ps(a, b); }
    static F Select(F mask, F a, F b) { return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b)); }
    static F Gather(const float* values, const uint32_t* at) {
        return _mm_setr_ps(values[at[0]], values[at[1]], values[at[2]], values[at[3]]);
    }
    static void Scatter(float* values, const uint32_t* at, F v) {
        alignas(16) float lanes[W];
        _mm_store_ps(lanes, v);
        for (int k = 0; k < W; ++k) values[at[k]] = lanes[k];
    }
    // Each lane's accumulator, transposed so that a vector holds one component of all four.
    static void LoadAccumulators(const float* accumulators, const uint32_t* at, F (&a)[3], F& spare) {
        F p0 = Load(accumulators + at[0]), p1 = Load(accumulators + at[1]);
        F p2 = Load(accumulators + at[2]), p3 = Load(accumulators + at[3]);
        _MM_TRANSPOSE4_PS(p0, p1, p2, p3);
        a[0] = p0;
        a[1] = p1;
        a[2] = p2;
        spare = p3;
    }
    static void StoreAccumulators(float* accumulators, const uint32_t* at, const F (&a)[3], F spare) {
        F p0 = a[0], p1 = a[1], p2 = a[2], p3 = spare;
        _MM_TRANSPOSE4_PS(p0, p1, p2, p3);
        Store(accumulators + at[0], p0);
        Store(accumulators + at[1], p1);
        Store(accumulators + at[2], p2);
        Store(accumulators + at[3], p3);
    }
    // Four rows of six floats each, transposed so that v[c] holds value c of the four.
    static void LoadRows(const float* rows, F (&v)[6]) {
        F a0 = Load(rows), a1 = Load(rows + 6), a2 = Load(rows + 12), a3 = Load(rows + 18);
        _MM_TRANSPOSE4_PS(a0, a1, a2, a3);
        F b0 = Load(rows + 2), b1 = Load(rows + 8), b2 = Load(rows + 14), b3 = Load(rows + 20);
        _MM_TRANSPOSE4_PS(b0, b1, b2, b3);
        v[0] = a0, v[1] = a1, v[2] = a2, v[3] = a3, v[4] = b2, v[5] = b3;
    }
    // LoadRows the other way (values 2 and 3 of a row are stored twice, the same both times).
    static void StoreRows(float* rows, const F (&v)[6]) {
        F a0 = v[0], a1 = v[1], a2 = v[2], a3 = v[3];
        _MM_TRANSPOSE4_PS(a0, a1, a2, a3);
        F b0 = v[2], b1 = v[3], b2 = v[4], b3 = v[5];
        _MM_TRANSPOSE4_PS(b0, b1, b2, b3);
        const F head[4] = {a0, a1, a2, a3}, tail[4] = {b0, b1, b2, b3};
        for (int k = 0; k < 4; ++k) {
            Store(rows + 6 * k + 2, tail[k]);
            Store(rows + 6 * k, head[k]);
        }
    }
};

}  // namespace

// A group of four rows costs about two rows swept one by one, a group of four units (eight rows)
// about three.
const Kernels<4> kSseKernels = KernelsOf<Sse>("sse", 3, 2);

}  // namespace Physics2D::Sweep
