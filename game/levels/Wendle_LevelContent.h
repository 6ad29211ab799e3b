#pragma once
// What a level is built from, as data. A level is a LevelPlan: its name and class, its three layers
// (the heads-up-display layer, "layer1" and "layer2") with their depths and collision areas, its
// camera and viewport, and per layer a table of ObjectRows in creation order. Each row is one placed
// object: its builder's name, its form (the fixed call sequence that builds it) and every value its
// builder passes. Every field defaults to what the forms pass, so a row lists only what differs; a
// row that departs from its form carries that as data too.

#include <array>
#include <cstdint>
#include <span>

#include "math/Math_Color.h"
#include "math/Math_Vector2D.h"

// The five call sequences of the object builders.
enum class BuilderForm : uint8_t {
    A,  // sprite with a collision object and a rigid body
    B,  // sprite with a collision object
    C,  // bare sprite
    D,  // text
    E,  // particle system with its point emitter
};

// Steps of the sprite forms a row can leave out (bits of ObjectRow::omit).
enum BuilderStep : uint32_t {
    kStepLoop = 1u << 0,
    kStepAnimationSpeed = 1u << 1,
    kStepFlips = 1u << 2,
    kStepLifeTime = 1u << 3,
    kStepRotation = 1u << 4,
    kStepScale = 1u << 5,
    kStepCentre = 1u << 6,
    kStepBodyCentre = 1u << 7,  // the levels' second centre, just before the rigid body
};

struct Range {
    float first = 0.0f;
    float second = 0.0f;
};

// The z bytes whose can-collide entries a collision object sets, set in ascending order.
struct CanCollideList {
    std::array<uint8_t, 4> z{0, 0, 0, 0};
    uint8_t count = 1;
};

// The values of a particle-system builder, in the order it writes them.
struct ParticleValues {
    const char* texture = "";  // file name under "\Resources\ParticleSystems\"
    uint32_t count = 0;
    float size = 256.0f;
    Math::Vector2D gravity{0.0f, 0.0f};
    Range emitterAngles{0.0f, 360.0f};
    bool recycle = true;
    Range emissionRate{64.0f, 64.0f};
    int32_t sourceBlend = 6;
    int32_t destinationBlend = 7;
    Math::Color startColour1{1.0f, 1.0f, 1.0f, 1.0f};
    Math::Color startColour2{1.0f, 1.0f, 1.0f, 1.0f};
    Math::Color endColour1{1.0f, 1.0f, 1.0f, 0.0f};
    Math::Color endColour2{1.0f, 1.0f, 1.0f, 0.0f};
    Range lifeTime{8.0f, 8.0f};
    Range speed{16.0f, 16.0f};
    bool setsRotationSpeed = false;  // most builders leave the rotation speed as the system made it
    Range rotationSpeed{0.0f, 0.0f};
    int32_t direction = 0;
    Math::Vector2D startScale1{1.0f, 1.0f};
    Math::Vector2D startScale2{1.0f, 1.0f};
    Math::Vector2D endScale1{1.0f, 1.0f};
    Math::Vector2D endScale2{1.0f, 1.0f};
    bool localCoordinates = false;
    float warmUp = 0.0f;
};

// One placed object. Positions in pixels (x right, y up; on a heads-up-display layer from the window
// centre), angles in degrees, times in seconds.
struct ObjectRow {
    const char* builder = "";  // "CreateIntro_BlackScreen": the name the object's builder goes by
    BuilderForm form = BuilderForm::C;
    const char* className = "Ludora::Sprite";  // a name of the builder class table
    int32_t typeId = -1;                       // archetype: animations and collision actor (sprites)
    const char* name = "";
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;  // z-order
    // Look and placement (sprites; texts and particle systems use what applies to them).
    float opacity = 1.0f;
    bool play = false;
    uint32_t animation = 0;
    uint32_t startFrame = 0;
    bool loop = false;
    float speed = 1.0f;
    bool flipH = false;
    bool flipV = false;
    float lifeTime = 0.0f;
    bool visible = true;
    float rotation = 0.0f;
    Math::Vector2D scale{1.0f, 1.0f};
    Math::Vector2D centre{0.0f, 0.0f};
    // Collision object (forms A and B).
    uint8_t collisionType = 0;  // 0 bounding rectangle, 1 geometry of the collision frame
    float thickness = 4.0f;
    bool tileMapByRectangle = true;
    uint8_t zCollision = 0;
    CanCollideList canCollide{};
    bool updateOnIdle = false;
    // Rigid body (form A).
    float mass = 0.0f;
    float inertia = 0.0f;
    // Text (form D): the initial text and the font's folder name under "\Resources\Fonts\".
    const char* text = "";
    const char* font = "";
    // Particle system (form E).
    ParticleValues particle{};
    // Sprite steps this row leaves out (BuilderStep bits).
    uint32_t omit = 0;
};

// One layer's objects in creation order, with the name of the table's file, which their allocations are
// tagged with.
struct LayerContent {
    const char* file;
    std::span<const ObjectRow> rows;
};

// A layer's collision grid: origin, extent and cell size.
struct CollisionArea {
    Math::Vector2D origin;
    int32_t width;
    int32_t height;
    int32_t cellSize;
};

struct LayerPlan {
    float z;
    CollisionArea area;
};

// How the sprite forms run in a level's tables: the levels' builders set the centre a second time,
// just before the rigid body, where the menu screens' builders do not.
enum class SpriteSequence : uint8_t { Screens, Levels };

struct LevelPlan {
    const char* name;        // the factory's level name
    const char* levelClass;  // class registry name of the level class
    const char* hudLayerName;
    LayerPlan hud;
    LayerPlan layer1;
    LayerPlan layer2;
    const char* cameraClass;  // a camera class of the builder class table
    float fieldOfView;
    Math::Color levelClearColour;
    Math::Color viewportClearColour;
    SpriteSequence spriteSequence;
    // The objects of the heads-up-display layer, "layer1" and "layer2"; null for a layer without any.
    std::array<const LayerContent*, 3> content;
};

// The content tables of the game's levels, one per file.
extern const LayerContent kIntroHUD;
extern const LayerContent kChooseJumpHUD;
extern const LayerContent kLoadingScreenHUD;
extern const LayerContent kLevel1HUD;
extern const LayerContent kLevel1Layer1;
extern const LayerContent kInteractiveMenuHUD;
extern const LayerContent kInteractiveMenuLayer1;
extern const LayerContent kLevel2HUD;
extern const LayerContent kLevel2Layer1;
extern const LayerContent kLevel3HUD;
extern const LayerContent kLevel3Layer1;
extern const LayerContent kLevel4HUD;
extern const LayerContent kLevel4Layer1;
extern const LayerContent kLevel5HUD;
extern const LayerContent kLevel5Layer1;
extern const LayerContent kLevel6HUD;
extern const LayerContent kLevel6Layer1;
extern const LayerContent kLevel7HUD;
extern const LayerContent kLevel7Layer1;

// The game's eleven levels in factory order: 0 "Intro", 1 "ChooseJump", 2 "InteractiveMenu", 3 to 8
// "Level1" to "Level6", 9 "Level7", 10 "LoadingScreen".
std::span<const LevelPlan> GameLevels();
