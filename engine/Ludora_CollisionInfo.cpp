/*
 * Answers what one object touched by searching the records behind m_results. Small per-kind
 * helpers wrap each record list in a bounds-checked view, which the record getters index and most
 * yes/no queries scan. Questions about owners and names go further: a record's id is looked up in
 * the running game's collision engine at the time of the call, so an object removed since the
 * collision step is simply not found. The own-shape queries meet in IsMyShapeCollided and the
 * tile-map entry queries in FilterEntries, differing in the arguments they pass.
 */
#include "engine/Ludora_CollisionInfo.h"

#include <algorithm>

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Engine.h"
#include "collision/Collision_TileMap.h"
#include "engine/Ludora_Game.h"
#include "engine/Ludora_GameObject.h"

namespace Ludora {

namespace {

// A kind's committed records, one of the results' getters from 0 to the count: Of(results, &GetLNS)
// and the like.
template <class Record>
struct Committed {
    // Held by reference, so this view must not outlive the results; it is built and used within
    // one query.
    const Collision2D::CollisionResults& results;
    int32_t count;
    const Record& (Collision2D::CollisionResults::*at)(int32_t) const;
    // Indices come straight from the caller, so both ends are checked before the getter runs: with
    // a count of 2, indices 0 and 1 give a record while -1 and 2 give null.
    const Record* At(int32_t index) const { return index >= 0 && index < count ? &(results.*at)(index) : nullptr; }
    // Stops at the first match, and an empty list gives false.
    template <class Match>
    bool Any(Match match) const {
        for (int32_t i = 0; i < count; ++i)
            if (match((results.*at)(i))) return true;
        return false;
    }
};

Committed<Collision2D::BRECT_C> BRECTs(const Collision2D::CollisionResults& r) {
    return {r, r.GetBRECTCount(), &Collision2D::CollisionResults::GetBRECT};
}
Committed<Collision2D::DGEO_C> DGEOs(const Collision2D::CollisionResults& r) {
    return {r, r.GetDGEOCount(), &Collision2D::CollisionResults::GetDGEO};
}
Committed<Collision2D::CIR_C> CIRs(const Collision2D::CollisionResults& r) {
    return {r, r.GetCIRCount(), &Collision2D::CollisionResults::GetCIR};
}
Committed<Collision2D::LNS_C> LNSs(const Collision2D::CollisionResults& r) {
    return {r, r.GetLNSCount(), &Collision2D::CollisionResults::GetLNS};
}
Committed<Collision2D::TMAP_C> TMAPs(const Collision2D::CollisionResults& r) {
    return {r, r.GetTMAPCount(), &Collision2D::CollisionResults::GetTMAP};
}

// Whether any of a geometry record's committed sub-records of one list matches.
template <class Match>
bool AnyLineSegment(const Collision2D::DGEO_C& r, Match match) {
    for (int32_t j = 0; j < r.GetCurrentLineSegmentsNumber(); ++j)
        if (match(r.GetLineSegment(j))) return true;
    return false;
}
template <class Match>
bool AnyCircle(const Collision2D::DGEO_C& r, Match match) {
    for (int32_t j = 0; j < r.GetCurrentCirclesNumber(); ++j)
        if (match(r.GetCircle(j))) return true;
    return false;
}

// Null when there is no game instance, which makes the lookups below answer null as well.
Collision2D::CollisionEngine* GameCollision() {
    Game* game = Game::GetInstance();
    return game ? game->GetCollisionEngine() : nullptr;
}

// The map of that record id: the layer of the id's layer number, and in it the map whose running id
// is the index minus the tile-map base (slots and running ids part once a map was removed).
const Collision2D::TileMap* TileMapOfRecord(uint32_t recordId) {
    Collision2D::CollisionEngine* collision = GameCollision();
    if (!collision) return nullptr;
    uint32_t index = 0;
    uint8_t layerNumber = 0, z = 0;
    Collision2D::UnpackCollisionId(recordId, index, layerNumber, z);
    const Collision2D::CollisionLayer* layer = collision->GetLayer(layerNumber);
    // Running ids count from 1, so an index equal to the base names no map. Testing this before
    // the subtraction also keeps the running id from becoming zero or negative.
    if (!layer || index <= static_cast<uint32_t>(Collision2D::kTileMapBase)) return nullptr;
    const int32_t runningId = static_cast<int32_t>(index) - Collision2D::kTileMapBase;
    // The search compares ids instead of using the running id as a slot: an index of the base plus
    // 3 means running id 3, and that map may by now sit in slot 2. Slot 0 is not searched, and
    // empty slots are skipped.
    for (int32_t slot = 1; slot < layer->GetTileMapsNumber(); ++slot) {
        const Collision2D::TileMap* map = layer->GetTileMap(slot);
        if (map && map->GetId() == runningId) return map;
    }
    return nullptr;
}

// The owner is cast without a check, so whoever registers a dynamic object must give a GameObject
// as its owner, or null.
GameObject* OwnerOfDynamic(uint32_t collisionId) {
    Collision2D::CollisionEngine* collision = GameCollision();
    Collision2D::DynamicObject* object = collision ? collision->GetDynamicObject(collisionId) : nullptr;
    return object ? static_cast<GameObject*>(object->GetOwner()) : nullptr;
}

// The count bounds loops over the record's per-point arrays, so it is held between 0 and their
// capacity.
int32_t PointsOf(const Collision2D::ShapeContact_C& record) {
    return std::clamp(record.numberOfIntersectedPoints, 0, Collision2D::ShapeContact_C::kMaxPoints);
}

}  // namespace

int32_t CollisionInfo::GetNumberOfCollidedSprites(bool detailed) const {
    if (!m_results) return 0;
    return detailed ? m_results->GetDGEOCount() : m_results->GetBRECTCount();
}

int32_t CollisionInfo::GetNumberOfCollidedCircles() const { return m_results ? m_results->GetCIRCount() : 0; }

int32_t CollisionInfo::GetNumberOfCollidedLineSegments() const { return m_results ? m_results->GetLNSCount() : 0; }

int32_t CollisionInfo::GetNumberOfCollidedTileMaps() const { return m_results ? m_results->GetTMAPCount() : 0; }

const Collision2D::DGEO_C* CollisionInfo::GetCollidedSpriteRecord(int32_t index) const {
    return m_results ? DGEOs(*m_results).At(index) : nullptr;
}

const Collision2D::BRECT_C* CollisionInfo::GetCollidedRectangleRecord(int32_t index) const {
    return m_results ? BRECTs(*m_results).At(index) : nullptr;
}

// The two lists are numbered separately, so an index is meaningful only with the same detailed
// flag that was given to GetNumberOfCollidedSprites.
GameObject* CollisionInfo::GetCollidedSprite(int32_t index, bool detailed) const {
    if (!m_results) return nullptr;
    if (detailed) {
        const Collision2D::DGEO_C* record = GetCollidedSpriteRecord(index);
        return record ? OwnerOfDynamic(static_cast<uint32_t>(record->id)) : nullptr;
    }
    const Collision2D::BRECT_C* record = GetCollidedRectangleRecord(index);
    return record ? OwnerOfDynamic(static_cast<uint32_t>(record->id)) : nullptr;
}

const Collision2D::CIR_C* CollisionInfo::GetCollidedCircleRecord(int32_t index) const {
    return m_results ? CIRs(*m_results).At(index) : nullptr;
}

const Collision2D::LNS_C* CollisionInfo::GetCollidedLineSegmentRecord(int32_t index) const {
    return m_results ? LNSs(*m_results).At(index) : nullptr;
}

const Collision2D::TMAP_C* CollisionInfo::GetCollidedTileMapRecord(int32_t index) const {
    return m_results ? TMAPs(*m_results).At(index) : nullptr;
}

bool CollisionInfo::IsCollidedWithSprite(const Core::String& name, bool detailed) const {
    const int32_t count = GetNumberOfCollidedSprites(detailed);
    for (int32_t i = 0; i < count; ++i) {
        const GameObject* other = GetCollidedSprite(i, detailed);
        // A contact whose owner is gone is passed over, and the search goes on, since a later
        // record may still carry the name.
        if (other && other->GetName() == name) return true;
    }
    return false;
}

bool CollisionInfo::IsCollidedWithTileMap(const Core::String& name) const {
    if (!m_results) return false;
    return TMAPs(*m_results).Any([&name](const Collision2D::TMAP_C& r) {
        const Collision2D::TileMap* map = TileMapOfRecord(static_cast<uint32_t>(r.id));
        // A map without an owner cannot match, not even an empty name.
        const auto* owner = map ? static_cast<const GameObject*>(map->GetOwner()) : nullptr;
        return owner && owner->GetName() == name;
    });
}

// Looks at the segments touched on other objects, nested in the geometry records;
// IsCollidedWithLineSegment searches the separate list of static segments instead. The two circle
// queries divide in the same way.
bool CollisionInfo::IsCollidedWithSpriteLineSegment(uint32_t userId) const {
    if (!m_results) return false;
    return DGEOs(*m_results).Any([userId](const Collision2D::DGEO_C& r) {
        return AnyLineSegment(r, [userId](const Collision2D::LNS_C& s) { return s.userId == userId; });
    });
}

bool CollisionInfo::IsCollidedWithSpriteCircle(uint32_t userId) const {
    if (!m_results) return false;
    return DGEOs(*m_results).Any([userId](const Collision2D::DGEO_C& r) {
        return AnyCircle(r, [userId](const Collision2D::CIR_C& s) { return s.userId == userId; });
    });
}

bool CollisionInfo::IsCollidedWithLineSegment(uint32_t userId) const {
    if (!m_results) return false;
    return LNSs(*m_results).Any([userId](const Collision2D::LNS_C& s) { return s.userId == userId; });
}

bool CollisionInfo::IsCollidedWithCircle(uint32_t userId) const {
    if (!m_results) return false;
    return CIRs(*m_results).Any([userId](const Collision2D::CIR_C& s) { return s.userId == userId; });
}

// The circles flag picks which of the object's own shapes myId refers to, not the kind of shape
// touched, so circle and segment records are searched either way. For example,
// IsMyCircleCollided(2, 7) meets a static segment of user id 7 with two points whose
// myCircleUserId values are 1 and 2: the first point fails, the second matches, and the answer is
// true. Nested in a geometry record, the same contact would be judged by the 1 alone.
bool CollisionInfo::IsMyShapeCollided(int32_t myId, bool circles, bool matchUser, uint32_t userId) const {
    if (!m_results) return false;
    const auto mine = [circles](const Collision2D::ShapeContact_C& s, int32_t j) {
        return circles ? s.myCircleUserId[j] : s.myLineSegmentUserId[j];
    };
    // Static contacts: any of the intersected points.
    const auto staticMatch = [&](const Collision2D::ShapeContact_C& s) {
        // The touched shape's user id belongs to the whole record, so it is tested once, before
        // the points.
        if (matchUser && s.userId != userId) return false;
        for (int32_t j = 0; j < PointsOf(s); ++j)
            if (mine(s, j) == myId) return true;
        return false;
    };
    // Contacts inside geometry records: only their first value is looked at.
    const auto nestedMatch = [&](const Collision2D::ShapeContact_C& s) {
        return (!matchUser || s.userId == userId) && mine(s, 0) == myId;
    };
    if (CIRs(*m_results).Any(staticMatch)) return true;
    if (LNSs(*m_results).Any(staticMatch)) return true;
    return DGEOs(*m_results).Any([&](const Collision2D::DGEO_C& r) {
        return AnyCircle(r, nestedMatch) || AnyLineSegment(r, nestedMatch);
    });
}

bool CollisionInfo::IsMyLineSegmentCollided(int32_t myId) const {
    // The 0 is not a user id to look for: with matchUser false it is never compared.
    return IsMyShapeCollided(myId, false, false, 0);
}

bool CollisionInfo::IsMyLineSegmentCollided(int32_t myId, uint32_t userId) const {
    return IsMyShapeCollided(myId, false, true, userId);
}

bool CollisionInfo::IsMyCircleCollided(int32_t myId) const {
    return IsMyShapeCollided(myId, true, false, 0);
}

bool CollisionInfo::IsMyCircleCollided(int32_t myId, uint32_t userId) const {
    return IsMyShapeCollided(myId, true, true, userId);
}

// Clearing comes first, so a false result leaves out empty even when the record does not exist,
// and nothing from an earlier query survives.
bool CollisionInfo::FilterEntries(const EntryFilter& filter, bool newEntries, int32_t record, std::vector<uint8_t>& out,
                                  int32_t start) const {
    out.clear();
    const Collision2D::TMAP_C* map = GetCollidedTileMapRecord(record);
    if (!map) return false;
    const auto passes = [&filter](const Collision2D::TMAP_DATA_BASE& e) {
        // Each filter has its own "off" value, so 0 is a real id, cell and hot spot but switches
        // the side filter off. The filter {255, -1, 4, -1, 0} thus passes every entry with cellX
        // 4.
        return (filter.id == kAnyId || e.id == filter.id) && (filter.hotSpot < 0 || e.hotSpotIndex == filter.hotSpot) &&
               (filter.cellX < 0 || e.cellX == filter.cellX) && (filter.cellY < 0 || e.cellY == filter.cellY) &&
               (filter.side == kAnySide || e.collisionSide == filter.side);
    };
    const uint32_t count = newEntries ? map->GetCurrentNewIdsNumber() : map->GetCurrentStaticIdsNumber();
    // A negative start means 0, and one at or past the count finds nothing.
    for (uint32_t i = start < 0 ? 0 : static_cast<uint32_t>(start); i < count; ++i) {
        // New and static entries are separate lists, read here through the fields they share.
        const Collision2D::TMAP_DATA_BASE& entry =
            newEntries ? static_cast<const Collision2D::TMAP_DATA_BASE&>(map->GetNewEntry(i)) : map->GetStaticEntry(i);
        // Stores the position in the chosen list, not a count of matches: with start 2 and five
        // entries of which 0, 3 and 4 pass, out becomes 3, 4. The caller must read them back from
        // that same list.
        if (passes(entry)) out.push_back(static_cast<uint8_t>(i));
    }
    return !out.empty();
}

bool CollisionInfo::GetTileMapNewEntries_UsingBoundingRectangle(int32_t id, int32_t cellX, int32_t cellY, int32_t side,
                                                                int32_t record, std::vector<uint8_t>& out,
                                                                int32_t start) const {
    // The braces fill EntryFilter in member order, with hotSpot second. The members share one
    // type, so a swapped pair would still compile and filter on the wrong field.
    return FilterEntries({id, kAnyCell, cellX, cellY, side}, true, record, out, start);
}

bool CollisionInfo::GetTileMapStaticEntries_UsingBoundingRectangle(int32_t id, int32_t cellX, int32_t cellY,
                                                                   int32_t side, int32_t record,
                                                                   std::vector<uint8_t>& out, int32_t start) const {
    return FilterEntries({id, kAnyCell, cellX, cellY, side}, false, record, out, start);
}

bool CollisionInfo::GetTileMapNewEntries_UsingHotSpot(int32_t id, int32_t hotSpot, int32_t cellX, int32_t cellY,
                                                      int32_t side, int32_t record, std::vector<uint8_t>& out,
                                                      int32_t start) const {
    return FilterEntries({id, hotSpot, cellX, cellY, side}, true, record, out, start);
}

bool CollisionInfo::GetTileMapStaticEntries_UsingHotSpot(int32_t id, int32_t hotSpot, int32_t cellX, int32_t cellY,
                                                         int32_t record, std::vector<uint8_t>& out,
                                                         int32_t start) const {
    // The side is fixed at its "any" value; filtering on it would compare against a field these
    // entries do not fill.
    return FilterEntries({id, hotSpot, cellX, cellY, kAnySide}, false, record, out, start);
}

}  // namespace Ludora
