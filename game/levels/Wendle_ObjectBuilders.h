#pragma once
// The object builders: one per form, each making exactly its form's calls in its form's order from
// one row of a level's data, and adding the object to its layer. The layer creators run them in
// creation order; tests and tools may run them on rows of their own.

#include <span>

#include "collision/Collision_Actor.h"
#include "engine/Ludora_GameObject.h"
#include "engine/Ludora_Layer.h"
#include "game/levels/Wendle_LevelContent.h"

struct BuildContext {
    Ludora::Layer& layer;
    // A heads-up-display layer: every object's node gets the flag that draws it in window pixels.
    bool hud;
    SpriteSequence sequence;
    // The collision actors, indexed by type id (forms A and B read theirs).
    std::span<Collision2D::CollisionActor* const> actors;
    // The table's file the allocations are tagged with.
    const char* file;
};

// Builds the row's object (position: its place in the creation order, from 0) and adds it to the
// layer. The handle is written as soon as the object exists. Throws BuilderClasses::UnknownClass
// for a class the table does not hold and std::out_of_range for a type id without an archetype.
void BuildObject(const BuildContext& context, const ObjectRow& row, size_t position, Ludora::GameObject*& handle);

// The files the builders load, under the game's directory: an archetype's animation picture and a
// particle system's texture (the level factory names them ahead of a build, so the two must agree).
Core::String AnimationImagePath(const Core::String& directory, const char* image);
Core::String ParticleTexturePath(const Core::String& directory, const char* texture);

// Whether forms A and B make their collision object and rigid body: not a network game, or its server.
bool MakesCollisionAndBody();
