// Contact records and the per-object result container. Each kind of contact has a buffer of
// preconstructed records reused from frame to frame: a test fills the record at the kind's count and
// commits it, and a full buffer grows in fixed steps. Records [0, count) are this frame's contacts, in
// the order the tests found them.
#pragma once

#include <cstdint>

#include "collision/Collision_Containers.h"
#include "collision/Collision_Rect.h"
#include "core/Core_StoredFields.h"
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
    // The stored fields in stream order, walked by Save and Load (core/Core_StoredFields.h).
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk) {
        return walk(o.id) && walk(o.contactPosition) && walk(o.contactOrientation) && walk(o.penetrationDistance);
    }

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
    // The stored fields after the contact's, in stream order: each point with its normal and the
    // user ids of the shapes met there, then the count of points and the user id.
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk) {
        if (!COLLISION_C::WalkStored(o, walk)) return false;
        for (int k = 0; k < kMaxPoints; ++k)
            if (!walk(o.contactPoint[k]) || !walk(o.normal[k]) || !walk(o.myCircleUserId[k]) ||
                !walk(o.myLineSegmentUserId[k]))
                return false;
        // Readers index the contact arrays by the count of points.
        return walk(Core::Within(o.numberOfIntersectedPoints, 0, kMaxPoints)) && walk(o.userId);
    }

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
class DGEO_C : public COLLISION_C {
public:
    static constexpr int64_t kMinStoredSize = COLLISION_C::kStoredSize + 5 * 4;
    // Stored by hand beside the contact's fields: the records up to the count, not the buffer
    // the list holds; no walk of the contact's alone stands for it.
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk) = delete;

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
    // Drops the sub-records committed so far: both lists start again (what they wrote stays reached).
    void RestartSubRecords() {
        currentLineSegmentsNumber = 0;
        currentCirclesNumber = 0;
    }

    // Each list's count and buffer, and its sub-record j, 0 <= j < the buffer: those below the count
    // are this contact's.
    int32_t GetCurrentLineSegmentsNumber() const { return currentLineSegmentsNumber; }
    int32_t GetBufferLineSegments() const { return buffer_LineSegments; }
    const LNS_C& GetLineSegment(int32_t j) const { return lineSegments[static_cast<size_t>(j)]; }
    int32_t GetCurrentCirclesNumber() const { return currentCirclesNumber; }
    int32_t GetBufferCircles() const { return buffer_Circles; }
    const CIR_C& GetCircle(int32_t j) const { return circles[static_cast<size_t>(j)]; }
    int32_t GetDeltaBuffer() const { return deltaBuffer; }

private:
    friend class CollisionResults;
    // Back to what a clear leaves: the own-shape ids of entry 0 of every sub-record the lists wrote
    // unset, and both lists empty.
    void Reset();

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
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk) {
        return walk(o.id) && walk(o.cellX) && walk(o.cellY) && walk(o.collisionSide) && walk(o.hotSpotIndex);
    }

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
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk) {
        return TMAP_DATA_BASE::WalkStored(o, walk) && walk(o.position) && walk(o.normal) && walk(o.zAngle);
    }

    Math::Point2D position;
    Math::Vector2D normal;
    float zAngle = 0.0f;
};

// A contact with a tile map: the cells entered and the cells touched.
class TMAP_C : public COLLISION_C {
public:
    static constexpr int64_t kMinStoredSize = COLLISION_C::kStoredSize + 5 * 4;
    // Stored by hand beside the contact's fields: the records up to the count, not the buffer
    // the list holds; no walk of the contact's alone stands for it.
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk) = delete;

    TMAP_C();
    void Save(Core::File& file) const override;
    void Load(Core::File& file) override;

    void NextNewEntry();
    void NextStaticEntry();
    void AddNewEntry(const TMAP_DATA& entry);
    void AddStaticEntry(const TMAP_DATA_BASE& entry);

    uint32_t GetCurrentNewIdsNumber() const { return currentNewIdsNumber; }
    uint32_t GetCurrentStaticIdsNumber() const { return currentStaticIdsNumber; }
    uint32_t GetBufferNewIds() const { return buffer_NewIds; }
    uint32_t GetBufferStaticIds() const { return buffer_StaticIds; }
    uint32_t GetDeltaBuffer() const { return deltaBuffer; }
    // Entry i, i below the list's buffer: those below the count are this contact's.
    const TMAP_DATA& GetNewEntry(uint32_t i) const { return newEntries[i]; }
    const TMAP_DATA_BASE& GetStaticEntry(uint32_t i) const { return staticEntries[i]; }

private:
    friend class CollisionResults;
    // Back to what a clear leaves: both lists empty.
    void Reset() {
        currentNewIdsNumber = 0;
        currentStaticIdsNumber = 0;
    }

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
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk) {
        return walk(o.id) && walk(o.rectangleIntersection) && walk(o.contactPosition) && walk(o.contactOrientation);
    }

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
        if (current_DGEO >= m_freshDGEO) FreshenDGEO(current_DGEO);
        return dgeoRecords[static_cast<size_t>(current_DGEO)];
    }
    CIR_C& CurrentCIR() {
        if (current_CIR >= m_freshCIR) FreshenCIR(current_CIR);
        return cirRecords[static_cast<size_t>(current_CIR)];
    }
    LNS_C& CurrentLNS() {
        if (current_LNS >= m_freshLNS) FreshenLNS(current_LNS);
        return lnsRecords[static_cast<size_t>(current_LNS)];
    }
    TMAP_C& CurrentTMAP() {
        if (current_TMAP >= m_freshTMAP) FreshenTMAP(current_TMAP);
        return tmapRecords[static_cast<size_t>(current_TMAP)];
    }

    void NextBRECT();
    void NextDGEO();
    void NextCIR();
    void NextLNS();
    void NextTMAP();

    // Every count back to 0; buffers and their lengths stay. What the clear resets (own-shape user
    // ids unset, no contact points, empty sub-lists; nothing of a BRECT_C) is reset in each record
    // only when the record is first reached after the clear, by a hand-out, a commit or a read, so a
    // frame touches only the records it writes. Every reader sees each record as the clear left it,
    // or as written since.
    void Clear();
    // True when any kind holds a record this frame.
    bool HasRecords() const {
        return current_BRECT || current_DGEO || current_CIR || current_LNS || current_TMAP;
    }

    // This frame's records of each kind.
    int32_t GetBRECTCount() const { return current_BRECT; }
    int32_t GetDGEOCount() const { return current_DGEO; }
    int32_t GetCIRCount() const { return current_CIR; }
    int32_t GetLNSCount() const { return current_LNS; }
    int32_t GetTMAPCount() const { return current_TMAP; }
    // The records held of each kind (always more than the count).
    int32_t GetBRECTBuffer() const { return buffer_BRECT; }
    int32_t GetDGEOBuffer() const { return buffer_DGEO; }
    int32_t GetCIRBuffer() const { return buffer_CIR; }
    int32_t GetLNSBuffer() const { return buffer_LNS; }
    int32_t GetTMAPBuffer() const { return buffer_TMAP; }
    int32_t GetDeltaBuffer() const { return deltaBuffer; }
    int32_t GetDeltaBuffer2() const { return deltaBuffer2; }

    // Record i of a kind, 0 <= i < the kind's buffer: below the count, this frame's contacts; past
    // it, spare records as the last clear left them.
    const BRECT_C& GetBRECT(int32_t i) const { return brectRecords[static_cast<size_t>(i)]; }
    const DGEO_C& GetDGEO(int32_t i) const {
        return i < m_freshDGEO ? dgeoRecords[static_cast<size_t>(i)] : FreshenDGEO(i);
    }
    const CIR_C& GetCIR(int32_t i) const { return i < m_freshCIR ? cirRecords[static_cast<size_t>(i)] : FreshenCIR(i); }
    const LNS_C& GetLNS(int32_t i) const { return i < m_freshLNS ? lnsRecords[static_cast<size_t>(i)] : FreshenLNS(i); }
    const TMAP_C& GetTMAP(int32_t i) const {
        return i < m_freshTMAP ? tmapRecords[static_cast<size_t>(i)] : FreshenTMAP(i);
    }
    // A committed record's owner, which is never stored (a load sets it again).
    void SetBRECTOwner(int32_t i, void* owner) { brectRecords[static_cast<size_t>(i)].owner = owner; }
    void SetDGEOOwner(int32_t i, void* owner) { FreshenDGEO(i).owner = owner; }

    void Save(Core::File& file) const;
    // Reads into a scratch container and takes it only when the whole form reads back.
    void Load(Core::File& file);

private:
    // The record at i of the kind, after the records from the first one not reached since the clear
    // up to it were reset as the clear resets them: a frame touches only the records it reaches,
    // where a clear of every record written last frame would fetch each one again only to reset it.
    DGEO_C& FreshenDGEO(int32_t i) const;
    CIR_C& FreshenCIR(int32_t i) const;
    LNS_C& FreshenLNS(int32_t i) const;
    TMAP_C& FreshenTMAP(int32_t i) const;

    // The reset that the clear owes them reaches the records lazily, from readers that are const.
    mutable Vector<BRECT_C> brectRecords;
    mutable Vector<DGEO_C> dgeoRecords;
    mutable Vector<CIR_C> cirRecords;
    mutable Vector<LNS_C> lnsRecords;
    mutable Vector<TMAP_C> tmapRecords;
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

    // Per kind, the records [0, fresh) were reached since the last clear and are not reset again.
    // A load leaves it at the count, so the records read back, all below it, stay as read.
    mutable int32_t m_freshDGEO = 0;
    mutable int32_t m_freshCIR = 0;
    mutable int32_t m_freshLNS = 0;
    mutable int32_t m_freshTMAP = 0;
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
