#pragma once
// Physics2D::WaveOrder: the order in which the constraint solver's wave sweeps take its rows. From
// the rows' links alone it puts each row (or contact unit: a contact's normal and friction rows as
// one) in a wave, the rows of one wave independent of one another, and packs the units of the waves
// into groups as full as their bodies allow, the other rows into groups of the width. Any such
// order gives every value bit for bit as the rows' own order does (see OrderItems); the groups
// (WaveGroups) sweep it. An order found is kept while the links stay, and its arrays are kept from
// call to call, so that a step allocates nothing.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/Core_StampedMarks.h"
#include "physics/Physics_SolverRows.h"
#include "physics/Physics_UnitPacker.h"

namespace Physics2D {

// The keys a WaveOrder sorts its items by: each wave has two, its contact units' and then its other
// rows', so that the keys in order take the waves in order and a wave's units before its rows. The
// order's groups keep the alternation (see WaveOrder::GroupEnds), so a group's number is read as a key.
constexpr uint32_t UnitKeyOf(uint32_t wave) { return 2 * wave; }
constexpr uint32_t RowKeyOf(uint32_t wave) { return 2 * wave + 1; }
constexpr bool IsUnitKey(std::size_t key) { return key % 2 == 0; }
constexpr std::size_t WaveOfKey(std::size_t key) { return key / 2; }
// From a wave's unit key: the same wave's row key, and the next wave's unit key.
constexpr std::size_t RowKeyBeside(std::size_t unitKey) { return unitKey + 1; }
constexpr std::size_t NextUnitKey(std::size_t unitKey) { return unitKey + 2; }

class WaveOrder {
public:
    // What an order is found for besides the links.
    struct Settings {
        bool units = true;    // contact units go as one
        bool mustPay = true;  // the waves are taken only where they pay (see Waves), else always
        unsigned width = 4;   // the lanes of a group
        // What a group of each kind costs the backend, in rows swept one by one.
        unsigned unitGroupCost = 1, rowGroupCost = 1;
        bool operator==(const Settings&) const = default;
    };

    // The order of the links, found anew unless the last one was found for the same links, settings
    // and layout (the links name accumulators, whose sink entries the layout places).
    void Update(std::span<const Solver::RowLink> links, const Settings& settings, const Solver::Layout& layout);

    // Whether the rows go by wave: always unless the settings ask that the waves pay, and then where
    // they fill enough of their groups' lanes that sweeping them costs no more than row by row.
    bool Waves() const { return m_kept.waves; }
    // The items in sweep order: each a row number, that of its normal row for a unit.
    std::span<const uint32_t> Items() const { return m_order; }
    // Where each group's items end in Items(), when the rows go by wave. The groups alternate, units
    // then rows (IsUnitKey of a group's number), wave after wave; an empty one (no items since the
    // last end) is no group. Each holds at most Width() items.
    std::span<const uint32_t> GroupEnds() const { return m_keyStart; }
    // The lanes the groups were packed for.
    unsigned Width() const { return m_kept.settings.width; }
    // Changes whenever an order is found anew: what was built for an order is built for this one
    // while it stays.
    uint64_t Serial() const { return m_serial; }

private:
    bool StillHolds(std::span<const Solver::RowLink> links, const Settings& settings,
                    const Solver::Layout& layout) const;
    void Keep(std::span<const Solver::RowLink> links, const Settings& settings, const Solver::Layout& layout);
    void OrderItems(bool units);
    bool IsUnit(unsigned row) const;
    bool WavesPay(const Settings& settings) const;
    void PackUnitGroups(unsigned width);
    bool PackStretch(uint32_t begin, uint32_t end, unsigned width);
    void TopUpStretch(std::size_t first, std::size_t last, uint32_t begin, unsigned width);
    uint32_t TopUp(uint32_t group, uint32_t end, uint32_t nextEnd, unsigned width);
    bool MarkBodies(uint32_t item);
    void AddUnitGroup(uint32_t end);
    void SplitRowKeys(unsigned width);

    // An item is a row number; its key says whether it is a unit (the row and the next).
    std::vector<uint32_t> m_items;
    std::vector<uint32_t> m_itemKey;  // UnitKeyOf or RowKeyOf its wave
    std::vector<uint32_t> m_order;
    std::vector<uint32_t> m_keyStart;    // by wave, once ordered; by group, once packed
    std::vector<uint32_t> m_readers;     // by row: how many rows its multiplier bounds
    std::vector<uint32_t> m_rowWave;     // by row: its wave
    std::vector<uint32_t> m_readerWave;  // by row: one past the latest wave of an earlier row reading it
    std::vector<uint32_t> m_bodyWave;    // by body: one past the wave of its latest row
    Core::StampedMarks<> m_bodyMarks;    // TopUpStretch's, by body
    UnitPacker m_packer;
    std::vector<UnitPacker::Bodies> m_unitBodies;
    std::vector<uint32_t> m_groupEnds;
    std::vector<uint32_t> m_packedKeyStart;  // the groups' ends as they are packed

    // What the order at hand was found for; its links are those the private functions read.
    struct Kept {
        bool valid = false;
        bool waves = false;
        Settings settings;
        Solver::Layout layout;
        std::vector<Solver::RowLink> links;
    };
    Kept m_kept;
    uint64_t m_serial = 0;
};

}  // namespace Physics2D
