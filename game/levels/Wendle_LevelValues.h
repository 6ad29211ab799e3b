#pragma once
// What a level class hands to its world objects when the level starts, and what it resets when the
// player respawns: one constant table per level (Wendle_LevelValues_<Level>.cpp), data only. Objects
// are named as the level's tables name them; every list is in the order the level applies it.

#include <cstdint>
#include <span>

#include "math/Math_Vector2D.h"

namespace LevelValues {

// Every object of the name: Spring::Init(its position, power, angle).
struct Spring {
    const char* name;
    float power;
    float angle;
};

// SwitchPerma::Init(group) on the first object of the name, or on every one.
struct PermanentLever {
    const char* name;
    bool firstOnly;
    int32_t group;
};

// TempPlatform::Init(its position, delay) on every object of the name, whose start positions the
// level records for the group's rebuilds; a group destroyed at start is rebuilt only by its levers.
struct CrumblingGroup {
    const char* name;
    int32_t group;
    float delay;
    bool destroyedAtStart;
};

struct PressSwitch {
    const char* name;
    float pressTime;
};

struct Gate {
    const char* name;
    Math::Vector2D step;
    float lift;
    const char* pressSwitch;
};

struct MovingPlatform {
    const char* name;
    float offsetX;
    float offsetY;
    Math::Vector2D step;
    bool moving;
};

// TeleportPlatform::Init(its position, destination, fade time, camera step); a destination that keeps
// the pad's own x takes only its y from the table.
struct Teleport {
    const char* name;
    Math::Vector2D destination;
    float fadeTime;
    float cameraStep;
    bool keepsOwnX;
};

struct LeverTarget {
    const char* name;
    Math::Vector2D offset;
    Math::Vector2D step;
};

// SwitchGeneric::Init(its position, the targets' names, offsets and steps, their count).
struct Lever {
    const char* name;
    std::span<const LeverTarget> targets;
};

// ProximitySpikesLeft::Init(its position, step) on the left half of a closing pair.
struct ClosingSpikes {
    const char* leftHalf;
    Math::Vector2D step;
};

// Every object of the name gets collision z 1, collides with z 0 and takes this z-order.
struct NamedZOrder {
    const char* name;
    float zOrder;
};

// The level's reset passes when it puts the player back at a checkpoint.
enum class ResetKind : uint8_t {
    TempPlatforms,       // Level1::ResetTempP(group)
    Crates,              // Level1::ResetCrates
    LeverTargets,        // SwitchGeneric::ResetTargets on the lever of the name
    DestroyAll,          // Destroy every object of the name
    MovingPlatform,      // unmount the player from the platform of the name, then its reset
    WallColumn,          // Level7::ResetWallColumn
};

struct ResetPass {
    ResetKind kind;
    int32_t group = 0;
    const char* name = "";
};

struct Level {
    int32_t levelNumber;   // the game's current level while it runs
    uint32_t factoryIndex;  // the level factory's index of the level
    std::span<const Spring> springs;
    std::span<const PermanentLever> permanentLevers;
    int32_t cloudSigns;  // Cloud::Init count
    std::span<const CrumblingGroup> crumblingGroups;
    std::span<const PressSwitch> pressSwitches;
    std::span<const Gate> gates;
    std::span<const MovingPlatform> movingPlatforms;
    std::span<const Teleport> teleports;
    std::span<const Lever> levers;
    std::span<const ClosingSpikes> closingSpikes;
    std::span<const ResetPass> resets;
};

// The names whose ObjectClass objects the level state machine pauses and resumes, in every level.
inline constexpr const char* kPausedNames[] = {
    "Cloud",          "Portal",         "TempPlatform1",  "TempPlatform2",  "TempPlatform3",
    "TeleportPlatform1", "TeleportPlatform2", "TeleportPlatform3", "TeleportPlatform4", "HMP1",
    "HMP2",           "VMP1",           "PressSwitch1",   "PressSwitch2",   "PressSwitch3",
    "PressGate1",     "PressGate2",     "PressGate3",     "SwitchG1",       "SwitchG2",
    "SwitchG3",       "SwitchPerma1",   "SwitchPerma2",   "ProxySpikesL1",  "ProxySpikesL2",
    "ProxySpikesL3",  "ProxySpikesL4",  "ProxySpikesR1",  "ProxySpikesR2",  "ProxySpikesR3",
    "ProxySpikesR4",
};

extern const Level kLevel1;
extern const Level kLevel2;
extern const Level kLevel3;
extern const Level kLevel4;
extern const Level kLevel5;
extern const Level kInteractiveMenu;
extern const Level kLevel6;
extern const Level kLevel7;

}  // namespace LevelValues
