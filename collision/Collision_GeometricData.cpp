#include "collision/Collision_GeometricData.h"

#include "core/Core_File.h"
#include "math/Math_StoredFields.h"

namespace Collision2D {

template <class Shape, int Kind>
int32_t& StaticCollisionShape<Shape, Kind>::Counter() {
    return Kind == KindStaticCircle ? StaticCircleRunningId : StaticLineSegmentRunningId;
}

template <class Shape, int Kind>
StaticCollisionShape<Shape, Kind>::StaticCollisionShape() : m_runningId(Counter()++) {
    m_kind = Kind;
}

template <class Shape, int Kind>
StaticCollisionShape<Shape, Kind>::StaticCollisionShape(const StaticCollisionShape& other)
    : MainCollisionObject(other),
      Core::Base(),
      m_shape(other.m_shape),
      m_runningId(Counter()++),
      m_userId(other.m_userId),
      m_zCollision(other.m_zCollision),
      m_tested(other.m_tested) {}

template <class Shape, int Kind>
void StaticCollisionShape<Shape, Kind>::Save(Core::File& file) const {
    // A shape-less record is not representable; it stores the default shape.
    Shape shape = m_shape ? *m_shape : Shape();
    int32_t counter = Counter();
    Core::FieldWriter<Math::MathCodec> writer(file);
    WalkStored(*this, writer, shape, counter);
}

template <class Shape, int Kind>
void StaticCollisionShape<Shape, Kind>::Load(Core::File& file) {
    Shape shape;
    int32_t counter = 0;
    Core::FieldStager<Math::MathCodec> staged(file);
    if (!WalkStored(*this, staged, shape, counter)) return;
    staged.Commit();
    ForgetOwner();
    m_shape = shape;
    Counter() = counter;
}

template class StaticCollisionShape<Math::Circle2D, KindStaticCircle>;
template class StaticCollisionShape<Math::LineSegment2D, KindStaticLineSegment>;

StaticCollisionCircle* StaticCollisionCircle::Clone() const { return LUD_NEW StaticCollisionCircle(*this); }

StaticCollisionLineSegment* StaticCollisionLineSegment::Clone() const {
    return LUD_NEW StaticCollisionLineSegment(*this);
}

void DynamicCollisionLineSegment::Save(Core::File& file) const { Core::SaveFields<Math::MathCodec>(file, *this); }

void DynamicCollisionLineSegment::Load(Core::File& file) { Core::LoadFields<Math::MathCodec>(file, *this); }

void DynamicCollisionCircle::Save(Core::File& file) const { Core::SaveFields<Math::MathCodec>(file, *this); }

void DynamicCollisionCircle::Load(Core::File& file) { Core::LoadFields<Math::MathCodec>(file, *this); }

void DynamicCollisionHotSpot::Save(Core::File& file) const { Core::SaveFields<Math::MathCodec>(file, *this); }

void DynamicCollisionHotSpot::Load(Core::File& file) { Core::LoadFields<Math::MathCodec>(file, *this); }

}  // namespace Collision2D
