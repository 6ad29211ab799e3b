/*
 * Places a moving collision body in the world once per frame and keeps what the later collision
 * tests read. Update fetches the frame from the shared actor, derives the motion from the old and
 * current pose, picks flip variants, then fills the rectangles and world shapes; FinishFrame then
 * makes the current pose the old one. Whatever alters the pose, motion, centre or frame must also
 * call stepCache.Forget, or tests would read shapes of a former step. The old, current and work
 * lists of a shape kind have one length, so one index addresses all three. Save, Load and copying
 * share one field walk, which leaves out actor, centre and world shapes, so a loaded object needs
 * its centre first and then AttachLoadedActor.
 */
#include "collision/Collision_DynamicObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/Core_File.h"
#include "core/Core_StoredFields.h"
#include "math/Math_Common.h"
#include "math/Math_Matrix3.h"
#include "math/Math_StoredFields.h"

namespace Collision2D {

namespace {

// p -> P + c + R(a)(p - c): the object's transform at a pose, built as T(P + c) R(a) T(-c), with R(a)
// the rotation given.
Math::Matrix3 PoseMatrix(const Math::Vector2D& position, const Math::Vector2D& centre, const Math::Matrix3& rotation) {
    // The factors apply right to left, so the centre is brought to the origin, turned there and
    // carried out again. A local point equal to the centre lands on position + centre at any
    // angle: position (10, 0) and centre (2, 0) put it at (12, 0).
    return Math::Matrix3::Translation(position + centre) * rotation * Math::Matrix3::Translation(-centre);
}

// WorldRectangle with the rotation by the angle made by rotation(angle) when it is needed.
template <class Rotation>
void TurnedRectangle(const LudRect& local, LudRect& out, float x, float y, float angle, Rotation rotation) {
    // The comparison is exact, so an angle such as 720 or -360 takes the matrix path and may pick
    // up rounding.
    if (angle == 0.0f || angle == 360.0f) {
        out = local;
    } else {
        // The reference may point into a cache owned by the caller; it holds for the loop because
        // no other rotation is requested meanwhile.
        const Math::Matrix3& turn = rotation(angle);
        const Math::Point2D corners[4] = {
            Math::Point2D(local.right, local.top), Math::Point2D(local.left, local.top),
            Math::Point2D(local.left, local.bottom), Math::Point2D(local.right, local.bottom)};
        float minX = 99999.0f, minY = 99999.0f, maxX = -99999.0f, maxY = -99999.0f;
        for (const Math::Point2D& corner : corners) {
            const Math::Point2D p = turn * corner;
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
        // Bottom takes the smallest y and top the largest, so a turned rectangle has bottom <=
        // top. A local one of left 0, right 4, bottom 0, top 2 turned by 180 degrees spans -4..0
        // by -2..0, up to rounding, and placing it at (10, 10) gives 6..10 by 8..10.
        out.left = minX;
        out.bottom = minY;
        out.right = maxX;
        out.top = maxY;
    }
    // The offset is added after the turn, which makes the local origin the pivot; adding it
    // earlier would swing the rectangle around the world origin.
    out.top += y;
    out.bottom += y;
    out.left += x;
    out.right += x;
}

// The step count of a frame's motion: a unit of travel and a degree of turn count alike.
int32_t StepCount(const Math::Vector2D& displacement, float rotationDelta) {
    // Adding a half before the cast below rounds to the nearest count. A displacement of (3, 4)
    // gives 5.5 and a turn of 7.2 degrees gives 7.7, so the larger yields 7 steps if the maximum
    // allows it.
    const float travel = displacement.Length() + 0.5f;
    const float turn = std::fabs(rotationDelta) + 0.5f;
    const float larger = std::max(travel, turn);
    // The configured bound is a changeable global, so it is raised to at least 1 here; TakeMotion
    // divides by the result.
    const int32_t maximum = std::max(1, MaximumInterpolationValue);
    if (!(larger < static_cast<float>(maximum))) return maximum;  // also NaN
    // The cast comes after the bound test because converting a float outside the int32_t range is
    // undefined.
    const auto steps = static_cast<int32_t>(larger);
    // An object at rest has 0.5 here, which truncates to 0, and still gets one step.
    return steps < 1 ? 1 : steps;
}

// The field types of the stored form beyond the math ones (a rectangle walks its own fields).
struct StoredCodec : Math::MathCodec {
    using MathCodec::Read;
    using MathCodec::Write;
    // The table's last entry (z 255) is not stored and reads back false.
    using CanCollideTable = std::array<uint8_t, DynamicObject::kCanCollideEntries>;
    static void Write(Core::File& file, const CanCollideTable& table) {
        file.Write(table.data(), DynamicObject::kStoredCanCollideEntries);
    }
    static bool Read(Core::File& file, CanCollideTable& table) {
        table = {};
        return file.Read(table.data(), DynamicObject::kStoredCanCollideEntries);
    }
    // The capacity, the count and the count's slots.
    static void Write(Core::File& file, const DynamicObject::CandidateList& list) {
        file.WriteValue(list.capacity);
        file.WriteValue(list.count);
        for (int32_t i = 0; i < list.count; ++i) file.WriteValue(list.slots[static_cast<size_t>(i)]);
    }
    static bool Read(Core::File& file, DynamicObject::CandidateList& list) {
        if (!file.ReadValue(list.capacity) || !file.ReadValue(list.count)) return false;
        // The list always keeps a free entry: 0 <= count < capacity.
        if (list.capacity < 1 || list.capacity > DynamicObject::kMaxStoredCandidateCapacity || list.count < 0 ||
            list.count >= list.capacity || static_cast<int64_t>(list.count) * 4 > file.Remaining()) {
            // The count must be below the capacity and its slots must fit in the bytes left, four
            // each, so a corrupt count fails before memory is requested for it. With capacity 5, a
            // count of 4 needs 16 bytes and a count of 5 is refused.
            file.SetFailed();
            return false;
        }
        // Only the used entries are allocated, so the vector can be shorter than the capacity;
        // AddCandidate tests the vector's real size for that reason.
        list.slots.assign(static_cast<size_t>(list.count), 0);
        for (int32_t& slot : list.slots) {
            if (!file.ReadValue(slot)) return false;
            if (slot < 1 || slot > kMaxDynamicObjectSlot) {
                file.SetFailed();
                return false;
            }
        }
        return true;
    }
    static void Write(Core::File& file, const CollisionResults& results) { results.Save(file); }
    static bool Read(Core::File& file, CollisionResults& results) {
        results.Load(file);
        return !file.Failed();
    }
};

bool WithinSelectionBound(int32_t count) { return count >= 0 && count <= DynamicObject::kMaxStoredSelectionEntries; }

}  // namespace

// The matrix lives in this function so that the reference returned by the lambda outlasts its use.
// There is no object here whose rotation memo could serve, so each turned call computes a new
// matrix.
void WorldRectangle(const LudRect& local, LudRect& out, float x, float y, float angle) {
    Math::Matrix3 rotation;
    TurnedRectangle(local, out, x, y, angle, [&](float degrees) -> const Math::Matrix3& {
        rotation = Math::Matrix3::Rotation(degrees);
        return rotation;
    });
}

DynamicObject::DynamicObject() {
    m_kind = KindDynamicObject;
    // The size matches the list's initial capacity of 5, so the first five candidates need no
    // allocation.
    candidates.slots.assign(static_cast<size_t>(kCandidateGrowthStep), 0);
}

// The vector of slots stays empty although the capacity reads 5; the first AddCandidate allocates
// it if Load has not.
DynamicObject::DynamicObject(bool) { m_kind = KindDynamicObject; }

// The centre is copied in the initializer list because the stored walk does not carry it, while
// the copied positions are relative to it.
DynamicObject::DynamicObject(const DynamicObject& o) : MainCollisionObject(o), Core::Base(), center(o.center) {
    m_kind = KindDynamicObject;
    StoredExtras unused;
    Core::CopyWalkedFields(o, *this, [&unused](auto& self, auto& walk) { return WalkStored(self, walk, unused); });
    // The copy starts on animation 0, frame 0, whatever frame the source has current. The copied
    // animation and frame indices take effect at the copy's next Update.
    AddCollisionData(o.actor, 0, 0);
}

DynamicObject::~DynamicObject() {
    // The actor and its frame are shared, so the pointers are dropped and nothing is deleted
    // through them.
    actor = nullptr;
    currentFrame = nullptr;
}

DynamicObject* DynamicObject::Clone() const { return LUD_NEW DynamicObject(*this); }

void DynamicObject::AddCollisionData(CollisionActor* newActor, int animation, int frame) {
    AttachActor(newActor, animation, frame);
}

namespace {

// Appends one world entry to each of the three lists for every shape the storage frame holds.
template <class Holder, class Shape>
void AppendStorage(const OwnedVector<Holder>& shapes, Vector<Shape>& old, Vector<Shape>& current, Vector<Shape>& work) {
    // The three lists grow together, which keeps their lengths equal. The unflipped local shapes
    // only fill the entries until PlaceWorldShapes writes the old and current ones.
    for (const auto& e : shapes) {
        old.push_back(e->variants[NoFlip]);
        current.push_back(e->variants[NoFlip]);
        work.push_back(e->variants[NoFlip]);
    }
}

}  // namespace

// World entries are appended, so attaching a second time without ClearWorldShapes lengthens the
// lists. With a null actor the frame becomes null, the lists and rectangles stay as they are, and
// no storage frames are returned.
DynamicObject::StorageFrames DynamicObject::AttachActor(CollisionActor* newActor, int animation, int frame) {
    stepCache.Forget();
    actor = newActor;
    currentFrame = actor ? actor->GetFrame(animation, frame) : nullptr;
    if (currentFrame) {
        const LudRect& rect = currentFrame->GetBoundingRectangle(NoFlip);
        // These are still local, unflipped and unmoved rectangles; PlaceRectangles later
        // overwrites the first three with placed ones.
        previousRectangle = rect;
        currentRectangle = rect;
        sweptRectangle = rect;
        workingRectangle = rect;
    }
    if (!actor) return {};
    const StorageFrames storage = StorageFramesOf(*actor);
    if (storage.segments)
        AppendStorage(storage.segments->GetLineSegments(), oldLineSegments, currentLineSegments, workLineSegments);
    if (storage.circles) AppendStorage(storage.circles->GetCircles(), oldCircles, currentCircles, workCircles);
    if (storage.hotSpots) AppendStorage(storage.hotSpots->GetHotSpots(), oldHotSpots, currentHotSpots, workHotSpots);
    return storage;
}

DynamicObject::StorageFrames DynamicObject::StorageFramesOf(const CollisionActor& actor) {
    // Each kind is judged by itself, so the lists may be sized by different frames: one frame with
    // 3 segments and no circles and another with 1 segment and 2 circles give room for 3 segments
    // and 2 circles. The strict comparison keeps the first of equals, and a kind no frame has
    // stays null.
    StorageFrames most;
    for (const CollisionAnimation* a : actor.GetAnimations()) {
        if (!a) continue;
        for (const CollisionFrame* f : a->GetFrames()) {
            if (!f) continue;
            if (f->GetLineSegmentCount() > (most.segments ? most.segments->GetLineSegmentCount() : 0)) most.segments = f;
            if (f->GetCircleCount() > (most.circles ? most.circles->GetCircleCount() : 0)) most.circles = f;
            if (f->GetHotSpotCount() > (most.hotSpots ? most.hotSpots->GetHotSpotCount() : 0)) most.hotSpots = f;
        }
    }
    return most;
}

namespace {

// The local shapes of `entries` world entries at a load: the current frame's selected ones, then
// those of the frame the storage is sized by (none without one), in the same flip variant.
template <class Shape, class Holder>
Vector<const Shape*> LoadedSources(const Vector<const Shape*>& selected, size_t frameShapes,
                                   const OwnedVector<Holder>* storage, size_t entries, FlipVariant variant) {
    // The selection must hold at least frameShapes entries, which the caller checks before it
    // passes a nonzero count.
    Vector<const Shape*> sources(selected.begin(), selected.begin() + static_cast<std::ptrdiff_t>(frameShapes));
    const size_t stored = storage ? std::min(entries, storage->size()) : 0;
    // Starting at frameShapes keeps sources lined up with world entries. With 2 frame shapes, 5
    // entries and a storage frame of 5, entries 0 and 1 come from the selection and 2 to 4 from
    // the storage frame.
    for (size_t i = frameShapes; i < stored; ++i) sources.push_back(&(*storage)[i]->variants[variant]);
    return sources;
}

}  // namespace

void DynamicObject::AttachLoadedActor(CollisionActor* loadedActor) {
    const StorageFrames storage = AttachActor(loadedActor, animationIndex, frameIndex);
    if (!actor) return;
    const FlipVariant variant = VariantOf(horizontalFlip != 0, verticalFlip != 0);
    // A step that chose the frame left selections at least as long as its lists; a form with shorter
    // ones is placed from the storage frames alone, so that the selections keep their stored lengths.
    const CollisionFrame* frame = currentFrame;
    if (frame && (frame->GetLineSegments().size() > selectedLineSegments.size() ||
                  frame->GetCircles().size() > selectedCircles.size() ||
                  frame->GetHotSpots().size() > selectedHotSpots.size()))
        frame = nullptr;
    // The selections are already long enough here, so nothing is resized and a later Save writes
    // the same lengths that were loaded.
    if (frame) SelectVariants(variant);
    const Pose previous{oldPosition, oldOrientation}, current{position, orientation};
    // This uses the loaded local rectangle, not the frame's own, and replaces the unplaced
    // rectangles AttachActor has just set.
    PlaceRectangles(previous, current);
    const Vector<const Math::LineSegment2D*> segments =
        LoadedSources(selectedLineSegments, frame ? frame->GetLineSegments().size() : 0,
                      storage.segments ? &storage.segments->GetLineSegments() : nullptr, currentLineSegments.size(),
                      variant);
    const Vector<const Math::Circle2D*> circles =
        LoadedSources(selectedCircles, frame ? frame->GetCircles().size() : 0,
                      storage.circles ? &storage.circles->GetCircles() : nullptr, currentCircles.size(), variant);
    const Vector<const Math::Point2D*> hotSpots =
        LoadedSources(selectedHotSpots, frame ? frame->GetHotSpots().size() : 0,
                      storage.hotSpots ? &storage.hotSpots->GetHotSpots() : nullptr, currentHotSpots.size(), variant);
    PlaceWorldShapes(LocalShapes{segments, circles, hotSpots}, previous, current, current);
}

void DynamicObject::ClearWorldShapes() {
    oldLineSegments.clear();
    currentLineSegments.clear();
    workLineSegments.clear();
    oldCircles.clear();
    currentCircles.clear();
    workCircles.clear();
    oldHotSpots.clear();
    currentHotSpots.clear();
    workHotSpots.clear();
}

void DynamicObject::SetCollisionActor(CollisionActor* newActor, int animation, int frame) {
    ClearWorldShapes();
    AddCollisionData(newActor, animation, frame);
}

// The current frame does not change here, so the cached steps remain true and need no Forget;
// Update does that when it fetches the new frame.
void DynamicObject::SetCurrentCollisionFrame(int animation, int frame, bool h, bool v) {
    animationIndex = animation;
    frameIndex = frame;
    horizontalFlip = h ? 1 : 0;
    verticalFlip = v ? 1 : 0;
}

void DynamicObject::SetCenter(const Math::Point2D& c) {
    stepCache.Forget();
    // The old centre must still be in place on this line, since position + center is the world
    // position to keep. Position (10, 0) with centre (2, 0) and a new centre of (5, 0) becomes (7,
    // 0), and both sums are (12, 0). The old position is not adjusted.
    position = position + center - c;
    center = c;
}

void DynamicObject::ResetOldTransform() {
    stepCache.Forget();
    oldPosition = position;
    oldOrientation = orientation;
    if (currentFrame) {
        WorldRectangle(currentFrame->GetBoundingRectangle(NoFlip), currentRectangle, position.x, position.y,
                       orientation);
    }
    // Both poses are now equal, so a finite pose gives zero motion at once; the moved flag and
    // step count wait for the next Update.
    displacement = position - oldPosition;
    rotationDelta = orientation - oldOrientation;
}

// The displacement and turn keep this frame's values, so from here until the motion is next set
// they no longer describe the way from the old pose to the current one.
void DynamicObject::FinishFrame() {
    stepCache.Forget();
    oldPosition = position;
    oldOrientation = orientation;
}

Math::Matrix3 DynamicObject::PoseAt(const Math::Vector2D& at, float degrees) const {
    // Only the rotation is taken from the memo. The memo is mutable, so this const method can
    // write to the object and needs the same care with threads as a non-const one.
    return PoseMatrix(at, center, m_poses.Rotation(degrees));
}

Math::Point2D DynamicObject::GetCurrentHotSpot(int i) const {
    // The byte cast wraps before the range test: 256 reads entry 0, and -1 reads entry 255 if the
    // list is that long.
    const auto entry = static_cast<size_t>(static_cast<uint8_t>(i));
    return entry < currentHotSpots.size() ? currentHotSpots[entry] : Math::Point2D(0.0f, 0.0f);
}

const OwnedVector<DynamicCollisionLineSegment>* DynamicObject::GetLineSegments() const {
    // Without a frame the result is a null pointer, not an empty list, here and in the two getters
    // below. The list belongs to the shared frame.
    return currentFrame ? &currentFrame->GetLineSegments() : nullptr;
}

const OwnedVector<DynamicCollisionCircle>* DynamicObject::GetCircles() const {
    return currentFrame ? &currentFrame->GetCircles() : nullptr;
}

const OwnedVector<DynamicCollisionHotSpot>* DynamicObject::GetHotSpots() const {
    return currentFrame ? &currentFrame->GetHotSpots() : nullptr;
}

void DynamicObject::EnsureWorldCapacity(size_t segments, size_t circles, size_t hotSpots) {
    // The old list's length stands for all three of its kind. Lists never shrink here, so after a
    // frame with 5 segments gives way to one with 2, entries 2 to 4 keep their earlier placement,
    // and readers must take the count from the frame.
    if (oldLineSegments.size() < segments) {
        oldLineSegments.resize(segments);
        currentLineSegments.resize(segments);
        workLineSegments.resize(segments);
    }
    if (oldCircles.size() < circles) {
        oldCircles.resize(circles);
        currentCircles.resize(circles);
        workCircles.resize(circles);
    }
    if (oldHotSpots.size() < hotSpots) {
        oldHotSpots.resize(hotSpots);
        currentHotSpots.resize(hotSpots);
        workHotSpots.resize(hotSpots);
    }
}

void DynamicObject::Update() {
    // The frame chosen for this update changes what a step is made from, whether there is one or not;
    // an object without one sits the frame out.
    stepCache.Forget();
    currentFrame = actor ? actor->GetFrame(animationIndex, frameIndex) : nullptr;
    // Leaving before the clear below means an object without a frame keeps its last results,
    // candidates, motion and rectangles.
    if (!currentFrame) return;
    results.Clear();  // last frame's results go
    TakeMotion();
    const FlipVariant variant = VariantOf(horizontalFlip != 0, verticalFlip != 0);
    // This may resize the selections and move their storage, so it has to run before the spans
    // over them are made below. Those spans are cut to the frame's own counts because the
    // selections can be longer.
    SelectVariants(variant);
    localRectangle = currentFrame->GetBoundingRectangle(variant);
    const Pose previous{oldPosition, oldOrientation}, current{position, orientation};
    PlaceRectangles(previous, current);
    // The hot spots stand at the end of the motion as it was split.
    const LocalShapes local{
        std::span(selectedLineSegments.data(), currentFrame->GetLineSegments().size()),
        std::span(selectedCircles.data(), currentFrame->GetCircles().size()),
        std::span(selectedHotSpots.data(), currentFrame->GetHotSpots().size())};
    PlaceWorldShapes(local, previous, current, Pose{oldPosition + displacement, oldOrientation + rotationDelta});
    // The broad phase lists this frame's candidates anew.
    candidates.count = 0;
}

// This frame's motion from the previous pose, and its share per step.
void DynamicObject::TakeMotion() {
    // The comparison is exact, so the smallest change of position or angle counts as movement.
    moved = (oldPosition != position || oldOrientation != orientation) ? 1 : 0;
    displacement = position - oldPosition;
    rotationDelta = orientation - oldOrientation;
    steps = StepCount(displacement, rotationDelta);
    // The step count is at least 1, so the division is defined. A displacement of (8, 6) without
    // turn has length 10, gives 10 steps under a maximum of 11 or more, and a share of about (0.8,
    // 0.6) per step.
    const float f = 1.0f / static_cast<float>(steps);
    stepDisplacement = displacement * f;
    stepRotation = rotationDelta * f;
}

// The frame's shapes in the flip variant asked for.
void DynamicObject::SelectVariants(FlipVariant variant) {
    // The current frame must not be null; both callers check it.
    const auto& segments = currentFrame->GetLineSegments();
    const auto& circles = currentFrame->GetCircles();
    const auto& hotSpots = currentFrame->GetHotSpots();
    // The selections only grow, and entries past the frame's count keep older pointers or null, so
    // they must not be read as this frame's shapes.
    if (selectedLineSegments.size() < segments.size()) selectedLineSegments.resize(segments.size(), nullptr);
    if (selectedCircles.size() < circles.size()) selectedCircles.resize(circles.size(), nullptr);
    if (selectedHotSpots.size() < hotSpots.size()) selectedHotSpots.resize(hotSpots.size(), nullptr);
    for (size_t i = 0; i < segments.size(); ++i) selectedLineSegments[i] = &segments[i]->variants[variant];
    for (size_t i = 0; i < circles.size(); ++i) selectedCircles[i] = &circles[i]->variants[variant];
    for (size_t i = 0; i < hotSpots.size(); ++i) selectedHotSpots[i] = &hotSpots[i]->variants[variant];
}

// The rectangles at the two poses, turned about the stored position (not the centre), and the one
// around both that the broad phase files the object under.
void DynamicObject::PlaceRectangles(const Pose& previous, const Pose& current) {
    // Both rectangles draw on the object's rotation memo, so the world shapes placed next at the
    // same angles find their rotations ready.
    const auto rotation = [this](float degrees) -> const Math::Matrix3& { return m_poses.Rotation(degrees); };
    TurnedRectangle(localRectangle, previousRectangle, previous.at.x, previous.at.y, previous.degrees, rotation);
    TurnedRectangle(localRectangle, currentRectangle, current.at.x, current.at.y, current.degrees, rotation);
    RectangleUnion(previousRectangle, currentRectangle, sweptRectangle);
}

// The world shapes of the local ones at the previous and the current pose.
void DynamicObject::PlaceWorldShapes(const LocalShapes& local, const Pose& previous, const Pose& current,
                                     const Pose& hotSpotsAt) {
    const size_t segments = local.segments.size();
    const size_t circles = local.circles.size();
    const size_t hotSpots = local.hotSpots.size();
    // The loops below write by index, so the room has to exist first. The working lists are
    // resized with the others but not filled here.
    EnsureWorldCapacity(segments, circles, hotSpots);
    const Math::Matrix3 oldPose = PoseAt(previous.at, previous.degrees);
    const Math::Matrix3 currentPose = PoseAt(current.at, current.degrees);
    for (size_t i = 0; i < segments; ++i) {
        const Math::LineSegment2D& s = *local.segments[i];
        oldLineSegments[i].a = oldPose * s.a;
        oldLineSegments[i].b = oldPose * s.b;
        currentLineSegments[i].a = currentPose * s.a;
        currentLineSegments[i].b = currentPose * s.b;
    }
    for (size_t i = 0; i < circles; ++i) {
        const Math::Circle2D& c = *local.circles[i];
        oldCircles[i].centre = oldPose * c.centre;
        // A pose only turns and moves, so the radius carries over unscaled.
        oldCircles[i].radius = c.radius;
        currentCircles[i].centre = currentPose * c.centre;
        currentCircles[i].radius = c.radius;
    }
    // Leaving early spares a frame without hot spots the making of a third pose.
    if (hotSpots == 0) return;
    const Math::Matrix3 hotSpotPose = PoseAt(hotSpotsAt.at, hotSpotsAt.degrees);
    for (size_t i = 0; i < hotSpots; ++i) {
        oldHotSpots[i] = oldPose * *local.hotSpots[i];
        currentHotSpots[i] = hotSpotPose * *local.hotSpots[i];
    }
}

void DynamicObject::AddCandidate(int32_t slot) {
    CandidateList& list = candidates;
    for (int32_t i = 0; i < list.count; ++i) {
        if (list.slots[static_cast<size_t>(i)] == slot) return;
    }
    // The vector grows one call later than the capacity. The fifth candidate of a fresh list
    // raises the capacity to 10 while the vector still holds 5; the sixth finds it full and
    // resizes it to 10. The count + 1 covers a capacity that is not ahead of the count.
    if (static_cast<size_t>(list.count) >= list.slots.size()) {
        list.slots.resize(static_cast<size_t>(std::max(list.capacity, list.count + 1)));
    }
    list.slots[static_cast<size_t>(list.count)] = slot;
    ++list.count;
    // The list always keeps a free entry.
    if (list.count >= list.capacity) list.capacity += kCandidateGrowthStep;
}

const Math::Matrix3& DynamicObject::PoseMemo::Find(const Key& key, const Math::Vector2D& offset, float degrees) {
    for (int i = 0; i < m_used; ++i) {
        if (m_entries[i].key == key) {
            // A hit updates only the shortcut that Get tries first. It does not protect the entry:
            // replacement goes by age, so the ninth distinct pose overwrites entry 0 however often
            // that one was used.
            m_last = i;
            return m_entries[i].matrix;
        }
    }
    // Not there: the oldest entry makes room.
    m_last = m_next;
    Entry& e = m_entries[m_next];
    m_next = (m_next + 1) % kEntries;
    if (m_used < kEntries) ++m_used;
    e.key = key;
    e.matrix = Math::Matrix3::Translation(offset) * Rotation(degrees);
    // The reference points into the memo and is overwritten by the eighth new pose after this one,
    // so callers copy the matrix or use it at once.
    return e.matrix;
}

const Math::Matrix3& DynamicObject::PoseMemo::Rotation(float degrees) {
    uint32_t bits = 0;
    // Comparing bits keeps 0.0 and -0.0 apart and lets a NaN match itself, which a float
    // comparison would not do.
    std::memcpy(&bits, &degrees, sizeof bits);
    for (int i = 0; i < m_rotationsUsed; ++i) {
        if (m_rotationKeys[i] == bits) return m_rotations[i];
    }
    const int slot = m_nextRotation;
    m_nextRotation = (m_nextRotation + 1) % kRotations;
    if (m_rotationsUsed < kRotations) ++m_rotationsUsed;
    m_rotationKeys[slot] = bits;
    m_rotations[slot] = Math::Matrix3::Rotation(degrees);
    // The sixth new angle after this one reuses the slot, which ends the validity of the returned
    // reference.
    return m_rotations[slot];
}

Math::Matrix3 DynamicObject::InterpolatedPose(float t) const {
    // The fraction 0 gives the old pose and 1 the end of the motion. The turn is about the local
    // origin and the centre plays no part, unlike in PoseAt. From (10, 0) with a displacement of
    // (4, 0), a fraction of 0.5 places the local origin at (12, 0).
    return m_poses.Get(oldPosition + displacement * t, oldOrientation + rotationDelta * t);
}

// The starting pose is left out, so this is the share of the motion alone: a turn about the origin
// followed by the translation.
Math::Matrix3 DynamicObject::StepPose(float s) const { return m_poses.Get(displacement * s, rotationDelta * s); }

Math::Matrix3 DynamicObject::InverseStepPose(float s) const {
    return m_poses.Get(-(displacement * s), -(rotationDelta * s));
}

Math::Point2D DynamicObject::InterpolatedPoint(const Math::Point2D& p, float t) const {
    const Math::Vector2D offset = oldPosition + displacement * t;
    const float degrees = oldOrientation + rotationDelta * t;
    // The position itself: the pose's turn adds only zeros to its translation, 0 + offset, when the
    // offset and the angle are finite. The pose, its sine and cosine most often asked for no other
    // point (the moment of a contact), is then not made.
    if (p.x == 0.0f && p.y == 0.0f && std::isfinite(offset.x) && std::isfinite(offset.y) && std::isfinite(degrees)) {
        // Adding zero turns a -0 coordinate into +0, just as the sum in the matrix product would,
        // so both paths give the same bits.
        return Math::Point2D(0.0f + offset.x, 0.0f + offset.y);
    }
    return m_poses.Get(offset, degrees) * p;
}

Math::Point2D DynamicObject::StepPoint(const Math::Point2D& p, float s) const {
    return m_poses.Get(displacement * s, rotationDelta * s) * p;
}

Math::Point2D DynamicObject::InverseStepPoint(const Math::Point2D& p, float s) const {
    return m_poses.Get(-(displacement * s), -(rotationDelta * s)) * p;
}

// Self is const when saving and mutable when loading, so one list serves both directions. The
// chain stops at the first walk that returns false. Its order is the layout of the stored form:
// adding, removing or moving a field here makes existing data unreadable. Values marked NotCopied
// are stored but keep their own state in a copy.
template <class Self, class Walker>
bool DynamicObject::WalkStored(Self& o, Walker& walk, StoredExtras& extras) {
    using Core::NotCopied;
    return WalkStoredHeader(o, walk, KindDynamicObject) && walk(o.animationIndex) && walk(o.frameIndex) &&
           walk(NotCopied(extras.maximumInterpolation)) && walk(NotCopied(o.index)) && walk(o.zCollision) &&
           walk(o.oldPosition) && walk(o.position) && walk(o.interpolatedPosition) && walk(o.oldOrientation) &&
           walk(o.orientation) && walk(o.reservedVector) && walk(o.reservedValue) && walk(o.displacement) &&
           walk(o.rotationDelta) && walk(o.stepDisplacement) && walk(o.stepRotation) && walk(o.updateOnIdle) &&
           walk(NotCopied(extras.selectedLineSegments)) &&
           walk(NotCopied(extras.selectedCircles)) && walk(NotCopied(extras.selectedHotSpots)) &&
           walk(NotCopied(o.localRectangle)) && walk(o.horizontalFlip) && walk(o.verticalFlip) && walk(o.moved) &&
           walk(o.steps) && walk(o.canCollide) && walk(o.firstColumn) && walk(o.lastColumn) && walk(o.firstRow) &&
           walk(o.lastRow) && walk(o.candidates) && walk(o.collisionType) && walk(o.thickness) &&
           walk(NotCopied(o.results)) && walk(o.boundingRectangleCheckingTileMap);
}

void DynamicObject::Save(Core::File& file) const {
    // The initializers follow the member order of StoredExtras. Selections hold pointers into the
    // actor, so only their lengths go into the file.
    StoredExtras extras{MaximumInterpolationValue, static_cast<int32_t>(selectedLineSegments.size()),
                        static_cast<int32_t>(selectedCircles.size()), static_cast<int32_t>(selectedHotSpots.size())};
    Core::FieldWriter<StoredCodec> writer(file);
    WalkStored(*this, writer, extras);
}

void DynamicObject::Load(Core::File& file) {
    stepCache.Forget();
    StoredExtras extras;
    Core::FieldStager<StoredCodec> staged(file);
    if (!WalkStored(*this, staged, extras)) return;
    // The bounds are checked on staged values, so a refused file leaves the object's fields and
    // the global bound as they were; only the step cache has been emptied.
    const int32_t maximumInterpolation = staged[extras.maximumInterpolation];
    if (maximumInterpolation < kMinStoredInterpolationValue || maximumInterpolation > kMaxStoredInterpolationValue ||
        !WithinSelectionBound(staged[extras.selectedLineSegments]) ||
        !WithinSelectionBound(staged[extras.selectedCircles]) ||
        !WithinSelectionBound(staged[extras.selectedHotSpots])) {
        file.SetFailed();
        return;
    }
    staged.Commit();
    ForgetOwner();
    // The extras receive their values at Commit, so they are read after it. The entries stay null
    // until AttachLoadedActor or Update selects shapes.
    selectedLineSegments.assign(static_cast<size_t>(extras.selectedLineSegments), nullptr);
    selectedCircles.assign(static_cast<size_t>(extras.selectedCircles), nullptr);
    selectedHotSpots.assign(static_cast<size_t>(extras.selectedHotSpots), nullptr);
    // This is shared by all objects: from now on it limits the step count of each of them.
    MaximumInterpolationValue = maximumInterpolation;
}

}  // namespace Collision2D
