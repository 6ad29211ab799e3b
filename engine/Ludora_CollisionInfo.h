#pragma once
// Ludora::CollisionInfo: a handle on one game object's contact records of the current frame, through
// which the game asks what the object touched. It owns nothing and is valid until the next collision
// step; every query answers 0, false or null when it holds no records.

#include <cstdint>
#include <vector>

#include "collision/Collision_Records.h"
#include "core/Core_String.h"

namespace Ludora {

class GameObject;

class CollisionInfo {
public:
    CollisionInfo() = default;
    explicit CollisionInfo(const Collision2D::CollisionResults* results) : m_results(results) {}

    const Collision2D::CollisionResults* GetResults() const { return m_results; }

    // Geometry contacts when detailed, else bounding-rectangle contacts.
    int32_t GetNumberOfCollidedSprites(bool detailed) const;
    int32_t GetNumberOfCollidedCircles() const;
    int32_t GetNumberOfCollidedLineSegments() const;
    int32_t GetNumberOfCollidedTileMaps() const;

    // The game object owning the dynamic object of that record; null when it no longer exists.
    GameObject* GetCollidedSprite(int32_t index, bool detailed) const;
    // Null past the end of the list: a geometry record, a bounding-rectangle record.
    const Collision2D::DGEO_C* GetCollidedSpriteRecord(int32_t index) const;
    const Collision2D::BRECT_C* GetCollidedRectangleRecord(int32_t index) const;
    const Collision2D::CIR_C* GetCollidedCircleRecord(int32_t index) const;
    const Collision2D::LNS_C* GetCollidedLineSegmentRecord(int32_t index) const;
    const Collision2D::TMAP_C* GetCollidedTileMapRecord(int32_t index) const;

    bool IsCollidedWithSprite(const Core::String& name, bool detailed) const;
    bool IsCollidedWithSpriteLineSegment(uint32_t userId) const;
    bool IsCollidedWithSpriteCircle(uint32_t userId) const;
    bool IsCollidedWithLineSegment(uint32_t userId) const;
    bool IsCollidedWithCircle(uint32_t userId) const;
    // Whether a touched tile map belongs to a game object of that name. Records name a map by its
    // running id, which differs from its slot once a map of the layer was removed.
    bool IsCollidedWithTileMap(const Core::String& name) const;
    // Whether one of the object's own segments (circles) took part in a contact, optionally with the
    // shape of that user id.
    bool IsMyLineSegmentCollided(int32_t myId) const;
    bool IsMyLineSegmentCollided(int32_t myId, uint32_t userId) const;
    bool IsMyCircleCollided(int32_t myId) const;
    bool IsMyCircleCollided(int32_t myId, uint32_t userId) const;

    // Filters of the tile-map entry queries; each is off at its "any" value.
    static constexpr int32_t kAnyId = 255;      // id
    static constexpr int32_t kAnyCell = -1;     // cellX, cellY, hotSpotIndex: any negative value
    static constexpr int32_t kAnySide = 0;      // collisionSide
    // The entries of tile-map record `record`, from entry `start` on, whose fields pass every enabled
    // filter: their indices (as bytes) replace the contents of `out`. True when any matched.
    bool GetTileMapNewEntries_UsingBoundingRectangle(int32_t id, int32_t cellX, int32_t cellY, int32_t side,
                                                     int32_t record, std::vector<uint8_t>& out, int32_t start) const;
    bool GetTileMapStaticEntries_UsingBoundingRectangle(int32_t id, int32_t cellX, int32_t cellY, int32_t side,
                                                        int32_t record, std::vector<uint8_t>& out, int32_t start) const;
    bool GetTileMapNewEntries_UsingHotSpot(int32_t id, int32_t hotSpot, int32_t cellX, int32_t cellY, int32_t side,
                                           int32_t record, std::vector<uint8_t>& out, int32_t start) const;
    // Hot-spot entries of touched cells carry no side: there is no side filter.
    bool GetTileMapStaticEntries_UsingHotSpot(int32_t id, int32_t hotSpot, int32_t cellX, int32_t cellY,
                                              int32_t record, std::vector<uint8_t>& out, int32_t start) const;

private:
    struct EntryFilter {
        int32_t id, hotSpot, cellX, cellY, side;
    };
    bool FilterEntries(const EntryFilter& filter, bool newEntries, int32_t record, std::vector<uint8_t>& out,
                       int32_t start) const;
    bool IsMyShapeCollided(int32_t myId, bool circles, bool matchUser, uint32_t userId) const;

    const Collision2D::CollisionResults* m_results = nullptr;
};

}  // namespace Ludora
