/*
 * Keeps one outline node beneath the object's own node. The radius constructor, a copy of an
 * outlined circle and a successful load each hand a new outline to Attach, while SetRadius
 * rebuilds the present one in place.
 */
#include "engine/Ludora_Circle.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_Memory.h"

namespace Ludora {

LUD_REGISTER_CLASS(Circle, "Ludora::Circle");

namespace {
// Degrees between the outline's points.
constexpr int32_t kOutlineStep = 5;
}  // namespace

Circle::Circle(float radius) : m_radius(radius) {
    Attach(LUD_NEW Engine::Circle(radius, kOutlineStep));
}

Circle::Circle(const Circle& other) : GameObject(other) {
    Core::CopyWalkedFields(other, *this, [](auto& o, auto& walk) { return WalkStored(o, walk); });
    // The copy gets its own outline node, so a later SetRadius on one circle leaves the other's
    // shape alone.
    if (other.m_outline) Attach(other.m_outline->Clone());
}

Circle::~Circle() = default;

Circle* Circle::Clone() const {
    return LUD_NEW Circle(*this);
}

void Circle::Attach(Engine::Circle* outline) {
    // The old outline must leave before m_outline is overwritten, as that handle names the child
    // to remove.
    if (m_outline) m_node->RemoveChild(Engine::NodePtr(m_outline.Get()));
    m_outline = outline;
    m_node->AddChild(Engine::NodePtr(m_outline.Get()));
}

void Circle::SetRadius(float radius) {
    m_radius = radius;
    if (m_outline) m_outline->BuildOutline(radius, kOutlineStep);
}

void Circle::ApplyRenderState(float dt) {
    (void)dt;
    if (!m_outline) return;
    m_outline->SetColor(m_modulationColor);
    m_outline->SetOpacity(m_opacity);
}

void Circle::Save(Core::File& file) {
    GameObject::Save(file);
    Core::FieldWriter<StoredCodec> writer(file);
    WalkStored(*this, writer);
}

void Circle::Load(Core::File& file) {
    using Stager = Core::FieldStager<StoredCodec>;
    // A failed load returns here with the outline it had.
    if (!LoadStored<Stager>(file, [this](Stager& staged) { return WalkStored(*this, staged); })) return;
    Attach(LUD_NEW Engine::Circle(m_radius, kOutlineStep));
    SetVisible(GetVisible());
}

}  // namespace Ludora
