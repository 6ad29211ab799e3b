#include "scene/Engine_Node.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Core_Random.h"
#include "scene/Engine_SceneGraph.h"
#include "scene/Renderer_RenderQueue.h"

namespace Engine {

namespace {

// The twelve triangles of a box over the corner order of Math::Box.
constexpr uint32_t kBoxIndices[36] = {0, 1, 5, 0, 5, 4, 3, 2, 1, 3, 1, 0, 3, 6, 2, 3, 7, 6,
                                      5, 6, 4, 4, 6, 7, 0, 7, 3, 0, 4, 7, 2, 6, 1, 6, 5, 1};

float RandomUnit() { return static_cast<float>(Core::Rand15() / 32767.0); }

} // namespace

// ---- BoundingVolume ----------------------------------------------------------------------------

BoundingVolume::BoundingVolume()
{
    const float r = RandomUnit();
    const float g = RandomUnit();
    const float b = RandomUnit();
    Init(Math::Color(r, g, b, 0.5f));
}

BoundingVolume::BoundingVolume(const BoundingVolume& other)
    : m_current(other.GetBox()), m_local(other.m_local),
      m_mesh(other.m_mesh ? other.m_mesh->Clone() : nullptr)
{
}

BoundingVolume& BoundingVolume::operator=(const BoundingVolume& other)
{
    if (this != &other) {
        m_current = other.GetBox();
        m_pending = PendingMerges();
        m_local = other.m_local;
        m_mesh = other.m_mesh ? other.m_mesh->Clone() : nullptr;
    }
    return *this;
}

void BoundingVolume::Init(const Math::Color& color)
{
    m_mesh = LUD_NEW Mesh();
    m_mesh->AddPart(Mesh::Part{0, 35, -1, true});
    for (int i = 0; i < 8; ++i) {
        m_mesh->AddPosition(Math::Vector3D());
        m_mesh->AddColor(color);
    }
    for (uint32_t index : kBoxIndices) m_mesh->AddIndex(index);
    static constexpr float kCorner[8][3] = {{5, 5, 5},   {-5, 5, 5},   {-5, 5, -5},  {5, 5, -5},
                                            {5, -5, 5},  {-5, -5, 5},  {-5, -5, -5}, {5, -5, -5}};
    for (int i = 0; i < 8; ++i) m_local.corners[i] = Math::Vector3D(kCorner[i][0], kCorner[i][1], kCorner[i][2]);
    m_current = m_local;
    m_pending = PendingMerges();
}

void BoundingVolume::Transform(const Math::Matrix4& matrix)
{
    BuildMerged();
    for (int i = 0; i < 8; ++i) m_current.corners[i] = matrix * m_local.corners[i];
}

// The merge's Enclose starts from the current box's first corner and widens over its corners, then
// over the other's. After a merge that box has the extremes for corners, so starting over it only
// gives the maximum its margin of 0 and lets a low extreme equal to the high one take its bits.
void BoundingVolume::Merge(const BoundingVolume& other)
{
    const Math::Box& added = other.GetBox();
    if (!m_pending.any) {
        m_pending.any = true;
        m_pending.low = m_pending.high = m_current.corners[0];
        Widen(m_current);
    } else {
        Math::Vector3D& low = m_pending.low;
        Math::Vector3D& high = m_pending.high;
        high = high + Math::Vector3D(0.0f, 0.0f, 0.0f);
        low = Math::Vector3D(low.x < high.x ? low.x : high.x, low.y < high.y ? low.y : high.y,
                             low.z < high.z ? low.z : high.z);
    }
    Widen(added);
}

// Each value against the extremes as Math::Box::Enclose takes it: above the high one it becomes the
// high one, else below the low one the low one, and a NaN moves neither. Between merges the low
// extremes are no greater than the high ones (both start from one corner and only move apart), so a
// value above the high extreme is never below the low one: the two tests are independent, and each
// is a select taken without a branch.
void BoundingVolume::Widen(const Math::Box& box)
{
    Math::Vector3D low = m_pending.low, high = m_pending.high;
    for (const Math::Vector3D& c : box.corners) {
        high = Math::Vector3D(c.x > high.x ? c.x : high.x, c.y > high.y ? c.y : high.y, c.z > high.z ? c.z : high.z);
        low = Math::Vector3D(c.x < low.x ? c.x : low.x, c.y < low.y ? c.y : low.y, c.z < low.z ? c.z : low.z);
    }
    m_pending.low = low;
    m_pending.high = high;
}

// The box the last merge's Enclose builds: its centre from the extremes, its corners and planes
// from the extremes widened by the margin of 0.
void BoundingVolume::BuildMerged() const
{
    if (!m_pending.any) return;
    const Math::Vector3D& low = m_pending.low;
    const Math::Vector3D& high = m_pending.high;
    const Math::Vector3D margin(0.0f, 0.0f, 0.0f);
    m_current = Math::Box::FromExtremes(low - margin, high + margin);
    m_current.centre = Math::Vector3D((low.x + high.x) / 2.0f, (low.y + high.y) / 2.0f, (low.z + high.z) / 2.0f);
    m_pending = PendingMerges();
}

const Math::Box& BoundingVolume::GetBox() const
{
    BuildMerged();
    return m_current;
}

void BoundingVolume::SetLocalBox(const Math::Box& box)
{
    m_local = box;
    m_current = box;
    m_pending = PendingMerges();
    UpdateMesh();
}

void BoundingVolume::UpdateMesh()
{
    if (!m_mesh) return;
    BuildMerged();
    for (int i = 0; i < 8; ++i) m_mesh->SetPosition(i, m_current.corners[i]);
}

// ---- Node --------------------------------------------------------------------------------------

LUD_REGISTER_CLASS(Node, "Engine::Node");

Node::Node() = default;

Node::Node(const Node& other)
    : Core::Object(other), m_boundingVolume(other.m_boundingVolume),
      m_attached(other.m_attached ? other.m_attached->Clone() : nullptr), m_updateCallback(other.m_updateCallback)
{
    Core::CopyWalkedFields(other, *this, [](auto& o, auto& walk) { return WalkStored(o, walk); });
    for (const ControllerPtr& controller : other.m_controllers) {
        if (!controller) continue;
        ControllerPtr copy(static_cast<Controller*>(controller->Clone()));
        copy->Attach(this);
        m_controllers.push_back(copy);
    }
}

Node::~Node()
{
    for (const ControllerPtr& controller : m_controllers) {
        if (controller) controller->Attach(nullptr);
    }
}

Node* Node::Clone() const { return LUD_NEW Node(*this); }

void Node::Save(Core::File& file)
{
    Core::FieldWriter<StoredCodec> writer(file);
    WalkStored(*this, writer);
}

void Node::Load(Core::File& file)
{
    LoadStored<Core::FieldStager<StoredCodec>>(file, [](Core::FieldStager<StoredCodec>&) { return true; });
}

Core::SmartPointer<Node> Node::FindByName(const Core::String& name)
{
    if (m_name == name) return NodePtr(this);
    return NodePtr();
}

void Node::RunUpdateCallback(float seconds)
{
    if (m_updateCallback) m_updateCallback(this, seconds);
}

const Math::Matrix4& Node::ParentWorld() const
{
    static const Math::Matrix4 kIdentity;
    return m_parent ? m_parent->m_world : kIdentity;
}

void Node::Update(float seconds)
{
    RunUpdateCallback(seconds);
    UpdateControllers(seconds);
    Node::UpdateWorld();
    if (m_contributesToParent && m_parent) m_parent->m_boundingVolume.Merge(m_boundingVolume);
}

void Node::Submit()
{
    if (m_showBoundingVolume) m_boundingVolume.UpdateMesh();
}

void Node::UpdateControllers(float seconds)
{
    for (const ControllerPtr& controller : m_controllers) {
        if (controller) controller->Update(seconds);
    }
}

void Node::SetVisible(bool visible, bool recursive)
{
    if (recursive) {
        SetVisibleRecursive(visible);
    } else {
        m_visible = visible;
    }
}

void Node::ShowBoundingVolume(bool show, bool recursive)
{
    if (recursive) {
        ShowBoundingVolumeRecursive(show);
    } else {
        m_showBoundingVolume = show;
    }
}

void Node::AddController(const ControllerPtr& controller)
{
    if (!controller) return;
    controller->Attach(this);
    m_controllers.push_back(controller);
}

void Node::SubmitBoundingVolume(const Renderer::EffectPtr& effect)
{
    m_boundingVolume.UpdateMesh();
    Renderer::RenderQueue* queue = Renderer::RenderQueue::Get();
    if (!queue) return;
    Renderer::RenderItem item;
    item.effect = effect;
    item.mesh = m_boundingVolume.GetMesh();
    item.partIndex = 0;
    item.primitiveType = Renderer::kTriangles;
    queue->AddRenderItem(item);
}

bool IsOutsideView(const Math::Box& box)
{
    const SceneGraph* graph = SceneGraph::GetCurrent();
    if (!graph) return false;
    const Math::Frustum frustum = graph->GetViewFrustum();
    return frustum.Classify(box) == 2;
}

} // namespace Engine
