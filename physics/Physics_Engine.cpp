#include "physics/Physics_Engine.h"

#include <algorithm>

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "physics/Physics_Globals.h"
#include "physics/Physics_Stream.h"

namespace Physics2D {

namespace {

constexpr int32_t kStoredFormTag = 245;

// Each use of the list marks gets a fresh generation, so nothing has to clear them.
uint32_t NextMarkGeneration() {
    static uint32_t generation = 0;
    if (++generation == 0) ++generation;
    return generation;
}

// Asks for the cache lines of a list's element `ahead` places on (its first `size` bytes): the loops
// over the contacts and constraints of a step meet each one once or a few times in a row, and a
// step's contacts no longer fit in the nearest cache. The constraint list is mostly contacts, so its
// loops ask for a contact's lines. Inlined where it is called: the compiler takes a function that only
// asks for lines for one without effects, and drops its calls.
template <class T>
[[gnu::always_inline]] inline void PrefetchAhead(const std::vector<Core::SmartPointer<T>>& list, std::size_t index,
                                                 std::size_t ahead = 2, std::size_t size = sizeof(T)) {
    if (index + ahead >= list.size()) return;
    const char* bytes = reinterpret_cast<const char*>(list[index + ahead].Get());
    for (std::size_t offset = 0; offset < size; offset += 64) __builtin_prefetch(bytes + offset);
}

}  // namespace

PhysicsEngine::PhysicsEngine() {
    Globals::plusInfinity = Globals::Snapshot{}.plusInfinity;
    m_staticBody = LUD_NEW RigidBody(MassProperties(0.0f, 0.0f, Math::Point2D()), RigidBody::kEuler, nullptr,
                                     nullptr, nullptr);
    Globals::staticBody = m_staticBody.Get();
}

PhysicsEngine::~PhysicsEngine() {
    // Bodies and joints may outlive the engine; none of them may keep a link into the solver.
    for (const BodyHandle& body : m_solveBodies)
        if (body) body->SetAccumulator(nullptr);
}

void PhysicsEngine::PushToLua(lua_State* state) { Core::PushObjectToLua(state, this, "PhysicsEngine"); }

// ---- Settings and process-wide values ----

void PhysicsEngine::SetAccuracy(unsigned iterations) {
    m_solver.SetIterations(std::max(iterations, ConstraintSolver::kMinimumIterations));
}

void PhysicsEngine::SetScale(float scale) {
    if (scale != 0.0f) Globals::scale = scale;
}

RigidBody* PhysicsEngine::GetStaticBody() const { return Globals::staticBody; }

float PhysicsEngine::GetPlusInfinity() { return Globals::plusInfinity; }
float PhysicsEngine::GetMinusInfinity() { return Globals::MinusInfinity(); }
float PhysicsEngine::GetSimulationStep() { return Globals::simulationStep; }
float PhysicsEngine::GetSimulationInverseStep() { return Globals::simulationInverseStep; }
float PhysicsEngine::GetMaximumSimulationStep() { return Globals::maximumSimulationStep; }
float PhysicsEngine::GetScale() { return Globals::scale; }
float PhysicsEngine::GetEpsilon() { return Globals::epsilon; }

void PhysicsEngine::SetMaximumSimulationStep(float step) {
    if (step > 0.0f) Globals::maximumSimulationStep = step;
}

void PhysicsEngine::SetStepLength(float dt) {
    float step = dt;
    if (Globals::maximumSimulationStep < dt) step = Globals::maximumSimulationStep;
    Globals::simulationStep = step;
    Globals::simulationInverseStep = dt != 0.0f ? 1.0f / step : 0.0f;
}

// ---- Bodies ----

PhysicsEngine::BodyHandle PhysicsEngine::GetRigidBody(unsigned id) const { return BodyHandle(Body(id)); }

unsigned PhysicsEngine::AddRigidBody(const BodyHandle& body) {
    if (!body) return 0;
    body->UpdateMatrices(false);
    if (!m_freeIds.empty()) {
        const unsigned id = m_freeIds.back();
        m_bodies[id - 1] = body;
        m_freeIds.pop_back();
        return id;
    }
    m_bodies.push_back(body);
    return static_cast<unsigned>(m_bodies.size());
}

unsigned PhysicsEngine::CloneRigidBody(unsigned id, void* owner) {
    RigidBody* source = Body(id);
    if (!source) return 0;
    return AddRigidBody(BodyHandle(LUD_NEW RigidBody(*source, owner)));
}

bool PhysicsEngine::RemoveRigidBody(unsigned id) {
    if (!IsValidId(id)) return false;
    // Held until the joints and contacts have let go of it too.
    const BodyHandle removed = m_bodies[id - 1];
    m_bodies[id - 1] = nullptr;
    for (std::size_t i = 0; i < m_joints.size(); ++i) {
        Joint* joint = m_joints[i].Get();
        if (joint->GetBody1() == removed.Get())
            joint->SetBody1(m_staticBody.Get());
        else if (joint->GetBody2() == removed.Get())
            joint->SetBody2(m_staticBody.Get());
        else
            continue;
        joint->Prepare();
    }
    std::erase_if(m_contacts, [&](const ContactHandle& c) {
        return c->GetBody1() == removed.Get() || c->GetBody2() == removed.Get();
    });
    m_freeIds.push_back(id);
    return true;
}

bool PhysicsEngine::SetMassProperties(unsigned id, const MassProperties& massProperties) {
    RigidBody* body = Body(id);
    if (!body) return false;
    body->SetMassProperties(massProperties);
    return true;
}

bool PhysicsEngine::GetMassProperties(unsigned id, MassProperties& out) const {
    const RigidBody* body = Body(id);
    if (!body) return false;
    const MassProperties& mp = body->GetMassProperties();
    out.SetAll(mp.GetMass(), mp.GetInverseMass(), mp.GetInertia(), mp.GetInverseInertia(), mp.GetCenterOfMass());
    return true;
}

bool PhysicsEngine::SetRigidBodyPosition(unsigned id, const Math::Point2D& position) {
    RigidBody* body = Body(id);
    if (!body) return false;
    body->SetPosition(position);
    return true;
}

bool PhysicsEngine::SetRigidBodyOrientation(unsigned id, float degrees) {
    RigidBody* body = Body(id);
    if (!body) return false;
    body->SetOrientation(degrees);
    return true;
}

bool PhysicsEngine::SetRigidBodyVelocity(unsigned id, const Math::Vector2D& velocity) {
    RigidBody* body = Body(id);
    if (!body) return false;
    body->SetVelocity(velocity * Globals::scale);
    return true;
}

bool PhysicsEngine::GetRigidBodyVelocity(unsigned id, Math::Vector2D& out) const {
    const RigidBody* body = Body(id);
    if (!body) return false;
    out = body->GetVelocity() / Globals::scale;
    return true;
}

bool PhysicsEngine::SetRigidBodyAngularVelocity(unsigned id, float degreesPerSecond) {
    RigidBody* body = Body(id);
    if (!body) return false;
    body->SetAngularVelocity(degreesPerSecond);
    return true;
}

bool PhysicsEngine::GetRigidBodyAngularVelocity(unsigned id, float& out) const {
    const RigidBody* body = Body(id);
    if (!body) return false;
    out = body->GetAngularVelocity();
    return true;
}

bool PhysicsEngine::GetRigidBodyCenterOfMass(unsigned id, Math::Point2D& out) const {
    const RigidBody* body = Body(id);
    if (!body) return false;
    out = body->GetCenterOfMass();
    return true;
}

bool PhysicsEngine::AddRigidBodyForce(unsigned id, const Core::SmartPointer<Force>& force, unsigned& forceId) {
    RigidBody* body = Body(id);
    if (!body || !force) return false;
    forceId = body->AddForce(force);
    return true;
}

bool PhysicsEngine::RemoveRigidBodyForce(unsigned id, unsigned forceId) {
    RigidBody* body = Body(id);
    return body ? body->RemoveForce(forceId) : false;
}

bool PhysicsEngine::RemoveAllRigidBodyForces(unsigned id) {
    RigidBody* body = Body(id);
    return body ? body->RemoveAllForces() : false;
}

// ---- Joints and contacts ----

Joint* PhysicsEngine::AddJoint(unsigned id1, unsigned id2, const JointHandle& joint) {
    if (!joint) return nullptr;
    RigidBody* body1 = Body(id1);
    RigidBody* body2 = Body(id2);
    joint->SetBody1(body1 ? body1 : m_staticBody.Get());
    joint->SetBody2(body2 ? body2 : m_staticBody.Get());
    if (!body1 && !body2) return nullptr;
    joint->GetBody1()->UpdateMatrices(false);
    joint->GetBody2()->UpdateMatrices(false);
    joint->Prepare();
    m_joints.push_back(joint);
    return joint.Get();
}

void PhysicsEngine::RemoveJoint(const Joint* joint) {
    auto it = std::find_if(m_joints.begin(), m_joints.end(), [&](const JointHandle& j) { return j.Get() == joint; });
    if (it != m_joints.end()) m_joints.erase(it);
}

Contact* PhysicsEngine::AddContact(unsigned id1, unsigned id2, ContactHandle contact) {
    if (!contact) return nullptr;
    RigidBody* body1 = Body(id1);
    RigidBody* body2 = Body(id2);
    contact->SetBody1(body1 ? body1 : m_staticBody.Get());
    contact->SetBody2(body2 ? body2 : m_staticBody.Get());
    // The static body stays at the origin: a side standing for it starts there.
    if (!body1) contact->SetStartPosition1(Math::Point2D());
    if (!body2) contact->SetStartPosition2(Math::Point2D());
    if (!body1 && !body2) return nullptr;
    contact->Prepare();
    Contact* added = contact.Get();
    m_contacts.push_back(std::move(contact));
    return added;
}

PhysicsEngine::ContactHandle PhysicsEngine::MakeContact(const Math::Point2D& point, const Math::Vector2D& normal,
                                                       const Math::Point2D& startPosition1,
                                                       const Math::Point2D& startPosition2, float depth,
                                                       float restitution, float friction, uint8_t contactFlag) {
    return ContactHandle(
        LUD_NEW Contact(point, normal, startPosition1, startPosition2, depth, restitution, friction, contactFlag));
}

void PhysicsEngine::RemoveContact(const Contact* contact) {
    std::erase_if(m_contacts, [&](const ContactHandle& c) { return c.Get() == contact; });
}

// ---- The solve ----

void PhysicsEngine::BuildConstraintList(bool positionPass) {
    m_constraints.clear();
    if (!positionPass) {
        for (const JointHandle& joint : m_joints)
            if (joint->IsActive()) m_constraints.push_back(joint);
        // The first of the step's walks over the contacts: the lines asked for here serve the row
        // building after it as well.
        for (std::size_t c = 0; c < m_contacts.size(); ++c) {
            PrefetchAhead(m_contacts, c, 4);
            if (m_contacts[c]->IsActive()) m_constraints.emplace_back(m_contacts[c].Get());
        }
        return;
    }

    // Every active contact, plus every active joint linked through a chain of joints to a body that
    // a contact touches (the static body counts, so joints to the world come in through any contact
    // with static geometry).
    m_touchedBodies.clear();
    const uint32_t touched = NextMarkGeneration();
    auto touch = [&](RigidBody* body) {
        if (body && body->listMark != touched) {
            body->listMark = touched;
            m_touchedBodies.push_back(body);
        }
    };
    auto isTouched = [&](const RigidBody* body) { return body && body->listMark == touched; };
    for (std::size_t c = 0; c < m_contacts.size(); ++c) {
        PrefetchAhead(m_contacts, c, 4);
        const ContactHandle& contact = m_contacts[c];
        if (!contact->IsActive()) continue;
        touch(contact->GetBody1());
        touch(contact->GetBody2());
        m_constraints.emplace_back(contact.Get());
    }
    const uint32_t listed = NextMarkGeneration();
    std::size_t j = 0;
    while (j < m_joints.size()) {
        Joint* joint = m_joints[j].Get();
        bool restart = false;
        if (joint->IsActive()) {
            RigidBody* body1 = joint->GetBody1();
            RigidBody* body2 = joint->GetBody2();
            const bool touched1 = isTouched(body1);
            const bool touched2 = isTouched(body2);
            if (touched1 || touched2) {
                if (joint->listMark != listed) {
                    joint->listMark = listed;
                    m_constraints.push_back(m_joints[j]);
                }
                if (touched1 && !touched2 && body2) {
                    touch(body2);
                    restart = true;
                } else if (touched2 && !touched1 && body1) {
                    touch(body1);
                    restart = true;
                }
            }
        }
        j = restart ? 0 : j + 1;
    }
}

// One pass over the constraints for both: a row count reads nothing the body list changes.
unsigned PhysicsEngine::CollectBodies(unsigned& totalRows) {
    m_solveBodies.clear();
    m_rowOffsets.resize(m_constraints.size());
    totalRows = 0;
    const uint32_t listed = NextMarkGeneration();
    for (std::size_t c = 0; c < m_constraints.size(); ++c) {
        Joint* constraint = m_constraints[c].Get();
        constraint->UpdateRowCount();
        m_rowOffsets[c] = totalRows;
        totalRows += static_cast<unsigned>(std::max(constraint->GetRowCount(), 0));
        for (RigidBody* body : {constraint->GetBody1(), constraint->GetBody2()}) {
            if (body && body->listMark != listed) {
                body->listMark = listed;
                m_solveBodies.emplace_back(body);
            }
        }
    }
    return static_cast<unsigned>(m_solveBodies.size());
}

void PhysicsEngine::PrepareSolve(bool computeForces) {
    unsigned totalRows = 0;
    const unsigned bodyCount = CollectBodies(totalRows);
    // Neither the rows nor their records are cleared in advance: each constraint's records are set
    // just before it writes its rows, and the rows it leaves unwritten are cleared after it. Nothing
    // between reads them, so the values are those of clearing and setting them all first.
    m_solver.AllocateUnset(totalRows, bodyCount);

    if (computeForces) {
        for (std::size_t i = 0; i < m_bodies.size(); ++i)
            if (RigidBody* body = m_bodies[i].Get()) body->ComputeForces(Globals::simulationStep);
    } else {
        for (const BodyHandle& body : m_bodies)
            if (body) body->SetForceAndTorque(Math::Vector2D(), 0.0f);
    }
    BuildPendingMatrices();
    for (std::size_t c = 0; c < m_constraints.size(); ++c) {
        PrefetchAhead(m_constraints, c, 2, sizeof(Contact));
        BuildRows(*m_constraints[c], m_rowOffsets[c]);
    }
    LinkAccumulators();
}

void PhysicsEngine::BuildRows(Joint& constraint, unsigned offset) {
    const int rows = std::max(constraint.GetRowCount(), 0);
    if (rows < 1) return;
    for (int i = 0; i < rows; ++i) {
        ConstraintRow* record = m_solver.GetRowRecord(offset + i);
        record->body1 = constraint.GetBody1();
        record->body2 = constraint.GetBody2();
        record->frictionIndex = -1;
        record->frictionCoefficient = 0.0f;
    }
    const bool tracked = rows <= Joint::kTrackedRows;
    if (!tracked)
        for (int i = 0; i < rows; ++i) m_solver.ZeroRow(offset + i);
    constraint.SetRows(m_solver.GetJacobian(offset), m_solver.GetRhs(offset), m_solver.GetCfm(offset),
                       m_solver.GetLo(offset), m_solver.GetHi(offset), m_solver.GetRowRecord(offset));
    constraint.BuildRows();
    for (int i = 0; i < rows; ++i) {
        if (tracked && !constraint.WroteRow(i)) m_solver.ZeroRow(offset + i);
        ConstraintRow* record = m_solver.GetRowRecord(offset + i);
        const int f = record->frictionIndex;
        record->frictionIndex = (f < 0 || f >= rows) ? -1 : f + static_cast<int>(offset);
    }
}

// Built one body after another, the matrices overlap one another; built at a constraint's first
// read, each holds up that constraint's work. They are those a build at the first read would make
// as long as no body moves before then.
void PhysicsEngine::BuildPendingMatrices() const {
    for (const BodyHandle& body : m_solveBodies) (void)body->GetMatrix();
}

void PhysicsEngine::Solve(ConstraintSolver::Pass pass) { m_solver.Solve(pass, Globals::simulationInverseStep); }

void PhysicsEngine::LinkAccumulators() {
    for (std::size_t k = 0; k < m_solveBodies.size(); ++k)
        m_solveBodies[k]->SetAccumulator(m_solver.GetAccumulator(static_cast<unsigned>(k)));
}

void PhysicsEngine::UnlinkAccumulators() {
    for (const BodyHandle& body : m_solveBodies) body->SetAccumulator(nullptr);
}

void PhysicsEngine::Update(float dt) {
    SetStepLength(dt);
    BuildConstraintList(false);
    PrepareSolve(true);
    Solve(ConstraintSolver::Pass::Velocities);
    const float step = Globals::simulationStep;
    // Index loop with a held handle: an owner's callback may add or remove bodies.
    for (std::size_t i = 0; i < m_bodies.size(); ++i) {
        BodyHandle body = m_bodies[i];
        if (!body) continue;
        body->Update(step);
        body->SetAccumulator(nullptr);
    }
    // Bodies of the solve outside the array (the static body) must not keep a link either.
    UnlinkAccumulators();
    m_solveBodies.clear();
}

// The list indices of each previous contact's two sides (kNoCarryIndex for the static body, 0 for a
// missing body; the others numbered from 1 in the order met), and how many previous contacts each
// index has on each side, at start[k + 2] (see BucketPreviousContacts). The counts are taken in the
// same walk: it waits on contacts last read before the collision step. Returns the count of indices.
unsigned PhysicsEngine::KeyPreviousContacts() {
    const RigidBody* staticBody = m_staticBody.Get();
    m_carryMark = NextMarkGeneration();
    unsigned bodies = 1;
    m_previousKeys.resize(m_previousContacts.size());
    std::vector<unsigned>* starts[2] = {&m_previousStart1, &m_previousStart2};
    for (std::vector<unsigned>* start : starts) start->assign(3, 0);
    for (std::size_t p = 0; p < m_previousContacts.size(); ++p) {
        // For the sides here and for the reach test of the carry-over; far ahead, as the walk does
        // little with each contact.
        PrefetchAhead(m_previousContacts, p, 8);
        RigidBody* sides[2] = {m_previousContacts[p]->GetBody1(), m_previousContacts[p]->GetBody2()};
        for (int side = 0; side < 2; ++side) {
            RigidBody* body = sides[side];
            if (body && body->listMark != m_carryMark) {
                body->listMark = m_carryMark;
                body->listIndex = bodies++;
                for (std::vector<unsigned>* start : starts) start->push_back(0);
            }
            const unsigned key = body == staticBody ? kNoCarryIndex : body ? body->listIndex : 0;
            m_previousKeys[p][side] = key;
            if (key != kNoCarryIndex) ++(*starts[side])[key + 2];
        }
    }
    return bodies;
}

// The previous contacts' slots by body, each body's in slot order, for one side of the contacts
// (the static body left out): the slots of body k (its list index) are slots[start[k]] to
// slots[start[k + 1]]. A counting sort over the sides' list indices, counted by
// KeyPreviousContacts, so a step sorts nothing.
void PhysicsEngine::BucketPreviousContacts(int side, unsigned bodies, std::vector<unsigned>& start,
                                           std::vector<unsigned>& slots) const {
    for (unsigned k = 0; k < bodies; ++k) start[k + 2] += start[k + 1];
    slots.resize(start[bodies + 1]);
    for (unsigned p = 0; p < m_previousKeys.size(); ++p)
        if (m_previousKeys[p][side] != kNoCarryIndex) slots[start[m_previousKeys[p][side] + 1]++] = p;
}

// A body's list index among the previous contacts' bodies; index 0 is a missing body's, and a
// body of no previous contact has none.
unsigned PhysicsEngine::CarryIndex(const RigidBody* body) const {
    if (!body) return 0;
    return body->listMark == m_carryMark ? body->listIndex : kNoCarryIndex;
}

void PhysicsEngine::CarryOverContacts() {
    RigidBody* staticBody = m_staticBody.Get();
    // A previous contact is related to a current one when they share a body 1 or a body 2 other
    // than the static body. Rather than scanning every previous contact for every current one, the
    // related slots come from each body's lists and are merged back into slot order, which is the
    // order the scan would have met them in (carried contacts leave the scan, so they are skipped).
    // The contacts are read once, for the list indices of their two sides.
    const unsigned bodies = KeyPreviousContacts();
    BucketPreviousContacts(0, bodies, m_previousStart1, m_previousSlots1);
    BucketPreviousContacts(1, bodies, m_previousStart2, m_previousSlots2);
    m_previousCarried.assign(m_previousContacts.size(), 0);

    const auto slotsOf = [&](const RigidBody* body, const std::vector<unsigned>& start,
                             const std::vector<unsigned>& slots) -> std::pair<const unsigned*, const unsigned*> {
        const unsigned k = body != staticBody ? CarryIndex(body) : kNoCarryIndex;
        if (k == kNoCarryIndex) return {nullptr, nullptr};
        return {slots.data() + start[k], slots.data() + start[k + 1]};
    };
    // Carried contacts go straight to the end of the list, past the current ones the scan reads;
    // their handles move over, since the previous list lets go of them right after.
    const std::size_t currentCount = m_contacts.size();
    unsigned carried = 0;
    for (std::size_t c = 0; c < currentCount && carried < m_maxCarriedContacts; ++c) {
        const Contact* current = m_contacts[c].Get();
        auto [first1, last1] = slotsOf(current->GetBody1(), m_previousStart1, m_previousSlots1);
        auto [first2, last2] = slotsOf(current->GetBody2(), m_previousStart2, m_previousSlots2);
        unsigned carriedHere = 0;
        while (carriedHere < m_maxCarriedPerContact && (first1 != last1 || first2 != last2)) {
            // The lower slot of the two lists next; a slot in both is taken once.
            unsigned p;
            if (first2 == last2 || (first1 != last1 && *first1 <= *first2)) {
                p = *first1;
                if (first2 != last2 && *first2 == p) ++first2;
                ++first1;
            } else {
                p = *first2;
                ++first2;
            }
            if (m_previousCarried[p]) continue;
            m_previousCarried[p] = 1;
            // One whose bodies have parted stays behind for every current contact alike.
            if (!m_previousContacts[p]->PrepareWithinReach(kCarriedContactReach)) continue;
            m_contacts.push_back(std::move(m_previousContacts[p]));
            ++carriedHere;
            ++carried;
        }
    }
    m_previousContacts.clear();
}

void PhysicsEngine::PostCollisionUpdate(float dt) {
    SetStepLength(dt);
    // The contacts' rows are those of the position pass while the process-wide flag says so (the
    // contact list's update sees it too).
    Globals::positionMode = true;
    // The current contacts move over whole (the previous list is empty since the last carry-over).
    m_previousContacts.clear();
    m_previousContacts.swap(m_contacts);
    if (m_contactListUpdate) m_contactListUpdate(this, m_contactListUpdateData);
    CarryOverContacts();

    BuildConstraintList(true);
    PrepareSolve(false);
    Solve(ConstraintSolver::Pass::Positions);

    const float h = Globals::simulationStep;
    const float h2 = h * h;
    for (std::size_t k = 0; k < m_solveBodies.size(); ++k) {
        BodyHandle body = m_solveBodies[k];
        const float* a = body->GetAccumulator();
        if (!a) continue;
        body->Displace(a[0] * h2, a[1] * h2, a[2] * h2);
        body->SetAccumulator(nullptr);
        body->UpdateMatrices(true);
    }
    // The owners' callbacks above may have placed the bodies again.
    BuildPendingMatrices();
    // Neither step reaches an owner, so the list cannot change under them.
    for (std::size_t c = 0; c < m_contacts.size(); ++c) {
        PrefetchAhead(m_contacts, c, 6);
        Contact& contact = *m_contacts[c];
        contact.Prepare();
        contact.SetDepth(contact.ComputeDepth());
    }
    Globals::positionMode = false;
}

void PhysicsEngine::Reset() {
    UnlinkAccumulators();
    m_bodies.clear();
    m_freeIds.clear();
    m_solveBodies.clear();
    m_joints.clear();
    m_contacts.clear();
    m_touchedBodies.clear();
    m_previousContacts.clear();
    m_constraints.clear();
}

// ---- Stored form ----

void PhysicsEngine::Save(Core::File& file) {
    file.WriteValue(kStoredFormTag);
    file.WriteObject(m_staticBody.Get());
    file.WriteValue(static_cast<int32_t>(m_freeIds.size()));
    for (auto it = m_freeIds.rbegin(); it != m_freeIds.rend(); ++it) file.WriteValue(static_cast<int32_t>(*it));
    file.WriteValue(static_cast<int32_t>(m_bodies.size()));
    for (const BodyHandle& body : m_bodies) file.WriteObject(body.Get());
    file.WriteValue(static_cast<int32_t>(m_solveBodies.size()));
    for (const BodyHandle& body : m_solveBodies) file.WriteObject(body.Get());
    file.WriteValue(static_cast<int32_t>(m_joints.size()));
    for (const JointHandle& joint : m_joints) file.WriteObject(joint.Get());
    m_solver.SaveSettings(file);
    SaveWalked(file, [this](auto& walk) { return WalkStoredSettings(*this, walk); });
}

namespace {

template <class T>
bool ReadObjectList(Core::File& file, int32_t maximum, bool allowNull, std::vector<Core::SmartPointer<T>>& out) {
    int32_t count = 0;
    // Every reference takes at least its presence byte.
    if (!file.ReadCount(count, maximum, 1)) return false;
    out.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        Core::SmartPointer<T> object;
        if (!ReadObjectAs(file, object, allowNull)) return false;
        out.push_back(std::move(object));
    }
    return true;
}

}  // namespace

void PhysicsEngine::Load(Core::File& file) {
    const LoadScope scope(this);
    int32_t tag = 0;
    BodyHandle staticBody;
    if (!file.ReadValue(tag) || !ReadObjectAs(file, staticBody, false)) return;

    int32_t freeCount = 0;
    if (!file.ReadCount(freeCount, kMaximumStoredBodies, sizeof(int32_t))) return;
    std::vector<unsigned> readIds(static_cast<std::size_t>(freeCount));
    for (unsigned& id : readIds) {
        int32_t value = 0;
        if (!file.ReadValue(value)) return;
        id = static_cast<unsigned>(value);
    }
    std::vector<BodyHandle> bodies, solveBodies;
    std::vector<JointHandle> joints;
    if (!ReadObjectList(file, kMaximumStoredBodies, true, bodies) ||
        !ReadObjectList(file, kMaximumStoredBodies, false, solveBodies) ||
        !ReadObjectList(file, kMaximumStoredJoints, false, joints))
        return;

    unsigned iterations = 0;
    bool warmStart = false;
    float relaxation = 0.0f;
    if (!ConstraintSolver::ReadSettings(file, iterations, warmStart, relaxation)) return;

    // Free ids must name empty slots of the loaded array; every joint needs both bodies; the scale and
    // the maximum step hold what their setters allow.
    const auto valid = [&](auto& staged) {
        const bool jointsHaveBodies = std::all_of(joints.begin(), joints.end(), [](const JointHandle& joint) {
            return joint->GetBody1() && joint->GetBody2();
        });
        return FreeIdsNameEmptySlots(readIds, bodies, 1) && jointsHaveBodies &&
               staged[Globals::maximumSimulationStep] > 0.0f && staged[Globals::scale] != 0.0f;
    };
    if (!LoadWalked(file, this, [this](auto& walk) { return WalkStoredSettings(*this, walk); }, valid)) return;

    if (Globals::staticBody == m_staticBody.Get()) Globals::staticBody = staticBody.Get();
    m_staticBody = staticBody;
    m_freeIds.assign(readIds.rbegin(), readIds.rend());
    m_bodies = std::move(bodies);
    m_solveBodies.insert(m_solveBodies.end(), solveBodies.begin(), solveBodies.end());
    m_joints.insert(m_joints.end(), joints.begin(), joints.end());
    m_solver.SetIterations(iterations);
    m_solver.SetWarmStart(warmStart);
    m_solver.SetRelaxation(relaxation);
}

LUD_REGISTER_CLASS(PhysicsEngine, "Physics2D::PhysicsEngine");

}  // namespace Physics2D
