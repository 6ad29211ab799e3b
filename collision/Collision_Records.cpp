/*
 * Fills, resets, saves and loads the contact records a dynamic object gathers in a frame. A test
 * writes into the spare record at a kind's count, a Next call commits it, and the shared commit
 * rule grows the buffer so another spare exists. Clearing only zeroes counts and marks; a DGEO,
 * CIR, LNS or TMAP record is reset later, when it is first reached. Saving writes the records
 * below each count, and loading of the containers checks sizes against fixed bounds and the bytes
 * left, building a scratch object that replaces the target only on success.
 */
#include "collision/Collision_Records.h"

#include <algorithm>
#include <utility>

#include "core/Core_File.h"
#include "core/Core_StoredFields.h"
#include "math/Math_StoredFields.h"

namespace Collision2D {

namespace {

// The commit rule shared by every buffer: the count grows by one, and a buffer the count has reached
// grows by the step, so the record at the new count always exists.
template <class Record, class Count>
void Commit(Count& count, Count& buffer, Vector<Record>& records, Count step) {
    ++count;
    // With a count of 4, a buffer of 5 and a step of 5, a commit makes the count 5, which reaches
    // the buffer, so the buffer and the vector both go to 10 and record 5 exists.
    if (count >= buffer) {
        buffer += step;
        records.resize(static_cast<size_t>(buffer));
    }
}

// Reads a stored buffer size and count: 1 <= buffer <= maximum, 0 <= count < buffer, and the count's
// records must still be in the stream.
template <class Count>
bool ReadBufferAndCount(Core::File& file, Count& buffer, Count& count, int32_t maximum, int64_t recordSize) {
    // Both values go through locals, so a refused pair leaves the caller's buffer and count as
    // they were.
    Count b = 0, c = 0;
    if (!file.ReadValue(b) || !file.ReadValue(c)) return false;
    const int64_t b64 = static_cast<int64_t>(b), c64 = static_cast<int64_t>(c);
    // The 64-bit arithmetic keeps the product from overflowing. A count equal to the buffer is
    // refused because no spare record would be left to hand out. Three records of 124 bytes need
    // at least 372 bytes remaining, which is tested before the caller allocates anything.
    if (b64 < 1 || b64 > maximum || c64 < 0 || c64 >= b64 || c64 * recordSize > file.Remaining()) {
        file.SetFailed();
        return false;
    }
    buffer = b;
    count = c;
    return true;
}

// A step below 1 must not get in: Commit would then leave the buffer no larger than the count, and
// the next spare record would not exist.
template <class Count>
bool ReadGrowthStep(Core::File& file, Count& step) {
    Count s = 0;
    if (!file.ReadValue(s)) return false;
    if (static_cast<int64_t>(s) < 1 || static_cast<int64_t>(s) > kMaxStoredGrowthStep) {
        file.SetFailed();
        return false;
    }
    step = s;
    return true;
}

}  // namespace

void COLLISION_C::Save(Core::File& file) const { Core::SaveFields<Math::MathCodec>(file, *this); }

void COLLISION_C::Load(Core::File& file) {
    // The owner is a run-time pointer outside the stored fields, so after a successful read the
    // one held before no longer belongs to this record. Whoever loads has to set it again.
    if (Core::LoadFields<Math::MathCodec>(file, *this)) owner = nullptr;
}

ShapeContact_C::ShapeContact_C() {
    // The two id arrays have no initialisers in the class, so they must be filled here.
    for (int k = 0; k < kMaxPoints; ++k) {
        myCircleUserId[k] = kUnsetUserId;
        myLineSegmentUserId[k] = kUnsetUserId;
    }
}

// The points and normals keep their old values; with the count of points at 0, readers that go by
// it do not see them.
void ShapeContact_C::ResetUserIds() {
    for (int k = 0; k < kMaxPoints; ++k) {
        myCircleUserId[k] = kUnsetUserId;
        myLineSegmentUserId[k] = kUnsetUserId;
    }
    numberOfIntersectedPoints = 0;
}

void ShapeContact_C::Save(Core::File& file) const { Core::SaveFields<Math::MathCodec>(file, *this); }

void ShapeContact_C::Load(Core::File& file) {
    if (Core::LoadFields<Math::MathCodec>(file, *this)) owner = nullptr;
}

DGEO_C::DGEO_C() : lineSegments(5), circles(5) {}

void DGEO_C::NextLineSegment() {
    Commit(currentLineSegmentsNumber, buffer_LineSegments, lineSegments, deltaBuffer);
    // The mark only rises here, so it survives a restart of the list: after 3 commits, a restart
    // and 1 more commit, the count is 1 but the mark stays 3, and a reset still covers all three
    // sub-records.
    lineSegmentsReached = std::max(lineSegmentsReached, currentLineSegmentsNumber);
}

void DGEO_C::NextCircle() {
    Commit(currentCirclesNumber, buffer_Circles, circles, deltaBuffer);
    circlesReached = std::max(circlesReached, currentCirclesNumber);
}

void DGEO_C::Save(Core::File& file) const {
    // The qualified call writes just the base fields; a virtual call would come back to this
    // method.
    COLLISION_C::Save(file);
    file.WriteValue(buffer_LineSegments);
    file.WriteValue(currentLineSegmentsNumber);
    for (int32_t i = 0; i < currentLineSegmentsNumber; ++i) lineSegments[static_cast<size_t>(i)].Save(file);
    file.WriteValue(buffer_Circles);
    file.WriteValue(currentCirclesNumber);
    for (int32_t i = 0; i < currentCirclesNumber; ++i) circles[static_cast<size_t>(i)].Save(file);
    file.WriteValue(deltaBuffer);
}

void DGEO_C::Load(Core::File& file) {
    // Every early return below drops this scratch record, so a failed load leaves the target
    // untouched, though the file has already been read past.
    DGEO_C loaded;
    loaded.COLLISION_C::Load(file);
    if (file.Failed()) return;
    if (!ReadBufferAndCount(file, loaded.buffer_LineSegments, loaded.currentLineSegmentsNumber,
                            kMaxStoredSubRecordBuffer, LNS_C::kStoredSize)) {
        return;
    }
    // The whole buffer is built, not just the stored records, because the spare ones above the
    // count must exist too.
    loaded.lineSegments.assign(static_cast<size_t>(loaded.buffer_LineSegments), LNS_C());
    for (int32_t i = 0; i < loaded.currentLineSegmentsNumber; ++i) loaded.lineSegments[static_cast<size_t>(i)].Load(file);
    if (file.Failed()) return;
    if (!ReadBufferAndCount(file, loaded.buffer_Circles, loaded.currentCirclesNumber, kMaxStoredSubRecordBuffer,
                            CIR_C::kStoredSize)) {
        return;
    }
    loaded.circles.assign(static_cast<size_t>(loaded.buffer_Circles), CIR_C());
    for (int32_t i = 0; i < loaded.currentCirclesNumber; ++i) loaded.circles[static_cast<size_t>(i)].Load(file);
    if (file.Failed() || !ReadGrowthStep(file, loaded.deltaBuffer)) return;
    // The marks are not in the stream. Setting them to the counts lets a later reset reach the
    // sub-records just read.
    loaded.lineSegmentsReached = loaded.currentLineSegmentsNumber;
    loaded.circlesReached = loaded.currentCirclesNumber;
    *this = std::move(loaded);
}

void TMAP_DATA_BASE::Save(Core::File& file) const { Core::SaveFields<Math::MathCodec>(file, *this); }

void TMAP_DATA_BASE::Load(Core::File& file) { Core::LoadFields<Math::MathCodec>(file, *this); }

void TMAP_DATA::Save(Core::File& file) const { Core::SaveFields<Math::MathCodec>(file, *this); }

void TMAP_DATA::Load(Core::File& file) { Core::LoadFields<Math::MathCodec>(file, *this); }

TMAP_C::TMAP_C() : newEntries(20), staticEntries(20) {}

void TMAP_C::NextNewEntry() { Commit(currentNewIdsNumber, buffer_NewIds, newEntries, deltaBuffer); }
void TMAP_C::NextStaticEntry() { Commit(currentStaticIdsNumber, buffer_StaticIds, staticEntries, deltaBuffer); }

void TMAP_C::AddNewEntry(const TMAP_DATA& entry) {
    // The commit comes first, so the entry lands one below the new count: the first entry raises
    // the count to 1 and goes to index 0.
    NextNewEntry();
    newEntries[currentNewIdsNumber - 1] = entry;
}

void TMAP_C::AddStaticEntry(const TMAP_DATA_BASE& entry) {
    NextStaticEntry();
    staticEntries[currentStaticIdsNumber - 1] = entry;
}

void TMAP_C::Save(Core::File& file) const {
    COLLISION_C::Save(file);
    // Here the step and both counts and buffers precede all entries, unlike DGEO_C, which puts its
    // step last. Load depends on this order.
    file.WriteValue(deltaBuffer);
    file.WriteValue(currentNewIdsNumber);
    file.WriteValue(currentStaticIdsNumber);
    file.WriteValue(buffer_NewIds);
    file.WriteValue(buffer_StaticIds);
    for (uint32_t i = 0; i < currentNewIdsNumber; ++i) newEntries[i].Save(file);
    for (uint32_t i = 0; i < currentStaticIdsNumber; ++i) staticEntries[i].Save(file);
}

void TMAP_C::Load(Core::File& file) {
    TMAP_C loaded;
    loaded.COLLISION_C::Load(file);
    uint32_t step = 0, newCount = 0, staticCount = 0, newBuffer = 0, staticBuffer = 0;
    file.ReadValue(step);
    file.ReadValue(newCount);
    file.ReadValue(staticCount);
    file.ReadValue(newBuffer);
    file.ReadValue(staticBuffer);
    // One test covers the five reads above, before their values are used.
    if (file.Failed()) return;
    const auto max = static_cast<uint32_t>(kMaxStoredRecordBuffer);
    // Both lists are weighed together against the bytes left: 2 new and 3 static entries need 2 *
    // 37 + 3 * 17 = 125 bytes.
    if (step < 1 || step > static_cast<uint32_t>(kMaxStoredGrowthStep) || newBuffer < 1 || newBuffer > max ||
        staticBuffer < 1 || staticBuffer > max || newCount >= newBuffer || staticCount >= staticBuffer ||
        static_cast<int64_t>(newCount) * TMAP_DATA::kStoredSize +
                static_cast<int64_t>(staticCount) * TMAP_DATA_BASE::kStoredSize >
            file.Remaining()) {
        file.SetFailed();
        return;
    }
    loaded.deltaBuffer = step;
    loaded.currentNewIdsNumber = newCount;
    loaded.currentStaticIdsNumber = staticCount;
    loaded.buffer_NewIds = newBuffer;
    loaded.buffer_StaticIds = staticBuffer;
    loaded.newEntries.assign(newBuffer, TMAP_DATA());
    loaded.staticEntries.assign(staticBuffer, TMAP_DATA_BASE());
    for (uint32_t i = 0; i < newCount; ++i) loaded.newEntries[i].Load(file);
    for (uint32_t i = 0; i < staticCount; ++i) loaded.staticEntries[i].Load(file);
    if (file.Failed()) return;
    *this = std::move(loaded);
}

void BRECT_C::Save(Core::File& file) const { Core::SaveFields<Math::MathCodec>(file, *this); }

void BRECT_C::Load(Core::File& file) {
    if (Core::LoadFields<Math::MathCodec>(file, *this)) owner = nullptr;
}

// These lengths must match the initial buffer values in the class, since Commit compares counts
// with those values and not with the vector's length.
CollisionResults::CollisionResults()
    : brectRecords(5), dgeoRecords(5), cirRecords(5), lnsRecords(5), tmapRecords(20) {}

void CollisionResults::NextBRECT() { Commit(current_BRECT, buffer_BRECT, brectRecords, deltaBuffer); }
void CollisionResults::NextDGEO() {
    // A record may be committed without having been handed out. Resetting it first keeps a
    // previous frame's contents from counting as a contact, and keeps the fresh mark from falling
    // below the count.
    if (current_DGEO >= m_freshDGEO) FreshenDGEO(current_DGEO);
    Commit(current_DGEO, buffer_DGEO, dgeoRecords, deltaBuffer);
}
void CollisionResults::NextCIR() {
    if (current_CIR >= m_freshCIR) FreshenCIR(current_CIR);
    Commit(current_CIR, buffer_CIR, cirRecords, deltaBuffer);
}
void CollisionResults::NextLNS() {
    if (current_LNS >= m_freshLNS) FreshenLNS(current_LNS);
    Commit(current_LNS, buffer_LNS, lnsRecords, deltaBuffer);
}
void CollisionResults::NextTMAP() {
    if (current_TMAP >= m_freshTMAP) FreshenTMAP(current_TMAP);
    Commit(current_TMAP, buffer_TMAP, tmapRecords, deltaBuffer);
}

namespace {

// The own-shape ids of the sub-records a list wrote since the record was last reset (those below
// its reach); never past the buffer or the sub-records held.
template <class Record>
void ResetFirstUserIds(Vector<Record>& subRecords, int32_t reached, int32_t buffer) {
    // The mark can stand one above the count, for a sub-record handed out but not committed; the
    // limits keep the loop inside the vector whatever the two numbers are.
    const int64_t written = std::min<int64_t>(reached, buffer);
    const auto n = static_cast<size_t>(std::clamp<int64_t>(written, 0, static_cast<int64_t>(subRecords.size())));
    for (size_t s = 0; s < n; ++s) {
        // Just entry 0 of each id array is unset; entries 1 to 3 stay, whereas ResetUserIds covers
        // all four.
        subRecords[s].myLineSegmentUserId[0] = kUnsetUserId;
        subRecords[s].myCircleUserId[0] = kUnsetUserId;
    }
}

// Resets records[fresh, i] with reset, moves fresh past i and returns record i.
template <class Record, class Reset>
Record& Freshened(Vector<Record>& records, int32_t& fresh, int32_t i, Reset reset) {
    // With fresh at 2 and i at 4, records 2, 3 and 4 are reset and fresh becomes 5. With i below
    // fresh nothing is reset, so written data survives. The index must be below the buffer.
    for (; fresh <= i; ++fresh) reset(records[static_cast<size_t>(fresh)]);
    return records[static_cast<size_t>(i)];
}

}  // namespace

void DGEO_C::Reset() {
    // The ids go first, because the marks that say how far to reach are zeroed below.
    ResetFirstUserIds(circles, circlesReached, buffer_Circles);
    ResetFirstUserIds(lineSegments, lineSegmentsReached, buffer_LineSegments);
    currentCirclesNumber = 0;
    currentLineSegmentsNumber = 0;
    circlesReached = 0;
    lineSegmentsReached = 0;
}

// Const, yet it changes a record and the mark through mutable members, so even a plain read of a
// spare record can write to the container.
DGEO_C& CollisionResults::FreshenDGEO(int32_t i) const {
    return Freshened(dgeoRecords, m_freshDGEO, i, [](DGEO_C& r) { r.Reset(); });
}

CIR_C& CollisionResults::FreshenCIR(int32_t i) const {
    return Freshened(cirRecords, m_freshCIR, i, [](CIR_C& r) { r.ResetUserIds(); });
}

LNS_C& CollisionResults::FreshenLNS(int32_t i) const {
    return Freshened(lnsRecords, m_freshLNS, i, [](LNS_C& r) { r.ResetUserIds(); });
}

TMAP_C& CollisionResults::FreshenTMAP(int32_t i) const {
    return Freshened(tmapRecords, m_freshTMAP, i, [](TMAP_C& r) { r.Reset(); });
}

void CollisionResults::Clear() {
    current_BRECT = 0;
    current_DGEO = 0;
    current_CIR = 0;
    current_LNS = 0;
    current_TMAP = 0;
    // A mark of 0 makes every record of the kind due for a reset again; without it, old contents
    // would be handed out as new.
    m_freshDGEO = 0;
    m_freshCIR = 0;
    m_freshLNS = 0;
    m_freshTMAP = 0;
}

namespace {

template <class Record>
void SaveKind(Core::File& file, int32_t buffer, int32_t count, const Vector<Record>& records) {
    file.WriteValue(buffer);
    file.WriteValue(count);
    // No reset can be pending for these records, since the fresh mark is never below the count.
    for (int32_t i = 0; i < count; ++i) records[static_cast<size_t>(i)].Save(file);
}

template <class Record>
bool LoadKind(Core::File& file, int32_t& buffer, int32_t& count, Vector<Record>& records, int64_t minRecordSize) {
    if (!ReadBufferAndCount(file, buffer, count, kMaxStoredRecordBuffer, minRecordSize)) return false;
    // Emptying the vector first makes the resize build each record anew instead of keeping those
    // already there.
    records.clear();
    records.resize(static_cast<size_t>(buffer));
    for (int32_t i = 0; i < count && !file.Failed(); ++i) records[static_cast<size_t>(i)].Load(file);
    return !file.Failed();
}

}  // namespace

void CollisionResults::Save(Core::File& file) const {
    SaveKind(file, buffer_BRECT, current_BRECT, brectRecords);
    SaveKind(file, buffer_DGEO, current_DGEO, dgeoRecords);
    SaveKind(file, buffer_CIR, current_CIR, cirRecords);
    SaveKind(file, buffer_LNS, current_LNS, lnsRecords);
    SaveKind(file, buffer_TMAP, current_TMAP, tmapRecords);
    file.WriteValue(deltaBuffer);
    file.WriteValue(deltaBuffer2);
}

void CollisionResults::Load(Core::File& file) {
    CollisionResults loaded;
    // The kinds must be read in the order Save writes them, and the first failure stops the chain.
    // DGEO and TMAP records vary in length, so their check uses the least size, 20 + 5 * 4 = 40
    // bytes; their own loads check the lists inside.
    if (!LoadKind(file, loaded.buffer_BRECT, loaded.current_BRECT, loaded.brectRecords, BRECT_C::kStoredSize) ||
        !LoadKind(file, loaded.buffer_DGEO, loaded.current_DGEO, loaded.dgeoRecords, DGEO_C::kMinStoredSize) ||
        !LoadKind(file, loaded.buffer_CIR, loaded.current_CIR, loaded.cirRecords, CIR_C::kStoredSize) ||
        !LoadKind(file, loaded.buffer_LNS, loaded.current_LNS, loaded.lnsRecords, LNS_C::kStoredSize) ||
        !LoadKind(file, loaded.buffer_TMAP, loaded.current_TMAP, loaded.tmapRecords, TMAP_C::kMinStoredSize) ||
        !ReadGrowthStep(file, loaded.deltaBuffer) || !file.ReadValue(loaded.deltaBuffer2)) {
        file.SetFailed();
        return;
    }
    *this = std::move(loaded);
    // The scratch container's marks are still 0 and were taken over with it. Left so, the first
    // read of a loaded record would reset it, emptying for instance the sub-lists of a DGEO
    // record.
    m_freshDGEO = current_DGEO;
    m_freshCIR = current_CIR;
    m_freshLNS = current_LNS;
    m_freshTMAP = current_TMAP;
}

}  // namespace Collision2D
