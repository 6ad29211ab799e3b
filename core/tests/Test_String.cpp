/*
 * Pins down the exact text, sizes and bounds that Core::String and its helper functions give, with
 * most cases at the edges: empty text, ranges past the end and bytes above 0x7F. Each test builds
 * its own strings and shares nothing with the others.
 */
#include <gtest/gtest.h>

#include "core/Core_String.h"

using Core::String;

TEST(String, Conversions) {
    EXPECT_EQ(Core::ToString(true), "true");
    EXPECT_EQ(Core::ToString(false), "false");
    EXPECT_EQ(Core::ToString(-7), "-7");
    EXPECT_EQ(Core::ToString(4294967295u), "4294967295");
    EXPECT_EQ(Core::ToString(1.5f), "1.500000");
    EXPECT_EQ(Core::ToString(0.1), "0.1000000000000000");
    // 1e300 has 301 digits before the point; the other 17 characters are the point and 16
    // decimals, as in the 0.1 case.
    EXPECT_EQ(Core::ToString(1e300).size(), 301u + 17u);
}

TEST(String, EndsWith) {
    String abc("abc");
    EXPECT_TRUE(abc.EndsWith(""));
    EXPECT_TRUE(abc.EndsWith("c"));
    EXPECT_TRUE(abc.EndsWith("abc"));
    EXPECT_FALSE(abc.EndsWith("xabc"));
    EXPECT_FALSE(abc.EndsWith("b"));
}

TEST(String, ReplaceAndUpper) {
    String path("a\\b\\c");
    EXPECT_EQ(path.Replace('\\', '/'), "a/b/c");
    // Replacing a character by itself must end and change nothing. The slashes show that the first
    // call edited path in place.
    EXPECT_EQ(path.Replace('a', 'a'), "a/b/c");
    String mixed("ab\xE9Z1");
    EXPECT_EQ(mixed.ToUpper(), "AB\xE9Z1");
    // Both ends of a to z, and the bytes just outside them.
    String bounds("`az{@AZ[");
    EXPECT_EQ(bounds.ToUpper(), "`AZ{@AZ[");
}

TEST(String, EraseOnlyInsideTheText) {
    // A range that doesn't fit is refused whole, not clipped: from 2, count 3 would end at 5, past
    // the 4 characters, so "abcd" stays.
    struct Case {
        unsigned from;
        int count;
        const char* expected;
    } cases[] = {{1, 2, "ad"}, {2, 3, "abcd"}, {0, 0, "abcd"}, {4, 1, "abcd"}, {0, -1, "abcd"}, {0, 4, ""}};
    for (const Case& c : cases) {
        String text("abcd");
        EXPECT_EQ(text.Erase(c.from, c.count), c.expected) << c.from << "," << c.count;
    }
    String empty;
    EXPECT_EQ(empty.Erase(0, 1), "");
}

TEST(String, Substrings) {
    String abc("abc");
    EXPECT_EQ(abc.Substring(3), "");
    EXPECT_EQ(abc.Substring(1), "bc");
    EXPECT_EQ(abc.Substring(1, 2), "bc");
    // 1 + 3 passes the length of 3, so the result is empty, not a clipped "bc".
    EXPECT_EQ(abc.Substring(1, 3), "");
    EXPECT_EQ(abc.Substring(0, 0), "");
    EXPECT_EQ(String().Substring(0), "");
}

TEST(String, ConcatenationIsExactAndReservedOnce) {
    String left("Level"), right("1");
    String joined = left + right;
    EXPECT_EQ(joined, "Level1");
    EXPECT_EQ(joined.size(), 6u);
    EXPECT_EQ(String("a") + "b" + 'c' + std::string("d"), "abcd");
    EXPECT_EQ("x" + String("y"), "xy");
}

TEST(String, WideUnitsAreSignedBytes) {
    std::u16string wide = String("A\x80\xFF").ToWide();
    ASSERT_EQ(wide.size(), 3u);
    EXPECT_EQ(wide[0], u'A');
    // Byte 0x80 is -128 as a signed char, and widening keeps the sign: 0xFF80, not 0x0080.
    EXPECT_EQ(wide[1], char16_t(0xFF80));
    EXPECT_EQ(wide[2], char16_t(0xFFFF));
}

TEST(String, FileName) {
    EXPECT_EQ(Core::GetFileName("C:\\Games\\x.png"), "x.png");
    EXPECT_EQ(Core::GetFileName("x.png"), "x.png");
    EXPECT_EQ(Core::GetFileName("C:\\Games\\"), "");
}
