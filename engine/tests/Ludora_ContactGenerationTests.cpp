// Contact generation: one filter call per contact point and side, one-way contacts, static records.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Engine.h"
#include "collision/Collision_Records.h"
#include "core/Core_Memory.h"
#include "engine/Ludora_Game.h"
#include "engine/Ludora_GameObject.h"
#include "engine/Ludora_Layer.h"
#include "engine/Ludora_Level.h"
#include "engine/testing/Ludora_GameHarness.h"
#include "physics/Physics_Contact.h"
#include "physics/Physics_Engine.h"
#include "physics/Physics_MassProperties.h"
#include "physics/Physics_RigidBody.h"

namespace {

using Ludora::GameObject;
using Ludora::Testing::GameHarness;
using Ludora::Testing::HarnessOptions;
using Ludora::Testing::OneLevelFactory;

// Records every filter call; can refuse everything and make one object's contacts one-way.
class RecordingGame : public Ludora::Game {
public:
    using Game::Game;
    // The incoming values are checked before friction is overwritten, so each call has to start
    // from a fresh 0.3 and 0.5; the 0.1 written for one point must not leak into the next. The
    // one-way flag lives in the game, not in the arguments, and is set here per call. For static
    // shapes other is null.
    bool ContactFilter(GameObject* object, GameObject* other, float& restitution, float& friction) override {
        calls.emplace_back(object, other);
        EXPECT_EQ(restitution, 0.3f);
        EXPECT_EQ(friction, 0.5f);
        EXPECT_FALSE(GetOneWayCollision()) << "cleared before every call";
        if (object == oneWayObject) SetOneWayCollision(true);
        friction = 0.1f;
        return accept;
    }
    // Pairs in call order, this object first and its partner second; the tests compare the whole
    // sequence or its two ends, so the order of calls is part of what they check.
    std::vector<std::pair<GameObject*, GameObject*>> calls;
    GameObject* oneWayObject = nullptr;
    bool accept = true;
};

// A game object with a collision object and a rigid body.
class BodyObject : public GameObject {
public:
    // Built by hand, without a layer: the caller names the collision layer, and whoever creates
    // the object has to call OnRemoved itself, as ContactFixture does.
    BodyObject(Ludora::Game& game, uint8_t collisionLayer, float x) {
        SetPosition(Math::Point2D(x, 0.0f));
        AddCollision(LUD_NEW Collision2D::DynamicObject(), collisionLayer);
        Physics2D::PhysicsEngine::BodyHandle body(LUD_NEW Physics2D::RigidBody(
            Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D()), Physics2D::RigidBody::kEuler, nullptr, nullptr, this));
        // The id kept here is the one ContactFixture::Body looks the rigid body up with, through
        // GetPhysicsId.
        m_physicsId = static_cast<int32_t>(game.GetPhysicsEngine()->AddRigidBody(body));
    }
};

// One game with two bodies 10 units apart on the x axis. The tests write collision records by hand
// through Touch or Results, then call Generate, and never step the harness in between, so the
// records are just those they wrote. Member order matters: game refers into harness, and a and b
// are declared last so that their handles are released before the harness goes.
struct ContactFixture {
    ContactFixture() : harness(OneLevelFactory("contacts"), HarnessOptions(), Maker()), game(harness.GetGameAs<RecordingGame>()) {
        harness.Step();
        const uint8_t layer = harness.GetLevel()->GetLayer(0)->GetCollisionId();
        a = LUD_NEW BodyObject(game, layer, 0.0f);
        b = LUD_NEW BodyObject(game, layer, 10.0f);
    }
    // No layer holds these objects, so their removal is called here, in the destructor body, where
    // the harness and its engines are still alive.
    ~ContactFixture() {
        a->OnRemoved();
        b->OnRemoved();
    }
    // Gives the harness a RecordingGame, which the GetGameAs call in the constructor counts on. It
    // is static and captures nothing, as it runs while the fixture's members are still being
    // built.
    static GameHarness::GameMaker Maker() {
        return [](Ludora::LevelFactory* factory, const Engine::ApplicationParameters& parameters, unsigned start) {
            return LUD_NEW RecordingGame(factory, parameters, start);
        };
    }
    // Dereferences the looked-up results without a check, so the object must still have its
    // collision.
    Collision2D::CollisionResults& Results(GameObject& object) {
        return *game.GetCollisionEngine()->GetCollisionResults(object.GetCollisionId());
    }
    // A record of object touching other with one line-segment contact of that many points.
    void Touch(GameObject& object, GameObject& other, const Math::Point2D& where, int points) {
        // Records are filled in place: a Current call gives the slot to write, and the matching
        // Next call closes it. The segment is closed before the record that contains it.
        Collision2D::DGEO_C& record = Results(object).CurrentDGEO();
        record.owner = &other;
        record.id = static_cast<int32_t>(other.GetCollisionId());
        record.contactPosition = where;
        Collision2D::LNS_C& shape = record.CurrentLineSegment();
        shape.numberOfIntersectedPoints = points;
        shape.userId = 40;
        for (int j = 0; j < points; ++j) {
            shape.myLineSegmentUserId[j] = 3;
            // Each point's y is its index, which lets a test tell the points of one record apart.
            // The normal has length 2, so a contact that carries (1, 0) proves it was normalised.
            shape.contactPoint[j] = Math::Point2D(5.0f, static_cast<float>(j));
            shape.normal[j] = Math::Vector2D(2.0f, 0.0f);
        }
        shape.penetrationDistance = 0.5f;
        record.NextLineSegment();
        Results(object).NextDGEO();
    }
    // Returns the contacts this call added, not the whole list: it notes the size beforehand and
    // copies the tail. This relies on GenerateContacts appending to the engine's list, and it lets
    // a test call Generate twice and judge the second result alone.
    std::vector<Physics2D::PhysicsEngine::ContactHandle> Generate() {
        Physics2D::PhysicsEngine* physics = game.GetPhysicsEngine();
        const size_t before = physics->GetContacts().size();
        Ludora::Game::GenerateContacts(physics, &game);
        return {physics->GetContacts().begin() + static_cast<std::ptrdiff_t>(before), physics->GetContacts().end()};
    }
    Physics2D::RigidBody* Body(GameObject& object) {
        return game.GetPhysicsEngine()->GetRigidBody(object.GetPhysicsId()).Get();
    }
    GameHarness harness;
    RecordingGame& game;
    Core::SmartPointer<BodyObject> a;
    Core::SmartPointer<BodyObject> b;
};

TEST(ContactGenerationTest, EachPointIsFilteredFromBothSides) {
    ContactFixture f;
    f.Touch(*f.a, *f.b, Math::Point2D(4.0f, 0.0f), 2);
    f.Touch(*f.b, *f.a, Math::Point2D(6.0f, 0.0f), 2);
    const auto contacts = f.Generate();
    using Pair = std::pair<GameObject*, GameObject*>;
    const std::vector<Pair> expected = {{f.a.Get(), f.b.Get()}, {f.a.Get(), f.b.Get()},
                                        {f.b.Get(), f.a.Get()}, {f.b.Get(), f.a.Get()}};
    EXPECT_EQ(f.game.calls, expected);
    ASSERT_EQ(contacts.size(), 4u);
    for (size_t i = 0; i < contacts.size(); ++i) {
        // Contacts follow the order of the filter calls: 0 and 1 come from a's record, 2 and 3
        // from b's. Within a record, i % 2 is the point index, so contact 3 is b's second point,
        // at (5, 1).
        const bool fromA = i < 2;
        EXPECT_EQ(contacts[i]->GetBody1(), f.Body(fromA ? *f.a : *f.b)) << i;
        EXPECT_EQ(contacts[i]->GetBody2(), f.Body(fromA ? *f.b : *f.a)) << i;
        // The filter's 0.1 has to reach the contact in place of the 0.5 it was offered.
        EXPECT_EQ(contacts[i]->GetFriction(), 0.1f);
        EXPECT_EQ(contacts[i]->GetDepth(), 0.5f);
        EXPECT_EQ(contacts[i]->GetNormal(), Math::Vector2D(1.0f, 0.0f)) << "normalised";
        EXPECT_EQ(contacts[i]->GetPoint(), Math::Point2D(5.0f, static_cast<float>(i % 2)));
    }
}

// A contact between two objects starts each side where that side's own records say it touched the
// other: the other's last record of this object, or the other's position when it has none.
TEST(ContactGenerationTest, EachSideStartsWhereItsOwnRecordsTouched) {
    struct Case {
        const char* name;
        std::vector<Math::Point2D> bRecordsOfA;
        Math::Point2D bStart;  // of a's contact with b
    };
    const Case cases[] = {
        {"one record each", {Math::Point2D(6.0f, 0.0f)}, Math::Point2D(6.0f, 0.0f)},
        {"the partner's last record", {Math::Point2D(6.0f, 0.0f), Math::Point2D(7.0f, 1.0f)}, Math::Point2D(7.0f, 1.0f)},
        {"no record of the partner", {}, Math::Point2D(10.0f, 0.0f)},
    };
    for (const Case& c : cases) {
        // A new fixture for each case, so no record carries over from the case before.
        ContactFixture f;
        f.Touch(*f.a, *f.b, Math::Point2D(4.0f, 0.0f), 1);
        for (const Math::Point2D& where : c.bRecordsOfA) f.Touch(*f.b, *f.a, where, 1);
        const auto contacts = f.Generate();
        // One contact comes from a's single point and one from each of b's records: 1 + 2 = 3 in
        // the second case, and 1 alone in the last.
        ASSERT_EQ(contacts.size(), 1u + c.bRecordsOfA.size()) << c.name;
        EXPECT_EQ(contacts[0]->GetStartPosition1(), Math::Point2D(4.0f, 0.0f)) << c.name;
        // With no record on b's side, the expected (10, 0) is the position the fixture gave b.
        EXPECT_EQ(contacts[0]->GetStartPosition2(), c.bStart) << c.name;
        // In b's contacts the second body is a, whose one record of b lies at (4, 0), so each of
        // them starts there.
        for (std::size_t i = 1; i < contacts.size(); ++i)
            EXPECT_EQ(contacts[i]->GetStartPosition2(), Math::Point2D(4.0f, 0.0f)) << c.name << ", b's contact " << i;
    }
}

TEST(ContactGenerationTest, OneWayContactsGoAgainstTheStaticBody) {
    ContactFixture f;
    // The filter raises the flag just for calls where a comes first. Contact 0 therefore has its
    // partner replaced by the static body, while contact 1, filtered for b, keeps a as its second
    // body.
    f.game.oneWayObject = f.a.Get();
    f.Touch(*f.a, *f.b, Math::Point2D(4.0f, 0.0f), 1);
    f.Touch(*f.b, *f.a, Math::Point2D(6.0f, 0.0f), 1);
    const auto contacts = f.Generate();
    ASSERT_EQ(contacts.size(), 2u);
    Physics2D::RigidBody* staticBody = f.game.GetPhysicsEngine()->GetStaticBody();
    EXPECT_EQ(contacts[0]->GetBody1(), f.Body(*f.a));
    EXPECT_EQ(contacts[0]->GetBody2(), staticBody);
    EXPECT_EQ(contacts[1]->GetBody2(), f.Body(*f.a));
}

TEST(ContactGenerationTest, RefusedPointsAndStaticRecords) {
    ContactFixture f;
    // A point of a static segment, a static circle with three points.
    Collision2D::LNS_C& segment = f.Results(*f.a).CurrentLNS();
    segment.numberOfIntersectedPoints = 1;
    segment.normal[0] = Math::Vector2D(0.0f, 1.0f);
    f.Results(*f.a).NextLNS();
    Collision2D::CIR_C& circle = f.Results(*f.b).CurrentCIR();
    circle.numberOfIntersectedPoints = 3;
    for (auto& n : circle.normal) n = Math::Vector2D(0.0f, 1.0f);
    f.Results(*f.b).NextCIR();
    auto contacts = f.Generate();
    // One segment point and three circle points make four contacts, each with one filter call.
    ASSERT_EQ(contacts.size(), 4u);
    for (const auto& contact : contacts) {
        EXPECT_EQ(contact->GetBody2(), f.game.GetPhysicsEngine()->GetStaticBody());
    }
    using Pair = std::pair<GameObject*, GameObject*>;
    EXPECT_EQ(f.game.calls.front(), (Pair{f.a.Get(), nullptr}));
    EXPECT_EQ(f.game.calls.back(), (Pair{f.b.Get(), nullptr}));

    f.game.calls.clear();
    f.game.accept = false;
    // The records are still in place after the first Generate, so the second walks them again: the
    // filter is asked four more times, and its refusal keeps each point from becoming a contact.
    EXPECT_TRUE(f.Generate().empty());
    EXPECT_EQ(f.game.calls.size(), 4u);
}

TEST(CollisionInfoTest, WhatTouchedWhatAndWithWhichUserIds) {
    ContactFixture f;
    f.b->SetName("crate");
    f.Touch(*f.a, *f.b, Math::Point2D(4.0f, 0.0f), 2);
    Collision2D::LNS_C& floor = f.Results(*f.a).CurrentLNS();
    floor.userId = 7;
    floor.numberOfIntersectedPoints = 2;
    floor.myLineSegmentUserId[0] = 1;
    floor.myLineSegmentUserId[1] = 2;
    floor.myLineSegmentUserId[2] = 9;  // past the intersected points: not looked at
    f.Results(*f.a).NextLNS();

    const Ludora::CollisionInfo info = f.a->GetCollisionInfo();
    EXPECT_TRUE(f.a->ObjectInCollision());
    EXPECT_EQ(f.a->GetCollisionObject(), f.game.GetCollisionEngine()->GetDynamicObject(f.a->GetCollisionId()));
    EXPECT_EQ(info.GetNumberOfCollidedSprites(true), 1);
    EXPECT_EQ(info.GetNumberOfCollidedSprites(false), 0);
    EXPECT_EQ(info.GetNumberOfCollidedLineSegments(), 1);
    EXPECT_EQ(info.GetCollidedSprite(0, true), f.b.Get());
    // An index past the last record gives null.
    EXPECT_EQ(info.GetCollidedSprite(1, true), nullptr);
    EXPECT_TRUE(info.IsCollidedWithSprite("crate", true));
    EXPECT_FALSE(info.IsCollidedWithSprite("crate", false));
    EXPECT_TRUE(info.IsCollidedWithSpriteLineSegment(40));
    EXPECT_FALSE(info.IsCollidedWithSpriteCircle(40));
    EXPECT_TRUE(info.IsCollidedWithLineSegment(7));
    EXPECT_FALSE(info.IsCollidedWithLineSegment(40));
    EXPECT_TRUE(info.IsMyLineSegmentCollided(2));
    // With a second argument, the query needs both ids in the same contact: own segment 2 touched
    // the floor, whose id is 7, and own segment 3 touched b's segment, whose id is 40. The pair 2
    // and 40 is therefore refused although each id occurs.
    EXPECT_TRUE(info.IsMyLineSegmentCollided(2, 7));
    EXPECT_FALSE(info.IsMyLineSegmentCollided(2, 40));
    EXPECT_TRUE(info.IsMyLineSegmentCollided(3, 40)) << "the first value of a geometry record";
    EXPECT_FALSE(info.IsMyLineSegmentCollided(9));
    EXPECT_FALSE(info.IsMyCircleCollided(1));

    // The partner's collision object is gone: the record names nobody.
    f.b->RemoveCollision();
    // The same info object, taken before the removal, now answers null, so the partner is looked
    // up at the time of the query.
    EXPECT_EQ(info.GetCollidedSprite(0, true), nullptr);
    EXPECT_FALSE(f.b->ObjectInCollision());
    const Ludora::CollisionInfo none = f.b->GetCollisionInfo();
    // An object without a collision still yields a usable info: its results are null, and the
    // queries answer zero or false.
    EXPECT_EQ(none.GetResults(), nullptr);
    EXPECT_EQ(none.GetNumberOfCollidedSprites(true), 0);
    EXPECT_FALSE(none.IsMyCircleCollided(0));
}

}  // namespace
