/*
 * Keeps line segments as pairs of points in the node's own space and queues them with the world
 * matrix that the last Update took from the parent. The circle generates its pairs from a radius
 * and an angle step, while the free list is filled and edited segment by segment; both are
 * submitted by the same code.
 */
#include "scene/Engine_Circle.h"

#include "math/Math_Matrix4.h"
#include "scene/Renderer_RenderQueue.h"

namespace Engine {

void LineNode::Update(float seconds)
{
    (void)seconds;
    Node::UpdateWorld();
}

void LineNode::Submit()
{
    // The empty test also guards the address of the first point taken below.
    if (!m_visible || m_points.empty()) return;
    Renderer::RenderQueue* queue = Renderer::RenderQueue::Get();
    if (!queue) return;
    Renderer::RenderItem item;
    item.world = m_world;
    // The opacity takes the place of the colour's own alpha, which is not used here.
    item.color = Math::Color(m_color.r, m_color.g, m_color.b, m_opacity);
    item.vertexArray = &m_points[0].x;
    item.vertexCount = static_cast<int32_t>(m_points.size());
    item.primitiveType = Renderer::kLines;
    item.hudObject = m_hudObject;
    queue->AddRenderItem(item);
}

Circle::Circle(float radius, int32_t step) { BuildOutline(radius, step); }

Circle* Circle::Clone() const { return LUD_NEW Circle(*this); }

void Circle::BuildOutline(float radius, int32_t step)
{
    m_points.clear();
    if (step <= 0) return;
    const Math::Vector3D start(radius, 0.0f, 0.0f);
    Math::Vector3D previous = start;
    // A step of 90 visits 0, 90, 180, 270 and 360 and stores five pairs, the first from the start
    // to itself. The outline closes only if the step divides 360: with 100 the last angle is 300.
    for (int32_t angle = 0; angle <= 360; angle += step) {
        const Math::Vector3D p = Math::Matrix4::RotationZ(static_cast<float>(angle)) * start;
        m_points.push_back(previous);
        m_points.push_back(p);
        previous = p;
    }
}

Lines::Lines(const Lines& other) : LineNode(other)
{
    // The base copy has already brought over the other's colour and opacity, so the reset has to
    // come after it.
    m_color = Math::Color::White();
    m_opacity = 1.0f;
}

Lines* Lines::Clone() const { return LUD_NEW Lines(*this); }

void Lines::AddLine(const Math::Vector3D& a, const Math::Vector3D& b)
{
    m_points.push_back(a);
    m_points.push_back(b);
}

void Lines::SetPointA(int32_t i, const Math::Vector3D& v)
{
    // With three segments, i = 2 writes point 4 and i = 3 is ignored.
    if (i >= 0 && i < GetSegmentCount()) m_points[static_cast<size_t>(2 * i)] = v;
}

Math::Vector3D Lines::GetPointA(int32_t i) const
{
    return i >= 0 && i < GetSegmentCount() ? m_points[static_cast<size_t>(2 * i)] : Math::Vector3D();
}

void Lines::SetPointB(int32_t i, const Math::Vector3D& v)
{
    if (i >= 0 && i < GetSegmentCount()) m_points[static_cast<size_t>(2 * i + 1)] = v;
}

Math::Vector3D Lines::GetPointB(int32_t i) const
{
    return i >= 0 && i < GetSegmentCount() ? m_points[static_cast<size_t>(2 * i + 1)] : Math::Vector3D();
}

} // namespace Engine
