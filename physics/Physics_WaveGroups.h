#pragma once
// Physics2D::WaveGroups: the constraint solver's rows in the vector groups of one width, W rows or
// contact units of a wave side by side, in the order a WaveOrder found. It builds the groups for an
// order, refills them with the rows' new values while the order stays, runs the backend's sweeps over
// them, and writes the multipliers and friction bounds they hold back into the solver's arrays.

#include <cstdint>
#include <span>
#include <vector>

#include "physics/Physics_SolverKernels.h"
#include "physics/Physics_SolverRows.h"

namespace Physics2D {

class WaveOrder;

template <int W>
class WaveGroups {
public:
    // `iterations` sweeps of the rows in the order's groups (built for the order unless they were
    // built for it already, when they are refilled), then the multipliers and friction bounds back
    // into `rows`. The rows' multipliers and the accumulators are those of the solve at hand.
    void Solve(const WaveOrder& order, std::span<const Solver::RowLink> links, const Solver::RowValues& rows,
               const Solver::Layout& layout, const Sweep::Kernels<W>& kernels, unsigned iterations,
               float* accumulators);

private:
    // A group for each of the order's, units or other rows up to W at once, and the runs of groups
    // of one kind; the program stops, named, where the order's groups do not fit W lanes or leave
    // items out.
    void Build(const WaveOrder& order, std::span<const Solver::RowLink> links, const Solver::RowValues& rows,
               const Solver::Layout& layout);
    void AddRowGroup(std::span<const uint32_t> items, std::span<const Solver::RowLink> links,
                     const Solver::RowValues& rows, const Solver::Layout& layout);
    void AddUnitGroup(std::span<const uint32_t> items, std::span<const Solver::RowLink> links,
                      const Solver::RowValues& rows, const Solver::Layout& layout);
    static uint32_t LaneItem(std::span<const uint32_t> items, unsigned lane);
    static void FillRowLane(Sweep::RowGroup<W>& group, unsigned lane, const Solver::RowValues& rows);
    static void FillUnitLane(Sweep::UnitGroup<W>& group, unsigned lane, uint32_t normal, const Solver::RowValues& rows);
    // The groups built for the order at hand, their values taken anew.
    void Refill(const Solver::RowValues& rows, const Solver::Layout& layout);
    void WriteBack(const Solver::RowValues& rows, unsigned iterations) const;

    std::vector<Sweep::RowGroup<W>> m_rowGroups;
    std::vector<Sweep::UnitGroup<W>> m_unitGroups;
    // Each unit lane's normal row, kNoRow for a lane no unit fills.
    static constexpr uint32_t kNoRow = 0xffffffffu;
    std::vector<uint32_t> m_unitRows;
    // By unit group: 1 where the group is on no body of the group before it, which lets a sweep take
    // the two side by side. The last group (its number plus one) on each accumulator, for finding it.
    std::vector<uint8_t> m_unitApart;
    std::vector<uint32_t> m_lastUnitGroup;
    // A sweep's order: runs of groups of one kind, wave after wave.
    struct Run {
        bool units;
        uint32_t begin, end;
    };
    std::vector<Run> m_runs;
    // The serial of the order the groups were built for (see WaveOrder::Serial); 0 for none.
    uint64_t m_builtFor = 0;
};

extern template class WaveGroups<4>;
extern template class WaveGroups<8>;

}  // namespace Physics2D
