#include <gtest/gtest.h>

#include <cstdint>

#include "core/Core_StampedMarks.h"

namespace {

TEST(StampedMarksTest, ARoundKeepsItsMarksAndANewOneClearsThemAll) {
    Core::StampedMarks<> marks;
    marks.NewRound(3);
    marks.Mark(1);
    EXPECT_FALSE(marks.IsMarked(0));
    EXPECT_TRUE(marks.IsMarked(1));
    EXPECT_TRUE(marks.IsMarked(1));  // reading leaves it
    marks.Mark(2);
    marks.NewRound(5);  // grown: the new indices start unmarked too
    for (std::size_t i = 0; i < 5; ++i) EXPECT_FALSE(marks.IsMarked(i)) << i;
    marks.NewRound(2);  // a smaller count keeps the indices beyond it usable
    marks.Mark(4);
    EXPECT_TRUE(marks.IsMarked(4));
}

// More rounds than a stamp has values, on a stamp of eight bits: a mark left in an early round
// never reads as one of a later round, whichever round it was made in, and indices grown right
// after the wrap start unmarked as well.
TEST(StampedMarksTest, NoMarkOfAnEarlierRoundPassesAfterTheStampWrapsRound) {
    Core::StampedMarks<uint8_t> marks;
    marks.NewRound(2);
    for (int round = 1; round < 700; ++round) {
        const std::size_t count = round == 256 ? 4 : 2;  // the 256th round is the first after the wrap
        marks.NewRound(count);
        for (std::size_t i = 0; i < count; ++i) ASSERT_FALSE(marks.IsMarked(i)) << "round " << round << ", index " << i;
        if (round % 97 == 0) marks.Mark(0);  // now and then, so that old marks of every value lie about
        marks.Mark(1);
        ASSERT_TRUE(marks.IsMarked(1)) << "round " << round;
    }
}

}  // namespace
