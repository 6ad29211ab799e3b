#include <gtest/gtest.h>

#include <cmath>

#include "physics/Physics_Engine.h"
#include "physics/tests/Physics_TestSupport.h"

namespace Physics2D {
namespace {

// A unit box dropped on the ground (the static body). Contacts at its corners below the ground line are made each
// frame the way the game's contact builder does, and the owner writes the position pass's correction
// back through the engine as a game object does.
struct DropScene {
    Core::SmartPointer<PhysicsEngine> engine{LUD_NEW PhysicsEngine()};
    unsigned box = 0;

    static void OnOldMove(RigidBody* body, void*) {
        body->SetPosition(body->GetPosition());
        body->SetOrientation(body->GetOrientation());
    }

    static void MakeContacts(PhysicsEngine* engine, void* data) {
        const unsigned id = static_cast<DropScene*>(data)->box;
        const RigidBody& body = *engine->GetRigidBody(id);
        const Math::Point2D corners[] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
        for (const Math::Point2D& local : corners) {
            const Math::Point2D corner = body.GetMatrix() * local;
            if (corner.y > 0.02f) continue;
            Core::SmartPointer<Contact> contact(LUD_NEW Contact(corner, Math::Vector2D(0.0f, 1.0f), body.GetPosition(),
                                                                Math::Point2D(), std::max(0.0f, -corner.y), 0.3f,
                                                                0.5f, 0));
            engine->AddContact(id, 0, contact);
        }
    }

    explicit DropScene(int integratorKind) {
        engine->SetAccuracy(150);
        engine->SetContactListUpdate(&MakeContacts);
        engine->SetContactListUpdateData(this);
        Core::SmartPointer<RigidBody> body(LUD_NEW RigidBody(MassProperties(1.0f, 1.0f / 6.0f, Math::Point2D()),
                                                             integratorKind, nullptr, &OnOldMove, this));
        body->SetPosition(Math::Point2D(0.0f, 3.0f));
        body->SetOrientation(10.0f);  // lands on a corner first
        body->AddForce(Core::SmartPointer<Force>(LUD_NEW GravityForce(Math::Vector2D(0.0f, -1.0f), 9.8f)));
        box = engine->AddRigidBody(body);
    }

    void Step() {
        engine->Update(1.0f / 60.0f);
        engine->PostCollisionUpdate(1.0f / 60.0f);
    }
    const RigidBody& Box() const { return *engine->GetRigidBody(box); }
};

class DropTest : public Testing::PhysicsTest, public ::testing::WithParamInterface<int> {};

TEST_P(DropTest, BoxSettlesOnTheGroundAndStaysFinite) {
    DropScene scene(GetParam());
    int settledAt = -1;
    for (int step = 1; step <= 600; ++step) {
        scene.Step();
        const RigidBody& box = scene.Box();
        ASSERT_TRUE(std::isfinite(box.GetPosition().x) && std::isfinite(box.GetPosition().y) &&
                    std::isfinite(box.GetOrientationRadians()))
            << step;
        const float speed = box.GetVelocity().Length();
        if (speed < 1e-3f && std::fabs(box.GetAngularVelocityRadians()) < 1e-3f && box.GetPosition().y < 1.0f) {
            if (settledAt < 0) settledAt = step;
        } else {
            settledAt = -1;  // settled means it stays so
        }
    }
    ASSERT_GT(settledAt, 0) << "speed " << scene.Box().GetVelocity().Length();
    const RigidBody& box = scene.Box();
    // Resting flat on a face: centre half a unit up, turned by a multiple of 90 degrees.
    EXPECT_NEAR(box.GetPosition().y, 0.5f, 0.03f);
    const float turn = std::remainder(box.GetOrientation(), 90.0f);
    EXPECT_NEAR(turn, 0.0f, 1.0f);
}

std::string IntegratorName(const ::testing::TestParamInfo<int>& info) {
    static const char* const kNames[] = {"Euler", "Heun", "RungeKutta"};
    return kNames[info.param];
}

INSTANTIATE_TEST_SUITE_P(Integrators, DropTest, ::testing::Values(0, 1, 2), IntegratorName);

}  // namespace
}  // namespace Physics2D
