#include "physics/Physics_UnitPacker.h"

#include <algorithm>
#include <bit>

namespace Physics2D {

// Each unit's place in the chains of its bodies: the unit after it on each body, how many units
// before it on its bodies, and the longest chain after it (counted in units, itself included).
void UnitPacker::Link(const Bodies* bodies, std::size_t count, std::size_t bodyCount) {
    m_nodes.assign(count, Node{{kNone, kNone}, 0, 1});
    if (m_last.size() < bodyCount) m_last.resize(bodyCount, kNone);
    for (uint32_t i = 0; i < count; ++i) {
        for (const uint32_t body : {bodies[i].first, bodies[i].second}) {
            if (body == kNoBody) continue;
            const uint32_t before = m_last[body];
            m_last[body] = i;
            if (before == kNone) continue;
            m_nodes[before].next[bodies[before].first == body ? 0 : 1] = i;
            ++m_nodes[i].waiting;
        }
    }
    for (uint32_t i = static_cast<uint32_t>(count); i-- > 0;) {
        Node& node = m_nodes[i];
        for (const uint32_t next : node.next)
            if (next != kNone) node.height = std::max(node.height, m_nodes[next].height + 1);
    }
    // Left as found for the next stretch.
    for (uint32_t i = 0; i < count; ++i)
        for (const uint32_t body : {bodies[i].first, bodies[i].second})
            if (body != kNoBody) m_last[body] = kNone;
}

// A unit all of whose earlier units are placed, at the end of the list of its height.
void UnitPacker::Ready(uint32_t unit) {
    const uint32_t height = m_nodes[unit].height;
    m_ready[height].units.push_back(unit);
    m_readyHeights[height / 64] |= uint64_t{1} << (height % 64);
}

// The highest height below `limit` with ready units, 0 for none (no unit has height 0).
uint32_t UnitPacker::ReadyBelow(uint32_t limit) const {
    for (std::size_t word = limit / 64 + 1; word-- > 0;) {
        uint64_t bits = m_readyHeights[word];
        if (word == limit / 64) bits &= (uint64_t{1} << (limit % 64)) - 1;
        if (bits != 0) return static_cast<uint32_t>(word * 64 + 63 - static_cast<unsigned>(std::countl_zero(bits)));
    }
    return 0;
}

// The next group: the highest ready units, up to the width; the others stay ready, in their order.
// Units ready at once share no body (Link makes each wait for the unit before it on each of its
// bodies), so none is passed over. A list is read from its head, so taking from its front costs only
// what it takes. The units it readies are lower than those it took (a unit's chain is longer than
// the next one's).
void UnitPacker::TakeGroup(unsigned width) {
    const std::size_t first = m_placed.size();
    for (uint32_t height = ReadyBelow(m_top + 1); height > 0 && m_placed.size() - first < width;
         height = ReadyBelow(height)) {
        ReadyList& ready = m_ready[height];
        const std::size_t take = std::min(ready.units.size() - ready.head, width - (m_placed.size() - first));
        const auto from = ready.units.begin() + static_cast<std::ptrdiff_t>(ready.head);
        m_placed.insert(m_placed.end(), from, from + static_cast<std::ptrdiff_t>(take));
        ready.head += take;
        if (ready.head == ready.units.size()) {  // emptied: its storage starts over
            ready.units.clear();
            ready.head = 0;
            m_readyHeights[height / 64] &= ~(uint64_t{1} << (height % 64));
        }
    }
    for (std::size_t p = first; p < m_placed.size(); ++p)
        for (const uint32_t next : m_nodes[m_placed[p]].next)
            if (next != kNone && --m_nodes[next].waiting == 0) Ready(next);
    m_top = ReadyBelow(m_top + 1);
}

bool UnitPacker::Pack(uint32_t* units, const Bodies* bodies, std::size_t count, std::size_t bodyCount,
                      unsigned width, std::vector<uint32_t>& groupEnds) {
    if (count == 0) return true;
    Link(bodies, count, bodyCount);
    uint32_t highest = 0;
    for (const Node& node : m_nodes) highest = std::max(highest, node.height);
    if (m_ready.size() <= highest) m_ready.resize(highest + 1);
    m_readyHeights.assign((highest + 1) / 64 + 1, 0);  // ReadyBelow(highest + 1) reads word (highest + 1) / 64
    m_placed.clear();
    for (uint32_t i = 0; i < count; ++i)
        if (m_nodes[i].waiting == 0) Ready(i);
    m_top = highest;
    const std::size_t groups = groupEnds.size();
    while (m_placed.size() < count) {
        const std::size_t placed = m_placed.size();
        TakeGroup(width);
        if (m_placed.size() == placed) {  // and so would every group after it
            groupEnds.resize(groups);
            for (ReadyList& ready : m_ready) ready = ReadyList();
            return false;
        }
        groupEnds.push_back(static_cast<uint32_t>(m_placed.size()));
    }
    // The units in their new order, from a copy of the old one.
    m_order.assign(units, units + count);
    for (std::size_t p = 0; p < count; ++p) units[p] = m_order[m_placed[p]];
    return true;
}

}  // namespace Physics2D
