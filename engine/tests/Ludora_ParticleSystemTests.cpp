// Particle systems: spawning at the emission rate, ageing and motion, draw records, recycling,
// warm-up, world-space emission, stored form; the last cases run inside the game.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "core/testing/Core_StoredForm.h"
#include "core/Core_File.h"
#include "core/Core_Random.h"
#include "engine/Ludora_Camera.h"
#include "engine/Ludora_Layer.h"
#include "engine/Ludora_Level.h"
#include "engine/Ludora_ParticleSystem.h"
#include "engine/Ludora_Viewport.h"
#include "engine/testing/Ludora_GameHarness.h"

namespace {

using Ludora::ParticleSystem;
using Math::Point2D;
using Math::Vector2D;

// A system whose particles all leave (1, 0) at speed 1 from the origin and live `life` seconds.
Core::SmartPointer<ParticleSystem> MakeSystem(uint32_t count, float life, const Vector2D& gravity = Vector2D()) {
    // Speed and lifetime get equal lower and upper bounds, so a particle's position and moment of
    // death can be computed by hand. The emission rate stays at the system's default; a test that
    // depends on when particles spawn sets its own.
    Core::SmartPointer<ParticleSystem> system(LUD_NEW ParticleSystem("particle.png", count, 64.0f, gravity));
    system->SetEmitter(LUD_NEW Ludora::PointEmitter(Point2D(0, 0), 0.0f, 0.0f));
    system->SetParticleSpeed(1.0f, 1.0f);
    system->SetParticleLifeTime(life, life);
    return system;
}

// GetParticles returns dead slots along with live ones, so the flags have to be counted; the
// container's size says nothing about how many particles live.
int AliveCount(const ParticleSystem& system) {
    int n = 0;
    for (const Ludora::Particle& p : system.GetParticles()) n += p.alive ? 1 : 0;
    return n;
}

TEST(ParticleSystemTest, FacesItsDirectionOfMotionUnderGravity) {
    auto system = MakeSystem(1, 10.0f, Vector2D(0, -10));
    system->SetEmissionRate(1.0f, 1.0f);
    system->Tick(1.0f);  // spawned and aged 1 s at once
    const Ludora::Particle& p = system->GetParticles()[0];
    ASSERT_TRUE(p.alive);
    // After 1 s gravity has turned the velocity from (1, 0) into (1, -10), and atan2(-10, 1) is
    // -84.29 degrees.
    EXPECT_NEAR(p.rotation, -84.29f, 0.01f);
    EXPECT_NEAR(p.position.x, 1.0f, 1e-5f);
    // Half of 10 times 1 squared is 5, the exact fall under constant acceleration. A step that
    // applied the final velocity to the whole second would land at -10, and one that used the
    // starting velocity at 0.
    EXPECT_NEAR(p.position.y, -5.0f, 1e-5f);
    EXPECT_NEAR(system->GetRecord(0).rotation, -84.29f, 0.01f);
}

TEST(ParticleSystemTest, AccumulatorCarriesTheFraction) {
    // 64 per second at 60 ticks per second: one a tick, two in about every fifteenth.
    auto system = MakeSystem(200, 100.0f);
    // Each tick is due 64/60 = 1.067 particles, so the spare 0.067 adds up to a whole one after 15
    // ticks. With 200 slots and 100 s of life no spawn lacks a slot and no particle dies, which is
    // why the live count must equal the sum of the spawns.
    system->SetEmissionRate(64.0f, 64.0f);
    std::vector<int> doubles;
    int total = 0;
    for (int tick = 1; tick <= 60; ++tick) {
        system->Tick(1.0f / 60.0f);
        const int spawned = system->GetEmittedCount();  // recycling clears the counter every tick
        ASSERT_TRUE(spawned == 1 || spawned == 2) << tick;
        if (spawned == 2) doubles.push_back(tick);
        total += spawned;
    }
    EXPECT_EQ(AliveCount(*system), total);
    // One second at 64 per second makes 64, but the last one falls due right on tick 60, and float
    // rounding may push it past the end of the loop. The same rounding explains why three double
    // ticks are enough below, and why their spacing of 15 may be off by one.
    EXPECT_GE(total, 63);
    EXPECT_LE(total, 64);
    ASSERT_GE(doubles.size(), 3u);
    for (size_t i = 1; i < doubles.size(); ++i) {
        EXPECT_GE(doubles[i] - doubles[i - 1], 14);
        EXPECT_LE(doubles[i] - doubles[i - 1], 16);
    }
}

TEST(ParticleSystemTest, TheWholeNumberDueIsSpentEvenWithoutFreeSlots) {
    // Rate x dt = 5.5 with two dead slots: two spawn and only 0.5 is carried.
    auto system = MakeSystem(2, 100.0f);
    system->SetEmissionRate(55.0f, 55.0f);
    system->Tick(0.1f);
    EXPECT_EQ(AliveCount(*system), 2);
    // Had the three particles without a slot been carried over as well, this would read 3.5, and
    // they would burst out as soon as slots came free.
    EXPECT_NEAR(system->GetEmissionAccumulator(), 0.5f, 1e-4f);
}

TEST(ParticleSystemTest, ParticleDiesOnlyOnceItsAgeExceedsItsLife) {
    struct Case {
        float life;
        float dt;
        std::vector<bool> aliveAfter;
    };
    // In the first case the age goes 0.6, 1.2 and passes 1.0 on the second tick. In the second it
    // goes 0.25, 0.5, 0.75; these values are exact in binary, so the equality at the second tick
    // is a true equality and not a matter of rounding.
    const Case cases[] = {
        {1.0f, 0.6f, {true, false}},
        {0.5f, 0.25f, {true, true, false}},  // age 0.5 == life 0.5 is still alive
    };
    for (const Case& c : cases) {
        auto system = MakeSystem(1, c.life);
        // The rate is the inverse of the step, which makes one particle due per tick and fills the
        // single slot on the first.
        system->SetEmissionRate(1.0f / c.dt, 1.0f / c.dt);
        // With recycling on, the freed slot could be filled again and the death would not show.
        // The self-destruction that follows once a non-recycling system has run out is turned off
        // too, so that the system can still be examined after its last particle has died.
        system->SetRecycleParticles(false);
        system->SetDestroyIfNotRecycling(false);
        for (size_t i = 0; i < c.aliveAfter.size(); ++i) {
            system->Tick(c.dt);
            EXPECT_EQ(system->GetParticles()[0].alive, c.aliveAfter[i]) << c.life << " tick " << i;
        }
        // A dead slot is drawn with scale 0.
        EXPECT_EQ(system->GetRecord(0).sizeX, 0.0f);
        EXPECT_EQ(system->GetRecord(0).sizeY, 0.0f);
    }
}

TEST(ParticleSystemTest, DrawRecordsBlendFromStartToEnd) {
    auto system = MakeSystem(1, 2.0f);
    system->SetEmissionRate(1.0f, 1.0f);
    system->SetParticleStartingColor(Math::Color(1, 0, 0, 1), Math::Color(1, 0, 0, 1));
    system->SetParticleEndingColor(Math::Color(0, 0, 1, 0), Math::Color(0, 0, 1, 0));
    system->SetParticleStartingScale(Vector2D(1, 1), Vector2D(1, 1));
    system->SetParticleEndingScale(Vector2D(3, 5), Vector2D(3, 5));
    // Age 1 of life 2 gives a blend factor of 0.5: the width is 1 + 0.5 * (3 - 1) = 2 and the
    // height 1 + 0.5 * (5 - 1) = 3. The two end scales differ so that mixed-up axes would show.
    // Red falls from 1 to 0.5 while blue rises from 0 to 0.5.
    system->Tick(1.0f);  // halfway through its life
    const auto& r = system->GetRecord(0);
    EXPECT_FLOAT_EQ(r.x, 1.0f);
    EXPECT_FLOAT_EQ(r.y, 0.0f);
    EXPECT_FLOAT_EQ(r.sizeX, 2.0f);
    EXPECT_FLOAT_EQ(r.sizeY, 3.0f);
    EXPECT_FLOAT_EQ(r.r, 0.5f);
    EXPECT_FLOAT_EQ(r.b, 0.5f);
    EXPECT_FLOAT_EQ(r.a, 0.5f);
}

TEST(ParticleSystemTest, WarmUpRunsHundredthSecondTicks) {
    struct Case {
        float seconds;
        float age;
    };
    // Only whole steps of 0.01 s are run: 0.255 s gives 25 of them and the remaining 0.005 s is
    // dropped. Zero and negative times run none and leave the system untouched.
    for (const Case c : {Case{0.255f, 0.25f}, Case{0.0f, 0.0f}, Case{-1.0f, 0.0f}, Case{0.5f, 0.5f}, Case{1.0f, 1.0f}}) {
        auto system = MakeSystem(100, 5.0f);
        system->SetLifeTime(1000.0f);  // so that the object's own age advances with every tick
        // One particle per step of 0.01 s, so the live count equals the number of steps: 25 for an
        // age of 0.25. The longest case needs 100, exactly the size of the pool, and a life of 5 s
        // keeps any from dying during the warm-up.
        system->SetEmissionRate(100.0f, 100.0f);
        system->WarmUp(c.seconds);
        EXPECT_NEAR(system->GetAge(), c.age, 1e-4f) << c.seconds;
        EXPECT_EQ(AliveCount(*system), static_cast<int>(std::lround(c.age * 100))) << c.seconds;
    }
}

TEST(ParticleSystemTest, WorldSpaceEmissionTurnsAndMovesWithTheObject) {
    auto system = MakeSystem(1, 10.0f);
    // The emitter is moved off the object's origin; at (0, 0) the object's rotation would leave
    // the spawn point unchanged and go unnoticed.
    system->SetEmitter(LUD_NEW Ludora::PointEmitter(Point2D(10, 0), 0.0f, 0.0f));
    system->SetUseLocalCoordinates(false);
    system->SetPosition(Point2D(100, 50));
    system->SetRotationAngle(90.0f);
    system->SetEmissionRate(1.0f, 1.0f);
    system->Tick(1.0f);
    const Ludora::Particle& p = system->GetParticles()[0];
    // The offset (10, 0) turned by 90 degrees is (0, 10), and adding the object's position (100,
    // 50) gives (100, 60). This is the place of birth, so the second of motion that follows the
    // spawn does not enter into it.
    EXPECT_NEAR(p.emissionPosition.x, 100.0f, 1e-3f);
    EXPECT_NEAR(p.emissionPosition.y, 60.0f, 1e-3f);
    // The direction (1, 0) turned by 90 degrees; the object did not move in the first tick.
    EXPECT_NEAR(p.velocity.x, 0.0f, 1e-5f);
    EXPECT_NEAR(p.velocity.y, 1.0f, 1e-5f);
}

TEST(ParticleSystemTest, ResetKillsEveryParticleAndClearsTheCounters) {
    auto system = MakeSystem(5, 10.0f);
    // Without recycling a system emits its pool once. The second Tick below can therefore fill the
    // five slots again only if Reset has also cleared the emitted count.
    system->SetRecycleParticles(false);
    system->Tick(1.0f);
    ASSERT_EQ(AliveCount(*system), 5);
    system->Reset();
    EXPECT_EQ(AliveCount(*system), 0);
    EXPECT_EQ(system->GetEmittedCount(), 0);
    EXPECT_EQ(system->GetEmissionAccumulator(), 0.0f);
    // The draw records must be cleared along with the particles, or the dead ones would stay on
    // screen until the next tick.
    for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(system->GetRecord(i).sizeX, 0.0f);
    system->Tick(1.0f);
    EXPECT_EQ(AliveCount(*system), 5);
}

TEST(ParticleSystemTest, CloneHasItsOwnEmitterAndNode) {
    auto system = MakeSystem(3, 10.0f);
    system->Tick(0.5f);
    Core::SmartPointer<ParticleSystem> clone(system->Clone());
    ASSERT_NE(clone->GetEmitter(), nullptr);
    EXPECT_NE(clone->GetEmitter(), system->GetEmitter());
    EXPECT_STREQ(clone->GetEmitter()->GetClassName(), "Ludora::PointEmitter");
    // The draw records are reached through the system, so a node shared by both would let one
    // system's tick overwrite what the other draws.
    EXPECT_NE(clone->GetSceneParticleSystem(), system->GetSceneParticleSystem());
    EXPECT_EQ(clone->GetRecord(1).x, system->GetRecord(1).x);
    clone->Tick(0.5f);
    // Only the clone was ticked. Had the two shared their records, both sides would have changed
    // together and still be equal.
    EXPECT_NE(clone->GetRecord(1).x, system->GetRecord(1).x);
}

TEST(ParticleSystemTest, StoredFormRoundTrips) {
    auto system = MakeSystem(4, 3.0f, Vector2D(0, -2));
    system->SetSrcBlendFactor(1);
    system->SetDstBlendFactor(1);
    system->SetParticleDirection(1);
    system->SetEmitter(LUD_NEW Ludora::DiskEmitter(Point2D(1, 1), 5));
    // Ticked before saving, so that the stored form holds a system in the middle of its run and
    // not just its settings.
    system->Tick(0.5f);
    Core::MemoryFile out;
    out.WriteObject(system.Get());
    Core::MemoryFile in(out.GetData(), out.GetSize());
    Core::SmartPointer<ParticleSystem> loaded(dynamic_cast<ParticleSystem*>(in.ReadObject()));
    ASSERT_FALSE(in.Failed());
    ASSERT_NE(loaded.Get(), nullptr);
    // The reader must consume exactly what the writer produced; leftover bytes would shift
    // whatever object followed in the same stream.
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_EQ(loaded->GetParticleCount(), 4u);
    EXPECT_EQ(loaded->GetSrcBlendFactor(), 1);
    EXPECT_EQ(loaded->GetParticleDirection(), 1);
    EXPECT_EQ(loaded->GetGravity(), Vector2D(0, -2));
    EXPECT_STREQ(loaded->GetEmitter()->GetClassName(), "Ludora::DiskEmitter");
    // Compares all four records in one go, counting on them to lie next to each other in memory,
    // starting at record 0.
    EXPECT_EQ(std::memcmp(&loaded->GetRecord(0), &system->GetRecord(0), sizeof(system->GetRecord(0)) * 4), 0);
    // The texture is looked for by its bare name in the particle textures' folder.
    EXPECT_TRUE(loaded->GetTextureName().View().find("\\Resources\\ParticleSystems\\particle.png") !=
                std::string_view::npos);
    // Both go on identically from the same generator state.
    const uint32_t state = Core::GetRand15State();
    system->Tick(0.25f);
    // Both systems draw from one global generator. The first Tick may have advanced it, so it is
    // wound back to let the loaded system draw the same numbers.
    Core::SetRand15State(state);
    loaded->Tick(0.25f);
    EXPECT_EQ(loaded->GetParticles()[2].position, system->GetParticles()[2].position);
}

using CoreTesting::StoredForm;

// The stored form with one byte sequence replaced by another of the same length.
std::vector<uint8_t> Patched(const Core::MemoryFile& file, const char* from, const char* to) {
    // Only the first match is replaced. The length is taken from `from`, so a shorter `to` would
    // be read past its end; equal lengths also keep every later field of the stream at its offset.
    std::vector<uint8_t> bytes = CoreTesting::BytesOf(file);
    const size_t n = std::strlen(from);
    for (size_t i = 0; i + n <= bytes.size(); ++i) {
        if (std::memcmp(&bytes[i], from, n) == 0) {
            std::memcpy(&bytes[i], to, n);
            return bytes;
        }
    }
    // Records the failure without stopping, since a fatal assertion cannot be used in a function
    // that returns a value. The caller goes on with the unchanged bytes.
    ADD_FAILURE() << "pattern not found";
    return bytes;
}

TEST(ParticleSystemTest, LoadRefusesWhatWouldEscapeItsArrays) {
    // More particles than draw records: each particle writes the record of its slot.
    {
        auto system = MakeSystem(3, 1.0f);
        // Adds a fourth particle behind the back of a system built for three, so the saved form
        // claims more particles than it has records.
        system->GetParticles().push_back(Ludora::Particle());
        Core::MemoryFile out;
        system->Save(out);
        auto target = MakeSystem(2, 7.0f);
        Core::MemoryFile in(out.GetData(), out.GetSize());
        target->Load(in);
        EXPECT_TRUE(in.Failed());
        // The target was built with 2 particles and a life of 7 where the stream holds 3 and 1, so
        // any value taken over before the refusal would show here.
        EXPECT_EQ(target->GetParticleCount(), 2u);
        EXPECT_EQ(target->GetParticles().size(), 2u);
        float min = 0, max = 0;
        target->GetParticleLifeTime(min, max);
        EXPECT_EQ(min, 7.0f);
    }
    // A texture name that is not a bare name.
    {
        // The X holds the place of the slash that is patched into the saved bytes below. It takes
        // up one byte as well, so the length of the name stays right and the slash is the only
        // thing wrong with the stream.
        Core::SmartPointer<ParticleSystem> system(LUD_NEW ParticleSystem("fx\\sparkXdust.png", 2, 8.0f, Vector2D()));
        Core::MemoryFile out;
        system->Save(out);
        const std::vector<uint8_t> bytes = Patched(out, "sparkXdust", "spark/dust");
        auto target = MakeSystem(2, 7.0f);
        const auto before = target->GetSceneParticleSystem();
        Core::MemoryFile in(bytes.data(), static_cast<int32_t>(bytes.size()));
        target->Load(in);
        EXPECT_TRUE(in.Failed());
        EXPECT_EQ(target->GetSceneParticleSystem(), before);
    }
    // A stream cut anywhere leaves the system as it was, its game object's part, its base's settings
    // and its node too: the target differs from the source in each of them.
    {
        auto system = MakeSystem(3, 1.0f);
        system->SetName("stored");
        system->SetPosition(5.0f, 6.0f);
        Core::MemoryFile out;
        system->Save(out);
        // Starts one byte short of complete and steps back by 37 bytes, which puts the cuts at
        // many different fields without trying every length.
        for (int32_t cut = out.GetSize() - 1; cut > 0; cut -= 37) {
            Core::SmartPointer<ParticleSystem> target(LUD_NEW ParticleSystem("other.png", 2, 32.0f, Vector2D(1, 2)));
            target->SetSrcBlendFactor(2);
            target->SetDstBlendFactor(3);
            target->SetUseLocalCoordinates(false);
            target->SetHUDObject(true);
            target->SetName("running");
            target->SetPosition(-7.0f, 8.0f);
            target->SetParticleLifeTime(7.0f, 7.0f);
            // Comparing the whole stored form before and after covers every saved setting at once.
            // It cannot tell whether the node was swapped for an equal one, so the node's pointer
            // is kept and compared separately.
            const std::vector<uint8_t> before = StoredForm(*target);
            const auto node = target->GetSceneParticleSystem();
            Core::MemoryFile in(out.GetData(), cut);
            target->Load(in);
            ASSERT_TRUE(in.Failed()) << cut;
            EXPECT_EQ(target->GetParticles().size(), 2u) << cut;
            EXPECT_EQ(target->GetParticleCount(), 2u) << cut;
            EXPECT_EQ(target->GetSceneParticleSystem(), node) << cut;
            EXPECT_EQ(StoredForm(*target), before) << cut;
        }
    }
}

// ---- In the running game ----

using Ludora::Testing::GameHarness;
using Ludora::Testing::HarnessOptions;
using Ludora::Testing::OneLevelFactory;

struct GameFixture {
    // The harness is built in the initialiser list, so its time step has to be ready by then;
    // hence the static function that fills in the options.
    explicit GameFixture(float dt) : harness(OneLevelFactory("fx", 2), Options(dt)) { harness.Step(2); }
    static HarnessOptions Options(float dt) {
        HarnessOptions options;
        options.dt = dt;
        return options;
    }
    Ludora::Layer* layer() const { return harness.GetLevel()->GetLayer(0); }
    GameHarness harness;
};

TEST(ParticleSystemGameTest, WithoutRecyclingEmitsThePoolOnceThenDestroysItself) {
    GameFixture f(0.1f);
    // This smart pointer keeps the system alive after the layer has let it go, so it can still be
    // queried at the end.
    auto system = MakeSystem(6, 0.5f);
    system->SetEmissionRate(20.0f, 20.0f);  // two a tick
    system->SetRecycleParticles(false);
    f.layer()->AddGameObject(system.Get());
    f.harness.Step();  // enters the layer and is ticked once
    int lastDeath = -1;
    int removedAt = -1;
    for (int frame = 0; frame < 30 && removedAt < 0; ++frame) {
        const int deadBefore = system->GetDeadCount();
        f.harness.Step();
        // Slots of particles that have died come free, yet they must not be filled again: the
        // count stops at the pool size of 6, reached after three ticks of two.
        EXPECT_LE(system->GetEmittedCount(), 6);
        if (system->GetDeadCount() == 6 && deadBefore < 6) lastDeath = frame;
        if (system->IsDestroyRequested() && removedAt < 0) removedAt = frame;
    }
    EXPECT_EQ(system->GetEmittedCount(), 6);
    ASSERT_GE(lastDeath, 0);
    // The system asks for its destruction one frame after its last particle died, and the layer
    // drops it in the frame after that, which the extra Step below runs.
    EXPECT_EQ(removedAt, lastDeath + 1);
    f.harness.Step();
    EXPECT_TRUE(system->IsDestroyed());
    EXPECT_EQ(system->GetLayer(), nullptr);
}

TEST(ParticleSystemGameTest, LayerTicksTheSystemAtTheGameRate) {
    GameFixture f(1.0f / 60.0f);
    auto system = MakeSystem(100, 100.0f);
    system->SetEmissionRate(64.0f, 64.0f);
    // With recycling the emitted count would be cleared on every tick; without it the count adds
    // up over the 60 frames. The pool of 100 is larger than the 64 particles due, so it does not
    // cap the result.
    system->SetRecycleParticles(false);
    system->SetDestroyIfNotRecycling(false);
    f.layer()->AddGameObject(system.Get());
    f.harness.Step(60);  // the layer takes it in and ticks it in the same update
    EXPECT_GE(system->GetEmittedCount(), 63);
    EXPECT_LE(system->GetEmittedCount(), 64);
}

TEST(ParticleSystemGameTest, ViewportTestUsesTheCamerasFrustum) {
    GameFixture f(1.0f / 60.0f);
    Ludora::Viewport* viewport = f.harness.GetLevel()->GetViewport(0);
    ASSERT_NE(viewport, nullptr);
    // The camera stands in front of the layers, looking down at them.
    viewport->GetCamera()->SetZOrder(600.0f);
    viewport->GetCamera()->UpdateNodeMatrix();
    auto seen = MakeSystem(4, 1.0f);
    auto far = MakeSystem(4, 1.0f);
    // A million units to the side, far beyond anything a camera at height 600 takes in.
    far->SetPosition(Point2D(1.0e6f, 0.0f));
    f.layer()->AddGameObject(seen.Get());
    f.layer()->AddGameObject(far.Get());
    f.harness.Step(2);
    EXPECT_TRUE(seen->IsInViewport(viewport));
    EXPECT_FALSE(far->IsInViewport(viewport));
    // A null viewport is a legal argument and counts as not seeing the system.
    EXPECT_FALSE(seen->IsInViewport(nullptr));
}

}  // namespace
