#pragma once
// Physics2D::PhysicsEngine: the simulated world of the game. It owns the rigid bodies (addressed by
// small ids the game objects keep), the joints, this frame's and the previous frame's contacts and the
// constraint solver. Each frame the game calls Update (forces, velocities, joints and the previous
// frame's contacts) before the collision step and PostCollisionUpdate (gathers this frame's contacts
// and pushes touching bodies apart) after it.

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/Core_SmartPointer.h"
#include "physics/Physics_ConstraintSolver.h"
#include "physics/Physics_Contact.h"
#include "physics/Physics_Globals.h"
#include "physics/Physics_Joint.h"
#include "physics/Physics_RigidBody.h"

namespace Physics2D {

class PhysicsEngine;
// Asked by PostCollisionUpdate to add this frame's contacts (through AddContact).
using ContactListUpdateFunction = void (*)(PhysicsEngine* engine, void* userData);

class PhysicsEngine : public Core::Object {
    LUD_CLASS(PhysicsEngine)
public:
    using BodyHandle = Core::SmartPointer<RigidBody>;
    using JointHandle = Core::SmartPointer<Joint>;
    using ContactHandle = Core::SmartPointer<Contact>;

    static constexpr unsigned kDefaultMaxCarriedContacts = 500;
    static constexpr unsigned kDefaultMaxCarriedPerContact = 25;
    // A previous contact whose anchors have drifted apart by more than this is not carried over:
    // its point and normal no longer say where the bodies touch, and its depth would grow with
    // their distance, pushing them by what they do not overlap (through floors and walls).
    static constexpr float kCarriedContactReach = 32.0f;
    // Bounds on the lists a stored engine may hold.
    static constexpr int32_t kMaximumStoredBodies = 1 << 20;
    static constexpr int32_t kMaximumStoredJoints = 1 << 20;

    // Builds the static body and makes it the process-wide one.
    PhysicsEngine();
    ~PhysicsEngine() override;

    void Save(Core::File& file) override;
    // All or nothing: a failed check marks the file failed and leaves the engine as it was.
    void Load(Core::File& file) override;
    void PushToLua(lua_State* state) override;

    void SetContactListUpdate(ContactListUpdateFunction function) { m_contactListUpdate = function; }
    ContactListUpdateFunction GetContactListUpdate() const { return m_contactListUpdate; }
    void SetContactListUpdateData(void* data) { m_contactListUpdateData = data; }
    void* GetContactListUpdateData() const { return m_contactListUpdateData; }
    // At least 10 sweeps.
    void SetAccuracy(unsigned iterations);
    unsigned GetAccuracy() const { return m_solver.GetIterations(); }
    // A scale of 0 is ignored.
    void SetScale(float scale);

    // Slot i holds the body with id i + 1; empty slots are null.
    const std::vector<BodyHandle>& GetRigidBodyList() const { return m_bodies; }
    // The process-wide static body.
    RigidBody* GetStaticBody() const;
    RigidBody* GetOwnStaticBody() const { return m_staticBody.Get(); }
    // Null for 0, an id beyond the array or an empty slot.
    BodyHandle GetRigidBody(unsigned id) const;
    // The new id; 0 for a null body.
    unsigned AddRigidBody(const BodyHandle& body);
    unsigned CloneRigidBody(unsigned id, void* owner);
    bool RemoveRigidBody(unsigned id);
    // Missing bodies stand in for the static body; both missing gives null and adds nothing.
    Joint* AddJoint(unsigned id1, unsigned id2, const JointHandle& joint);
    void RemoveJoint(const Joint* joint);
    // Taken by value: a caller that hands its handle over (std::move) spares a reference count.
    Contact* AddContact(unsigned id1, unsigned id2, ContactHandle contact);
    // A new contact from the engine's allocator, one per accepted contact point per frame.
    ContactHandle MakeContact(const Math::Point2D& point, const Math::Vector2D& normal,
                              const Math::Point2D& startPosition1, const Math::Point2D& startPosition2, float depth,
                              float restitution, float friction, uint8_t contactFlag);
    void RemoveContact(const Contact* contact);

    bool SetMassProperties(unsigned id, const MassProperties& massProperties);
    bool GetMassProperties(unsigned id, MassProperties& out) const;
    bool SetRigidBodyPosition(unsigned id, const Math::Point2D& position);
    bool SetRigidBodyOrientation(unsigned id, float degrees);
    // Velocities cross scaled: the game's units times the scale are the simulation's.
    bool SetRigidBodyVelocity(unsigned id, const Math::Vector2D& velocity);
    bool GetRigidBodyVelocity(unsigned id, Math::Vector2D& out) const;
    bool SetRigidBodyAngularVelocity(unsigned id, float degreesPerSecond);
    bool GetRigidBodyAngularVelocity(unsigned id, float& out) const;
    bool GetRigidBodyCenterOfMass(unsigned id, Math::Point2D& out) const;
    bool AddRigidBodyForce(unsigned id, const Core::SmartPointer<Force>& force, unsigned& forceId);
    bool RemoveRigidBodyForce(unsigned id, unsigned forceId);
    bool RemoveAllRigidBodyForces(unsigned id);

    // One simulation step of at most the maximum step; longer frames lose the rest.
    void Update(float dt);
    // This frame's contacts and the position pass.
    void PostCollisionUpdate(float dt);
    // Empties the world; the static body, callback, settings and process-wide values stay.
    void Reset();

    static float GetPlusInfinity();
    static float GetMinusInfinity();
    static float GetSimulationStep();
    static float GetSimulationInverseStep();
    static float GetMaximumSimulationStep();
    // Values of 0 or less are ignored.
    static void SetMaximumSimulationStep(float step);
    static float GetScale();
    static float GetEpsilon();

    const std::vector<JointHandle>& GetJoints() const { return m_joints; }
    const std::vector<ContactHandle>& GetContacts() const { return m_contacts; }
    const std::vector<JointHandle>& GetConstraints() const { return m_constraints; }
    const std::vector<BodyHandle>& GetSolveBodies() const { return m_solveBodies; }
    const std::vector<unsigned>& GetFreeIds() const { return m_freeIds; }
    ConstraintSolver& GetSolver() { return m_solver; }
    unsigned GetMaxCarriedContacts() const { return m_maxCarriedContacts; }
    unsigned GetMaxCarriedPerContact() const { return m_maxCarriedPerContact; }
    void SetCarryOverLimits(unsigned total, unsigned perContact) {
        m_maxCarriedContacts = total;
        m_maxCarriedPerContact = perContact;
    }

    // Script methods (Physics_Script.cpp): arguments from stack position 1, results pushed and
    // counted; too few arguments do nothing.
    int ScriptAddRigidBody(lua_State* state);
    int ScriptRemoveRigidBody(lua_State* state);
    int ScriptAddJoint(lua_State* state);
    int ScriptRemoveJoint(lua_State* state);
    int ScriptAddContact(lua_State* state);
    int ScriptRemoveContact(lua_State* state);
    int ScriptGetRigidBody(lua_State* state);
    int ScriptGetRigidBodyList(lua_State* state);
    int ScriptSetMassProperties(lua_State* state);
    int ScriptGetMassProperties(lua_State* state);
    int ScriptSetRigidBodyOrientation(lua_State* state);
    int ScriptSetRigidBodyVelocity(lua_State* state);
    int ScriptGetRigidBodyVelocity(lua_State* state);
    int ScriptSetRigidBodyAngularVelocity(lua_State* state);
    int ScriptGetRigidBodyCenterOfMass(lua_State* state);
    int ScriptRemoveRigidBodyForce(lua_State* state);
    int ScriptRemoveAllRigidBodyForces(lua_State* state);
    int ScriptUpdate(lua_State* state);
    int ScriptPostCollisionUpdate(lua_State* state);
    int ScriptReset(lua_State* state);
    int ScriptGetPlusInfinity(lua_State* state);
    int ScriptGetMinusInfinity(lua_State* state);
    int ScriptGetSimulationStep(lua_State* state);
    int ScriptGetSimulationInverseStep(lua_State* state);
    int ScriptSetMaximumSimulationStep(lua_State* state);
    int ScriptGetMaximumSimulationStep(lua_State* state);
    int ScriptSetAccuracy(lua_State* state);
    int ScriptGetAccuracy(lua_State* state);
    int ScriptSetScale(lua_State* state);
    int ScriptGetScale(lua_State* state);
    int ScriptGetEpsilon(lua_State* state);
    int ScriptGetStaticBody(lua_State* state);

private:
    static void SetStepLength(float dt);
    bool IsValidId(unsigned id) const { return id != 0 && id <= m_bodies.size() && m_bodies[id - 1]; }
    RigidBody* Body(unsigned id) const { return IsValidId(id) ? m_bodies[id - 1].Get() : nullptr; }
    void BuildConstraintList(bool positionPass);
    // The bodies of the constraint list, in its order, and each constraint's first row (the total
    // goes to totalRows); returns the body count.
    unsigned CollectBodies(unsigned& totalRows);
    // Row counts, allocation, row records and rows of the constraint list; then the accumulators.
    void PrepareSolve(bool computeForces);
    // One constraint's row records and rows, starting at row `offset`.
    void BuildRows(Joint& constraint, unsigned offset);
    // The solve bodies' pending matrices, before the rows or the depths read them.
    void BuildPendingMatrices() const;
    // The solve of the rows prepared, over the step SetStepLength set.
    void Solve(ConstraintSolver::Pass pass);
    void LinkAccumulators();
    void UnlinkAccumulators();
    void CarryOverContacts();
    unsigned KeyPreviousContacts();
    void BucketPreviousContacts(int side, unsigned bodies, std::vector<unsigned>& start,
                                std::vector<unsigned>& slots) const;
    unsigned CarryIndex(const RigidBody* body) const;
    static constexpr unsigned kNoCarryIndex = ~0u;

    // The plain values that end the stored form (core/Core_StoredFields.h). What comes before them
    // is read by hand: the body array keeps its empty slots and its free ids are stored from the top
    // of the stack, the loaded bodies and joints join those the engine has, and the solver reads
    // and checks its own settings.
    template <class Self, class Walker>
    static bool WalkStoredSettings(Self& o, Walker& walk) {
        return walk(o.m_maxCarriedContacts) && walk(o.m_maxCarriedPerContact) && walk(Globals::plusInfinity) &&
               walk(Globals::simulationStep) && walk(Globals::simulationInverseStep) &&
               walk(Globals::maximumSimulationStep) && walk(Globals::scale) && walk(Globals::epsilon);
    }

    ContactListUpdateFunction m_contactListUpdate = nullptr;
    void* m_contactListUpdateData = nullptr;
    BodyHandle m_staticBody;
    std::vector<BodyHandle> m_bodies;
    std::vector<unsigned> m_freeIds;  // the top of the stack is the back
    std::vector<BodyHandle> m_solveBodies;
    std::vector<JointHandle> m_joints;
    std::vector<ContactHandle> m_contacts;
    std::vector<ContactHandle> m_previousContacts;
    std::vector<JointHandle> m_constraints;
    std::vector<RigidBody*> m_touchedBodies;
    ConstraintSolver m_solver;
    unsigned m_maxCarriedContacts = kDefaultMaxCarriedContacts;
    unsigned m_maxCarriedPerContact = kDefaultMaxCarriedPerContact;
    std::vector<unsigned> m_rowOffsets;
    // Carry-over scratch, kept between frames: the list indices of each previous contact's body 1
    // and body 2 (kNoCarryIndex for the static body), the slots by body 1 and by body 2 (see
    // BucketPreviousContacts), the mark of the bodies' list indices, and which slots were carried
    // already.
    std::vector<std::array<unsigned, 2>> m_previousKeys;
    std::vector<unsigned> m_previousStart1, m_previousSlots1;
    std::vector<unsigned> m_previousStart2, m_previousSlots2;
    uint32_t m_carryMark = 0;
    std::vector<uint8_t> m_previousCarried;
};

}  // namespace Physics2D
