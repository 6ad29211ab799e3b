#include "physics/Physics_ConstraintSolver.h"

#include <algorithm>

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
        m_lambda.assign(capacity, 0.0f);
    }
    m_bodyCount = bodies;
    if (m_bodyCapacity < bodies || m_accumulators.empty()) {
        m_bodyCapacity = bodies;
        m_accumulators.assign((static_cast<std::size_t>(bodies) + 1) * kAccumulatorWidth, 0.0f);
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

    m_sweepRows.resize(n);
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
    }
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
            float delta = r.b - lambda[j] * r.cfmTerm;
            if (movable1) delta = delta - (J[0] * a1[0] + J[1] * a1[1] + J[2] * a1[2]);
            if (movable2) delta = delta - (J[3] * a2[0] + J[4] * a2[1] + J[5] * a2[2]);
            if (r.frictionIndex >= 0) {
                r.hi = lambda[r.frictionIndex] * r.frictionCoefficient;
                r.lo = -r.hi;
            }
            // The projection onto the bounds as selects rather than branches: which bound holds
            // follows the data and cannot be predicted. The values are those of the branches (the
            // lower bound tested first, the step kept as it is within the bounds).
            const float previous = lambda[j];
            const float candidate = previous + delta;
            const bool below = candidate < r.lo;
            const bool clamped = below || candidate > r.hi;
            const float bound = below ? r.lo : r.hi;
            const float toBound = bound - previous;
            delta = clamped ? toBound : delta;
            lambda[j] = clamped ? bound : candidate;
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
        m_lo[j] = rows[j].lo;
        m_hi[j] = rows[j].hi;
    }
}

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
