/*
 * Holds the pictures and collision shapes of objects that are found by name instead of by type id,
 * and places such objects in a layer. PlaceExtra finds the art, builds its animations, has the
 * class's maker create the sprite from them, and then adds collision, state and an optional body
 * before the layer receives it. Sprite animations and frame runs are paired by index, so the two
 * lists of each entry must keep the same order and frame counts.
 */
#include "game/levels/Wendle_ExtraArt.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "collision/Collision_DynamicObject.h"
#include "engine/Ludora_Game.h"
#include "engine/Ludora_SpriteAnimation.h"
#include "game/base/Wendle_BuilderClasses.h"
#include "game/levels/Wendle_ObjectBuilders.h"
#include "physics/Physics_MassProperties.h"

namespace {

constexpr const char* kTag = "Wendle_ExtraArt";
constexpr int kEulerIntegrator = 0;

// Outlines run clockwise (top left to right, east face down, bottom right to left, west face up), so
// every normal points out. The characters' own segments carry 6, the id nothing reacts to: one enemy
// neither turns at another nor counts as ground, a wall or a kick.
constexpr ShapeSegment kBunnySegments[] = {
    {-16.0f, 22.0f, 16.0f, 22.0f, 6}, {22.0f, 16.0f, 22.0f, -18.0f, 6},
    {16.0f, -24.0f, -16.0f, -24.0f, 6}, {-22.0f, -18.0f, -22.0f, 16.0f, 6}};
// As in the other character shapes here, the bottom segment lies on the box's lower edge, at -24,
// while the top stays a little below the upper one, 22 against 24. The feet are therefore level
// with the bottom of the picture cell.
constexpr FrameShape kBunnyShape{{24.0f, -24.0f, 24.0f, -24.0f}, kBunnySegments, {}};

constexpr ShapeSegment kBunnyBossSegments[] = {
    {-48.0f, 58.0f, 48.0f, 58.0f, 6}, {58.0f, 48.0f, 58.0f, -52.0f, 6},
    {48.0f, -64.0f, -48.0f, -64.0f, 6}, {-58.0f, -52.0f, -58.0f, 48.0f, 6}};
constexpr FrameShape kBunnyBossShape{{64.0f, -64.0f, 64.0f, -64.0f}, kBunnyBossSegments, {}};

constexpr ShapeSegment kSheepSegments[] = {
    {-24.0f, 22.0f, 24.0f, 22.0f, 6}, {30.0f, 16.0f, 30.0f, -18.0f, 6},
    {24.0f, -24.0f, -24.0f, -24.0f, 6}, {-30.0f, -18.0f, -30.0f, 16.0f, 6}};
constexpr FrameShape kSheepShape{{24.0f, -32.0f, 32.0f, -24.0f}, kSheepSegments, {}};

constexpr ShapeSegment kSheepBossSegments[] = {
    {-52.0f, 44.0f, 52.0f, 44.0f, 6}, {62.0f, 36.0f, 62.0f, -40.0f, 6},
    {52.0f, -48.0f, -52.0f, -48.0f, 6}, {-62.0f, -40.0f, -62.0f, 36.0f, 6}};
constexpr FrameShape kSheepBossShape{{48.0f, -64.0f, 64.0f, -48.0f}, kSheepBossSegments, {}};

constexpr ShapeSegment kZombieSegments[] = {
    {-14.0f, 38.0f, 14.0f, 38.0f, 6}, {20.0f, 32.0f, 20.0f, -34.0f, 6},
    {14.0f, -40.0f, -14.0f, -40.0f, 6}, {-20.0f, -34.0f, -20.0f, 32.0f, 6}};
constexpr FrameShape kZombieShape{{40.0f, -24.0f, 24.0f, -40.0f}, kZombieSegments, {}};

constexpr ShapeSegment kTurretSegments[] = {
    {-22.0f, 28.0f, 22.0f, 28.0f, 6}, {30.0f, 20.0f, 30.0f, -26.0f, 6},
    {24.0f, -32.0f, -24.0f, -32.0f, 6}, {-30.0f, -26.0f, -30.0f, 20.0f, 6}};
constexpr FrameShape kTurretShape{{32.0f, -32.0f, 32.0f, -32.0f}, kTurretSegments, {}};

// As the moving platforms: a top to stand on, plain sides and a bottom.
constexpr ShapeSegment kExpandPlatformSegments[] = {
    {-76.0f, 10.0f, 76.0f, 10.0f, 0}, {76.0f, 9.0f, 76.0f, -10.0f, 6},
    {76.0f, -11.0f, -76.0f, -11.0f, 4}, {-76.0f, -10.0f, -76.0f, 9.0f, 6}};
// The numbers equal those of kShape21 but are a separate copy, so a change to one platform does
// not reach the other.
constexpr FrameShape kExpandPlatformShape{{13.0f, -80.0f, 80.0f, -13.0f}, kExpandPlatformSegments, {}};

// As the levers: the top and both sides are what the player steps on.
constexpr ShapeSegment kButtonSegments[] = {
    {-12.0f, 14.0f, 13.0f, 14.0f, 3}, {14.0f, 13.0f, 14.0f, -16.0f, 3}, {-13.0f, -16.0f, -13.0f, 13.0f, 3}};
// Another separate copy, with the coordinates and ids of kShape27.
constexpr FrameShape kButtonShape{{20.0f, -20.0f, 20.0f, -20.0f}, kButtonSegments, {}};

constexpr ArchetypeAnimation kBunnyAnimations[] = {
    {"BunnyRest", "BunnyRest.png", 1, 1, 1, 1.0f},
    {"BunnyHop", "BunnyHop.png", 2, 2, 4, 0.1f},
};
constexpr FrameRun kBunnyRest[] = {{1, &kBunnyShape}};
constexpr FrameRun kBunnyHop[] = {{4, &kBunnyShape}};
// Index 0 is the rest and index 1 the hop, as in kBunnyAnimations. The hop's run of 4 matches its
// 4 frames, which last 4 * 0.1 = 0.4 seconds at speed 1.
constexpr AnimationShape kBunnyRuns[] = {kBunnyRest, kBunnyHop};

constexpr ArchetypeAnimation kBunnyBossAnimations[] = {{"BunnyBoss", "BunnyBoss.png", 2, 2, 4, 1.0f}};
constexpr FrameRun kBunnyBossFrames[] = {{4, &kBunnyBossShape}};
constexpr AnimationShape kBunnyBossRuns[] = {kBunnyBossFrames};

constexpr ArchetypeAnimation kSheepAnimations[] = {
    {"SheepStand", "SheepStand.png", 1, 1, 1, 1.0f},
    {"SheepWalk", "SheepWalk.png", 2, 2, 4, 0.12f},
};
constexpr FrameRun kSheepStand[] = {{1, &kSheepShape}};
constexpr FrameRun kSheepWalk[] = {{4, &kSheepShape}};
constexpr AnimationShape kSheepRuns[] = {kSheepStand, kSheepWalk};

// The grid has 3 * 2 = 6 cells but only 5 frames, so the last cell is not shown. The run below
// counts frames, not cells, and is therefore 5 too.
constexpr ArchetypeAnimation kSheepBossAnimations[] = {{"SheepBoss", "SheepBoss.png", 3, 2, 5, 1.0f}};
constexpr FrameRun kSheepBossFrames[] = {{5, &kSheepBossShape}};
constexpr AnimationShape kSheepBossRuns[] = {kSheepBossFrames};

constexpr ArchetypeAnimation kZombieAnimations[] = {
    {"ZombieIdle", "ZombieIdle.png", 1, 1, 1, 1.0f},
    {"ZombieMove", "ZombieMove.png", 2, 2, 4, 0.15f},
};
constexpr FrameRun kZombieIdle[] = {{1, &kZombieShape}};
constexpr FrameRun kZombieMove[] = {{4, &kZombieShape}};
constexpr AnimationShape kZombieRuns[] = {kZombieIdle, kZombieMove};

constexpr ArchetypeAnimation kTurretAnimations[] = {
    {"TurretIdle", "TurretIdle.png", 1, 1, 1, 1.0f},
    {"TurretAttack", "TurretAttack.png", 2, 1, 2, 0.1f},
};
constexpr FrameRun kTurretIdle[] = {{1, &kTurretShape}};
constexpr FrameRun kTurretAttack[] = {{2, &kTurretShape}};
constexpr AnimationShape kTurretRuns[] = {kTurretIdle, kTurretAttack};

constexpr ArchetypeAnimation kExpandPlatformAnimations[] = {
    {"ExpandPlatform", "ExpandPlatform.png", 1, 1, 1, 1.0f}};
constexpr FrameRun kExpandPlatformFrames[] = {{1, &kExpandPlatformShape}};
constexpr AnimationShape kExpandPlatformRuns[] = {kExpandPlatformFrames};

constexpr ArchetypeAnimation kButtonAnimations[] = {{"ExpandPressSwitch", "ExpandPressSwitch.png", 2, 1, 2, 1.0f}};
// Both frames share one shape, so changing the picture leaves the contact outline as it was.
constexpr FrameRun kButtonFrames[] = {{2, &kButtonShape}};
constexpr AnimationShape kButtonRuns[] = {kButtonFrames};

constexpr ArchetypeAnimation kCarrotAnimations[] = {{"Carrot", "Carrot.png", 1, 1, 1, 1.0f}};

// The name in each entry is the key FindExtraArt searches for, so unlike kActorShapes this table
// can be reordered freely. Names need to be unique, as the first match wins. The carrot has no run
// list and gets a plain box of 32 by 64 for its single frame.
const ExtraArt kExtraArt[] = {
    {{"Bunny", kBunnyAnimations}, {kBunnyRuns, {}}},
    {{"BunnyBoss", kBunnyBossAnimations}, {kBunnyBossRuns, {}}},
    {{"Sheep", kSheepAnimations}, {kSheepRuns, {}}},
    {{"SheepBoss", kSheepBossAnimations}, {kSheepBossRuns, {}}},
    {{"Zombie", kZombieAnimations}, {kZombieRuns, {}}},
    {{"Turret", kTurretAnimations}, {kTurretRuns, {}}},
    {{"ExpandPlatform", kExpandPlatformAnimations}, {kExpandPlatformRuns, {}}},
    {{"ExpandPressSwitch", kButtonAnimations}, {kButtonRuns, {}}},
    {{"Carrot", kCarrotAnimations}, {{}, {32.0f, -16.0f, 16.0f, -32.0f}}},
};

// The animations are appended in plan order, which fixes the index that selects each of them
// later. SpriteAnimation takes one delay per frame, so the plan's single value is repeated:
// SheepWalk passes four times 0.12.
BuilderClasses::Animations BuildAnimations(const Archetype& archetype) {
    const Core::String directory = Ludora::Game::GetInstance()->GetDirectory();
    BuilderClasses::Animations animations;
    for (const ArchetypeAnimation& plan : archetype.animations) {
        const std::vector<float> delays(plan.frames, plan.delay);
        const Core::String path = AnimationImagePath(directory, plan.image);
        Ludora::SpriteAnimationPtr animation(
            new (kTag, __LINE__) Ludora::SpriteAnimation(path, plan.columns, plan.rows, delays));
        animation->SetName(plan.name);
        animations.push_back(animation);
    }
    return animations;
}

// Registers the new actor with the game's collision assets and attaches it to the sprite through a
// DynamicObject in the layer's collision group. BuildCollisionActor leaves the actor to its
// caller, and AddCollisionAssets is where this function hands it on; nothing here frees it.
void AddCollision(Ludora::Layer& layer, const ExtraArt& art, const ExtraPlacement& placement, Ludora::Sprite& sprite) {
    Collision2D::CollisionActor* actor = BuildCollisionActor(art.archetype, art.shape);
    Ludora::Game::GetInstance()->AddCollisionAssets(actor);
    auto* collision = new (kTag, __LINE__) Collision2D::DynamicObject();
    collision->AddCollisionData(actor, 0, 0);
    collision->SetCollisionType(1);
    collision->SetCollisionThickness(4.0f);
    collision->SetZCollision(placement.zCollision);
    // Bounded by both the stated count and the size of the array, so a count that is too large
    // cannot read past the end. Only the listed z values are enabled.
    for (uint8_t i = 0; i < placement.canCollide.count && i < placement.canCollide.z.size(); ++i)
        collision->SetCanCollid(placement.canCollide.z[i], true);
    collision->SetUpdateOnIdle(true);
    sprite.AddCollision(collision, layer.GetCollisionId());
}

}  // namespace

// Compares the whole name, case included, so "bunny" does not find "Bunny". The name must not be
// null, because strcmp reads it. The result points into the constant table and stays valid, and an
// unknown name gives nullptr.
const ExtraArt* FindExtraArt(const char* name) {
    for (const ExtraArt& art : kExtraArt)
        if (std::strcmp(art.archetype.name, name) == 0) return &art;
    return nullptr;
}

// An unknown art name throws std::out_of_range before anything is built or added to the layer.
Ludora::Sprite* PlaceExtra(Ludora::Layer& layer, const ExtraPlacement& placement) {
    const ExtraArt* art = FindExtraArt(placement.art);
    if (!art) throw std::out_of_range(std::string("no art named ") + placement.art);
    const BuilderClasses::SpriteMaker make = BuilderClasses::RequireSprite(placement.className, placement.name);
    Ludora::Sprite* sprite = make(BuildAnimations(art->archetype), AllocationTag{kTag, __LINE__});
    // Taken as soon as the sprite exists and kept until the function returns, so the steps in
    // between run with the sprite held. AddGameObject has to come before that hold ends, since the
    // caller gets only a raw pointer.
    const Ludora::SpritePtr held(sprite);
    if (placement.collision) AddCollision(layer, *art, placement, *sprite);
    sprite->SetName(placement.name);
    sprite->Play(false);
    sprite->SetPosition(Math::Point2D(placement.x, placement.y));
    sprite->SetVisible(placement.visible);
    sprite->SetZOrder(0.0f);
    // A body needs both flags: with collision off, the body flag has no effect and the mass is not
    // used. The velocities are set to zero so that the object starts at rest.
    if (placement.collision && placement.body) {
        sprite->SetCenter(Math::Point2D(0.0f, 0.0f));
        sprite->AddPhysicalProperties(Physics2D::MassProperties(placement.mass, 0.0f, Math::Point2D(0.0f, 0.0f)),
                                      kEulerIntegrator);
        sprite->SetVelocity(Math::Vector2D(0.0f, 0.0f));
        sprite->SetAngularVelocity(0.0f);
    }
    // Comes last, so the layer receives a sprite whose collision, position and body are already
    // set.
    layer.AddGameObject(sprite, false, nullptr);
    return sprite;
}
