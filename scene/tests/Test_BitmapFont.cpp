// The ".fbf" reader, glyph lookup, texture quads, measuring and the font cache.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/Core_File.h"
#include "core/testing/Core_TemporaryFolder.h"
#include "scene/Engine_BitmapFont.h"
#include "scene/Engine_Text.h"
#include "scene/tests/Scene_TestSupport.h"

namespace {

using Engine::BitmapFont;
using SceneTest::FontFixture;

class BitmapFontTest : public ::testing::Test {
protected:
    Core::SmartPointer<BitmapFont> Load(const FontFixture& fixture, const char* name = "font")
    {
        const std::string path = fixture.WriteTo(folder, name);
        return Core::SmartPointer<BitmapFont>(LUD_NEW BitmapFont(Core::String(path), SceneTest::MakeTexture(256, 256)));
    }
    // The fixture fonts' folder, removed with what it holds when the test is done.
    CoreTesting::TemporaryFolder scratch{"lud_scene"};
    std::string folder = scratch.Path().string();
};

TEST_F(BitmapFontTest, ReadsMetricsAndGlyphsInFileOrder)
{
    FontFixture fixture;
    fixture.glyphs[33].advance = 31;  // 'A'
    fixture.glyphs[33].leftOffset = 1.5f;
    fixture.glyphs[95].width = 7;     // DEL, the last record
    const auto font = Load(fixture);
    EXPECT_EQ(font->GetCellSize(), 25);
    EXPECT_EQ(font->GetLineHeight(), 22.0f);
    EXPECT_EQ(font->GetMetric(8), 17);
    EXPECT_EQ(font->GetMetric(5), 18);
    // The first and last metric, and none beyond either end.
    EXPECT_EQ(font->GetMetric(0), 20);
    EXPECT_EQ(font->GetMetric(9), 22);
    EXPECT_EQ(font->GetMetric(-1), 0);
    EXPECT_EQ(font->GetMetric(10), 0);
    EXPECT_EQ(font->GetGlyph('A').advance, 31);
    EXPECT_EQ(font->GetGlyph('A').leftOffset, 1.5f);
    EXPECT_EQ(font->GetGlyph(127).width, 7);
}

TEST_F(BitmapFontTest, CodesOutside32To127TakeTheSpaceRecord)
{
    FontFixture fixture;
    fixture.glyphs[0].advance = 9;
    const auto font = Load(fixture);
    for (int code : {31, 128, -1, 0, 1000}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(&font->GetGlyph(code), &font->GetGlyph(32));
        EXPECT_EQ(&font->GetGlyphQuad(code), &font->GetGlyphQuad(32));
    }
    EXPECT_EQ(font->GetGlyph(' ').advance, 9);
}

TEST_F(BitmapFontTest, QuadsCutTenCellsPerRowFromTheTopOfTheImage)
{
    const auto font = Load(FontFixture());
    const float* space = font->GetGlyphQuad(32).uv;
    // bottom left, bottom right, top right, top left
    EXPECT_FLOAT_EQ(space[0], 0.0f);
    EXPECT_FLOAT_EQ(space[1], 231.0f / 256.0f);
    EXPECT_FLOAT_EQ(space[2], 25.0f / 256.0f);
    EXPECT_FLOAT_EQ(space[5], 1.0f);
    EXPECT_FLOAT_EQ(space[7], 1.0f);
    const float* star = font->GetGlyphQuad(42).uv;
    EXPECT_FLOAT_EQ(star[0], 0.0f);
    EXPECT_FLOAT_EQ(star[1], 206.0f / 256.0f);
    EXPECT_FLOAT_EQ(star[5], 231.0f / 256.0f);
    const float* last = font->GetGlyphQuad(127).uv;  // index 95: column 5, row 9
    EXPECT_FLOAT_EQ(last[0], 125.0f / 256.0f);
    EXPECT_FLOAT_EQ(last[1], 6.0f / 256.0f);
}

TEST_F(BitmapFontTest, UnreadableFilesGiveTheZeroMetricsOfAMissingFile)
{
    struct Case {
        const char* name;
        int32_t faceNameLength;
        size_t cut;  // bytes removed from the end
    };
    const Case cases[] = {{"negative face name", -1, 0},
                          {"face name over 256", 257, 0},
                          {"one byte short", 3, 1},
                          {"metrics only", 3, 96 * 34},
                          {"missing file", 3, SIZE_MAX}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FontFixture fixture;
        fixture.faceNameLength = c.faceNameLength;
        std::vector<uint8_t> bytes = fixture.Bytes();
        Core::MemoryFile memory(bytes.data(), static_cast<int32_t>(bytes.size() - (c.cut == SIZE_MAX ? 0 : c.cut)));
        BitmapFont::Metrics metrics;
        if (c.cut != SIZE_MAX) {
            EXPECT_FALSE(BitmapFont::ReadMetrics(memory, metrics));
        }

        const std::string path = folder + "/" + c.name;
        if (c.cut != SIZE_MAX) {
            FILE* file = std::fopen((path + ".fbf").c_str(), "wb");
            ASSERT_NE(file, nullptr);
            std::fwrite(bytes.data(), 1, bytes.size() - c.cut, file);
            std::fclose(file);
        }
        BitmapFont font(Core::String(path), SceneTest::MakeTexture(256, 256));
        EXPECT_EQ(font.GetCellSize(), 0);
        EXPECT_EQ(font.GetLineHeight(), 0.0f);
        EXPECT_EQ(font.GetGlyph('A').advance, 0);
        EXPECT_EQ(font.GetGlyphQuad('A').uv[2], 0.0f);
    }
    FontFixture longest;
    longest.faceNameLength = 256;
    std::vector<uint8_t> bytes = longest.Bytes();
    Core::MemoryFile memory(bytes.data(), static_cast<int32_t>(bytes.size()));
    BitmapFont::Metrics metrics;
    EXPECT_TRUE(BitmapFont::ReadMetrics(memory, metrics));
    EXPECT_EQ(metrics.values[3], 25);
}

// A file's metrics reach layout sums: any beyond the bound either way make the file unreadable.
TEST_F(BitmapFontTest, MetricsBeyondTheirBoundMakeTheFileUnreadable)
{
    const int32_t bound = BitmapFont::kMaximumMetric;
    struct Field {
        const char* name;
        void (*set)(FontFixture&, int32_t);
    };
    const Field fields[] = {
        {"first offset", [](FontFixture& f, int32_t v) { f.metrics[1] = v; }},
        {"cell size", [](FontFixture& f, int32_t v) { f.metrics[3] = v; }},
        {"second offset", [](FontFixture& f, int32_t v) { f.metrics[5] = v; }},
        {"line height", [](FontFixture& f, int32_t v) { f.metrics[9] = v; }},
        {"unused metric", [](FontFixture& f, int32_t v) { f.metrics[8] = v; }},
        {"space advance", [](FontFixture& f, int32_t v) { f.glyphs[0].advance = v; }},
        {"advance", [](FontFixture& f, int32_t v) { f.glyphs['A' - 32].advance = v; }},
        {"kerning", [](FontFixture& f, int32_t v) { f.glyphs['B' - 32].kerning = v; }},
        {"width", [](FontFixture& f, int32_t v) { f.glyphs[95].width = v; }},
        {"height", [](FontFixture& f, int32_t v) { f.glyphs[1].height = v; }},
        {"top offset", [](FontFixture& f, int32_t v) { f.glyphs[2].topOffset = v; }},
        {"left offset", [](FontFixture& f, int32_t v) { f.glyphs[3].leftOffset = static_cast<float>(v); }},
    };
    for (const Field& field : fields) {
        for (const int32_t value : {INT32_MAX, INT32_MIN, bound + 1, -bound - 1, bound, -bound}) {
            SCOPED_TRACE(std::string(field.name) + " " + std::to_string(value));
            FontFixture fixture;
            field.set(fixture, value);
            const std::vector<uint8_t> bytes = fixture.Bytes();
            Core::MemoryFile memory(bytes.data(), static_cast<int32_t>(bytes.size()));
            BitmapFont::Metrics metrics;
            EXPECT_EQ(value >= -bound && value <= bound, BitmapFont::ReadMetrics(memory, metrics));
        }
    }
    // The reserved fields are never used: any value reads.
    FontFixture reserved;
    reserved.glyphs[4].reserved1 = INT32_MIN;
    reserved.glyphs[5].reserved2 = INT32_MAX;
    const std::vector<uint8_t> bytes = reserved.Bytes();
    Core::MemoryFile memory(bytes.data(), static_cast<int32_t>(bytes.size()));
    BitmapFont::Metrics metrics;
    EXPECT_TRUE(BitmapFont::ReadMetrics(memory, metrics));
    // A left offset that is no number is refused too.
    for (const float offset : {NAN, INFINITY, -INFINITY}) {
        FontFixture fixture;
        fixture.glyphs[6].leftOffset = offset;
        const std::vector<uint8_t> read = fixture.Bytes();
        Core::MemoryFile file(read.data(), static_cast<int32_t>(read.size()));
        EXPECT_FALSE(BitmapFont::ReadMetrics(file, metrics)) << offset;
    }
}

// Metrics that come from elsewhere than a file still measure and lay out without overflowing.
TEST_F(BitmapFontTest, FontsOfExtremeMetricsMeasureAndLayOutText)
{
    BitmapFont::Metrics metrics;
    metrics.values.fill(INT32_MAX);
    for (Engine::Glyph& glyph : metrics.glyphs) {
        glyph.advance = INT32_MAX;
        glyph.kerning = INT32_MIN;
        glyph.width = INT32_MAX;
        glyph.height = INT32_MIN;
        glyph.topOffset = INT32_MAX;
    }
    Core::SmartPointer<BitmapFont> font(LUD_NEW BitmapFont("extreme", SceneTest::MakeTexture(256, 256), metrics));
    const Core::String text("AB\tC D\nE");
    float width = 0.0f, height = 0.0f;
    font->MeasureString(text, width, height);
    EXPECT_GT(width, 0.0f);
    Core::SmartPointer<Engine::Text> node(LUD_NEW Engine::Text(text, false));
    node->SetFont(font);
    float minX, minY, maxX, maxY;
    node->Layout(minX, minY, maxX, maxY);
    EXPECT_EQ(6u * text.size(), node->GetMesh()->GetPositions().size());
    EXPECT_GT(maxX, 0.0f);
}

TEST_F(BitmapFontTest, MeasureStringUnitesTheBoxesOfItsCharacters)
{
    // metric 1 = 4, metric 5 = 18, cell 25, line height 22; glyphs 10 x 14, advance 12, top 3.
    FontFixture fixture;
    fixture.glyphs[0].advance = 6;
    const auto font = Load(fixture);
    struct Case {
        const char* text;
        float width;
        float height;
    };
    const Case cases[] = {
        {"", 0.0f, 0.0f},
        {"\n", 1.0f, 22.0f},
        {"A", 10.0f, 14.0f},
        {"AB", 22.0f, 14.0f},
        // The glyph box starts at y = 25 - 22 + 3 = 6; the space box at 25 - 4 = 21.
        {"A ", 18.0f, 16.0f},
        {"\t", 24.0f, 1.0f},
        // A line feed keeps x: its own box runs from the pen line down one line height, and the
        // second A starts at 12 on the next line.
        {"A\nA", 22.0f, 41.0f},
        // A carriage return resets x but not y.
        {"AB\rA", 22.0f, 14.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        float width = -1.0f, height = -1.0f;
        font->MeasureString(Core::String(c.text), width, height);
        EXPECT_FLOAT_EQ(width, c.width);
        EXPECT_FLOAT_EQ(height, c.height);
    }
}

// Kerning moves a glyph, a space or a tab towards what comes before it, never at the start of a line;
// a glyph's own kerning comes off its advance wherever it stands.
TEST_F(BitmapFontTest, MeasureStringKernsWhatFollowsOnALineOnly)
{
    // As above, with the space (which tabs take too) kerned by 2 and B by 3.
    FontFixture fixture;
    fixture.glyphs[0].advance = 6;
    fixture.glyphs[0].kerning = 2;
    fixture.glyphs['B' - 32].kerning = 3;
    const auto font = Load(fixture);
    struct Case {
        const char* text;
        float width;
        float height;
    };
    const Case cases[] = {
        {"B", 10.0f, 14.0f},
        // B at 12 + 3.
        {"AB", 25.0f, 14.0f},
        // B at the line's start is not kerned, but A then starts at 12 - 3.
        {"BA", 19.0f, 14.0f},
        {"BB", 22.0f, 14.0f},
        // The space at 12 + 2, B at 12 + 2 + 6 + 3.
        {"A B", 33.0f, 16.0f},
        {" B", 19.0f, 16.0f},
        {"\tB", 37.0f, 16.0f},
        {"A\tB", 51.0f, 16.0f},
        // The line feed keeps x: B at 12 + 3, one line lower (boxes from 6 down to 25 + 22).
        {"A\nB", 25.0f, 41.0f},
        // The carriage return takes x back to the line's start, where B is not kerned.
        {"A\rB", 10.0f, 14.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        float width = -1.0f, height = -1.0f;
        font->MeasureString(Core::String(c.text), width, height);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

TEST_F(BitmapFontTest, CacheSharesOneFontPerExactName)
{
    Engine::FontCache::FontMap map;
    Engine::FontCache::SetFontMap(&map);
    Engine::FontCache::SetFontMaker(&SceneTest::MakeFontWithoutContext);
    const std::string path = FontFixture().WriteTo(folder, "cached");
    const auto first = Engine::FontCache::GetFont(Core::String(path));
    const auto second = Engine::FontCache::GetFont(Core::String(path));
    const auto other = Engine::FontCache::GetFont(Core::String(path + "2"));
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_NE(first.Get(), other.Get());
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(first->GetName(), Core::String(path));
    EXPECT_EQ(first->GetCellSize(), 25);
    Engine::FontCache::SetFontMaker(nullptr);
    Engine::FontCache::SetFontMap(nullptr);
    map.clear();
}

} // namespace
