/*
 * Saves, loads and copies the static shapes and saves and loads the frame shape holders. For a
 * static shape all three go through the one field list in WalkStored, and the walker passed in
 * decides whether a field is written, staged or copied. Its running ids come from a counter shared
 * by all objects of the same kind, and every saved record carries that counter too.
 */
#include "collision/Collision_GeometricData.h"

#include "core/Core_File.h"
#include "math/Math_StoredFields.h"

namespace Collision2D {

namespace {

// A shape-less record is not representable: it stores the default shape.
struct ShapeCodec : Math::MathCodec {
    using MathCodec::Read;
    using MathCodec::Write;
    template <class Shape>
    static void Write(Core::File& file, const std::optional<Shape>& shape) {
        // Emptiness is lost here: an object saved without a shape has HasShape() true once loaded.
        MathCodec::Write(file, shape ? *shape : Shape());
    }
    template <class Shape>
    static bool Read(Core::File& file, std::optional<Shape>& shape) {
        Shape read;
        if (!MathCodec::Read(file, read)) return false;
        shape = read;
        return true;
    }
};

}  // namespace

template <class Shape, int Kind>
int32_t& StaticCollisionShape<Shape, Kind>::Counter() {
    // Any Kind but the circle's lands on the line segment counter, so a third kind would share its
    // ids.
    return Kind == KindStaticCircle ? StaticCircleRunningId : StaticLineSegmentRunningId;
}

template <class Shape, int Kind>
StaticCollisionShape<Shape, Kind>::StaticCollisionShape() : m_runningId(Counter()++) {
    m_kind = Kind;
}

template <class Shape, int Kind>
StaticCollisionShape<Shape, Kind>::StaticCollisionShape(const StaticCollisionShape& other)
    : MainCollisionObject(other), Core::Base(), m_runningId(Counter()++) {
    // Only fills WalkStored's parameter: the walk marks it NotCopied, and the live counter has
    // already moved on for the new id.
    int32_t counter = 0;
    Core::CopyWalkedFields(other, *this, [&counter](auto& o, auto& walk) { return WalkStored(o, walk, counter); });
}

template <class Shape, int Kind>
void StaticCollisionShape<Shape, Kind>::Save(Core::File& file) const {
    int32_t counter = Counter();
    Core::FieldWriter<ShapeCodec> writer(file);
    WalkStored(*this, writer, counter);
}

template <class Shape, int Kind>
void StaticCollisionShape<Shape, Kind>::Load(Core::File& file) {
    int32_t counter = 0;
    Core::FieldStager<ShapeCodec> staged(file);
    // A failed walk returns before anything is committed.
    if (!WalkStored(*this, staged, counter)) return;
    staged.Commit();
    ForgetOwner();
    // Must follow Commit, which fills the local. With a stored counter of 8 and id of 3, this
    // object becomes 3 and the next one constructed gets 8.
    Counter() = counter;
}

// The member templates are defined in this source file, so a new shape or kind needs its own
// instantiation here to link.
template class StaticCollisionShape<Math::Circle2D, KindStaticCircle>;
template class StaticCollisionShape<Math::LineSegment2D, KindStaticLineSegment>;

StaticCollisionCircle* StaticCollisionCircle::Clone() const { return LUD_NEW StaticCollisionCircle(*this); }

StaticCollisionLineSegment* StaticCollisionLineSegment::Clone() const {
    return LUD_NEW StaticCollisionLineSegment(*this);
}

template <class Shape, bool kHasUserId>
void FrameShape<Shape, kHasUserId>::Save(Core::File& file) const {
    Core::SaveFields<Math::MathCodec>(file, *this);
}

template <class Shape, bool kHasUserId>
void FrameShape<Shape, kHasUserId>::Load(Core::File& file) {
    Core::LoadFields<Math::MathCodec>(file, *this);
}

template void FrameShape<Math::LineSegment2D, true>::Save(Core::File&) const;
template void FrameShape<Math::LineSegment2D, true>::Load(Core::File&);
template void FrameShape<Math::Circle2D, true>::Save(Core::File&) const;
template void FrameShape<Math::Circle2D, true>::Load(Core::File&);
template void FrameShape<Math::Point2D, false>::Save(Core::File&) const;
template void FrameShape<Math::Point2D, false>::Load(Core::File&);

}  // namespace Collision2D
