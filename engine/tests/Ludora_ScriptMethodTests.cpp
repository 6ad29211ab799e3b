// Script method tables against the engine's real script state, the game-object and sprite methods as
// scripts call them, and the tile-map contact queries against a real collision engine.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <lua5.1/lua.hpp>

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Engine.h"
#include "collision/Collision_ScriptMethods.h"
#include "collision/Collision_TileMap.h"
#include "collision/tests/Collision_TestActors.h"
#include "core/Core_Memory.h"
#include "engine/Ludora_Game.h"
#include "engine/Ludora_GameObject.h"
#include "engine/Ludora_Layer.h"
#include "engine/Ludora_Level.h"
#include "engine/Ludora_Sprite.h"
#include "engine/testing/Ludora_GameHarness.h"
#include "engine/tests/Ludora_TestFiles.h"
#include "network/Ludora_LudGroup.h"
#include "network/Ludora_LudPlayer.h"
#include "physics/Physics_Engine.h"
#include "physics/Physics_MassProperties.h"
#include "physics/Physics_RigidBody.h"
#include "script/Lua_ScriptClass.h"
#include "script/Lua_ScriptEngine.h"

namespace {

using Ludora::GameObject;
using Ludora::Testing::GameHarness;
using Ludora::Testing::OneLevelFactory;
using Ludora::Testing::Sheet;

// A running game with one level of two layers, and the script state the game made at start-up, which
// holds the classes of every layer.
struct ScriptFixture {
    // The step comes before the lookups because the script state and the level's layers are read
    // from a game that is already running. Both pointers are borrowed from the game and stay
    // usable only while the harness lives.
    ScriptFixture() : harness(OneLevelFactory("scripts", 2)) {
        harness.Step();
        L = ScriptEngine::GetInstance()->GetState();
        layer = harness.GetLevel()->GetLayer(0);
    }

    // PushToLua leaves the object's value on top of the stack and lua_setglobal pops it, so the
    // stack ends as it began. The tests keep their own SmartPointer to each object they made while
    // scripts use the global.
    void SetGlobal(const char* name, Core::Object* object) {
        object->PushToLua(L);
        lua_setglobal(L, name);
    }
    // Runs a chunk; empty on success, else the error text.
    std::string Run(const std::string& chunk) {
        // A syntax error stops at luaL_loadstring and a runtime error at lua_pcall, and either way
        // exactly one error value is left on the stack. It is copied into a std::string before the
        // pop, since Lua may free the text once it is off the stack. An error value that is
        // neither string nor number converts to null and becomes "?".
        if (luaL_loadstring(L, chunk.c_str()) != 0 || lua_pcall(L, 0, 0, 0) != 0) {
            std::string message = lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
            lua_pop(L, 1);
            return message;
        }
        return "";
    }
    // The value of an expression as text ("<error: ...>" when it fails).
    std::string Eval(const std::string& expression) {
        // The tostring wrapper needs at least one value: a call that returns nothing ends as an
        // error text, while a returned nil reads as "nil". Tests that must tell the two apart
        // evaluate select('#', call), which gives "0" for no result and "1" for a single nil.
        const std::string chunk = "return tostring(" + expression + ")";
        if (luaL_loadstring(L, chunk.c_str()) != 0 || lua_pcall(L, 0, 1, 0) != 0) {
            std::string message = std::string("<error: ") + (lua_tostring(L, -1) ? lua_tostring(L, -1) : "?") + ">";
            lua_pop(L, 1);
            return message;
        }
        std::string result = lua_tostring(L, -1);
        lua_pop(L, 1);
        return result;
    }
    // A sprite with one animation of two frames, not in any layer.
    Core::SmartPointer<Ludora::Sprite> MakeSprite() {
        // The sheet is created on first use and shared by later sprites, so a test that needs no
        // sprite makes no sheet.
        if (!sheet) sheet.emplace(64, 32);
        // Two columns by one row give two frames, matching the two frame times in the list.
        Ludora::SpriteAnimationPtr a(LUD_NEW Ludora::SpriteAnimation(Core::String(sheet->path), 2, 1, {0.1f, 0.1f}));
        return Core::SmartPointer<Ludora::Sprite>(LUD_NEW Ludora::Sprite({a}));
    }

    // Members are destroyed in reverse order, so the harness, declared first, goes last and the
    // game outlasts the sheet.
    GameHarness harness;
    lua_State* L = nullptr;
    Ludora::Layer* layer = nullptr;
    // Made by the first sprite.
    std::optional<Sheet> sheet;
};

// The count of names a registered class answers to (a name listed twice counts once).
int RegisteredNames(lua_State* L, const char* scriptClass) {
    // A class is looked up in the Lua registry under its name; the methods scripts reach are the
    // keys of that table's __index table.
    lua_getfield(L, LUA_REGISTRYINDEX, scriptClass);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        // -1 marks a class that was never registered, which differs from 0, the answer for a class
        // whose __index is empty or no table.
        return -1;
    }
    lua_getfield(L, -1, "__index");
    int count = 0;
    if (lua_istable(L, -1)) {
        // lua_next takes the previous key from the stack and pushes the next key with its value.
        // Popping only the value leaves the key for the following round; at the end lua_next has
        // removed the last key itself.
        lua_pushnil(L);
        while (lua_next(L, -2)) {
            ++count;
            lua_pop(L, 1);
        }
    }
    // The class table and whatever __index gave are both still on the stack here, even when
    // __index was no table, so two pops always balance it.
    lua_pop(L, 2);
    return count;
}

// Compares the number of keys scripts can reach with the row count of each method table. A Lua
// table keeps one value per key, so a repeated name has to be subtracted: SpriteAnimation lists 11
// rows with 1 repeat and must show 10 names. Adding or removing a method means changing the size
// here.
TEST(ScriptMethodTablesTest, EveryClassAnswersToTheNamesOfItsTable) {
    ScriptFixture f;
    struct Case {
        const char* scriptClass;
        int size;
        int repeated;  // names listed twice
    };
    const Case cases[] = {
        {"Sprite", 153, 0},         {"GameObject", 111, 0},      {"Game", 60, 0},
        {"Level", 21, 0},           {"Camera", 114, 0},          {"Sound", 123, 0},
        {"Layer", 27, 0},           {"ParticleSystem", 146, 0},  {"ParticleEmitter", 6, 0},
        {"PointEmitter", 6, 0},     {"LineEmitter", 6, 0},       {"CircleEmitter", 6, 0},
        {"DiskEmitter", 6, 0},      {"RectangleEmitter", 6, 0},  {"FilledRectangleEmitter", 6, 0},
        {"Text", 113, 0},           {"Viewport", 20, 0},         {"LudGroup", 7, 0},
        {"LudPlayer", 5, 0},        {"SpriteAnimation", 11, 1},  {"JukeBox", 17, 0},
        {"KeyboardImp", 8, 0},      {"MouseImp", 10, 0},         {"Force", 12, 0},
        {"PhysicsEngine", 39, 0},   {"RigidBody", 19, 0},        {"Joint", 5, 0},
        {"Form", 63, 0},            {"Control", 45, 0},          {"Button", 45, 0},
        {"RadioButton", 47, 0},     {"LudNet", 14, 0},           {"LudBroadcast", 5, 0},
    };
    // The class name is printed with a mismatch because all classes share this one expectation.
    for (const Case& c : cases) EXPECT_EQ(RegisteredNames(f.L, c.scriptClass), c.size - c.repeated) << c.scriptClass;
}

// These names must exist and be callable, yet hand back no value at all. A name missing from its
// table would raise an error and read as "<error: ...>", and a returned nil would count as "1", so
// "0" proves both halves.
TEST(ScriptMethodTablesTest, UnimplementedNamesReturnNothing) {
    ScriptFixture f;
    Core::SmartPointer<Ludora::Sprite> sprite = f.MakeSprite();
    Core::SmartPointer<GameObject> object(LUD_NEW GameObject());
    Core::SmartPointer<Physics2D::RigidBody> body(LUD_NEW Physics2D::RigidBody(
        Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D()), Physics2D::RigidBody::kEuler, nullptr, nullptr, nullptr));
    // The globals are set before the loop because each chunk in the list refers to its object by
    // one of these names.
    f.SetGlobal("sprite", sprite.Get());
    f.SetGlobal("object", object.Get());
    f.SetGlobal("game", &f.harness.GetGame());
    f.SetGlobal("physics", f.harness.GetGame().GetPhysicsEngine());
    f.SetGlobal("body", body.Get());
    f.SetGlobal("net", f.harness.GetGame().GetNetworkEngine());
    const char* calls[] = {
        "net:SendDataMessage(true, 1, 'x')", "net:SendDataMessageToPlayer(true, 1, 'x')",
        "sprite:GetCollidedTileMap(0)",       "object:GetCollidedTileMap(0)",          "game:GetSoundEngine()",
        "game:GetSceneGraph()",               "physics:CloneRigidBody(1)",             "physics:GetRigidBodyOrientation(1)",
        "physics:GetRigidBodyAngularVelocity(1)", "physics:AddRigidBodyForce(1)",      "physics:SetContactListUpdate(1)",
        "physics:SetContactListUpdateData(1)", "physics:GetContactListUpdateData()",   "body:SetData(1)",
        "body:GetData()",
    };
    for (const char* call : calls) EXPECT_EQ(f.Eval(std::string("select('#', ") + call + ")"), "0") << call;
}

// Walks the placement setters through their argument forms and checks on the C++ side what each
// one stored. Calls with an unusable argument must run without a script error and leave the
// previous value in place.
TEST(GameObjectScriptTest, PlacementTakesATableOrTwoNumbers) {
    ScriptFixture f;
    Core::SmartPointer<Ludora::Sprite> sprite = f.MakeSprite();
    f.SetGlobal("sprite", sprite.Get());
    ASSERT_EQ(f.Run("sprite:SetPosition(3, 4)"), "");
    EXPECT_EQ(sprite->GetPosition(), Math::Point2D(3.0f, 4.0f));
    ASSERT_EQ(f.Run("sprite:SetPosition(5)"), "");
    EXPECT_EQ(sprite->GetPosition(), Math::Point2D(3.0f, 4.0f)) << "one number is no point";
    ASSERT_EQ(f.Run("sprite:SetPosition({X = 1, Y = 2})"), "");
    EXPECT_EQ(sprite->GetPosition(), Math::Point2D(1.0f, 2.0f));
    // Both coordinates are checked in one number: 1 + 10 * 2 is 21, whereas swapped coordinates
    // would give 12.
    EXPECT_EQ(f.Eval("sprite:GetPosition().X + 10 * sprite:GetPosition().Y"), "21");

    ASSERT_EQ(f.Run("sprite:SetDirection({X = 0, Y = 1})"), "");
    // The angle is calculated from the direction vector, so it is compared within a small
    // tolerance and not exactly.
    EXPECT_NEAR(sprite->GetRotationAngle(), 90.0f, 1e-4f);
    ASSERT_EQ(f.Run("sprite:SetDirection(0)"), "");
    EXPECT_NEAR(sprite->GetRotationAngle(), 90.0f, 1e-4f) << "a direction must be a table";

    // The second call replaces only X: (2, 3) becomes (4, 3). The colour test below does the same
    // with one channel, taking G from 0.25 to 0 while the others stay.
    ASSERT_EQ(f.Run("sprite:SetScale(2, 3) sprite:SetScaleX(4)"), "");
    EXPECT_EQ(sprite->GetScale(), Math::Vector2D(4.0f, 3.0f));
    ASSERT_EQ(f.Run("sprite:SetModulationColor({R = 0.5, G = 0.25, B = 1, A = 0.75}) sprite:SetModulationG(0)"), "");
    EXPECT_EQ(sprite->GetModulationColor(), Math::Color(0.5f, 0.0f, 1.0f, 0.75f));
}

// Fixes how each query reports that there is no contact, since scripts see a difference:
// GetCollidedSprite returns no value, whereas GetCollidedCircleData returns one nil. Changing one
// form into the other would alter what callers count and unpack.
TEST(GameObjectScriptTest, ContactQueriesWithoutContactsFindNothing) {
    ScriptFixture f;
    Core::SmartPointer<Ludora::Sprite> sprite = f.MakeSprite();
    f.SetGlobal("sprite", sprite.Get());
    EXPECT_EQ(f.Eval("select('#', sprite:GetCollidedSprite(0, false))"), "0");
    EXPECT_EQ(f.Eval("select('#', sprite:GetCollidedCircleData(3))"), "1");
    EXPECT_EQ(f.Eval("sprite:GetCollidedCircleData(3)"), "nil");
    EXPECT_EQ(f.Eval("sprite:GetCollidedSpriteData(0, true)"), "nil");
    EXPECT_EQ(f.Eval("select('#', sprite:GetNumberOfCollidedSprites())"), "0") << "the flag is needed";
    // Here "0" is the returned number of contacts; in the check above it is the number of returned
    // values, because the call without its flag answers nothing.
    EXPECT_EQ(f.Eval("sprite:GetNumberOfCollidedSprites(true)"), "0");
    // The # operator needs a table, so this also shows that the query returns an empty table and
    // not nil when nothing was touched.
    EXPECT_EQ(f.Eval("#sprite:GetTileMapNewEntries_UsingBoundingRectangle(255, -1, -1, 0, 0, 0)"), "0");
}

// Mounts are counted from 0 in the order they were added. The == checks rely on one object
// comparing equal to itself each time it is pushed to Lua.
TEST(GameObjectScriptTest, MountsAreReachedByIndex) {
    ScriptFixture f;
    Core::SmartPointer<Ludora::Sprite> support = f.MakeSprite();
    Core::SmartPointer<GameObject> first(LUD_NEW GameObject());
    Core::SmartPointer<GameObject> second(LUD_NEW GameObject());
    f.SetGlobal("support", support.Get());
    f.SetGlobal("first", first.Get());
    f.SetGlobal("second", second.Get());
    ASSERT_EQ(f.Run("support:Mount(first) support:Mount(second)"), "");
    EXPECT_EQ(f.Eval("support:GetMountsCount()"), "2");
    EXPECT_EQ(f.Eval("support:GetMount(1) == second"), "true");
    // An index past the end, like a negative one, yields a single nil and not an empty result.
    EXPECT_EQ(f.Eval("select('#', support:GetMount(5))"), "1");
    EXPECT_EQ(f.Eval("support:GetMount(5)"), "nil");
    EXPECT_EQ(f.Eval("support:GetMount(-1)"), "nil");
    EXPECT_EQ(f.Eval("second:GetMountSupport() == support"), "true");
    // Removing the first mount closes the gap: "second" moves from index 1 to index 0, so a script
    // cannot keep an index across UnMount.
    ASSERT_EQ(f.Run("support:UnMount(first)"), "");
    EXPECT_EQ(f.Eval("first:IsMounted()"), "false");
    EXPECT_EQ(f.Eval("support:GetMount(0) == second"), "true");
}

// Checks that each method tests the class of both its receiver and its object arguments. The rows
// written with a dot pass the receiver by hand, which is how a method gets called on a value of
// another class.
TEST(GameObjectScriptTest, AWrongUserdataIsAScriptError) {
    ScriptFixture f;
    Core::SmartPointer<Ludora::Sprite> sprite = f.MakeSprite();
    Core::SmartPointer<GameObject> object(LUD_NEW GameObject());
    // A position other than the default makes it visible if one of the rejected calls below
    // changed the object after all.
    object->SetPosition(7.0f, 8.0f);
    f.SetGlobal("sprite", sprite.Get());
    f.SetGlobal("object", object.Get());
    f.SetGlobal("layer", f.layer);
    struct Case {
        const char* chunk;
        const char* message;
    };
    const Case cases[] = {
        {"sprite:Mount(layer)", "GameObject expected, got Layer"},
        {"object:UnMount(layer)", "GameObject expected, got Layer"},
        {"object.SetPosition(layer, 1, 2)", "GameObject expected, got Layer"},
        {"sprite.Play(object)", "Sprite expected, got GameObject"},
        {"object.GetName(42)", "GameObject expected, got number"},
    };
    for (const Case& c : cases) {
        // The expected text is searched for inside the error because Lua errors may carry the
        // chunk name and line in front of the message.
        const std::string error = f.Run(c.chunk);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.chunk << ": " << error;
    }
    // A rejected call must leave no trace: the position is still (7, 8) and neither wrong Mount
    // argument was taken up.
    EXPECT_EQ(object->GetPosition(), Math::Point2D(7.0f, 8.0f));
    EXPECT_TRUE(sprite->GetMounts().empty());
    // A sprite is a game object wherever one is asked for.
    ASSERT_EQ(f.Run("object:Mount(sprite)"), "");
    EXPECT_EQ(sprite->GetMountSupport(), object.Get());
}

// Covers the default of a left-out flag, which differs by method: Play with no argument starts the
// sprite, while SetFlipHorizontal with no argument switches the flip off.
TEST(SpriteScriptTest, PlayWithoutArgumentStartsAndPlayFalseStops) {
    ScriptFixture f;
    Core::SmartPointer<Ludora::Sprite> sprite = f.MakeSprite();
    f.SetGlobal("sprite", sprite.Get());
    ASSERT_FALSE(sprite->IsPlaying());
    ASSERT_EQ(f.Run("sprite:Play()"), "");
    EXPECT_TRUE(sprite->IsPlaying());
    ASSERT_EQ(f.Run("sprite:Play(false)"), "");
    EXPECT_FALSE(sprite->IsPlaying());
    ASSERT_EQ(f.Run("sprite:Play(true) sprite:Stop()"), "");
    EXPECT_FALSE(sprite->IsPlaying());
    ASSERT_EQ(f.Run("sprite:SetAnimationSpeed(-2) sprite:SetFlipHorizontal(true)"), "");
    // A negative speed is stored as zero, so -2 reads back as 0.
    EXPECT_EQ(sprite->GetAnimationSpeed(), 0.0f);
    EXPECT_TRUE(sprite->GetFlipHorizontal());
    ASSERT_EQ(f.Run("sprite:SetFlipHorizontal()"), "") << "a missing flag counts as false";
    EXPECT_FALSE(sprite->GetFlipHorizontal());
    // A viewport index that does not exist answers false, while an argument of the wrong type
    // answers with no value and no error.
    EXPECT_EQ(f.Eval("sprite:IsInViewport(99)"), "false");
    EXPECT_EQ(f.Eval("select('#', sprite:IsInViewport('x'))"), "0");
}

// A clone joins the layer its source is in, which then holds it. The loose sprite has no layer, so
// cloning it returns nothing, while the placed one gives a separate object with the same name and
// layer.
TEST(SpriteScriptTest, ACloneIsHeldByTheLayerOfItsSource) {
    ScriptFixture f;
    Core::SmartPointer<Ludora::Sprite> loose = f.MakeSprite();
    Core::SmartPointer<Ludora::Sprite> placed = f.MakeSprite();
    placed->SetName("placed");
    f.layer->AddGameObject(placed.Get());
    f.SetGlobal("loose", loose.Get());
    f.SetGlobal("placed", placed.Get());
    f.SetGlobal("layer", f.layer);
    EXPECT_EQ(f.Eval("select('#', loose:Clone())"), "0") << "no one would hold the copy";
    ASSERT_EQ(f.Run("copy = placed:Clone()"), "");
    EXPECT_EQ(f.Eval("copy:GetLayer() == layer"), "true");
    EXPECT_EQ(f.Eval("copy:GetName()"), "placed");
    EXPECT_EQ(f.Eval("copy == placed"), "false");
    // A frame runs before the last checks, so they show that the copy is still alive and in its
    // layer after the game has updated.
    f.harness.Step();
    lua_getglobal(f.L, "copy");
    // The global is read back from Lua and converted with the class check; the smart pointer takes
    // hold of the copy before the stack value is popped.
    Core::SmartPointer<Ludora::Sprite> copy(ToScriptObject<Ludora::Sprite>(f.L, -1, "Sprite"));
    lua_pop(f.L, 1);
    ASSERT_NE(copy.Get(), nullptr);
    EXPECT_EQ(copy->GetLayer(), f.layer);
}

// Follows one group through adding, finding and removing. The ids 5, 9 and 2 are added in that
// order so that the expected order 2, 5, 9 can only come from sorting.
TEST(LudGroupScriptTest, PlayersAreKeptByIdAndFoundByIdOrName) {
    ScriptFixture f;
    Core::SmartPointer<Ludora::LudPlayer> host(LUD_NEW Ludora::LudPlayer("host", true, true, Network::Address()));
    Core::SmartPointer<Ludora::LudPlayer> guest(LUD_NEW Ludora::LudPlayer("guest", false, false, Network::Address()));
    Core::SmartPointer<Ludora::LudPlayer> late(LUD_NEW Ludora::LudPlayer("late", false, false, Network::Address()));
    host->SetID(5);
    guest->SetID(2);
    late->SetID(9);
    // The owner is passed to the constructor but is not yet a member: the first AddPlayer(host)
    // still succeeds, and the size is 3 only after all three were added.
    Core::SmartPointer<Ludora::LudGroup> group(LUD_NEW Ludora::LudGroup("team", host.Get()));
    f.SetGlobal("host", host.Get());
    f.SetGlobal("guest", guest.Get());
    f.SetGlobal("late", late.Get());
    f.SetGlobal("group", group.Get());
    f.SetGlobal("layer", f.layer);
    EXPECT_EQ(f.Eval("group:GetOwner():GetName() .. tostring(host:IsHost()) .. tostring(guest:IsLocal())"),
              "hosttruefalse");
    EXPECT_EQ(f.Eval("group:GetID()"), std::to_string(group->GetID()));
    EXPECT_EQ(f.Eval("group:AddPlayer(host)"), "true");
    EXPECT_EQ(f.Eval("group:AddPlayer(late)"), "true");
    EXPECT_EQ(f.Eval("group:AddPlayer(guest)"), "true");
    // A player who is already a member is refused with false, and the size checked next stays at
    // 3.
    EXPECT_EQ(f.Eval("group:AddPlayer(guest)"), "false");
    EXPECT_EQ(f.Eval("group:GetSize()"), "3");
    ASSERT_EQ(group->GetPlayers().size(), 3u);
    EXPECT_EQ(group->GetPlayers()[0]->GetID(), 2) << "members stay in ascending id order";
    EXPECT_EQ(group->GetPlayers()[2]->GetID(), 9);
    EXPECT_EQ(group->GetClassSize(), 3) << "the class-size slot answers the member count";
    EXPECT_EQ(f.Eval("group:QueryPlayer(9) == late"), "true");
    EXPECT_EQ(f.Eval("group:QueryPlayer('guest') == guest"), "true");
    EXPECT_EQ(f.Eval("group:QueryPlayer(4)"), "nil");
    EXPECT_EQ(f.Eval("group:RemovePlayer(4)"), "false");
    EXPECT_EQ(f.Eval("group:RemovePlayer('late')"), "true");
    EXPECT_EQ(f.Eval("group:RemovePlayer(2)"), "true");
    EXPECT_EQ(f.Eval("select('#', group:RemovePlayer())"), "0") << "too few arguments: nothing";
    // A wrong userdata is a script error, not a false result. The size of 1 afterwards is the host
    // alone, since "late" left by name and "guest" by id.
    EXPECT_NE(f.Eval("group:AddPlayer(layer)").find("LudPlayer expected"), std::string::npos);
    EXPECT_EQ(group->GetSize(), 1);
}

// A local game still has a network engine, and scripts may query it without a session. The test
// fixes the form of each empty answer: nil for a missing player, 0 for a count, false for a
// refused send and no value for missing arguments.
TEST(LudNetScriptTest, ALocalGamesNetworkLayerAnswersScriptsAsForNoSession) {
    ScriptFixture f;
    Core::SmartPointer<Ludora::Sprite> sprite = f.MakeSprite();
    f.SetGlobal("game", &f.harness.GetGame());
    f.SetGlobal("sprite", sprite.Get());
    f.SetGlobal("layer", f.layer);
    ASSERT_EQ(f.Run("net = game:GetNetworkEngine()"), "");
    EXPECT_EQ(f.Eval("net:GetBroadcastTimeOut()"), "0.5");
    EXPECT_EQ(f.Eval("net:GetSessionPlayers()"), "nil");
    EXPECT_EQ(f.Eval("net:GetSessionPlayersNumber()"), "0");
    EXPECT_EQ(f.Eval("net:GetLocalPlayer()"), "nil");
    EXPECT_EQ(f.Eval("net:QueryPlayer(1)"), "nil");
    // The group "All_Players" exists with id 1 even without a session, and it is found by name and
    // by id alike.
    EXPECT_EQ(f.Eval("net:QueryGroup('All_Players'):GetID()"), "1");
    EXPECT_EQ(f.Eval("net:QueryGroup(1):GetName()"), "All_Players");
    EXPECT_EQ(f.Eval("net:AddBaseNetObject(sprite, 'Thing')"), "true");
    EXPECT_EQ(f.Eval("net:AddBaseNetObject(sprite, 'Thing')"), "false") << "one prototype per name";
    // The refused second registration must leave the first prototype in place, and the engine
    // keeps the very object the script passed.
    EXPECT_EQ(f.harness.GetGame().GetNetworkEngine()->FindBaseNetObject("Thing"), sprite.Get());
    EXPECT_NE(f.Eval("net:AddBaseNetObject(layer, 'Other')").find("GameObject expected"), std::string::npos);
    EXPECT_EQ(f.Eval("net:SendTextMessage(true, 'hi')"), "false") << "no session";
    EXPECT_EQ(f.Eval("select('#', net:SendTextMessage(true))"), "0") << "too few arguments";
    EXPECT_EQ(f.Eval("select('#', game:GetOnlineSession(0))"), "0") << "no session heard";
    EXPECT_EQ(f.Eval("game:IsNetworkGame()"), "false");
    EXPECT_NE(f.Eval("game:JoinNetworkGame('me', layer, '')").find("LudBroadcast expected"), std::string::npos);
    EXPECT_EQ(f.Eval("select('#', layer:AddNetworkGameObject('Thing'))"), "0") << "only a hosting server adds networked objects";
}

// ---- Tile-map contacts with a real collision engine.

// A game object owning a tile map of 4 x 4 cells of 10 whose cell (2, 1) shows a tile of id 9.
GameObject* MakeMapObject(const char* name, const Math::Point2D& at, uint8_t collisionLayer) {
    // The map is attached to its owner, and the owner is returned as a raw pointer, so the caller
    // has to pass it to Keep, which holds it and removes it at the end.
    auto* map = LUD_NEW Collision2D::TileMap();
    map->Resize(4, 4, 10, 1);
    map->GetTile(0)->SetFrames({1}, {1.0f}, {9});
    // In map coordinates cell (2, 1) covers x from 20 to 30 and y from 10 to 20. With the owner at
    // (100, 100) that is x from 120 to 130 and y from 110 to 120, just ahead of the mover.
    map->SetCellTile(2, 1, 0);
    map->SetBoundingRectangle(Collision2D::LudRect(40, 0, 40, 0));
    auto* owner = LUD_NEW GameObject();
    owner->SetName(name);
    owner->SetPosition(at);
    owner->AddCollision(map, collisionLayer);
    return owner;
}

// The base class is built first, so harness and layer are ready for the initialisers here. It is
// also destroyed last, so the game and its collision engine still exist while the kept objects are
// removed.
struct TileMapFixture : ScriptFixture {
    TileMapFixture() : collision(*harness.GetGame().GetCollisionEngine()), box(Collision2D::Testing::MakeBoxActor(4)) {
        collisionLayer = static_cast<uint8_t>(layer->GetCollisionId());
        // Running ids are process-wide: number this test's maps from 1, as after a level switch.
        Collision2D::TileMapRunningId = 1;
    }
    ~TileMapFixture() {
        // None of these objects was added to a layer, so the fixture itself calls OnRemoved on
        // each before letting go of it.
        for (const Ludora::GameObjectPtr& o : owned) o->OnRemoved();
    }
    // Takes hold of the object and returns the same pointer, so that a call can create, keep and
    // use an object in one expression.
    GameObject* Keep(GameObject* o) {
        owned.emplace_back(o);
        return o;
    }
    // A box that moves right from (111, 115) to (118, 115) this step: into cell (2, 1) of a map at (100, 100).
    GameObject* MakeMover() {
        auto* dynamic = LUD_NEW Collision2D::DynamicObject();
        dynamic->AddCollisionData(&box->actor, 0, 0);
        dynamic->SetCanCollid(0, true);
        GameObject* mover = Keep(LUD_NEW GameObject());
        mover->SetPosition(111.0f, 115.0f);
        mover->AddCollision(dynamic, collisionLayer);
        // The old transform is reset after the start position is set and before the end position,
        // so the engine sees a move of exactly 7 units, from 111 to 118. Without the reset the
        // move would start from whatever transform was recorded before.
        dynamic->ResetOldTransform();
        mover->SetPosition(118.0f, 115.0f);
        // The contacts a test reads come from this one update, so every map has to be in place
        // before the mover is made.
        collision.Update(1.0f / 60.0f);
        return mover;
    }
    Collision2D::CollisionEngine& collision;
    std::unique_ptr<Collision2D::Testing::TestActor> box;
    uint8_t collisionLayer = 0;
    // Declared after the box, so it is emptied first: the movers' collision data points at the
    // box's actor and must not outlast it.
    std::vector<Ludora::GameObjectPtr> owned;
};

// Guards the lookup of a touched map by name: the contact holds a running id, which must not be
// used as a position in the layer's list. The maps are made in an order that forces the two
// numbers apart.
TEST(TileMapQueryTest, AMapIsFoundByItsRunningIdNotItsSlot) {
    TileMapFixture f;
    // Running ids count the maps of every layer, slots those of one layer: a map of the other layer
    // and a removed one put the running id of "water" on the slot of "lava".
    const auto otherLayer = static_cast<uint8_t>(f.harness.GetLevel()->GetLayer(1)->GetCollisionId());
    ASSERT_NE(otherLayer, f.collisionLayer);
    f.Keep(MakeMapObject("other", Math::Point2D(100, 100), otherLayer));
    // This map and "lava" lie far from the mover's path, so their only effect is on the numbering.
    // Counted from 1, the running ids are "other" 1, "first" 2, "water" 3 and "lava" 4.
    GameObject* first = f.Keep(MakeMapObject("first", Math::Point2D(900, 900), f.collisionLayer));
    first->RemoveCollision();
    GameObject* water = f.Keep(MakeMapObject("water", Math::Point2D(100, 100), f.collisionLayer));
    f.Keep(MakeMapObject("lava", Math::Point2D(1700, 900), f.collisionLayer));
    const Collision2D::CollisionLayer* layer = f.collision.GetLayer(f.collisionLayer);
    const Collision2D::TileMap* waterMap = f.collision.GetTileMap(water->GetCollisionId());
    ASSERT_NE(waterMap, nullptr);
    // These checks guard the setup itself: the layer must hold some map at the slot equal to the
    // running id of "water", and a different one. If the numbers happened to agree, the test would
    // pass without proving anything.
    ASSERT_NE(layer->GetTileMap(waterMap->GetId()), nullptr);
    ASSERT_NE(layer->GetTileMap(waterMap->GetId()), waterMap) << "slot and running id must differ here";

    const Ludora::CollisionInfo info = f.MakeMover()->GetCollisionInfo();
    ASSERT_EQ(info.GetNumberOfCollidedTileMaps(), 1);
    EXPECT_TRUE(info.IsCollidedWithTileMap("water"));
    EXPECT_FALSE(info.IsCollidedWithTileMap("lava"));
    EXPECT_FALSE(info.IsCollidedWithTileMap("other"));
    EXPECT_FALSE(info.IsCollidedWithTileMap("first"));
    // A CollisionInfo that was never filled holds no contacts and answers false.
    EXPECT_FALSE(Ludora::CollisionInfo().IsCollidedWithTileMap("water"));
}

// Each filter value either selects or stands for "anything": id 255, cell -1 and side 0 accept
// every entry. The test changes one filter at a time and expects the match to vanish.
TEST(TileMapQueryTest, EntryFiltersPickMatchingEntries) {
    TileMapFixture f;
    f.Keep(MakeMapObject("water", Math::Point2D(100, 100), f.collisionLayer));
    const Ludora::CollisionInfo info = f.MakeMover()->GetCollisionInfo();
    const Collision2D::TMAP_C* record = info.GetCollidedTileMapRecord(0);
    ASSERT_NE(record, nullptr);
    ASSERT_GE(record->GetCurrentNewIdsNumber(), 1u);
    EXPECT_EQ(info.GetCollidedTileMapRecord(1), nullptr);
    const Collision2D::TMAP_DATA& entry = record->GetNewEntry(0);
    ASSERT_EQ(entry.id, 9);
    ASSERT_EQ(entry.cellX, 2);
    ASSERT_EQ(entry.cellY, 1);
    // The side is read from the contact instead of being written as a number, so side + 1 is
    // certain to differ from it. It must not be 0, because 0 would switch the side filter off.
    const int side = entry.collisionSide;
    ASSERT_NE(side, 0);

    struct Case {
        int id, cellX, cellY, side, record, start;
        bool matches;
    };
    // Note the row with cellY 0: for a cell, 0 is a real index and rejects the entry in row 1,
    // unlike 0 for the side. The last rows cover a record index past the end or negative and a
    // start index beyond the last entry.
    const Case cases[] = {
        {255, -1, -1, 0, 0, 0, true},     {9, 2, 1, side, 0, 0, true},   {8, -1, -1, 0, 0, 0, false},
        {255, 3, -1, 0, 0, 0, false},     {255, -1, 0, 0, 0, 0, false},  {255, -1, -1, side + 1, 0, 0, false},
        {255, -1, -1, 0, 1, 0, false},    {255, -1, -1, 0, -1, 0, false},
        {255, -1, -1, 0, 0, static_cast<int>(record->GetCurrentNewIdsNumber()), false},
    };
    for (const Case& c : cases) {
        // The list starts with two stale values, so a query that only appended, or left the list
        // alone on failure, would be noticed. A match writes entry indices, the first being 0.
        std::vector<uint8_t> out = {42, 43};
        const bool found =
            info.GetTileMapNewEntries_UsingBoundingRectangle(c.id, c.cellX, c.cellY, c.side, c.record, out, c.start);
        EXPECT_EQ(found, c.matches) << c.id << " " << c.cellX << " " << c.cellY << " " << c.side << " " << c.record;
        EXPECT_EQ(out.empty(), !c.matches) << "the list is emptied first";
        if (found) {
            EXPECT_EQ(out[0], 0);
        }
    }
    std::vector<uint8_t> out;
    // The hot-spot form has one more filter, the hot-spot index. Raising it by one finds nothing
    // and also clears the list that the line before had filled.
    EXPECT_TRUE(info.GetTileMapNewEntries_UsingHotSpot(9, entry.hotSpotIndex, 2, 1, side, 0, out, 0));
    EXPECT_FALSE(info.GetTileMapNewEntries_UsingHotSpot(9, entry.hotSpotIndex + 1, 2, 1, side, 0, out, 0));
    EXPECT_TRUE(out.empty());
    // Whether the contact has static entries is left open: the result must agree with the record's
    // own count, with every index listed when all filters are open.
    EXPECT_EQ(info.GetTileMapStaticEntries_UsingBoundingRectangle(255, -1, -1, 0, 0, out, 0),
              record->GetCurrentStaticIdsNumber() > 0);
    EXPECT_EQ(out.size(), record->GetCurrentStaticIdsNumber());

    // The script form: a table of the matching indices.
    GameObject* mover = f.owned.back().Get();
    f.SetGlobal("mover", mover);
    EXPECT_EQ(f.Eval("mover:IsCollidedWithTileMap('water')"), "true");
    // Lua tables start at 1 but the entries they list count from 0, so element [1] holds the index
    // 0.
    EXPECT_EQ(f.Eval("mover:GetTileMapNewEntries_UsingBoundingRectangle(9, 2, 1, 0, 0, 0)[1]"), "0");
    EXPECT_EQ(f.Eval("#mover:GetTileMapNewEntries_UsingBoundingRectangle(8, -1, -1, 0, 0, 0)"), "0");
    // Leaving out the last of the six arguments gives no result at all, not an empty table.
    EXPECT_EQ(f.Eval("select('#', mover:GetTileMapNewEntries_UsingBoundingRectangle(9, 2, 1, 0, 0))"), "0");
}

}  // namespace
