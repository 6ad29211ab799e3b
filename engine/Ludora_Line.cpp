/*
 * Draws its segment through an outline that hangs as a child under the object's scene node. The
 * constructor and Load build a new outline from two ends and a copy clones one, and all of them
 * hand it to Attach; the point setters edit the existing one in place. Only the ends are stored,
 * since the outline can be rebuilt from them. A default-built line has no outline until Load, so
 * the other methods test for it first.
 */
#include "engine/Ludora_Line.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_Memory.h"

namespace Ludora {

LUD_REGISTER_CLASS(Line, "Ludora::Line");

namespace {

Engine::Lines* MakeSegment(const Math::Point2D& a, const Math::Point2D& b) {
    auto* lines = LUD_NEW Engine::Lines();
    lines->AddLine(Math::Vector3D(a.x, a.y, 0.0f), Math::Vector3D(b.x, b.y, 0.0f));
    return lines;
}

}  // namespace

Line::Line(const Math::Point2D& a, const Math::Point2D& b) {
    Attach(MakeSegment(a, b));
}

// The outline is cloned, not shared, so moving an end of the copy leaves the original where it is.
Line::Line(const Line& other) : GameObject(other) {
    if (other.m_outline) Attach(other.m_outline->Clone());
}

Line::~Line() = default;

Line* Line::Clone() const {
    return LUD_NEW Line(*this);
}

void Line::Attach(Engine::Lines* outline) {
    // The old outline must leave the node before m_outline is overwritten; otherwise it would stay
    // there as a second child beside the new one.
    if (m_outline) m_node->RemoveChild(Engine::NodePtr(m_outline.Get()));
    m_outline = outline;
    m_node->AddChild(Engine::NodePtr(m_outline.Get()));
}

void Line::SetPointA(const Math::Point2D& point) {
    if (m_outline) m_outline->SetPointA(0, Math::Vector3D(point.x, point.y, 0.0f));
}

void Line::SetPointB(const Math::Point2D& point) {
    if (m_outline) m_outline->SetPointB(0, Math::Vector3D(point.x, point.y, 0.0f));
}

Math::Point2D Line::GetPointA() const {
    if (!m_outline) return Math::Point2D();
    const Math::Vector3D a = m_outline->GetPointA(0);
    return Math::Point2D(a.x, a.y);
}

Math::Point2D Line::GetPointB() const {
    if (!m_outline) return Math::Point2D();
    const Math::Vector3D b = m_outline->GetPointB(0);
    return Math::Point2D(b.x, b.y);
}

void Line::ApplyRenderState(float dt) {
    (void)dt;
    if (!m_outline) return;
    m_outline->SetColor(m_modulationColor);
    m_outline->SetOpacity(m_opacity);
}

namespace {

// The stored form after the game object's: the segment's ends, which its outline holds.
struct StoredEnds {
    Math::Point2D a;
    Math::Point2D b;
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk) {
        return walk(o.a) && walk(o.b);
    }
};

}  // namespace

void Line::Save(Core::File& file) {
    GameObject::Save(file);
    Core::FieldWriter<StoredCodec> writer(file);
    writer(StoredEnds{GetPointA(), GetPointB()});
}

void Line::Load(Core::File& file) {
    StoredEnds ends;
    using Stager = Core::FieldStager<StoredCodec>;
    // The ends are read into a local, so a failed load returns with the present segment untouched.
    if (!LoadStored<Stager>(file, [&ends](Stager& staged) { return staged(ends); })) return;
    Attach(MakeSegment(ends.a, ends.b));
    // The new outline joined the node after the stored visibility was read, so that visibility is
    // applied once more.
    SetVisible(GetVisible());
}

}  // namespace Ludora
