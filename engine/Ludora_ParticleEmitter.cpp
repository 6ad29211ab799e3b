/*
 * Chooses where a new particle starts and which way it flies, and runs the optional script that
 * can make that choice for the base class. Callers reach the choice through the virtual
 * GetPositionAndDirection: the base forwards it to its script, while the shape classes compute it
 * from their own points and random draws. The script, its name and two parallel lists of managed
 * objects and their names make up the base's state, which cloning, saving and loading each carry
 * across in a fixed order. Loading stages the stored fields, commits them together and leaves
 * starting the script to a deferred step. The same script method table serves the base and the
 * shapes, because its methods end in virtual calls.
 */
#include "engine/Ludora_ParticleEmitter.h"

#include <cmath>
#include <cstring>

#include <lua5.1/lua.hpp>

#include "core/Core_ClassRegistry.h"
#include "engine/Ludora_GameObjectMethods.h"
#include "engine/Ludora_Random.h"
#include "script/Lua_Script.h"
#include "script/Lua_ScriptArguments.h"
#include "script/Lua_ScriptClass.h"
#include "script/Lua_Values.h"

namespace Ludora {

LUD_REGISTER_CLASS(ParticleEmitter, "Ludora::ParticleEmitter");
LUD_REGISTER_CLASS(PointEmitter, "Ludora::PointEmitter");
LUD_REGISTER_CLASS(LineEmitter, "Ludora::LineEmitter");
LUD_REGISTER_CLASS(CircleEmitter, "Ludora::CircleEmitter");
LUD_REGISTER_CLASS(DiskEmitter, "Ludora::DiskEmitter");
LUD_REGISTER_CLASS(RectangleEmitter, "Ludora::RectangleEmitter");
LUD_REGISTER_CLASS(FilledRectangleEmitter, "Ludora::FilledRectangleEmitter");

namespace {

using ScriptArgs::Args, ScriptArgs::CheckString, ScriptArgs::Float, ScriptArgs::PushNumber;

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kTwoPi = 6.2831855f;

Math::Vector2D UnitVector(float radians) { return Math::Vector2D(std::cos(radians), std::sin(radians)); }

// Sides of a rectangle: 0 bottom (c0-c1), 1 right (c1-c2), 2 top (c2-c3), 3 left (c3-c0). RandomInt(3)
// rounds to the nearest integer, so the inner two sides come up twice as often as the outer two.
const Math::Vector2D kSideDirections[4] = {{0.0f, -1.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}};

// The clamp keeps the result a valid index into the four side directions, and side + 1 a valid
// index into the five corner pointers of RectangleEmitter.
int RandomSide() {
    const int side = RandomInt(3);
    return side < 0 ? 0 : (side > 3 ? 3 : side);
}

// Travels through the script call as its untyped data pointer: PushDt reads dt from it, and
// ReadPositionAndDirection fills in the other two fields.
struct ScriptPositionAndDirection {
    float dt;
    Math::Point2D position;
    Math::Vector2D direction;
};

int PushDt(lua_State* thread, void* data) {
    return PushNumber(thread, static_cast<ScriptPositionAndDirection*>(data)->dt);
}

void ReadPositionAndDirection(lua_State* thread, void* data) {
    auto* out = static_cast<ScriptPositionAndDirection*>(data);
    // The script returns the position first and the direction second, so the direction is on top
    // of the stack and the position just below it.
    const int top = lua_gettop(thread);
    out->position = ToPoint2D(thread, top - 1);
    out->direction = ToVector2D(thread, top);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Base emitter: scripts and managed objects.

ParticleEmitter::ParticleEmitter(const ParticleEmitter& other) : Core::Object(other), m_sourceScript(other.m_script) {
    Core::CopyWalkedFields(other, *this, [](auto& o, auto& walk) { return WalkStored(o, walk); });
}

ParticleEmitter::~ParticleEmitter() {
    DeleteManagedObjects();
    LuaScript::Destroy(m_script);
    m_script = nullptr;
}

void ParticleEmitter::DeleteManagedObjects() {
    // The emitter holds one count on each: an object nobody else counts goes now, one that is
    // also held elsewhere goes with its last holder.
    for (Core::Object* object : m_managedObjects) object->Release();
    // Both lists are emptied together because an object and its name share one index.
    m_managedObjects.clear();
    m_managedObjectNames.clear();
}

void ParticleEmitter::PushToLua(lua_State* state) { Core::PushObjectToLua(state, this, "ParticleEmitter"); }

ParticleEmitter* ParticleEmitter::Clone() const {
    auto* clone = LUD_NEW ParticleEmitter(*this);
    CloneScriptInto(*clone);
    return clone;
}

// Without a source script there is nothing to do. Otherwise the clone becomes "self" before the
// code is loaded, and the managed objects are cloned in before "OnClone" runs, so that hook, which
// receives the source emitter, finds the clone fully equipped.
void ParticleEmitter::CloneScriptInto(ParticleEmitter& clone) const {
    if (!m_script) return;
    clone.m_scriptCloned = true;
    clone.m_script = LuaScript::Create();
    if (!clone.m_script) return;
    clone.m_script->SetSelf(&clone);
    clone.m_script->LoadFromScript(m_script);
    for (size_t i = 0; i < m_managedObjects.size(); ++i) {
        clone.AddManagedObject(m_managedObjects[i]->Clone(), m_managedObjectNames[i]);
    }
    clone.m_script->CallHook("OnClone", const_cast<ParticleEmitter*>(this));
}

const char* ParticleEmitter::ScriptClassName() const {
    const char* name = GetClassName();
    // For "Ludora::PointEmitter" the last colon is at index 7, so the result starts at index 8:
    // "PointEmitter". A name without a colon is returned whole.
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

bool ParticleEmitter::HasActiveScript() const { return m_script && !m_script->IsInactive(); }

// An existing script object is reused. The "Constructor" hook is called and m_hasScript is set
// whatever Start returned, so only the return value tells whether the start worked.
bool ParticleEmitter::RunScript() {
    if (!m_script) m_script = LuaScript::Create();
    if (!m_script) return false;
    m_sourceScript = nullptr;
    // Start resolves the bare name under the scripts folder, reuses an already compiled chunk of the
    // same file and refuses any name that could leave that folder.
    const bool started = m_script->Start(m_scriptName, this, ScriptOrigin::Shipped);
    m_script->CallHook("Constructor");
    m_hasScript = true;
    return started;
}

// Null is ignored. Adding the same object twice stores two entries with a count each, which
// DeleteManagedObjects gives back one by one.
void ParticleEmitter::AddManagedObject(Core::Object* object, const Core::String& name) {
    if (!object) return;
    object->AddReference();
    m_managedObjects.push_back(object);
    m_managedObjectNames.push_back(name);
}

void ParticleEmitter::GetPositionAndDirection(float dt, Math::Point2D& position, Math::Vector2D& direction) {
    if (!m_script) return;
    // The call fills a local, so a failed call leaves the caller's position and direction as they
    // were. The 2 is the number of results that ReadPositionAndDirection takes from the stack.
    ScriptPositionAndDirection result{dt, Math::Point2D(), Math::Vector2D()};
    if (!m_script->Call("GetPositionAndDirection", &PushDt, &ReadPositionAndDirection, 2, &result)) return;
    position = result.position;
    direction = result.direction;
}

void ParticleEmitter::Update(float dt) {
    if (m_script) m_script->CallHook("Update", static_cast<double>(dt));
}

// The order of the parts is the file format that Load follows: base fields, managed objects if the
// fields call for them, then the shape's fields.
void ParticleEmitter::Save(Core::File& file) {
    Writer writer(file);
    WalkStored(*this, writer);
    if (StoresManagedObjects()) {
        static const std::vector<Core::Object*> kNone;
        // Without an active script an empty list is still written, because the reader decides from
        // the stored fields alone whether this block is present.
        WriteManagedObjects(file, HasActiveScript() ? m_managedObjects : kNone, m_managedObjectNames);
    }
    if (HasActiveScript()) m_script->CallHook("Save");
    WalkShape(writer);
}

bool ParticleEmitter::StoresManagedObjects() const {
    return StoresManagedObjects(m_hasScript, m_scriptName, m_runScriptOnLoad);
}

// Takes plain values so that Save can pass the members and Load the staged ones. With a script
// name set but run-on-load off, the stream holds no managed objects at all.
bool ParticleEmitter::StoresManagedObjects(bool hasScript, const Core::String& scriptName, bool runScriptOnLoad) {
    return hasScript && !scriptName.empty() && runScriptOnLoad;
}

void ParticleEmitter::StartLoadedScript(StoredManagedObjects& stored) {
    if (!m_script) m_script = LuaScript::Create();
    if (!m_script) return;
    // Start takes the stored name only as a bare name in the scripts folder.
    m_script->Start(m_scriptName, this, ScriptOrigin::Outside);
    m_script->CallHook("Constructor");
    if (!HasActiveScript()) return;
    // The stored objects are handed over after "Constructor" and before "Load", so the "Load" hook
    // can already use them. If the script did not become active, neither step happens.
    HandOverManagedObjects(stored, m_managedObjects, m_managedObjectNames, m_script);
    m_script->CallHook("Load");
}

// Each early return comes before Commit, so a refused form leaves the emitter's fields unchanged.
void ParticleEmitter::Load(Core::File& file) {
    Stager staged(file);
    if (!WalkStored(*this, staged)) return;
    StoredManagedObjects stored;
    // The members still hold their values from before the load, so the decision has to read the
    // staged ones.
    const bool storesManagedObjects =
        StoresManagedObjects(staged[m_hasScript], staged[m_scriptName], staged[m_runScriptOnLoad]);
    if (storesManagedObjects && !ReadManagedObjects(file, stored)) return;
    if (!WalkShape(staged)) return;
    staged.Commit();
    // No script code runs while the form may still be refused.
    if (storesManagedObjects)
        LoadedForm::Start(this, [stored](ParticleEmitter& self) mutable { self.StartLoadedScript(stored); });
}

// ---------------------------------------------------------------------------------------------------
// Script methods.

int ParticleEmitter::ScriptObjectFunction(lua_State* state) { return m_script ? m_script->ObjectFunction(state) : 0; }

int ParticleEmitter::ScriptGetPositionAndDirection(lua_State* state) {
    if (Args(state) < 1) return 0;
    const float dt = Float(state, 1);
    Math::Point2D position;
    Math::Vector2D direction;
    GetPositionAndDirection(dt, position, direction);
    PushPoint2D(state, position);
    PushVector2D(state, direction);
    return 2;
}

int ParticleEmitter::ScriptClone(lua_State* state) {
    // Nothing holds the copy yet: the script does until it lets go (SetEmitter takes its own).
    Clone()->PushToLua(state);
    HoldForScript(state, -1);
    return 1;
}

// Only stores the name; the script runs once RunScript is called.
int ParticleEmitter::ScriptSetScript(lua_State* state) {
    if (Args(state) < 1) return 0;
    SetScriptName(CheckString(state, 1));
    return 0;
}

int ParticleEmitter::ScriptRunScript(lua_State*) {
    RunScript();
    return 0;
}

int ParticleEmitter::ScriptAddManagedObject(lua_State* state) {
    if (Args(state) < 2) return 0;
    // An object that its owner keeps outright would be freed twice.
    Core::Object* object = ScriptMadeObject(state, 1);
    // An emitter holding a count on itself would never be freed, since its managed objects are
    // released only in its destructor.
    if (!object || object == this) return 0;
    AddManagedObject(object, CheckString(state, 2));
    return 0;
}

namespace {

const ScriptMethod<ParticleEmitter> kEmitterMethods[] = {
    {"ObjectFunction", &ParticleEmitter::ScriptObjectFunction},
    {"GetPositionAndDirection", &ParticleEmitter::ScriptGetPositionAndDirection},
    {"Clone", &ParticleEmitter::ScriptClone},
    {"SetScript", &ParticleEmitter::ScriptSetScript},
    {"RunScript", &ParticleEmitter::ScriptRunScript},
    {"AddManagedObject", &ParticleEmitter::ScriptAddManagedObject},
    {nullptr, nullptr},
};

ScriptRegistration s_emitterScripts([](lua_State* state) {
    RegisterScriptClass(state, "ParticleEmitter", kEmitterMethods);
    // The shapes name "ParticleEmitter" as their base class, which is registered just before them.
    for (const char* name : {"PointEmitter", "LineEmitter", "CircleEmitter", "DiskEmitter", "RectangleEmitter",
                             "FilledRectangleEmitter"})
        RegisterScriptClass(state, name, kEmitterMethods, {"ParticleEmitter"});
});

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Shapes.

void PointEmitter::GetPositionAndDirection(float, Math::Point2D& position, Math::Vector2D& direction) {
    position = point;
    // The angles are in degrees and measured from the x axis: a draw of 90 gives the direction (0,
    // 1).
    direction = UnitVector(RandomFloat(angleMin, angleMax) * kDegreesToRadians);
}

void LineEmitter::GetPositionAndDirection(float, Math::Point2D& position, Math::Vector2D& direction) {
    const float t = RandomFloat(0.0f, 1.0f);
    const Math::Vector2D d = pointB - pointA;
    position = pointA + d * t;
    // A quarter turn to the left of A to B: from (0, 0) to (10, 0), d is (10, 0) and the normal
    // (0, 10), which Normalize makes (0, 1).
    direction = Math::Vector2D(-d.y, d.x);
    direction.Normalize();
}

void RoundPositionAndDirection(const Math::Point2D& center, float radius, bool filled, Math::Point2D& position,
                               Math::Vector2D& direction) {
    const float r = filled ? RandomFloat(0.0f, radius) : radius;
    const Math::Vector2D u = UnitVector(RandomFloat(0.0f, kTwoPi));
    // With centre (10, 0), radius 5 and angle 0 an outline particle starts at (15, 0) and leaves
    // along (1, 0).
    position = center + u * r;
    direction = u;
}

void RectangleEmitter::GetPositionAndDirection(float, Math::Point2D& position, Math::Vector2D& direction) {
    // The first corner is repeated at the end so that side 3 runs from c3 back to c0 without a
    // special case.
    const Math::Point2D* corners[5] = {&c0, &c1, &c2, &c3, &c0};
    const int side = RandomSide();
    direction = kSideDirections[side];
    const Math::Point2D& start = *corners[side];
    const Math::Point2D& end = *corners[side + 1];
    const float t = RandomFloat(0.0f, 1.0f);
    // For a 100 by 100 rectangle at the origin, side 1 and t = 0.25 give (100, 25), leaving along
    // (1, 0).
    position = start + (end - start) * t;
}

void FilledRectangleEmitter::GetPositionAndDirection(float, Math::Point2D& position, Math::Vector2D& direction) {
    // The side is drawn independently of the position, so a particle near the left edge may leave
    // to the right.
    direction = kSideDirections[RandomSide()];
    // Three corners are enough for the ranges because the rectangle is axis-aligned; c2 is not
    // read.
    const float x = RandomFloat(c0.x, c1.x);
    const float y = RandomFloat(c0.y, c3.y);
    position = Math::Point2D(x, y);
}

}  // namespace Ludora
