#pragma once
// Physics2D::UnitPacker: packs a run of contact units into the constraint solver's sweep groups. A
// unit may share a group only with units on other bodies, and must come after every earlier unit
// on its bodies; within those rules any order gives the same values, so the packer is free to fill
// the groups. It schedules by list: of the units whose earlier units are all placed, those with the
// longest chain of units after them go first, which fills groups with units that can wait instead
// of leaving lanes empty along the longest chain. Its lists are kept from call to call, so packing
// allocates nothing once they have grown.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Physics2D {

class UnitPacker {
public:
    static constexpr uint32_t kNoBody = 0xffffffffu;
    struct Bodies {
        uint32_t first, second;  // body numbers below the count given to Pack, or kNoBody; not one body twice
    };

    // Reorders units[0..count) (their bodies alongside) into groups of at most `width` and appends
    // each group's end (an index into units) to groupEnds. Bodies are numbered below bodyCount.
    // Every group places a unit while any is left; should one place none (only a fault in the
    // packer's bookkeeping could make it), the packing ends there and returns false, the units and
    // groupEnds left as they came, rather than adding empty groups for good.
    [[nodiscard]] bool Pack(uint32_t* units, const Bodies* bodies, std::size_t count, std::size_t bodyCount,
                            unsigned width, std::vector<uint32_t>& groupEnds);

private:
    void Link(const Bodies* bodies, std::size_t count, std::size_t bodyCount);
    void Ready(uint32_t unit);
    void TakeGroup(unsigned width);
    uint32_t ReadyBelow(uint32_t limit) const;

    struct Node {
        uint32_t next[2];  // the following unit on each body, or kNone
        uint32_t waiting;  // earlier units on its bodies not yet placed
        uint32_t height;   // the longest chain of units from it to the end
    };
    static constexpr uint32_t kNone = 0xffffffffu;
    std::vector<Node> m_nodes;
    std::vector<uint32_t> m_last;   // by body: the latest unit seen on it
    struct ReadyList {
        std::vector<uint32_t> units;  // those from head on are ready
        std::size_t head = 0;
    };
    std::vector<ReadyList> m_ready;              // by height: the units ready to be placed
    uint32_t m_top = 0;                          // no ready unit is higher
    std::vector<uint64_t> m_readyHeights;        // bit h set: m_ready[h] holds ready units
    std::vector<uint32_t> m_placed;              // the units placed so far, in their new order
    std::vector<uint32_t> m_order;
};

}  // namespace Physics2D
