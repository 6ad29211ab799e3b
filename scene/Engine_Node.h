#pragma once
// Engine::Node: the base of every scene-graph object (groups, transformation groups, the root,
// cameras and the drawable leaves). It holds the world transformation, a non-owning parent link,
// the bounding volume, five flags, a name and optional controllers, and defines the virtual
// operations through which the scene graph updates and draws the tree.
// Engine::BoundingVolume: every node's box in local and world space with a mesh that can show it.

#include <cstdint>
#include <vector>

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_StoredFields.h"
#include "core/Core_String.h"
#include "math/Math_Box.h"
#include "math/Math_Color.h"
#include "math/Math_Frustum.h"
#include "math/Math_Matrix4.h"
#include "math/Math_StoredFields.h"
#include "render/Engine_Mesh.h"
#include "render/Renderer_Effect.h"

namespace Engine {

class Node;
class SceneGraph;

class BoundingVolume {
public:
    // A ten-unit cube around the origin, shown in a random half-transparent colour.
    BoundingVolume();
    BoundingVolume(const BoundingVolume& other);
    BoundingVolume& operator=(const BoundingVolume& other);

    void Init(const Math::Color& color);
    // Current corners = matrix x local corners; the centre and planes keep their values.
    void Transform(const Math::Matrix4& matrix);
    // Current box = Math::Box::Merge(current box, other's current box, margin 0).
    void Merge(const BoundingVolume& other);
    void SetLocalBox(const Math::Box& box);
    void UpdateMesh();

    const MeshPtr& GetMesh() const { return m_mesh; }
    const Math::Box& GetBox() const;
    const Math::Box& GetLocalBox() const { return m_local; }

private:
    // A group's children merge into its box one after another, each merge building a whole box
    // (corners, centre and face planes) that the next one starts from. Only the extremes carry from
    // one merge to the next, so the merges keep those, and the box is built from them once, when it
    // is next read; it is the box the merges would have built.
    struct PendingMerges {
        bool any = false;
        Math::Vector3D low;
        Math::Vector3D high;  // before Box::Enclose adds its margin of 0, which turns -0 into 0
    };
    void Widen(const Math::Box& box);
    void BuildMerged() const;

    mutable Math::Box m_current;
    Math::Box m_local;
    MeshPtr m_mesh;
    mutable PendingMerges m_pending;
};

// Something that drives a node over time. Nothing in the engine installs one; copies of a node
// clone them.
class Controller : public Core::Object {
public:
    virtual void Attach(Node* node) { m_node = node; }
    virtual void Detach() {}
    virtual void Update(float seconds) { (void)seconds; }
    Node* GetNode() const { return m_node; }

protected:
    Node* m_node = nullptr;
};

using ControllerPtr = Core::SmartPointer<Controller>;

// How scene objects write their fields and read them back (core/Core_StoredFields.h): a stored
// object of another class than its field's reads as none (StoredCodec) or fails the stream
// (StrictStoredCodec).
using StoredCodec = Math::ObjectMathCodec<Core::OtherClass::kReadsAsNone>;
using StrictStoredCodec = Math::ObjectMathCodec<Core::OtherClass::kFailsTheStream>;
using StrictWriter = Core::FieldWriter<StrictStoredCodec>;
using StrictStager = Core::FieldStager<StrictStoredCodec>;

class Node : public Core::Object {
    LUD_CLASS(Node)
public:
    // Runs first in every kind of node's Update. It gets the node itself, not a counted handle:
    // a handle made here could destroy a node that nobody counts yet.
    using UpdateCallback = void (*)(Node* node, float seconds);

    enum Type : int32_t { kNodeType = 0, kCameraType = 1, kGroupType = 3, kTransformationGroupType = 4, kSceneGraphType = 5 };

    Node();
    Node(const Node& other);
    Node& operator=(const Node&) = delete;
    ~Node() override;

    Node* Clone() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;

    virtual int32_t GetType() const { return kNodeType; }
    virtual bool IsLeaf() const { return true; }
    virtual void AttachToSceneGraph(SceneGraph* graph) { (void)graph; }
    virtual void GetWorldTransformation(Math::Matrix4& out) const { out = m_world; }
    virtual Core::SmartPointer<Node> FindByName(const Core::String& name);
    virtual void Notify() {}
    virtual void Update(float seconds);
    // The world transformation of the node and of those under it as Update leaves them, and nothing
    // else Update does (no callback, controller, animation or bounding volume): a tree whose nodes
    // were made or moved since its last update, as a load leaves it, placed before that update.
    virtual void UpdateWorld() { m_world = ParentWorld(); }
    virtual void Draw(const Math::Frustum& frustum) { (void)frustum; }
    virtual void Submit();
    virtual void SubmitTree() {}
    virtual void OnAttach() {}
    virtual void OnDetach() {}
    virtual void SetVisibleRecursive(bool visible) { m_visible = visible; }
    virtual void ShowBoundingVolumeRecursive(bool show) { m_showBoundingVolume = show; }
    virtual void UpdateControllers(float seconds);

    void SetVisible(bool visible, bool recursive);
    bool GetVisible() const { return m_visible; }
    void ShowBoundingVolume(bool show, bool recursive);
    bool IsBoundingVolumeShown() const { return m_showBoundingVolume; }
    void SetHUDObject(bool hud) { m_hudObject = hud; }
    bool IsHUDObject() const { return m_hudObject; }
    void SetContributesToParent(bool contributes) { m_contributesToParent = contributes; }
    bool GetContributesToParent() const { return m_contributesToParent; }
    bool GetReserved() const { return m_reserved; }

    Core::String GetName() const { return m_name; }
    void SetName(const Core::String& name) { m_name = name; }

    Node* GetParent() const { return m_parent; }
    void SetParent(Node* parent) { m_parent = parent; }
    const Math::Matrix4& GetWorldMatrix() const { return m_world; }
    void SetWorldMatrix(const Math::Matrix4& world) { m_world = world; }
    BoundingVolume& GetBoundingVolume() { return m_boundingVolume; }
    const BoundingVolume& GetBoundingVolume() const { return m_boundingVolume; }

    void SetUpdateCallback(UpdateCallback callback) { m_updateCallback = callback; }
    void AddController(const ControllerPtr& controller);
    const std::vector<ControllerPtr>& GetControllers() const { return m_controllers; }
    void SetAttachedObject(const Core::SmartPointer<Core::Object>& object) { m_attached = object; }
    const Core::SmartPointer<Core::Object>& GetAttachedObject() const { return m_attached; }

protected:
    // Loads a stored form: the node's part, then what walkOwn(staged) walks of a derived class into
    // `staged` (a Core::FieldStager over one of the scene's codecs), checking what it staged; when
    // walkOwn refuses the form it returns false with the file failed. Nothing changes unless the whole
    // form read back and passed; then every field is set and the call returns true.
    template <class Stager, class WalkOwn>
    bool LoadStored(Core::File& file, WalkOwn walkOwn)
    {
        Core::FieldStager<StoredCodec> node(file);
        if (!WalkStored(*this, node)) return false;
        Stager staged(file);
        if (!walkOwn(staged)) return false;
        node.Commit();
        staged.Commit();
        return true;
    }

    void RunUpdateCallback(float seconds);
    // The parent's stored world transformation, identity without a parent.
    const Math::Matrix4& ParentWorld() const;
    // Queues the display mesh of the bounding volume with the given effect.
    void SubmitBoundingVolume(const Renderer::EffectPtr& effect);

    Math::Matrix4 m_world;
    Node* m_parent = nullptr;
    BoundingVolume m_boundingVolume;
    bool m_reserved = true;
    bool m_contributesToParent = true;
    bool m_showBoundingVolume = false;
    bool m_visible = true;
    bool m_hudObject = false;
    Core::SmartPointer<Core::Object> m_attached;
    UpdateCallback m_updateCallback = nullptr;
    Core::String m_name;
    std::vector<ControllerPtr> m_controllers;

private:
    // The stored fields in stream order, walked by Save, Load and the copy constructor
    // (core/Core_StoredFields.h).
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk)
    {
        return walk(o.m_world) && walk(o.m_parent) && walk(o.m_reserved) && walk(o.m_contributesToParent) &&
               walk(o.m_showBoundingVolume) && walk(o.m_visible) && walk(o.m_hudObject) && walk(o.m_name);
    }
};

using NodePtr = Core::SmartPointer<Node>;

// The view frustum a drawable leaf culls against: a copy of the current scene graph's, or an
// everything-passes answer when no scene graph exists.
bool IsOutsideView(const Math::Box& box);

} // namespace Engine
