#include "collision/Collision_GeometricData.h"

#include "core/Core_File.h"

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
    MainCollisionObject::Save(file);
    // A shape-less record is not representable; it stores the default shape.
    (m_shape ? *m_shape : Shape()).Save(file);
    file.WriteValue(Counter());
    file.WriteValue(m_runningId);
    file.WriteValue(m_userId);
    file.WriteValue(m_zCollision);
    file.WriteValue(m_tested);
}

template <class Shape, int Kind>
void StaticCollisionShape<Shape, Kind>::Load(Core::File& file) {
    MainCollisionObject::Load(file);
    if (file.Failed() || m_kind != Kind) {
        file.SetFailed();
        return;
    }
    Shape shape;
    shape.Load(file);
    int32_t counter = 0;
    int32_t runningId = 0, userId = 0;
    uint8_t z = 0, tested = 0;
    file.ReadValue(counter);
    file.ReadValue(runningId);
    file.ReadValue(userId);
    file.ReadValue(z);
    file.ReadValue(tested);
    if (file.Failed()) return;
    m_shape = shape;
    Counter() = counter;
    m_runningId = runningId;
    m_userId = userId;
    m_zCollision = z;
    m_tested = tested;
}

template class StaticCollisionShape<Math::Circle2D, KindStaticCircle>;
template class StaticCollisionShape<Math::LineSegment2D, KindStaticLineSegment>;

StaticCollisionCircle* StaticCollisionCircle::Clone() const { return LUD_NEW StaticCollisionCircle(*this); }

StaticCollisionLineSegment* StaticCollisionLineSegment::Clone() const {
    return LUD_NEW StaticCollisionLineSegment(*this);
}

void DynamicCollisionLineSegment::Save(Core::File& file) const {
    for (const auto& segment : variants) segment.Save(file);
    file.WriteValue(userId);
}

void DynamicCollisionLineSegment::Load(Core::File& file) {
    for (auto& segment : variants) segment.Load(file);
    file.ReadValue(userId);
}

void DynamicCollisionCircle::Save(Core::File& file) const {
    for (const auto& circle : variants) circle.Save(file);
    file.WriteValue(userId);
}

void DynamicCollisionCircle::Load(Core::File& file) {
    for (auto& circle : variants) circle.Load(file);
    file.ReadValue(userId);
}

void DynamicCollisionHotSpot::Save(Core::File& file) const {
    for (const auto& point : variants) point.Save(file);
}

void DynamicCollisionHotSpot::Load(Core::File& file) {
    for (auto& point : variants) point.Load(file);
}

}  // namespace Collision2D
