#include "physics/Physics_WaveOrder.h"

#include <algorithm>

namespace Physics2D {

using Solver::kFixed;
using Solver::RowLink;

// The order and the packing follow from the links alone (and from the settings and the layout), so
// a solve over the same links, as the position pass's contacts are the next velocity pass's, sweeps
// in the order the last one found.
void WaveOrder::Update(std::span<const RowLink> links, const Settings& settings, const Solver::Layout& layout) {
    if (StillHolds(links, settings, layout)) return;
    Keep(links, settings, layout);
    OrderItems(settings.units);
    m_kept.waves = !settings.mustPay || WavesPay(settings);
    if (!m_kept.waves) return;
    if (settings.units) PackUnitGroups(settings.width);
    SplitRowKeys(settings.width);
}

bool WaveOrder::StillHolds(std::span<const RowLink> links, const Settings& settings, const Solver::Layout& layout) const {
    const Kept& k = m_kept;
    return k.valid && k.settings == settings && k.layout == layout && k.links.size() == links.size() &&
           std::equal(k.links.begin(), k.links.end(), links.begin());
}

void WaveOrder::Keep(std::span<const RowLink> links, const Settings& settings, const Solver::Layout& layout) {
    m_kept.valid = true;
    m_kept.settings = settings;
    m_kept.layout = layout;
    m_kept.links.assign(links.begin(), links.end());
    ++m_serial;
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
void WaveOrder::OrderItems(bool units) {
    const std::vector<RowLink>& links = m_kept.links;
    const auto n = static_cast<unsigned>(links.size());
    if (units) {  // only IsUnit reads the counts
        m_readers.assign(n, 0);
        for (unsigned j = 0; j < n; ++j)
            if (links[j].frictionIndex >= 0) ++m_readers[static_cast<unsigned>(links[j].frictionIndex)];
    }
    m_items.clear();
    m_itemKey.clear();
    m_rowWave.assign(n, 0);
    m_readerWave.assign(n, 0);
    m_bodyWave.assign(static_cast<std::size_t>(m_kept.layout.bodyCapacity) + 1, 0);  // the scratch body too
    uint32_t keys = 0;
    for (unsigned j = 0; j < n;) {
        const RowLink& r = links[j];
        const bool unit = units && IsUnit(j);
        uint32_t wave = m_readerWave[j];
        for (const uint32_t accumulator : {r.accumulator1, r.accumulator2}) {
            if ((accumulator & kFixed) == 0) wave = std::max(wave, m_bodyWave[Solver::BodyOf(accumulator)]);
        }
        const int friction = unit ? -1 : r.frictionIndex;
        if (friction >= 0 && static_cast<unsigned>(friction) < j) wave = std::max(wave, m_rowWave[friction] + 1);
        m_rowWave[j] = wave;
        for (const uint32_t accumulator : {r.accumulator1, r.accumulator2}) {
            if ((accumulator & kFixed) == 0) m_bodyWave[Solver::BodyOf(accumulator)] = wave + 1;
        }
        // A later row read here must wait for this one: it reads the last sweep's value.
        if (friction >= 0 && static_cast<unsigned>(friction) > j)
            m_readerWave[friction] = std::max(m_readerWave[friction], wave + 1);
        // Within a wave the units come first, then the rows.
        const uint32_t key = unit ? UnitKeyOf(wave) : RowKeyOf(wave);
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

// A unit's multipliers live in its group for the whole solve, so no row but its friction row may
// read its normal row's, and none its friction row's.
bool WaveOrder::IsUnit(unsigned row) const {
    const std::vector<RowLink>& links = m_kept.links;
    if (row + 1 >= links.size()) return false;
    const RowLink& normal = links[row];
    const RowLink& friction = links[row + 1];
    return normal.frictionIndex < 0 && friction.frictionIndex == static_cast<int>(row) &&
           normal.accumulator1 == friction.accumulator1 && normal.accumulator2 == friction.accumulator2 &&
           normal.accumulator1 != normal.accumulator2 && m_readers[row] == 1 && m_readers[row + 1] == 0;
}

// The cost of each wave's groups, in rows swept one by one, at the backend's costs: the groups pay
// where the waves fill enough of their lanes.
bool WaveOrder::WavesPay(const Settings& settings) const {
    const unsigned width = settings.width;
    std::size_t cost = 0;
    uint32_t begin = 0;
    for (std::size_t k = 0; k < m_keyStart.size(); ++k) {
        const uint32_t end = m_keyStart[k], groups = (end - begin + width - 1) / width;
        cost += (IsUnitKey(k) ? settings.unitGroupCost : settings.rowGroupCost) * std::size_t{groups};
        begin = end;
    }
    return cost <= m_kept.links.size();
}

// The units of each stretch of waves that hold units only (the rows of its last wave, if any, come
// after all of them) are grouped anew: every unit still comes after the rows and units of earlier
// waves and before those of later ones, and after the units before it on its bodies. Where the
// waves are narrow (no more than two groups a wave on average), lanes would go empty along the
// chains, and the units are packed by list (see UnitPacker); wide waves fill their groups well and
// only have their last ones topped up, as packing them costs more than it saves. Either way each
// group is a unit key of its own with an empty row key after it; the stretch's last key is its rows.
void WaveOrder::PackUnitGroups(unsigned width) {
    m_packedKeyStart.clear();
    const std::size_t keys = m_keyStart.size();
    uint32_t begin = 0;  // where the key at hand starts in m_order
    for (std::size_t k = 0; k < keys;) {  // k: the unit key of a stretch's first wave
        std::size_t last = k;  // the unit key of the stretch's last wave
        while (NextUnitKey(last) < keys && m_keyStart[RowKeyBeside(last)] == m_keyStart[last])
            last = NextUnitKey(last);
        const uint32_t end = m_keyStart[last];
        const std::size_t waves = WaveOfKey(last) - WaveOfKey(k) + 1, groups = m_packedKeyStart.size();
        if (end - begin > 2 * width * waves || !PackStretch(begin, end, width)) TopUpStretch(k, last, begin, width);
        if (m_packedKeyStart.size() == groups) AddUnitGroup(begin);  // a wave of rows only: its empty unit key
        m_packedKeyStart.pop_back();  // the last group's row key is the stretch's rows
        const std::size_t rows = RowKeyBeside(last);
        if (rows < keys) m_packedKeyStart.push_back(m_keyStart[rows]);
        begin = rows < keys ? m_keyStart[rows] : end;
        k = NextUnitKey(last);
    }
    m_keyStart.swap(m_packedKeyStart);
}

// The units m_order[begin, end) packed, each group's unit key and empty row key added; false, with
// nothing changed, where the packer could not place them (they are then topped up as they are).
bool WaveOrder::PackStretch(uint32_t begin, uint32_t end, unsigned width) {
    m_unitBodies.resize(end - begin);
    for (uint32_t i = begin; i < end; ++i) {
        const RowLink& r = m_kept.links[m_order[i]];
        const auto body = [](uint32_t accumulator) {
            return (accumulator & kFixed) != 0 ? UnitPacker::kNoBody : Solver::BodyOf(accumulator);
        };
        m_unitBodies[i - begin] = {body(r.accumulator1), body(r.accumulator2)};
    }
    m_groupEnds.clear();
    if (!m_packer.Pack(m_order.data() + begin, m_unitBodies.data(), end - begin, m_bodyWave.size(), width, m_groupEnds))
        return false;
    for (const uint32_t groupEnd : m_groupEnds) AddUnitGroup(begin + groupEnd);
    return true;
}

// The unit keys first to last of a stretch starting at begin in m_order, as groups: each wave's
// full groups, then its last one, which, when not full, takes units of the next wave that share no
// body with its own. Its lanes go after the wave's earlier groups, so every body's earlier units
// still come before a moved unit, and its later ones (two waves on) after.
void WaveOrder::TopUpStretch(std::size_t first, std::size_t last, uint32_t begin, unsigned width) {
    for (std::size_t k = first; k <= last; k = NextUnitKey(k)) {
        const uint32_t end = m_keyStart[k], lastGroup = end - (end - begin) % width;
        for (uint32_t group = begin; group < lastGroup; group += width) AddUnitGroup(group + width);
        begin = k < last && lastGroup != end ? TopUp(lastGroup, end, m_keyStart[NextUnitKey(k)], width) : end;
        if (begin != lastGroup) AddUnitGroup(begin);
    }
}

// The group m_order[group, end) topped up from the next wave's units, m_order[end, nextEnd), in
// their order; returns where it ends.
uint32_t WaveOrder::TopUp(uint32_t group, uint32_t end, uint32_t nextEnd, unsigned width) {
    m_bodyMarks.NewRound(m_bodyWave.size());
    for (uint32_t i = group; i < end; ++i) MarkBodies(m_order[i]);
    uint32_t taken = end;
    for (uint32_t i = end; i < nextEnd && taken - group < width; ++i) {
        if (!MarkBodies(m_order[i])) continue;
        std::rotate(&m_order[taken], &m_order[i], &m_order[i] + 1);
        ++taken;
    }
    return taken;
}

// A group of units ending at `end` in m_order, and the empty row key after it.
void WaveOrder::AddUnitGroup(uint32_t end) {
    m_packedKeyStart.push_back(end);
    m_packedKeyStart.push_back(end);
}

// Marks the bodies of a unit in this round of marks; false, marking nothing, if one already is.
bool WaveOrder::MarkBodies(uint32_t item) {
    const RowLink& r = m_kept.links[item];
    uint32_t bodies[2];
    int count = 0;
    for (const uint32_t accumulator : {r.accumulator1, r.accumulator2}) {
        if ((accumulator & kFixed) != 0) continue;
        const uint32_t body = Solver::BodyOf(accumulator);
        if (m_bodyMarks.IsMarked(body)) return false;
        bodies[count++] = body;
    }
    for (int i = 0; i < count; ++i) m_bodyMarks.Mark(bodies[i]);
    return true;
}

// Each row key of more than `width` rows split into groups of `width` from its start, an empty unit
// key between them: after this every key is one group.
void WaveOrder::SplitRowKeys(unsigned width) {
    m_packedKeyStart.clear();
    uint32_t begin = 0;
    for (std::size_t k = 0; k < m_keyStart.size(); ++k) {
        const uint32_t end = m_keyStart[k];
        for (; !IsUnitKey(k) && end - begin > width; begin += width) {
            m_packedKeyStart.push_back(begin + width);
            m_packedKeyStart.push_back(begin + width);
        }
        m_packedKeyStart.push_back(end);
        begin = end;
    }
    m_keyStart.swap(m_packedKeyStart);
}

}  // namespace Physics2D
