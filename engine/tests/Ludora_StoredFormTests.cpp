// The stored forms of the game layer's classes, each made from seeded values that all differ: the
// bytes each stores are pinned; a form cut short anywhere leaves a target that differs from its source
// in every field as it was, and read whole the target stores the source's bytes; and each class that
// copies through its field walk stores like its original, but for the fields its copy does not take.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "collision/Collision_Actor.h"
#include "collision/Collision_DynamicObject.h"
#include "core/Core_File.h"
#include "core/Core_Path.h"
#include "core/Core_Random.h"
#include "core/testing/Core_StoredBytes.h"
#include "core/testing/Core_StoredForm.h"
#include "core/testing/Core_StoredPins.h"
#include "core/testing/Core_TracedForm.h"
#include "core/testing/Core_TemporaryFolder.h"
#include "engine/Ludora_Camera.h"
#include "engine/Ludora_Circle.h"
#include "engine/Ludora_GameObject.h"
#include "engine/Ludora_JukeBox.h"
#include "engine/Ludora_Layer.h"
#include "engine/Ludora_Level.h"
#include "engine/Ludora_Line.h"
#include "engine/Ludora_LoadedForm.h"
#include "engine/Ludora_ParticleEmitter.h"
#include "engine/Ludora_ParticleSystem.h"
#include "engine/Ludora_Playlist.h"
#include "engine/Ludora_Sound.h"
#include "engine/Ludora_Sprite.h"
#include "engine/Ludora_StateMachine.h"
#include "engine/Ludora_Text.h"
#include "engine/Ludora_Viewport.h"
#include "engine/testing/Ludora_GameHarness.h"
#include "engine/tests/Ludora_TestWave.h"
#include "platform/PAL_FileSystem.h"
#include "script/Lua_ScriptEngine.h"

namespace Ludora {
namespace {

using Bytes = std::vector<uint8_t>;
using ObjectHandle = Core::SmartPointer<Core::Object>;
using Math::Color;
using Math::Point2D;
using Math::Vector2D;

Bytes Stored(Core::Object& object) { return CoreTesting::StoredForm(object); }

Core::String Numbered(const char* text, int seed) { return Core::String(text) + Core::ToString(seed); }

Core::String Resource(const char* path) { return PAL::GetDirectory() + "\\Resources\\" + path; }

// What every case shares: the running game (for the engines its objects reach), a script state whose
// scripts come from a folder of the test's own, three tracks for the jukeboxes under the program's
// resources, and the collision actor a sprite draws.
struct World {
    World() : harness(Testing::OneLevelFactory("stored")) {
        harness.GetGame().SetDrawingEnabled(false);
        harness.Step(2);
        if (FILE* script = std::fopen(scripts.File("emit.lua").c_str(), "w")) {
            std::fputs("function Constructor() end\n", script);
            std::fclose(script);
        }
        ScriptEngineSettings settings;
        settings.scriptsFolder = Core::String(scripts.Path().string()) + "\\";
        engine = std::make_unique<ScriptEngine>(std::move(settings));
        // A folder of this process, named at a fixed length so that the pins can blank its number.
        char name[32];
        std::snprintf(name, sizeof name, "StoredForms%010d", static_cast<int>(getpid()));
        musicFolder = name;
        mkdir(Core::NativePath(Resource(name)).c_str(), 0755);
        for (const char* track : {"a.wav", "b.wav", "c.wav"}) {
            tracks.push_back(Resource(name) + "\\" + track);
            Testing::WriteTestWave(Core::NativePath(tracks.back()), 20.0f);
        }
        actor = MakeActor();
    }
    ~World() {
        kept.clear();
        engine.reset();
        for (const Core::String& track : tracks) std::remove(Core::NativePath(track).c_str());
        rmdir(Core::NativePath(Resource(musicFolder.c_str())).c_str());
        actor->DeleteAnimationsAndFrames();
    }
    // One animation of one frame: two segments and a circle.
    static std::unique_ptr<Collision2D::CollisionActor> MakeActor() {
        auto* frame = LUD_NEW Collision2D::CollisionFrame();
        frame->SetBoundingRectangle(Collision2D::LudRect(12.0f, -10.0f, 10.0f, -12.0f), true);
        frame->AddLineSegment(Point2D(-10.0f, -12.0f), Point2D(10.0f, -12.0f), 3, true);
        frame->AddLineSegment(Point2D(10.0f, -12.0f), Point2D(10.0f, 12.0f), 4, true);
        frame->AddCircle(Point2D(0.0f, 4.0f), 6.0f, 5, true);
        auto* animation = LUD_NEW Collision2D::CollisionAnimation();
        animation->AddCollisionFrame(frame);
        auto actor = std::make_unique<Collision2D::CollisionActor>();
        actor->AddCollisionAnimation(animation);
        return actor;
    }

    Testing::GameHarness harness;
    CoreTesting::TemporaryFolder scripts{"lud-stored-forms"};
    std::unique_ptr<ScriptEngine> engine;
    std::string musicFolder;
    std::vector<Core::String> tracks;
    std::unique_ptr<Collision2D::CollisionActor> actor;
    // What the cases' objects name but do not hold.
    std::vector<ObjectHandle> kept;
};

World* g_world = nullptr;

// A game object of class T whose protected fields the cases set: those only the engine's own steps
// set, and the ids of what it owns in the engines (ids that name nothing there).
template <class T>
class Seeded : public T {
public:
    using T::T;

    // The game object's part from the seed (1 or 2): each value unlike every other, unlike the other
    // seed's and unlike its default; the flags take both values across the seeds.
    void SeedObjectPart(int seed) {
        const float s = static_cast<float>(seed);
        const bool one = seed == 1;
        this->SetName(Numbered("object", seed));
        this->SetCenter(Point2D(5.0f * s + 0.125f, 6.0f * s + 0.375f));
        this->SetPosition(3.0f * s + 0.5f, -4.0f * s - 0.25f);
        this->SetRotationAngle(7.0f * s + 0.0625f);
        this->SetScale(2.5f * s, 0.75f * s + 0.5f);
        this->SetOpacity(0.375f * s);
        this->SetModulationColor(Color(0.125f * s, 0.25f * s, 0.0625f * s + 0.5f, 0.3125f * s + 0.03125f));
        this->SetLifeTime(9.0f * s + 0.5f);
        this->m_age = 0.875f * s;
        this->SetZOrder(11.0f * s + 0.25f);
        this->SetVisible(!one);
        this->m_collisionId = 100 + seed;  // an index below the first kind's: nothing
        this->m_physicsId = 9000 + seed;   // past the engine's bodies
        this->m_destroyed = one;
        this->m_destroyRequested = !one;
        this->m_removed = !one;
        this->m_scripted = one;
        this->m_scriptFileName = Numbered("seeded", seed) + ".lua";
        this->m_scriptCloned = !one;
        this->m_scriptRunning = one;
        // Last: the setters above build the node's matrix.
        this->m_nodeUpdateEnabled = !one;
    }

    // Before comparing with a copy: this takes what the copy does not copy of it (its links, the ids of
    // what it owns in the engines, and the mark of a script copied from another's, which a copy of an
    // object without a script does not get).
    void TakeUncopiedOf(const GameObject& copy) {
        while (!this->GetMounts().empty()) this->UnMount(this->GetMounts().front());
        if (GameObject* support = this->GetMountSupport()) support->UnMount(this);
        this->SetLayer(copy.GetLayer());
        this->m_collisionId = static_cast<int32_t>(copy.GetCollisionId());
        this->m_physicsId = static_cast<int32_t>(copy.GetPhysicsId());
        this->m_scriptCloned = false;
    }

    // What the object's links name, for its lifetime.
    std::vector<ObjectHandle> held;
};

template <class T>
ObjectHandle Handle(T* object) {
    return ObjectHandle(object);
}

// The copy a game object's Clone makes, with the id of its original; the original then takes what
// the copy does not copy of it.
template <class T>
ObjectHandle CopyObject(Core::Object& object) {
    auto& original = static_cast<Seeded<T>&>(object);
    GameObject::SetIdCounter(original.GetID());
    ObjectHandle copy(original.Clone());
    original.TakeUncopiedOf(static_cast<GameObject&>(*copy));
    if constexpr (std::is_same_v<T, Sprite>) {
        // Its collision shapes are drawn anew by the copy: switched off and on, the display is empty.
        if (original.GetVisibleCollisionData()) {
            original.SetVisibleCollisionData(false);
            original.SetVisibleCollisionData(true);
        }
    }
    return copy;
}

// ---- The makers of the cases. Each starts the id counter and the engine generator from its seed.

void StartFrom(int seed) {
    GameObject::SetIdCounter(100 * seed + 7);
    Core::SetRand15State(4242u * static_cast<uint32_t>(seed));
}

ObjectHandle MakeGameObject(int seed) {
    StartFrom(seed);
    auto* object = LUD_NEW Seeded<GameObject>();
    ObjectHandle held(object);
    object->SeedObjectPart(seed);
    if (seed == 1) {
        // Links to a mounted object, a support and a layer, none of which the object holds.
        auto* rider = LUD_NEW GameObject();
        rider->SetName("rider");
        auto* support = LUD_NEW GameObject();
        support->SetName("support");
        auto* layer = LUD_NEW Layer();
        layer->SetName("elsewhere");
        object->held = {Handle(rider), Handle(support), Handle(layer)};
        support->Mount(object);
        object->Mount(rider);
        object->SetLayer(layer);
    }
    return held;
}

ObjectHandle MakeCamera(int seed) {
    StartFrom(seed);
    auto* camera = LUD_NEW Seeded<Camera>(30.0f + 5.0f * static_cast<float>(seed));
    ObjectHandle held(camera);
    if (seed == 1) camera->OnRemoved();
    camera->SeedObjectPart(seed);
    return held;
}

ObjectHandle MakeCircle(int seed) {
    StartFrom(seed);
    auto* circle = LUD_NEW Seeded<Circle>(4.5f * static_cast<float>(seed));
    ObjectHandle held(circle);
    circle->SeedObjectPart(seed);
    return held;
}

ObjectHandle MakeLine(int seed) {
    StartFrom(seed);
    const float s = static_cast<float>(seed);
    auto* line = LUD_NEW Seeded<Line>(Point2D(1.25f * s, -2.5f * s), Point2D(-3.75f * s, 4.125f * s));
    ObjectHandle held(line);
    line->SeedObjectPart(seed);
    return held;
}

ObjectHandle MakeSprite(int seed) {
    StartFrom(seed);
    const float s = static_cast<float>(seed);
    SpriteAnimationPtr walk(LUD_NEW SpriteAnimation(Resource("Animations\\Arrow.png"), 2, 1, {0.125f * s, 0.25f * s}));
    SpriteAnimationPtr jump(LUD_NEW SpriteAnimation(Resource("Animations\\AnyKey.png"), 1, 2, {0.375f * s, 0.5f * s}));
    walk->SetName(Numbered("walk", seed));
    jump->SetName(Numbered("jump", seed));
    auto* sprite = LUD_NEW Seeded<Sprite>(std::vector<SpriteAnimationPtr>{walk, jump});
    ObjectHandle held(sprite);
    // Drawn once into a layer of its own from the world's actor: seed 1 its shapes, seed 2 its box.
    auto* layer = LUD_NEW Layer();
    sprite->held.push_back(Handle(layer));
    sprite->SetLayer(layer);
    sprite->AddCollision(LUD_NEW Collision2D::DynamicObject(), 0);
    sprite->GetCollisionObject()->AddCollisionData(g_world->actor.get(), 0, 0);
    sprite->SetCollisionActorIndex(3 * seed);
    sprite->SetCollisionDataColor(Color(0.5f * s, 0.0625f * s, 0.75f / s, 0.4375f * s));
    sprite->SetVisibleCollisionData(seed == 1);
    sprite->SetVisibleBoundingRectangle(seed == 2);
    sprite->Tick(0.02f);
    // The drawings name no layer, so that the form holds none.
    for (const auto& line : sprite->GetCollisionLines()) line->SetLayer(nullptr);
    for (const auto& circle : sprite->GetCollisionCircles()) circle->SetLayer(nullptr);
    sprite->SetLayer(nullptr);
    sprite->RemoveCollision();
    sprite->SeedObjectPart(seed);
    sprite->SetLoop(seed == 2);
    sprite->SetAnimationSpeed(1.5f * s);
    sprite->SetFlipHorizontal(seed == 1);
    sprite->SetFlipVertical(seed == 2);
    sprite->SetCurrentAnimationIndex(seed == 1 ? 1 : 0, true);
    sprite->SetCurrentFrameIndex(seed == 1 ? 1 : 0, true);
    if (seed == 1) sprite->Play(true);
    else sprite->Pause();
    sprite->SetHUDObject(seed == 1);
    return held;
}

ObjectHandle MakeText(int seed) {
    StartFrom(seed);
    auto* text = LUD_NEW Seeded<Text>(Numbered("stored text ", seed),
                                      Resource(seed == 1 ? "Fonts\\Font1\\Font1" : "Fonts\\BigGothic\\BigGothic"));
    ObjectHandle held(text);
    text->SetHUDObject(seed == 1);
    text->SeedObjectPart(seed);
    return held;
}

// The base's settings and draw records of a particle system from the seed.
template <class T>
void SeedParticleBase(Seeded<T>& system, int seed) {
    const float s = static_cast<float>(seed);
    system.SetSrcBlendFactor(2 * seed);
    system.SetDstBlendFactor(2 * seed + 1);
    system.SetUseLocalCoordinates(seed == 2);
    system.SetHUDObject(seed == 1);
    std::vector<ParticleSystemBase::Record>& records = system.GetSceneParticleSystem()->GetParticles();
    for (size_t i = 0; i < records.size(); ++i) {
        const float k = s * 100.0f + static_cast<float>(i) * 10.0f;
        records[i] = {k + 1.0f, k + 2.0f, k + 3.0f, k + 4.0f, k + 5.0f, k + 6.0f, 0.125f, 0.25f, 0.375f, 0.5f / s};
    }
}

const char* ParticleTexture(int seed) {
    return seed == 1 ? "ParticleSystems\\Particle_Texture.png" : "ParticleSystems\\Feather_28thNov.png";
}

ObjectHandle MakeParticleSystemBase(int seed) {
    StartFrom(seed);
    auto* system = LUD_NEW Seeded<ParticleSystemBase>(Resource(ParticleTexture(seed)), 2 + seed,
                                                      16.0f * static_cast<float>(seed));
    ObjectHandle held(system);
    SeedParticleBase(*system, seed);
    system->SeedObjectPart(seed);
    return held;
}

ObjectHandle MakeParticleSystem(int seed) {
    StartFrom(seed);
    const float s = static_cast<float>(seed);
    auto* system = LUD_NEW Seeded<ParticleSystem>(Resource(ParticleTexture(seed)), 2 + seed, 16.0f * s,
                                                  Vector2D(0.5f * s, -3.0f * s));
    ObjectHandle held(system);
    system->SetEmitter(LUD_NEW DiskEmitter(Point2D(2.0f * s, 3.0f * s), 7.0f * s));
    system->SetEmissionRate(40.0f * s, 90.0f * s);
    system->SetParticleStartingColor(Color(1.0f, 0.0625f * s, 0.125f, 0.25f * s), Color(0.375f, 1.0f, 0.5f * s, 0.625f));
    system->SetParticleEndingColor(Color(0.6875f, 0.75f, 1.0f / s, 0.8125f), Color(0.875f * s, 0.9375f, 0.03125f, 0.15625f));
    system->SetParticleLifeTime(0.5f * s, 2.0f * s);
    system->SetParticleRotationSpeed(10.0f * s, 20.0f * s);
    system->SetParticleSpeed(3.0f * s, 6.0f * s);
    system->SetParticleStartingScale(Vector2D(1.25f * s, 2.25f), Vector2D(3.25f, 4.25f * s));
    system->SetParticleEndingScale(Vector2D(0.5f * s, 0.25f), Vector2D(0.125f, 1.75f * s));
    system->SetParticleDirection(seed + 1);
    system->SetRecycleParticles(seed == 2);
    system->SetDestroyIfNotRecycling(seed == 1);
    // Seed 1 has run: its particles live, and its counters and accumulator have moved.
    if (seed == 1)
        for (int tick = 0; tick < 3; ++tick) system->Tick(0.02f);
    SeedParticleBase(*system, seed);
    system->SeedObjectPart(seed);
    return held;
}

// An emitter whose base fields come from the seed: seed 1 is the copy of one running its script, so
// that it has a script, marked as copied, that restarts on load; seed 2 has none.
template <class Shape, class... Args>
std::function<ObjectHandle(int)> MakeEmitter(std::function<Shape*(float)> make) {
    return [make](int seed) {
        Core::SmartPointer<ParticleEmitter> emitter(make(static_cast<float>(seed)));
        emitter->SetScriptName(seed == 1 ? "emit.lua" : "other.lua");
        if (seed == 2) return ObjectHandle(emitter.Get());
        emitter->SetRunScriptOnLoad(true);
        emitter->RunScript();
        return ObjectHandle(emitter->Clone());
    };
}

ObjectHandle MakeSound(int seed) {
    StartFrom(seed);
    const float s = static_cast<float>(seed);
    auto* sound = LUD_NEW Seeded<Sound>(Resource(seed == 1 ? "Sounds\\Jump.ogg" : "Sounds\\Landing.ogg"), seed,
                                        12.5f * s, seed == 1, 0.0f, seed == 2);
    ObjectHandle held(sound);
    sound->SetVolume(0.625f / s);
    sound->SetPitch(1.5f * s);
    // Seed 1 loops and plays: it sounds while the case runs.
    if (seed == 1) sound->Play(false);
    sound->SeedObjectPart(seed);
    return held;
}

// Seed 1 plays the second track of its "Default" playlist into its first repeat while the first
// one fades out; seed 2 has stopped, with its own playlist current.
ObjectHandle MakeJukeBox(int seed) {
    const float s = static_cast<float>(seed);
    auto* jukebox = LUD_NEW JukeBox();
    ObjectHandle held(jukebox);
    jukebox->Initialize(g_world->tracks);
    Playlist* boss = jukebox->AddPlaylist(Numbered("Boss", seed));
    for (int i = 0; i < 2; ++i) {
        const Core::String& track = g_world->tracks[static_cast<size_t>(2 - i)];
        boss->AddTrack(track, jukebox->FindLoadedMusic(track), 3 * seed + i);
    }
    jukebox->GetPlaylists().front()->GetTrack(1).repeatCount = 2;
    jukebox->SetFadeTime(0.5f * s);
    jukebox->SetRepeat(seed == 1);
    jukebox->SetShuffle(seed == 2);
    if (seed == 2) jukebox->SetCurrentPlaylist(boss->GetName());
    jukebox->PlayMusic(0);
    jukebox->Update(0.125f);
    jukebox->PlayMusic(1);
    jukebox->SetMusicVolume(0.75f / s, 0.25f * s);
    jukebox->Update(0.0625f);
    ::Sound::SoundEngine& engine = *g_world->harness.GetGame().GetSoundEngine();
    engine.Stop(jukebox->GetCurrentSource());
    jukebox->Update(0.03125f);  // the end of the track: its first repeat starts
    jukebox->Update(0.25f);
    if (seed == 2) jukebox->StopMusic();
    return held;
}

ObjectHandle MakePlaylist(int seed) {
    auto* owner = LUD_NEW JukeBox();
    g_world->kept.emplace_back(owner);
    owner->Initialize(g_world->tracks);
    Playlist* playlist = owner->AddPlaylist(Numbered("Stored", seed));
    for (int i = 0; i < 3; ++i) {
        const Core::String& track = g_world->tracks[static_cast<size_t>((i + seed) % 3)];
        playlist->AddTrack(track, owner->FindLoadedMusic(track), 4 * seed + i);
    }
    return ObjectHandle(playlist);
}

// A layer of three objects (two in its map, one of them leaving, one waiting to enter) that name no
// layer themselves, showing its collision data. Seed 1 uses the collision layer 0 of the running
// game, seed 2 one of its own.
ObjectHandle MakeLayer(int seed) {
    StartFrom(seed);
    const float s = static_cast<float>(seed);
    Layer* layer = seed == 1 ? LUD_NEW Layer() : LUD_NEW Layer(-3.0f);
    ObjectHandle held(layer);
    layer->SetName(Numbered("layer", seed));
    layer->SetZOrder(-2.5f * s);
    layer->SetScale(1.25f * s, 0.875f * s);
    layer->SetRotation(15.0f * s);
    layer->SetIndex(4 + seed);
    layer->SetCollisionProperties(Point2D(-64.0f * s, -32.0f * s), 640 * seed, 480 * seed + 1, 32 * seed + 2);
    layer->SetCollisionDataColor(Color(0.25f, 0.5f * s, 0.75f, 0.125f * s));
    layer->SetLayerPartitionColor(Color(0.0625f * s, 0.1875f, 0.3125f * s, 0.4375f));
    layer->SetVisibleCollisionData(seed == 1);
    layer->SetVisibleLayerPartition(seed == 2);
    GameObject* objects[3];
    for (int i = 0; i < 3; ++i) {
        objects[i] = LUD_NEW GameObject();
        objects[i]->SetName(Numbered(i == 2 ? "late" : "object", seed * 10 + i));
        objects[i]->SetPosition(10.0f * s + static_cast<float>(i), -s);
        if (i == 2) layer->Update(0.02f);
        layer->AddGameObject(objects[i]);
    }
    layer->RemoveGameObject(objects[0]);
    for (GameObject* object : objects) object->SetLayer(nullptr);
    if (seed == 2) layer->Orphan();
    return held;
}

// Seed 1: two layers, one holding an object, a viewport, a jukebox and a script; seed 2: one layer,
// no more, cleaned up.
ObjectHandle MakeLevel(int seed) {
    StartFrom(seed);
    const float s = static_cast<float>(seed);
    auto* level = LUD_NEW Level();
    ObjectHandle held(level);
    level->SetName(Numbered("level", seed));
    level->SetClearColor(Color(0.125f * s, 0.25f, 0.375f * s, 0.5f));
    level->SetClearBackBuffer(seed == 1);
    Engine::SceneGraph* scene = g_world->harness.GetGame().GetSceneGraph();
    for (int i = 0; i < 3 - seed; ++i) {
        auto* layer = LUD_NEW Layer();
        layer->SetName(Numbered("layer", seed * 10 + i));
        layer->SetZOrder(-s - static_cast<float>(i));
        level->AddLayer(layer);
        // The running level owns the scene.
        scene->RemoveChild(Engine::NodePtr(layer->GetNode().Get()));
    }
    if (seed == 1) {
        auto* object = LUD_NEW GameObject();
        object->SetName("held");
        level->GetLayer(0)->AddGameObject(object);
        level->AddViewport(LUD_NEW Viewport(10, 20, 300, 200));
        level->CreateJukeBox(LUD_NEW JukeBox());
        level->SetScript("level.lua");
        level->RunScript();
    } else {
        level->Orphan();
    }
    return held;
}

ObjectHandle MakeViewport(int seed) {
    StartFrom(seed);
    auto* viewport = LUD_NEW Viewport(11 * seed, 22 * seed, 333 * seed, 144 * seed + 1);
    ObjectHandle held(viewport);
    viewport->SetName(Numbered("view", seed));
    viewport->SetClearColor(Color(0.25f * static_cast<float>(seed), 0.5f, 0.0625f, 0.875f));
    if (seed == 1) {
        auto* camera = LUD_NEW Camera(50.0f);
        camera->SetName("viewer");
        viewport->SetCamera(camera);
        viewport->SetBackground(Resource("Animations\\BGLvl1.png"));
    }
    return held;
}

// State machines of three states of one transition each, all of whose stored values differ.
struct MachineOwner {
    bool Never(float) { return false; }
};
using SeededMachine = StateMachine<MachineOwner>;

ObjectHandle MakeStateMachine(int seed) {
    const float s = static_cast<float>(seed);
    std::vector<SeededMachine::StatePtr> states;
    for (int i = 0; i < 3; ++i) {
        auto* state = LUD_NEW State<MachineOwner>(0.5f * s + static_cast<float>(i));
        state->name = Numbered(seed == 1 ? "state" : "other", i);
        state->AddTransition((i + seed) % 3, &MachineOwner::Never, 1.25f * s + static_cast<float>(i));
        state->transitions[0].timeHeld = 0.0625f * s + 0.25f * static_cast<float>(i);
        states.emplace_back(state);
    }
    auto* machine = LUD_NEW SeededMachine(states, seed, 0.0f, nullptr);
    machine->timeInState = 3.5f * s;
    machine->forced = seed == 1 ? 2 : -1;
    machine->initial = 3 - seed;
    machine->started = seed == 2;
    return ObjectHandle(machine);
}

// ---- Forms with a value their Load refuses.

// The form with its first run of `from` replaced by `to`, a run of the same length.
Bytes Patched(Bytes form, const std::string& from, const std::string& to) {
    const auto at = std::search(form.begin(), form.end(), from.begin(), from.end());
    EXPECT_NE(at, form.end()) << from;
    if (at != form.end()) std::copy(to.begin(), to.end(), at);
    return form;
}

using Damaged = std::vector<std::pair<std::string, Bytes>>;

// Each particle writes the draw record of its slot, and the texture is a file of the particles' folder.
template <class T>
Damaged DamagedParticles(const std::function<ObjectHandle(int)>& make) {
    Damaged forms;
    const ObjectHandle named = make(1);
    forms.emplace_back("a texture name that is not bare",
                       Patched(Stored(*named), "Particle_Texture", "Particle/Texture"));
    if constexpr (std::is_same_v<T, ParticleSystem>) {
        const ObjectHandle crowded = make(1);
        static_cast<ParticleSystem&>(*crowded).GetParticles().emplace_back();
        forms.emplace_back("more particles than draw records", Stored(*crowded));
    }
    return forms;
}

// Every state index names a state of the machine.
Damaged DamagedMachines() {
    Damaged forms;
    const std::pair<const char*, std::function<void(SeededMachine&)>> breaks[] = {
        {"a current state past the last", [](SeededMachine& m) { m.current = 3; }},
        {"a negative initial state", [](SeededMachine& m) { m.initial = -1; }},
        {"a forced state past the last", [](SeededMachine& m) { m.forced = 3; }},
        {"a forced state below none", [](SeededMachine& m) { m.forced = -2; }},
        {"a transition to a state past the last", [](SeededMachine& m) { m.states[1]->transitions[0].target = 3; }},
        {"a transition to a negative state", [](SeededMachine& m) { m.states[2]->transitions[0].target = -1; }},
    };
    for (const auto& [what, damage] : breaks) {
        const ObjectHandle machine = MakeStateMachine(1);
        damage(static_cast<SeededMachine&>(*machine));
        forms.emplace_back(what, Stored(*machine));
    }
    return forms;
}

// ---- The table.

struct StoredCase {
    const char* name;
    std::function<ObjectHandle(int seed)> make;
    // For a class that copies through its field walk: the copy of a case's object, after which the
    // original has taken the values of what the copy leaves.
    std::function<ObjectHandle(Core::Object& original)> copy = nullptr;
    // What the holder of a loaded object does once the form is taken, beyond what the form asked for.
    std::function<void(Core::Object& loaded)> taken = nullptr;
    // Whole forms of the class with a value its Load refuses, each with what is wrong with it.
    std::function<std::vector<std::pair<std::string, Bytes>>()> damaged = nullptr;
};

void PrintTo(const StoredCase& c, std::ostream* out) { *out << c.name; }

template <class T>
ObjectHandle CloneOf(Core::Object& original) {
    return ObjectHandle(static_cast<T&>(original).Clone());
}

ObjectHandle DuplicateOf(Core::Object& original) {
    return ObjectHandle(static_cast<SeededMachine&>(original).Duplicate());
}

const std::vector<StoredCase>& Cases() {
    static const std::vector<StoredCase> cases = {
        {"GameObject", MakeGameObject, CopyObject<GameObject>},
        {"Camera", MakeCamera, CopyObject<Camera>},
        {"Circle", MakeCircle, CopyObject<Circle>},
        {"Line", MakeLine, CopyObject<Line>},
        {"Sprite", MakeSprite, CopyObject<Sprite>},
        {"Text", MakeText, CopyObject<Text>},
        {"ParticleSystemBase", MakeParticleSystemBase, CopyObject<ParticleSystemBase>, nullptr,
         [] { return DamagedParticles<ParticleSystemBase>(MakeParticleSystemBase); }},
        {"ParticleSystem", MakeParticleSystem, CopyObject<ParticleSystem>, nullptr,
         [] { return DamagedParticles<ParticleSystem>(MakeParticleSystem); }},
        {"ParticleEmitter", MakeEmitter<ParticleEmitter>([](float) { return LUD_NEW ParticleEmitter(); }),
         CloneOf<ParticleEmitter>},
        {"PointEmitter",
         MakeEmitter<PointEmitter>([](float s) { return LUD_NEW PointEmitter(Point2D(s, 2.0f * s), 10.0f * s, 200.0f * s); }),
         CloneOf<ParticleEmitter>},
        {"LineEmitter",
         MakeEmitter<LineEmitter>([](float s) { return LUD_NEW LineEmitter(Point2D(s, -s), Point2D(3.0f * s, 4.0f * s)); }),
         CloneOf<ParticleEmitter>},
        {"CircleEmitter",
         MakeEmitter<CircleEmitter>([](float s) { return LUD_NEW CircleEmitter(Point2D(5.0f * s, 6.0f * s), 7.5f * s); }),
         CloneOf<ParticleEmitter>},
        {"DiskEmitter",
         MakeEmitter<DiskEmitter>([](float s) { return LUD_NEW DiskEmitter(Point2D(-5.0f * s, 6.5f * s), 8.5f * s); }),
         CloneOf<ParticleEmitter>},
        {"RectangleEmitter",
         MakeEmitter<RectangleEmitter>([](float s) { return LUD_NEW RectangleEmitter(s, 2.0f * s, 30.0f * s, 40.5f * s); }),
         CloneOf<ParticleEmitter>},
        {"FilledRectangleEmitter",
         MakeEmitter<FilledRectangleEmitter>(
             [](float s) { return LUD_NEW FilledRectangleEmitter(-s, 3.0f * s, 50.0f * s, 60.5f * s); }),
         CloneOf<ParticleEmitter>},
        {"Sound", MakeSound, nullptr, nullptr,
         [] { return Damaged{{"a sound outside the sounds' folder", Patched(Stored(*MakeSound(1)), "Jump", "../J")}}; }},
        // Its level attaches a loaded jukebox's music.
        {"JukeBox", MakeJukeBox, nullptr, [](Core::Object& o) { static_cast<JukeBox&>(o).AttachStoredMusic(); },
         [] {
             return Damaged{{"music outside the resources",
                             Patched(Stored(*MakeJukeBox(1)), "\\StoredForms", "\\..\\redForms")}};
         }},
        {"Playlist", MakePlaylist, nullptr,
         [](Core::Object& o) { static_cast<Playlist&>(o).GetOwner()->AttachStoredMusic(); }},
        {"Layer", MakeLayer, nullptr},
        {"Level", MakeLevel, nullptr},
        {"Viewport", MakeViewport, nullptr},
        {"StateMachine", MakeStateMachine, DuplicateOf, nullptr, DamagedMachines},
    };
    return cases;
}

std::vector<StoredCase> CopyCases() {
    std::vector<StoredCase> copies;
    for (const StoredCase& c : Cases())
        if (c.copy) copies.push_back(c);
    return copies;
}

// What a form named that only the stream held goes with it touching nothing (as a refused game load
// lets such objects go), and the links the target took from the stream are cut.
void LetGoOfTheStream(Core::File& file, Core::Object& target) {
    for (const ObjectHandle& object : file.GetReadObjects()) {
        if (auto* gameObject = dynamic_cast<GameObject*>(object.Get())) gameObject->Orphan();
        else if (auto* layer = dynamic_cast<Layer*>(object.Get())) layer->Orphan();
        else if (auto* level = dynamic_cast<Level*>(object.Get())) level->Orphan();
    }
    if (auto* gameObject = dynamic_cast<GameObject*>(&target)) gameObject->DetachStoredLinks();
}

// The form as the pins name it: the program's folder named "<exe>" where a path begins with it, and
// the number of this process blanked where the jukebox's tracks are named by their folder.
CoreTesting::TracedForm Pinned(const CoreTesting::TracedForm& stored) {
    CoreTesting::TracedForm form = stored.WithFolderNamed(PAL::GetDirectory().ToStd(), "<exe>");
    Bytes& bytes = form.bytes;
    const std::string number = g_world->musicFolder.substr(g_world->musicFolder.size() - 10);
    for (auto at = std::search(bytes.begin(), bytes.end(), number.begin(), number.end()); at != bytes.end();
         at = std::search(at, bytes.end(), number.begin(), number.end()))
        at = std::fill_n(at, number.size(), '0');
    return form;
}

const CoreTesting::StoredPins kPins(LUD_STORED_FORMS);

class StoredFormTest : public ::testing::TestWithParam<StoredCase> {
protected:
    static void SetUpTestSuite() { g_world = new World(); }
    static void TearDownTestSuite() {
        delete g_world;
        g_world = nullptr;
    }
};

// The length and FNV-1a hash of each case's stored form of make(1), as the save files and the fuzz
// seeds hold the class; its bytes are in stored_forms/.
const std::map<std::string, std::pair<size_t, uint64_t>> kStoredForms = {
    {"GameObject", {738, 0xab2a81e3b96a4a54u}},
    {"Camera", {121, 0xd4cda662d9186319u}},
    {"Circle", {120, 0x5ce1307d7cd59ab4u}},
    {"Line", {132, 0x0122ca68827dccadu}},
    {"Sprite", {756, 0xf0e91f5ed5056be1u}},
    {"Text", {143, 0xddf113b33d263f0cu}},
    {"ParticleSystemBase", {278, 0x4a67eea4feecffe6u}},
    {"ParticleSystem", {759, 0x6905d6ed822cf53eu}},
    {"ParticleEmitter", {19, 0x1ef7ec8a5944c615u}},
    {"PointEmitter", {35, 0xdd4e97651c2bcde6u}},
    {"LineEmitter", {35, 0x6e65b7794ac40745u}},
    {"CircleEmitter", {31, 0xc5ad71bba3d6b575u}},
    {"DiskEmitter", {31, 0xc9fa3d4cd0d964bau}},
    {"RectangleEmitter", {51, 0x89ba415975f911d1u}},
    {"FilledRectangleEmitter", {51, 0x8d44a3ca7e07ae21u}},
    {"Sound", {151, 0x422b3da63c1fa1d9u}},
    {"JukeBox", {813, 0xd786e8015e30d555u}},
    {"Playlist", {817, 0x9ccf155746b29640u}},
    {"Layer", {622, 0x2ae362cced9ead36u}},
    {"Level", {629, 0x90a83fad6b5db7c3u}},
    {"Viewport", {193, 0xdeca0b98e2b09ebbu}},
    {"StateMachine", {95, 0x326c946bdc1bf426u}},
};

TEST_P(StoredFormTest, StoredBytesStayAsTheyWere) {
    const ObjectHandle object = GetParam().make(1);
    const CoreTesting::TracedForm form = Pinned(CoreTesting::TraceStoredForm(*object, GetParam().name));
    ASSERT_EQ(kStoredForms.count(GetParam().name), 1u) << "size " << form.bytes.size() << ", hash 0x" << std::hex
                                                      << CoreTesting::Fnv1a(form.bytes);
    const auto [size, hash] = kStoredForms.at(GetParam().name);
    EXPECT_TRUE(kPins.Hold(GetParam().name, form, size, hash));
}

TEST_P(StoredFormTest, ARefusedFormChangesNothingAndAWholeOneStoresBackToItsBytes) {
    const ObjectHandle source = GetParam().make(1);
    const Bytes form = Stored(*source);
    const ObjectHandle target = GetParam().make(2);
    const Bytes before = Stored(*target);
    ASSERT_NE(form, before);
    Damaged refused = GetParam().damaged ? GetParam().damaged() : Damaged();
    for (size_t cut = 0; cut < form.size(); ++cut)
        refused.emplace_back("cut at " + std::to_string(cut), Bytes(form.begin(), form.begin() + static_cast<long>(cut)));
    // A game object's node keeps its children: nothing of a refused form is attached.
    auto* object = dynamic_cast<GameObject*>(target.Get());
    const int32_t children = object ? object->GetNode()->GetChildCount() : 0;
    // Read as a game load reads: what the form asks for once it is taken runs only if it is.
    for (const auto& [what, bytes] : refused) {
        Core::MemoryFile in(bytes.data(), static_cast<int32_t>(bytes.size()));
        {
            const LoadedForm notTaken;
            target->Load(in);
        }
        EXPECT_TRUE(in.Failed()) << what;
        const size_t changed = CoreTesting::FirstDifference(Stored(*target), before);
        LetGoOfTheStream(in, *target);
        ASSERT_EQ(changed, std::string::npos) << what << ": the target's form changed at this offset";
        if (object) {
            ASSERT_EQ(object->GetNode()->GetChildCount(), children) << what << ": the node's children changed";
        }
    }
    Core::MemoryFile in(form.data(), static_cast<int32_t>(form.size()));
    LoadedForm whole;
    target->Load(in);
    EXPECT_FALSE(in.Failed());
    EXPECT_EQ(in.Remaining(), 0);
    whole.Take();
    if (GetParam().taken) GetParam().taken(*target);
    EXPECT_EQ(CoreTesting::FirstDifference(Stored(*target), form), std::string::npos)
        << "the loaded form differs from its source at this offset";
    LetGoOfTheStream(in, *target);
}

// A copy takes every stored field its class copies.
using StoredCopyTest = StoredFormTest;
TEST_P(StoredCopyTest, StoresAsItsOriginalButForWhatItDoesNotCopy) {
    const ObjectHandle original = GetParam().make(1);
    const ObjectHandle copy = GetParam().copy(*original);
    EXPECT_EQ(CoreTesting::FirstDifference(Stored(*copy), Stored(*original)), std::string::npos)
        << "the copy's form differs from its original's at this offset";
}

std::string CaseName(const ::testing::TestParamInfo<StoredCase>& info) { return info.param.name; }

// The game's own part of its stored form (between its level and its heads-up display, and after the
// listener), all of whose values differ: frame time, resolution, the current, starting and requested
// level, a switch asked for, one-way contacts, a recording, the id counter, the contact generator
// without the game as its data. Pinned in the whole form of a game of four empty levels, the program's
// folder named "<exe>".
TEST(GameStoredFormTest, StoredBytesStayAsTheyWere) {
    auto* factory = LUD_NEW Testing::TestLevelFactory();
    for (const char* name : {"first", "second", "third", "fourth"}) factory->AddEmptyLevel(name);
    Testing::HarnessOptions options;
    options.width = 1024;
    options.height = 600;
    options.startingLevel = 2;
    options.dt = 0.02f;
    Testing::GameHarness harness(factory, options);
    Game& game = harness.GetGame();
    game.SetDrawingEnabled(false);
    harness.Step(2);
    game.GoToLevel(1.0);
    harness.Step(2);
    ASSERT_EQ(game.GetCurrentLevelIndex(), 1u);
    game.GoToLevel(3.0);
    game.ReplayRecordingStart("pinned");
    struct OneWay {
        OneWay() { Game::SetOneWayCollision(true); }
        ~OneWay() { Game::SetOneWayCollision(false); }
    } oneWay;
    GameObject::SetIdCounter(77);
    game.GetPhysicsEngine()->SetContactListUpdateData(nullptr);
    game.SetTitle("pinned title");
    const CoreTesting::TracedForm form =
        CoreTesting::TraceStoredForm(game, "Game").WithFolderNamed(PAL::GetDirectory().ToStd(), "<exe>");
    EXPECT_TRUE(kPins.Hold("Game", form, 794, 0x55d5625bbbdaf195u));
}

INSTANTIATE_TEST_SUITE_P(Classes, StoredFormTest, ::testing::ValuesIn(Cases()), CaseName);
INSTANTIATE_TEST_SUITE_P(Copies, StoredCopyTest, ::testing::ValuesIn(CopyCases()), CaseName);

}  // namespace
}  // namespace Ludora
