#include "engine/Ludora_CollisionInfo.h"

#include <algorithm>

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Engine.h"
#include "engine/Ludora_Game.h"
#include "engine/Ludora_GameObject.h"

namespace Ludora {

namespace {

// A list's committed records, never past what it holds.
template <class T, class Allocator>
int32_t Count(const std::vector<T, Allocator>& records, int32_t count) {
    return std::clamp(count, 0, static_cast<int32_t>(records.size()));
}

template <class T, class Allocator>
const T* At(const std::vector<T, Allocator>& records, int32_t count, int32_t index) {
    return index >= 0 && index < Count(records, count) ? &records[static_cast<size_t>(index)] : nullptr;
}

GameObject* OwnerOfDynamic(uint32_t collisionId) {
    Game* game = Game::GetInstance();
    Collision2D::CollisionEngine* collision = game ? game->GetCollisionEngine() : nullptr;
    Collision2D::DynamicObject* object = collision ? collision->GetDynamicObject(collisionId) : nullptr;
    return object ? static_cast<GameObject*>(object->GetOwner()) : nullptr;
}

template <class T, class Allocator, class Match>
bool Any(const std::vector<T, Allocator>& records, int32_t count, Match match) {
    for (int32_t i = 0; i < Count(records, count); ++i)
        if (match(records[static_cast<size_t>(i)])) return true;
    return false;
}

int32_t PointsOf(const Collision2D::ShapeContact_C& record) {
    return std::clamp(record.numberOfIntersectedPoints, 0, Collision2D::ShapeContact_C::kMaxPoints);
}

}  // namespace

int32_t CollisionInfo::GetNumberOfCollidedSprites(bool detailed) const {
    if (!m_results) return 0;
    return detailed ? Count(m_results->dgeoRecords, m_results->current_DGEO)
                    : Count(m_results->brectRecords, m_results->current_BRECT);
}

int32_t CollisionInfo::GetNumberOfCollidedCircles() const {
    return m_results ? Count(m_results->cirRecords, m_results->current_CIR) : 0;
}

int32_t CollisionInfo::GetNumberOfCollidedLineSegments() const {
    return m_results ? Count(m_results->lnsRecords, m_results->current_LNS) : 0;
}

int32_t CollisionInfo::GetNumberOfCollidedTileMaps() const {
    return m_results ? Count(m_results->tmapRecords, m_results->current_TMAP) : 0;
}

const Collision2D::DGEO_C* CollisionInfo::GetCollidedSpriteRecord(int32_t index) const {
    return m_results ? At(m_results->dgeoRecords, m_results->current_DGEO, index) : nullptr;
}

const Collision2D::BRECT_C* CollisionInfo::GetCollidedRectangleRecord(int32_t index) const {
    return m_results ? At(m_results->brectRecords, m_results->current_BRECT, index) : nullptr;
}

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
    return m_results ? At(m_results->cirRecords, m_results->current_CIR, index) : nullptr;
}

const Collision2D::LNS_C* CollisionInfo::GetCollidedLineSegmentRecord(int32_t index) const {
    return m_results ? At(m_results->lnsRecords, m_results->current_LNS, index) : nullptr;
}

bool CollisionInfo::IsCollidedWithSprite(const Core::String& name, bool detailed) const {
    const int32_t count = GetNumberOfCollidedSprites(detailed);
    for (int32_t i = 0; i < count; ++i) {
        const GameObject* other = GetCollidedSprite(i, detailed);
        if (other && other->GetName() == name) return true;
    }
    return false;
}

bool CollisionInfo::IsCollidedWithSpriteLineSegment(uint32_t userId) const {
    if (!m_results) return false;
    return Any(m_results->dgeoRecords, m_results->current_DGEO, [userId](const Collision2D::DGEO_C& r) {
        return Any(r.lineSegments, r.currentLineSegmentsNumber,
                   [userId](const Collision2D::LNS_C& s) { return s.userId == userId; });
    });
}

bool CollisionInfo::IsCollidedWithSpriteCircle(uint32_t userId) const {
    if (!m_results) return false;
    return Any(m_results->dgeoRecords, m_results->current_DGEO, [userId](const Collision2D::DGEO_C& r) {
        return Any(r.circles, r.currentCirclesNumber, [userId](const Collision2D::CIR_C& s) { return s.userId == userId; });
    });
}

bool CollisionInfo::IsCollidedWithLineSegment(uint32_t userId) const {
    if (!m_results) return false;
    return Any(m_results->lnsRecords, m_results->current_LNS,
               [userId](const Collision2D::LNS_C& s) { return s.userId == userId; });
}

bool CollisionInfo::IsCollidedWithCircle(uint32_t userId) const {
    if (!m_results) return false;
    return Any(m_results->cirRecords, m_results->current_CIR,
               [userId](const Collision2D::CIR_C& s) { return s.userId == userId; });
}

bool CollisionInfo::IsMyShapeCollided(int32_t myId, bool circles, bool matchUser, uint32_t userId) const {
    if (!m_results) return false;
    const auto mine = [circles](const Collision2D::ShapeContact_C& s, int32_t j) {
        return circles ? s.myCircleUserId[j] : s.myLineSegmentUserId[j];
    };
    // Static contacts: any of the intersected points.
    const auto staticMatch = [&](const Collision2D::ShapeContact_C& s) {
        if (matchUser && s.userId != userId) return false;
        for (int32_t j = 0; j < PointsOf(s); ++j)
            if (mine(s, j) == myId) return true;
        return false;
    };
    // Contacts inside geometry records: only their first value is looked at.
    const auto nestedMatch = [&](const Collision2D::ShapeContact_C& s) {
        return (!matchUser || s.userId == userId) && mine(s, 0) == myId;
    };
    if (Any(m_results->cirRecords, m_results->current_CIR, staticMatch)) return true;
    if (Any(m_results->lnsRecords, m_results->current_LNS, staticMatch)) return true;
    return Any(m_results->dgeoRecords, m_results->current_DGEO, [&](const Collision2D::DGEO_C& r) {
        return Any(r.circles, r.currentCirclesNumber, nestedMatch) ||
               Any(r.lineSegments, r.currentLineSegmentsNumber, nestedMatch);
    });
}

bool CollisionInfo::IsMyLineSegmentCollided(int32_t myId) const {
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

}  // namespace Ludora
