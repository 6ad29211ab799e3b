// The game's particle effects: the parameters their start hooks give the engine's systems, their
// emitters, their copies, and the two that move every frame.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <utility>

#include "game/effects/Wendle_CrateDestroyParticleSystemClass.h"
#include "game/player/Wendle_DeathParticleEmitterClass.h"
#include "game/player/Wendle_DeathParticleSystemClass.h"
#include "game/player/Wendle_FeatherParticleSystemClass.h"
#include "game/effects/Wendle_FireworksParticleSystemClass.h"
#include "game/player/Wendle_JetstreamParticleSystemClass.h"
#include "game/effects/Wendle_PortalParticleSystemClass.h"
#include "game/effects/Wendle_StarParticleEmitterClass.h"
#include "game/effects/Wendle_StarParticleSystemClass.h"
#include "game/effects/Wendle_StarParticleSystemClass2.h"
#include "game/base/Wendle_ObjectServices.h"
#include "game/testing/Wendle_PlayerSandbox.h"

namespace {

using P = PlayerClass;
using WendleTesting::PlayerSandbox;
using WendleTesting::SandboxOptions;

float DegreesOf(const Math::Vector2D& v) { return std::atan2(v.y, v.x) * 57.29578f; }

TEST(ParticleEffectTest, StartHooksSetTheEffectsParameters) {
    using Colors = std::optional<std::pair<Math::Color, Math::Color>>;  // none: the level's
    struct Case {
        const char* name;
        float rate, speedMin, speedMax, lifeMin, lifeMax;
        Math::Vector2D gravity;  // (0, 0): the level's, which the sandbox leaves at (0, 0)
        Math::Vector2D startScale1, startScale2, endScale1, endScale2;
        Colors start, end;
    };
    const Math::Color white{1, 1, 1, 1}, clear{1, 1, 1, 0}, magenta{1, 0, 1, 1}, clearMagenta{1, 0, 1, 0};
    const Math::Color blue{72.0f / 255.0f, 127.0f / 255.0f, 193.0f / 255.0f, 1};
    const Math::Color clearBlue{72.0f / 255.0f, 127.0f / 255.0f, 193.0f / 255.0f, 0};
    const Math::Color red{1, 0, 0, 1}, yellow{1, 1, 0, 1}, green{0, 1, 0, 1};
    const Case cases[] = {
        {"CrateDestroyParticleSystem_2", 100, 150, 150, 0.2f, 1.0f, {0, 0}, {1, 1}, {1, 1}, {1, 1}, {1, 1},
         std::pair{white, white}, std::pair{clear, clear}},
        {"DeathParticleSystem", 100, 150, 150, 2, 2, {0, -250}, {1, 1}, {1, 1}, {1, 1}, {1, 1},
         std::pair{Math::Color{30, 60, 10, 1}, Math::Color{30, 60, 10, 1}},
         std::pair{Math::Color{230, 98, 123, 1}, Math::Color{230, 98, 123, 1}}},
        {"FeatherParticleSystem", 100, 20, 150, 2, 2, {0, -150}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {}, {}},
        {"FireworksParticleSystem", 300, 50, 150, 2, 2, {0, 0}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, std::pair{red, green},
         {}},
        {"JetstreamParticleSystem", 200, 0, 0, 1, 1, {0, 0}, {0.3f, 0.3f}, {0.3f, 0.3f}, {0.3f, 0.3f}, {0.3f, 0.3f},
         std::pair{blue, blue}, std::pair{clearBlue, clearBlue}},
        {"PortalParticleSystem", 70, 0, 0, 1.5f, 1.5f, {0, 0}, {0.8f, 0.3f}, {0.3f, 0.8f}, {0.8f, 0.3f}, {0.3f, 0.8f},
         std::pair{magenta, magenta}, std::pair{clearMagenta, clearMagenta}},
        {"StarParticleSystem2", 100, 150, 150, 1, 1, {0, -250}, {0.65f, 0.65f}, {0.65f, 0.65f}, {0.65f, 0.65f},
         {0.65f, 0.65f}, std::pair{white, white}, std::pair{clear, clear}},
        {"StarParticleSystem", 500, 50, 50, 1, 1, {0, 0}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, std::pair{red, yellow},
         std::pair{red, yellow}},
    };
    PlayerSandbox sandbox;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ludora::ParticleSystem* system = FindObject<Ludora::ParticleSystem>(c.name);
        ASSERT_NE(system, nullptr);
        float a = 0, b = 0;
        system->GetEmissionRate(a, b);
        EXPECT_EQ(a, c.rate);
        EXPECT_EQ(b, c.rate);
        system->GetParticleSpeed(a, b);
        EXPECT_EQ(a, c.speedMin);
        EXPECT_EQ(b, c.speedMax);
        system->GetParticleLifeTime(a, b);
        EXPECT_EQ(a, c.lifeMin);
        EXPECT_EQ(b, c.lifeMax);
        EXPECT_EQ(system->GetGravity().x, c.gravity.x);
        EXPECT_EQ(system->GetGravity().y, c.gravity.y);
        Math::Vector2D s1, s2;
        system->GetParticleStartingScale(s1, s2);
        EXPECT_EQ(s1, c.startScale1);
        EXPECT_EQ(s2, c.startScale2);
        system->GetParticleEndingScale(s1, s2);
        EXPECT_EQ(s1, c.endScale1) << "ending scales";
        EXPECT_EQ(s2, c.endScale2) << "ending scales";
        Math::Color c1, c2;
        if (c.start) {
            system->GetParticleStartingColor(c1, c2);
            EXPECT_TRUE(c1 == c.start->first && c2 == c.start->second) << "starting colours";
        }
        if (c.end) {
            system->GetParticleEndingColor(c1, c2);
            EXPECT_TRUE(c1 == c.end->first && c2 == c.end->second) << "ending colours";
        }
    }
    // Colours: the death's stand beyond 0..1 as they are; the fireworks keep their level's ending ones.
    Math::Color c1, c2;
    FindObject<DeathParticleSystemClass>("DeathParticleSystem")->GetParticleStartingColor(c1, c2);
    EXPECT_EQ(c1.r, 30.0f);
    EXPECT_EQ(c1.g, 60.0f);
    FindObject<FireworksParticleSystemClass>("FireworksParticleSystem")->GetParticleStartingColor(c1, c2);
    EXPECT_EQ(c1.r, 1.0f);
    EXPECT_EQ(c1.g, 0.0f);
    EXPECT_EQ(c2.g, 1.0f);
    FindObject<FireworksParticleSystemClass>("FireworksParticleSystem")->GetParticleEndingColor(c1, c2);
    EXPECT_EQ(c1.a, 0.0f);
    EXPECT_EQ(c1.r, 1.0f);
    // The jet stays hidden, emits once after a restart and never removes itself.
    const auto* jet = FindObject<JetstreamParticleSystemClass>("JetstreamParticleSystem");
    EXPECT_FALSE(jet->GetVisible());
    EXPECT_FALSE(jet->GetRecycleParticles());
    EXPECT_FALSE(jet->GetDestroyIfNotRecycling());
    // The others are shown again by the level after their constructors hid them.
    EXPECT_TRUE(FindObject<Ludora::ParticleSystem>("DeathParticleSystem")->GetVisible());
    // The heads-up display's sparks are shown from the start.
    EXPECT_TRUE(FindObject<StarParticleSystemClass>("StarParticleSystem")->GetVisible());
}

TEST(ParticleEffectTest, DeathEmitterGoesRoundSixDirections) {
    const Core::SmartPointer<DeathParticleEmitterClass> emitter(LUD_NEW DeathParticleEmitterClass());
    const float expected[] = {10, 20, 40, 170, 160, 140, 10, 20};
    for (float degrees : expected) {
        Math::Point2D position;
        Math::Vector2D direction;
        emitter->GetPositionAndDirection(0.02f, position, direction);
        EXPECT_NEAR(DegreesOf(direction), degrees, 1e-3);
        EXPECT_NEAR(direction.Length(), 1.0f, 1e-6);
        EXPECT_EQ(position.x, 10.0f);
        EXPECT_EQ(position.y, 10.0f);
    }
    // A copy starts its round afresh.
    const Core::SmartPointer<DeathParticleEmitterClass> copy(emitter->Clone());
    EXPECT_EQ(copy->nextDirection, 0);
    EXPECT_STREQ(copy->GetClassName(), "DeathParticleEmitterClass");
}

TEST(ParticleEffectTest, BurstCopiesAreShownAndGoWhenSpent) {
    PlayerSandbox sandbox;
    auto* death = FindObject<DeathParticleSystemClass>("DeathParticleSystem");
    // From a hidden template too: a level may place its templates hidden.
    death->SetVisible(false);
    const Core::SmartPointer<Ludora::ParticleSystem> copy(death->Clone());
    EXPECT_STREQ(copy->GetClassName(), "DeathParticleSystemClass");
    EXPECT_TRUE(copy->GetVisible());
    EXPECT_TRUE(copy->GetDestroyIfNotRecycling());
    // The heads-up display's sparks copy plainly.
    const auto* stars = FindObject<StarParticleSystemClass>("StarParticleSystem");
    const Core::SmartPointer<Ludora::ParticleSystem> starCopy(stars->Clone());
    EXPECT_STREQ(starCopy->GetClassName(), "StarParticleSystemClass");
    // A copy's start gives it a fresh emitter of its own.
    auto* system = static_cast<DeathParticleSystemClass*>(copy.Get());
    Ludora::ParticleEmitter* copied = system->GetEmitter();
    sandbox.GetPlayer().GetLayer()->AddGameObject(system);
    sandbox.Step();
    EXPECT_NE(system->GetEmitter(), copied);
    EXPECT_EQ(system->GetEmitter(), system->ownEmitter);
}

// The death burst and the star burst, launched from their templates as the game launches them, send
// their particles in the death emitter's round of six directions.
TEST(ParticleEffectTest, BurstsLeaveInTheirRoundOfDirections) {
    PlayerSandbox sandbox;
    for (const char* name : {"DeathParticleSystem", "StarParticleSystem2"}) {
        SCOPED_TRACE(name);
        const auto* effect = FindObject<Ludora::ParticleSystem>(name);
        ASSERT_NE(effect, nullptr);
        Ludora::ParticleSystem* burst =
            LaunchBurst(*effect, Math::Point2D(0.0f, 300.0f), sandbox.GetPlayer().GetLayer());
        ASSERT_NE(burst, nullptr);
        // 100 particles a second: two a frame, the first six after three frames.
        sandbox.Step(3);
        const float expected[] = {10.0f, 20.0f, 40.0f, 170.0f, 160.0f, 140.0f};
        const auto& particles = burst->GetParticles();
        ASSERT_GE(particles.size(), 6u);
        for (size_t i = 0; i < 6; ++i) {
            ASSERT_TRUE(particles[i].alive) << i;
            EXPECT_NEAR(DegreesOf(particles[i].velocity), expected[i], 1e-3) << i;
            EXPECT_NEAR(particles[i].velocity.Length(), 150.0f, 1e-3) << i;
        }
    }
}

TEST(ParticleEffectTest, JetFollowsTheShoesAndEmitsOnceAfterARestart) {
    // A small jet of ten particles beside the level's.
    const ObjectRow jetRow{.builder = "CreateTest_Jet", .form = BuilderForm::E,
                           .className = "JetstreamParticleSystemClass", .name = "SmallJet",
                           .particle = {.texture = "Particle_Texture.png", .count = 10}};
    SandboxOptions options;
    options.extraRows = {&jetRow, 1};
    PlayerSandbox sandbox(options);
    PlayerClass& player = sandbox.GetPlayer();
    auto* jet = FindObject<JetstreamParticleSystemClass>("SmallJet");
    ASSERT_NE(jet, nullptr);
    EXPECT_EQ(jet->GetPositionX(), player.GetPositionX() + player.shoeOffset.x);
    EXPECT_EQ(jet->GetPositionY(), player.GetPositionY() + player.shoeOffset.y);
    jet->Reset();
    // 200 a second, four a frame: all ten within three frames, then none until the next restart.
    sandbox.Step(5);
    EXPECT_EQ(jet->GetEmittedCount(), 10);
    sandbox.Step(60);
    EXPECT_EQ(jet->GetEmittedCount(), 10);
    EXPECT_FALSE(jet->IsDestroyRequested());
    EXPECT_EQ(FindObject<JetstreamParticleSystemClass>("SmallJet"), jet);
    // A jump in the jetstream shoes shows the level's jet; landing hides it.
    auto* levelJet = FindObject<JetstreamParticleSystemClass>("JetstreamParticleSystem");
    sandbox.Wear(P::kJetstream);
    sandbox.Tap(P::kKeyUp);
    EXPECT_TRUE(levelJet->GetVisible());
    ASSERT_TRUE(sandbox.StepUntil([&] { return player.onGround; }, 200));
    EXPECT_FALSE(levelJet->GetVisible());
}

TEST(ParticleEffectTest, PortalEffectCirclesItsCentre) {
    PlayerSandbox sandbox;
    auto* portal = FindObject<PortalParticleSystemClass>("PortalParticleSystem");
    ASSERT_NE(portal, nullptr);
    EXPECT_EQ(portal->orbitRadius, 90.0f);
    EXPECT_EQ(portal->orbitStep, 5.0f);
    portal->orbitCentre = Math::Vector2D(100.0f, 200.0f);
    const float angle = portal->orbitAngle;
    sandbox.Step();
    const Math::Point2D first = portal->GetPosition();
    EXPECT_NEAR(Math::Point2D(100.0f, 200.0f).Distance(first), 90.0f, 1e-3);
    // Placed at the angle it had, then moved on: x by the cosine, y by the sine.
    const float radians = angle * 0.017453292f;
    EXPECT_NEAR(first.x, 100.0f + 90.0f * std::cos(radians), 1e-3) << "at " << angle << " degrees";
    EXPECT_NEAR(first.y, 200.0f + 90.0f * std::sin(radians), 1e-3) << "at " << angle << " degrees";
    // Per frame, not per second: one turn in 72 frames, the angle growing on.
    sandbox.Step(72);
    EXPECT_EQ(portal->orbitAngle, angle + 73 * 5.0f);
    EXPECT_NEAR(portal->GetPositionX(), first.x, 1e-2);
    EXPECT_NEAR(portal->GetPositionY(), first.y, 1e-2);
    // A copy circles no centre until it is given one.
    const Core::SmartPointer<Ludora::ParticleSystem> copy(portal->Clone());
    EXPECT_EQ(static_cast<PortalParticleSystemClass*>(copy.Get())->orbitCentre.x, 0.0f);
}

// The sparks start around the player's place on the screen: the player less the camera.
TEST(ParticleEffectTest, SparksStartAroundThePlayersPlaceOnTheScreen) {
    PlayerSandbox sandbox;
    const auto* system = FindObject<StarParticleSystemClass>("StarParticleSystem");
    ASSERT_NE(system, nullptr);
    auto* emitter = dynamic_cast<StarParticleEmitterClass*>(system->GetEmitter());
    ASSERT_NE(emitter, nullptr) << "the heads-up display's sparks have an emitter of their own";
    EXPECT_EQ(emitter, system->ownEmitter);
    CameraClass& camera = sandbox.GetCamera();
    camera.Freeze();
    camera.SetPosition(sandbox.GetPlayer().GetPositionX() + 400.0f, sandbox.GetPlayer().GetPositionY() + 250.0f);
    for (int i = 0; i < 20; ++i) {
        Math::Point2D position;
        Math::Vector2D direction;
        emitter->GetPositionAndDirection(0.02f, position, direction);
        EXPECT_LE((position - Math::Point2D(-400.0f, -250.0f)).Length(), 150.01f) << position.x << ", " << position.y;
    }
}

TEST(ParticleEffectTest, SparksAimAtTheStarCounter) {
    PlayerSandbox sandbox;
    const Core::SmartPointer<StarParticleEmitterClass> emitter(LUD_NEW StarParticleEmitterClass());
    // The player stands where the camera looks: sparks start within 150 of the screen's centre and
    // head for (600, 350), faster the farther they start.
    for (int i = 0; i < 20; ++i) {
        Math::Point2D position;
        Math::Vector2D direction;
        emitter->GetPositionAndDirection(0.02f, position, direction);
        EXPECT_LE(position.Length(), 152.0f);  // the camera may lag the standing player by a unit
        const Math::Vector2D toTarget = Math::Vector2D(600.0f, 350.0f) - position;
        EXPECT_NEAR(direction.Length(), toTarget.Length() * 0.02f, 1e-3);
        EXPECT_NEAR(DegreesOf(direction), DegreesOf(toTarget), 1e-2);
    }
}

}  // namespace
