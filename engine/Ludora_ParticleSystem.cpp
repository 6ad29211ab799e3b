/*
 * Simulates a fixed pool of particles and writes each one into the draw record of its slot in a
 * scene node. The base class owns the texture, the node and the drawing settings, and keeps a raw
 * pointer into the node's records that AttachNode refreshes whenever the node is replaced. The
 * derived class adds the emitter, the value ranges and the simulation: a tick works out how many
 * particles are due, updates the emitter, then spawns, ages and writes slot by slot. Saving and
 * loading walk the same field lists, and a load builds a new node only after the whole form has
 * been accepted. The script methods at the end check their arguments and pass them to the ordinary
 * setters and actions.
 */
#include "engine/Ludora_ParticleSystem.h"

#include <cmath>
#include <cstring>

#include "core/Core_ClassRegistry.h"
#include "core/Core_Path.h"
#include <algorithm>
#include <vector>

#include <lua5.1/lua.hpp>

#include "script/Lua_Script.h"
#include "script/Lua_ScriptArguments.h"
#include "script/Lua_ScriptClass.h"
#include "script/Lua_Values.h"
#include "engine/Ludora_Game.h"
#include "engine/Ludora_GameObjectMethods.h"
#include "engine/Ludora_Level.h"
#include "engine/Ludora_Camera.h"
#include "engine/Ludora_Random.h"
#include "engine/Ludora_Viewport.h"
#include "math/Math_Box.h"
#include "math/Math_Frustum.h"
#include "platform/PAL_FileSystem.h"

namespace Ludora {

LUD_REGISTER_CLASS(ParticleSystemBase, "Ludora::ParticleSystemBase");
LUD_REGISTER_CLASS(ParticleSystem, "Ludora::ParticleSystem");

namespace {

// More particles than this in one stored system is taken for a damaged file.
constexpr int32_t kMaximumStoredParticles = 1 << 20;
// A record is x, y, z, two sizes, rotation and four colour parts, 40 bytes in all. Records are
// streamed and copied as raw memory, so a change to the struct's layout also changes the stored
// form.
constexpr int32_t kRecordBytes = 10 * 4;
static_assert(sizeof(ParticleSystemBase::Record) == kRecordBytes, "draw records are ten floats");

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;

// Goes through length and angle: (1, 0) turned by 90 degrees becomes (0, 1). A zero vector stays
// zero because its length is 0.
Math::Vector2D Rotate(const Math::Vector2D& v, float degrees) {
    const float r = v.Length();
    const float angle = std::atan2(v.y, v.x) + degrees * kDegreesToRadians;
    return Math::Vector2D(r * std::cos(angle), r * std::sin(angle));
}

Math::Vector2D Lerp(const Math::Vector2D& a, const Math::Vector2D& b, float t) { return a + (b - a) * t; }
// t = 0 gives a and t = 1 gives b; t is not clamped here, so callers keep it in range.
float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// How the particle systems' stored fields go to the stream: the draw records as their bytes.
struct ParticleCodec : StoredCodec {
    using StoredCodec::Read;
    using StoredCodec::Write;
    static void Write(Core::File& file, const ParticleSystemBase::Record& record) { file.Write(&record, kRecordBytes); }
    static bool Read(Core::File& file, ParticleSystemBase::Record& record) { return file.Read(&record, kRecordBytes); }
};
using Writer = Core::FieldWriter<ParticleCodec>;
using Stager = Core::FieldStager<ParticleCodec>;

// The stored texture name only picks a file of the particle textures' folder.
bool BareTextureName(Core::File& file, const Core::String& name) {
    // An empty name is accepted because a system without a texture stores one.
    if (name.empty() || Core::IsBareName(name)) return true;
    file.SetFailed();
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// ParticleSystemBase

ParticleSystemBase::ParticleSystemBase() = default;

ParticleSystemBase::ParticleSystemBase(const Core::String& texturePath, uint32_t count, float size)
    : m_boundingSize(size) {
    // The texture comes first because the node is built from it. The local-coordinates flag is set
    // after AttachNode so that it reaches the node as well as the member.
    m_texture = Renderer::GetTexture(texturePath, true);
    Engine::ParticleSystemPtr node(LUD_NEW Engine::ParticleSystem(m_texture, static_cast<int32_t>(count)));
    node->SetBoundingBoxSize(size);
    AttachNode(node);
    SetUseLocalCoordinates(true);
}

// The stored form after the game object's, in stream order. The copy clones the node, with its records.
template <class Self, class Walker>
bool ParticleSystemBase::WalkStored(Self& o, Walker& walk, StoredBase& base) {
    using Core::NotCopied;
    // The order of these terms is the file format, and && stops at the first field that fails.
    // Texture name, records and HUD flag belong to the node or texture, so they pass through the
    // StoredBase and are left out of copies. The record list is limited to 1,048,576 entries of 40
    // bytes.
    return walk(NotCopied(base.textureName)) &&
           walk(NotCopied(Core::CountedList(base.records, kMaximumStoredParticles, kRecordBytes))) &&
           walk(o.m_boundingSize) && walk(o.m_sourceBlend) && walk(o.m_destinationBlend) && walk(NotCopied(base.hud)) &&
           walk(o.m_useLocalCoordinates);
}

ParticleSystemBase::ParticleSystemBase(const ParticleSystemBase& other) : GameObject(other), m_texture(other.m_texture) {
    // The walk needs a StoredBase, but its fields are the ones a copy leaves out, so this one
    // stays empty.
    StoredBase unused;
    Core::CopyWalkedFields(other, *this, [&unused](auto& o, auto& walk) { return WalkStored(o, walk, unused); });
    // Comes after the field copy because AttachNode applies this object's blend factors to the
    // cloned node. It also points m_records at the clone's records, so the two systems do not
    // write into each other's.
    if (other.m_sceneParticleSystem) AttachNode(Engine::ParticleSystemPtr(other.m_sceneParticleSystem->Clone()));
}

ParticleSystemBase::~ParticleSystemBase() = default;

ParticleSystemBase* ParticleSystemBase::Clone() const { return LUD_NEW ParticleSystemBase(*this); }

// The one place where the node changes. The old node is detached while its pointer is still held;
// then m_records and m_particleCount are taken from the new one. m_records stays valid only as
// long as the node's particle vector is not resized.
void ParticleSystemBase::AttachNode(const Engine::ParticleSystemPtr& node) {
    if (m_sceneParticleSystem) m_node->RemoveChild(m_sceneParticleSystem.Get());
    m_sceneParticleSystem = node;
    m_node->AddChild(node.Get());
    m_records = node->GetParticles().data();
    m_particleCount = static_cast<uint32_t>(node->GetParticleCount());
    ApplyBlendFactors();
}

// The factors live in the members, so they can be set before a node exists; AttachNode applies
// them later.
void ParticleSystemBase::ApplyBlendFactors() {
    if (m_sceneParticleSystem) m_sceneParticleSystem->SetBlendFactors(m_sourceBlend, m_destinationBlend);
}

void ParticleSystemBase::SetSrcBlendFactor(int32_t code) {
    m_sourceBlend = code;
    ApplyBlendFactors();
}

void ParticleSystemBase::SetDstBlendFactor(int32_t code) {
    m_destinationBlend = code;
    ApplyBlendFactors();
}

void ParticleSystemBase::SetHUDObject(bool hud) {
    // The flag is kept only by the node, so without a node the call has no effect. That is why the
    // stored form carries it in the StoredBase and TakeBase sets it again.
    if (m_sceneParticleSystem) m_sceneParticleSystem->SetHUDObject(hud);
}

bool ParticleSystemBase::IsHUDObject() const {
    return m_sceneParticleSystem && m_sceneParticleSystem->IsHUDObject();
}

void ParticleSystemBase::SetUseLocalCoordinates(bool local) {
    // Kept in the member as well, because the simulation reads it each time it spawns a particle.
    m_useLocalCoordinates = local;
    if (m_sceneParticleSystem) m_sceneParticleSystem->SetUseLocalCoordinates(local);
}

// Builds the camera's frustum for the viewport's size and tests the node's world bounding box
// against it. Without a viewport, a node or a camera the answer is false.
bool ParticleSystemBase::IsInViewport(const Viewport* viewport) {
    if (!viewport || !m_sceneParticleSystem) return false;
    const Camera* camera = viewport->GetCamera();
    if (!camera) return false;
    Math::Frustum frustum;
    camera->ApplyProjection(frustum, viewport->GetWidth(), viewport->GetHeight());
    Math::Box box;
    m_sceneParticleSystem->GetWorldBoundingVolume(box);
    // Result 2 is the only one treated as out of view; a box that is partly inside still counts as
    // visible.
    return frustum.Classify(box) != 2;
}

Core::String ParticleSystemBase::GetTextureName() const { return m_texture ? m_texture->GetFileName() : Core::String(); }

ParticleSystemBase::StoredBase ParticleSystemBase::StoredNode() const {
    StoredBase base;
    // Only the file name is stored, so "folder\smoke.png" becomes "smoke.png"; TakeBase puts the
    // particle textures' folder back in front of it.
    base.textureName = Core::LastPathComponent(GetTextureName());
    base.records.assign(m_records, m_records + m_particleCount);
    base.hud = IsHUDObject();
    return base;
}

// Rebuilds the node from an accepted form. It relies on the members being loaded already, since
// the bounding size, the blend factors and the coordinate flag are read from them.
void ParticleSystemBase::TakeBase(const StoredBase& base) {
    m_texture = Renderer::GetTexture(PAL::GetDirectory() + "\\Resources\\ParticleSystems\\" + base.textureName, true);
    Engine::ParticleSystemPtr node(LUD_NEW Engine::ParticleSystem(m_texture, static_cast<int32_t>(base.records.size())));
    std::vector<Record>& records = node->GetParticles();
    // The new node was created with as many records as were stored, so both sides have the same
    // size. An empty list is skipped because its data pointers may be null.
    if (!records.empty()) std::memcpy(records.data(), base.records.data(), records.size() * sizeof(Record));
    node->SetBoundingBoxSize(m_boundingSize);
    AttachNode(node);
    // The new node has not received these settings yet, so they are applied again once it is
    // attached.
    SetVisible(GetVisible());
    SetHUDObject(base.hud);
    SetUseLocalCoordinates(m_useLocalCoordinates);
}

// The game object's part comes first in the stream, then the fields of WalkStored, in the order
// Load expects.
void ParticleSystemBase::Save(Core::File& file) {
    GameObject::Save(file);
    StoredBase base = StoredNode();
    Writer writer(file);
    WalkStored(*this, writer, base);
}

void ParticleSystemBase::Load(Core::File& file) {
    StoredBase base;
    const auto walk = [&](Stager& staged) {
        // The name is checked in its staged form, so a refused name stops the load before a
        // texture is looked up.
        return WalkStored(*this, staged, base) && BareTextureName(file, staged[base.textureName]);
    };
    if (LoadStored<Stager>(file, walk)) TakeBase(base);
}

// ---------------------------------------------------------------------------------------------------
// ParticleSystem

ParticleSystem::ParticleSystem() = default;

// The base constructor has already attached the node, so m_particleCount is set when the emission
// rates are initialised from it. With 200 particles the default rate is 200 a second.
ParticleSystem::ParticleSystem(const Core::String& texturePath, uint32_t count, float size,
                               const Math::Vector2D& gravity)
    : ParticleSystemBase(texturePath, count, size),
      m_gravity(gravity),
      m_startColor1(Math::Color::White()),
      m_startColor2(Math::Color::White()),
      m_endColor1(Math::Color::White()),
      m_endColor2(Math::Color::White()),
      m_startScale1(1.0f, 1.0f),
      m_startScale2(1.0f, 1.0f),
      m_endScale1(1.0f, 1.0f),
      m_endScale2(1.0f, 1.0f),
      m_emitter(LUD_NEW PointEmitter(Math::Point2D(0.0f, 0.0f), 0.0f, 360.0f)),
      m_emissionRateMin(static_cast<float>(m_particleCount)),
      m_emissionRateMax(static_cast<float>(m_particleCount)) {
    m_particles.reserve(m_particleCount);
    for (uint32_t i = 0; i < m_particleCount; ++i) {
        Particle particle;
        m_emitter->GetPositionAndDirection(0.0f, particle.emissionPosition, particle.velocity);
        // The emitter supplies a direction; multiplying it by a random speed makes it the
        // velocity.
        particle.velocity *= RandomFloat(m_speedMin, m_speedMax);
        DrawParticleValues(particle);
        particle.rotationSpeed = 0.0f;
        m_particles.push_back(particle);
        // Particle i and draw record i belong together from here on, so the pool and the records
        // have to stay in step.
        WriteRecord(i, particle);
    }
}

// The stored form after the base's, in stream order. The copy has an emitter of its own.
template <class Self, class Walker>
bool ParticleSystem::WalkStored(Self& o, Walker& walk) {
    // The counters, the accumulator and the particles are part of the form, so a loaded system
    // continues where it was saved. The emitter is left out of the field copy because the copy
    // constructor clones it.
    return walk(Core::CountedList(o.m_particles, kMaximumStoredParticles, kStoredParticleBytes)) &&
           walk(o.m_gravity) && walk(o.m_previousPosition) && walk(o.m_startColor1) && walk(o.m_startColor2) &&
           walk(o.m_endColor1) && walk(o.m_endColor2) && walk(o.m_startScale1) && walk(o.m_startScale2) &&
           walk(o.m_endScale1) && walk(o.m_endScale2) && walk(Core::NotCopied(o.m_emitter)) &&
           walk(o.m_particleDirection) && walk(o.m_deadCount) && walk(o.m_emittedCount) && walk(o.m_lifeTimeMin) &&
           walk(o.m_lifeTimeMax) && walk(o.m_rotationSpeedMin) && walk(o.m_rotationSpeedMax) && walk(o.m_speedMin) &&
           walk(o.m_speedMax) && walk(o.m_emissionRateMin) && walk(o.m_emissionRateMax) &&
           walk(o.m_emissionAccumulator) && walk(o.m_recycleParticles) && walk(o.m_destroyIfNotRecycling) &&
           walk(o.m_firstTick);
}

ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : ParticleSystemBase(other), m_emitter(other.m_emitter ? other.m_emitter->Clone() : nullptr) {
    Core::CopyWalkedFields(other, *this, [](auto& o, auto& walk) { return WalkStored(o, walk); });
    // Runs last, when the fields, the emitter and the node of the copy are all in place, so the
    // hook sees a finished object.
    CallCloneHook(other);
}

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::PushToLua(lua_State* state) { Core::PushObjectToLua(state, this, "ParticleSystem"); }

ParticleSystem* ParticleSystem::Clone() const {
    // The copy constructor already ran the copy's "OnClone".
    return LUD_NEW ParticleSystem(*this);
}

void ParticleSystem::SetEmitter(ParticleEmitter* emitter) {
    // Null is ignored and the previous emitter stays, so an emitter can be replaced here but not
    // removed.
    if (emitter) m_emitter = emitter;
}

// Draws the values a particle keeps for one life: its duration and both ends of its scale and
// colour. Changing a range later affects particles at their next spawn, not those already flying.
void ParticleSystem::DrawParticleValues(Particle& particle) {
    particle.lifeTime = RandomFloat(m_lifeTimeMin, m_lifeTimeMax);
    particle.startScale = RandomPoint(m_startScale1, m_startScale2);
    particle.endScale = RandomPoint(m_endScale1, m_endScale2);
    particle.startColor = RandomColor(m_startColor1, m_startColor2);
    particle.endColor = RandomColor(m_endColor1, m_endColor2);
}

void ParticleSystem::WriteRecord(uint32_t index, const Particle& p) {
    // m_records has m_particleCount entries, so a slot beyond them has nowhere to be drawn.
    if (index >= m_particleCount) return;
    Record& record = m_records[index];
    if (!p.alive) {
        // Scale 0 hides the quad; the rest of the record stays as it was.
        record.sizeX = 0.0f;
        record.sizeY = 0.0f;
        return;
    }
    // The fraction of the life that has passed: age 0.5 of 2 seconds gives t = 0.25, so a scale
    // going from 1 to 3 is drawn at 1.5.
    const float t = p.age / p.lifeTime;
    record.x = p.position.x;
    record.y = p.position.y;
    record.z = 0.0f;
    const Math::Vector2D scale = Lerp(p.startScale, p.endScale, t);
    record.sizeX = scale.x;
    record.sizeY = scale.y;
    record.rotation = p.rotation;
    record.r = Lerp(p.startColor.r, p.endColor.r, t);
    record.g = Lerp(p.startColor.g, p.endColor.g, t);
    record.b = Lerp(p.startColor.b, p.endColor.b, t);
    record.a = Lerp(p.startColor.a, p.endColor.a, t);
}

// Handles one slot for one tick. A dead slot may take one particle from the shared toSpawn budget,
// so the lowest dead slots are filled first. A particle spawned here is also aged by dt in the
// same call.
void ParticleSystem::TickParticle(uint32_t index, float dt, int& toSpawn, const Math::Point2D& position,
                                  const Math::Vector2D& delta) {
    Particle& p = m_particles[index];
    if (!p.alive && toSpawn > 0) {
        // The emitter is not null here, because Tick sets toSpawn to 0 when there is none.
        m_emitter->GetPositionAndDirection(dt, p.emissionPosition, p.velocity);
        if (m_useLocalCoordinates) {
            p.velocity *= RandomFloat(m_speedMin, m_speedMax);
        } else {
            // Into world space; the object's movement of this tick is added as it is, not per second.
            const float angle = m_rotationAngle;
            // Turned about the object's origin first and moved afterwards: (10, 0) with an angle
            // of 90 and the object at (100, 50) starts at (100, 60). In the other order the
            // object's own position would be turned too.
            p.emissionPosition = Rotate(p.emissionPosition, angle) + position;
            p.velocity = Rotate(p.velocity, angle) * RandomFloat(m_speedMin, m_speedMax) + delta;
        }
        DrawParticleValues(p);
        p.alive = true;
        // Only mode 1 draws a new spin; in other modes the slot keeps the rotation speed it had.
        if (m_particleDirection == 1) p.rotationSpeed = RandomFloat(m_rotationSpeedMin, m_rotationSpeedMax);
        --toSpawn;
        ++m_emittedCount;
    }
    if (p.alive) {
        p.age += dt;
        // A particle whose age equals its life time is still drawn, at t = 1. One that goes past
        // it frees its slot, but the slot can be refilled no earlier than the next tick, since its
        // spawn check is already over.
        if (p.age > p.lifeTime) {
            p.alive = false;
            // Spawning does not touch the age, so it has to be back at 0 before the slot is used
            // again.
            p.age = 0.0f;
            p.startScale = Math::Vector2D(0.0f, 0.0f);
            p.endScale = Math::Vector2D(0.0f, 0.0f);
            ++m_deadCount;
        } else {
            // Computed from the spawn values and the age rather than step by step, so errors do
            // not build up. From (0, 0) with velocity (10, 0) and gravity (0, -10), age 2 gives
            // (20, -20).
            p.position = p.emissionPosition + p.velocity * p.age + (m_gravity * 0.5f) * p.age * p.age;
            if (m_particleDirection != 0) {
                // Added once per tick, so the rotation speed is an amount per tick.
                p.rotation += p.rotationSpeed;
            } else {
                // The velocity at this age gives the heading: (10, 0) with gravity (0, -10) after
                // one second is (10, -10), a rotation of -45 degrees.
                const Math::Vector2D w = p.velocity + m_gravity * p.age;
                p.rotation = std::atan2(w.y, w.x) * kRadiansToDegrees;
            }
        }
    }
    // Dead slots are written too, which is what hides a particle that has just expired.
    WriteRecord(index, p);
}

void ParticleSystem::Tick(float dt) {
    // A new rate is drawn on each tick, so the emission varies between the two limits over time.
    const float rate = RandomFloat(m_emissionRateMin, m_emissionRateMax);
    // The fraction is carried over so that low rates still emit. At 30 a second and dt 0.05 the
    // sum is 1.5: one particle now and 0.5 kept, which makes 2.0 and two particles on the next
    // tick.
    const float a = m_emissionAccumulator + rate * dt;
    const float whole = std::floor(a);
    m_emissionAccumulator = a - whole;
    // The whole part is spent even when fewer particles can be spawned.
    int toSpawn = whole > static_cast<float>(m_particleCount) ? static_cast<int>(m_particleCount)
                                                              : static_cast<int>(whole);
    // A negative rate or dt can make the floor negative; that counts as nothing to spawn.
    if (toSpawn < 0) toSpawn = 0;

    // While recycling, both counters restart on each tick and the limit below does not apply.
    // Otherwise a system of 100 slots stops emitting once 100 particles have been emitted and, if
    // asked to, destroys itself once 100 have died. With no slots at all both conditions hold at
    // once.
    if (m_recycleParticles) {
        m_deadCount = 0;
        m_emittedCount = 0;
    } else if (m_emittedCount >= static_cast<int32_t>(m_particleCount)) {
        toSpawn = 0;
        if (m_destroyIfNotRecycling && m_deadCount >= static_cast<int32_t>(m_particleCount)) {
            Destroy();
            // The rest of the tick is skipped, including the game object's own part.
            return;
        }
    }

    // Runs before the spawning so that a scripted emitter can prepare this tick's positions, and
    // it runs even when nothing is due.
    if (m_emitter) m_emitter->Update(dt);
    else toSpawn = 0;

    const Math::Point2D position = m_position;
    // Makes the first movement zero; otherwise particles spawned on this tick would be given the
    // jump from an old position as extra velocity.
    if (m_firstTick) {
        m_previousPosition = position;
        m_firstTick = false;
    }
    // The object's movement since the last tick, used only for spawns in world coordinates: from
    // (0, 0) to (3, 0) adds (3, 0) to a new particle's velocity.
    const Math::Vector2D delta = position - m_previousPosition;
    m_previousPosition = position;

    const uint32_t slots = static_cast<uint32_t>(m_particles.size());
    for (uint32_t i = 0; i < slots; ++i) TickParticle(i, dt, toSpawn, position, delta);

    GameObject::Tick(dt);
}

// Returns the pool to its state before the first tick without changing the ranges or the emitter.
// All slots end up dead, so nothing is visible until a tick spawns again.
void ParticleSystem::Reset() {
    m_emissionAccumulator = 0.0f;
    m_deadCount = 0;
    m_emittedCount = 0;
    m_previousPosition = m_position;
    m_firstTick = true;
    for (uint32_t i = 0; i < m_particles.size(); ++i) {
        Particle& p = m_particles[i];
        p.age = 0.0f;
        p.alive = false;
        // Spawning does not set the rotation, so it is cleared here; in the spinning modes a new
        // life otherwise goes on from the slot's last rotation.
        p.rotation = 0.0f;
        if (m_emitter) m_emitter->GetPositionAndDirection(0.0f, p.emissionPosition, p.velocity);
        p.velocity *= RandomFloat(m_speedMin, m_speedMax);
        DrawParticleValues(p);
        p.rotationSpeed = 0.0f;
        // For a dead particle this only sets the record's size to 0.
        WriteRecord(i, p);
    }
}

// Runs real ticks of a hundredth of a second, so emitter scripts and the game object's tick run as
// well. 2.5 seconds make 250 ticks; less than a hundredth makes none, and zero or less returns at
// once.
void ParticleSystem::WarmUp(float seconds) {
    if (seconds <= 0.0f) return;
    const int ticks = static_cast<int>(seconds * 100.0f);
    for (int i = 0; i < ticks; ++i) Tick(0.01f);
}

// Writes the game object's part, the base's fields and then its own, with one writer for the last
// two.
void ParticleSystem::Save(Core::File& file) {
    GameObject::Save(file);
    StoredBase base = StoredNode();
    Writer writer(file);
    ParticleSystemBase::WalkStored(*this, writer, base);
    WalkStored(*this, writer);
}

void ParticleSystem::Load(Core::File& file) {
    StoredBase base;
    const auto walk = [&](Stager& staged) {
        // The base's fields and the particles are staged in one walk, so they are accepted or
        // refused together.
        if (!ParticleSystemBase::WalkStored(*this, staged, base) || !WalkStored(*this, staged) ||
            !BareTextureName(file, staged[base.textureName]))
            return false;
        // Each particle writes the scene record of its slot, and the tick and Reset always ask an
        // emitter.
        if (staged[m_particles].size() > staged[base.records].size() || !staged[m_emitter]) {
            file.SetFailed();
            return false;
        }
        return true;
    };
    // The node is built only for an accepted form, so a refused one leaves the current node
    // attached.
    if (LoadStored<Stager>(file, walk)) TakeBase(base);
}

}  // namespace Ludora

// ---------------------------------------------------------------------------------------------------
// Script methods of "ParticleSystem".

namespace Ludora {

namespace {

// Longest warm-up a script may ask for: 100 ticks a second, all run inside one call.
constexpr float kMaxScriptWarmUp = 600.0f;

using ScriptArgs::Args, ScriptArgs::Flag, ScriptArgs::Float, ScriptArgs::Integer, ScriptArgs::PushBool,
    ScriptArgs::PushNumber;

// The return value is the number of results handed to the script, here the lower limit and then
// the upper one.
int PushPair(lua_State* state, float min, float max) {
    lua_pushnumber(state, min);
    lua_pushnumber(state, max);
    return 2;
}

int PushColors(lua_State* state, const Math::Color& c1, const Math::Color& c2) {
    PushColor(state, c1);
    PushColor(state, c2);
    return 2;
}

int PushVectors(lua_State* state, const Math::Vector2D& v1, const Math::Vector2D& v2) {
    PushVector2D(state, v1);
    PushVector2D(state, v2);
    return 2;
}

// The colour and scale setters use this so that a call without both limits changes nothing, rather
// than setting half a range.
bool TwoTables(lua_State* state) { return lua_istable(state, 1) && lua_istable(state, 2); }

}  // namespace

// The blend setters read their argument whether or not one is given (a missing one is a script error).
int ParticleSystem::ScriptSetSrcBlendFactor(lua_State* state) {
    SetSrcBlendFactor(Integer(state, 1));
    return 0;
}

int ParticleSystem::ScriptGetSrcBlendFactor(lua_State* state) { return PushNumber(state, GetSrcBlendFactor()); }

int ParticleSystem::ScriptSetDstBlendFactor(lua_State* state) {
    SetDstBlendFactor(Integer(state, 1));
    return 0;
}

int ParticleSystem::ScriptGetDstBlendFactor(lua_State* state) { return PushNumber(state, GetDstBlendFactor()); }

int ParticleSystem::ScriptIsInViewport(lua_State* state) {
    // Tests the actual type, so a string that looks like a number is not taken for a viewport
    // index.
    if (lua_type(state, 1) == LUA_TNUMBER) {
        const Game* game = Game::GetInstance();
        const Level* level = game ? game->GetCurrentLevel() : nullptr;
        const double index = lua_tonumber(state, 1);
        // Checked before the conversion, because converting a double outside the int32 range is
        // undefined; NaN fails the comparisons as well. An accepted 1.9 becomes index 1. An
        // unusable index gives false.
        const bool usable = level && index >= 0.0 && index <= 2147483647.0;
        return PushBool(state, usable && IsInViewport(level->GetViewport(static_cast<int32_t>(index))));
    }
    const auto* viewport = ToScriptObject<Viewport>(state, 1, "Viewport");
    // An argument that is neither a number nor a viewport returns no value, which a script reads
    // as nil rather than false.
    return viewport ? PushBool(state, IsInViewport(viewport)) : 0;
}

int ParticleSystem::ScriptSetHUDObject(lua_State* state) {
    if (Args(state) < 1) return 0;
    SetHUDObject(Flag(state, 1));
    return 0;
}

int ParticleSystem::ScriptIsHUDObject(lua_State* state) { return PushBool(state, IsHUDObject()); }

int ParticleSystem::ScriptSetUseLocalCoordinates(lua_State* state) {
    if (Args(state) < 1) return 0;
    SetUseLocalCoordinates(Flag(state, 1));
    return 0;
}

int ParticleSystem::ScriptGetUseLocalCoordinates(lua_State* state) { return PushBool(state, GetUseLocalCoordinates()); }

int ParticleSystem::ScriptSetEmitter(lua_State* state) {
    if (Args(state) < 1) return 0;
    SetEmitter(CheckScriptObject<ParticleEmitter>(state, 1, "ParticleEmitter"));
    return 0;
}

int ParticleSystem::ScriptGetEmitter(lua_State* state) {
    // Without an emitter the script gets no result.
    if (!m_emitter) return 0;
    // The call is virtual, so a shape emitter arrives in the script as its own class.
    m_emitter->PushToLua(state);
    return 1;
}

int ParticleSystem::ScriptSetGravity(lua_State* state) {
    if (!lua_istable(state, 1)) return 0;
    SetGravity(ToVector2D(state, 1));
    return 0;
}

int ParticleSystem::ScriptGetGravity(lua_State* state) {
    PushVector2D(state, m_gravity);
    return 1;
}

int ParticleSystem::ScriptSetEmissionRate(lua_State* state) {
    // Both limits are required; a call with only one is ignored and the old range stays.
    if (Args(state) < 2) return 0;
    SetEmissionRate(Float(state, 1), Float(state, 2));
    return 0;
}

int ParticleSystem::ScriptGetEmissionRate(lua_State* state) { return PushPair(state, m_emissionRateMin, m_emissionRateMax); }

int ParticleSystem::ScriptSetRecycleParticles(lua_State* state) {
    if (Args(state) < 1) return 0;
    SetRecycleParticles(Flag(state, 1));
    return 0;
}

int ParticleSystem::ScriptGetRecycleParticles(lua_State* state) { return PushBool(state, m_recycleParticles); }

int ParticleSystem::ScriptSetDestroyIfNotRecycling(lua_State* state) {
    if (Args(state) < 1) return 0;
    SetDestroyIfNotRecycling(Flag(state, 1));
    return 0;
}

int ParticleSystem::ScriptGetDestroyIfNotRecycling(lua_State* state) { return PushBool(state, m_destroyIfNotRecycling); }

int ParticleSystem::ScriptSetParticleStartingColor(lua_State* state) {
    if (!TwoTables(state)) return 0;
    // The two colours are limits, not a sequence: each particle draws its starting colour between
    // them when it spawns.
    SetParticleStartingColor(ToColor(state, 1), ToColor(state, 2));
    return 0;
}

int ParticleSystem::ScriptGetParticleStartingColor(lua_State* state) { return PushColors(state, m_startColor1, m_startColor2); }

int ParticleSystem::ScriptSetParticleEndingColor(lua_State* state) {
    if (!TwoTables(state)) return 0;
    SetParticleEndingColor(ToColor(state, 1), ToColor(state, 2));
    return 0;
}

int ParticleSystem::ScriptGetParticleEndingColor(lua_State* state) { return PushColors(state, m_endColor1, m_endColor2); }

int ParticleSystem::ScriptSetParticleLifeTime(lua_State* state) {
    if (Args(state) < 2) return 0;
    // In seconds, the unit of the dt that ages the particles; living particles keep the life time
    // they drew.
    SetParticleLifeTime(Float(state, 1), Float(state, 2));
    return 0;
}

int ParticleSystem::ScriptGetParticleLifeTime(lua_State* state) { return PushPair(state, m_lifeTimeMin, m_lifeTimeMax); }

int ParticleSystem::ScriptSetParticleRotationSpeed(lua_State* state) {
    if (Args(state) < 2) return 0;
    // Takes effect only for particles spawned in direction mode 1.
    SetParticleRotationSpeed(Float(state, 1), Float(state, 2));
    return 0;
}

int ParticleSystem::ScriptGetParticleRotationSpeed(lua_State* state) {
    return PushPair(state, m_rotationSpeedMin, m_rotationSpeedMax);
}

int ParticleSystem::ScriptSetParticleSpeed(lua_State* state) {
    if (Args(state) < 2) return 0;
    // Multiplies the emitter's direction at spawn, so flying particles keep their velocity.
    SetParticleSpeed(Float(state, 1), Float(state, 2));
    return 0;
}

int ParticleSystem::ScriptGetParticleSpeed(lua_State* state) { return PushPair(state, m_speedMin, m_speedMax); }

int ParticleSystem::ScriptSetParticleStartingScale(lua_State* state) {
    if (!TwoTables(state)) return 0;
    SetParticleStartingScale(ToVector2D(state, 1), ToVector2D(state, 2));
    return 0;
}

int ParticleSystem::ScriptGetParticleStartingScale(lua_State* state) { return PushVectors(state, m_startScale1, m_startScale2); }

int ParticleSystem::ScriptSetParticleEndingScale(lua_State* state) {
    if (!TwoTables(state)) return 0;
    SetParticleEndingScale(ToVector2D(state, 1), ToVector2D(state, 2));
    return 0;
}

int ParticleSystem::ScriptGetParticleEndingScale(lua_State* state) { return PushVectors(state, m_endScale1, m_endScale2); }

int ParticleSystem::ScriptSetParticleDirection(lua_State* state) {
    if (Args(state) < 1) return 0;
    // Mode 0 turns particles along their flight, mode 1 gives each a random spin at spawn, and
    // other values keep the spin each slot already has.
    SetParticleDirection(Integer(state, 1));
    return 0;
}

int ParticleSystem::ScriptGetParticleDirection(lua_State* state) { return PushNumber(state, m_particleDirection); }

int ParticleSystem::ScriptReset(lua_State*) {
    Reset();
    return 0;
}

int ParticleSystem::ScriptWarmUp(lua_State* state) {
    if (Args(state) < 1) return 0;
    // All the ticks run inside this call, beyond the reach of the script's instruction budget.
    const float seconds = Float(state, 1);
    // At the limit of 600 seconds this makes 60,000 ticks. The comparison also turns away NaN,
    // which would otherwise reach the conversion to a tick count.
    if (seconds > 0.0f) WarmUp(std::min(seconds, kMaxScriptWarmUp));
    return 0;
}

namespace {

// Built on the first call and kept in a static, because the raw pointer returned here has to stay
// valid after the function ends.
const ScriptMethod<ParticleSystem>* ParticleSystemMethodTable() {
    static const std::vector<ScriptMethod<ParticleSystem>> table =
        GameObjectMethods::DerivedClassTable<ParticleSystem>({
            {"SetSrcBlendFactor", &ParticleSystem::ScriptSetSrcBlendFactor},
            {"GetSrcBlendFactor", &ParticleSystem::ScriptGetSrcBlendFactor},
            {"SetDstBlendFactor", &ParticleSystem::ScriptSetDstBlendFactor},
            {"GetDstBlendFactor", &ParticleSystem::ScriptGetDstBlendFactor},
            {"IsInViewport", &ParticleSystem::ScriptIsInViewport},
            {"SetHUDObject", &ParticleSystem::ScriptSetHUDObject},
            {"IsHUDObject", &ParticleSystem::ScriptIsHUDObject},
            {"SetUseLocalCoordinates", &ParticleSystem::ScriptSetUseLocalCoordinates},
            {"GetUseLocalCoordinates", &ParticleSystem::ScriptGetUseLocalCoordinates},
            {"SetEmitter", &ParticleSystem::ScriptSetEmitter},
            {"GetEmitter", &ParticleSystem::ScriptGetEmitter},
            {"SetGravity", &ParticleSystem::ScriptSetGravity},
            {"GetGravity", &ParticleSystem::ScriptGetGravity},
            {"SetEmissionRate", &ParticleSystem::ScriptSetEmissionRate},
            {"GetEmissionRate", &ParticleSystem::ScriptGetEmissionRate},
            {"SetRecycleParticles", &ParticleSystem::ScriptSetRecycleParticles},
            {"GetRecycleParticles", &ParticleSystem::ScriptGetRecycleParticles},
            {"SetDestroyIfNotRecycling", &ParticleSystem::ScriptSetDestroyIfNotRecycling},
            {"GetDestroyIfNotRecycling", &ParticleSystem::ScriptGetDestroyIfNotRecycling},
            {"SetParticleStartingColor", &ParticleSystem::ScriptSetParticleStartingColor},
            {"GetParticleStartingColor", &ParticleSystem::ScriptGetParticleStartingColor},
            {"SetParticleEndingColor", &ParticleSystem::ScriptSetParticleEndingColor},
            {"GetParticleEndingColor", &ParticleSystem::ScriptGetParticleEndingColor},
            {"SetParticleLifeTime", &ParticleSystem::ScriptSetParticleLifeTime},
            {"GetParticleLifeTime", &ParticleSystem::ScriptGetParticleLifeTime},
            {"SetParticleRotationSpeed", &ParticleSystem::ScriptSetParticleRotationSpeed},
            {"GetParticleRotationSpeed", &ParticleSystem::ScriptGetParticleRotationSpeed},
            {"SetParticleSpeed", &ParticleSystem::ScriptSetParticleSpeed},
            {"GetParticleSpeed", &ParticleSystem::ScriptGetParticleSpeed},
            {"SetParticleStartingScale", &ParticleSystem::ScriptSetParticleStartingScale},
            {"GetParticleStartingScale", &ParticleSystem::ScriptGetParticleStartingScale},
            {"SetParticleEndingScale", &ParticleSystem::ScriptSetParticleEndingScale},
            {"GetParticleEndingScale", &ParticleSystem::ScriptGetParticleEndingScale},
            {"SetParticleDirection", &ParticleSystem::ScriptSetParticleDirection},
            {"GetParticleDirection", &ParticleSystem::ScriptGetParticleDirection},
            {"Reset", &ParticleSystem::ScriptReset},
            {"Clone", &ParticleSystem::ScriptClone},
            {"WarmUp", &ParticleSystem::ScriptWarmUp},
        });
    return table.data();
}

const ScriptRegistration s_particleSystemScript([](lua_State* state) {
    // Names "GameObject" as the base class of the script class.
    RegisterScriptClass(state, "ParticleSystem", ParticleSystemMethodTable(), {"GameObject"});
});

}  // namespace

}  // namespace Ludora
