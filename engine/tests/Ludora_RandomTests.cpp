#include "engine/Ludora_Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/Core_Random.h"

namespace {

// The generator state whose next draw is r: the draw is bits 16..30 of state * 214013 + 2531011.
uint32_t StateBefore(int r) {
    uint32_t inverse = 214013u;  // Newton's iteration for the inverse modulo 2^32 of an odd number
    for (int i = 0; i < 5; ++i) inverse *= 2u - 214013u * inverse;
    const uint32_t next = static_cast<uint32_t>(r) << 16;
    return (next - 2531011u) * inverse;
}

class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { m_saved = Core::GetRand15State(); }
    void TearDown() override { Core::SetRand15State(m_saved); }
    void NextDraw(int r) { Core::SetRand15State(StateBefore(r)); }

private:
    uint32_t m_saved = 0;
};

TEST_F(RandomTest, SameSequenceFromTheUnseededStart) {
    // Nothing seeds the generator: every run starts from the same state and draws the same values.
    Core::SetRand15State(1);
    std::vector<int> first;
    for (int i = 0; i < 5; ++i) first.push_back(Ludora::RandomInt(32767));
    EXPECT_EQ(first, (std::vector<int>{41, 18467, 6334, 26500, 19169}));
    Core::SetRand15State(1);
    for (int expected : first) EXPECT_EQ(Ludora::RandomInt(32767), expected);
}

TEST_F(RandomTest, IntegerEndsAndSign) {
    struct Case {
        int draw;
        int n;
        int expected;
    } cases[] = {
        {0, 7, 0}, {32767, 7, 7}, {32767, -3, -3}, {0, -3, 0}, {12345, 0, 0}, {32767, 0, 0},
    };
    for (const Case& c : cases) {
        NextDraw(c.draw);
        EXPECT_EQ(Ludora::RandomInt(c.n), c.expected) << "draw " << c.draw << " n " << c.n;
    }
}

TEST_F(RandomTest, IntegerHalfRoundsDownAboveHalfRoundsUp) {
    // Scaled values with a fraction of exactly one half: common where floats are spaced by 0.5
    // (magnitudes from 2^22), rare below. Fractions just above one half: common for small n.
    int halves = 0, aboves = 0;
    for (int m : {5000001, 6000000, 7777777, 3, 50, 199}) {
        for (int r = 1; r < 32767; r += 7) {
            const float t = static_cast<float>(static_cast<double>(r) / 32767.0);
            const float x = t * static_cast<float>(m);
            const float fraction = x - std::trunc(x);
            if (fraction == 0.5f && halves < 5) {
                NextDraw(r);
                EXPECT_EQ(Ludora::RandomInt(m), static_cast<int>(x)) << "r " << r << " m " << m;
                NextDraw(r);
                EXPECT_EQ(Ludora::RandomInt(-m), -static_cast<int>(x)) << "r " << r << " m " << m;
                ++halves;
            } else if (fraction > 0.5f && fraction < 0.51f && aboves < 5) {
                NextDraw(r);
                EXPECT_EQ(Ludora::RandomInt(m), static_cast<int>(x) + 1) << "r " << r << " m " << m;
                ++aboves;
            }
        }
    }
    EXPECT_EQ(halves, 5);
    EXPECT_EQ(aboves, 5);
}

TEST_F(RandomTest, FloatPointAndColourUseOneFactor) {
    NextDraw(32767);
    EXPECT_EQ(Ludora::RandomFloat(2.0f, 1.0f), 1.0f);
    NextDraw(0);
    EXPECT_EQ(Ludora::RandomFloat(2.0f, 1.0f), 2.0f);
    NextDraw(20000);
    EXPECT_EQ(Ludora::RandomFloat(3.5f, 3.5f), 3.5f);

    NextDraw(16384);
    const Math::Point2D p = Ludora::RandomPoint(Math::Point2D(0.0f, 10.0f), Math::Point2D(10.0f, 30.0f));
    // One factor: the point lies on the segment, its coordinates move together.
    EXPECT_FLOAT_EQ((p.y - 10.0f) / 20.0f, p.x / 10.0f);

    NextDraw(8000);
    const Math::Color c = Ludora::RandomColor(Math::Color(0, 0, 0, 0), Math::Color(1, 2, 4, 8));
    EXPECT_FLOAT_EQ(c.g, 2 * c.r);
    EXPECT_FLOAT_EQ(c.b, 4 * c.r);
    EXPECT_FLOAT_EQ(c.a, 8 * c.r);
    const Math::Color same(0.25f, 0.5f, 0.75f, 1.0f);
    EXPECT_EQ(Ludora::RandomColor(same, same), same);
}

}  // namespace
