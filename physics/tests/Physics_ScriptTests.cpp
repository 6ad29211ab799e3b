/*
 * Drives the physics classes through their Lua method tables and checks arguments, results and
 * effects on the objects behind them. Most tests use a fixture that looks a method up by name and
 * calls it directly on a C++ object, with the Lua stack holding just the arguments. The final test
 * instead runs a real script through the registered metatables, which also covers the check on the
 * object before the dot or colon. The engine and bodies are held by smart pointers in C++, while
 * mass properties reach a script as copied records.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include <lua5.1/lua.hpp>

#include "physics/Physics_Script.h"
#include "physics/tests/Physics_TestSupport.h"

namespace Physics2D {
namespace {

// A script state with the value creators and the metatables the physics classes push under.
class ScriptTest : public Testing::PhysicsTest {
protected:
    void SetUp() override {
        Testing::PhysicsTest::SetUp();
        L = luaL_newstate();
        luaL_openlibs(L);
        // These creators return empty tables, so a field read back from a result, such as Ma01,
        // was put there by the C++ side.
        ASSERT_EQ(luaL_dostring(L, "function CreatePoint() return {} end "
                                   "function CreateVector() return {} end "
                                   "function CreateMatrix() return {} end"),
                  0);
        for (const char* name : {"PhysicsEngine", "RigidBody", "Force", "GravityForce", "Joint", "JointFixed",
                                 "Contact", "MassProperties", "Stranger"}) {
            // Each metatable stays in the registry under its name after the pop, which only keeps
            // the stack empty.
            luaL_newmetatable(L, name);
            lua_pop(L, 1);
        }
        engine = LUD_NEW PhysicsEngine();
    }
    void TearDown() override {
        // Closed while the engine is still held, so values left in the script state do not outlast
        // the object they refer to.
        lua_close(L);
        engine = nullptr;
        Testing::PhysicsTest::TearDown();
    }

    // Calls the method `name` of `table` on `object` with the arguments `push` leaves on an empty
    // stack (the dispatcher has already removed the object); returns the result count.
    template <class T>
    int Call(T& object, const ScriptMethod<T>* table, const char* name, const std::function<void()>& push = {}) {
        // This also discards the results of the previous call. Whatever a test needs later must be
        // read, or stored in a Lua global, before the next call.
        lua_settop(L, 0);
        if (push) push();
        // The table ends at an entry with a null name; without it the search would run off the
        // end.
        for (const ScriptMethod<T>* m = table; m->name; ++m) {
            if (std::strcmp(m->name, name) != 0) continue;
            // A listed method without a function counts as zero results, so a 0 does not by itself
            // show that something ran.
            return m->call ? (object.*(m->call))(L) : 0;
        }
        ADD_FAILURE() << "no method " << name;
        return 0;
    }
    int CallEngine(const char* name, const std::function<void()>& push = {}) {
        return Call(*engine, kPhysicsEngineScriptMethods, name, push);
    }
    // The engine hands out ids from 1, so in a new engine the first two bodies are 1 and 2.
    unsigned AddBody(const Math::Point2D& at = Math::Point2D()) {
        Core::SmartPointer<RigidBody> body(
            LUD_NEW RigidBody(MassProperties(2.0f, 1.0f, Math::Point2D()), 0, nullptr, nullptr, nullptr));
        body->SetPosition(at);
        return engine->AddRigidBody(body);
    }
    // A field that is not in the table reads as 0, because Lua converts nil to that number. The
    // pop leaves the stack as it was.
    double Field(int index, const char* name) {
        lua_getfield(L, index, name);
        const double value = lua_tonumber(L, -1);
        lua_pop(L, 1);
        return value;
    }

    lua_State* L = nullptr;
    Core::SmartPointer<PhysicsEngine> engine;
};

TEST_F(ScriptTest, AccuracyIsTruncatedAndAtLeastTen) {
    struct Case {
        // Truncation comes before the minimum: 3.9 becomes 3 and is raised to 10. NaN and negative
        // numbers also end at 10, and 1e20 stops at the largest 32-bit unsigned value instead of
        // wrapping.
        double given;
        unsigned expected;
    } cases[] = {{150.7, 150}, {3.9, 10}, {-5.0, 10}, {10.0, 10}, {std::nan(""), 10}, {1e20, 4294967295u}};
    for (const Case& c : cases) {
        EXPECT_EQ(CallEngine("SetAccuracy", [&] { lua_pushnumber(L, c.given); }), 0);
        EXPECT_EQ(engine->GetAccuracy(), c.expected) << c.given;
    }
    // Set to 20 first, so a call without arguments that fell back to the minimum of 10 would be
    // noticed.
    engine->SetAccuracy(20);
    EXPECT_EQ(CallEngine("SetAccuracy"), 0);  // no argument: nothing
    EXPECT_EQ(engine->GetAccuracy(), 20u);
}

TEST_F(ScriptTest, BodiesByIdWithNumberResults) {
    AddBody();
    AddBody();
    engine->RemoveRigidBody(1);
    // Removing an id that is already gone still returns one number, 0, whereas asking for that
    // body returns nothing at all. Scripts have to tell the two apart.
    ASSERT_EQ(CallEngine("RemoveRigidBody", [&] { lua_pushnumber(L, 1); }), 1);
    EXPECT_EQ(lua_tonumber(L, -1), 0);
    EXPECT_EQ(CallEngine("GetRigidBody", [&] { lua_pushnumber(L, 1); }), 0);  // invalid: nothing
    ASSERT_EQ(CallEngine("GetRigidBody", [&] { lua_pushnumber(L, 2.9); }), 1);  // truncated to 2
    EXPECT_EQ(ToPhysicsObject(L, -1), engine->GetRigidBody(2).Get());

    ASSERT_EQ(CallEngine("GetRigidBodyList"), 1);
    // The list is keyed by id, so removing body 1 leaves a hole and body 2 stays at index 2. A
    // script walking it with ipairs would stop at the hole.
    lua_rawgeti(L, 1, 1);
    EXPECT_TRUE(lua_isnil(L, -1));  // the empty slot is left out
    lua_rawgeti(L, 1, 2);
    EXPECT_EQ(ToPhysicsObject(L, -1), engine->GetRigidBody(2).Get());
}

TEST_F(ScriptTest, VelocitiesFillTheGivenTableScaled) {
    // Script speeds are multiplied by the scale on the way in and divided on the way out: 2 is
    // stored as 30 and read back as 2. Y is not given and counts as 0.
    engine->SetScale(15.0f);
    const unsigned id = AddBody();
    ASSERT_EQ(CallEngine("SetRigidBodyVelocity",
                         [&] {
                             lua_pushnumber(L, id);
                             lua_newtable(L);
                             lua_pushnumber(L, 2);
                             lua_setfield(L, -2, "X");
                         }),
              1);
    EXPECT_EQ(lua_tonumber(L, -1), 1);
    EXPECT_EQ(engine->GetRigidBody(id)->GetVelocity(), Math::Vector2D(30.0f, 0.0f));
    ASSERT_EQ(CallEngine("GetRigidBodyVelocity",
                         [&] {
                             lua_pushnumber(L, id);
                             lua_newtable(L);
                         }),
              1);
    // The getter fills the table the caller passed, still at stack index 2 behind the id.
    EXPECT_EQ(Field(2, "X"), 2.0);
    EXPECT_EQ(Field(2, "Y"), 0.0);
    EXPECT_EQ(CallEngine("GetRigidBodyVelocity", [&] { lua_pushnumber(L, id); }), 0);  // no out table
}

TEST_F(ScriptTest, JointsAndContactsComeBackUnderTheirScriptNames) {
    const unsigned id = AddBody();
    Core::SmartPointer<Joint> joint(LUD_NEW JointFixed());
    ASSERT_EQ(CallEngine("AddJoint",
                         [&] {
                             lua_pushnumber(L, id);
                             lua_pushnumber(L, 0);
                             joint->PushToLua(L);
                         }),
              1);
    // The object is a JointFixed but is returned under the metatable "Joint". Both metatables are
    // on the stack now and are compared by identity.
    lua_getmetatable(L, -1);
    luaL_getmetatable(L, "Joint");
    EXPECT_TRUE(lua_rawequal(L, -1, -2));
    EXPECT_EQ(engine->GetJoints().size(), 1u);

    // Both ids invalid: refused, nothing returned.
    Core::SmartPointer<Contact> contact(LUD_NEW Contact());
    // Id 0 was accepted as one side of AddJoint above; paired with 9, which no body has, it is
    // refused.
    EXPECT_EQ(CallEngine("AddContact",
                         [&] {
                             lua_pushnumber(L, 0);
                             lua_pushnumber(L, 9);
                             contact->PushToLua(L);
                         }),
              0);
    // Too few arguments: nothing happens.
    EXPECT_EQ(CallEngine("AddJoint", [&] { lua_pushnumber(L, id); }), 0);
    EXPECT_EQ(engine->GetJoints().size(), 1u);
}

TEST_F(ScriptTest, ForeignUserdataIsNotTakenForABody) {
    void* stranger = nullptr;
    // The block holds a non-null pointer, so its content does not give it away; the metatable
    // "Stranger" marks it as foreign.
    CallEngine("AddRigidBody", [&] {
        *static_cast<void**>(lua_newuserdata(L, sizeof(void*))) = &stranger;
        luaL_getmetatable(L, "Stranger");
        lua_setmetatable(L, -2);
    });
    CallEngine("AddRigidBody", [&] { lua_pushnumber(L, 5); });
    EXPECT_TRUE(engine->GetRigidBodyList().empty());
    // A force where a body belongs is no body either.
    Core::SmartPointer<Force> force(LUD_NEW GravityForce());
    CallEngine("AddRigidBody", [&] { force->PushToLua(L); });
    EXPECT_TRUE(engine->GetRigidBodyList().empty());
}

TEST_F(ScriptTest, MassPropertiesCrossAsRecords) {
    const unsigned id = AddBody();
    RigidBody& body = *engine->GetRigidBody(id);
    ASSERT_EQ(Call(body, kRigidBodyScriptMethods, "GetMassProperties"), 1);
    MassProperties* copy = ToMassProperties(L, 1);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetMass(), 2.0f);
    // The pointer refers to memory owned by Lua, and each later Call clears the stack. The global
    // keeps the record reachable, so it is not collected while the pointer is in use.
    lua_pushvalue(L, 1);
    lua_setglobal(L, "copy");
    Call(*copy, kMassPropertiesScriptMethods, "SetMass", [&] { lua_pushnumber(L, 4); });
    EXPECT_EQ(copy->GetInverseMass(), 0.25f);
    Call(*copy, kMassPropertiesScriptMethods, "SetInertia", [&] { lua_pushnumber(L, 8); });
    // Each getter answers its own value of the record, all four apart.
    const struct {
        const char* getter;
        double value;
    } getters[] = {{"GetMass", 4}, {"GetInverseMass", 0.25}, {"GetInertia", 8}, {"GetInverseInertia", 0.125}};
    for (const auto& g : getters) {
        ASSERT_EQ(Call(*copy, kMassPropertiesScriptMethods, g.getter), 1) << g.getter;
        EXPECT_EQ(lua_tonumber(L, -1), g.value) << g.getter;
    }
    // The changes so far were made to the copy; the body takes on the mass of 4 only through this
    // call.
    ASSERT_EQ(CallEngine("SetMassProperties",
                         [&] {
                             lua_pushnumber(L, id);
                             lua_getglobal(L, "copy");
                         }),
              1);
    EXPECT_EQ(lua_tonumber(L, -1), 1);
    EXPECT_EQ(body.GetMassProperties().GetMass(), 4.0f);
    lua_pushnil(L);
    lua_setglobal(L, "copy");
    lua_gc(L, LUA_GCCOLLECT, 0);
}

TEST_F(ScriptTest, BodyMatricesAndForces) {
    const unsigned id = AddBody(Math::Point2D(3.0f, 4.0f));
    RigidBody& body = *engine->GetRigidBody(id);
    Call(body, kRigidBodyScriptMethods, "SetOrientation", [&] { lua_pushnumber(L, 90); });
    ASSERT_EQ(Call(body, kRigidBodyScriptMethods, "GetMatrix"), 1);
    // A turn of 90 degrees puts -sin 90 = -1 in row 0, column 1; the third column holds the
    // position (3, 4).
    EXPECT_NEAR(Field(1, "Ma01"), -1.0, 1e-6);
    EXPECT_NEAR(Field(1, "Ma02"), 3.0, 1e-6);
    EXPECT_NEAR(Field(1, "Ma12"), 4.0, 1e-6);

    Core::SmartPointer<Force> force(LUD_NEW GravityForce());
    ASSERT_EQ(Call(body, kRigidBodyScriptMethods, "AddForce", [&] { force->PushToLua(L); }), 1);
    // The result is the force's index, counted from 0, unlike body ids. In the next calls 0 means
    // failure, as for the unknown index 3, and 1 means success.
    EXPECT_EQ(lua_tonumber(L, -1), 0);
    ASSERT_EQ(Call(*force, kForceScriptMethods, "GetBody"), 1);
    EXPECT_EQ(ToPhysicsObject(L, -1), &body);
    ASSERT_EQ(Call(body, kRigidBodyScriptMethods, "RemoveForce", [&] { lua_pushnumber(L, 3); }), 1);
    EXPECT_EQ(lua_tonumber(L, -1), 0);
    ASSERT_EQ(Call(body, kRigidBodyScriptMethods, "RemoveAllForces"), 1);
    EXPECT_EQ(lua_tonumber(L, -1), 1);
    EXPECT_EQ(Call(body, kRigidBodyScriptMethods, "SetData"), 0);
}

// Runs without the fixture so that the metatables come from RunScriptRegistrations rather than
// being made empty beforehand; the globals are therefore reset here by hand.
TEST(ScriptRegistrationTest, ScriptsCallThroughTheRegisteredTables) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    RunScriptRegistrations(L);
    ASSERT_EQ(luaL_dostring(L, "function CreatePoint() return {} end function CreateVector() return {} end"), 0);
    Testing::ResetGlobals();
    Core::SmartPointer<PhysicsEngine> engine(LUD_NEW PhysicsEngine());
    Core::SmartPointer<RigidBody> body(
        LUD_NEW RigidBody(MassProperties(2.0f, 1.0f, Math::Point2D()), 0, nullptr, nullptr, nullptr));
    engine->PushToLua(L);
    lua_setglobal(L, "engine");
    body->PushToLua(L);
    lua_setglobal(L, "body");
    // The body gets id 1 as the first in the engine. Accuracy 3.5 is cut to 3 and raised to 10,
    // and the mass of 8 reaches the body only once the record is handed back through
    // SetMassProperties.
    const char* script =
        "engine:AddRigidBody(body) "
        "engine:SetAccuracy(3.5) "
        "local mp = body:GetMassProperties() "
        "mp:SetMass(8) "
        "ok = engine:SetMassProperties(1, mp) "
        "mass = engine:GetRigidBody(1):GetMassProperties():GetMass() "
        "accuracy = engine:GetAccuracy()";
    // A failed luaL_dostring leaves its error message on top of the stack, which is what gets
    // printed.
    ASSERT_EQ(luaL_dostring(L, script), 0) << lua_tostring(L, -1);
    lua_getglobal(L, "ok");
    EXPECT_EQ(lua_tonumber(L, -1), 1);
    lua_getglobal(L, "mass");
    EXPECT_EQ(lua_tonumber(L, -1), 8);
    lua_getglobal(L, "accuracy");
    EXPECT_EQ(lua_tonumber(L, -1), 10);
    // A body is no engine: the host's check refuses it with a script error.
    EXPECT_NE(luaL_dostring(L, "engine.Reset(body)"), 0);
    lua_close(L);
    engine = nullptr;
    Testing::ResetGlobals();
}

}  // namespace
}  // namespace Physics2D
