/*
 * Carries updates, submission, searches and flags down the scene tree, and bounding volumes back
 * up it. In an update a group first settles its own world matrix, because the children read it,
 * then updates them in list order while they widen its box, and last merges that box into its
 * parent's. Saving and loading go through matching WalkStored functions, so the order of the
 * stream is the order of those walks. A transformation group differs mainly in multiplying its
 * local matrix into the world matrix.
 */
#include "scene/Engine_Group.h"

#include <algorithm>

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "render/Renderer_PresetEffects.h"

namespace Engine {

namespace {
// A child list longer than this in a stream is taken as damage.
constexpr int32_t kMaximumChildren = 1 << 20;

// Asks for a node's memory ahead of its update, as far as a transformation group reaches (the node
// of every game object, and the largest of the usual children).
void Prefetch(const std::vector<NodePtr>& children, std::size_t i)
{
    if (i >= children.size()) return;
    const char* node = reinterpret_cast<const char*>(children[i].Get());
    // Steps by 64 bytes, a common cache line size. The node may be smaller than the range covered,
    // which does no harm: a prefetch does not fault on an invalid address.
    for (std::size_t offset = 0; offset < sizeof(TransformationGroup); offset += 64) __builtin_prefetch(node + offset);
}
} // namespace

// ---- Group -------------------------------------------------------------------------------------

LUD_REGISTER_CLASS(Group, "Engine::Group");

// Empty entries are dropped, so the copy can have fewer children than the source. The clones are
// appended directly, without the OnAttach that AddChild would call.
Group::Group(const Group& other) : Node(other)
{
    m_children.reserve(other.m_children.size());
    for (const NodePtr& child : other.m_children) {
        if (!child) continue;
        NodePtr copy(child->Clone());
        copy->SetParent(this);
        m_children.push_back(copy);
    }
}

Group* Group::Clone() const { return LUD_NEW Group(*this); }

bool Group::WalkStored(StrictWriter& walk) { return walk(Core::CountedList(m_children, kMaximumChildren, 1)); }

bool Group::WalkStored(StrictStager& walk)
{
    // Every child reference takes at least its presence byte.
    if (!walk(Core::CountedList(m_children, kMaximumChildren, 1))) return false;
    // This is the list just staged from the stream, not the member. A group listed as its own
    // child would make Update, SubmitTree and the other walks recurse without end.
    const std::vector<NodePtr>& children = walk[m_children];
    if (std::none_of(children.begin(), children.end(), [this](const NodePtr& child) { return child.Get() == this; }))
        return true;
    walk.GetFile().SetFailed();
    return false;
}

void Group::Save(Core::File& file)
{
    Node::Save(file);
    StrictWriter writer(file);
    WalkStored(writer);
}

void Group::Load(Core::File& file)
{
    // The lambda adds only the children. Node::Load passes one that reads nothing, so the node's
    // own fields are left to LoadStored.
    LoadStored<StrictStager>(file, [this](StrictStager& staged) { return WalkStored(staged); });
}

void Group::AddChild(const NodePtr& node)
{
    if (!node) return;
    node->SetParent(this);
    m_children.push_back(node);
    // Comes last so that OnAttach finds the parent set and the node already in the list.
    node->OnAttach();
}

// Unlike RemoveAllChildren this does not call OnDetach. A node that is not in the list changes
// nothing.
void Group::RemoveChild(const NodePtr& node)
{
    auto found = std::find(m_children.begin(), m_children.end(), node);
    if (found != m_children.end()) m_children.erase(found);
}

void Group::RemoveAllChildren()
{
    // The handles stay in the list during the calls, so each child is still held while it
    // detaches. An OnDetach must not add to or remove from this list, which would invalidate the
    // loop.
    for (const NodePtr& child : m_children) child->OnDetach();
    m_children.clear();
}

void Group::AttachToSceneGraph(SceneGraph* graph)
{
    for (const NodePtr& child : m_children) child->AttachToSceneGraph(graph);
}

// Searches depth first, the group itself before its children: a match deep under the first child
// wins over the second child.
NodePtr Group::FindByName(const Core::String& name)
{
    if (m_name == name) return NodePtr(this);
    for (const NodePtr& child : m_children) {
        NodePtr found = child->FindByName(name);
        if (found) return found;
    }
    return NodePtr();
}

void Group::Notify()
{
    for (const NodePtr& child : m_children) child->Notify();
}

// The children are updated one after another, and by then a child's memory has mostly left the
// cache: each one's is asked for while the one before it updates (the first one's while this group
// transforms its box).
void Group::UpdateVolumeAndChildren(float seconds)
{
    Prefetch(m_children, 0);
    // Rebuilds the box from the local one, which drops what the children merged in the last
    // update. It must precede the loop, or it would also drop what they merge in this one.
    m_boundingVolume.Transform(m_world);
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        Prefetch(m_children, i + 1);
        m_children[i]->Update(seconds);
    }
    // Waits for the loop so that the parent receives a box already widened by the children.
    if (m_contributesToParent && m_parent) m_parent->GetBoundingVolume().Merge(m_boundingVolume);
}

void Group::Update(float seconds)
{
    RunUpdateCallback(seconds);
    UpdateControllers(seconds);
    Node::UpdateWorld();
    UpdateVolumeAndChildren(seconds);
}

// Refreshes matrices only: no callbacks, controllers or bounding volumes.
void Group::UpdateWorld()
{
    Node::UpdateWorld();
    UpdateChildrenWorld();
}

void Group::UpdateChildrenWorld()
{
    for (const NodePtr& child : m_children) child->UpdateWorld();
}

void Group::Draw(const Math::Frustum& frustum)
{
    (void)frustum;
    // The children are reached through SubmitTree and not their Draw, so no frustum is passed
    // down.
    SubmitTree();
}

void Group::SubmitTree()
{
    // m_visible is not tested here, so clearing it on the group alone does not keep the children
    // from being submitted; SetVisibleRecursive sets the flag on them too.
    Submit();
    for (const NodePtr& child : m_children) child->SubmitTree();
}

void Group::SetVisibleRecursive(bool visible)
{
    m_visible = visible;
    for (const NodePtr& child : m_children) child->SetVisibleRecursive(visible);
}

void Group::ShowBoundingVolumeRecursive(bool show)
{
    m_showBoundingVolume = show;
    for (const NodePtr& child : m_children) child->ShowBoundingVolumeRecursive(show);
}

// ---- TransformationGroup -----------------------------------------------------------------------

LUD_REGISTER_CLASS(TransformationGroup, "Engine::TransformationGroup");

TransformationGroup::TransformationGroup() : m_effect(Renderer::CreateBoundingVolumeEffect()) {}

TransformationGroup::TransformationGroup(const TransformationGroup& other)
    : Group(other), m_effect(Renderer::CreateBoundingVolumeEffect())
{
    // Group's copy has cloned the children; this copies the local matrix. The effect is not among
    // the walked fields, so the copy creates its own above.
    Core::CopyWalkedFields(other, *this, [](auto& o, auto& walk) { return WalkStored(o, walk); });
}

TransformationGroup* TransformationGroup::Clone() const { return LUD_NEW TransformationGroup(*this); }

void TransformationGroup::Save(Core::File& file)
{
    Group::Save(file);
    StrictWriter writer(file);
    WalkStored(*this, writer);
}

void TransformationGroup::Load(Core::File& file)
{
    // Both parts are read in one staged load, the group's first because Save writes it first.
    LoadStored<StrictStager>(file,
                             [this](StrictStager& staged) { return Group::WalkStored(staged) && WalkStored(*this, staged); });
}

void TransformationGroup::GetWorldTransformation(Math::Matrix4& out) const
{
    if (m_parent) {
        // The local matrix applies first: a shift of 5 along x under a parent shifted by 10 ends
        // at 15. The parent's matrix is the one from its last update.
        out = m_parent->GetWorldMatrix() * m_local;
    } else {
        out = m_local;
    }
}

void TransformationGroup::Update(float seconds)
{
    RunUpdateCallback(seconds);
    UpdateControllers(seconds);
    // Follows the callback and controllers, so a change they make to the local matrix takes effect
    // in the same update.
    TakeWorld();
    UpdateVolumeAndChildren(seconds);
}

void TransformationGroup::UpdateWorld()
{
    TakeWorld();
    UpdateChildrenWorld();
}

void TransformationGroup::Submit()
{
    if (m_showBoundingVolume) SubmitBoundingVolume(m_effect);
}

} // namespace Engine
