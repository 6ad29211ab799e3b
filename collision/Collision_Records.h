// Contact records and the per-object result container. Each kind of contact has a buffer of
// preconstructed records reused from frame to frame: a test fills the record at the kind's count and
// commits it, and a full buffer grows in fixed steps. Records [0, count) are this frame's contacts, in
// the order the tests found them.
#pragma once

#include <cstdint>

#include "collision/Collision_Containers.h"
#include "collision/Collision_Rect.h"
#include "math/Math_Vector2D.h"

struct lua_State;
namespace Core { class File; }

namespace Collision2D {

// Fill value of the own-shape user-id entries that no contact has set.
inline constexpr int32_t kUnsetUserId = 192038273;

// Bounds of stored buffers: far beyond any frame of the game, small enough that a corrupt file
// cannot make a load allocate without limit.
inline constexpr int32_t kMaxStoredRecordBuffer = 1024;
inline constexpr int32_t kMaxStoredSubRecordBuffer = 256;
inline constexpr int32_t kMaxStoredGrowthStep = 1024;

// Base of the records: what was hit and this object's pose at that moment.
struct COLLISION_C {
    static constexpr int64_t kStoredSize = 20;

    COLLISION_C() = default;
    COLLISION_C(const COLLISION_C&) = default;
    COLLISION_C& operator=(const COLLISION_C&) = default;
    virtual ~COLLISION_C() = default;

    virtual void Save(Core::File& file) const;
    virtual void Load(Core::File& file);

    int32_t id = 0;
    Math::Point2D contactPosition;
    float contactOrientation = 0.0f;
    float penetrationDistance = 0.0f;
    // The game object that owns what was hit; never stored.
    void* owner = nullptr;
};

// A contact with a line segment or a circle: up to four contact points with their normals.
struct ShapeContact_C : COLLISION_C {
    static constexpr int64_t kStoredSize = 124;
    static constexpr int kMaxPoints = 4;

    ShapeContact_C();
    void Save(Core::File& file) const override;
    void Load(Core::File& file) override;
    // Every own-shape user id back to the unset value and no contact points.
    void ResetUserIds();

    Math::Point2D contactPoint[kMaxPoints];
    Math::Vector2D normal[kMaxPoints];
    int32_t numberOfIntersectedPoints = 0;
    uint32_t userId = 0;
    int32_t myCircleUserId[kMaxPoints];
    int32_t myLineSegmentUserId[kMaxPoints];
};

struct LNS_C : ShapeContact_C {};
struct CIR_C : ShapeContact_C {};

// A contact between the geometry of two dynamic objects: one sub-record per shape contact.
struct DGEO_C : COLLISION_C {
    static constexpr int64_t kMinStoredSize = COLLISION_C::kStoredSize + 5 * 4;

    DGEO_C();
    void Save(Core::File& file) const override;
    void Load(Core::File& file) override;

    void NextLineSegment();
    void NextCircle();
    // The sub-record a test fills before committing it; handing it out counts it reached.
    LNS_C& CurrentLineSegment() {
        if (currentLineSegmentsNumber >= lineSegmentsReached) lineSegmentsReached = currentLineSegmentsNumber + 1;
        return lineSegments[static_cast<size_t>(currentLineSegmentsNumber)];
    }
    CIR_C& CurrentCircle() {
        if (currentCirclesNumber >= circlesReached) circlesReached = currentCirclesNumber + 1;
        return circles[static_cast<size_t>(currentCirclesNumber)];
    }

    Vector<LNS_C> lineSegments;
    Vector<CIR_C> circles;
    int32_t currentLineSegmentsNumber = 0;
    int32_t currentCirclesNumber = 0;
    int32_t deltaBuffer = 5;
    int32_t buffer_LineSegments = 5;
    int32_t buffer_Circles = 5;
    // How far each list was written since the record was last reset: past the highest count it
    // reached and every sub-record handed out. A test may drop the sub-records it wrote and start the
    // list again, so the count alone does not say how far the reset must reach. Never stored.
    int32_t lineSegmentsReached = 0;
    int32_t circlesReached = 0;
};

// A touched tile-map cell.
struct TMAP_DATA_BASE {
    static constexpr int64_t kStoredSize = 17;
    void Save(Core::File& file) const;
    void Load(Core::File& file);

    uint8_t id = 0;
    int32_t cellX = 0;
    int32_t cellY = 0;
    int32_t collisionSide = 0;
    int32_t hotSpotIndex = 0;
};

// A tile-map cell entered this frame, with the position that puts the object against it.
struct TMAP_DATA : TMAP_DATA_BASE {
    static constexpr int64_t kStoredSize = 37;
    void Save(Core::File& file) const;
    void Load(Core::File& file);

    Math::Point2D position;
    Math::Vector2D normal;
    float zAngle = 0.0f;
};

// A contact with a tile map: the cells entered and the cells touched.
struct TMAP_C : COLLISION_C {
    static constexpr int64_t kMinStoredSize = COLLISION_C::kStoredSize + 5 * 4;

    TMAP_C();
    void Save(Core::File& file) const override;
    void Load(Core::File& file) override;

    void NextNewEntry();
    void NextStaticEntry();
    void AddNewEntry(const TMAP_DATA& entry);
    void AddStaticEntry(const TMAP_DATA_BASE& entry);

    uint32_t deltaBuffer = 5;
    uint32_t currentNewIdsNumber = 0;
    uint32_t currentStaticIdsNumber = 0;
    uint32_t buffer_NewIds = 20;
    uint32_t buffer_StaticIds = 20;
    Vector<TMAP_DATA> newEntries;
    Vector<TMAP_DATA_BASE> staticEntries;
};

// A contact between the bounding rectangles of two dynamic objects.
struct BRECT_C {
    static constexpr int64_t kStoredSize = 32;
    void Save(Core::File& file) const;
    void Load(Core::File& file);

    void* owner = nullptr;
    int32_t id = 0;
    LudRect rectangleIntersection{0.0f, 0.0f, 0.0f, 0.0f};
    Math::Point2D contactPosition;
    float contactOrientation = 0.0f;
};

// The contact records of one dynamic object for the current frame.
class CollisionResults {
public:
    CollisionResults();
    CollisionResults(const CollisionResults&) = default;
    CollisionResults& operator=(const CollisionResults&) = default;

    // The record a test fills before committing it. The first hand-out of a record since the last
    // clear resets it as the clear would have; later ones return it as the test left it.
    BRECT_C& CurrentBRECT() { return brectRecords[static_cast<size_t>(current_BRECT)]; }
    DGEO_C& CurrentDGEO() {
        if (current_DGEO >= m_freshDGEO) FreshenDGEO();
        return dgeoRecords[static_cast<size_t>(current_DGEO)];
    }
    CIR_C& CurrentCIR() {
        if (current_CIR >= m_freshCIR) FreshenCIR();
        return cirRecords[static_cast<size_t>(current_CIR)];
    }
    LNS_C& CurrentLNS() {
        if (current_LNS >= m_freshLNS) FreshenLNS();
        return lnsRecords[static_cast<size_t>(current_LNS)];
    }
    TMAP_C& CurrentTMAP() {
        if (current_TMAP >= m_freshTMAP) FreshenTMAP();
        return tmapRecords[static_cast<size_t>(current_TMAP)];
    }

    void NextBRECT();
    void NextDGEO();
    void NextCIR();
    void NextLNS();
    void NextTMAP();

    // Every count back to 0; buffers and their lengths stay. No record is visited: each is reset when
    // it is first handed out or committed after the clear (own-shape user ids unset, no contact
    // points, empty sub-lists), so the records of this frame, [0, count), read as freshly cleared ones
    // would. Records past the count may still hold what an earlier frame left there.
    void Clear();
    // True when any kind holds a record this frame.
    bool HasRecords() const {
        return current_BRECT || current_DGEO || current_CIR || current_LNS || current_TMAP;
    }

    void Save(Core::File& file) const;
    // Reads into a scratch container and takes it only when the whole form reads back.
    void Load(Core::File& file);

    Vector<BRECT_C> brectRecords;
    Vector<DGEO_C> dgeoRecords;
    Vector<CIR_C> cirRecords;
    Vector<LNS_C> lnsRecords;
    Vector<TMAP_C> tmapRecords;
    int32_t buffer_BRECT = 5;
    int32_t buffer_DGEO = 5;
    int32_t buffer_CIR = 5;
    int32_t buffer_LNS = 5;
    int32_t buffer_TMAP = 20;
    int32_t current_BRECT = 0;
    int32_t current_DGEO = 0;
    int32_t current_CIR = 0;
    int32_t current_LNS = 0;
    int32_t current_TMAP = 0;
    int32_t deltaBuffer = 5;
    // Kept and stored with the container; no growth step reads it.
    int32_t deltaBuffer2 = 20;

private:
    // Reset the record at the kind's count as a clear would and count it handed out: a frame touches
    // only the records it writes, where a clear of every record written last frame would fetch each
    // one again only to reset it.
    void FreshenDGEO();
    void FreshenCIR();
    void FreshenLNS();
    void FreshenTMAP();

    // Per kind, the records [0, fresh) were handed out or committed since the last clear and are not
    // reset again. Only the record at the count is ever reset, so records read back by a load, all
    // below it, stay as read.
    int32_t m_freshDGEO = 0;
    int32_t m_freshCIR = 0;
    int32_t m_freshLNS = 0;
    int32_t m_freshTMAP = 0;
};

// Script tables of the records, made by the script globals "CreateBRECT_C" and the like; each
// returns the table's stack index, or -1 without pushing anything for a null record.
int PushBRECT_C(lua_State* state, const BRECT_C* record);
int PushCIR_C(lua_State* state, const CIR_C* record);
int PushLNS_C(lua_State* state, const LNS_C* record);
int PushDGEO_C(lua_State* state, const DGEO_C* record);
int PushTMAP_C(lua_State* state, const TMAP_C* record);
int PushTMAP_DATA(lua_State* state, const TMAP_DATA* record);
int PushTMAP_DATA_BASE(lua_State* state, const TMAP_DATA_BASE* record);

}  // namespace Collision2D
