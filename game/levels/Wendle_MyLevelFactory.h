#pragma once
// MyLevelFactory: the game's level factory. It knows the levels by name and index, rebuilds the
// collision actors of all 111 archetypes before each level, and builds a level from its LevelPlan:
// the level, its three layers, camera and viewport, then each layer's objects from its content table
// (one builder per form) and last each layer's static-collision file. Between two levels it forgets
// every handle it kept; the game's layers own the objects, the game's collision assets the actors.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "collision/Collision_Actor.h"
#include "engine/Ludora_Camera.h"
#include "engine/Ludora_Layer.h"
#include "engine/Ludora_Level.h"
#include "engine/Ludora_LevelFactory.h"
#include "engine/Ludora_Viewport.h"
#include "game/levels/Wendle_Archetypes.h"
#include "game/levels/Wendle_LevelContent.h"

class MyLevelFactory : public Ludora::LevelFactory {
public:
    static constexpr int kLayerCount = 3;  // the heads-up-display layer, "layer1", "layer2"

    // The game's levels; tests and tools may hand in levels of their own.
    MyLevelFactory();
    explicit MyLevelFactory(std::span<const LevelPlan> levels);

    unsigned GetLevelCount() override { return static_cast<unsigned>(m_levels.size()); }
    // Null for an index past the last level (the actors are rebuilt all the same).
    Ludora::Level* CreateLevel(unsigned index) override;
    bool GetLevelIndex(const Core::String& name, unsigned& index) override;
    void ResetLevelGlobals() override;

    // One collision actor per type id, stored at its type id and handed to the game's collision assets,
    // so that a type id indexes both.
    void LoadCollisionActors();
    Collision2D::CollisionActor* GetCollisionActor(int32_t typeId) const;

    // The picture files a level's sprites and particle systems load, each once, in the order their
    // builders first load them (the names exactly as the texture cache will be asked for them).
    std::vector<Core::String> GetImageFiles(unsigned index) const;

    const LevelPlan& GetLevelPlan(unsigned index) const { return m_levels[index]; }
    std::span<const LevelPlan> GetLevelPlans() const { return m_levels; }

    // Handles of the level being built (or last built); none of them holds a reference.
    Ludora::Layer* GetLayer(int layer) const { return m_layers[static_cast<size_t>(layer)]; }
    Ludora::Viewport* GetViewport() const { return m_viewport; }
    Ludora::Camera* GetCamera(unsigned index) const { return index < m_cameras.size() ? m_cameras[index] : nullptr; }
    Ludora::Level* GetBuiltLevel(unsigned index) const { return index < m_built.size() ? m_built[index] : nullptr; }
    // The object a row built, by level, layer and creation position (from 0); null before it is built.
    Ludora::GameObject* GetObjectHandle(unsigned level, int layer, size_t position) const;

    // The static-collision file of a level and layer, relative to the game's folder.
    static Core::String StaticCollisionPath(unsigned level, int layer);

private:
    Ludora::Level* BuildLevel(unsigned index);
    void CreateLayerObjects(unsigned level, int layer);
    void LoadLayerCollision(unsigned level, int layer);

    std::span<const LevelPlan> m_levels;
    std::array<Collision2D::CollisionActor*, kArchetypeCount> m_actors{};
    std::vector<Ludora::Camera*> m_cameras;
    Ludora::Viewport* m_viewport = nullptr;
    std::array<Ludora::Layer*, kLayerCount> m_layers{};
    std::vector<Ludora::Level*> m_built;
    // Per level and layer, one handle per row in creation order.
    std::vector<std::array<std::vector<Ludora::GameObject*>, kLayerCount>> m_objects;
};
