#pragma once
// Engine::Circle: the outline of a circle built from short segments.
// Engine::Lines: a free list of line segments.
// Both draw their points directly as line segments, without a mesh and without culling.

#include <cstdint>
#include <vector>

#include "math/Math_Color.h"
#include "math/Math_Vector3D.h"
#include "scene/Engine_Node.h"

namespace Engine {

// Points 2i and 2i + 1 are the ends of segment i.
class LineNode : public Node {
public:
    void SetColor(const Math::Color& color) { m_color = color; }
    const Math::Color& GetColor() const { return m_color; }
    void SetOpacity(float opacity) { m_opacity = opacity; }
    float GetOpacity() const { return m_opacity; }
    const std::vector<Math::Vector3D>& GetPoints() const { return m_points; }
    int32_t GetSegmentCount() const { return static_cast<int32_t>(m_points.size() / 2); }

    // Follows the parent; no callback, controllers or bounding volume.
    void Update(float seconds) override;
    void Draw(const Math::Frustum& frustum) override { (void)frustum; Submit(); }
    void SubmitTree() override { Submit(); }
    // The queued item points into the point array, which must not change until it is drawn.
    void Submit() override;

protected:
    std::vector<Math::Vector3D> m_points;
    Math::Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
    float m_opacity = 1.0f;
};

class Circle : public LineNode {
public:
    Circle(float radius, int32_t step);
    Circle(const Circle& other) = default;
    Circle* Clone() const override;

    // Segments every step degrees from 0 up to 360; a step of 0 or less builds nothing.
    void BuildOutline(float radius, int32_t step);
};

class Lines : public LineNode {
public:
    Lines() = default;
    // A copy keeps the points and starts again white and opaque.
    Lines(const Lines& other);
    Lines* Clone() const override;

    void AddLine(const Math::Vector3D& a, const Math::Vector3D& b);
    // i must be below the segment count; others are ignored (and read as the origin).
    void SetPointA(int32_t i, const Math::Vector3D& v);
    Math::Vector3D GetPointA(int32_t i) const;
    void SetPointB(int32_t i, const Math::Vector3D& v);
    Math::Vector3D GetPointB(int32_t i) const;
};

using CirclePtr = Core::SmartPointer<Circle>;
using LinesPtr = Core::SmartPointer<Lines>;

} // namespace Engine
