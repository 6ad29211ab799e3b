/*
 * Builds a running game rich in state for tests that store and load it. The constructor writes two
 * sound files and a level script to disk, then starts a harness whose level factory fills two
 * layers through the helpers, and lastly adds a form to the HUD. The files have to come first,
 * because the factory uses their paths when it makes the level. The accessors look their object up
 * in the running game on each call, so they keep no pointer into a level that a load may replace.
 * The script's log is read back from the shared Lua state.
 */
#include "engine/tests/Ludora_FurnishedGame.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <utility>

#include <lua5.1/lua.hpp>

#include "collision/Collision_Actor.h"
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_TileMap.h"
#include "core/testing/Core_StoredForm.h"
#include "core/Core_File.h"
#include "core/Core_Path.h"
#include "engine/Ludora_GameObject.h"
#include "engine/Ludora_JukeBox.h"
#include "engine/Ludora_Layer.h"
#include "engine/Ludora_Level.h"
#include "engine/Ludora_ParticleSystem.h"
#include "engine/Ludora_Sound.h"
#include "engine/Ludora_Sprite.h"
#include "engine/tests/Ludora_TestWave.h"
#include "gui/Gui_Form.h"
#include "gui/Gui_HUD.h"
#include "physics/Physics_Joint.h"
#include "physics/Physics_MassProperties.h"
#include "physics/Physics_RigidBody.h"
#include "platform/PAL_FileSystem.h"
#include "script/Lua_ScriptEngine.h"

namespace Ludora::Testing {

namespace {

// Logs each hook into the shared globals; Update moves the managed "counter" one unit a frame.
constexpr const char* kLevelScript =
    "local function log(name) _G.hooks = (_G.hooks or '') .. name .. ';' end\n"
    "function Constructor() log('Constructor') end\n"
    "function OnStart() log('OnStart') end\n"
    "function Update(dt)\n"
    "  counter:SetPositionX(counter:GetPositionX() + 1)\n"
    "  if not updating then updating = true log('Update') end\n"
    "end\n"
    "function OnEnd() log('OnEnd') end\n"
    "function Save() log('Save') end\n"
    "function Load() log('Load') end\n";

// Creates just the last folder of the path, so a parent has to be made before its children. The
// result is ignored, which lets a folder that already exists pass.
void MakeFolder(const Core::String& enginePath) {
    mkdir(Core::NativePath(enginePath).c_str(), 0755);
}

// Searches the first layer alone. The result is null without a level, a layer, a match, or when
// the first match is of another type; later matches are not tried. The pointer is raw, so it is
// good only as long as something else, such as the layer, holds the object.
template <class T>
T* FirstNamed(Level* level, const char* name) {
    if (!level || level->GetLayersCount() == 0) return nullptr;
    GameObjectList objects;
    level->GetLayer(0)->GetGameObjectsByName(name, objects);
    return objects.empty() ? nullptr : dynamic_cast<T*>(objects[0].Get());
}

// A collision actor of one animation and one frame: a segment and a circle.
Collision2D::CollisionActor* MakeActor() {
    auto* frame = LUD_NEW Collision2D::CollisionFrame();
    frame->SetBoundingRectangle(Collision2D::LudRect(12.0f, -10.0f, 10.0f, -12.0f), true);
    frame->AddLineSegment(Math::Point2D(-10.0f, -12.0f), Math::Point2D(10.0f, -12.0f), 3, true);
    frame->AddCircle(Math::Point2D(0.0f, 4.0f), 6.0f, 5, true);
    auto* animation = LUD_NEW Collision2D::CollisionAnimation();
    animation->AddCollisionFrame(frame);
    auto* actor = LUD_NEW Collision2D::CollisionActor();
    actor->AddCollisionAnimation(animation);
    return actor;
}

// A sprite of one animation that shows its collision shapes and bounding rectangle.
void AddSprite(Layer& layer) {
    const Core::String sheet = PAL::GetDirectory() + "\\Resources\\Animations\\Arrow.png";
    SpriteAnimationPtr walk(LUD_NEW SpriteAnimation(sheet, 2, 1, {0.1f, 0.2f}));
    walk->SetName("walk");
    auto* sprite = LUD_NEW Sprite({walk});
    sprite->SetName("sprite");
    sprite->SetPosition(120.0f, 80.0f);
    sprite->Play(true);
    // Refers to entry 0 of the game's collision assets, which is added further down. This index
    // and the lookup at the end both expect MakeActor's result to be the first asset in the game.
    sprite->SetCollisionActorIndex(0);
    sprite->SetCollisionDataColor(Math::Color(1.0f, 0.5f, 0.25f, 0.75f));
    sprite->SetVisibleCollisionData(true);
    sprite->SetVisibleBoundingRectangle(true);
    layer.AddGameObject(sprite);
    Game& game = *Game::GetInstance();
    game.AddCollisionAssets(MakeActor());
    // The collision object has to be attached before its data, since the next line reaches it
    // through the sprite.
    sprite->AddCollision(LUD_NEW Collision2D::DynamicObject(), layer.GetCollisionId());
    sprite->GetCollisionObject()->AddCollisionData(game.GetCollisionAssets()[0], 0, 0);
}

void AddParticles(Layer& layer) {
    auto* system = LUD_NEW ParticleSystem(PAL::GetDirectory() + "\\Resources\\ParticleSystems\\Particle_Texture.png",
                                          6, 24.0f, Math::Vector2D(0.5f, -3.0f));
    system->SetName("particles");
    system->SetEmitter(LUD_NEW DiskEmitter(Math::Point2D(2.0f, 3.0f), 7.0f));
    system->SetEmissionRate(4.0f, 9.0f);
    system->SetParticleLifeTime(0.5f, 2.0f);
    system->SetParticleSpeed(3.0f, 6.0f);
    layer.AddGameObject(system);
}

// Two bodies, one of each integrator, held by a spring.
void AddBodies(Layer& layer) {
    GameObject* bodies[2];
    for (int i = 0; i < 2; ++i) {
        bodies[i] = LUD_NEW GameObject();
        bodies[i]->SetName("body");
        bodies[i]->SetPosition(300.0f + 40.0f * static_cast<float>(i), 200.0f);
        layer.AddGameObject(bodies[i]);
        // The loop gives the bodies masses of 2.5 and 3.5, the first with Heun and the second with
        // Runge-Kutta.
        bodies[i]->AddPhysicalProperties(Physics2D::MassProperties(2.5f + static_cast<float>(i), 4.0f, Math::Point2D()),
                                         i == 0 ? Physics2D::RigidBody::kHeun : Physics2D::RigidBody::kRungeKutta);
    }
    // Made after the loop, as the joint needs both physics ids. Its two points repeat the bodies'
    // positions, 300 + 40 * 0 and 300 + 40 * 1 at height 200, so they have to change together.
    Game::GetInstance()->GetPhysicsEngine()->AddJoint(
        bodies[0]->GetPhysicsId(), bodies[1]->GetPhysicsId(),
        Physics2D::PhysicsEngine::JointHandle(LUD_NEW Physics2D::JointSpring(
            Math::Point2D(300.0f, 200.0f), Math::Point2D(340.0f, 200.0f), Math::Vector2D(1.0f, 0.0f), 30.0f, 0.5f,
            0.0f, 0.2f)));
}

// Static shapes and a tile map, whose stored forms carry the process-wide running ids.
void AddStaticCollision(Layer& layer) {
    layer.AddStaticLineSegment(Math::Point2D(0.0f, -40.0f), Math::Point2D(600.0f, -40.0f), 2, 11);
    layer.AddStaticCircle(Math::Point2D(500.0f, 60.0f), 15.0f, 3, 12);
    auto* map = LUD_NEW Collision2D::TileMap();
    map->Resize(4, 3, 16, 1);
    map->GetTile(0)->SetFrames({1}, {1.0f}, {9});
    map->SetCellTile(2, 1, 0);
    // Matches the grid centred on its owner: 4 * 16 / 2 = 32 across and 3 * 16 / 2 = 24 down. A
    // change to Resize has to be carried over here.
    map->SetBoundingRectangle(Collision2D::LudRect(32.0f, -24.0f, 32.0f, -24.0f));
    auto* owner = LUD_NEW GameObject();
    owner->SetName("tiles");
    owner->SetPosition(-200.0f, 100.0f);
    layer.AddGameObject(owner);
    owner->AddCollision(map, layer.GetCollisionId());
}

}  // namespace

FurnishedGame::FurnishedGame(const char* levelScript, GameHarness::GameMaker maker) {
    // The process id keeps test programs that run side by side off each other's files. Two
    // furnished games in one process share the names, so they must not be alive at once.
    const Core::String pid(std::to_string(getpid()));
    const Core::String resources = PAL::GetDirectory() + "\\Resources";
    // The empty entry stands for the resources folder itself and comes first, as the other two are
    // made inside it.
    for (const char* folder : {"", "\\Sounds", "\\Scripts"}) MakeFolder(resources + folder);
    m_toneName = "FurnishedTone" + pid + ".wav";
    m_musicPath = resources + "\\Sounds\\FurnishedMusic" + pid + ".wav";
    m_scriptName = "FurnishedLevel" + pid + ".lua";
    m_nativeFiles[0] = Core::NativePath(resources + "\\Sounds\\" + m_toneName);
    m_nativeFiles[1] = Core::NativePath(m_musicPath);
    m_nativeFiles[2] = Core::NativePath(resources + "\\Scripts\\" + m_scriptName);
    WriteTestWave(m_nativeFiles[0], 0.5f);
    WriteTestWave(m_nativeFiles[1], 10.0f);
    if (!levelScript) levelScript = kLevelScript;
    // An empty text writes no file, yet the level is still given the script's name. The stream is
    // a temporary, so the file is flushed and closed by the end of this statement, before a level
    // can read it.
    if (*levelScript) std::ofstream(m_nativeFiles[2]) << levelScript;

    auto* factory = LUD_NEW TestLevelFactory();
    const Core::String tonePath = resources + "\\Sounds\\" + m_toneName;
    const Core::String musicPath = m_musicPath;
    const Core::String scriptName = m_scriptName;
    // Captures copies of the names, not this or the constructor's locals, so the factory can make
    // the level again at a later time, such as after a load.
    factory->AddLevel("furnished", [tonePath, musicPath, scriptName](unsigned) {
        Level* level = MakeBasicLevel("furnished", 2);
        auto* tone = LUD_NEW Sound(tonePath, 0, 10.0f, true, 0.0f, false);
        tone->SetName("tone");
        level->GetLayer(0)->AddGameObject(tone);
        tone->Play(false);
        auto* jukebox = LUD_NEW JukeBox();
        jukebox->Initialize({musicPath});
        // FindLoadedMusic looks for the track by the same path that Initialize was just given, so
        // the order of these two calls matters.
        jukebox->AddPlaylist("Boss")->AddTrack(musicPath, jukebox->FindLoadedMusic(musicPath), 2);
        jukebox->SetFadeTime(0.5f);
        level->CreateJukeBox(jukebox);
        jukebox->PlayMusic(0);
        AddSprite(*level->GetLayer(0));
        AddParticles(*level->GetLayer(0));
        AddBodies(*level->GetLayer(1));
        AddStaticCollision(*level->GetLayer(1));
        auto* counter = LUD_NEW GameObject();
        counter->SetName("counter");
        // The name is the variable the script's Update moves, so it has to match the script text.
        // Counter() expects this to be the level's first managed object.
        level->AddManagedObject(counter, "counter");
        level->SetScript(scriptName);
        level->RunScript();
        return level;
    });
    m_harness = std::make_unique<GameHarness>(factory, HarnessOptions(), std::move(maker));
    GetGame().SetDrawingEnabled(false);
    // The game runs two frames before its HUD is used; the step after AddForm then takes the form
    // through a frame before a test sees it.
    m_harness->Step(2);
    GUI::FormPtr notes(LUD_NEW GUI::Form());
    notes->SetName("Notes");
    notes->SetControlSize(Math::Vector2D(240.0f, 160.0f));
    notes->SetPosition(310.0f, 120.0f);
    GetGame().GetHUD()->AddForm(notes);
    m_harness->Step();
}

// The game ends before its files are deleted; left to the member's own destruction, it would end
// after them. A script file that was not written just makes its removal fail, which is ignored.
FurnishedGame::~FurnishedGame() {
    m_harness.reset();
    for (const std::string& file : m_nativeFiles) std::remove(file.c_str());
}

Sound* FurnishedGame::Tone() const {
    return FirstNamed<Sound>(m_harness->GetLevel(), "tone");
}

JukeBox* FurnishedGame::Jukebox() const {
    Level* level = m_harness->GetLevel();
    return level ? level->GetJukeBox() : nullptr;
}

GUI::Form* FurnishedGame::Notes() const {
    GUI::HUD* hud = m_harness->GetGame().GetHUD();
    return hud ? hud->GetForm("Notes") : nullptr;
}

// Takes the first managed object by position, not by name, and gives null if there is none or it
// is not a GameObject.
GameObject* FurnishedGame::Counter() const {
    Level* level = m_harness->GetLevel();
    if (!level || level->GetManagedObjects().empty()) return nullptr;
    return dynamic_cast<GameObject*>(level->GetManagedObjects()[0]);
}

std::string FurnishedGame::HookOrder() const {
    lua_State* state = ScriptEngine::GetInstance()->GetState();
    lua_getglobal(state, "hooks");
    // The text is copied before the pop, since Lua may free the string once it leaves the stack.
    // If no hook has logged yet, the global is nil and the result is empty; after Constructor and
    // then OnStart it reads "Constructor;OnStart;".
    const std::string text = lua_isstring(state, -1) ? lua_tostring(state, -1) : "";
    lua_pop(state, 1);
    return text;
}

// Returns the whole game as bytes, the form that LoadSavedGame takes back.
std::vector<uint8_t> FurnishedGame::Store() {
    return CoreTesting::StoredForm(GetGame());
}

}  // namespace Ludora::Testing
