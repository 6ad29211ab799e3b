#pragma once
// The art of what no level places: the enemies, the two bosses and the bridge puzzle's sliding
// platforms, floor buttons and carrot markers. Each kind is an archetype of its own (its animations,
// cut from the generated sheets under "\Resources\Animations\") with its collision shape, kept apart
// from the levels' type ids 0..110, and PlaceExtra builds one into a layer the way the level builders
// build a placed object (class by its registered name, collision object, rigid body).

#include <cstdint>

#include "engine/Ludora_Layer.h"
#include "engine/Ludora_Sprite.h"
#include "game/levels/Wendle_Archetypes.h"
#include "game/levels/Wendle_CollisionActors.h"
#include "game/levels/Wendle_LevelContent.h"

struct ExtraArt {
    Archetype archetype;  // its name is the art's name ("Bunny")
    ActorShape shape;
};

// The art of that name, or null.
const ExtraArt* FindExtraArt(const char* name);

struct ExtraPlacement {
    const char* className;  // a sprite class of the builder table ("BunnyClass")
    const char* art;        // "Bunny"
    const char* name;       // the object's name in the level
    float x = 0.0f;
    float y = 0.0f;
    bool body = true;  // with a rigid body (and collision); else collision only, or none when !collision
    bool collision = true;
    uint8_t zCollision = 0;
    CanCollideList canCollide{};
    float mass = 1.0f;
    bool visible = true;
};

// Builds the object and adds it to the layer (its start hook runs when the layer takes it in). Its
// collision actor is handed to the game, which frees it with the level's. Throws std::out_of_range for
// an unknown art and BuilderClasses::UnknownClass for a class the builder table does not hold.
Ludora::Sprite* PlaceExtra(Ludora::Layer& layer, const ExtraPlacement& placement);
