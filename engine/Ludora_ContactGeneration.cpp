// The game's contact callback: this frame's collision records of every body's object become physics
// contacts, each contact point asked of the game's contact filter first.
#include <algorithm>
#include <utility>

#include "collision/Collision_Engine.h"
#include "collision/Collision_Records.h"
#include "engine/Ludora_Game.h"
#include "engine/Ludora_GameObject.h"
#include "physics/Physics_Contact.h"
#include "physics/Physics_Engine.h"
#include "physics/Physics_RigidBody.h"

namespace Ludora {

namespace {

constexpr float kDefaultRestitution = 0.3f;
constexpr float kDefaultFriction = 0.5f;
constexpr uint8_t kObjectContact = 1;
constexpr uint8_t kStaticContact = 0;

// Counts as recorded, never past what the record holds.
int32_t PointsOf(const Collision2D::ShapeContact_C& record) {
    return std::clamp(record.numberOfIntersectedPoints, 0, Collision2D::ShapeContact_C::kMaxPoints);
}


// The asking functions below are inlined where they are called: the compiler takes a function that
// only asks for lines for one without effects, and drops its calls.

// Asks for the cache lines of what a contact reads of a shape record: from the pose to the point
// count, three lines at most.
[[gnu::always_inline]] inline void PrefetchShape(const Collision2D::ShapeContact_C& shape) {
    const char* first = reinterpret_cast<const char*>(&shape.contactPosition);
    const char* last = reinterpret_cast<const char*>(&shape.numberOfIntersectedPoints);
    __builtin_prefetch(first);
    __builtin_prefetch(first + 64 < last ? first + 64 : last);
    __builtin_prefetch(last);
}

// Asks for what the contacts of an object's records with other objects read, before any of it is
// read: the shape records and the touched objects' ids each start a chain of loads from memory the
// collision step has mostly pushed out of the nearest caches, and asked for together their waits
// overlap. (The few records with static shapes are left to be read in turn.)
[[gnu::always_inline]] inline void PrefetchObjectRecords(const Collision2D::CollisionResults& results) {
    for (int32_t i = 0; i < results.GetDGEOCount(); ++i) {
        const Collision2D::DGEO_C& record = results.GetDGEO(i);
        if (record.owner) static_cast<const GameObject*>(record.owner)->PrefetchIds();
        for (int32_t j = 0; j < record.GetCurrentLineSegmentsNumber(); ++j) PrefetchShape(record.GetLineSegment(j));
        for (int32_t j = 0; j < record.GetCurrentCirclesNumber(); ++j) PrefetchShape(record.GetCircle(j));
    }
}

class ContactBuilder {
public:
    ContactBuilder(Game& game, Physics2D::PhysicsEngine& physics, Collision2D::CollisionEngine& collision)
        : m_game(game), m_physics(physics), m_collision(collision) {}

    void AddContactsOf(GameObject& object) {
        const Collision2D::CollisionResults* results = Results(object);
        if (!results) return;
        PrefetchObjectRecords(*results);
        for (int32_t i = 0; i < results->GetDGEOCount(); ++i) AddObjectContacts(object, results->GetDGEO(i));
        for (int32_t i = 0; i < results->GetLNSCount(); ++i) AddStaticContacts(object, results->GetLNS(i));
        for (int32_t i = 0; i < results->GetCIRCount(); ++i) AddStaticContacts(object, results->GetCIR(i));
    }

private:
    const Collision2D::CollisionResults* Results(const GameObject& object) const {
        if (object.GetCollisionId() == 0) return nullptr;
        return m_collision.GetCollisionResults(object.GetCollisionId());
    }

    // Where other touched object, by other's own records (the last one counts); other's position
    // when it has none, read only then: it is mostly out of the cache.
    Math::Point2D OtherPoint(const GameObject& object, const GameObject& other) const {
        const Math::Point2D* touched = nullptr;
        if (const Collision2D::CollisionResults* results = Results(other)) {
            for (int32_t i = 0; i < results->GetDGEOCount(); ++i) {
                const Collision2D::DGEO_C& record = results->GetDGEO(i);
                if (record.owner == &object) touched = &record.contactPosition;
            }
        }
        return touched ? *touched : other.GetPosition();
    }

    void AddObjectContacts(GameObject& object, const Collision2D::DGEO_C& record) {
        auto* other = static_cast<GameObject*>(record.owner);
        const Math::Point2D thisPoint = record.contactPosition;
        const Math::Point2D otherPoint = other ? OtherPoint(object, *other) : Math::Point2D();
        for (int32_t i = 0; i < record.GetCurrentLineSegmentsNumber(); ++i)
            AddObjectPoints(object, other, record.GetLineSegment(i), thisPoint, otherPoint);
        for (int32_t i = 0; i < record.GetCurrentCirclesNumber(); ++i)
            AddObjectPoints(object, other, record.GetCircle(i), thisPoint, otherPoint);
    }

    void AddObjectPoints(GameObject& object, GameObject* other, const Collision2D::ShapeContact_C& shape,
                         const Math::Point2D& thisPoint, const Math::Point2D& otherPoint) {
        for (int32_t j = 0; j < PointsOf(shape); ++j) {
            float restitution = kDefaultRestitution;
            float friction = kDefaultFriction;
            Game::SetOneWayCollision(false);
            if (!m_game.ContactFilter(&object, other, restitution, friction)) continue;
            Physics2D::PhysicsEngine::ContactHandle contact =
                m_physics.MakeContact(shape.contactPoint[j], shape.normal[j], thisPoint, otherPoint,
                                      shape.penetrationDistance, restitution, friction, kObjectContact);
            // A one-way contact pushes only this object: its partner is the static body.
            const unsigned otherBody = Game::GetOneWayCollision() || !other ? 0u : other->GetPhysicsId();
            m_physics.AddContact(object.GetPhysicsId(), otherBody, std::move(contact));
        }
    }

    void AddStaticContacts(GameObject& object, const Collision2D::ShapeContact_C& shape) {
        for (int32_t j = 0; j < PointsOf(shape); ++j) {
            float restitution = kDefaultRestitution;
            float friction = kDefaultFriction;
            Game::SetOneWayCollision(false);
            if (!m_game.ContactFilter(&object, nullptr, restitution, friction)) continue;
            m_physics.AddContact(object.GetPhysicsId(), 0u,
                                 m_physics.MakeContact(shape.contactPoint[j], shape.normal[j], shape.contactPosition,
                                                       Math::Point2D(0.0f, 0.0f), shape.penetrationDistance,
                                                       restitution, friction, kStaticContact));
        }
    }

    Game& m_game;
    Physics2D::PhysicsEngine& m_physics;
    Collision2D::CollisionEngine& m_collision;
};

}  // namespace

void Game::GenerateContacts(Physics2D::PhysicsEngine* engine, void* game) {
    auto* self = static_cast<Game*>(game);
    if (!engine || !self || !self->GetCollisionEngine()) return;
    ContactBuilder builder(*self, *engine, *self->GetCollisionEngine());
    // A copy of the handles: a filter may add or remove bodies. Its storage is kept from one frame
    // to the next; a call made from inside a filter takes the storage away and makes its own.
    static std::vector<Physics2D::PhysicsEngine::BodyHandle> s_bodies;
    std::vector<Physics2D::PhysicsEngine::BodyHandle> bodies;
    bodies.swap(s_bodies);
    bodies.assign(engine->GetRigidBodyList().begin(), engine->GetRigidBodyList().end());
    for (const auto& body : bodies) {
        // Bodies a script added without an owning object have no records to turn into contacts.
        if (!body || !body->GetOwner()) continue;
        builder.AddContactsOf(*static_cast<GameObject*>(body->GetOwner()));
    }
    bodies.clear();
    s_bodies.swap(bodies);
}

}  // namespace Ludora
