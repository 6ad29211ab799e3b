#include "physics/Physics_UnitPacker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using Physics2D::UnitPacker;
constexpr uint32_t kNone = UnitPacker::kNoBody;

struct Packed {
    std::vector<uint32_t> units;  // the units in their new order
    std::vector<uint32_t> groupEnds;
    bool complete = false;  // what Pack returned
};

Packed Pack(const std::vector<UnitPacker::Bodies>& bodies, unsigned width, std::size_t bodyCount = 16) {
    Packed p;
    for (uint32_t i = 0; i < bodies.size(); ++i) p.units.push_back(i);
    UnitPacker packer;
    p.complete = packer.Pack(p.units.data(), bodies.data(), bodies.size(), bodyCount, width, p.groupEnds);
    return p;
}

// Whether units a and b have a body in common.
bool Share(const std::vector<UnitPacker::Bodies>& bodies, uint32_t a, uint32_t b) {
    for (const uint32_t x : {bodies[a].first, bodies[a].second})
        if (x != kNone && (x == bodies[b].first || x == bodies[b].second)) return true;
    return false;
}

// What makes a packing safe to sweep: each unit once, groups within the width, no body twice in a
// group, and any two units on one body in their own order.
void ExpectSafe(const std::vector<UnitPacker::Bodies>& bodies, unsigned width, const Packed& p,
                const std::string& name) {
    ASSERT_TRUE(p.complete) << name << ": a group placed no unit";
    std::vector<uint32_t> sorted = p.units;
    std::sort(sorted.begin(), sorted.end());
    for (uint32_t i = 0; i < sorted.size(); ++i) ASSERT_EQ(sorted[i], i) << name << ": each unit once";
    ASSERT_EQ(p.groupEnds.empty() ? 0u : p.groupEnds.back(), p.units.size()) << name;
    std::vector<uint32_t> groupOf(p.units.size());
    uint32_t begin = 0;
    for (uint32_t g = 0; g < p.groupEnds.size(); ++g) {
        const uint32_t end = p.groupEnds[g];
        ASSERT_GT(end, begin) << name << ": no empty group";
        ASSERT_LE(end - begin, width) << name;
        std::vector<uint32_t> seen;
        for (uint32_t i = begin; i < end; ++i) {
            groupOf[p.units[i]] = g;
            for (const uint32_t body : {bodies[p.units[i]].first, bodies[p.units[i]].second}) {
                if (body == kNone) continue;
                EXPECT_EQ(std::count(seen.begin(), seen.end(), body), 0) << name << ": body " << body << " twice in a group";
                seen.push_back(body);
            }
        }
        begin = end;
    }
    for (uint32_t a = 0; a < bodies.size(); ++a) {
        for (uint32_t b = a + 1; b < bodies.size(); ++b) {
            if (Share(bodies, a, b)) {
                EXPECT_LT(groupOf[a], groupOf[b]) << name << ": units " << a << " and " << b << " out of order";
            }
        }
    }
}

// n units on body 0 one after the other, and as many on bodies of their own beside them.
std::vector<UnitPacker::Bodies> ChainBeside(uint32_t n) {
    std::vector<UnitPacker::Bodies> bodies;
    for (uint32_t i = 0; i < n; ++i) bodies.push_back({0, kNone});
    for (uint32_t i = 0; i < n; ++i) bodies.push_back({1 + i, kNone});
    return bodies;
}

TEST(UnitPackerTest, PacksSafelyIntoAsFewGroupsAsTheLongestChainAllows) {
    struct Case {
        const char* name;
        std::vector<UnitPacker::Bodies> bodies;
        unsigned width;
        std::size_t groups;
    };
    const Case cases[] = {
        {"nothing", {}, 8, 0},
        {"ten apart, eight lanes", {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}, {10, 11}, {12, 13}, {14, 15}, {1, kNone}, {3, kNone}}, 8, 2},
        {"fixed bodies never clash", {{0, kNone}, {1, kNone}, {kNone, 2}, {kNone, kNone}}, 4, 1},
        {"two points on one pair", {{3, 4}, {4, 3}}, 8, 2},
        // The chain 0-1, 1-2, 2-3 needs three groups; the units beside it wait for its lanes.
        {"a chain and units beside it", {{0, 1}, {1, 2}, {2, 3}, {5, 6}, {7, 8}, {9, 10}, {11, 12}}, 3, 3},
        // Taken in row order two lanes at a time, {4,5} and {6,7} would go first and leave the chain
        // 0-1, 1-2, 2-3 three groups after them: the chain goes first.
        {"the longest chain first", {{4, 5}, {6, 7}, {0, 1}, {1, 2}, {2, 3}}, 2, 3},
        // Chains as long as a word of ready heights holds, and longer.
        {"a chain of 63 beside others", ChainBeside(63), 8, 63},
        {"a chain of 64 beside others", ChainBeside(64), 8, 64},
        {"a chain of 130 beside others", ChainBeside(130), 2, 130},
    };
    for (const Case& c : cases) {
        const Packed p = Pack(c.bodies, c.width, 200);
        ExpectSafe(c.bodies, c.width, p, c.name);
        EXPECT_EQ(p.groupEnds.size(), c.groups) << c.name;
    }
}

// Up to 120 units on up to 31 bodies at random (a fifth of their ends on none), packed `width` at
// once by one packer for every pile, as the solver keeps it.
struct RandomPiles {
    explicit RandomPiles(uint32_t seed) : random(seed) {}
    void Next() {
        bodyCount = 2 + random() % 30;
        width = random() % 2 ? 8 : 4;
        bodies.assign(random() % 120, {});
        for (auto& b : bodies) {
            const auto pick = [&] { return random() % 5 == 0 ? kNone : static_cast<uint32_t>(random() % bodyCount); };
            b = {pick(), pick()};
            if (b.first == b.second) b.second = kNone;  // a unit's two bodies differ
        }
        packed = Packed();
        for (uint32_t i = 0; i < bodies.size(); ++i) packed.units.push_back(i);
        packed.complete = packer.Pack(packed.units.data(), bodies.data(), bodies.size(), bodyCount, width, packed.groupEnds);
    }
    std::mt19937 random;
    UnitPacker packer;
    std::size_t bodyCount = 0;
    unsigned width = 0;
    std::vector<UnitPacker::Bodies> bodies;
    Packed packed;
};

TEST(UnitPackerTest, RandomPilesPackSafely) {
    RandomPiles piles(7);
    for (int pile = 0; pile < 200; ++pile) {
        piles.Next();
        ExpectSafe(piles.bodies, piles.width, piles.packed, "pile " + std::to_string(pile));
        if (HasFailure()) return;
    }
}

// Units ready together (every earlier unit on their bodies in an earlier group) share no body, as
// each waits for the unit before it on each of its bodies; so the packer passes none of them over,
// and each group holds as many of them as the width allows, or all of them.
TEST(UnitPackerTest, UnitsReadyTogetherShareNoBodyAndFillEachGroup) {
    RandomPiles piles(11);
    for (int pile = 0; pile < 200; ++pile) {
        SCOPED_TRACE("pile " + std::to_string(pile));
        piles.Next();
        const std::vector<UnitPacker::Bodies>& bodies = piles.bodies;
        const Packed& p = piles.packed;
        ASSERT_TRUE(p.complete) << "a group placed no unit";
        std::vector<bool> placed(bodies.size(), false);
        uint32_t begin = 0;
        for (const uint32_t end : p.groupEnds) {
            std::vector<uint32_t> ready;
            for (uint32_t u = 0; u < bodies.size(); ++u) {
                bool waits = placed[u];
                for (uint32_t before = 0; before < u && !waits; ++before) waits = !placed[before] && Share(bodies, before, u);
                if (!waits) ready.push_back(u);
            }
            for (std::size_t a = 0; a < ready.size(); ++a)
                for (std::size_t b = a + 1; b < ready.size(); ++b)
                    ASSERT_FALSE(Share(bodies, ready[a], ready[b])) << "units " << ready[a] << " and " << ready[b] << " ready together";
            ASSERT_EQ(end - begin, std::min<std::size_t>(piles.width, ready.size())) << "a group left lanes empty";
            for (uint32_t i = begin; i < end; ++i) {
                ASSERT_TRUE(std::count(ready.begin(), ready.end(), p.units[i])) << "unit " << p.units[i] << " placed before it was ready";
                placed[p.units[i]] = true;
            }
            begin = end;
        }
    }
}

}  // namespace
