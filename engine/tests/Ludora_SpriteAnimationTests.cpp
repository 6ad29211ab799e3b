// Sprite animations: frames cut from a sheet, shared textures, the pictures of hidden sprites loaded
// once, names and the script table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <lua5.1/lua.hpp>

#include "core/Core_Memory.h"
#include "engine/Ludora_Layer.h"
#include "engine/Ludora_Level.h"
#include "engine/Ludora_Sprite.h"
#include "engine/Ludora_SpriteAnimation.h"
#include "engine/testing/Ludora_GameHarness.h"
#include "engine/tests/Ludora_TestFiles.h"
#include "render/Internal_TextureOGL.h"
#include "scene/Engine_Sprite.h"
#include "script/Lua_ScriptEngine.h"

namespace {

using Ludora::Testing::GameHarness;
using Ludora::Testing::MakeBasicLevel;
using Ludora::Testing::OneLevelFactory;
using Ludora::Testing::Sheet;
using Ludora::Testing::TestLevelFactory;

// The texture cache lives with the OpenGL renderer.
struct AnimationFixture {
    AnimationFixture() : harness(OneLevelFactory("anim"), Options()) { harness.Step(); }
    // Static because the constructor calls it in its initializer list, before any member exists.
    // The page test calls it too, to give its own harness the same renderer.
    static Ludora::Testing::HarnessOptions Options() {
        Ludora::Testing::HarnessOptions options;
        options.realRenderer = true;
        return options;
    }
    GameHarness harness;
};

// One sheet and how it should be cut: the picture's size, the grid, a delay for each frame, then
// the expected frame size and the (column, row) cell of each frame. The delays and cells must be
// equally long, since the test reads both with one index.
struct CutCase {
    int width, height, columns, rows;
    std::vector<float> delays;
    int frameWidth, frameHeight;
    std::vector<std::pair<int, int>> cells;
};

// The number of delays, not columns times rows, decides how many frames there are. Frame k lies at
// column k % columns and row k / columns: with 4 columns, frame 5 is cell {1, 1}. Sizes come from
// whole-number division, so a sheet 100 wide cut in 3 gives frames 33 wide and leaves one pixel
// column unused.
TEST(SpriteAnimationTest, FramesRunAlongRowsAndSizesDropTheRemainder) {
    AnimationFixture f;
    const CutCase cases[] = {
        {256, 128, 4, 2, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}, 64, 64, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}}},
        {100, 20, 3, 1, {0.25f, 0.5f}, 33, 20, {{0, 0}, {1, 0}}},
        // More delays than cells: the frames go on past the sheet's last row.
        {64, 32, 2, 1, {1.0f, 1.0f, 1.0f}, 32, 32, {{0, 0}, {1, 0}, {0, 1}}},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Sheet sheet(c.width, c.height);
        ASSERT_TRUE(sheet.saved);
        Ludora::SpriteAnimationPtr animation(
            LUD_NEW Ludora::SpriteAnimation(Core::String(sheet.path), c.columns, c.rows, c.delays));
        EXPECT_EQ(animation->GetFrameWidth(), c.frameWidth);
        EXPECT_EQ(animation->GetFrameHeight(), c.frameHeight);
        EXPECT_EQ(animation->GetTextureName(), Core::String(sheet.path));
        // The scene's animation has its own copy of the sizes and frames to answer from, so the
        // sizes are checked on both objects.
        const Engine::SpriteAnimationPtr& engine = animation->GetEngineAnimation();
        ASSERT_NE(engine.Get(), nullptr);
        EXPECT_EQ(engine->GetFrameWidth(), c.frameWidth);
        EXPECT_EQ(engine->GetFrameHeight(), c.frameHeight);
        // This must stop the test when it fails: the loop runs to the engine's frame count, and a
        // larger count would read past the ends of the expected cells and delays.
        ASSERT_EQ(engine->GetFramesCount(), c.cells.size());
        for (uint32_t k = 0; k < engine->GetFramesCount(); ++k) {
            EXPECT_EQ(engine->GetFrame(k).column, c.cells[k].first) << k;
            EXPECT_EQ(engine->GetFrame(k).row, c.cells[k].second) << k;
            EXPECT_EQ(engine->GetFrame(k).delay, c.delays[k]) << k;
        }
        // With no loop set, the loop covers the whole animation. The ending frame is an inclusive
        // index, so six delays give 0 to 5.
        EXPECT_EQ(engine->GetLoopStartingFrame(), 0);
        EXPECT_EQ(engine->GetLoopEndingFrame(), static_cast<int32_t>(c.cells.size()) - 1);
    }
}

TEST(SpriteAnimationTest, OneTextureAndRenamesReachTheSprite) {
    AnimationFixture f;
    Sheet sheet(64, 64);
    ASSERT_TRUE(sheet.saved);
    Ludora::SpriteAnimationPtr walk(LUD_NEW Ludora::SpriteAnimation(Core::String(sheet.path), 2, 2, {0.1f}));
    Ludora::SpriteAnimationPtr run(LUD_NEW Ludora::SpriteAnimation(Core::String(sheet.path), 1, 1, {0.1f}));
    // Comparing the pointers shows that there is one texture object, not two with the same
    // picture. The grids differ (2 by 2 and 1 by 1), so sharing depends on the file and not on how
    // it is cut.
    EXPECT_EQ(walk->GetEngineAnimation()->GetTexture().Get(), run->GetEngineAnimation()->GetTexture().Get());

    walk->SetName("walk");
    run->SetName("run");
    Engine::SpritePtr sprite(LUD_NEW Engine::Sprite({walk->GetEngineAnimation(), run->GetEngineAnimation()}));
    // The rename comes after the sprite was built. The lookup below finds "sprint" only if the new
    // name reaches the animation the sprite already holds.
    run->SetName("sprint");
    sprite->SetCurrentAnimationName("sprint", true);
    EXPECT_EQ(sprite->GetCurrentAnimationIndex(), 1u);
    EXPECT_EQ(sprite->GetCurrentAnimationName(), "sprint");
}

// Every picture of a level is read and uploaded once, as its sprite is built, whether a shown or a
// hidden sprite draws it and whatever its size; showing and hiding a page (a screen-sized picture
// only a hidden sprite draws) never loads it again, and it stays in the driver between showings.
TEST(SpriteAnimationTest, APageIsUploadedOnceWhileItIsHiddenShownHiddenAndShownAgain) {
    // The sheets and the table stand before the harness, so they are destroyed after it. The
    // level's factory function refers to both.
    const Sheet page(512, 512), small(128, 128), backdrop(1024, 512);
    ASSERT_TRUE(page.saved && small.saved && backdrop.saved);
    const struct Placed {
        const Sheet& sheet;
        bool visible;
        const char* name;
    } placed[] = {{page, false, "page"}, {small, false, "small"}, {backdrop, true, "backdrop"}};
    auto* factory = LUD_NEW TestLevelFactory();
    // The table is captured by reference, which holds good however late the harness builds the
    // level, as the table outlives it.
    factory->AddLevel("pages", [&placed](unsigned) {
        Ludora::Level* level = MakeBasicLevel("pages", 1);
        for (const Placed& p : placed) {
            Ludora::SpriteAnimationPtr animation(LUD_NEW Ludora::SpriteAnimation(Core::String(p.sheet.path), 1, 1, {1.0f}));
            auto* sprite = LUD_NEW Ludora::Sprite({animation});
            sprite->SetName(p.name);
            sprite->SetHUDObject(true);
            sprite->SetVisible(p.visible);
            level->GetLayer(0)->AddGameObject(sprite);
        }
        return level;
    });
    // The harness is made directly because this level needs its own factory, but with the
    // fixture's options: the casts to TextureOGL below need the real renderer.
    GameHarness harness(factory, AnimationFixture::Options());
    harness.Step(2);
    // Gives null when no object has the name or the first one found is not a sprite. The loop
    // below asserts that each name is found, which is why the page can later be used without
    // another check.
    const auto spriteNamed = [&](const char* name) -> Ludora::Sprite* {
        const Ludora::GameObjectList* found = harness.GetLevel()->GetLayer(0)->FindGameObjectsByName(Core::String(name));
        return found ? dynamic_cast<Ludora::Sprite*>(found->front().Get()) : nullptr;
    };
    // Taken before anything is shown or hidden, as the state that each later check is compared
    // with.
    std::vector<const Renderer::TextureOGL*> textures;
    std::vector<uint32_t> handles;
    for (const Placed& p : placed) {
        const Ludora::Sprite* sprite = spriteNamed(p.name);
        ASSERT_NE(sprite, nullptr) << p.name;
        textures.push_back(dynamic_cast<const Renderer::TextureOGL*>(sprite->GetEngineSprite()->GetAnimation(0)->GetTexture().Get()));
        ASSERT_NE(textures.back(), nullptr) << p.name;
        handles.push_back(textures.back()->GetHandle());
    }
    // An upload count above 1 means the same texture was filled again; a changed handle means the
    // driver's texture was replaced. The check against 0 is needed as well, since a handle that
    // was 0 from the start would still equal the one remembered.
    const auto expectLoadedOnce = [&](const std::string& when) {
        for (std::size_t i = 0; i < textures.size(); ++i) {
            SCOPED_TRACE(when + ": " + placed[i].name);
            EXPECT_TRUE(Renderer::IsTextureCached(Core::String(placed[i].sheet.path)));
            EXPECT_EQ(textures[i]->GetUploadCount(), 1);
            EXPECT_NE(textures[i]->GetHandle(), 0u);
            EXPECT_EQ(textures[i]->GetHandle(), handles[i]);
            EXPECT_GT(textures[i]->GetUploadedBytes(), std::size_t{0});
        }
    };
    expectLoadedOnce("built, the page hidden");
    // The page starts hidden, so the last round is its second showing, the one that would load the
    // picture again had hiding it dropped the texture.
    for (const bool visible : {true, false, true}) {
        spriteNamed("page")->SetVisible(visible);
        harness.Step(2);
        expectLoadedOnce(visible ? "the page shown" : "the page hidden again");
    }
}

// A count of zero acts as one, so the frame is the whole 40 by 20 picture. With a single column,
// frame 1 falls at column 0, row 1, below the sheet's only row.
TEST(SpriteAnimationTest, ColumnsOrRowsOfZeroDoNotDivideByZero) {
    AnimationFixture f;
    Sheet sheet(40, 20);
    ASSERT_TRUE(sheet.saved);
    Ludora::SpriteAnimationPtr animation(LUD_NEW Ludora::SpriteAnimation(Core::String(sheet.path), 0, 0, {0.5f, 0.5f}));
    EXPECT_EQ(animation->GetFrameWidth(), 40);
    EXPECT_EQ(animation->GetFrameHeight(), 20);
    EXPECT_EQ(animation->GetFrames()[1].row, 1);
}

TEST(SpriteAnimationScriptTest, TableReadsTheSceneAnimation) {
    // Declared first so that the Lua state is destroyed last, after the animation and the harness.
    ScriptEngine engine{ScriptEngineSettings()};
    AnimationFixture f;
    lua_State* state = engine.GetState();
    Sheet sheet(256, 128);
    ASSERT_TRUE(sheet.saved);
    Ludora::SpriteAnimationPtr animation(
        LUD_NEW Ludora::SpriteAnimation(Core::String(sheet.path), 4, 2, {0.1f, 0.25f, 0.5f}));
    animation->PushToLua(state);
    lua_setglobal(state, "anim");
    // Frame indexes start at 0 here, so delay 1 is the second one. It can be compared with ==
    // because 0.25 is exact both as a float and as Lua's double; 0.1f would not equal Lua's 0.1.
    // An index outside the three frames gives 0, while a missing argument gives nil.
    const char* text =
        "anim:SetName('idle') assert(anim:GetName() == 'idle')"
        " assert(anim:GetFrameWidth() == 64 and anim:GetFrameHeight() == 64)"
        " assert(anim:GetFramesCount() == 3) assert(anim:GetFrameDelay(1) == 0.25)"
        " assert(anim:GetFrameDelay(3) == 0 and anim:GetFrameDelay(-1) == 0)"
        " assert(anim:GetFrameDelay() == nil)"
        " anim:SetLoopStartingFrame(1) anim:SetLoopEndingFrame(2)"
        " assert(anim:GetLoopStartingFrame() == 1 and anim:GetLoopEndingFrame() == 2)";
    ASSERT_EQ(LoadScriptText(state, text, std::strlen(text), "test"), 0);
    // A failed assert in the script makes this call return an error, with its message on top of
    // the stack.
    ASSERT_EQ(lua_pcall(state, 0, 0, 0), 0) << lua_tostring(state, -1);
    // Read from the scene's animation, to show that the script's setters changed more than the
    // table's own view.
    EXPECT_EQ(animation->GetEngineAnimation()->GetName(), "idle");
    EXPECT_EQ(animation->GetEngineAnimation()->GetLoopStartingFrame(), 1);
    EXPECT_EQ(animation->GetEngineAnimation()->GetLoopEndingFrame(), 2);
}

}  // namespace
