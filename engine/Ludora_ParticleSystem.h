#pragma once
// Particle systems: game objects that own a fixed pool of particles, spawn them from an emitter,
// move, age, scale, tint and turn them every tick, and write their draw state into a scene particle
// node, which draws them as textured quads with the chosen blend factors.
// ParticleSystemBase holds the scene node and its settings; ParticleSystem adds the simulation.

#include <cstdint>
#include <vector>

#include "core/Core_File.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "engine/Ludora_GameObject.h"
#include "engine/Ludora_ParticleEmitter.h"
#include "math/Math_Color.h"
#include "math/Math_Vector2D.h"
#include "render/Renderer_ITexture.h"
#include "scene/Engine_ParticleSystem.h"

namespace Ludora {

class Viewport;

class ParticleSystemBase : public GameObject {
    LUD_CLASS(ParticleSystemBase)
public:
    // Draw record of one particle: x, y, z, scale x, scale y, rotation (degrees), r, g, b, a.
    using Record = Engine::ParticleSystem::Particle;

    // The registry's form: no scene node and no particles until Load.
    ParticleSystemBase();
    // The texture comes from the texture cache by its full path; size is the edge of the square
    // bounding box used for view tests.
    ParticleSystemBase(const Core::String& texturePath, uint32_t count, float size);
    ParticleSystemBase(const ParticleSystemBase& other);
    ~ParticleSystemBase() override;

    ParticleSystemBase* Clone() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;

    void SetSrcBlendFactor(int32_t code);
    int32_t GetSrcBlendFactor() const { return m_sourceBlend; }
    void SetDstBlendFactor(int32_t code);
    int32_t GetDstBlendFactor() const { return m_destinationBlend; }
    void SetHUDObject(bool hud);
    bool IsHUDObject() const;
    void SetUseLocalCoordinates(bool local);
    bool GetUseLocalCoordinates() const { return m_useLocalCoordinates; }
    // False without a viewport or camera, or when the bounding box lies wholly outside the view.
    bool IsInViewport(const Viewport* viewport);

    uint32_t GetParticleCount() const { return m_particleCount; }
    float GetBoundingSize() const { return m_boundingSize; }
    const Engine::ParticleSystemPtr& GetSceneParticleSystem() const { return m_sceneParticleSystem; }
    const Record& GetRecord(uint32_t index) const { return m_records[index]; }
    // The texture's file name as the cache knows it; empty without a node.
    Core::String GetTextureName() const;

protected:
    // What the base's stored part holds beyond its fields: the texture's bare name, the scene node's
    // draw records and whether it draws over the scene.
    struct StoredBase {
        Core::String textureName;
        std::vector<Record> records;
        bool hud = false;
    };
    // The base's stored fields after the game object's, in stream order, walked by Save, Load and the
    // copy constructor (core/Core_StoredFields.h); the copy leaves the uncopied ones.
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk, StoredBase& base);
    // What the stored form holds of this system's node.
    StoredBase StoredNode() const;
    // A scene node with the stored draw records and settings, in place of the one before.
    void TakeBase(const StoredBase& base);

    Record* m_records = nullptr;
    uint32_t m_particleCount = 0;
    bool m_useLocalCoordinates = true;
    Engine::ParticleSystemPtr m_sceneParticleSystem;
    float m_boundingSize = 0.0f;

private:
    void AttachNode(const Engine::ParticleSystemPtr& node);
    void ApplyBlendFactors();

    Renderer::TexturePtr m_texture;
    int32_t m_sourceBlend = 6;
    int32_t m_destinationBlend = 7;
};

// The simulation state of one pool slot.
struct Particle {
    Math::Color startColor{0.0f, 0.0f, 0.0f, 1.0f};
    Math::Color endColor{0.0f, 0.0f, 0.0f, 1.0f};
    Math::Vector2D position;
    Math::Vector2D emissionPosition;
    Math::Vector2D velocity;
    Math::Vector2D startScale{1.0f, 1.0f};
    Math::Vector2D endScale{1.0f, 1.0f};
    float rotation = 0.0f;       // degrees
    float rotationSpeed = 0.0f;  // degrees per tick
    float lifeTime = 0.0f;
    float age = 0.0f;
    bool alive = false;

    // The stored form, in stream order (core/Core_StoredFields.h).
    template <class Self, class Walker>
    static bool WalkStored(Self& p, Walker& walk) {
        return walk(p.startColor) && walk(p.endColor) && walk(p.position) && walk(p.emissionPosition) &&
               walk(p.velocity) && walk(p.startScale) && walk(p.endScale) && walk(p.rotation) &&
               walk(p.rotationSpeed) && walk(p.lifeTime) && walk(p.age) && walk(p.alive);
    }
};

class ParticleSystem : public ParticleSystemBase {
    LUD_CLASS(ParticleSystem)
public:
    // Bytes of one stored particle record.
    static constexpr int32_t kStoredParticleBytes = 89;

    // The registry's form: usable only after Load.
    ParticleSystem();
    // Emits from a point emitter at (0, 0) over all angles, count particles per second, each living
    // one second, white, unscaled and motionless until the properties say otherwise.
    ParticleSystem(const Core::String& texturePath, uint32_t count, float size, const Math::Vector2D& gravity);
    ParticleSystem(const ParticleSystem& other);
    ~ParticleSystem() override;

    void PushToLua(lua_State* state) override;
    ParticleSystem* Clone() const override;
    void Save(Core::File& file) override;
    // A stored form with more particles than the stored scene records, or without an emitter, fails
    // the file and leaves the system as it was.
    void Load(Core::File& file) override;
    void Tick(float dt) override;
    void Update(float dt) override { GameObject::Update(dt); }

    // Restarts the effect: every particle dead and freshly drawn, counters cleared.
    void Reset();
    // Runs seconds x 100 ticks of 0.01 s at once.
    void WarmUp(float seconds);

    void SetGravity(const Math::Vector2D& gravity) { m_gravity = gravity; }
    const Math::Vector2D& GetGravity() const { return m_gravity; }
    void SetEmissionRate(float min, float max) { m_emissionRateMin = min, m_emissionRateMax = max; }
    void GetEmissionRate(float& min, float& max) const { min = m_emissionRateMin, max = m_emissionRateMax; }
    void SetRecycleParticles(bool recycle) { m_recycleParticles = recycle; }
    bool GetRecycleParticles() const { return m_recycleParticles; }
    void SetDestroyIfNotRecycling(bool destroy) { m_destroyIfNotRecycling = destroy; }
    bool GetDestroyIfNotRecycling() const { return m_destroyIfNotRecycling; }
    void SetParticleStartingColor(const Math::Color& c1, const Math::Color& c2) { m_startColor1 = c1, m_startColor2 = c2; }
    void GetParticleStartingColor(Math::Color& c1, Math::Color& c2) const { c1 = m_startColor1, c2 = m_startColor2; }
    void SetParticleEndingColor(const Math::Color& c1, const Math::Color& c2) { m_endColor1 = c1, m_endColor2 = c2; }
    void GetParticleEndingColor(Math::Color& c1, Math::Color& c2) const { c1 = m_endColor1, c2 = m_endColor2; }
    void SetParticleLifeTime(float min, float max) { m_lifeTimeMin = min, m_lifeTimeMax = max; }
    void GetParticleLifeTime(float& min, float& max) const { min = m_lifeTimeMin, max = m_lifeTimeMax; }
    void SetParticleRotationSpeed(float min, float max) { m_rotationSpeedMin = min, m_rotationSpeedMax = max; }
    void GetParticleRotationSpeed(float& min, float& max) const { min = m_rotationSpeedMin, max = m_rotationSpeedMax; }
    void SetParticleSpeed(float min, float max) { m_speedMin = min, m_speedMax = max; }
    void GetParticleSpeed(float& min, float& max) const { min = m_speedMin, max = m_speedMax; }
    void SetParticleStartingScale(const Math::Vector2D& s1, const Math::Vector2D& s2) { m_startScale1 = s1, m_startScale2 = s2; }
    void GetParticleStartingScale(Math::Vector2D& s1, Math::Vector2D& s2) const { s1 = m_startScale1, s2 = m_startScale2; }
    void SetParticleEndingScale(const Math::Vector2D& s1, const Math::Vector2D& s2) { m_endScale1 = s1, m_endScale2 = s2; }
    void GetParticleEndingScale(Math::Vector2D& s1, Math::Vector2D& s2) const { s1 = m_endScale1, s2 = m_endScale2; }
    // 0: particles face their direction of motion; 1: each gets a random rotation speed at its spawn;
    // other values: particles turn by their stored rotation speed.
    void SetParticleDirection(int32_t mode) { m_particleDirection = mode; }
    int32_t GetParticleDirection() const { return m_particleDirection; }
    // A null emitter is refused: the tick and Reset always ask one.
    void SetEmitter(ParticleEmitter* emitter);
    ParticleEmitter* GetEmitter() const { return m_emitter.Get(); }

    const std::vector<Particle>& GetParticles() const { return m_particles; }
    std::vector<Particle>& GetParticles() { return m_particles; }
    int32_t GetDeadCount() const { return m_deadCount; }
    int32_t GetEmittedCount() const { return m_emittedCount; }
    float GetEmissionAccumulator() const { return m_emissionAccumulator; }

    // ---- Methods of the script class "ParticleSystem" beyond those of "GameObject" (arguments from
    // stack position 1 on).
    int ScriptSetSrcBlendFactor(lua_State* state);
    int ScriptGetSrcBlendFactor(lua_State* state);
    int ScriptSetDstBlendFactor(lua_State* state);
    int ScriptGetDstBlendFactor(lua_State* state);
    int ScriptIsInViewport(lua_State* state);
    int ScriptSetHUDObject(lua_State* state);
    int ScriptIsHUDObject(lua_State* state);
    int ScriptSetUseLocalCoordinates(lua_State* state);
    int ScriptGetUseLocalCoordinates(lua_State* state);
    int ScriptSetEmitter(lua_State* state);
    int ScriptGetEmitter(lua_State* state);
    int ScriptSetGravity(lua_State* state);
    int ScriptGetGravity(lua_State* state);
    int ScriptSetEmissionRate(lua_State* state);
    int ScriptGetEmissionRate(lua_State* state);
    int ScriptSetRecycleParticles(lua_State* state);
    int ScriptGetRecycleParticles(lua_State* state);
    int ScriptSetDestroyIfNotRecycling(lua_State* state);
    int ScriptGetDestroyIfNotRecycling(lua_State* state);
    int ScriptSetParticleStartingColor(lua_State* state);
    int ScriptGetParticleStartingColor(lua_State* state);
    int ScriptSetParticleEndingColor(lua_State* state);
    int ScriptGetParticleEndingColor(lua_State* state);
    int ScriptSetParticleLifeTime(lua_State* state);
    int ScriptGetParticleLifeTime(lua_State* state);
    int ScriptSetParticleRotationSpeed(lua_State* state);
    int ScriptGetParticleRotationSpeed(lua_State* state);
    int ScriptSetParticleSpeed(lua_State* state);
    int ScriptGetParticleSpeed(lua_State* state);
    int ScriptSetParticleStartingScale(lua_State* state);
    int ScriptGetParticleStartingScale(lua_State* state);
    int ScriptSetParticleEndingScale(lua_State* state);
    int ScriptGetParticleEndingScale(lua_State* state);
    int ScriptSetParticleDirection(lua_State* state);
    int ScriptGetParticleDirection(lua_State* state);
    int ScriptReset(lua_State* state);
    int ScriptWarmUp(lua_State* state);
    // ---- End of the script methods of "ParticleSystem".

private:
    // The stored fields after the base's, in stream order, walked by Save, Load and the copy
    // constructor (core/Core_StoredFields.h); the copy leaves the uncopied ones.
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk);
    // Draws the spawn values shared by the constructor, Reset and a spawn.
    void DrawParticleValues(Particle& particle);
    void WriteRecord(uint32_t index, const Particle& particle);
    void TickParticle(uint32_t index, float dt, int& toSpawn, const Math::Point2D& position,
                      const Math::Vector2D& delta);

    std::vector<Particle> m_particles;
    Math::Vector2D m_gravity;
    Math::Vector2D m_previousPosition;
    Math::Color m_startColor1{0.0f, 0.0f, 0.0f, 1.0f};
    Math::Color m_startColor2{0.0f, 0.0f, 0.0f, 1.0f};
    Math::Color m_endColor1{0.0f, 0.0f, 0.0f, 1.0f};
    Math::Color m_endColor2{0.0f, 0.0f, 0.0f, 1.0f};
    Math::Vector2D m_startScale1;
    Math::Vector2D m_startScale2;
    Math::Vector2D m_endScale1;
    Math::Vector2D m_endScale2;
    ParticleEmitterPtr m_emitter;
    int32_t m_particleDirection = 0;
    int32_t m_deadCount = 0;
    int32_t m_emittedCount = 0;
    float m_lifeTimeMin = 1.0f;
    float m_lifeTimeMax = 1.0f;
    float m_rotationSpeedMin = 0.0f;
    float m_rotationSpeedMax = 0.0f;
    float m_speedMin = 0.0f;
    float m_speedMax = 0.0f;
    float m_emissionRateMin = 0.0f;
    float m_emissionRateMax = 0.0f;
    float m_emissionAccumulator = 0.0f;
    bool m_recycleParticles = true;
    bool m_destroyIfNotRecycling = true;
    bool m_firstTick = true;
};

using ParticleSystemPtr = Core::SmartPointer<ParticleSystem>;

}  // namespace Ludora
