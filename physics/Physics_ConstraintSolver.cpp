#include "physics/Physics_ConstraintSolver.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/Core_File.h"
#include "physics/Physics_Globals.h"
#include "physics/Physics_RigidBody.h"

namespace Physics2D {

void ConstraintSolver::Reserve(unsigned rows, unsigned bodies) {
    // Handles beyond the new solve would only keep removed bodies alive.
    for (unsigned i = rows; i < m_rowCount && i < m_rowCapacity; ++i) {
        m_rowRecords[i].body1 = nullptr;
        m_rowRecords[i].body2 = nullptr;
    }
    m_rowCount = rows;
    if (m_rowCapacity < rows) {
        m_rowCapacity = rows;
        const std::size_t capacity = rows;
        m_jacobian.assign(capacity * kRowWidth, 0.0f);
        m_inverseMassJacobian.assign(capacity * kRowWidth, 0.0f);
        m_rowRecords.assign(capacity, ConstraintRow());
        m_rhs.assign(capacity, 0.0f);
        m_cfm.assign(capacity, 0.0f);
        m_inverseDiagonal.assign(capacity, 0.0f);
        m_b.assign(capacity, 0.0f);
        m_lo.assign(capacity, 0.0f);
        m_hi.assign(capacity, 0.0f);
        // Fresh arrays drop the old multipliers.
        m_lambda.assign(capacity + 1, 0.0f);
    }
    m_bodyCount = bodies;
    if (m_bodyCapacity < bodies || m_accumulators.empty()) {
        m_bodyCapacity = bodies;
        m_accumulators.assign((static_cast<std::size_t>(bodies) + 2) * kAccumulatorWidth, 0.0f);
    }
    // The inverse-mass Jacobian is computed in full by every solve and needs no clearing.
    for (unsigned i = 0; i < rows; ++i) {
        m_rowRecords[i].frictionIndex = -1;
        m_rowRecords[i].frictionCoefficient = 0.0f;
    }
    if (bodies > 0) std::fill(m_accumulators.begin(), m_accumulators.end(), 0.0f);
}

void ConstraintSolver::Allocate(unsigned rows, unsigned bodies) {
    Reserve(rows, bodies);
    if (rows == 0) return;
    std::fill_n(m_jacobian.begin(), rows * kRowWidth, 0.0f);
    std::fill_n(m_rhs.begin(), rows, 0.0f);
    std::fill_n(m_cfm.begin(), rows, 0.0f);
    std::fill_n(m_lo.begin(), rows, 0.0f);
    std::fill_n(m_hi.begin(), rows, 0.0f);
}

void ConstraintSolver::AllocateUnset(unsigned rows, unsigned bodies) { Reserve(rows, bodies); }

void ConstraintSolver::ZeroRow(unsigned row) {
    std::fill_n(m_jacobian.begin() + static_cast<std::ptrdiff_t>(row) * kRowWidth, kRowWidth, 0.0f);
    m_rhs[row] = 0.0f;
    m_cfm[row] = 0.0f;
    m_lo[row] = 0.0f;
    m_hi[row] = 0.0f;
}

void ConstraintSolver::SetPositionMode(bool on) {
    m_positionMode = on;
    Globals::positionMode = on;
}

namespace {

// (v / h + F / m, w / h + torque / I) of one body, each value rounded to float; the step enters as
// its inverse, so a step of 0 leaves every term finite.
void BodyTerm(const RigidBody* body, float inverseStep, float u[3]) {
    if (!body) {
        u[0] = u[1] = u[2] = 0.0f;
        return;
    }
    const MassProperties& mp = body->GetMassProperties();
    const Math::Vector2D& v = body->GetVelocity();
    const Math::Vector2D& f = body->GetForce();
    u[0] = v.x * inverseStep + mp.GetInverseMass() * f.x;
    u[1] = v.y * inverseStep + mp.GetInverseMass() * f.y;
    u[2] = body->GetAngularVelocityRadians() * inverseStep + mp.GetInverseInertia() * body->GetTorque();
}

void InverseMasses(const RigidBody* body, float& inverseMass, float& inverseInertia) {
    inverseMass = body ? body->GetMassProperties().GetInverseMass() : 0.0f;
    inverseInertia = body ? body->GetMassProperties().GetInverseInertia() : 0.0f;
}

}  // namespace

uint32_t ConstraintSolver::AccumulatorOffset(const RigidBody* body) const {
    const uintptr_t scratch = static_cast<uintptr_t>(m_bodyCapacity) * kAccumulatorWidth;
    const float* a = body ? body->GetAccumulator() : nullptr;
    if (!a) return static_cast<uint32_t>(scratch);
    const uintptr_t address = reinterpret_cast<uintptr_t>(a), base = reinterpret_cast<uintptr_t>(m_accumulators.data());
    if (address < base) return static_cast<uint32_t>(scratch);
    const uintptr_t offset = (address - base) / sizeof(float);
    const bool entry = (address - base) % (sizeof(float) * kAccumulatorWidth) == 0;
    return static_cast<uint32_t>(entry && offset < scratch ? offset : scratch);
}

void ConstraintSolver::Solve() {
    const unsigned n = m_rowCount;
    if (n == 0) return;
    const float inverseStep = Globals::simulationInverseStep;
    // The scratch entry starts every solve at 0.
    float* scratch = &m_accumulators[static_cast<std::size_t>(m_bodyCapacity) * kAccumulatorWidth];
    std::fill_n(scratch, kAccumulatorWidth, 0.0f);

    m_sweepRows.resize(n);  // in the rows' own order until Sweep orders them
    for (unsigned i = 0; i < n; ++i) {
        float* J = &m_jacobian[i * kRowWidth];
        float* B = &m_inverseMassJacobian[i * kRowWidth];
        ConstraintRow& row = m_rowRecords[i];
        const RigidBody* body1 = row.body1.Get();
        const RigidBody* body2 = row.body2.Get();

        float b = m_rhs[i] * inverseStep;
        if (!m_positionMode) {
            float u1[3], u2[3];
            BodyTerm(body1, inverseStep, u1);
            BodyTerm(body2, inverseStep, u2);
            const float ju = J[0] * u1[0] + J[1] * u1[1] + J[2] * u1[2] + J[3] * u2[0] + J[4] * u2[1] + J[5] * u2[2];
            b = b - ju;
        }
        m_b[i] = b;
        m_cfm[i] = m_cfm[i] * inverseStep;

        float inverseMass1, inverseInertia1, inverseMass2, inverseInertia2;
        InverseMasses(body1, inverseMass1, inverseInertia1);
        InverseMasses(body2, inverseMass2, inverseInertia2);
        B[0] = J[0] * inverseMass1;
        B[1] = J[1] * inverseMass1;
        B[2] = J[2] * inverseInertia1;
        B[3] = J[3] * inverseMass2;
        B[4] = J[4] * inverseMass2;
        B[5] = J[5] * inverseInertia2;

        SweepRow& r = m_sweepRows[i];
        r.accumulator1 = AccumulatorOffset(body1) | ((B[0] != 0.0f || B[1] != 0.0f || B[2] != 0.0f) ? 0u : kFixed);
        r.accumulator2 = AccumulatorOffset(body2) | ((B[3] != 0.0f || B[4] != 0.0f || B[5] != 0.0f) ? 0u : kFixed);
        if (row.frictionIndex >= static_cast<int>(n)) row.frictionIndex = -1;
    }

    float* accumulators = m_accumulators.data();
    for (unsigned i = 0; i < n; ++i) {
        if (m_warmStart) {
            m_lambda[i] = kWarmStartFactor * m_lambda[i];
            const float* B = &m_inverseMassJacobian[i * kRowWidth];
            float* a1 = accumulators + (m_sweepRows[i].accumulator1 & ~kFixed);
            float* a2 = accumulators + (m_sweepRows[i].accumulator2 & ~kFixed);
            a1[0] += B[0] * m_lambda[i];
            a1[1] += B[1] * m_lambda[i];
            a1[2] += B[2] * m_lambda[i];
            a2[0] += B[3] * m_lambda[i];
            a2[1] += B[4] * m_lambda[i];
            a2[2] += B[5] * m_lambda[i];
        } else {
            m_lambda[i] = 0.0f;
        }
    }

    for (unsigned i = 0; i < n; ++i) {
        float* J = &m_jacobian[i * kRowWidth];
        const float* B = &m_inverseMassJacobian[i * kRowWidth];
        float d = J[0] * B[0] + J[1] * B[1] + J[2] * B[2] + J[3] * B[3] + J[4] * B[4] + J[5] * B[5];
        d = d + m_cfm[i];
        const float inverseDiagonal = d == 0.0f ? 0.0f : m_relaxation / d;
        for (int k = 0; k < kRowWidth; ++k) J[k] *= inverseDiagonal;
        m_b[i] *= inverseDiagonal;
        m_inverseDiagonal[i] = m_cfm[i] * inverseDiagonal;
    }

    Sweep(n);
}

// A row reads and writes only the accumulators of its movable bodies, its own multiplier and that of
// its friction row. Two rows that share none of these commute, so any order that keeps, for each
// body, the sequence of the rows on it, and for each multiplier, which rows read it before and which
// after its row, gives every value bit for bit as the rows' own order does. The sweeps take the rows
// by wave: a row's wave is one past the latest wave of an earlier row it must follow. The rows of
// one wave do not depend on one another, so the sweeps work on four of them at once in vector
// registers (SweepGroups).
void ConstraintSolver::OrderRows(unsigned n) {
    m_wave.assign(n, 0);
    m_readerWave.assign(n, 0);  // one past the latest wave of an earlier row reading the row's multiplier
    m_bodyWave.assign(static_cast<std::size_t>(m_bodyCapacity) + 1, 0);  // one past its latest row's wave
    uint32_t waves = 0;
    for (unsigned j = 0; j < n; ++j) {
        const SweepRow& r = m_sweepRows[j];
        uint32_t wave = m_readerWave[j];
        for (const uint32_t accumulator : {r.accumulator1, r.accumulator2}) {
            if ((accumulator & kFixed) == 0) wave = std::max(wave, m_bodyWave[accumulator / kAccumulatorWidth]);
        }
        const int friction = r.frictionIndex;
        if (friction >= 0 && static_cast<unsigned>(friction) < j) wave = std::max(wave, m_wave[friction] + 1);
        m_wave[j] = wave;
        for (const uint32_t accumulator : {r.accumulator1, r.accumulator2}) {
            if ((accumulator & kFixed) == 0) m_bodyWave[accumulator / kAccumulatorWidth] = wave + 1;
        }
        // A later row read here must wait for this one: it reads the last sweep's value.
        if (friction >= 0 && static_cast<unsigned>(friction) > j)
            m_readerWave[friction] = std::max(m_readerWave[friction], wave + 1);
        waves = std::max(waves, wave + 1);
    }
    // A counting sort by wave, the rows of one wave in their own order.
    m_waveStart.assign(static_cast<std::size_t>(waves) + 1, 0);
    for (unsigned j = 0; j < n; ++j) ++m_waveStart[m_wave[j] + 1];
    for (uint32_t w = 0; w < waves; ++w) m_waveStart[w + 1] += m_waveStart[w];
    m_order.resize(n);
    for (unsigned j = 0; j < n; ++j) m_order[m_waveStart[m_wave[j]]++] = j;
}

void ConstraintSolver::Sweep(unsigned n) {
    for (unsigned j = 0; j < n; ++j) {
        SweepRow& r = m_sweepRows[j];
        std::copy_n(&m_jacobian[j * kRowWidth], kRowWidth, r.J);
        std::copy_n(&m_inverseMassJacobian[j * kRowWidth], kRowWidth, r.B);
        r.b = m_b[j];
        r.cfmTerm = m_inverseDiagonal[j];
        r.lo = m_lo[j];
        r.hi = m_hi[j];
        r.frictionIndex = m_rowRecords[j].frictionIndex;
        r.frictionCoefficient = m_rowRecords[j].frictionCoefficient;
        r.index = j;
    }
#if defined(__SSE2__)
    if (m_sweepPath != SweepPath::Rows) {
        OrderRows(n);
        if (m_sweepPath == SweepPath::Groups || WavesFillGroups(n)) {
            SweepGroups();
            return;
        }
    }
#endif
    SweepRows(n);
}

// A group of four lanes costs about two rows swept one by one, so the groups pay only where the
// waves fill at least half their lanes.
bool ConstraintSolver::WavesFillGroups(unsigned n) const {
    std::size_t groups = 0;
    unsigned begin = 0;
    for (std::size_t w = 0; w + 1 < m_waveStart.size(); ++w) {
        const unsigned end = m_waveStart[w];  // OrderRows leaves each wave's end here
        groups += (end - begin + 3) / 4;
        begin = end;
    }
    return 2 * groups <= n;
}

void ConstraintSolver::SweepRows(unsigned n) {
    // The storage held in locals: stores through the accumulators could alias the vectors
    // themselves as far as the compiler knows, which would make it reload every data pointer for
    // every row.
    SweepRow* rows = m_sweepRows.data();
    float* lambda = m_lambda.data();
    float* accumulators = m_accumulators.data();
    const unsigned iterations = m_iterations;
    for (unsigned iteration = 0; iteration < iterations; ++iteration) {
        for (unsigned j = 0; j < n; ++j) {
            SweepRow& r = rows[j];
            const float* J = r.J;
            const float* B = r.B;
            const bool movable1 = (r.accumulator1 & kFixed) == 0, movable2 = (r.accumulator2 & kFixed) == 0;
            float* a1 = accumulators + (r.accumulator1 & ~kFixed);
            float* a2 = accumulators + (r.accumulator2 & ~kFixed);
            float delta = r.b - lambda[r.index] * r.cfmTerm;
            if (movable1) delta = delta - (J[0] * a1[0] + J[1] * a1[1] + J[2] * a1[2]);
            if (movable2) delta = delta - (J[3] * a2[0] + J[4] * a2[1] + J[5] * a2[2]);
            if (r.frictionIndex >= 0) {
                r.hi = lambda[r.frictionIndex] * r.frictionCoefficient;
                r.lo = -r.hi;
            }
            // The projection onto the bounds as selects rather than branches: which bound holds
            // follows the data and cannot be predicted. The values are those of the branches (the
            // lower bound tested first, the step kept as it is within the bounds).
            const float previous = lambda[r.index];
            const float candidate = previous + delta;
            const bool below = candidate < r.lo;
            const bool clamped = below || candidate > r.hi;
            const float bound = below ? r.lo : r.hi;
            const float toBound = bound - previous;
            delta = clamped ? toBound : delta;
            lambda[r.index] = clamped ? bound : candidate;
            if (movable1) {
                a1[0] += delta * B[0];
                a1[1] += delta * B[1];
                a1[2] += delta * B[2];
            }
            if (movable2) {
                a2[0] += delta * B[3];
                a2[1] += delta * B[4];
                a2[2] += delta * B[5];
            }
        }
    }
    // The friction rows' bounds as the last sweep left them.
    for (unsigned j = 0; j < n; ++j) {
        if (rows[j].frictionIndex < 0) continue;
        m_lo[rows[j].index] = rows[j].lo;
        m_hi[rows[j].index] = rows[j].hi;
    }
}

void ConstraintSolver::BuildGroups() {
    m_groups.clear();
    unsigned begin = 0;
    for (std::size_t w = 0; w + 1 < m_waveStart.size(); ++w) {
        const unsigned end = m_waveStart[w];  // OrderRows leaves each wave's end here
        for (unsigned first = begin; first < end; first += 4) {
            SweepGroup& q = m_groups.emplace_back();
            for (unsigned k = 0; k < 4; ++k) {
                if (first + k >= end) {
                    for (int c = 0; c < kRowWidth; ++c) q.J[c][k] = q.B[c][k] = 0.0f;
                    q.b[k] = q.cfmTerm[k] = q.lo[k] = q.hi[k] = q.frictionCoefficient[k] = 0.0f;
                    q.movable1[k] = q.movable2[k] = q.friction[k] = q.same[k] = 0;
                    q.accumulator1[k] = q.accumulator2[k] = SinkAccumulator();
                    q.index[k] = q.frictionIndex[k] = SinkMultiplier();
                    continue;
                }
                const SweepRow& r = m_sweepRows[m_order[first + k]];
                for (int c = 0; c < kRowWidth; ++c) {
                    q.J[c][k] = r.J[c];
                    q.B[c][k] = r.B[c];
                }
                q.b[k] = r.b;
                q.cfmTerm[k] = r.cfmTerm;
                q.lo[k] = r.lo;
                q.hi[k] = r.hi;
                q.frictionCoefficient[k] = r.frictionCoefficient;
                const bool movable1 = (r.accumulator1 & kFixed) == 0, movable2 = (r.accumulator2 & kFixed) == 0;
                q.movable1[k] = movable1 ? ~0u : 0u;
                q.movable2[k] = movable2 ? ~0u : 0u;
                q.friction[k] = r.frictionIndex >= 0 ? ~0u : 0u;
                q.same[k] = movable1 && movable2 && r.accumulator1 == r.accumulator2 ? ~0u : 0u;
                q.accumulator1[k] = movable1 ? r.accumulator1 : SinkAccumulator();
                q.accumulator2[k] = movable2 ? r.accumulator2 : SinkAccumulator();
                q.index[k] = r.index;
                q.frictionIndex[k] = r.frictionIndex >= 0 ? static_cast<uint32_t>(r.frictionIndex) : r.index;
            }
        }
        begin = end;
    }
}

#if defined(__SSE2__)
namespace {

__m128 Load(const float* p) { return _mm_loadu_ps(p); }
__m128 Mask(const uint32_t* p) { return _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))); }
__m128 Select(__m128 mask, __m128 a, __m128 b) { return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b)); }
__m128 Gather(const float* values, const uint32_t* at) {
    return _mm_setr_ps(values[at[0]], values[at[1]], values[at[2]], values[at[3]]);
}
// J[first] a[0] + J[first + 1] a[1] + J[first + 2] a[2], lane by lane, summed left to right.
__m128 Dot(const float (*J)[4], int first, __m128 a0, __m128 a1, __m128 a2) {
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(Load(J[first]), a0), _mm_mul_ps(Load(J[first + 1]), a1)),
                      _mm_mul_ps(Load(J[first + 2]), a2));
}

}  // namespace

// The arithmetic of SweepRows' loop lane by lane. Branches become masks: a fixed body's term and a
// row without friction's bounds are computed and dropped, and the projection picks its bound by
// mask (for four rows the bounds cannot be predicted together).
void ConstraintSolver::SweepGroups() {
    BuildGroups();
    SweepGroup* groups = m_groups.data();
    const std::size_t count = m_groups.size();
    float* lambda = m_lambda.data();
    float* accumulators = m_accumulators.data();
    const __m128 sign = _mm_set1_ps(-0.0f);
    const unsigned iterations = m_iterations;
    for (unsigned iteration = 0; iteration < iterations; ++iteration) {
        for (std::size_t g = 0; g < count; ++g) {
            SweepGroup& q = groups[g];
            // Each lane's accumulator, turned so that a vector holds one component of all four.
            __m128 p0 = Load(accumulators + q.accumulator1[0]), p1 = Load(accumulators + q.accumulator1[1]);
            __m128 p2 = Load(accumulators + q.accumulator1[2]), p3 = Load(accumulators + q.accumulator1[3]);
            _MM_TRANSPOSE4_PS(p0, p1, p2, p3);
            __m128 s0 = Load(accumulators + q.accumulator2[0]), s1 = Load(accumulators + q.accumulator2[1]);
            __m128 s2 = Load(accumulators + q.accumulator2[2]), s3 = Load(accumulators + q.accumulator2[3]);
            _MM_TRANSPOSE4_PS(s0, s1, s2, s3);

            const __m128 previous = Gather(lambda, q.index);
            __m128 delta = _mm_sub_ps(Load(q.b), _mm_mul_ps(previous, Load(q.cfmTerm)));
            delta = Select(Mask(q.movable1), _mm_sub_ps(delta, Dot(q.J, 0, p0, p1, p2)), delta);
            delta = Select(Mask(q.movable2), _mm_sub_ps(delta, Dot(q.J, 3, s0, s1, s2)), delta);
            const __m128 friction = Mask(q.friction);
            const __m128 frictionHi = _mm_mul_ps(Gather(lambda, q.frictionIndex), Load(q.frictionCoefficient));
            const __m128 hi = Select(friction, frictionHi, Load(q.hi));
            const __m128 lo = Select(friction, _mm_xor_ps(frictionHi, sign), Load(q.lo));
            _mm_storeu_ps(q.hi, hi);
            _mm_storeu_ps(q.lo, lo);

            const __m128 candidate = _mm_add_ps(previous, delta);
            const __m128 below = _mm_cmplt_ps(candidate, lo);
            const __m128 clamped = _mm_or_ps(below, _mm_cmplt_ps(hi, candidate));
            const __m128 bound = Select(below, lo, hi);
            delta = Select(clamped, _mm_sub_ps(bound, previous), delta);
            alignas(16) float updated[4];
            _mm_store_ps(updated, Select(clamped, bound, candidate));
            for (int k = 0; k < 4; ++k) lambda[q.index[k]] = updated[k];

            p0 = _mm_add_ps(p0, _mm_mul_ps(delta, Load(q.B[0])));
            p1 = _mm_add_ps(p1, _mm_mul_ps(delta, Load(q.B[1])));
            p2 = _mm_add_ps(p2, _mm_mul_ps(delta, Load(q.B[2])));
            // A row on one accumulator twice adds its second terms to what its first left.
            const __m128 same = Mask(q.same);
            s0 = _mm_add_ps(Select(same, p0, s0), _mm_mul_ps(delta, Load(q.B[3])));
            s1 = _mm_add_ps(Select(same, p1, s1), _mm_mul_ps(delta, Load(q.B[4])));
            s2 = _mm_add_ps(Select(same, p2, s2), _mm_mul_ps(delta, Load(q.B[5])));
            _MM_TRANSPOSE4_PS(p0, p1, p2, p3);
            _mm_storeu_ps(accumulators + q.accumulator1[0], p0);
            _mm_storeu_ps(accumulators + q.accumulator1[1], p1);
            _mm_storeu_ps(accumulators + q.accumulator1[2], p2);
            _mm_storeu_ps(accumulators + q.accumulator1[3], p3);
            _MM_TRANSPOSE4_PS(s0, s1, s2, s3);
            _mm_storeu_ps(accumulators + q.accumulator2[0], s0);
            _mm_storeu_ps(accumulators + q.accumulator2[1], s1);
            _mm_storeu_ps(accumulators + q.accumulator2[2], s2);
            _mm_storeu_ps(accumulators + q.accumulator2[3], s3);
        }
    }
    // The friction rows' bounds as the last sweep left them.
    for (std::size_t g = 0; g < count; ++g) {
        for (int k = 0; k < 4; ++k) {
            if (!groups[g].friction[k]) continue;
            m_lo[groups[g].index[k]] = groups[g].lo[k];
            m_hi[groups[g].index[k]] = groups[g].hi[k];
        }
    }
}
#else
void ConstraintSolver::SweepGroups() {}
#endif

void ConstraintSolver::SaveSettings(Core::File& file) const {
    file.WriteValue(static_cast<uint32_t>(m_iterations));
    file.WriteValue(m_warmStart);
    file.WriteValue(m_relaxation);
}

bool ConstraintSolver::ReadSettings(Core::File& file, unsigned& iterations, bool& warmStart, float& relaxation) {
    uint32_t readIterations = 0;
    bool readWarmStart = false;
    float readRelaxation = 0.0f;
    if (!file.ReadValue(readIterations) || !file.ReadValue(readWarmStart) || !file.ReadValue(readRelaxation))
        return false;
    if (readIterations > kMaximumStoredIterations) {
        file.SetFailed();
        return false;
    }
    iterations = readIterations;
    warmStart = readWarmStart;
    relaxation = readRelaxation;
    return true;
}

}  // namespace Physics2D
