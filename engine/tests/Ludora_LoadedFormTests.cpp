// Loading a save into a game that is running: the sounds, music, HUD forms and level script of the
// stored form reach the engines only once the running level has been torn down, a refused form
// leaves what runs as it was, and what no stored field holds (collision objects' world shapes and
// centres, tile maps' rectangles, scene nodes' matrices) stands where the game without the load has
// it from the load on.
#include <AL/al.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Engine.h"
#include "collision/Collision_TileMap.h"
#include "core/Core_Path.h"
#include "core/Core_Random.h"
#include "core/testing/Core_StoredBytes.h"
#include "engine/Ludora_Circle.h"
#include "engine/Ludora_GameObject.h"
#include "engine/Ludora_JukeBox.h"
#include "engine/Ludora_Layer.h"
#include "engine/Ludora_Level.h"
#include "engine/Ludora_Line.h"
#include "engine/Ludora_ParticleSystem.h"
#include "engine/Ludora_Sound.h"
#include "engine/Ludora_Sprite.h"
#include "engine/Ludora_Text.h"
#include "engine/tests/Ludora_FurnishedGame.h"
#include "engine/tests/Ludora_TestFiles.h"
#include "gui/Gui_Button.h"
#include "math/Math_Box.h"
#include "gui/Gui_Form.h"
#include "gui/Gui_HUD.h"
#include "platform/PAL_FileSystem.h"
#include "sound/Sound_Engine.h"
#include "sound/tests/Sound_HeldMixer.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Ludora::Testing::ReadBytes;
using Ludora::Testing::FurnishedGame;

bool Load(FurnishedGame& f, const Bytes& bytes, size_t size) {
    return f.GetGame().LoadSavedGame(bytes.data(), static_cast<int32_t>(size));
}

using CoreTesting::FirstDifference;

// What plays in a running furnished game, to compare before and after a load.
struct Playing {
    explicit Playing(FurnishedGame& f)
        : tone(f.Tone()),
          toneSource(tone ? tone->GetSource() : nullptr),
          jukebox(f.Jukebox()),
          musicSource(jukebox ? jukebox->GetCurrentSource() : nullptr),
          voices(f.GetGame().GetSoundEngine()->GetSourceCount()) {}
    Ludora::Sound* tone;
    ::Sound::SoundSource* toneSource;
    Ludora::JukeBox* jukebox;
    ::Sound::SoundSource* musicSource;
    std::size_t voices;
};

void ExpectBothPlay(FurnishedGame& f) {
    ASSERT_NE(f.Tone(), nullptr);
    EXPECT_TRUE(f.Tone()->IsPlaying());
    ASSERT_NE(f.Jukebox(), nullptr);
    EXPECT_TRUE(f.Jukebox()->IsPlaying());
    EXPECT_NE(f.Jukebox()->GetCurrentSource(), nullptr);
}

// A load while the level's sound and the jukebox's track play, in each way a game loads: the
// running voices are let go by the tear-down, and only then does the stored form take voices of
// its own. Under AddressSanitizer the frames after the load reach no freed voice.
TEST(LoadedFormTest, SoundAndMusicPlayingAcrossALoadReachOnlyTheLoadedGame) {
    enum class Way { InPlace, ThroughTheFrameStep, IntoAFreshGame };
    for (const Way way : {Way::InPlace, Way::ThroughTheFrameStep, Way::IntoAFreshGame}) {
        SCOPED_TRACE(static_cast<int>(way));
        auto f = std::make_unique<FurnishedGame>();
        f->Harness().Step(3);
        ExpectBothPlay(*f);
        const Bytes stored = f->Store();
        const Playing before(*f);
        if (way == Way::InPlace) {
            ASSERT_TRUE(Load(*f, stored, stored.size()));
        } else if (way == Way::ThroughTheFrameStep) {
            // A name of this test's own: other test programs use the saves folder at the same time.
            f->GetGame().RequestSave("furnished-load-order");
            f->Harness().Step();
            f->GetGame().RequestLoad("furnished-load-order");
            f->Harness().Step();
            std::filesystem::remove(Core::NativePath(f->GetGame().GetSavesDirectory() + "\\furnished-load-order"));
        } else {
            f.reset();
            f = std::make_unique<FurnishedGame>();
            ASSERT_TRUE(Load(*f, stored, stored.size()));
        }
        ExpectBothPlay(*f);
        if (way != Way::IntoAFreshGame) {
            EXPECT_NE(f->Tone(), before.tone);
        }
        // The running level's voices were given back: the engine holds the two loaded ones (and
        // its default voice while it has one).
        const ::Sound::SoundEngine& engine = *f->GetGame().GetSoundEngine();
        EXPECT_EQ(engine.GetSourceCount(), 2u + (engine.GetDefaultSource() ? 1u : 0u));
        f->Harness().Step(5);
        ExpectBothPlay(*f);
    }
}

// A save loaded and saved again stores the bytes it was loaded from, again and again: no class's
// load adds to what it had (a playlist, a layer, a body) or drops what it stored (the jukebox's
// playlists, its time into the track and its fades).
TEST(LoadedFormTest, ASaveLoadedAndSavedAgainStoresItsOwnBytes) {
    FurnishedGame f;
    f.Harness().Step(6);
    const Ludora::JukeBox& before = *f.Jukebox();
    ASSERT_GT(before.GetElapsed(), 0.0f);
    const float elapsed = before.GetElapsed();
    const Bytes stored = f.Store();
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(Load(f, stored, stored.size()));
        const Ludora::JukeBox* jukebox = f.Jukebox();
        ASSERT_NE(jukebox, nullptr);
        EXPECT_EQ(jukebox->GetPlaylists().size(), 2u);
        EXPECT_EQ(jukebox->GetElapsed(), elapsed);
        EXPECT_TRUE(jukebox->IsPlaying());
        EXPECT_EQ(FirstDifference(f.Store(), stored), std::string::npos) << "stored forms differ at this offset";
    }
    f.Harness().Step(2);
    ExpectBothPlay(f);
}

// What the furnished game adds to the kinds the engine makes for another: its layer of static shapes
// shows them (circle and line objects of the layer's), the sprite's bounding rectangle is drawn in a
// colour of its own, and a text stands beside the sprite.
void FurnishFurther(FurnishedGame& f) {
    Ludora::Level& level = *f.GetGame().GetCurrentLevel();
    level.GetLayer(1)->SetVisibleCollisionData(true);
    Ludora::GameObjectList sprites;
    level.GetLayer(0)->GetGameObjectsByName("sprite", sprites);
    ASSERT_EQ(sprites.size(), 1u);
    static_cast<Ludora::Sprite&>(*sprites[0]).SetBoundingRectangleColor(Math::Color(0.25f, 0.5f, 1.0f, 0.5f));
    auto* text = LUD_NEW Ludora::Text("furnished", PAL::GetDirectory() + "\\Resources\\Fonts\\Font1\\Font1");
    text->SetName("text");
    level.GetLayer(0)->AddGameObject(text);
}

// A game whose next frame, once asked, draws from the engine generator at one state: set as the
// frame's update begins, after the frame step's saves and loads, which draw as they make objects.
class DrawsAlike : public Ludora::Game {
public:
    using Game::Game;
    void DrawAlikeNextFrame() { m_alike = true; }

protected:
    void OnStepPhase(StepPhase phase) override {
        if (phase != StepPhase::Update || !m_alike) return;
        // No stored form holds the generator's state, and a save does not promise the draws that
        // follow its load: frames compared with and without a load start from the same state.
        Core::SetRand15State(77);
        m_alike = false;
    }

private:
    bool m_alike = false;
};

// Rounds of a save, a frame, and a load of that save with the same frame after it, in memory and
// through the game's own save files, from a game never loaded before: the frame after the load
// stores the bytes of the frame without it, so every save stores what its load gives back. Nothing
// one object made for another (a sprite's collision shapes and bounding rectangle, a layer's
// collision data) is made anew beside what the load took back, and the sprite draws its collision
// shapes where the game without the load draws them, also on a frame of its animation that has no
// collision frame.
TEST(LoadedFormTest, AFrameAfterALoadStoresWhatItStoresWithoutTheLoad) {
    enum class Way { InMemory, ThroughTheSaveFiles };
    for (const Way way : {Way::InMemory, Way::ThroughTheSaveFiles}) {
        SCOPED_TRACE(way == Way::InMemory ? "in memory" : "through the save files");
        FurnishedGame f(nullptr, [](Ludora::LevelFactory* factory, const Engine::ApplicationParameters& parameters,
                                    unsigned level) { return LUD_NEW DrawsAlike(factory, parameters, level); });
        auto& game = static_cast<DrawsAlike&>(f.GetGame());
        FurnishFurther(f);
        f.Harness().Step(150);
        // A name of this test's own: other test programs use the saves folder at the same time.
        const Core::String name = "furnished-frame-after-load";
        const std::filesystem::path file = Core::NativePath(game.GetSavesDirectory() + "\\" + name);
        for (int round = 1; round <= 5; ++round) {
            SCOPED_TRACE(round);
            const Bytes stored = f.Store();
            if (way == Way::ThroughTheSaveFiles) game.RequestSave(name);
            game.DrawAlikeNextFrame();
            f.Harness().Step();
            const Bytes onward = f.Store();
            if (way == Way::InMemory) {
                ASSERT_TRUE(Load(f, stored, stored.size()));
            } else {
                EXPECT_EQ(FirstDifference(ReadBytes(file), stored), std::string::npos) << "the file differs at this offset";
                game.RequestLoad(name);
            }
            game.DrawAlikeNextFrame();
            f.Harness().Step();
            const Bytes again = f.Store();
            EXPECT_EQ(again.size(), stored.size());
            EXPECT_EQ(FirstDifference(again, onward), std::string::npos) << "stored forms differ at this offset";
        }
        std::filesystem::remove(file);
    }
}

Ludora::Sprite& FurnishedSprite(FurnishedGame& f) {
    Ludora::GameObjectList sprites;
    f.GetGame().GetCurrentLevel()->GetLayer(0)->GetGameObjectsByName("sprite", sprites);
    EXPECT_EQ(sprites.size(), 1u);
    return static_cast<Ludora::Sprite&>(*sprites.at(0));
}

Ludora::GameObject& FurnishedTileMapOwner(FurnishedGame& f) {
    Ludora::GameObjectList owners;
    f.GetGame().GetCurrentLevel()->GetLayer(1)->GetGameObjectsByName("tiles", owners);
    EXPECT_EQ(owners.size(), 1u);
    return *owners.at(0);
}

// What `shown` reads of a game saved now, before a frame and after one, it reads of the game that
// loads that save at once: before any frame and after the same one.
void ExpectShownAsWithoutTheLoad(FurnishedGame& f, const std::function<std::string()>& shown,
                                 const std::function<void()>& frame) {
    const Bytes stored = f.Store();
    const std::string before = shown();
    frame();
    const std::string after = shown();
    ASSERT_TRUE(Load(f, stored, stored.size()));
    EXPECT_EQ(shown(), before) << "before any frame";
    frame();
    EXPECT_EQ(shown(), after) << "after one";
}

// Where the furnished sprite has its collision shapes in the world: its collision object's current
// shapes and rectangle, which a frame reads before its collision step places them again, and the
// lines and circles the sprite draws them and the rectangle with.
std::string ShownCollision(FurnishedGame& f) {
    const Ludora::Sprite& sprite = FurnishedSprite(f);
    const Collision2D::DynamicObject& object = *sprite.GetCollisionObject();
    std::ostringstream out;
    out.precision(9);
    const auto point = [&out](const Math::Point2D& p) { out << " (" << p.x << ", " << p.y << ")"; };
    out << "shapes";
    for (const Math::LineSegment2D& segment : object.GetCurrentLineSegments()) {
        point(segment.a);
        point(segment.b);
    }
    for (const Math::Circle2D& circle : object.GetCurrentCircles()) {
        point(circle.centre);
        out << " radius " << circle.radius;
    }
    const Collision2D::LudRect r = object.GetCurrentBoundingRectangle();
    out << "; rectangle " << r.left << " " << r.bottom << " " << r.right << " " << r.top << "; drawn";
    for (const Core::SmartPointer<Ludora::Line>& line : sprite.GetCollisionLines()) {
        point(line->GetPointA());
        point(line->GetPointB());
    }
    for (const Core::SmartPointer<Ludora::Circle>& circle : sprite.GetCollisionCircles()) {
        point(circle->GetPosition());
        out << " radius " << circle->GetRadius();
    }
    for (int edge = 0; edge < 4; ++edge) {
        const Ludora::Line* line = sprite.GetBoundingRectangleLine(edge);
        if (!line) continue;
        point(line->GetPointA());
        point(line->GetPointB());
    }
    return out.str();
}

// A loaded sprite's collision shapes stand where the same game without the load has them, in world
// coordinates, before any frame (whose update draws them and reads them before its collision step)
// and after one: on a frame of its animation with a collision frame, moving, turning, flipped and
// about a centre too, and on one without, which its collision object sits out, keeping the shapes
// it had.
TEST(LoadedFormTest, ALoadedSpritesCollisionShapesStandWhereTheGameWithoutTheLoadHasThem) {
    struct Case {
        const char* name;
        int32_t collisionFrame;
        Math::Vector2D move;  // before each frame
        float turn;
        bool flip;
        Math::Point2D centre{0.0f, 0.0f};
    };
    const Case cases[] = {
        {"still, on a frame with shapes", 0, {0.0f, 0.0f}, 0.0f, false},
        {"still, on a frame without", 1, {0.0f, 0.0f}, 0.0f, false},
        {"moving, turning and flipped, on a frame with shapes", 0, {3.0f, -2.0f}, 7.0f, true},
        {"turning about its centre", 0, {0.0f, 0.0f}, 7.0f, false, {4.0f, -6.0f}},
        {"moving about its centre", 0, {3.0f, -2.0f}, 0.0f, false, {4.0f, -6.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FurnishedGame f;
        FurnishedSprite(f).SetFlipHorizontal(c.flip);
        FurnishedSprite(f).SetCenter(c.centre);
        const auto frame = [&f, &c] {
            Ludora::Sprite& sprite = FurnishedSprite(f);
            sprite.SetPosition(sprite.GetPosition() + c.move);
            sprite.SetRotationAngle(sprite.GetRotationAngle() + c.turn);
            f.Harness().Step();
        };
        // Past the animation's first round, so that a frame without shapes follows one with them.
        for (int i = 0; i < 20; ++i) frame();
        while (FurnishedSprite(f).GetCollisionObject()->GetFrameIndex() != c.collisionFrame) frame();
        ExpectShownAsWithoutTheLoad(f, [&f] { return ShownCollision(f); }, frame);
    }
}

// Where the furnished tile map stands: its stored position and its current rectangle, which tile-map
// queries read between collision steps.
std::string ShownTileMap(FurnishedGame& f) {
    const auto id = static_cast<uint32_t>(FurnishedTileMapOwner(f).GetCollisionId());
    const Collision2D::TileMap& map = *f.GetGame().GetCollisionEngine()->GetTileMap(id);
    const Collision2D::LudRect& r = map.GetCurrentBoundingRectangle();
    std::ostringstream out;
    out.precision(9);
    out << "position (" << map.GetPosition().x << ", " << map.GetPosition().y << "); rectangle " << r.left << " "
        << r.bottom << " " << r.right << " " << r.top;
    return out.str();
}

// A loaded tile map stands where the same game without the load has it, before any frame and after
// one that moves its owner, with a centre and without.
TEST(LoadedFormTest, ALoadedTileMapStandsWhereTheGameWithoutTheLoadHasIt) {
    for (const Math::Point2D& centre : {Math::Point2D(0.0f, 0.0f), Math::Point2D(5.0f, -3.0f)}) {
        SCOPED_TRACE(centre.x);
        FurnishedGame f;
        FurnishedTileMapOwner(f).SetCenter(centre);
        const auto frame = [&f] {
            Ludora::GameObject& owner = FurnishedTileMapOwner(f);
            owner.SetPosition(owner.GetPosition() + Math::Vector2D(2.0f, 1.0f));
            f.Harness().Step();
        };
        frame();
        ExpectShownAsWithoutTheLoad(f, [&f] { return ShownTileMap(f); }, frame);
    }
}

// What the furnished level's objects show of where they stand in the scene, which scripts ask in
// a frame's update, before the frame's scene update: whether the sprite and the particle system lie
// in the first viewport's view, and the sprite's box in the world.
std::string ShownInTheScene(FurnishedGame& f) {
    Ludora::Level& level = *f.GetGame().GetCurrentLevel();
    Ludora::GameObjectList particles;
    level.GetLayer(0)->GetGameObjectsByName("particles", particles);
    EXPECT_EQ(particles.size(), 1u);
    Ludora::Sprite& sprite = FurnishedSprite(f);
    std::ostringstream out;
    out.precision(9);
    out << "sprite in view " << sprite.IsInViewport(0) << "; particles in view "
        << static_cast<Ludora::ParticleSystem&>(*particles.at(0)).IsInViewport(level.GetViewport(0)) << "; box";
    Math::Box box;
    sprite.GetEngineSprite()->GetWorldBoundingVolume(box);
    for (const Math::Vector3D& corner : box.corners) out << " (" << corner.x << ", " << corner.y << ", " << corner.z << ")";
    return out.str();
}

// A loaded level's objects stand in the scene where the same game without the load has them before
// any frame and after one, in a turned and scaled layer, out of the view of a camera raised above
// the layer far from them: as a script asks in a frame's update, before the frame's scene update
// places the nodes.
TEST(LoadedFormTest, ALoadedLevelsObjectsStandInTheSceneWhereTheGameWithoutTheLoadHasThem) {
    FurnishedGame f;
    Ludora::Level& level = *f.GetGame().GetCurrentLevel();
    level.GetLayer(0)->SetScale(1.5f, 0.75f);
    level.GetLayer(0)->SetRotation(10.0f);
    Ludora::GameObjectList cameras;
    level.GetLayer(1)->GetGameObjectsByName("camera0", cameras);
    ASSERT_EQ(cameras.size(), 1u);
    cameras[0]->SetPosition(2000.0f, 2000.0f);
    cameras[0]->SetZOrder(400.0f);
    f.Harness().Step();
    ExpectShownAsWithoutTheLoad(f, [&f] { return ShownInTheScene(f); }, [&f] { f.Harness().Step(); });
}

// After a load the stored track's voice sounds from the stored time into it, so that what is heard
// keeps to the jukebox's clock, which hands over to the next track: the track of 8,000 frames a
// second from the frame of that time on, loaded into the running game and into a fresh one. The
// mixer is held from the load on, so that the voice is read back where it was put.
TEST(LoadedFormTest, TheLoadedTrackSoundsFromItsStoredTime) {
    for (const bool fresh : {false, true}) {
        SCOPED_TRACE(fresh ? "into a fresh game" : "in place");
        auto f = std::make_unique<FurnishedGame>();
        f->Harness().Step(90);
        const float elapsed = f->Jukebox()->GetElapsed();
        ASSERT_GT(elapsed, 1.0f);
        const Bytes stored = f->Store();
        if (fresh) {
            f.reset();
            f = std::make_unique<FurnishedGame>();
        }
        SoundTest::HeldMixer held;
        ASSERT_TRUE(held.IsHeld());
        ASSERT_TRUE(Load(*f, stored, stored.size()));
        const Ludora::JukeBox* jukebox = f->Jukebox();
        ASSERT_NE(jukebox, nullptr);
        EXPECT_EQ(jukebox->GetElapsed(), elapsed);
        ASSERT_NE(jukebox->GetCurrentSource(), nullptr);
        EXPECT_TRUE(jukebox->IsPlaying());
        ALint frame = -1;
        alGetSourcei(jukebox->GetCurrentSource()->GetALSource(), AL_SAMPLE_OFFSET, &frame);
        EXPECT_EQ(frame, std::lround(elapsed * 8000.0)) << "the voice does not sound from the stored time";
    }
}

// A form refused after everything in it was read leaves the running sound and track playing on the
// voices they had.
TEST(LoadedFormTest, RefusedLoadLeavesTheRunningSoundsAlone) {
    FurnishedGame f;
    f.Harness().Step(3);
    const Bytes stored = f.Store();
    const Playing before(f);
    for (const size_t cut : {stored.size() - 3, stored.size() / 2}) {
        SCOPED_TRACE(cut);
        EXPECT_FALSE(Load(f, stored, cut));
        const Playing after(f);
        EXPECT_EQ(after.tone, before.tone);
        EXPECT_EQ(after.toneSource, before.toneSource);
        EXPECT_EQ(after.jukebox, before.jukebox);
        EXPECT_EQ(after.musicSource, before.musicSource);
        EXPECT_EQ(after.voices, before.voices);
        ExpectBothPlay(f);
        f.Harness().Step(2);
        ExpectBothPlay(f);
    }
}

// A save made with a form open loads with that form open where it was and as it was; a refused
// load leaves exactly the forms that were open.
TEST(LoadedFormTest, HudFormsComeBackAsStoredAndARefusedLoadKeepsTheRunningOnes) {
    FurnishedGame f;
    GUI::Form* notes = f.Notes();
    ASSERT_NE(notes, nullptr);
    notes->SetPosition(400.0f, 200.0f);
    notes->SetText("Field notes");
    notes->SetOpacity(0.75f);
    GUI::ButtonPtr button(LUD_NEW GUI::Button());
    button->SetText("Close the notes");
    notes->AddControl(button);
    f.Harness().Step();
    const Bytes stored = f.Store();

    // The running game moves on: the form elsewhere, another one open.
    notes->SetPosition(10.0f, 10.0f);
    GUI::FormPtr other(LUD_NEW GUI::Form());
    other->SetName("Other");
    f.GetGame().GetHUD()->AddForm(other);
    f.Harness().Step();
    const std::vector<GUI::FormPtr> running = f.GetGame().GetHUD()->GetForms();
    ASSERT_EQ(running.size(), 2u);

    EXPECT_FALSE(Load(f, stored, stored.size() - 3));
    EXPECT_EQ(f.GetGame().GetHUD()->GetForms(), running);
    EXPECT_EQ(notes->GetPosition().x, 10.0f);
    f.Harness().Step();

    ASSERT_TRUE(Load(f, stored, stored.size()));
    f.Harness().Step();
    const std::vector<GUI::FormPtr>& forms = f.GetGame().GetHUD()->GetForms();
    ASSERT_EQ(forms.size(), 1u);
    GUI::Form* loaded = f.Notes();
    ASSERT_EQ(loaded, forms[0].Get());
    EXPECT_NE(loaded, notes);
    EXPECT_EQ(loaded->GetPosition().x, 400.0f);
    EXPECT_EQ(loaded->GetPosition().y, 200.0f);
    EXPECT_EQ(loaded->GetWidth(), 240.0f);
    EXPECT_EQ(loaded->GetHeight(), 160.0f);
    EXPECT_EQ(loaded->GetText(), "Field notes");
    EXPECT_FLOAT_EQ(loaded->GetOpacity(), 0.75f);
    EXPECT_TRUE(loaded->GetVisible());
    bool buttonCameBack = false;
    for (const GUI::ControlPtr& child : loaded->GetChildren())
        buttonCameBack = buttonCameBack || child->GetText() == "Close the notes";
    EXPECT_TRUE(buttonCameBack);
    f.Harness().Step(2);
}

// The level's script runs its hooks in their order, and what it counts in its managed object goes
// across a save and load: the load starts the script again ("Constructor"), hands it the stored
// object and calls its "Load".
TEST(LoadedFormTest, LevelScriptRunsItsHooksInOrderAndItsCountSurvivesALoad) {
    FurnishedGame f;
    EXPECT_EQ(f.HookOrder(), "Constructor;OnStart;Update;");
    f.Harness().Step(5);
    ASSERT_NE(f.Counter(), nullptr);
    const float counted = f.Counter()->GetPosition().x;
    EXPECT_EQ(counted, 7.0f) << "one a frame from the second frame on";
    const Bytes stored = f.Store();
    f.Harness().Step(4);
    EXPECT_EQ(f.Counter()->GetPosition().x, counted + 4.0f);

    ASSERT_TRUE(Load(f, stored, stored.size()));
    ASSERT_NE(f.Counter(), nullptr);
    EXPECT_EQ(f.Counter()->GetPosition().x, counted);
    EXPECT_EQ(f.Counter()->GetLayer(), nullptr) << "the level's alone";
    f.Harness().Step();
    EXPECT_EQ(f.Counter()->GetPosition().x, counted + 1.0f) << "the script counts on with the loaded object";
    EXPECT_EQ(f.HookOrder(), "Constructor;OnStart;Update;Save;OnEnd;Constructor;Load;Update;");

    // A refused form runs none of its level's hooks.
    EXPECT_FALSE(Load(f, stored, stored.size() - 3));
    EXPECT_EQ(f.HookOrder(), "Constructor;OnStart;Update;Save;OnEnd;Constructor;Load;Update;");
}

// A level script that is missing or whose main body fails is reported in the window title, as the
// engine reports other script errors, and the level plays on without it.
TEST(LoadedFormTest, MissingOrFailingLevelScriptIsReportedAndTheLevelGoesOn) {
    struct Case {
        const char* script;  // empty: no file
        const char* reported;
    };
    const Case cases[] = {
        {"", "FurnishedLevel"},
        {"error('the level script broke')", "the level script broke"},
        {"function Constructor( end", "FurnishedLevel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        FurnishedGame f(c.script);
        EXPECT_NE(f.GetGame().GetTitle().ToStd().find(c.reported), std::string::npos) << f.GetGame().GetTitle().ToStd();
        f.Harness().Step(3);
        EXPECT_EQ(f.HookOrder(), "");
        ASSERT_NE(f.Counter(), nullptr);
        EXPECT_EQ(f.Counter()->GetPosition().x, 0.0f);
        ExpectBothPlay(f);
        // It is still the level's script: a save names it and the load reports it again.
        f.GetGame().SetTitle("before the load");
        const Bytes stored = f.Store();
        ASSERT_TRUE(Load(f, stored, stored.size()));
        EXPECT_NE(f.GetGame().GetTitle().ToStd().find(c.reported), std::string::npos) << f.GetGame().GetTitle().ToStd();
        f.Harness().Step(2);
        ExpectBothPlay(f);
    }
}

}  // namespace
