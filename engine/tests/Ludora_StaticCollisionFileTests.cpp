/*
 * Checks how a text of segments and circles becomes calls on a StaticCollisionSink. Most tests
 * hand a text to Parse, which runs ParseStaticCollision into a fresh RecordingSink and returns the
 * shapes in the order they arrived. The results are compared with shapes built by Segment and
 * Circle, or just counted. The last two tests go through ReadStaticCollisionFile, whose return
 * value tells whether the file could be read.
 */
#include "engine/Ludora_StaticCollisionFile.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "core/testing/Core_TemporaryFolder.h"
#include <string>
#include <vector>

namespace {

// For a segment v holds both end points; for a circle it holds the centre, the radius and a filler
// 0. z is an int, wider than the sink's uint8_t, so that it prints as a number and not as a
// character.
struct Shape {
    char kind;  // 's' segment, 'c' circle
    float v[4];
    int z;
    uint32_t id;
    // Compares all four floats exactly, so AddCircle and Circle must use the same filler in v[3].
    bool operator==(const Shape& o) const {
        return kind == o.kind && v[0] == o.v[0] && v[1] == o.v[1] && v[2] == o.v[2] && v[3] == o.v[3] && z == o.z &&
               id == o.id;
    }
};

// Found by gtest when a comparison fails; without it a shape would print as raw bytes.
std::ostream& operator<<(std::ostream& out, const Shape& s) {
    return out << s.kind << "(" << s.v[0] << "," << s.v[1] << "," << s.v[2] << "," << s.v[3] << " z" << s.z << " id"
               << s.id << ")";
}

// Both kinds go into one vector, so the order between segments and circles is recorded too.
struct RecordingSink : Ludora::StaticCollisionSink {
    std::vector<Shape> shapes;
    void AddSegment(const Math::Point2D& a, const Math::Point2D& b, uint8_t z, uint32_t id) override {
        shapes.push_back(Shape{'s', {a.x, a.y, b.x, b.y}, z, id});
    }
    void AddCircle(const Math::Point2D& c, float r, uint8_t z, uint32_t id) override {
        shapes.push_back(Shape{'c', {c.x, c.y, r, 0.0f}, z, id});
    }
};

std::vector<Shape> Parse(const std::string& text) {
    RecordingSink sink;
    Ludora::ParseStaticCollision(text, sink);
    return sink.shapes;
}

// z is the expected byte, not the number in the text: a z of -1 in a record is expected as 255.
Shape Segment(float x1, float y1, float x2, float y2, int z, uint32_t id) {
    return Shape{'s', {x1, y1, x2, y2}, z, id};
}
Shape Circle(float x, float y, float r, int z, uint32_t id) {
    return Shape{'c', {x, y, r, 0.0f}, z, id};
}

// The misread row goes: 10 is x1, then 2, 3 and 4 are each taken as a separator and leave 0, 7 is
// taken and leaves 5 as z, and C is taken and leaves the circle count's 0 as the id.
TEST(StaticCollisionFileTest, RecordsAndSeparators) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<Shape> expected;
    } cases[] = {
        {"commas", "Segments 1\n10,20,30,40,7,5\nCircles 0\n", {Segment(10, 20, 30, 40, 7, 5)}},
        {"semicolons", "S 1 10;20;30;40;7;5 C 0", {Segment(10, 20, 30, 40, 7, 5)}},
        {"blanks around commas", "S 1 10 , 20 , 30 , 40 , 7 , 5 C 0", {Segment(10, 20, 30, 40, 7, 5)}},
        {"example file", "lines 1\n0,0,100,0,0,1\ncircles 1\n50,60,10,0,2\n",
         {Segment(0, 0, 100, 0, 0, 1), Circle(50, 60, 10, 0, 2)}},
        {"fractions, signs and exponents", "S 1 -1.5,+2e1,3.25,.5,3.9,4 C 1 1,2,3,-1,9",
         {Segment(-1.5f, 20, 3.25f, 0.5f, 3, 4), Circle(1, 2, 3, 255, 9)}},
        {"file order, segments first", "S 2 1,1,2,2,0,1 3,3,4,4,0,2 C 1 5,5,1,0,3",
         {Segment(1, 1, 2, 2, 0, 1), Segment(3, 3, 4, 4, 0, 2), Circle(5, 5, 1, 0, 3)}},
        {"both counts zero", "S 0 C 0", {}},
        {"negative count is an empty section", "S -4 C 1 1,2,3,0,1", {Circle(1, 2, 3, 0, 1)}},
        {"text after the circles is ignored", "S 0 C 1 1,2,3,0,1 trailing words 1,2,3", {Circle(1, 2, 3, 0, 1)}},
        // Blanks alone are no separator: the first digit of the next number is taken as one.
        {"blank-separated record is misread", "S 1 10 20 30 40 7 5 C 0", {Segment(10, 0, 0, 0, 5, 0)}},
    };
    for (const Case& c : cases) EXPECT_EQ(Parse(c.text), c.expected) << c.what;
}

// Shapes delivered before the stop stay, a partly read record adds none, and the circles are not
// reached after a failed segment. With count 3 and two records, the third meets "C", so the count
// is 2 and the circle is not added.
TEST(StaticCollisionFileTest, ReadingStopsAtTheFirstItemThatIsNotThere) {
    struct Case {
        const char* what;
        std::string text;
        size_t expectedCount;
    } cases[] = {
        {"count 3 with 2 records, no circles", "S 3 1,1,2,2,0,1 3,3,4,4,0,2 C 1 5,5,1,0,3", 2},
        {"record cut short", "S 2 1,1,2,2,0,1 3,3,4", 1},
        {"text where a number belongs", "S 2 1,1,2,2,0,1 x,3,4,4,0,2 C 1 5,5,1,0,3", 1},
        {"count that is not a number", "S many 1,1,2,2,0,1", 0},
        {"no circle section", "S 1 1,1,2,2,0,1", 1},
        {"empty file", "", 0},
        {"huge count, few records", "S 2147483647 1,1,2,2,0,1", 1},
        {"count beyond int32", "S 99999999999 1,1,2,2,0,1", 0},
        {"float beyond its range", "S 1 1e39,1,2,2,0,1", 0},
        {"id beyond uint32", "S 1 1,1,2,2,0,4294967296", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Parse(c.text).size(), c.expectedCount) << c.what;
}

// Clamping has to come before the conversion to an integer, which is undefined for a double out of
// range. 1e30 ends as 0x7FFFFFFF, low byte 255, and -1e30 as 0x80000000, low byte 0; 300 gives 300
// - 256 = 44.
TEST(StaticCollisionFileTest, ZIsClampedTruncatedAndTakesItsLowByte) {
    struct Case {
        double z;
        uint8_t expected;
    } cases[] = {
        {7, 7}, {3.9, 3}, {257, 1}, {300, 44}, {-1, 255}, {-0.5, 0}, {255, 255}, {1e30, 255}, {-1e30, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Ludora::StaticCollisionZByte(c.z), c.expected) << c.z;
    // The parser has to apply the same conversion as the direct calls above.
    EXPECT_EQ(Parse("S 1 0,0,1,1,257,1 C 0")[0].z, 1);
    EXPECT_EQ(Parse("S 1 0,0,1,1,1e30,1 C 0")[0].z, 255);
}

// -1 becomes 2^32 - 1, while 4294967296 is refused as out of range in the test of where reading
// stops.
TEST(StaticCollisionFileTest, UnsignedIdWrapsANegativeAsStreamsDo) {
    EXPECT_EQ(Parse("S 1 0,0,1,1,0,-1 C 0")[0].id, 4294967295u);
}

TEST(StaticCollisionFileTest, MissingFileAddsNothing) {
    RecordingSink sink;
    EXPECT_FALSE(Ludora::ReadStaticCollisionFile("no\\such\\folder\\level9_layer9.txt", sink));
    EXPECT_TRUE(sink.shapes.empty());
}

// The lines end in "\r\n", so a carriage return has to pass as a blank between records.
TEST(StaticCollisionFileTest, ReadsAFileWithEngineSeparators) {
    const CoreTesting::TemporaryFolder folder("lud-static-collision");
    const std::string path = folder.File("shapes.txt");
    FILE* out = std::fopen(path.c_str(), "w");
    ASSERT_NE(out, nullptr);
    std::fputs("segments 1\r\n0,0,100,0,0,1\r\ncircles 1\r\n50,60,10,0,2\r\n", out);
    // Closing flushes the buffered text; reading before this could find the file empty.
    std::fclose(out);
    RecordingSink sink;
    EXPECT_TRUE(Ludora::ReadStaticCollisionFile(path.c_str(), sink));
    EXPECT_EQ(sink.shapes, (std::vector<Shape>{Segment(0, 0, 100, 0, 0, 1), Circle(50, 60, 10, 0, 2)}));
}

}  // namespace
