#include "physics/Physics_ConstraintSolver.h"

#include <algorithm>

#include "core/Core_File.h"
#include "physics/Physics_RigidBody.h"

namespace Physics2D {

using Solver::kAccumulatorWidth;
using Solver::kFixed;

void ConstraintSolver::Reserve(unsigned rows, unsigned bodies, bool resetRecords) {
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
        m_accumulators.assign(Layout().AccumulatorFloats(), 0.0f);
    }
    // The inverse-mass Jacobian is computed in full by every solve and needs no clearing.
    for (unsigned i = 0; resetRecords && i < rows; ++i) {
        m_rowRecords[i].frictionIndex = -1;
        m_rowRecords[i].frictionCoefficient = 0.0f;
    }
    if (bodies > 0) std::fill(m_accumulators.begin(), m_accumulators.end(), 0.0f);
}

void ConstraintSolver::Allocate(unsigned rows, unsigned bodies) {
    Reserve(rows, bodies, true);
    if (rows == 0) return;
    std::fill_n(m_jacobian.begin(), rows * kRowWidth, 0.0f);
    std::fill_n(m_rhs.begin(), rows, 0.0f);
    std::fill_n(m_cfm.begin(), rows, 0.0f);
    std::fill_n(m_lo.begin(), rows, 0.0f);
    std::fill_n(m_hi.begin(), rows, 0.0f);
}

void ConstraintSolver::AllocateUnset(unsigned rows, unsigned bodies) { Reserve(rows, bodies, false); }

void ConstraintSolver::ZeroRow(unsigned row) {
    std::fill_n(m_jacobian.begin() + static_cast<std::ptrdiff_t>(row) * kRowWidth, kRowWidth, 0.0f);
    m_rhs[row] = 0.0f;
    m_cfm[row] = 0.0f;
    m_lo[row] = 0.0f;
    m_hi[row] = 0.0f;
}

Solver::RowValues ConstraintSolver::Rows() {
    return {m_jacobian.data(), m_inverseMassJacobian.data(), m_b.data(), m_inverseDiagonal.data(),
            m_lo.data(),       m_hi.data(),                  m_lambda.data(), m_rowRecords.data()};
}

ConstraintSolver::BodyTerms ConstraintSolver::ComputeTerms(const RigidBody* body, float inverseStep, bool velocities) {
    if (!body) return {nullptr, {{0.0f, 0.0f, 0.0f}, 0.0f, 0.0f}};
    // (v / h + F / m, w / h + torque / I), each value rounded to float; the step enters as its
    // inverse, so a step of 0 leaves every term finite.
    const MassProperties& mp = body->GetMassProperties();
    const Math::Vector2D& v = body->GetVelocity();
    const Math::Vector2D& f = body->GetForce();
    BodyTerms terms{body, {{0.0f, 0.0f, 0.0f}, mp.GetInverseMass(), mp.GetInverseInertia()}};
    if (!velocities) return terms;  // the position pass reads no velocity terms
    terms.values.u[0] = v.x * inverseStep + mp.GetInverseMass() * f.x;
    terms.values.u[1] = v.y * inverseStep + mp.GetInverseMass() * f.y;
    terms.values.u[2] = body->GetAngularVelocityRadians() * inverseStep + mp.GetInverseInertia() * body->GetTorque();
    return terms;
}

uint32_t ConstraintSolver::AccumulatorOffset(const RigidBody* body) const {
    const uintptr_t scratch = Layout().ScratchAccumulator();
    const float* a = body ? body->GetAccumulator() : nullptr;
    if (!a) return static_cast<uint32_t>(scratch);
    const uintptr_t address = reinterpret_cast<uintptr_t>(a), base = reinterpret_cast<uintptr_t>(m_accumulators.data());
    if (address < base) return static_cast<uint32_t>(scratch);
    const uintptr_t offset = (address - base) / sizeof(float);
    const bool entry = (address - base) % (sizeof(float) * kAccumulatorWidth) == 0;
    return static_cast<uint32_t>(entry && offset < scratch ? offset : scratch);
}

// A body's terms are the same for each of its rows; those of a body with an accumulator of its own
// are kept by accumulator (the body is checked too: misuse may link two bodies to one).
// Those of any other body are worked out into `spare`. The terms are handed on in place: a copy read
// back at once as a whole would wait for the stores of its parts.
const Sweep::BodyTerms& ConstraintSolver::TermsOf(const RigidBody* body, uint32_t accumulator, float inverseStep,
                                                  bool velocities, BodyTerms& spare) {
    const uint32_t slot = accumulator / kAccumulatorWidth;
    BodyTerms& kept = body && slot < m_bodyCapacity ? m_bodyTerms[slot] : spare;
    if (kept.body != body || &kept == &spare) kept = ComputeTerms(body, inverseStep, velocities);
    return kept.values;
}

void ConstraintSolver::LinkRow(unsigned i, uint32_t offset1, uint32_t offset2) {
    const float* B = &m_inverseMassJacobian[i * kRowWidth];
    ConstraintRow& row = m_rowRecords[i];
    if (row.frictionIndex >= static_cast<int>(m_rowCount)) row.frictionIndex = -1;
    Solver::RowLink& link = m_links[i];
    link.accumulator1 = offset1 | ((B[0] != 0.0f || B[1] != 0.0f || B[2] != 0.0f) ? 0u : kFixed);
    link.accumulator2 = offset2 | ((B[3] != 0.0f || B[4] != 0.0f || B[5] != 0.0f) ? 0u : kFixed);
    link.frictionIndex = row.frictionIndex;

    // Warm start, row by row as the rows come (a fixed body's accumulator takes its zero terms too).
    float& lambda = m_lambda[i];
    if (m_warmStart) {
        lambda = kWarmStartFactor * lambda;
        float* a1 = &m_accumulators[offset1];
        float* a2 = &m_accumulators[offset2];
        a1[0] += B[0] * lambda;
        a1[1] += B[1] * lambda;
        a1[2] += B[2] * lambda;
        a2[0] += B[3] * lambda;
        a2[1] += B[4] * lambda;
        a2[2] += B[5] * lambda;
    } else {
        lambda = 0.0f;
    }
}

namespace {

constexpr Sweep::BodyTerms kNoTerms = {{0.0f, 0.0f, 0.0f}, 0.0f, 0.0f};

}  // namespace

// The rows are prepared W at a time, the last few in a block of copies: the values are those of
// preparing each whole before the next, since no step of one row reads what another row's steps
// write (the warm start's accumulator sums still come in row order).
template <int W>
void ConstraintSolver::PrepareRows(const Sweep::Kernels<W>& kernels, float inverseStep, bool velocities) {
    const unsigned n = m_rowCount;
    for (unsigned i = 0; i < n; i += W) {
        const unsigned count = std::min<unsigned>(W, n - i);
        Sweep::RowBlock<W> block;
        uint32_t offsets[W][2];
        BodyTerms spare[W][2];
        for (unsigned k = 0; k < W; ++k) {
            if (k >= count) {  // the lanes no row fills work on zeros
                block.terms[0][k] = block.terms[1][k] = &kNoTerms;
                continue;
            }
            const ConstraintRow& record = m_rowRecords[i + k];
            const RigidBody* body[2] = {record.body1.Get(), record.body2.Get()};
            for (int side = 0; side < 2; ++side) {
                offsets[k][side] = AccumulatorOffset(body[side]);
                block.terms[side][k] = &TermsOf(body[side], offsets[k][side], inverseStep, velocities, spare[k][side]);
            }
        }
        if (count == W) {
            block.J = &m_jacobian[i * kRowWidth];
            block.B = &m_inverseMassJacobian[i * kRowWidth];
            block.rhs = &m_rhs[i];
            block.cfm = &m_cfm[i];
            block.b = &m_b[i];
            block.cfmTerm = &m_inverseDiagonal[i];
            kernels.prepareRows(block, inverseStep, m_relaxation, velocities);
        } else {
            float J[W * kRowWidth] = {}, B[W * kRowWidth], rhs[W] = {}, cfm[W] = {}, b[W], cfmTerm[W];
            std::copy_n(&m_jacobian[i * kRowWidth], count * kRowWidth, J);
            std::copy_n(&m_rhs[i], count, rhs);
            std::copy_n(&m_cfm[i], count, cfm);
            block.J = J, block.B = B, block.rhs = rhs, block.cfm = cfm, block.b = b, block.cfmTerm = cfmTerm;
            kernels.prepareRows(block, inverseStep, m_relaxation, velocities);
            std::copy_n(J, count * kRowWidth, &m_jacobian[i * kRowWidth]);
            std::copy_n(B, count * kRowWidth, &m_inverseMassJacobian[i * kRowWidth]);
            std::copy_n(cfm, count, &m_cfm[i]);
            std::copy_n(b, count, &m_b[i]);
            std::copy_n(cfmTerm, count, &m_inverseDiagonal[i]);
        }
        for (unsigned k = 0; k < count; ++k) LinkRow(i + k, offsets[k][0], offsets[k][1]);
    }
}

void ConstraintSolver::Solve(Pass pass, float inverseStep) {
    const unsigned n = m_rowCount;
    if (n == 0) return;
    // The scratch and zero entries start every solve at 0.
    std::fill_n(&m_accumulators[Layout().ScratchAccumulator()], kAccumulatorWidth, 0.0f);
    std::fill_n(&m_accumulators[Layout().ZeroAccumulator()], kAccumulatorWidth, 0.0f);
    m_bodyTerms.assign(m_bodyCapacity, BodyTerms{nullptr, {{0.0f, 0.0f, 0.0f}, 0.0f, 0.0f}});
    m_links.resize(n);
    WithBackend([&](auto& groups, const auto& kernels) {
        PrepareRows(kernels, inverseStep, pass == Pass::Velocities);
        SweepByPath(n, groups, kernels);
    });
}

template <int W>
void ConstraintSolver::SweepByPath(unsigned n, WaveGroups<W>& groups, const Sweep::Kernels<W>& kernels) {
    if (m_sweepPath != SweepPath::Rows) {
        const WaveOrder::Settings settings{.units = m_sweepPath != SweepPath::Groups,
                                           .mustPay = m_sweepPath == SweepPath::Chosen,
                                           .width = W,
                                           .unitGroupCost = kernels.unitGroupCost,
                                           .rowGroupCost = kernels.rowGroupCost};
        const std::span<const Solver::RowLink> links(m_links.data(), n);
        m_order.Update(links, settings, Layout());
        if (m_order.Waves()) {
            groups.Solve(m_order, links, Rows(), Layout(), kernels, m_iterations, m_accumulators.data());
            return;
        }
    }
    SweepRows(n);
}

void ConstraintSolver::SweepRows(unsigned n) {
    m_sweepRows.resize(n);
    for (unsigned j = 0; j < n; ++j) {
        SweepRow& r = m_sweepRows[j];
        std::copy_n(&m_jacobian[j * kRowWidth], kRowWidth, r.J);
        std::copy_n(&m_inverseMassJacobian[j * kRowWidth], kRowWidth, r.B);
        r.b = m_b[j];
        r.cfmTerm = m_inverseDiagonal[j];
        r.lo = m_lo[j];
        r.hi = m_hi[j];
        r.accumulator1 = m_links[j].accumulator1;
        r.accumulator2 = m_links[j].accumulator2;
        r.frictionIndex = m_links[j].frictionIndex;
        r.frictionCoefficient = m_rowRecords[j].frictionCoefficient;
        r.index = j;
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

// Which backend runs: the widest this build and processor have.
ConstraintSolver::Backend ConstraintSolver::ChosenBackend() {
    if (Runs(Backend::Avx2)) return Backend::Avx2;
    if (Runs(Backend::Sse)) return Backend::Sse;
    return Backend::Scalar;
}

bool ConstraintSolver::Runs(Backend backend) {
    switch (backend) {
    case Backend::Scalar: return true;
#if defined(LUD_PHYSICS_X86_KERNELS)
    case Backend::Sse: return true;
    case Backend::Avx2: {
        static const bool has = __builtin_cpu_supports("avx2");
        return has;
    }
#endif
    default: return false;
    }
}

void ConstraintSolver::SetBackend(Backend backend) {
    m_backend = backend != Backend::Chosen && Runs(backend) ? backend : ChosenBackend();
}

template <class Visit>
void ConstraintSolver::WithBackend(Visit&& visit) {
#if defined(LUD_PHYSICS_X86_KERNELS)
    if (m_backend == Backend::Avx2) return visit(m_wideGroups, Sweep::kAvx2Kernels);
    if (m_backend == Backend::Sse) return visit(m_groups, Sweep::kSseKernels);
#endif
    visit(m_groups, Sweep::kScalarKernels);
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
