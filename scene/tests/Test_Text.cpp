// Text layout into the text mesh, and when a text is queued.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <string>
#include <vector>

#include "core/Core_File.h"
#include "core/testing/Core_TemporaryFolder.h"
#include "platform/PAL_FileSystem.h"

#include "scene/Engine_Camera.h"
#include "scene/Engine_Group.h"
#include "scene/Engine_Text.h"
#include "scene/Engine_Viewport.h"
#include "scene/tests/Scene_TestSupport.h"

namespace {

using SceneTest::FontFixture;

class TextTest : public SceneTest::SceneFixture {
protected:
    TextTest()
    {
        FontFixture fixture;
        Engine::Glyph& a = fixture.glyphs['A' - 32];
        a.advance = 12;
        a.kerning = 1;
        a.leftOffset = 2.0f;
        Engine::Glyph& b = fixture.glyphs['B' - 32];
        b.kerning = 3;
        b.leftOffset = 1.5f;
        fixture.glyphs[0].advance = 5;
        // A mark that does not move the pen.
        Engine::Glyph& z = fixture.glyphs['Z' - 32];
        z.advance = 0;
        z.kerning = 4;
        const std::string path = fixture.WriteTo(folder, "text");
        font = LUD_NEW Engine::BitmapFont(Core::String(path), SceneTest::MakeTexture(256, 256));
    }

    Core::SmartPointer<Engine::Text> MakeText(const char* text)
    {
        Core::SmartPointer<Engine::Text> node(LUD_NEW Engine::Text(text, false));
        node->SetFont(font);
        return node;
    }

    // The fixture font's folder, removed with what it holds when the test is done.
    CoreTesting::TemporaryFolder scratch{"lud_scene"};
    std::string folder = scratch.Path().string();
    Core::SmartPointer<Engine::BitmapFont> font;
};

TEST_F(TextTest, GlyphCellsFollowAdvanceKerningAndLeftOffset)
{
    auto text = MakeText("AB");
    float minX, minY, maxX, maxY;
    text->Layout(minX, minY, maxX, maxY);
    const auto& positions = text->GetMesh()->GetPositions();
    ASSERT_EQ(positions.size(), 12u);
    // A starts the line: its unrounded left offset, no kerning.
    EXPECT_FLOAT_EQ(positions[0].x, -2.0f);
    // B: 12 (advance of A) + 3 (kerning of B) - 1 (kerning of A) - ceil(1.5).
    EXPECT_FLOAT_EQ(positions[6].x, 12.0f);
    EXPECT_FLOAT_EQ(positions[7].x, 12.0f + 25.0f);
    EXPECT_FLOAT_EQ(positions[8].y, 25.0f);
    EXPECT_FLOAT_EQ(minX, -2.0f);
    EXPECT_FLOAT_EQ(maxX, 37.0f);
    EXPECT_FLOAT_EQ(minY, 0.0f);
    EXPECT_FLOAT_EQ(maxY, 25.0f);
    // Triangles p0 p1 p2, p2 p3 p0 with the glyph's quad corners.
    const auto& uv = text->GetMesh()->GetTexCoords();
    const float* quad = font->GetGlyphQuad('B').uv;
    const int order[6] = {0, 1, 2, 2, 3, 0};
    for (int k = 0; k < 6; ++k) {
        EXPECT_FLOAT_EQ(uv[6 + k].x, quad[2 * order[k]]);
        EXPECT_FLOAT_EQ(uv[6 + k].y, quad[2 * order[k] + 1]);
    }
    EXPECT_EQ(text->GetMesh()->GetPart(0)->last, 11);
    EXPECT_TRUE(text->GetMesh()->GetPart(0)->blended);
}

TEST_F(TextTest, LineFeedStartsALineOneLineHeightLower)
{
    auto text = MakeText("A\nB");
    float minX, minY, maxX, maxY;
    text->Layout(minX, minY, maxX, maxY);
    const auto& positions = text->GetMesh()->GetPositions();
    ASSERT_EQ(positions.size(), 18u);
    for (int k = 6; k < 12; ++k) EXPECT_EQ(positions[static_cast<size_t>(k)], Math::Vector3D());
    EXPECT_FLOAT_EQ(positions[12].x, -1.5f);
    EXPECT_FLOAT_EQ(positions[12].y, -22.0f);
    EXPECT_FLOAT_EQ(minY, -22.0f);
}

// A glyph's cell starts at the pen less its left offset, rounded up once the pen has moved from the
// line's start, and kerned there. Blanks move the pen (a tab by four spaces), a carriage return does
// not; a glyph that leaves the pen at the line's start takes no kerning off it.
TEST_F(TextTest, EachCellFollowsThePenThroughBlanksAndGlyphsThatDoNotMoveIt)
{
    struct Case {
        const char* text;
        std::vector<float> lefts;  // of each glyph's cell, in order
    };
    const Case cases[] = {
        // B: the space's 5, kerned by 3, less ceil(1.5).
        {" B", {6.0f}},
        // B: four spaces, 20, kerned by 3, less 2.
        {"\tB", {21.0f}},
        // A leaves the pen at 12 - 1; B then at 11 + 3 - 2.
        {"A\rB", {-2.0f, 12.0f}},
        // Z leaves the pen at 0: A starts the line again, unrounded and not kerned.
        {"ZA", {-2.0f, -2.0f}},
        // Z, kerned by 4 at 11, takes its kerning back off its advance of 0: A stands at 11 + 1 - 2.
        {"AZA", {-2.0f, 13.0f, 10.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto text = MakeText(c.text);
        float minX, minY, maxX, maxY;
        text->Layout(minX, minY, maxX, maxY);
        const auto& positions = text->GetMesh()->GetPositions();
        ASSERT_EQ(positions.size(), 6 * std::string(c.text).size());
        std::vector<float> lefts;
        const std::string chars = c.text;
        for (size_t i = 0; i < chars.size(); ++i)
            if (chars[i] != ' ' && chars[i] != '\t' && chars[i] != '\r' && chars[i] != '\n') lefts.push_back(positions[6 * i].x);
        EXPECT_EQ(lefts, c.lefts);
        EXPECT_EQ(minX, *std::min_element(c.lefts.begin(), c.lefts.end()));
        EXPECT_EQ(maxX, *std::max_element(c.lefts.begin(), c.lefts.end()) + 25.0f);
    }
}

TEST_F(TextTest, BlanksProduceEmptyVerticesAndKeepTheInitialExtremes)
{
    auto text = MakeText(" \t \r");
    float minX, minY, maxX, maxY;
    text->Layout(minX, minY, maxX, maxY);
    ASSERT_EQ(text->GetMesh()->GetPositions().size(), 24u);
    for (const auto& p : text->GetMesh()->GetPositions()) EXPECT_EQ(p, Math::Vector3D());
    EXPECT_EQ(minX, FLT_MAX);
    EXPECT_EQ(maxY, FLT_MIN);
}

TEST_F(TextTest, QueuedUnlessEmptyHiddenNearestOrOutsideTheView)
{
    Core::SmartPointer<Engine::TransformationGroup> cameraNode(LUD_NEW Engine::TransformationGroup());
    cameraNode->SetTransformation(Math::Matrix4::Translation(0.0f, 0.0f, 800.0f));
    Core::SmartPointer<Engine::Camera> camera(LUD_NEW Engine::Camera(45.0f, 1.0f, 5000.0f));
    cameraNode->AddChild(camera);
    graph->AddChild(cameraNode);
    Core::SmartPointer<Engine::Viewport> viewport(LUD_NEW Engine::Viewport(0, 0, 1280, 720, 0));

    struct Case {
        const char* name;
        const char* text;
        float x;
        bool visible;
        bool hud;
        bool nearest;
        int draws;
    };
    const Case cases[] = {
        {"plain", "AB", 0.0f, true, false, false, 1},
        {"empty", "", 0.0f, true, false, false, 0},
        {"hidden", "AB", 0.0f, false, false, false, 0},
        {"nearest sampling", "AB", 0.0f, true, false, true, 0},
        {"outside the view", "AB", 9000.0f, true, false, false, 0},
        {"outside the view but HUD", "AB", 9000.0f, true, true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Core::SmartPointer<Engine::TransformationGroup> node(LUD_NEW Engine::TransformationGroup());
        node->SetTransformation(Math::Matrix4::Translation(c.x, 0.0f, 0.0f));
        Core::SmartPointer<Engine::Text> text(LUD_NEW Engine::Text(c.text, c.nearest));
        text->SetFont(font);
        text->SetVisible(c.visible, false);
        text->SetHUDObject(c.hud);
        text->SetColor(Math::Color(0.2f, 0.4f, 0.6f, 0.0f));
        text->SetOpacity(0.5f);
        node->AddChild(text);
        graph->AddChild(node);
        graph->UpdateScene(0.016f);
        renderer->ClearCalls();
        graph->Render(camera, viewport);
        EXPECT_EQ(renderer->CountCalls("DrawRange"), c.draws);
        if (c.draws == 1) {
            // The opacity, not the colour's alpha, reaches the draw.
            const Renderer::RecordedCall* color = renderer->FindLast("SetColor");
            ASSERT_NE(color, nullptr);
            EXPECT_EQ(color->color, Math::Color(0.2f, 0.4f, 0.6f, 0.5f));
        }
        graph->RemoveChild(node);
    }
}

TEST_F(TextTest, LoadedTextTakesItsFontFromTheFontsFolderByBareName)
{
    Engine::FontCache::SetFontMaker(&SceneTest::MakeFontWithoutContext);
    struct Case {
        const char* stored;
        const char* folder;  // the font folder the loaded text must use, "" for the default font
    };
    const Case cases[] = {{"C:\\Game\\Resources\\Fonts\\BigGothic\\BigGothic", "BigGothic"},
                          {"Font1", "Font1"},
                          {"/etc/../..", ""},
                          {"", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        auto text = MakeText("Score");
        text->SetFont(Core::SmartPointer<Engine::BitmapFont>(
            LUD_NEW Engine::BitmapFont(Core::String(c.stored), SceneTest::MakeTexture(256, 256))));
        text->SetOpacity(0.25f);
        Core::MemoryFile out;
        out.WriteObject(text.Get());
        Core::MemoryFile in(out.GetData(), out.GetSize());
        Core::SmartPointer<Engine::Text> loaded(dynamic_cast<Engine::Text*>(in.ReadObject()));
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->GetText(), Core::String("Score"));
        EXPECT_EQ(loaded->GetOpacity(), 0.25f);
        const std::string folder = c.folder;
        const Core::String expected = folder.empty() ? Engine::BitmapFont::DefaultFontPath()
                                                     : PAL::GetDirectory() + "\\Resources\\Fonts\\" + folder + "\\" + folder;
        ASSERT_TRUE(loaded->GetFont());
        EXPECT_EQ(loaded->GetFont()->GetName(), expected);
    }
    Engine::FontCache::SetFontMaker(nullptr);
}

} // namespace
