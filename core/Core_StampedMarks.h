#pragma once
// Core::StampedMarks: a mark for each index that a new round clears all at once, by taking a new
// stamp rather than writing every mark; only when the stamp wraps round to 0 are the marks written
// one by one, so that no mark of a round long past can pass for one of the new round.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Core {

template <class Stamp = uint32_t, class Allocator = std::allocator<Stamp>>
class StampedMarks {
public:
    // Starts a round over at least `count` indices, none of them marked.
    void NewRound(std::size_t count) {
        if (m_marks.size() < count) m_marks.resize(count, m_stamp);  // marked in the round that ends here
        if (++m_stamp == 0) {
            std::fill(m_marks.begin(), m_marks.end(), Stamp{0});
            m_stamp = 1;
        }
    }
    bool IsMarked(std::size_t index) const { return m_marks[index] == m_stamp; }
    void Mark(std::size_t index) { m_marks[index] = m_stamp; }

private:
    std::vector<Stamp, Allocator> m_marks;
    Stamp m_stamp = 0;
};

}  // namespace Core
