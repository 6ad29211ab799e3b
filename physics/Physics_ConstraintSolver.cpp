#include "physics/Physics_ConstraintSolver.h"

#include <algorithm>
#include <bit>

#include "core/Core_File.h"
#include "physics/Physics_Globals.h"
#include "physics/Physics_RigidBody.h"

namespace Physics2D {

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
        m_accumulators.assign((static_cast<std::size_t>(bodies) + 3) * kAccumulatorWidth, 0.0f);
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

void ConstraintSolver::SetPositionMode(bool on) {
    m_positionMode = on;
    Globals::positionMode = on;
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
    const uintptr_t scratch = static_cast<uintptr_t>(m_bodyCapacity) * kAccumulatorWidth;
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
                                                  BodyTerms& spare) {
    const uint32_t slot = accumulator / kAccumulatorWidth;
    BodyTerms& kept = body && slot < m_bodyCapacity ? m_bodyTerms[slot] : spare;
    if (kept.body != body || &kept == &spare) kept = ComputeTerms(body, inverseStep, !m_positionMode);
    return kept.values;
}

void ConstraintSolver::LinkRow(unsigned i, uint32_t offset1, uint32_t offset2) {
    const float* B = &m_inverseMassJacobian[i * kRowWidth];
    ConstraintRow& row = m_rowRecords[i];
    if (row.frictionIndex >= static_cast<int>(m_rowCount)) row.frictionIndex = -1;
    RowLink& link = m_links[i];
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
void ConstraintSolver::PrepareRows(const Sweep::Kernels<W>& kernels, float inverseStep) {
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
                block.terms[side][k] = &TermsOf(body[side], offsets[k][side], inverseStep, spare[k][side]);
            }
        }
        const bool velocities = !m_positionMode;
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

void ConstraintSolver::Solve() {
    const unsigned n = m_rowCount;
    if (n == 0) return;
    const float inverseStep = Globals::simulationInverseStep;
    // The scratch entry starts every solve at 0.
    float* scratch = &m_accumulators[static_cast<std::size_t>(m_bodyCapacity) * kAccumulatorWidth];
    std::fill_n(scratch, kAccumulatorWidth, 0.0f);
    std::fill_n(&m_accumulators[ZeroAccumulator()], kAccumulatorWidth, 0.0f);
    m_bodyTerms.assign(m_bodyCapacity, BodyTerms{nullptr, {{0.0f, 0.0f, 0.0f}, 0.0f, 0.0f}});
    m_links.resize(n);
    WithBackend([&](auto& groups, const auto& kernels) {
        PrepareRows(kernels, inverseStep);
        Sweep(n, groups, kernels);
    });
}

// A row reads and writes only the accumulators of its movable bodies, its own multiplier and that of
// its friction row. Two rows that share none of these commute, so any order that keeps, for each
// body, the sequence of the rows on it, and for each multiplier, which rows read it before and which
// after its row, gives every value bit for bit as the rows' own order does. The sweeps take the rows
// by wave: a row's wave is one past the latest wave of an earlier row it must follow. The rows of
// one wave do not depend on one another, so the sweeps work on several of them at once in vector
// registers.
//
// A contact's normal row and its friction row (bound by the normal row's multiplier, on the same
// bodies, next in the row order, and read by no other row) go as one unit: no row can come between
// them on their bodies, so sweeping the two one after the other keeps every body's sequence.
void ConstraintSolver::OrderItems(unsigned n, bool units) {
    if (units) {  // only IsUnit reads the counts
        m_readers.assign(n, 0);
        for (unsigned j = 0; j < n; ++j)
            if (m_links[j].frictionIndex >= 0) ++m_readers[static_cast<unsigned>(m_links[j].frictionIndex)];
    }
    m_items.clear();
    m_itemKey.clear();
    m_rowWave.assign(n, 0);
    m_readerWave.assign(n, 0);  // one past the latest wave of an earlier row reading the row's multiplier
    m_bodyWave.assign(static_cast<std::size_t>(m_bodyCapacity) + 1, 0);  // one past its latest row's wave
    uint32_t keys = 0;
    for (unsigned j = 0; j < n;) {
        const RowLink& r = m_links[j];
        const bool unit = units && IsUnit(j, n);
        uint32_t wave = m_readerWave[j];
        for (const uint32_t accumulator : {r.accumulator1, r.accumulator2}) {
            if ((accumulator & kFixed) == 0) wave = std::max(wave, m_bodyWave[accumulator / kAccumulatorWidth]);
        }
        const int friction = unit ? -1 : r.frictionIndex;
        if (friction >= 0 && static_cast<unsigned>(friction) < j) wave = std::max(wave, m_rowWave[friction] + 1);
        m_rowWave[j] = wave;
        for (const uint32_t accumulator : {r.accumulator1, r.accumulator2}) {
            if ((accumulator & kFixed) == 0) m_bodyWave[accumulator / kAccumulatorWidth] = wave + 1;
        }
        // A later row read here must wait for this one: it reads the last sweep's value.
        if (friction >= 0 && static_cast<unsigned>(friction) > j)
            m_readerWave[friction] = std::max(m_readerWave[friction], wave + 1);
        // Within a wave the units come first, then the rows.
        const uint32_t key = 2 * wave + (unit ? 0 : 1);
        m_items.push_back(j);
        m_itemKey.push_back(key);
        keys = std::max(keys, key + 1);
        j += unit ? 2 : 1;
    }
    // A counting sort by key, the items of one key in their own order; m_keyStart[k] is left at
    // the end of key k's items.
    m_keyStart.assign(static_cast<std::size_t>(keys) + 1, 0);
    for (const uint32_t key : m_itemKey) ++m_keyStart[key + 1];
    for (uint32_t k = 0; k < keys; ++k) m_keyStart[k + 1] += m_keyStart[k];
    m_order.resize(m_items.size());
    for (std::size_t i = 0; i < m_items.size(); ++i) m_order[m_keyStart[m_itemKey[i]]++] = m_items[i];
    m_keyStart.pop_back();
}

bool ConstraintSolver::IsUnit(unsigned row, unsigned n) const {
    if (row + 1 >= n) return false;
    const RowLink& normal = m_links[row];
    const RowLink& friction = m_links[row + 1];
    return normal.frictionIndex < 0 && friction.frictionIndex == static_cast<int>(row) &&
           normal.accumulator1 == friction.accumulator1 && normal.accumulator2 == friction.accumulator2 &&
           normal.accumulator1 != normal.accumulator2 && m_readers[row] == 1 && m_readers[row + 1] == 0;
}

// The cost of each wave's groups, in rows swept one by one, at the backend's costs: the groups pay
// where the waves fill enough of their lanes.
bool ConstraintSolver::WavesPay(unsigned n, unsigned width, unsigned unitGroupCost, unsigned rowGroupCost) const {
    std::size_t cost = 0;
    uint32_t begin = 0;
    for (std::size_t k = 0; k < m_keyStart.size(); ++k) {
        const uint32_t end = m_keyStart[k], groups = (end - begin + width - 1) / width;
        cost += (k % 2 == 0 ? unitGroupCost : rowGroupCost) * std::size_t{groups};
        begin = end;
    }
    return cost <= n;
}

// The units of each stretch of waves that hold units only (the rows of its last wave, if any, come
// after all of them) are grouped anew: every unit still comes after the rows and units of earlier
// waves and before those of later ones, and after the units before it on its bodies. Where the
// waves are narrow (no more than two groups a wave on average), lanes would go empty along the
// chains, and the units are packed by list (see UnitPacker), each group a unit key of its own with
// an empty row key; wide waves fill their groups well and only have their last ones topped up, as
// packing them costs more than it saves. The stretch's last key is its rows.
void ConstraintSolver::PackUnitGroups(unsigned width) {
    m_packedKeyStart.clear();
    const std::size_t keys = m_keyStart.size();
    uint32_t begin = 0;  // where the key at hand starts in m_order
    for (std::size_t k = 0; k < keys;) {  // k: the unit key of a stretch's first wave
        std::size_t last = k;  // the unit key of the stretch's last wave
        while (last + 2 < keys && m_keyStart[last + 1] == m_keyStart[last]) last += 2;
        const uint32_t end = m_keyStart[last];
        const std::size_t waves = (last - k) / 2 + 1;
        if (end - begin > 2 * width * waves) TopUpStretch(k, last, begin, width);
        else PackStretch(begin, end, width);
        m_packedKeyStart.pop_back();  // the last group's row key is the stretch's rows
        if (last + 1 < keys) m_packedKeyStart.push_back(m_keyStart[last + 1]);
        begin = last + 1 < keys ? m_keyStart[last + 1] : end;
        k = last + 2;
    }
    m_keyStart.swap(m_packedKeyStart);
}

// The units m_order[begin, end) packed, each group's unit key and empty row key added.
void ConstraintSolver::PackStretch(uint32_t begin, uint32_t end, unsigned width) {
    m_unitBodies.resize(end - begin);
    for (uint32_t i = begin; i < end; ++i) {
        const RowLink& r = m_links[m_order[i]];
        const auto body = [](uint32_t accumulator) {
            return (accumulator & kFixed) != 0 ? UnitPacker::kNoBody : accumulator / kAccumulatorWidth;
        };
        m_unitBodies[i - begin] = {body(r.accumulator1), body(r.accumulator2)};
    }
    m_groupEnds.clear();
    m_packer.Pack(m_order.data() + begin, m_unitBodies.data(), end - begin, m_bodyWave.size(), width, m_groupEnds);
    if (m_groupEnds.empty()) m_groupEnds.push_back(0);  // a wave of rows only: its empty unit key
    for (const uint32_t groupEnd : m_groupEnds) {
        m_packedKeyStart.push_back(begin + groupEnd);
        m_packedKeyStart.push_back(begin + groupEnd);
    }
}

// The unit keys first to last of a stretch starting at begin in m_order: a wave's last group, when
// not full, takes units of the next wave that share no body with its own. Its lanes go after the
// wave's earlier groups, so every body's earlier units still come before a moved unit, and its later
// ones (two waves on) after. Each wave's unit key and empty row key are added.
void ConstraintSolver::TopUpStretch(std::size_t first, std::size_t last, uint32_t begin, unsigned width) {
    for (std::size_t k = first; k <= last; k += 2) {
        const uint32_t end = m_keyStart[k];
        uint32_t lanes = (end - begin) % width;
        if (k < last && lanes != 0) {
            const uint32_t nextEnd = m_keyStart[k + 2];
            m_bodyMarks.NewRound(m_bodyWave.size());
            for (uint32_t i = end - lanes; i < end; ++i) MarkBodies(m_order[i]);
            uint32_t taken = end;
            for (uint32_t i = end; i < nextEnd && lanes < width; ++i) {
                if (!MarkBodies(m_order[i])) continue;
                std::rotate(&m_order[taken], &m_order[i], &m_order[i] + 1);
                ++taken;
                ++lanes;
            }
            m_keyStart[k] = m_keyStart[k + 1] = taken;
        }
        begin = m_keyStart[k];
        m_packedKeyStart.push_back(begin);
        m_packedKeyStart.push_back(begin);
    }
}

// Marks the bodies of a unit in this round of marks; false, marking nothing, if one already is.
bool ConstraintSolver::MarkBodies(uint32_t item) {
    const RowLink& r = m_links[item];
    uint32_t bodies[2];
    int count = 0;
    for (const uint32_t accumulator : {r.accumulator1, r.accumulator2}) {
        if ((accumulator & kFixed) != 0) continue;
        const uint32_t body = accumulator / kAccumulatorWidth;
        if (m_bodyMarks.IsMarked(body)) return false;
        bodies[count++] = body;
    }
    for (int i = 0; i < count; ++i) m_bodyMarks.Mark(bodies[i]);
    return true;
}

template <int W>
void ConstraintSolver::Sweep(unsigned n, Groups<W>& groups, const Sweep::Kernels<W>& kernels) {
    if (m_sweepPath != SweepPath::Rows) {
        const bool units = m_sweepPath != SweepPath::Groups;
        if (!OrderStillHolds(n)) {
            OrderItems(n, units);
            m_ordered.waves = m_sweepPath != SweepPath::Chosen ||
                              WavesPay(n, W, kernels.unitGroupCost, kernels.rowGroupCost);
            if (m_ordered.waves && units) PackUnitGroups(W);
            KeepOrder(n);
        }
        if (m_ordered.waves) {
            SweepWaves(groups, kernels);
            return;
        }
    }
    SweepRows(n);
}

// The order and the groups follow from the links alone (and from the path, the backend, whose width
// they are built for, and the arrays' sizes, which place the sinks), so a solve over the same links,
// as the position pass's contacts are the next velocity pass's, sweeps in the order the last one
// found, in its groups filled with the new values.
bool ConstraintSolver::OrderStillHolds(unsigned n) const {
    const OrderedFor& o = m_ordered;
    return o.valid && o.path == m_sweepPath && o.backend == m_backend && o.bodyCapacity == m_bodyCapacity &&
           o.rowCapacity == m_rowCapacity && o.links.size() == n &&
           std::equal(o.links.begin(), o.links.end(), m_links.begin());
}

void ConstraintSolver::KeepOrder(unsigned n) {
    m_ordered.valid = true;
    m_ordered.grouped = false;
    m_ordered.path = m_sweepPath;
    m_ordered.backend = m_backend;
    m_ordered.bodyCapacity = m_bodyCapacity;
    m_ordered.rowCapacity = m_rowCapacity;
    m_ordered.links.assign(m_links.begin(), m_links.begin() + n);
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

// Runs of groups, wave after wave, each group of one kind: units W at once, other rows W at once.
template <int W>
void ConstraintSolver::BuildGroups(Groups<W>& groups) {
    m_ordered.grouped = true;
    groups.rows.clear();
    groups.units.clear();
    m_unitRows.clear();
    m_unitApart.clear();
    m_lastUnitGroup.assign(ZeroAccumulator() / kAccumulatorWidth + 1, 0);
    m_runs.clear();
    uint32_t begin = 0;
    for (std::size_t k = 0; k < m_keyStart.size(); ++k) {
        const uint32_t end = m_keyStart[k];
        const bool units = k % 2 == 0;
        for (uint32_t first = begin; first < end; first += W) {
            const unsigned count = std::min<unsigned>(W, end - first);
            if (units) AddUnitGroup(groups.units, &m_order[first], count);
            else AddRowGroup(groups.rows, &m_order[first], count);
            const auto group = static_cast<uint32_t>((units ? groups.units.size() : groups.rows.size()) - 1);
            if (m_runs.empty() || m_runs.back().units != units) m_runs.push_back({units, group, group});
            m_runs.back().end = group + 1;
        }
        begin = end;
    }
}

template <int W>
void ConstraintSolver::AddRowGroup(std::vector<Sweep::RowGroup<W>>& groups, const uint32_t* items, unsigned count) {
    Sweep::RowGroup<W>& q = groups.emplace_back();  // zeroed: what an empty lane keeps
    for (unsigned k = 0; k < static_cast<unsigned>(W); ++k) {
        if (k >= count) {
            q.accumulator1[k] = q.accumulator2[k] = SinkAccumulator();
            q.index[k] = q.frictionIndex[k] = SinkMultiplier();
            continue;
        }
        const uint32_t i = items[k];
        const RowLink& r = m_links[i];
        const bool movable1 = (r.accumulator1 & kFixed) == 0, movable2 = (r.accumulator2 & kFixed) == 0;
        q.movable1[k] = movable1 ? ~0u : 0u;
        q.movable2[k] = movable2 ? ~0u : 0u;
        q.friction[k] = r.frictionIndex >= 0 ? ~0u : 0u;
        q.same[k] = movable1 && movable2 && r.accumulator1 == r.accumulator2 ? ~0u : 0u;
        q.accumulator1[k] = movable1 ? r.accumulator1 : SinkAccumulator();
        q.accumulator2[k] = movable2 ? r.accumulator2 : SinkAccumulator();
        q.index[k] = i;
        q.frictionIndex[k] = r.frictionIndex >= 0 ? static_cast<uint32_t>(r.frictionIndex) : i;
        FillRowLane(q, k);
    }
}

// A lane's values from its row's (what changes from solve to solve while the links stay).
template <int W>
void ConstraintSolver::FillRowLane(Sweep::RowGroup<W>& q, unsigned k) const {
    const uint32_t i = q.index[k];
    for (int c = 0; c < kRowWidth; ++c) {
        q.J[c][k] = m_jacobian[i * kRowWidth + c];
        q.B[c][k] = m_inverseMassJacobian[i * kRowWidth + c];
    }
    q.b[k] = m_b[i];
    q.cfmTerm[k] = m_inverseDiagonal[i];
    q.lo[k] = m_lo[i];
    q.hi[k] = m_hi[i];
    q.frictionCoefficient[k] = m_rowRecords[i].frictionCoefficient;
}

template <int W>
void ConstraintSolver::AddUnitGroup(std::vector<Sweep::UnitGroup<W>>& groups, const uint32_t* items, unsigned count) {
    Sweep::UnitGroup<W>& q = groups.emplace_back();  // zeroed: what a fixed body and an empty lane keep
    const auto group = static_cast<uint32_t>(groups.size());  // its number plus one
    bool apart = true;
    const auto note = [&](uint32_t accumulator) {
        uint32_t& last = m_lastUnitGroup[accumulator / kAccumulatorWidth];
        apart = apart && last + 1 != group;
        last = group;
    };
    for (unsigned k = 0; k < static_cast<unsigned>(W); ++k) {
        const uint32_t normal = k < count ? items[k] : kNoRow;
        m_unitRows.push_back(normal);
        const RowLink link = k < count ? m_links[normal] : RowLink{kFixed, kFixed, -1};
        const bool movable[2] = {(link.accumulator1 & kFixed) == 0, (link.accumulator2 & kFixed) == 0};
        q.movable1[k] = movable[0] ? ~0u : 0u;
        q.movable2[k] = movable[1] ? ~0u : 0u;
        q.accumulator1[k] = movable[0] ? link.accumulator1 : ZeroAccumulator();
        q.accumulator2[k] = movable[1] ? link.accumulator2 : ZeroAccumulator();
        q.written1[k] = movable[0] ? link.accumulator1 : SinkAccumulator();
        q.written2[k] = movable[1] ? link.accumulator2 : SinkAccumulator();
        if (movable[0]) note(link.accumulator1);
        if (movable[1]) note(link.accumulator2);
        if (k < count) FillUnitLane(q, k, normal);
    }
    m_unitApart.push_back(apart ? 1 : 0);
}

// A lane's values from its unit's rows (what changes from solve to solve while the links stay); a
// fixed body's Jacobian and B values are masked to the +0 the group was made with.
template <int W>
void ConstraintSolver::FillUnitLane(Sweep::UnitGroup<W>& q, unsigned k, uint32_t normal) const {
    const uint32_t movable[2] = {q.movable1[k], q.movable2[k]};
    const auto masked = [](float value, uint32_t mask) { return std::bit_cast<float>(std::bit_cast<uint32_t>(value) & mask); };
    for (unsigned row = 0; row < 2; ++row) {
        const uint32_t i = normal + row;
        for (int c = 0; c < kRowWidth; ++c) {
            q.J[row][c][k] = masked(m_jacobian[i * kRowWidth + c], movable[c / 3]);
            q.B[row][c][k] = masked(m_inverseMassJacobian[i * kRowWidth + c], movable[c / 3]);
        }
        q.b[row][k] = m_b[i];
        q.cfmTerm[row][k] = m_inverseDiagonal[i];
        q.lambda[row][k] = m_lambda[i];
    }
    q.lo[k] = m_lo[normal];
    q.hi[k] = m_hi[normal];
    q.frictionCoefficient[k] = m_rowRecords[normal + 1].frictionCoefficient;
}

// The groups built for the order at hand, their values taken anew.
template <int W>
void ConstraintSolver::RefillGroups(Groups<W>& groups) {
    for (std::size_t g = 0; g < groups.units.size(); ++g)
        for (unsigned k = 0; k < static_cast<unsigned>(W); ++k)
            if (const uint32_t normal = m_unitRows[g * W + k]; normal != kNoRow) FillUnitLane(groups.units[g], k, normal);
    for (Sweep::RowGroup<W>& q : groups.rows)
        for (unsigned k = 0; k < static_cast<unsigned>(W); ++k)
            if (q.index[k] != SinkMultiplier()) FillRowLane(q, k);
}

template <int W>
void ConstraintSolver::WriteBack(const Groups<W>& groups) {
    for (std::size_t g = 0; g < groups.units.size(); ++g) {
        const Sweep::UnitGroup<W>& q = groups.units[g];
        for (unsigned k = 0; k < static_cast<unsigned>(W); ++k) {
            const uint32_t normal = m_unitRows[g * W + k];
            if (normal == kNoRow) continue;
            m_lambda[normal] = q.lambda[0][k];
            m_lambda[normal + 1] = q.lambda[1][k];
            // The friction row's bounds as the last sweep set them from the normal row's multiplier.
            if (m_iterations == 0) continue;
            const float hi = q.lambda[0][k] * q.frictionCoefficient[k];
            m_hi[normal + 1] = hi;
            m_lo[normal + 1] = -hi;
        }
    }
    // The friction rows' bounds as the last sweep left them.
    for (const Sweep::RowGroup<W>& q : groups.rows) {
        for (unsigned k = 0; k < static_cast<unsigned>(W); ++k) {
            if (!q.friction[k]) continue;
            m_lo[q.index[k]] = q.lo[k];
            m_hi[q.index[k]] = q.hi[k];
        }
    }
}

template <int W>
void ConstraintSolver::SweepWaves(Groups<W>& groups, const Sweep::Kernels<W>& kernels) {
    if (m_ordered.grouped) RefillGroups(groups);
    else BuildGroups(groups);
    float* lambda = m_lambda.data();
    float* accumulators = m_accumulators.data();
    const uint8_t* apart = m_unitApart.data();
    const unsigned iterations = m_iterations;
    for (unsigned iteration = 0; iteration < iterations; ++iteration) {
        for (const Run& run : m_runs) {
            const std::size_t count = run.end - run.begin;
            if (run.units)
                kernels.sweepUnitGroups(groups.units.data() + run.begin, count, apart + run.begin, accumulators);
            else
                kernels.sweepRowGroups(groups.rows.data() + run.begin, count, lambda, accumulators);
        }
    }
    WriteBack(groups);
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
