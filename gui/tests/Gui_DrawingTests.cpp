// The GUI's drawing: the shared pen's quads and texts, skin images and the cursor, as they reach
// the render queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/testing/Core_StoredForm.h"
#include "core/testing/Core_TemporaryFolder.h"
#include "core/Core_File.h"
#include "core/Core_Path.h"
#include "gui/Gui_Cursor.h"
#include "gui/Gui_GraphicElement.h"
#include "gui/Gui_GuiImage.h"
#include "gui/Gui_Resources.h"
#include "gui/Gui_SkinFile.h"
#include "render/Renderer_AlphaBlendingState.h"
#include "render/Renderer_AlphaTestingState.h"
#include "render/Renderer_DepthBufferState.h"
#include "render/Renderer_LightingState.h"
#include "gui/tests/Gui_TestSupport.h"

using namespace GUI;

namespace {

class FakeTexture : public Renderer::ITexture {
public:
    FakeTexture(int32_t w, int32_t h) : m_w(w), m_h(h) {}
    int32_t GetWidth() const override { return m_w; }
    int32_t GetHeight() const override { return m_h; }
    int32_t GetFormat() const override { return 0; }
    int32_t GetType() const override { return 1; }
    uint32_t GetHandle() const override { return 0; }
    void Reload() override {}
    void ReleaseHandle() override {}
    bool IsMipmapped() const override { return false; }
    const Core::String& GetFileName() const override { return m_name; }

private:
    int32_t m_w, m_h;
    Core::String m_name = "fake.png";
};

void WriteCells(const std::string& path, const std::vector<SkinCell>& cells) {
    Core::MemoryFile out;
    WriteSkinCells(out, cells);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(out.GetData()), out.GetSize());
}

class DrawingTest : public GuiTest::GuiFixture {
protected:
    GraphicElement& pen() { return hud->GetGraphicElement(); }
    const std::vector<Engine::ScreenObjectPtr>& Queued() const { return queue->GetScreenObjects(); }

    // Skins of the test's own on the generated button texture: TestSkin has the cell of the
    // nine-slice example and a second one, OneCell a single cell. Each is the path of the skin
    // without extension.
    Core::String WriteTestSkin() { return WriteTestSkins("TestSkin"); }
    Core::String WriteOneCellSkin() { return WriteTestSkins("OneCell"); }

    // The test's own folder for what it writes, removed when it is done.
    CoreTesting::TemporaryFolder scratch{"gui_drawing"};

private:
    Core::String WriteTestSkins(const char* name) {
        const std::string folder = scratch.Path().string() + "/";
        WriteCells(folder + "TestSkin.gui", {SkinCell{0, 0, 32, 32, 8, 24, 8, 24}, SkinCell{32, 0, 32, 32, 4, 28, 4, 28}});
        WriteCells(folder + "OneCell.gui", {SkinCell{0, 0, 16, 16, 4, 12, 4, 12}});
        const std::string texture = Core::NativePath(GetSkinPath("DefaultButtonSkin").View()) + ".png";
        for (const char* picture : {"TestSkin.png", "OneCell.png"})
            std::filesystem::copy_file(texture, folder + picture, std::filesystem::copy_options::overwrite_existing);
        return Core::String(folder + name);
    }
};

}  // namespace

TEST_F(DrawingTest, ImageEffectBlendsWithoutWritingDepth) {
    ImageEffect effect(1);
    Renderer::PassPtr pass = effect.GetTechnique(0)->GetPass(0);
    ASSERT_EQ(pass->GetStateCount(), 5);
    auto* texture = dynamic_cast<Renderer::TextureUnit0State*>(pass->GetState(0).Get());
    auto* depth = dynamic_cast<Renderer::DepthBufferState*>(pass->GetState(1).Get());
    auto* blending = dynamic_cast<Renderer::AlphaBlendingState*>(pass->GetState(2).Get());
    auto* alphaTest = dynamic_cast<Renderer::AlphaTestingState*>(pass->GetState(3).Get());
    auto* lighting = dynamic_cast<Renderer::LightingState*>(pass->GetState(4).Get());
    ASSERT_TRUE(texture && depth && blending && alphaTest && lighting);
    EXPECT_TRUE(texture->enabled);
    EXPECT_EQ(texture->mode, 2);
    EXPECT_EQ(texture->filter, 1);
    EXPECT_EQ(texture->wrapS, 2);
    EXPECT_EQ(texture->wrapT, 2);
    EXPECT_EQ(depth->function, 1);
    EXPECT_TRUE(depth->enabled);
    EXPECT_FALSE(depth->writeEnabled);
    EXPECT_EQ(blending->source, 6);
    EXPECT_EQ(blending->destination, 7);
    EXPECT_TRUE(blending->enabled);
    EXPECT_EQ(alphaTest->function, 6);
    EXPECT_EQ(alphaTest->reference, 0.0f);
    EXPECT_TRUE(alphaTest->enabled);
    EXPECT_FALSE(lighting->enabled);
    // The filter reaches the pass through the shared texture state.
    effect.filter = 0;
    effect.UpdateParameters();
    EXPECT_EQ(texture->filter, 0);
}

TEST_F(DrawingTest, FlipsReorderTheCornerCoordinates) {
    struct Case {
        bool h, v;
        int order[4];
    } cases[] = {{false, false, {0, 1, 2, 3}}, {true, false, {1, 0, 3, 2}}, {false, true, {3, 2, 1, 0}}, {true, true, {2, 3, 0, 1}}};
    const Math::Vector2D corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const Case& c : cases) {
        pen().Reset();
        pen().SetFlipHorizontal(c.h);
        pen().SetFlipVertical(c.v);
        ImageRenderContext context;
        pen().FillImage(context, TRectangle(10, 10, 20, 20), nullptr);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(context.texCoords[i], corners[c.order[i]]) << c.h << c.v << i;
    }
}

TEST_F(DrawingTest, OpacityTakesThePlaceOfAlphaAndDepthIsKept) {
    pen().Reset();
    pen().SetColor(Math::Color(1, 0, 0, 0.2f));
    pen().SetOpacity(0.5f);
    pen().SetDepth(7);
    ImageRenderContext context;
    pen().FillImage(context, TRectangle(10, 20, 30, 40), nullptr);
    EXPECT_EQ(context.color, Math::Color(1, 0, 0, 0.5f));
    EXPECT_EQ(context.depth, 7.0f);
    EXPECT_EQ(context.corners[0], Math::Vector3D(10, 20, 0));
    EXPECT_EQ(context.corners[2], Math::Vector3D(40, 60, 0));
    EXPECT_TRUE(context.flag);
}

TEST_F(DrawingTest, QuadOutsideTheClipIsNotQueued) {
    pen().Reset();
    pen().SetClipRectangle(NRectangle(0, 0, 100, 100));
    QuadContextPtr context(LUD_NEW ImageRenderContext());
    pen().FillImage(*context, TRectangle(200, 200, 10, 10), nullptr);
    EXPECT_FALSE(context->flag);
    pen().QueueImage(context);
    EXPECT_TRUE(Queued().empty());
    pen().FillImage(*context, TRectangle(90, 90, 20, 20), nullptr);
    pen().QueueImage(context);
    ASSERT_EQ(Queued().size(), 1u);
    EXPECT_EQ(context->corners[2], Math::Vector3D(100, 100, 0));
}

// A quad is drawn while one unit of it lies inside the screen, and not once it only touches an edge.
TEST_F(DrawingTest, QuadsOnTheScreensEdgesAreClippedToTheirLastUnit) {
    struct Case {
        const char* name;
        TRectangle area;
        bool queued;
        Math::Vector3D lowerLeft, upperRight;
    } cases[] = {
        {"one unit in at the right", TRectangle(1279, 100, 10, 10), true, {1279, 100, 0}, {1280, 110, 0}},
        {"on the right edge", TRectangle(1280, 100, 10, 10), false, {}, {}},
        {"one unit in at the left", TRectangle(-9, 100, 10, 10), true, {0, 100, 0}, {1, 110, 0}},
        {"on the left edge", TRectangle(-10, 100, 10, 10), false, {}, {}},
        {"one unit in at the top", TRectangle(100, 719, 10, 10), true, {100, 719, 0}, {110, 720, 0}},
        {"on the top edge", TRectangle(100, 720, 10, 10), false, {}, {}},
        {"one unit in at the bottom", TRectangle(100, -9, 10, 10), true, {100, 0, 0}, {110, 1, 0}},
        {"on the bottom edge", TRectangle(100, -10, 10, 10), false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pen().Reset();
        QuadContextPtr context(LUD_NEW ImageRenderContext());
        pen().FillImage(*context, c.area, nullptr);
        pen().QueueImage(context);
        EXPECT_EQ(Queued().size(), c.queued ? 1u : 0u);
        if (c.queued) {
            EXPECT_EQ(context->corners[0], c.lowerLeft);
            EXPECT_EQ(context->corners[2], c.upperRight);
        }
        queue->ClearScreenObjects();
    }
}

TEST_F(DrawingTest, SmoothingChoosesTheLinearEffectAndItsFilterSurvivesTheDraw) {
    pen().Reset();
    pen().SetSmooth(true);
    Core::SmartPointer<ImageRenderContext> context(LUD_NEW ImageRenderContext());
    pen().FillImage(*context, TRectangle(0, 0, 10, 10), nullptr);
    EXPECT_EQ(context->effect.Get(), pen().GetLinearEffect().Get());
    context->PrepareDraw();
    EXPECT_EQ(pen().GetLinearEffect()->textureState->filter, 1);
}

TEST_F(DrawingTest, TextLayoutFollowsTabsLineFeedsOffsetsAndSpacing) {
    const std::string path = GuiTest::WriteFont(scratch.Path().string());
    Engine::BitmapFont font(Core::String(path), Renderer::TexturePtr(LUD_NEW FakeTexture(160, 160)));
    Engine::StringRenderContext context;
    pen().Reset();
    pen().FillText(context, 0, 100, "A\tB", &font);
    ASSERT_EQ(context.vertices.size(), 8u);
    ASSERT_EQ(context.indices.size(), 12u);
    // A at pen 0: offset 1.5 unrounded, no spacing; quad -1.5..14.5 clipped at the screen's left.
    EXPECT_FLOAT_EQ(context.vertices[0].x, 0.0f);
    EXPECT_FLOAT_EQ(context.vertices[1].x, 14.5f);
    // Pen after A: 10 - 1 = 9; tab: + 4 x 6 = 33; B: rounded offset 2 and spacing 1: 34 - 2.
    EXPECT_FLOAT_EQ(context.vertices[4].x, 32.0f);
    EXPECT_FLOAT_EQ(context.vertices[5].x, 48.0f);
    EXPECT_EQ(context.indices[6], 4);
    EXPECT_EQ(context.indices[11], 7);

    pen().FillText(context, 0, 100, "A\r\nB", &font);
    ASSERT_EQ(context.vertices.size(), 8u);
    EXPECT_FLOAT_EQ(context.vertices[0].y, 100.0f);
    EXPECT_FLOAT_EQ(context.vertices[4].y, 80.0f);  // one line height lower
    EXPECT_FLOAT_EQ(context.vertices[4].x, 0.0f);   // back at x, unrounded offset again
}

// From (100, 100) with the test font (advance 10, spacing 1, offset 1.5, the space 6, cell 16, line
// height 20): once the pen has left x = 0, each glyph moves by its spacing and its cell starts its
// offset rounded up, 2, before the pen.
TEST_F(DrawingTest, TextPensMoveByBlanksLinesAndGlyphs) {
    const std::string path = GuiTest::WriteFont(scratch.Path().string());
    Engine::BitmapFont font(Core::String(path), Renderer::TexturePtr(LUD_NEW FakeTexture(160, 160)));
    struct Case {
        const char* text;
        std::vector<Math::Vector2D> cells;  // lower-left corner of each glyph's cell, in order
    } cases[] = {
        {"A", {{99, 100}}},
        {" A", {{105, 100}}},
        {"\tA", {{123, 100}}},
        // A leaves the pen at 101 + 10 - 1; the next glyph, after a carriage return or not, at 111.
        {"AA", {{99, 100}, {109, 100}}},
        {"A\rA", {{99, 100}, {109, 100}}},
        // A line feed takes the pen back to x, one line height down.
        {"A\nA", {{99, 100}, {99, 80}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Engine::StringRenderContext context;
        pen().Reset();
        pen().FillText(context, 100, 100, c.text, &font);
        ASSERT_EQ(context.vertices.size(), 4 * c.cells.size());
        for (size_t i = 0; i < c.cells.size(); ++i) {
            EXPECT_EQ(context.vertices[4 * i], Math::Vector3D(c.cells[i].x, c.cells[i].y, 0)) << i;
            EXPECT_EQ(context.vertices[4 * i + 2], Math::Vector3D(c.cells[i].x + 16, c.cells[i].y + 16, 0)) << i;
        }
    }
}

// A text whose box (its measure from the pen) only touches the clip is not drawn; one a unit inside
// is. A glyph whose cell only touches the clip's edge is left out, one a unit inside is cut to it.
TEST_F(DrawingTest, TextsAndTheirGlyphsOnTheClipsEdges) {
    const std::string path = GuiTest::WriteFont(scratch.Path().string());
    Engine::BitmapFont font(Core::String(path), Renderer::TexturePtr(LUD_NEW FakeTexture(160, 160)));
    struct Case {
        const char* name;
        float x, y;
        bool visible;
        std::vector<float> rights;  // right edge of each glyph drawn
    } cases[] = {
        // "AA" measures 18 from the pen; its cells start at x - 1 and x + 9.
        {"second cell on the edge", 191, 100, true, {200}},
        {"second cell a unit inside", 190, 100, true, {200, 200}},
        {"box on the right edge", 200, 100, false, {}},
        {"box a unit inside", 199, 100, true, {200}},
        // The box reaches 12 up from the pen, the glyphs' cells 16.
        {"box on the bottom edge", 100, -12, false, {}},
        {"box a unit inside the bottom", 100, -11, true, {115, 125}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::StringRenderContext context;
        pen().Reset();
        pen().SetClipRectangle(NRectangle(0, 0, 200, 720));
        pen().FillText(context, c.x, c.y, "AA", &font);
        EXPECT_EQ(context.visible, c.visible);
        std::vector<float> rights;
        for (size_t i = 1; i < context.vertices.size(); i += 4) rights.push_back(context.vertices[i].x);
        EXPECT_EQ(rights, c.rights);
    }
    Engine::StringRenderContext context;
    pen().FillText(context, 100, 100, "AA", nullptr);
    EXPECT_FALSE(context.visible);
    EXPECT_TRUE(context.vertices.empty());
}

// Indices are 16 bits: one text holds 16384 glyph quads at most.
TEST_F(DrawingTest, ATextHoldsAtMostSixteenThousandGlyphQuads) {
    // Glyphs that do not move the pen: every one lies inside the screen.
    Engine::BitmapFont::Metrics metrics;
    metrics.values[Engine::BitmapFont::kCellSize] = 16;
    metrics.values[Engine::BitmapFont::kLineHeight] = 20;
    for (Engine::Glyph& glyph : metrics.glyphs) {
        glyph.width = 8;
        glyph.height = 12;
    }
    Engine::BitmapFont font("still", Renderer::TexturePtr(LUD_NEW FakeTexture(160, 160)), metrics);
    for (const size_t glyphs : {16383u, 16384u, 16385u}) {
        SCOPED_TRACE(glyphs);
        Engine::StringRenderContext context;
        pen().Reset();
        pen().FillText(context, 100, 100, Core::String(std::string(glyphs, 'A')), &font);
        const size_t quads = std::min<size_t>(glyphs, 16384);
        EXPECT_EQ(context.vertices.size(), 4 * quads);
        ASSERT_EQ(context.indices.size(), 6 * quads);
        EXPECT_EQ(context.indices.back(), 4 * quads - 1);
    }
}

TEST_F(DrawingTest, SkinImageNineSlicesReachTheQueue) {
    GuiImage image(WriteTestSkin(), Math::Vector2D(100, 50));
    image.SetPosition(Math::Vector2D(200, 300));
    image.Draw(NRectangle(0, 0, 1280, 720));
    ASSERT_EQ(Queued().size(), 9u);
    struct Expected {
        int slice;
        float left, bottom, right, top;
    } expected[] = {{kTopLeft, 200, 342, 208, 350}, {kCentre, 208, 308, 292, 342}, {kBottomRight, 292, 300, 300, 308}};
    for (const Expected& e : expected) {
        const ImageContextPtr& c = image.GetContext(e.slice);
        EXPECT_EQ(c->corners[0], Math::Vector3D(e.left, e.bottom, 0)) << e.slice;
        EXPECT_EQ(c->corners[2], Math::Vector3D(e.right, e.top, 0)) << e.slice;
    }
    // The top slice samples between the inner edges, in the top strip of the cell.
    const ImageContextPtr& top = image.GetContext(kTop);
    EXPECT_FLOAT_EQ(top->texCoords[0].x, 8.0f / 256);
    EXPECT_FLOAT_EQ(top->texCoords[1].x, 24.0f / 256);
    EXPECT_FLOAT_EQ(top->texCoords[0].y, 24.0f / 32);
    EXPECT_FLOAT_EQ(top->texCoords[2].y, 1.0f);
}

TEST_F(DrawingTest, ShrunkenSkinImageQueuesOnlyItsCorners) {
    GuiImage image(WriteTestSkin(), Math::Vector2D(10, 10));
    image.Draw(NRectangle(0, 0, 1280, 720));
    EXPECT_EQ(Queued().size(), 4u);
}

TEST_F(DrawingTest, SkinImageRefillsOnlyWhenSomethingChanged) {
    GuiImage image(WriteTestSkin(), Math::Vector2D(100, 50));
    const NRectangle screen(0, 0, 1280, 720);
    image.Draw(screen);
    const ImageContextPtr& c = image.GetContext(kCentre);
    c->color = Math::Color(9, 9, 9, 9);  // marks whether the next draw refills
    image.SetColor(Math::Color::White());
    image.Draw(screen);
    EXPECT_EQ(c->color, Math::Color(9, 9, 9, 9));
    image.SetPosition(Math::Vector2D(5, 5));
    image.Draw(screen);
    EXPECT_EQ(c->color, Math::Color::White());
    EXPECT_EQ(c->corners[0], Math::Vector3D(13, 13, 0));
}

TEST_F(DrawingTest, SkinCellsOutsideTheSkinAndMissingSkinsDrawNothing) {
    GuiImage image(WriteTestSkin(), Math::Vector2D(100, 50));
    image.SetCell(1);
    EXPECT_EQ(image.GetCell(), 1u);
    image.SetCell(2);  // no such cell: ignored
    EXPECT_EQ(image.GetCell(), 1u);
    // Reloading onto a skin with one cell falls back to its cell 0.
    GuiImagePtr reloaded = image.ReloadSkin(WriteOneCellSkin());
    EXPECT_EQ(reloaded->GetCell(), 0u);
    EXPECT_EQ(reloaded->GetWidth(), 100.0f);

    GuiImage missing(GetSkinPath("NoSuchSkin"), Math::Vector2D(100, 50));
    EXPECT_EQ(missing.GetCellCount(), 0u);
    missing.Draw(NRectangle(0, 0, 1280, 720));
    EXPECT_TRUE(Queued().empty());
}

TEST_F(DrawingTest, StoredSkinImageComesBackAndAStoredCellOutsideItsSkinDrawsNothing) {
    GuiImage image(WriteTestSkin(), Math::Vector2D(100, 50));
    image.SetCell(1);
    Core::MemoryFile out;
    image.Save(out);
    // The cell index sits right before the cell count, which the 32-byte cells and the 16-byte
    // last clip follow.
    const int32_t cellAt = out.GetSize() - 16 - 2 * 32 - 4 - 4;
    GuiImage back;
    {
        Core::MemoryFile in(out.GetData(), out.GetSize());
        back.Load(in);
        ASSERT_FALSE(in.Failed());
    }
    EXPECT_EQ(back.GetCell(), 1u);
    EXPECT_EQ(back.GetCellCount(), 2u);
    back.Draw(NRectangle(0, 0, 1280, 720));
    EXPECT_EQ(Queued().size(), 9u);
    queue->ClearScreenObjects();

    std::vector<uint8_t> bytes = CoreTesting::BytesOf(out);
    const uint32_t outside = 7;
    std::memcpy(&bytes[static_cast<size_t>(cellAt)], &outside, 4);
    GuiImage damaged;
    Core::MemoryFile in(bytes.data(), static_cast<int32_t>(bytes.size()));
    damaged.Load(in);
    ASSERT_FALSE(in.Failed());
    EXPECT_EQ(damaged.GetCell(), 7u);
    damaged.Draw(NRectangle(0, 0, 1280, 720));
    EXPECT_TRUE(Queued().empty());
}

TEST_F(DrawingTest, CursorQuadHangsFromTheHotSpot) {
    CursorPtr cursor = CreateDefaultCursor();
    cursor->Draw(Math::Point2D(100, 200));
    ASSERT_EQ(Queued().size(), 1u);
    const QuadContextPtr& c = cursor->GetContext();
    EXPECT_EQ(c->corners[0], Math::Vector3D(100, 168, 0));
    EXPECT_EQ(c->corners[2], Math::Vector3D(132, 200, 0));
    EXPECT_GT(c->depth, 1e38f);
    // Partly outside the window: clipped; wholly outside: not queued.
    cursor->Draw(Math::Point2D(1270, 10));
    EXPECT_EQ(c->corners[2], Math::Vector3D(1280, 10, 0));
    queue->ClearScreenObjects();
    cursor->Draw(Math::Point2D(2000, 10));
    EXPECT_TRUE(Queued().empty());
    // It hangs from the mouse: one unit of it shows with the mouse a unit inside the right or the
    // bottom edge, none with the mouse on it.
    struct Edge {
        float x, y;
        bool queued;
    };
    for (const Edge e : {Edge{1279, 10, true}, Edge{1280, 10, false}, Edge{100, 1, true}, Edge{100, 0, false}}) {
        SCOPED_TRACE(testing::Message() << e.x << ", " << e.y);
        queue->ClearScreenObjects();
        cursor->Draw(Math::Point2D(e.x, e.y));
        EXPECT_EQ(Queued().size(), e.queued ? 1u : 0u);
    }
}

TEST_F(DrawingTest, RenderDrawsTheQueueAndEmptiesIt) {
    Click(5, 5);
    EXPECT_FALSE(Queued().empty());  // the default cursor
    renderer->ClearCalls();
    hud->Render();
    EXPECT_TRUE(Queued().empty());
    EXPECT_GE(renderer->CountCalls("DrawRange"), 1);
}
