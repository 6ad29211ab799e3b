#pragma once
// Engine::Group: a node with an ordered list of children that it updates and submits in order.
// Engine::TransformationGroup: a group with a local transformation; the node of every game object
// and of every layer.

#include <vector>

#include "math/Math_Matrix4.h"
#include "render/Renderer_Effect.h"
#include "scene/Engine_Node.h"

namespace Engine {

class Group : public Node {
    LUD_CLASS(Group)
public:
    Group() = default;
    // Clones every child; the clones name the copy as their parent.
    Group(const Group& other);
    Group* Clone() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;

    // Sets the parent and appends (a node added twice is listed twice), then OnAttach.
    void AddChild(const NodePtr& node);
    // Removes the first entry of that node; its parent pointer stays.
    void RemoveChild(const NodePtr& node);
    // OnDetach of every child in order, then the list is emptied.
    void RemoveAllChildren();
    const std::vector<NodePtr>& GetChildren() const { return m_children; }
    int32_t GetChildCount() const { return static_cast<int32_t>(m_children.size()); }

    int32_t GetType() const override { return kGroupType; }
    bool IsLeaf() const override { return false; }
    void AttachToSceneGraph(SceneGraph* graph) override;
    NodePtr FindByName(const Core::String& name) override;
    void Notify() override;
    void Update(float seconds) override;
    void UpdateWorld() override;
    void Draw(const Math::Frustum& frustum) override;
    void Submit() override {}
    void SubmitTree() override;
    void SetVisibleRecursive(bool visible) override;
    void ShowBoundingVolumeRecursive(bool show) override;

protected:
    // The rest of an update once the world transformation is known: the bounding volume into world
    // space, the children updated, and the volume merged into the parent's when it contributes.
    void UpdateVolumeAndChildren(float seconds);
    void UpdateChildrenWorld();
    // The stored children after the node's part, walked by Save and Load (core/Core_StoredFields.h);
    // a stored child that is no node, or the group itself, fails the stream.
    bool WalkStored(StrictWriter& walk);
    bool WalkStored(StrictStager& walk);

    std::vector<NodePtr> m_children;
};

using GroupPtr = Core::SmartPointer<Group>;

class TransformationGroup : public Group {
    LUD_CLASS(TransformationGroup)
public:
    TransformationGroup();
    TransformationGroup(const TransformationGroup& other);
    TransformationGroup* Clone() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;

    void SetTransformation(const Math::Matrix4& matrix) { m_local = matrix; }
    Math::Matrix4& GetTransformation() { return m_local; }
    const Math::Matrix4& GetTransformation() const { return m_local; }

    int32_t GetType() const override { return kTransformationGroupType; }
    // Parent's world x local, computed at the call.
    void GetWorldTransformation(Math::Matrix4& out) const override;
    void Notify() override {}
    void Update(float seconds) override;
    void UpdateWorld() override;
    void Submit() override;

private:
    void TakeWorld() { m_world = ParentWorld() * m_local; }
    // The stored fields after the group's, in stream order, walked by Save, Load and the copy
    // constructor (core/Core_StoredFields.h). The two stored matrices are only carried from stream to
    // stream: a copy starts with a new group's.
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk)
    {
        return walk(o.m_local) && walk(Core::NotCopied(o.m_stored1)) && walk(Core::NotCopied(o.m_stored2));
    }

    Math::Matrix4 m_local;
    Math::Matrix4 m_stored1;
    Math::Matrix4 m_stored2;
    Renderer::EffectPtr m_effect;
};

using TransformationGroupPtr = Core::SmartPointer<TransformationGroup>;

} // namespace Engine
