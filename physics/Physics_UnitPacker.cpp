#include "physics/Physics_UnitPacker.h"

#include <algorithm>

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

// Into the ready list, which runs from the highest unit down, units of one height in their order.
void UnitPacker::Place(uint32_t unit) {
    const auto before = [this](uint32_t a, uint32_t b) {
        return m_nodes[a].height != m_nodes[b].height ? m_nodes[a].height > m_nodes[b].height : a < b;
    };
    m_ready.insert(std::upper_bound(m_ready.begin(), m_ready.end(), unit, before), unit);
}

void UnitPacker::Pack(uint32_t* units, const Bodies* bodies, std::size_t count, std::size_t bodyCount,
                      unsigned width, std::vector<uint32_t>& groupEnds) {
    if (count == 0) return;
    Link(bodies, count, bodyCount);
    if (m_mark.size() < bodyCount) m_mark.resize(bodyCount, 0);
    m_ready.clear();
    m_placed.clear();
    for (uint32_t i = 0; i < count; ++i)
        if (m_nodes[i].waiting == 0) Place(i);
    while (m_placed.size() < count) {
        if (++m_stamp == 0) {  // the marks wrapped round: start them afresh
            std::fill(m_mark.begin(), m_mark.end(), 0);
            m_stamp = 1;
        }
        const std::size_t first = m_placed.size();
        // The highest ready units that share no body with the group so far; the others stay ready.
        std::size_t kept = 0;
        for (const uint32_t unit : m_ready) {
            const uint32_t a = bodies[unit].first, b = bodies[unit].second;
            const bool free = m_placed.size() - first < width && (a == kNoBody || m_mark[a] != m_stamp) &&
                              (b == kNoBody || m_mark[b] != m_stamp);
            if (!free) {
                m_ready[kept++] = unit;
                continue;
            }
            if (a != kNoBody) m_mark[a] = m_stamp;
            if (b != kNoBody) m_mark[b] = m_stamp;
            m_placed.push_back(unit);
        }
        m_ready.resize(kept);
        for (std::size_t p = first; p < m_placed.size(); ++p)
            for (const uint32_t next : m_nodes[m_placed[p]].next)
                if (next != kNone && --m_nodes[next].waiting == 0) Place(next);
        groupEnds.push_back(static_cast<uint32_t>(m_placed.size()));
    }
    // The units in their new order (the scratch copy keeps the old one while they move).
    m_nodes.clear();
    std::vector<uint32_t>& order = m_ready;
    order.assign(units, units + count);
    for (std::size_t p = 0; p < count; ++p) units[p] = order[m_placed[p]];
}

}  // namespace Physics2D
