#include "engine/Ludora_GameObject.h"

#include <cmath>
#include <cstring>

#include "collision/Collision_Engine.h"
#include "core/Core_ClassRegistry.h"
#include "engine/Ludora_Game.h"
#include "engine/Ludora_Layer.h"
#include "engine/Ludora_Level.h"
#include "script/Lua_Script.h"
#include "math/Math_Matrix4.h"
#include "physics/Physics_Engine.h"
#include "physics/Physics_Force.h"
#include "physics/Physics_MassProperties.h"
#include "physics/Physics_RigidBody.h"

#include <lua5.1/lua.hpp>

namespace Ludora {

LUD_REGISTER_CLASS(GameObject, "Ludora::GameObject");

int32_t GameObject::s_idCounter = 0;

namespace {

// Stored forms hold at most this many mounted objects.
constexpr int32_t kMaximumStoredMounts = 1 << 16;

Collision2D::CollisionEngine* Collision() {
    Game* game = Game::GetInstance();
    return game ? game->GetCollisionEngine() : nullptr;
}

Physics2D::PhysicsEngine* Physics() {
    Game* game = Game::GetInstance();
    return game ? game->GetPhysicsEngine() : nullptr;
}

LudNet* Network() {
    Game* game = Game::GetInstance();
    return game ? game->GetNetworkEngine() : nullptr;
}

void PushPosition(int32_t collisionId, int32_t physicsId, const Math::Point2D& position, bool old) {
    if (Collision2D::CollisionEngine* collision = Collision()) {
        if (old) collision->SetObjectOldPosition(static_cast<uint32_t>(collisionId), position);
        else collision->SetObjectPosition(static_cast<uint32_t>(collisionId), position);
    }
    if (Physics2D::PhysicsEngine* physics = Physics())
        physics->SetRigidBodyPosition(static_cast<uint32_t>(physicsId), position);
}

void PushOrientation(int32_t collisionId, int32_t physicsId, float degrees, bool old) {
    if (Collision2D::CollisionEngine* collision = Collision()) {
        if (old) collision->SetObjectOldOrientation(static_cast<uint32_t>(collisionId), degrees);
        else collision->SetObjectOrientation(static_cast<uint32_t>(collisionId), degrees);
    }
    if (Physics2D::PhysicsEngine* physics = Physics())
        physics->SetRigidBodyOrientation(static_cast<uint32_t>(physicsId), degrees);
}

// Placements are compared byte for byte.
static_assert(sizeof(NodePlacement) == 8 * sizeof(float), "a placement is eight floats, no padding");

// The node matrix as its definition reads: the product of the five matrices. Only values that are
// not finite come here, so it stays out of the common path.
[[gnu::noinline]] Math::Matrix4 MultipliedNodeMatrix(const NodePlacement& p) {
    using Math::Matrix4;
    return Matrix4::Translation(p.x - p.centerX, p.y - p.centerY, p.z) * Matrix4::Translation(p.centerX, p.centerY, 0.0f) *
           Matrix4::RotationZ(p.degrees) * Matrix4::Translation(-p.centerX, -p.centerY, 0.0f) *
           Matrix4::Scale(p.scaleX, p.scaleY, 1.0f);
}

// Whether the elements worked out from a placement are finite; the others are constants 0 and 1.
bool PlacedElementsFinite(const Math::Matrix4& m) {
    for (int i : {0, 1, 4, 5, 12, 13, 14})
        if (!std::isfinite(m.e[i])) return false;
    return true;
}

// The same product without the work that cannot change a bit. While every value is finite, a factor
// 1 keeps its operand and a factor 0 gives a zero, which added to a sum either leaves it as it is or
// only decides the sign of a zero; the + 0 written below are those that turn a -0 into 0 where the
// product does. A value that is not finite, given or overflowing on the way, turns zero terms into
// NaN, and shows in the matrix written out (each value reaches some element with a factor that is
// not 0): then the product itself is taken.
Math::Matrix4 NodeMatrix(const NodePlacement& p) {
    const Math::Matrix4 rotation = Math::Matrix4::RotationZ(p.degrees);
    const float c = rotation.e[0], s = rotation.e[1], minusS = rotation.e[4];
    Math::Matrix4 m = Math::Matrix4::Zero();
    m.e[0] = c * p.scaleX + 0.0f;
    m.e[1] = s * p.scaleX + 0.0f;
    m.e[4] = minusS * p.scaleY + 0.0f;
    m.e[5] = c * p.scaleY + 0.0f;
    m.e[10] = 1.0f;
    m.e[12] = (c * -p.centerX + minusS * -p.centerY) + (p.centerX + (p.x - p.centerX));
    m.e[13] = (s * -p.centerX + c * -p.centerY) + (p.centerY + (p.y - p.centerY));
    m.e[14] = 0.0f + p.z;
    m.e[15] = 1.0f;
    if (PlacedElementsFinite(m)) return m;
    return MultipliedNodeMatrix(p);
}

}  // namespace

GameObject::GameObject() : m_node(LUD_NEW Engine::TransformationGroup()), m_id(s_idCounter++) {}

GameObject::GameObject(const GameObject& other)
    : NetObject(other), m_node(LUD_NEW Engine::TransformationGroup()), m_id(s_idCounter++) {
    // Both walks take the node's visibility from one value: the source's.
    bool visible = other.m_node->GetVisible();
    Core::CopyWalkedFields(other, *this, [&visible](auto& o, auto& walk) { return WalkStored(o, walk, visible); });
    m_node->SetVisible(visible, true);
    if (Collision2D::CollisionEngine* collision = Collision())
        m_collisionId = static_cast<int32_t>(
            collision->CloneObject(static_cast<uint32_t>(other.m_collisionId), m_position, this));
    if (Physics2D::PhysicsEngine* physics = Physics())
        m_physicsId = static_cast<int32_t>(physics->CloneRigidBody(static_cast<uint32_t>(other.m_physicsId), this));
    // The copy's script is made here but started by whoever asked for the copy.
    m_scriptTemplate = other.m_script;
    if (other.m_scripted && other.m_script) {
        m_script = LuaScript::Create();
        m_scriptCloned = m_script != nullptr;
        if (m_script) CloneManagedObjects(other);
    }
}

GameObject::~GameObject() {
    OnRemoved();
    DeleteManagedObjects();
    // A script attached after removal still goes with the object.
    LuaScript::Destroy(m_script);
    m_script = nullptr;
}

GameObject* GameObject::Clone() const {
    return LUD_NEW GameObject(*this);
}

void GameObject::PushToLua(lua_State* state) {
    Core::PushObjectToLua(state, this, "GameObject");
}

void GameObject::DeleteManagedObjects() {
    ReleaseManagedObjects(m_managedObjects, m_managedObjectNames);
}

void GameObject::CloneManagedObjects(const GameObject& source) {
    lua_State* thread = m_script->GetThread();
    for (std::size_t i = 0; i < source.m_managedObjects.size(); ++i) {
        Core::Object* copy = source.m_managedObjects[i]->Clone();
        if (!copy) continue;
        copy->AddReference();
        m_managedObjects.push_back(copy);
        m_managedObjectNames.push_back(source.m_managedObjectNames[i]);
        if (!thread) continue;
        copy->PushToLua(thread);
        lua_setglobal(thread, source.m_managedObjectNames[i].c_str());
    }
}

bool GameObject::StoresManagedObjects() const {
    return StoresManagedObjects(m_scripted, m_scriptRunning, m_scriptFileName);
}

bool GameObject::StoresManagedObjects(bool scripted, bool scriptRunning, const Core::String& scriptFileName) {
    return scripted && scriptRunning && !scriptFileName.empty();
}

void GameObject::StartLoadedScript(StoredManagedObjects& stored) {
    if (m_orphan) return;
    // RunScript refuses anything but a bare script name.
    RunScript(false);
    if (!HasActiveScript()) return;
    HandOverManagedObjects(stored, m_managedObjects, m_managedObjectNames, m_script);
    m_script->CallHook("Load");
}

void GameObject::DetachStoredLinks() {
    m_layer = nullptr;
    m_mounts.clear();
    m_mountSupport = nullptr;
}

void GameObject::Orphan() {
    DetachStoredLinks();
    // The ids name what the loaded objects own in the running engines.
    m_collisionId = 0;
    m_physicsId = 0;
    m_orphan = true;
}

bool GameObject::HasActiveScript() const {
    return m_script && !m_script->IsInactive();
}

void GameObject::CallScriptHook(const char* name) {
    if (HasActiveScript()) m_script->CallHook(name);
}

void GameObject::CallCloneHook(const GameObject& source) {
    // The copy's script is called even before it runs; an inactive one ignores the call. The
    // source goes to the script as a handle it may call methods through, hence not const.
    if (m_scripted && m_scriptCloned && m_script) m_script->CallHook("OnClone", const_cast<GameObject*>(&source));
}

void GameObject::OnStart() {
    if (m_scripted) CallScriptHook("OnStart");
}

void GameObject::OnEnd() {
    if (m_scripted) CallScriptHook("OnEnd");
}

void GameObject::Update(float dt) {
    if (m_scripted && HasActiveScript()) m_script->CallHook("Update", static_cast<double>(dt));
}

void GameObject::SetName(const Core::String& name) {
    if (name == m_name) return;
    if (m_layer) m_layer->RenameGameObject(this, m_name, name);
    m_name = name;
}

bool GameObject::GetVisible() const {
    return m_node->GetVisible();
}

void GameObject::SetVisible(bool visible) {
    m_node->SetVisible(visible, true);
}

void GameObject::ApproachReceivedPlacement() {
    // A remote copy closes half the distance to what the server last sent.
    const Math::Vector2D d = m_receivedPosition - m_position;
    if (d.Length() > 0.0f) m_position = m_position + d * 0.5f;
    const float a = m_receivedRotationAngle - m_rotationAngle;
    if (a != 0.0f) m_rotationAngle = m_rotationAngle + a * 0.5f;
    SetRotationAngle(m_rotationAngle);
    SetPosition(m_position);
}

void GameObject::Tick(float dt) {
    LudNet* network = Network();
    if (network && network->IsNetworkGame() && m_netObjectId && !network->IsServer()) {
        ApproachReceivedPlacement();
    } else if (m_lifeTime > 0.0f && (m_age += dt) > m_lifeTime) {
        Destroy();
        return;
    } else {
        Update(dt);
    }
    ApplyRenderState(dt);
}

void GameObject::Destroy() {
    if (m_destroyed || m_destroyRequested) return;
    // Marked first: a "Destroy" hook that destroys its own object again must not recurse.
    m_destroyRequested = true;
    CallScriptHook("Destroy");
    if (m_layer) m_layer->RemoveGameObject(this);
}

bool GameObject::CreateComponentManager() {
    m_componentManager = LUD_NEW LudComponentManager();
    LudNet* network = Network();
    return network && network->IsServer();
}

void GameObject::OnRemoved() {
    if (m_removed) return;
    m_layer = nullptr;
    m_destroyed = true;
    for (GameObject* mounted : m_mounts) mounted->m_mountSupport = nullptr;
    if (m_mountSupport && m_mountSupport != this) m_mountSupport->UnMount(this);
    m_mountSupport = nullptr;
    // The id is cleared with its object: a later setter must not reach whatever reuses the slot.
    if (m_collisionId != 0) {
        if (Collision2D::CollisionEngine* collision = Collision())
            collision->RemoveObject(static_cast<uint32_t>(m_collisionId));
        m_collisionId = 0;
    }
    if (m_physicsId != 0) {
        if (Physics2D::PhysicsEngine* physics = Physics()) physics->RemoveRigidBody(static_cast<uint32_t>(m_physicsId));
        m_physicsId = 0;
    }
    LuaScript::Destroy(m_script);
    m_script = nullptr;
    DeleteManagedObjects();
    m_removed = true;
}

void GameObject::MoveTo(const Math::Point2D& position, bool old) {
    const Math::Vector2D offset = position - m_position;
    m_position = position;
    PushPosition(m_collisionId, m_physicsId, m_position, old);
    for (GameObject* mounted : m_mounts) mounted->FollowMount(m_position, offset, 0.0f);
}

void GameObject::TurnTo(float degrees, bool old) {
    const float delta = degrees - m_rotationAngle;
    m_rotationAngle = degrees;
    PushOrientation(m_collisionId, m_physicsId, degrees, old);
    for (GameObject* mounted : m_mounts) mounted->FollowMount(m_position, Math::Vector2D(), delta);
}

void GameObject::SetPosition(const Math::Point2D& position) {
    MoveTo(position, false);
    UpdateNodeMatrix();
}

void GameObject::SetOldPosition(const Math::Point2D& position) {
    MoveTo(position, true);
    UpdateNodeMatrix();
}

void GameObject::SetRotationAngle(float degrees) {
    TurnTo(degrees, false);
    UpdateNodeMatrix();
}

void GameObject::SetOldRotationAngle(float degrees) {
    TurnTo(degrees, true);
    UpdateNodeMatrix();
}

void GameObject::FollowMount(const Math::Point2D& pivot, const Math::Vector2D& offset, float angle) {
    if (angle != 0.0f) {
        const Math::Matrix4 turn = Math::Matrix4::Translation(pivot.x, pivot.y, 0.0f) * Math::Matrix4::RotationZ(angle) *
                                   Math::Matrix4::Translation(-pivot.x, -pivot.y, 0.0f);
        const Math::Vector3D moved = turn * Math::Vector3D(m_position.x, m_position.y, 0.0f);
        m_position = Math::Point2D(moved.x, moved.y);
        m_rotationAngle += angle;
        PushOrientation(m_collisionId, m_physicsId, m_rotationAngle, false);
    }
    m_position += offset;
    PushPosition(m_collisionId, m_physicsId, m_position, false);
    for (GameObject* mounted : m_mounts) mounted->FollowMount(pivot, offset, angle);
    UpdateNodeMatrix();
}

void GameObject::SetCenter(const Math::Point2D& center) {
    m_center = center;
    if (Collision2D::CollisionEngine* collision = Collision())
        collision->SetObjectCenter(static_cast<uint32_t>(m_collisionId), center);
    Physics2D::PhysicsEngine* physics = Physics();
    if (m_physicsId != 0 && physics) {
        Physics2D::MassProperties mass;
        if (physics->GetMassProperties(static_cast<uint32_t>(m_physicsId), mass)) {
            mass.SetCenterOfMass(m_center);
            physics->SetMassProperties(static_cast<uint32_t>(m_physicsId), mass);
        }
    }
    UpdateNodeMatrix();
}

void GameObject::SetScale(float x, float y) {
    m_scaleX = x;
    m_scaleY = y;
    UpdateNodeMatrix();
}

void GameObject::Mount(GameObject* object) {
    if (!object || object == this || object->m_mountSupport == this) return;
    for (const GameObject* support = m_mountSupport; support; support = support->m_mountSupport)
        if (support == object) return;
    // One support, listed once, no rings: else a move carries it twice or forever, or reaches it freed.
    if (object->m_mountSupport) object->m_mountSupport->UnMount(object);
    m_mounts.push_back(object);
    object->m_mountSupport = this;
}

void GameObject::UnMount(GameObject* object) {
    if (!object || object == this) return;
    for (auto it = m_mounts.begin(); it != m_mounts.end(); ++it) {
        if (*it == object) {
            m_mounts.erase(it);
            object->m_mountSupport = nullptr;
            return;
        }
    }
}

uint32_t GameObject::AddCollision(Collision2D::MainCollisionObject* object, uint8_t collisionLayer) {
    Collision2D::CollisionEngine* collision = Collision();
    if (!object || !collision) return 0;
    object->SetOwner(this);
    m_collisionId = static_cast<int32_t>(collision->AddObject(object, collisionLayer, m_position));
    return static_cast<uint32_t>(m_collisionId);
}

void GameObject::RemoveCollision() {
    if (Collision2D::CollisionEngine* collision = Collision())
        collision->RemoveObject(static_cast<uint32_t>(m_collisionId));
    m_collisionId = 0;
}

void GameObject::UpdateNodeMatrix() {
    if (!m_nodeUpdateEnabled) return;
    const NodePlacement placement{m_position.x, m_position.y, m_center.x, m_center.y,
                                  m_rotationAngle, m_zOrder, m_scaleX, m_scaleY};
    // Compared bit for bit: -0 and 0, or two NaNs, may build different matrices.
    if (m_built && std::memcmp(&placement, &m_builtPlacement, sizeof placement) == 0 &&
        std::memcmp(&m_node->GetTransformation(), &m_builtMatrix, sizeof m_builtMatrix) == 0)
        return;
    m_builtMatrix = NodeMatrix(placement);
    m_builtPlacement = placement;
    m_built = true;
    m_node->SetTransformation(m_builtMatrix);
}

void GameObject::GetGameObjectsByName(const Core::String& name, GameObjectList& out) {
    out.clear();
    Game* game = Game::GetInstance();
    if (game && game->GetCurrentLevel()) game->GetCurrentLevel()->GetGameObjectsByName(name, out);
}

// The stored form, in stream order. The copy leaves the links to other objects and the ids of what
// the object owns in the engines; the copy constructor makes its own.
template <class Self, class Walker>
bool GameObject::WalkStored(Self& o, Walker& walk, bool& visible) {
    using Core::NotCopied;
    return walk(o.m_position) && walk(o.m_center) && walk(o.m_rotationAngle) &&
           walk(NotCopied(Core::CountedList(o.m_mounts, kMaximumStoredMounts))) && walk(NotCopied(o.m_mountSupport)) &&
           walk(NotCopied(o.m_layer)) && walk(o.m_name) && walk(o.m_scaleX) && walk(o.m_scaleY) &&
           walk(o.m_opacity) && walk(o.m_modulationColor) && walk(visible) && walk(o.m_lifeTime) && walk(o.m_age) &&
           walk(o.m_zOrder) && walk(NotCopied(o.m_id)) && walk(NotCopied(o.m_collisionId)) &&
           walk(NotCopied(o.m_physicsId)) && walk(o.m_destroyed) && walk(o.m_destroyRequested) &&
           walk(o.m_nodeUpdateEnabled) && walk(o.m_removed) && walk(o.m_scripted) && walk(o.m_scriptFileName) &&
           walk(NotCopied(o.m_scriptCloned)) && walk(o.m_scriptRunning);
}

void GameObject::Save(Core::File& file) {
    bool visible = m_node->GetVisible();
    Core::FieldWriter<StoredCodec> writer(file);
    WalkStored(*this, writer, visible);
    const bool active = m_scripted && m_scriptRunning && HasActiveScript();
    if (StoresManagedObjects()) {
        static const std::vector<Core::Object*> kNone;
        WriteManagedObjects(file, active ? m_managedObjects : kNone, m_managedObjectNames);
    }
    if (active) m_script->CallHook("Save");
}

void GameObject::Load(Core::File& file) {
    LoadStored<Core::FieldStager<StoredCodec>>(file, [](Core::FieldStager<StoredCodec>&) { return true; });
}

bool GameObject::StagePart(Core::File& file, StagedPart& part) {
    Core::FieldStager<StoredCodec>& staged = part.fields;
    if (!WalkStored(*this, staged, part.visible)) return false;
    if (!StoresManagedObjects(staged[m_scripted], staged[m_scriptRunning], staged[m_scriptFileName])) return true;
    StoredManagedObjects stored;
    if (!ReadManagedObjects(file, stored)) return false;
    // Asked for here, where the game object's part ends, so that scripts start in the order their
    // forms were read. No script code runs while the form may still be refused, and a refused form
    // fails the stream: the start goes with the form. The script's name came from the form.
    LoadedForm::Start(this, [stored](GameObject& self) mutable { self.StartLoadedScript(stored); });
    return true;
}

void GameObject::TakePart(StagedPart& part) {
    part.fields.Commit();
    m_node->SetVisible(part.visible, true);
    m_scriptTemplate = nullptr;
}

bool GameObject::AddPhysicalProperties(const Physics2D::MassProperties& massProperties, int solverKind) {
    Physics2D::PhysicsEngine* physics = Physics();
    if (m_physicsId != 0 || !physics) return false;
    const int kind = solverKind == Physics2D::RigidBody::kHeun || solverKind == Physics2D::RigidBody::kRungeKutta
                         ? solverKind
                         : Physics2D::RigidBody::kEuler;
    Physics2D::PhysicsEngine::BodyHandle body(LUD_NEW Physics2D::RigidBody(
        massProperties, kind, &GameObject::PhysicsTransformCallback, &GameObject::PhysicsOldTransformCallback, this));
    // Placed before it is added: adding reports the body's placement back to this object.
    body->SetPosition(m_position);
    body->SetOrientation(m_rotationAngle);
    m_physicsId = static_cast<int32_t>(physics->AddRigidBody(body));
    return true;
}

bool GameObject::RemovePhysicalProperties() {
    if (m_physicsId == 0) return false;
    if (Physics2D::PhysicsEngine* physics = Physics()) physics->RemoveRigidBody(static_cast<uint32_t>(m_physicsId));
    m_physicsId = 0;
    return true;
}

bool GameObject::SetMassProperties(const Physics2D::MassProperties& massProperties) {
    Physics2D::PhysicsEngine* physics = Physics();
    return physics && physics->SetMassProperties(static_cast<uint32_t>(m_physicsId), massProperties);
}

bool GameObject::GetMassProperties(Physics2D::MassProperties& out) const {
    Physics2D::PhysicsEngine* physics = Physics();
    return physics && physics->GetMassProperties(static_cast<uint32_t>(m_physicsId), out);
}

bool GameObject::GetCenterOfMass(Math::Point2D& out) const {
    Physics2D::PhysicsEngine* physics = Physics();
    return physics && physics->GetRigidBodyCenterOfMass(static_cast<uint32_t>(m_physicsId), out);
}

bool GameObject::SetVelocity(const Math::Vector2D& velocity) {
    Physics2D::PhysicsEngine* physics = Physics();
    return physics && physics->SetRigidBodyVelocity(static_cast<uint32_t>(m_physicsId), velocity);
}

bool GameObject::GetVelocity(Math::Vector2D& out) const {
    Physics2D::PhysicsEngine* physics = Physics();
    return physics && physics->GetRigidBodyVelocity(static_cast<uint32_t>(m_physicsId), out);
}

bool GameObject::SetAngularVelocity(float degreesPerSecond) {
    Physics2D::PhysicsEngine* physics = Physics();
    return physics && physics->SetRigidBodyAngularVelocity(static_cast<uint32_t>(m_physicsId), degreesPerSecond);
}

bool GameObject::GetAngularVelocity(float& out) const {
    Physics2D::PhysicsEngine* physics = Physics();
    return physics && physics->GetRigidBodyAngularVelocity(static_cast<uint32_t>(m_physicsId), out);
}

bool GameObject::SetSpeed(float speed) {
    Math::Vector2D velocity;
    if (!GetVelocity(velocity)) return false;
    velocity.Normalize();
    return SetVelocity(velocity * speed);
}

float GameObject::GetSpeed() const {
    Math::Vector2D velocity;
    return GetVelocity(velocity) ? velocity.Length() : 0.0f;
}

bool GameObject::SetVelocityDirection(const Math::Vector2D& direction) {
    Math::Vector2D velocity;
    if (!GetVelocity(velocity)) return false;
    const float speed = velocity.Length();
    Math::Vector2D unit = direction;
    unit.Normalize();
    return SetVelocity(unit * speed);
}

Math::Vector2D GameObject::GetVelocityDirection() const {
    Math::Vector2D velocity;
    if (!GetVelocity(velocity)) return Math::Vector2D();
    velocity.Normalize();
    return velocity;
}

bool GameObject::AddForce(const Core::SmartPointer<Physics2D::Force>& force) {
    Physics2D::PhysicsEngine* physics = Physics();
    unsigned forceId = 0;
    return physics && physics->AddRigidBodyForce(static_cast<uint32_t>(m_physicsId), force, forceId);
}

bool GameObject::RemoveForce(unsigned forceId) {
    Physics2D::PhysicsEngine* physics = Physics();
    return physics && physics->RemoveRigidBodyForce(static_cast<uint32_t>(m_physicsId), forceId);
}

bool GameObject::RemoveAllForces() {
    Physics2D::PhysicsEngine* physics = Physics();
    return physics && physics->RemoveAllRigidBodyForces(static_cast<uint32_t>(m_physicsId));
}

void GameObject::FollowBody(const Physics2D::RigidBody& body, bool old) {
    MoveTo(body.GetPosition(), old);
    TurnTo(body.GetOrientation(), old);
    UpdateNodeMatrix();
}

void GameObject::PhysicsTransformCallback(Physics2D::RigidBody* body, void* owner) {
    if (!body || !owner) return;
    static_cast<GameObject*>(owner)->FollowBody(*body, false);
}

void GameObject::PhysicsOldTransformCallback(Physics2D::RigidBody* body, void* owner) {
    if (!body || !owner) return;
    auto* object = static_cast<GameObject*>(owner);
    // The position pass places the body where no sweep sees the move: one that would carry it
    // through a static segment is shortened, and the body takes the shortened pose as well.
    Math::Point2D position = body->GetPosition();
    float degrees = body->GetOrientation();
    Collision2D::CollisionEngine* collision = Collision();
    if (collision && object->m_collisionId != 0 &&
        collision->LimitUnsweptMove(static_cast<uint32_t>(object->m_collisionId), position, degrees)) {
        object->MoveTo(position, true);
        object->TurnTo(degrees, true);
        object->UpdateNodeMatrix();
        return;
    }
    object->FollowBody(*body, true);
}

void GameObject::InstallPhysicsCallbacks(const std::vector<Core::SmartPointer<Physics2D::RigidBody>>& bodies) {
    for (const auto& body : bodies) {
        if (!body) continue;
        body->SetTransformCallback(&GameObject::PhysicsTransformCallback);
        body->SetOldTransformCallback(&GameObject::PhysicsOldTransformCallback);
    }
}

Collision2D::DynamicObject* GameObject::GetCollisionObject() const {
    Collision2D::CollisionEngine* collision = Collision();
    return collision && m_collisionId != 0 ? collision->GetDynamicObject(static_cast<uint32_t>(m_collisionId)) : nullptr;
}

CollisionInfo GameObject::GetCollisionInfo() const {
    Collision2D::CollisionEngine* collision = Collision();
    if (!collision || !GetCollisionObject()) return CollisionInfo();
    return CollisionInfo(collision->GetCollisionResults(static_cast<uint32_t>(m_collisionId)));
}

bool GameObject::ObjectInCollision() const {
    const CollisionInfo info = GetCollisionInfo();
    return info.GetResults() && info.GetResults()->HasRecords();
}

Math::Vector2D GameObject::GetDirection() const {
    const float radians = m_rotationAngle * 0.017453292f;
    return Math::Vector2D(std::cos(radians), std::sin(radians));
}

void GameObject::SetDirection(float x, float y) {
    SetRotationAngle(std::atan2(y, x) * 57.29578f);
}

void GameObject::SetDirectionX(float x) {
    SetDirection(x, GetDirection().y);
}

void GameObject::SetDirectionY(float y) {
    SetDirection(GetDirection().x, y);
}

bool GameObject::RunScript(bool skipConstructor) {
    if (!m_script) m_script = LuaScript::Create();
    if (!m_script) return false;
    m_scriptTemplate = LuaScript::Find(LuaScript::PathForName(m_scriptFileName));
    // Every name an object runs comes from a script, a save or the network: a failure is reported
    // and the game goes on. Start refuses names that are not bare.
    const bool started = m_script->Start(m_scriptFileName, this, ScriptOrigin::Outside);
    // Running even when it failed, so the records do not ask for the same broken script each frame.
    m_scriptRunning = true;
    if (!started) return false;
    if (!skipConstructor) m_script->CallHook("Constructor");
    return true;
}

bool GameObject::AddManagedObject(Core::Object* object, const Core::String& name) {
    return AdoptManagedObject(m_managedObjects, m_managedObjectNames, this, object, name);
}

}  // namespace Ludora
