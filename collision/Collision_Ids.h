// Collision ids (index | z << 16 | layer << 24), the index ranges of each kind of collision object,
// the common header of every collision object, and the process-wide settings and counters of the
// collision world.
#pragma once

#include <cstdint>

#include "core/Core_StoredFields.h"

namespace Collision2D {

// Index bases of each kind inside the 16-bit index of an id; slot 0 of every kind names nothing.
inline constexpr int kStaticCircleBase = 535;
inline constexpr int kStaticLineSegmentBase = 3535;
inline constexpr int kReservedKind4Base = 6535;
inline constexpr int kReservedKind5Base = 7535;
inline constexpr int kTileMapBase = 8535;
inline constexpr int kDynamicObjectBase = 9535;

// Largest slot of each kind that still packs into its own index range.
inline constexpr int kMaxStaticCircleSlot = kStaticLineSegmentBase - 1 - kStaticCircleBase;     // 2999
inline constexpr int kMaxStaticLineSegmentSlot = kReservedKind4Base - 1 - kStaticLineSegmentBase;  // 2999
inline constexpr int kMaxTileMapSlot = kDynamicObjectBase - 1 - kTileMapBase;                      // 999
inline constexpr int kMaxDynamicObjectSlot = 0xFFFF - kDynamicObjectBase;                          // 56000

// Kinds of collision objects (the header's kind).
enum ObjectKind : int {
    KindNone = -1,
    KindDynamicObject = 0,
    KindStaticCircle = 2,
    KindStaticLineSegment = 3,
    KindTileMap = 6,
};

// index | z << 16 | layer << 24; the index is combined unmasked.
inline uint32_t PackCollisionId(uint32_t index, uint8_t layer, uint8_t z) {
    return index | (static_cast<uint32_t>(z) << 16) | (static_cast<uint32_t>(layer) << 24);
}

inline void UnpackCollisionId(uint32_t id, uint32_t& index, uint8_t& layer, uint8_t& z) {
    index = id & 0xFFFFu;
    z = static_cast<uint8_t>((id >> 16) & 0xFFu);
    layer = static_cast<uint8_t>((id >> 24) & 0xFFu);
}

// What an id's index names: the kind and the slot inside the layer's array of that kind. Indices
// below 535, in 6535..8534, or equal to a base (slot 0) name nothing (kind KindNone).
struct IdTarget {
    int kind = KindNone;
    int slot = 0;
};
IdTarget ClassifyIndex(uint32_t index);

// Common header of every collision object: its kind and the game object that owns it.
class MainCollisionObject {
public:
    MainCollisionObject() = default;
    MainCollisionObject(const MainCollisionObject&) = default;
    MainCollisionObject& operator=(const MainCollisionObject&) = default;

    void SetOwner(void* owner) { m_owner = owner; }
    void* GetOwner() const { return m_owner; }
    int GetKind() const { return m_kind; }

protected:
    // The header's stored part, the first field of each kind's walk (core/Core_StoredFields.h): the
    // kind as one int32, refused where it is read unless it is `kind`, the walking class's own. Being
    // in the kind's walk, it is taken with the rest of the form or not at all.
    template <class Self, class Walker>
    static bool WalkStoredHeader(Self& o, Walker& walk, int32_t kind) {
        return walk(Core::Within(o.m_kind, kind, kind));
    }
    // The owner is never stored: a form taken whole leaves it to the loader to set again.
    void ForgetOwner() { m_owner = nullptr; }

    int32_t m_kind = KindNone;
    void* m_owner = nullptr;
};

// Upper bound of every dynamic object's interpolation steps per frame (process-wide, initially 20).
extern int MaximumInterpolationValue;
inline constexpr int kDefaultMaximumInterpolationValue = 20;
// Range a stored value must lie in to be accepted when loaded: 0 or less would divide by zero, a huge
// value would cost that many steps per object and frame.
inline constexpr int kMinStoredInterpolationValue = 2;
inline constexpr int kMaxStoredInterpolationValue = 1000;

// Running-id counters of the static shapes and tile maps: each construction takes the value and
// increments it; the engine's reset puts them back to 1.
extern int32_t StaticCircleRunningId;
extern int32_t StaticLineSegmentRunningId;
extern int32_t TileMapRunningId;
// Number given to the next collision layer; the engine's reset sets it to 0.
extern uint8_t LayerNumberCounter;

// A snapshot of the process-wide collision settings, so a failed load can put them back.
struct CollisionGlobals {
    int maximumInterpolationValue;
    int32_t staticCircleRunningId;
    int32_t staticLineSegmentRunningId;
    int32_t tileMapRunningId;
    uint8_t layerNumberCounter;

    static CollisionGlobals Capture();
    void Restore() const;
};

}  // namespace Collision2D
