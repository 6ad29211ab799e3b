// Emitter shapes: where particles start and which way they leave, drawn from the engine generator.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <unistd.h>
#include <string>

#include "core/Core_File.h"
#include "core/Core_Random.h"
#include <lua5.1/lua.hpp>

#include "core/testing/Core_TemporaryFolder.h"
#include "engine/Ludora_ParticleEmitter.h"
#include "engine/Ludora_ParticleSystem.h"
#include "engine/Ludora_Random.h"
#include "script/Lua_Script.h"
#include "script/Lua_ScriptEngine.h"

namespace {

using Ludora::ParticleEmitter;
using Math::Point2D;
using Math::Vector2D;

// The default slack for directions, whose components come out of float sine and cosine. Checks on
// positions tens of units from the origin pass a wider 1e-3 instead.
constexpr float kTolerance = 1e-4f;

bool IsUnit(const Vector2D& v) { return std::fabs(v.Length() - 1.0f) < kTolerance; }
// Compares each component on its own, not the distance. A NaN in either vector makes the
// comparison false, so a broken draw fails the check.
bool Near(const Vector2D& a, const Vector2D& b, float tolerance = kTolerance) {
    return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance;
}

// One emitter shape and the rule its draws must meet. make hands over a new object that the caller
// must take into a smart pointer; check sees one draw at a time and keeps no state between draws.
struct ShapeCase {
    const char* name;
    std::function<ParticleEmitter*()> make;
    // Empty when the draw is fine, else what is wrong with it.
    std::function<std::string(const Point2D&, const Vector2D&)> check;
};

// Returns the complaint only when ok is false, so each check passes the condition that should
// hold, not the one that is wrong.
std::string Fails(bool ok, const char* what) { return ok ? std::string() : std::string(what); }

const ShapeCase kShapes[] = {
    {"point with a fixed angle", [] { return LUD_NEW Ludora::PointEmitter(Point2D(5, 6), 90.0f, 90.0f); },
     [](const Point2D& p, const Vector2D& d) {
         // Equal minimum and maximum angles leave a single possible direction: 90 degrees gives
         // (cos 90, sin 90) = (0, 1). The direction needs a tolerance because the float cosine is
         // not exactly 0, while the position must come through unchanged.
         return Fails(p == Point2D(5, 6) && Near(d, Vector2D(0, 1)), "not straight up from (5, 6)");
     }},
    {"point over all angles", [] { return LUD_NEW Ludora::PointEmitter(); },
     [](const Point2D& p, const Vector2D& d) { return Fails(p == Point2D(0, 0) && IsUnit(d), "not a unit direction"); }},
    {"line on the x axis", [] { return LUD_NEW Ludora::LineEmitter(Point2D(0, 0), Point2D(10, 0)); },
     [](const Point2D& p, const Vector2D& d) {
         // The particle leaves at a right angle to the segment: a segment running along (1, 0)
         // emits along (0, 1). Both end points count as on the segment.
         return Fails(p.y == 0.0f && p.x >= 0.0f && p.x <= 10.0f && Near(d, Vector2D(0, 1)), "off the segment");
     }},
    {"degenerate line", [] { return LUD_NEW Ludora::LineEmitter(Point2D(3, 4), Point2D(3, 4)); },
     [](const Point2D& p, const Vector2D& d) { return Fails(p == Point2D(3, 4) && d == Vector2D(0, 0), "moved"); }},
    {"circle outline", [] { return LUD_NEW Ludora::CircleEmitter(Point2D(0, 0), 100.0f); },
     [](const Point2D& p, const Vector2D& d) {
         // With the centre at the origin and a radius of 100, a hundredth of the position is the
         // outward unit vector: (60, 80) must leave along (0.6, 0.8).
         return Fails(std::fabs(p.Length() - 100.0f) < 1e-3f && Near(d, p * 0.01f), "not on the outline, outward");
     }},
    {"disk", [] { return LUD_NEW Ludora::DiskEmitter(Point2D(10, 10), 50.0f); },
     [](const Point2D& p, const Vector2D& d) {
         const Vector2D r = p - Point2D(10, 10);
         // The offset from the centre, scaled to length 1, must equal the direction: (13, 14) is
         // offset by (3, 4), length 5, so it leaves along (0.6, 0.8). Next to the centre the
         // offset has no usable direction and dividing by its length could divide by zero, so
         // there only the unit length is checked.
         const bool along = r.Length() < 1e-3f || Near(r * (1.0f / r.Length()), d, 1e-3f);
         return Fails(r.Length() <= 50.0f + 1e-3f && IsUnit(d) && along, "outside or not outward");
     }},
    {"rectangle outline", [] { return LUD_NEW Ludora::RectangleEmitter(0, 0, 100, 50); },
     [](const Point2D& p, const Vector2D& d) {
         // Each direction is tied to the one side it points away from. A corner lies on two sides,
         // so the position alone would not tell which side was drawn. The exact comparisons
         // require the fixed coordinate to be the side's own value, not one near it.
         const bool ok = (d == Vector2D(0, -1) && p.y == 0.0f) || (d == Vector2D(1, 0) && p.x == 100.0f) ||
                         (d == Vector2D(0, 1) && p.y == 50.0f) || (d == Vector2D(-1, 0) && p.x == 0.0f);
         return Fails(ok && p.x >= 0 && p.x <= 100 && p.y >= 0 && p.y <= 50, "not on the side it leaves");
     }},
    {"filled rectangle", [] { return LUD_NEW Ludora::FilledRectangleEmitter(10, 20, 30, 40); },
     [](const Point2D& p, const Vector2D& d) {
         // The last two arguments are sizes, not a far corner: x runs from 10 to 10 + 30 = 40 and
         // y from 20 to 20 + 40 = 60. The direction is one of the four axis directions and is not
         // tied to the position.
         const bool axis = d == Vector2D(0, -1) || d == Vector2D(1, 0) || d == Vector2D(0, 1) || d == Vector2D(-1, 0);
         return Fails(p.x >= 10 && p.x <= 40 && p.y >= 20 && p.y <= 60 && axis, "outside (10, 20)-(40, 60)");
     }},
};

TEST(ParticleEmitterTest, EveryShapeEmitsWhereItShould) {
    for (const ShapeCase& shape : kShapes) {
        Core::SmartPointer<ParticleEmitter> emitter(shape.make());
        for (int i = 0; i < 500; ++i) {
            // Start values that no shape in the table accepts, so an emitter that leaves either
            // one unwritten fails on its first draw.
            Point2D p(-999, -999);
            Vector2D d(-999, -999);
            emitter->GetPositionAndDirection(0.016f, p, d);
            const std::string wrong = shape.check(p, d);
            ASSERT_TRUE(wrong.empty()) << shape.name << ": " << wrong << " at draw " << i << " (" << p.x << ", "
                                       << p.y << ") dir (" << d.x << ", " << d.y << ")";
        }
    }
}

TEST(ParticleEmitterTest, FilledRectangleCoversItsArea) {
    // Not just the corners: the draws spread over each quarter of the rectangle.
    Ludora::FilledRectangleEmitter emitter(10, 20, 30, 40);
    int quarters[4] = {};
    for (int i = 0; i < 400; ++i) {
        Point2D p;
        Vector2D d;
        emitter.GetPositionAndDirection(0.0f, p, d);
        // Splits at the middle of the area, x = 10 + 30 / 2 = 25 and y = 20 + 40 / 2 = 40. The
        // index adds 1 for right and 2 for the upper y half: (30, 50) counts in quarter 3, (12,
        // 50) in quarter 2.
        quarters[(p.x > 25.0f ? 1 : 0) + (p.y > 40.0f ? 2 : 0)]++;
    }
    // An even spread puts about 100 of the 400 draws in each quarter; half of that leaves ample
    // room for chance.
    for (int q : quarters) EXPECT_GT(q, 50);
}

TEST(ParticleEmitterTest, RectangleSidesFollowTheRoundedDraw) {
    // RandomInt(3) rounds to nearest: the two inner sides come up twice as often as the outer ones.
    Ludora::RectangleEmitter emitter(0, 0, 100, 100);
    int counts[4] = {};
    const int draws = 12000;
    for (int i = 0; i < draws; ++i) {
        Point2D p;
        Vector2D d;
        emitter.GetPositionAndDirection(0.0f, p, d);
        // Recovers the side from the direction, in the order of the expected shares below.
        // Anything that matches none of the first three counts as side 3.
        const int side = d == Vector2D(0, -1) ? 0 : d == Vector2D(1, 0) ? 1 : d == Vector2D(0, 1) ? 2 : 3;
        counts[side]++;
    }
    // A uniform value from 0 to 3 rounds to 0 only below 0.5 and to 3 only above 2.5, half a unit
    // each, while 1 and 2 take a whole unit each: 0.5 / 3 = 1/6 against 1 / 3. Over 12000 draws
    // that is about 2000 and 4000, and the tolerance of 0.02 allows 240 either way.
    const double expected[4] = {1.0 / 6, 1.0 / 3, 1.0 / 3, 1.0 / 6};
    for (int side = 0; side < 4; ++side) EXPECT_NEAR(counts[side] / double(draws), expected[side], 0.02) << side;
}

TEST(ParticleEmitterTest, DrawsComeFromTheEngineGenerator) {
    // The same generator state gives the same draw as the game layer's random functions.
    for (uint32_t state : {1u, 12345u, 0xdeadbeefu}) {
        Core::SetRand15State(state);
        // The expected angle, drawn in degrees and turned into radians: a draw of 90 becomes about
        // 1.5708.
        const float angle = Ludora::RandomFloat(0.0f, 360.0f) * 0.017453292f;
        // Rewinds the generator so that the emitter repeats the draw just made. This holds only
        // while the angle is the first number the emitter takes; an extra draw ahead of it would
        // shift the result.
        Core::SetRand15State(state);
        Ludora::PointEmitter emitter;
        Point2D p;
        Vector2D d;
        emitter.GetPositionAndDirection(0.0f, p, d);
        EXPECT_FLOAT_EQ(d.x, std::cos(angle));
        EXPECT_FLOAT_EQ(d.y, std::sin(angle));
    }
}

TEST(ParticleEmitterTest, BaseEmitterWithoutScriptLeavesTheValues) {
    ParticleEmitter emitter;
    // Values other than zero, so that an emitter clearing its outputs would be noticed as well as
    // one that fills them.
    Point2D p(7, 8);
    Vector2D d(0.5f, 0.25f);
    emitter.GetPositionAndDirection(0.1f, p, d);
    emitter.Update(0.1f);
    EXPECT_EQ(p, Point2D(7, 8));
    EXPECT_EQ(d, Vector2D(0.5f, 0.25f));
    EXPECT_FALSE(emitter.HasScript());
}

// A script state whose scripts folder holds one emitter script.
struct ScriptFixture {
    ScriptFixture() {
        folder = CoreTesting::MakeTemporaryFolder("lud_emitter").string();
        FILE* f = std::fopen((folder + "/spray.lua").c_str(), "w");
        // The script reports on its own calls: d.X is the number of Update calls so far and d.Y
        // the time step passed in. Without a prior Constructor call it returns nils, so a result
        // of (3, 4) also shows that the constructor ran.
        std::fputs("updates = 0\n"
                   "function Constructor() constructed = true end\n"
                   "function Update(dt) updates = updates + 1 end\n"
                   "function GetPositionAndDirection(dt)\n"
                   "  if not constructed then return nil, nil end\n"
                   "  local p, d = CreatePoint(), CreateVector()\n"
                   "  p.X, p.Y, d.X, d.Y = 3, 4, updates, dt\n"
                   "  return p, d\n"
                   "end\n",
                   f);
        std::fclose(f);
        ScriptEngineSettings settings;
        settings.scriptsFolder = Core::String(folder + "/");
        engine = std::make_unique<ScriptEngine>(settings);
    }
    // The engine goes first, while its scripts folder still exists. The file must go before the
    // folder, since rmdir removes only an empty one.
    ~ScriptFixture() {
        engine.reset();
        std::remove((folder + "/spray.lua").c_str());
        rmdir(folder.c_str());
    }
    std::string folder;
    std::unique_ptr<ScriptEngine> engine;
};

TEST(ParticleEmitterTest, ScriptedEmitterAsksItsScript) {
    // Declared first so that it is destroyed last: the emitters and the particle system below let
    // go of their scripts while the engine is still alive.
    ScriptFixture f;
    Core::SmartPointer<ParticleEmitter> emitter(LUD_NEW ParticleEmitter());
    emitter->SetScriptName("spray.lua");
    ASSERT_TRUE(emitter->RunScript());
    EXPECT_TRUE(emitter->HasScript());
    ASSERT_FALSE(emitter->GetScript()->IsInactive());
    emitter->Update(0.1f);
    Point2D p;
    Vector2D d;
    emitter->GetPositionAndDirection(0.5f, p, d);
    EXPECT_EQ(p, Point2D(3, 4));
    // One Update has run, so x is 1; y is the 0.5 passed to this call, not the 0.1 passed to
    // Update.
    EXPECT_EQ(d, Vector2D(1, 0.5f));

    // A particle system ticks the emitter's Update before it spawns from it.
    Core::SmartPointer<Ludora::ParticleSystem> system(
        LUD_NEW Ludora::ParticleSystem("particle.png", 1, 8.0f, Vector2D()));
    // Equal bounds take chance out of the spawn: the speed is exactly 1 and the lifetime of 5 far
    // outlasts the single tick. A rate of 10 per second over 0.1 seconds makes one particle.
    system->SetParticleSpeed(1.0f, 1.0f);
    system->SetParticleLifeTime(5.0f, 5.0f);
    system->SetEmitter(emitter.Get());
    system->SetEmissionRate(10.0f, 10.0f);
    system->Tick(0.1f);
    EXPECT_EQ(system->GetParticles()[0].emissionPosition, Point2D(3, 4));
    // The tick's Update is the second one, so the script answers with x = 2, and at speed 1 the
    // velocity is 2 as well. Spawning before the Update would give 1.
    EXPECT_NEAR(system->GetParticles()[0].velocity.x, 2.0f, 1e-5f);

    // A clone runs the same chunk in a script of its own.
    Core::SmartPointer<ParticleEmitter> clone(emitter->Clone());
    EXPECT_TRUE(clone->IsScriptCloned());
    ASSERT_NE(clone->GetScript(), nullptr);
    EXPECT_NE(clone->GetScript(), emitter->GetScript());
    EXPECT_TRUE(clone->GetScript()->SharesChunkWith(*emitter->GetScript()));
}

TEST(ParticleEmitterTest, ScriptNameMustBeABareName) {
    ScriptFixture f;
    ParticleEmitter emitter;
    emitter.SetScriptName("../spray.lua");
    // A refused script leaves the emitter usable: it then acts like one without a script, and the
    // draw below keeps the caller's values.
    EXPECT_FALSE(emitter.RunScript());
    Point2D p(7, 7);
    Vector2D d(1, 1);
    emitter.GetPositionAndDirection(0.5f, p, d);
    EXPECT_EQ(p, Point2D(7, 7));
    EXPECT_EQ(d, Vector2D(1, 1));
}

// One emitter class with settings that differ from each other, so that swapped fields show. same
// compares the shape only; the class name is checked separately.
struct StoredCase {
    const char* className;
    std::function<ParticleEmitter*()> make;
    std::function<bool(ParticleEmitter&, ParticleEmitter&)> same;
};

template <class T>
T& As(ParticleEmitter& e) {
    // The reference form of dynamic_cast throws std::bad_cast on the wrong class, so a mismatch
    // fails the test and never compares unrelated memory.
    return dynamic_cast<T&>(e);
}

const StoredCase kStored[] = {
    {"Ludora::PointEmitter", [] { return LUD_NEW Ludora::PointEmitter(Point2D(1, 2), 30, 60); },
     [](ParticleEmitter& a, ParticleEmitter& b) {
         auto &x = As<Ludora::PointEmitter>(a), &y = As<Ludora::PointEmitter>(b);
         return x.point == y.point && x.angleMin == y.angleMin && x.angleMax == y.angleMax;
     }},
    {"Ludora::LineEmitter", [] { return LUD_NEW Ludora::LineEmitter(Point2D(1, 2), Point2D(3, 4)); },
     [](ParticleEmitter& a, ParticleEmitter& b) {
         auto &x = As<Ludora::LineEmitter>(a), &y = As<Ludora::LineEmitter>(b);
         return x.pointA == y.pointA && x.pointB == y.pointB;
     }},
    {"Ludora::CircleEmitter", [] { return LUD_NEW Ludora::CircleEmitter(Point2D(1, 2), 7); },
     [](ParticleEmitter& a, ParticleEmitter& b) {
         auto &x = As<Ludora::CircleEmitter>(a), &y = As<Ludora::CircleEmitter>(b);
         return x.center == y.center && x.radius == y.radius;
     }},
    {"Ludora::DiskEmitter", [] { return LUD_NEW Ludora::DiskEmitter(Point2D(-1, 2), 9); },
     [](ParticleEmitter& a, ParticleEmitter& b) {
         auto &x = As<Ludora::DiskEmitter>(a), &y = As<Ludora::DiskEmitter>(b);
         return x.center == y.center && x.radius == y.radius;
     }},
    {"Ludora::RectangleEmitter", [] { return LUD_NEW Ludora::RectangleEmitter(1, 2, 3, 4); },
     [](ParticleEmitter& a, ParticleEmitter& b) {
         auto &x = As<Ludora::RectangleEmitter>(a), &y = As<Ludora::RectangleEmitter>(b);
         return x.c0 == y.c0 && x.c1 == y.c1 && x.c2 == y.c2 && x.c3 == y.c3;
     }},
    {"Ludora::FilledRectangleEmitter", [] { return LUD_NEW Ludora::FilledRectangleEmitter(5, 6, 7, 8); },
     [](ParticleEmitter& a, ParticleEmitter& b) {
         auto &x = As<Ludora::FilledRectangleEmitter>(a), &y = As<Ludora::FilledRectangleEmitter>(b);
         return x.c0 == y.c0 && x.c1 == y.c1 && x.c2 == y.c2 && x.c3 == y.c3;
     }},
};

TEST(ParticleEmitterTest, StoredFormAndCloneKeepClassAndShape) {
    for (const StoredCase& c : kStored) {
        Core::SmartPointer<ParticleEmitter> original(c.make());
        // Only the name is set and no script is run, so no script engine is needed here. The name
        // has to survive the round trip as plain data.
        original->SetScriptName("spray.lua");
        Core::MemoryFile out;
        out.WriteObject(original.Get());
        Core::MemoryFile in(out.GetData(), out.GetSize());
        Core::SmartPointer<Core::Object> read(in.ReadObject());
        ASSERT_FALSE(in.Failed()) << c.className;
        // Reading must use up exactly what writing produced; a field that is saved but not loaded
        // would leave bytes behind.
        EXPECT_EQ(in.Remaining(), 0) << c.className;
        // A null result from the read stays null through the cast, so the assertion below covers
        // both a failed read and an object of another kind.
        auto* loaded = dynamic_cast<ParticleEmitter*>(read.Get());
        ASSERT_NE(loaded, nullptr) << c.className;
        EXPECT_STREQ(loaded->GetClassName(), c.className);
        EXPECT_TRUE(c.same(*original, *loaded)) << c.className;
        EXPECT_EQ(loaded->GetScriptName(), "spray.lua");

        Core::SmartPointer<ParticleEmitter> clone(original->Clone());
        EXPECT_STREQ(clone->GetClassName(), c.className);
        EXPECT_TRUE(c.same(*original, *clone)) << c.className;
        // The original never ran its script, so there was none to copy.
        // ScriptedEmitterAsksItsScript covers the opposite case.
        EXPECT_FALSE(clone->IsScriptCloned());
    }
}

TEST(ParticleEmitterTest, TruncatedStreamLeavesTheShape) {
    Ludora::CircleEmitter original(Point2D(4, 5), 6);
    Core::MemoryFile out;
    original.Save(out);
    // An empty stream, one too short for even a single float, and one that lacks just its last two
    // bytes. In the last case most values can still be read, so a Load that assigned fields one by
    // one could leave a mix of old and new; the target must keep both of its own values.
    for (int32_t cut : {0, 3, out.GetSize() - 2}) {
        Core::MemoryFile in(out.GetData(), cut);
        Ludora::CircleEmitter target(Point2D(-1, -1), 2);
        target.Load(in);
        EXPECT_TRUE(in.Failed()) << cut;
        EXPECT_EQ(target.radius, 2.0f) << cut;
        EXPECT_EQ(target.center, Point2D(-1, -1)) << cut;
    }
}

}  // namespace

// A copy a script makes is held by the script until something takes it up; one it drops is freed
// (the leak checker sees it otherwise).
TEST(ParticleEmitterTest, ScriptCopyLivesWhileSomethingHoldsIt) {
    ScriptFixture f;
    lua_State* L = f.engine->GetState();
    Core::SmartPointer<ParticleEmitter> emitter(LUD_NEW Ludora::DiskEmitter(Point2D(1, 2), 5));
    Core::SmartPointer<Ludora::ParticleSystem> system(
        LUD_NEW Ludora::ParticleSystem("particle.png", 1, 8.0f, Vector2D()));
    // Pushing leaves the object on the Lua stack, and lua_setglobal pops it into a global, so the
    // stack is level again before the chunk runs.
    emitter->PushToLua(L);
    lua_setglobal(L, "emitter");
    system->PushToLua(L);
    lua_setglobal(L, "system");
    // Makes two copies: one is handed to the particle system, the other is dropped at once.
    // Clearing both globals as well leaves Lua with no reachable reference to any of these
    // objects.
    ASSERT_EQ(0, luaL_dostring(L, "system:SetEmitter(emitter:Clone()) local dropped = emitter:Clone() dropped = nil"
                                  " emitter = nil system = nil"));
    // Lua 5.1 runs the finalizer of an unreachable userdata in one full collection and frees its
    // memory in a later one, hence two in a row. Without a collection, Lua's own hold on the copy
    // could still be counted below.
    lua_gc(L, LUA_GCCOLLECT, 0);
    lua_gc(L, LUA_GCCOLLECT, 0);
    // A plain pointer, which adds no reference of its own and so does not disturb the count
    // checked below.
    ParticleEmitter* taken = system->GetEmitter();
    ASSERT_NE(taken, nullptr);
    EXPECT_NE(taken, emitter.Get());
    EXPECT_EQ(taken->GetReferenceCount(), 1) << "only the particle system holds the copy now";
}
