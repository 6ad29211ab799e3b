#include "physics/Physics_WaveGroups.h"

#include <bit>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "physics/Physics_WaveOrder.h"

namespace Physics2D {

namespace {

// The groups take the order's groups as they are, each in W lanes, the lanes past its items empty.
// A group wider than that, groups that leave items out or end outside them, or a lane read past its
// group's items would sweep rows twice or not at all, or read past the order: a wrong step that no
// later check sees. Such a bound broken is a fault of the solver's own, never of the rows it is
// given, so it is named on standard error and stops the program. Release builds check it too, as it
// costs them nothing: it is read once a lane as the groups are built for an order, never in sweeps.
[[noreturn]] __attribute__((format(printf, 1, 2))) void Broken(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::fputs("Physics2D::WaveGroups: ", stderr);
    std::vfprintf(stderr, format, arguments);
    std::fputc('\n', stderr);
    va_end(arguments);
    std::abort();
}

}  // namespace

using Solver::kFixed;
using Solver::kRowWidth;
using Solver::RowLink;

template <int W>
void WaveGroups<W>::Solve(const WaveOrder& order, std::span<const RowLink> links, const Solver::RowValues& rows,
                          const Solver::Layout& layout, const Sweep::Kernels<W>& kernels, unsigned iterations,
                          float* accumulators) {
    if (m_builtFor == order.Serial()) Refill(rows, layout);
    else Build(order, links, rows, layout);
    float* lambda = rows.lambda;
    const uint8_t* apart = m_unitApart.data();
    for (unsigned iteration = 0; iteration < iterations; ++iteration) {
        for (const Run& run : m_runs) {
            const std::size_t count = run.end - run.begin;
            if (run.units)
                kernels.sweepUnitGroups(m_unitGroups.data() + run.begin, count, apart + run.begin, accumulators);
            else
                kernels.sweepRowGroups(m_rowGroups.data() + run.begin, count, lambda, accumulators);
        }
    }
    WriteBack(rows, iterations);
}

template <int W>
void WaveGroups<W>::Build(const WaveOrder& order, std::span<const RowLink> links, const Solver::RowValues& rows,
                          const Solver::Layout& layout) {
    m_builtFor = order.Serial();
    m_rowGroups.clear();
    m_unitGroups.clear();
    m_unitRows.clear();
    m_unitApart.clear();
    m_lastUnitGroup.assign(layout.ZeroAccumulator() / Solver::kAccumulatorWidth + 1, 0);
    m_runs.clear();
    if (order.Width() != static_cast<unsigned>(W))
        Broken("an order packed for %u lanes was handed to groups of %d", order.Width(), W);
    const std::span<const uint32_t> items = order.Items(), groupEnds = order.GroupEnds();
    uint32_t begin = 0;
    for (std::size_t k = 0; k < groupEnds.size(); ++k) {
        const uint32_t end = groupEnds[k];
        const bool units = IsUnitKey(k);
        if (end < begin || end > items.size())
            Broken("a group ends at item %u, outside items %u to %zu", end, begin, items.size());
        if (end == begin) continue;
        if (end - begin > static_cast<unsigned>(W))
            Broken("a group of %d lanes was handed %u %s", W, end - begin, units ? "contact units" : "rows");
        if (units) AddUnitGroup(items.subspan(begin, end - begin), links, rows, layout);
        else AddRowGroup(items.subspan(begin, end - begin), links, rows, layout);
        const auto group = static_cast<uint32_t>((units ? m_unitGroups.size() : m_rowGroups.size()) - 1);
        if (m_runs.empty() || m_runs.back().units != units) m_runs.push_back({units, group, group});
        m_runs.back().end = group + 1;
        begin = end;
    }
    if (begin != items.size())
        Broken("the groups end at item %u of %zu, leaving the rest unswept", begin, items.size());
}

// The item in a group's lane `lane`: every lane past its items is empty, and reading one is a fault
// of the groups' own.
template <int W>
uint32_t WaveGroups<W>::LaneItem(std::span<const uint32_t> items, unsigned lane) {
    if (lane >= items.size()) Broken("lane %u of a group of %zu items was read as filled", lane, items.size());
    return items[lane];
}

template <int W>
void WaveGroups<W>::AddRowGroup(std::span<const uint32_t> items, std::span<const RowLink> links,
                                const Solver::RowValues& rows, const Solver::Layout& layout) {
    Sweep::RowGroup<W>& q = m_rowGroups.emplace_back();  // zeroed: what an empty lane keeps
    for (unsigned k = 0; k < static_cast<unsigned>(W); ++k) {
        if (k >= items.size()) {
            q.accumulator1[k] = q.accumulator2[k] = layout.SinkAccumulator();
            q.index[k] = q.frictionIndex[k] = layout.SinkMultiplier();
            continue;
        }
        const uint32_t i = LaneItem(items, k);
        const RowLink& r = links[i];
        const bool movable1 = (r.accumulator1 & kFixed) == 0, movable2 = (r.accumulator2 & kFixed) == 0;
        q.movable1[k] = movable1 ? ~0u : 0u;
        q.movable2[k] = movable2 ? ~0u : 0u;
        q.friction[k] = r.frictionIndex >= 0 ? ~0u : 0u;
        q.same[k] = movable1 && movable2 && r.accumulator1 == r.accumulator2 ? ~0u : 0u;
        q.accumulator1[k] = movable1 ? r.accumulator1 : layout.SinkAccumulator();
        q.accumulator2[k] = movable2 ? r.accumulator2 : layout.SinkAccumulator();
        q.index[k] = i;
        q.frictionIndex[k] = r.frictionIndex >= 0 ? static_cast<uint32_t>(r.frictionIndex) : i;
        FillRowLane(q, k, rows);
    }
}

// A lane's values from its row's (what changes from solve to solve while the links stay).
template <int W>
void WaveGroups<W>::FillRowLane(Sweep::RowGroup<W>& q, unsigned k, const Solver::RowValues& rows) {
    const uint32_t i = q.index[k];
    for (int c = 0; c < kRowWidth; ++c) {
        q.J[c][k] = rows.jacobian[i * kRowWidth + c];
        q.B[c][k] = rows.inverseMassJacobian[i * kRowWidth + c];
    }
    q.b[k] = rows.b[i];
    q.cfmTerm[k] = rows.cfmTerm[i];
    q.lo[k] = rows.lo[i];
    q.hi[k] = rows.hi[i];
    q.frictionCoefficient[k] = rows.records[i].frictionCoefficient;
}

template <int W>
void WaveGroups<W>::AddUnitGroup(std::span<const uint32_t> items, std::span<const RowLink> links,
                                 const Solver::RowValues& rows, const Solver::Layout& layout) {
    Sweep::UnitGroup<W>& q = m_unitGroups.emplace_back();  // zeroed: what a fixed body and an empty lane keep
    const auto group = static_cast<uint32_t>(m_unitGroups.size());  // its number plus one
    bool apart = true;
    const auto note = [&](uint32_t accumulator) {
        uint32_t& last = m_lastUnitGroup[accumulator / Solver::kAccumulatorWidth];
        apart = apart && last + 1 != group;
        last = group;
    };
    for (unsigned k = 0; k < static_cast<unsigned>(W); ++k) {
        const bool filled = k < items.size();
        const uint32_t normal = filled ? LaneItem(items, k) : kNoRow;
        m_unitRows.push_back(normal);
        const RowLink link = filled ? links[normal] : RowLink{kFixed, kFixed, -1};
        const bool movable[2] = {(link.accumulator1 & kFixed) == 0, (link.accumulator2 & kFixed) == 0};
        q.movable1[k] = movable[0] ? ~0u : 0u;
        q.movable2[k] = movable[1] ? ~0u : 0u;
        q.accumulator1[k] = movable[0] ? link.accumulator1 : layout.ZeroAccumulator();
        q.accumulator2[k] = movable[1] ? link.accumulator2 : layout.ZeroAccumulator();
        q.written1[k] = movable[0] ? link.accumulator1 : layout.SinkAccumulator();
        q.written2[k] = movable[1] ? link.accumulator2 : layout.SinkAccumulator();
        if (movable[0]) note(link.accumulator1);
        if (movable[1]) note(link.accumulator2);
        if (filled) FillUnitLane(q, k, normal, rows);
    }
    m_unitApart.push_back(apart ? 1 : 0);
}

// A lane's values from its unit's rows (what changes from solve to solve while the links stay). A
// fixed body's Jacobian values are masked to +0: scaled by the inverse diagonal they may have
// overflowed, and infinity times the zero entry is not a number. Its B values need no mask: a side
// is fixed only where all three are 0 (not-a-number is not), and the step they are multiplied by is
// masked to +0 (see Sweep::Apply), so they add zeros, which leave the zero entry's +0 as it is.
template <int W>
void WaveGroups<W>::FillUnitLane(Sweep::UnitGroup<W>& q, unsigned k, uint32_t normal, const Solver::RowValues& rows) {
    const uint32_t movable[2] = {q.movable1[k], q.movable2[k]};
    const auto masked = [](float value, uint32_t mask) { return std::bit_cast<float>(std::bit_cast<uint32_t>(value) & mask); };
    for (unsigned row = 0; row < 2; ++row) {
        const uint32_t i = normal + row;
        for (int c = 0; c < kRowWidth; ++c) {
            q.J[row][c][k] = masked(rows.jacobian[i * kRowWidth + c], movable[c / 3]);
            q.B[row][c][k] = rows.inverseMassJacobian[i * kRowWidth + c];
        }
        q.b[row][k] = rows.b[i];
        q.cfmTerm[row][k] = rows.cfmTerm[i];
        q.lambda[row][k] = rows.lambda[i];
    }
    q.lo[k] = rows.lo[normal];
    q.hi[k] = rows.hi[normal];
    q.frictionCoefficient[k] = rows.records[normal + 1].frictionCoefficient;
}

template <int W>
void WaveGroups<W>::Refill(const Solver::RowValues& rows, const Solver::Layout& layout) {
    for (std::size_t g = 0; g < m_unitGroups.size(); ++g)
        for (unsigned k = 0; k < static_cast<unsigned>(W); ++k)
            if (const uint32_t normal = m_unitRows[g * W + k]; normal != kNoRow)
                FillUnitLane(m_unitGroups[g], k, normal, rows);
    for (Sweep::RowGroup<W>& q : m_rowGroups)
        for (unsigned k = 0; k < static_cast<unsigned>(W); ++k)
            if (q.index[k] != layout.SinkMultiplier()) FillRowLane(q, k, rows);
}

template <int W>
void WaveGroups<W>::WriteBack(const Solver::RowValues& rows, unsigned iterations) const {
    for (std::size_t g = 0; g < m_unitGroups.size(); ++g) {
        const Sweep::UnitGroup<W>& q = m_unitGroups[g];
        for (unsigned k = 0; k < static_cast<unsigned>(W); ++k) {
            const uint32_t normal = m_unitRows[g * W + k];
            if (normal == kNoRow) continue;
            rows.lambda[normal] = q.lambda[0][k];
            rows.lambda[normal + 1] = q.lambda[1][k];
            // The friction row's bounds as the last sweep set them from the normal row's multiplier.
            if (iterations == 0) continue;
            const float hi = q.lambda[0][k] * q.frictionCoefficient[k];
            rows.hi[normal + 1] = hi;
            rows.lo[normal + 1] = -hi;
        }
    }
    // The friction rows' bounds as the last sweep left them.
    for (const Sweep::RowGroup<W>& q : m_rowGroups) {
        for (unsigned k = 0; k < static_cast<unsigned>(W); ++k) {
            if (!q.friction[k]) continue;
            rows.lo[q.index[k]] = q.lo[k];
            rows.hi[q.index[k]] = q.hi[k];
        }
    }
}

template class WaveGroups<4>;
template class WaveGroups<8>;

}  // namespace Physics2D
