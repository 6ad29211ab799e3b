// Script forms of the collision classes: userdata pushes of the value classes, the "LudRect"
// property table and the contact-record tables made by the scripts' own creator globals.
#include <cstddef>
#include <new>
#include <string_view>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "collision/Collision_Actor.h"
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Engine.h"
#include "collision/Collision_GeometricData.h"
#include "collision/Collision_Layer.h"
#include "collision/Collision_Records.h"
#include "collision/Collision_Rect.h"
#include "collision/Collision_TileMap.h"
#include "script/Lua_Values.h"

namespace Collision2D {

namespace {

// The userdata holds just the pointer, so the object must outlive the script values that name it;
// the collector frees the slot, not the object.
int PushAddress(lua_State* state, void* address, const char* scriptName) {
    void** slot = static_cast<void**>(lua_newuserdata(state, sizeof(void*)));
    *slot = address;
    // ToCollisionObject later compares this metatable, so the class must be registered under this
    // name before its first push. Otherwise the lookup gives nil and the userdata gets no
    // metatable.
    lua_getfield(state, LUA_REGISTRYINDEX, scriptName);
    lua_setmetatable(state, -2);
    return 1;
}

// Calls a creator global with no arguments and one result; a missing or failing creator, or one
// that returns no table, gives a plain table so the fields can still be set.
int CallCreator(lua_State* state, const char* global) {
    lua_getfield(state, LUA_GLOBALSINDEX, global);
    // A failed call leaves one error message and a successful one exactly one result, so a single
    // pop clears either before the plain table takes its place.
    if (lua_pcall(state, 0, 1, 0) != 0 || !lua_istable(state, -1)) {
        lua_pop(state, 1);
        lua_createtable(state, 0, 0);
    }
    return lua_gettop(state);
}

// Calls `global` with the table at `table` and the `count` values on top of the stack (no result).
void CallArrayFunction(lua_State* state, const char* global, int table, int count) {
    lua_getfield(state, LUA_GLOBALSINDEX, global);
    lua_pushvalue(state, table);
    // Function and table go below the values already pushed.
    lua_insert(state, -(count + 2));
    // With four values the stack is v1 v2 v3 v4 f t. The first insert gives t v1 v2 v3 v4 f, and
    // this second one f t v1 v2 v3 v4, the order lua_pcall expects.
    lua_insert(state, -(count + 2));
    // The extra argument is the table itself. If the script function fails, its message is dropped
    // and the table keeps whatever was filled in so far.
    if (lua_pcall(state, count + 1, 0, 0) != 0) lua_pop(state, 1);
}

// The table index must be absolute: the value is pushed before lua_setfield runs, so -1 would name
// the value instead of the table.
void SetNumber(lua_State* state, int table, const char* field, lua_Number value) {
    lua_pushnumber(state, value);
    lua_setfield(state, table, field);
}

void SetInteger(lua_State* state, int table, const char* field, lua_Integer value) {
    lua_pushinteger(state, value);
    lua_setfield(state, table, field);
}

void SetPoint(lua_State* state, int table, const char* field, const Math::Point2D& p) {
    PushPoint2D(state, p.x, p.y);
    lua_setfield(state, table, field);
}

// Array fields: an empty table filled by the script's "CreateArrayTable" with four values.
template <class PushOne>
void SetFixedArray(lua_State* state, int table, const char* field, PushOne pushOne) {
    // pushOne must leave exactly one value per call, because CallArrayFunction counts kMaxPoints
    // values down from the top to place the function.
    lua_createtable(state, 0, 0);
    const int array = lua_gettop(state);
    lua_checkstack(state, 8);
    for (int k = 0; k < ShapeContact_C::kMaxPoints; ++k) pushOne(k);
    CallArrayFunction(state, "CreateArrayTable", array, ShapeContact_C::kMaxPoints);
    lua_setfield(state, table, field);
}

// Like SetFixedArray, but with a length taken from the record. All elements sit on the Lua stack
// together before the call, so room is reserved for count plus 8 working slots.
template <class PushAt>
void SetVariableArray(lua_State* state, int table, const char* field, int count, PushAt pushAt) {
    lua_createtable(state, 0, 0);
    const int array = lua_gettop(state);
    // When the stack cannot grow that far, the field becomes an empty table and the rest of the
    // record is still pushed.
    if (!lua_checkstack(state, count + 8)) {
        lua_setfield(state, table, field);
        return;
    }
    for (int i = 0; i < count; ++i) pushAt(i);
    CallArrayFunction(state, "CreateArrayTableVar", array, count);
    lua_setfield(state, table, field);
}

void SetBase(lua_State* state, int table, const COLLISION_C& record) {
    SetInteger(state, table, "id", record.id);
    SetPoint(state, table, "contactPosition", record.contactPosition);
    SetNumber(state, table, "contactOrientation", record.contactOrientation);
    SetNumber(state, table, "penetrationDistance", record.penetrationDistance);
}

// Returns the stack index of the table, not a result count. A null record gives -1 with nothing
// pushed, so a caller must test for it before using the value as an index.
int PushShapeContact(lua_State* state, const ShapeContact_C* record, const char* creator) {
    if (!record) return -1;
    const int table = CallCreator(state, creator);
    SetBase(state, table, *record);
    // The arrays carry all kMaxPoints entries whatever numberOfIntersectedPoints says; that count
    // travels as a separate field.
    SetFixedArray(state, table, "contactPoint",
                  [&](int k) { PushPoint2D(state, record->contactPoint[k].x, record->contactPoint[k].y); });
    SetFixedArray(state, table, "normal",
                  [&](int k) { PushVector2D(state, record->normal[k].x, record->normal[k].y); });
    SetInteger(state, table, "numberOfIntersectedPoints", record->numberOfIntersectedPoints);
    SetNumber(state, table, "userId", record->userId);
    SetFixedArray(state, table, "myLineSegmentUserId",
                  [&](int k) { lua_pushinteger(state, record->myLineSegmentUserId[k]); });
    SetFixedArray(state, table, "myCircleUserId", [&](int k) { lua_pushinteger(state, record->myCircleUserId[k]); });
    return table;
}

// The "LudRect" userdata: the address of the rectangle it stands for, and room for a copy that the
// script owns (used when the pushed rectangle is a temporary).
struct RectUserdata {
    // Must stay the first member: ToRect and ToCollisionObject read the start of the userdata as a
    // bare pointer, the same layout PushAddress makes.
    LudRect* rect;
    // PushLudRectCopy points rect here. Lua does not move userdata, so a pointer into the same
    // block holds for the value's whole life.
    LudRect copy;
};

// The first letter picks the single candidate and the full comparison confirms it, so "total"
// reaches the 't' case and still gives null. An empty name falls to the default.
float* RectField(LudRect* rect, const char* name) {
    if (!rect || !name) return nullptr;
    switch (name[0]) {
        case 't': return name == std::string_view("top") ? &rect->top : nullptr;
        case 'l': return name == std::string_view("left") ? &rect->left : nullptr;
        case 'r': return name == std::string_view("right") ? &rect->right : nullptr;
        case 'b': return name == std::string_view("bottom") ? &rect->bottom : nullptr;
        default: return nullptr;
    }
}

LudRect* ToRect(lua_State* state, int index) {
    void* data = lua_touserdata(state, index);
    return data ? *static_cast<LudRect**>(data) : nullptr;
}

int RectIndex(lua_State* state) {
    float* field = RectField(ToRect(state, 1), lua_tostring(state, 2));
    if (!field) return 0;
    lua_pushnumber(state, *field);
    return 1;
}

// An unknown name is ignored without an error, while a non-number for a known edge raises one. The
// write goes through the pointer, so with a borrowed rectangle it changes the C++ object itself.
int RectNewIndex(lua_State* state) {
    float* field = RectField(ToRect(state, 1), lua_tostring(state, 2));
    if (field) *field = static_cast<float>(luaL_checknumber(state, 3));
    return 0;
}

}  // namespace

// The script gets a live view: its reads follow later changes of this rectangle, which must
// outlive the userdata. Use PushLudRectCopy for a local or returned value.
int LudRect::PushToLua(lua_State* state) {
    // A borrowed rectangle: the copy slot stays unused.
    new (lua_newuserdata(state, sizeof(RectUserdata))) RectUserdata{this, LudRect(0.0f, 0.0f, 0.0f, 0.0f)};
    lua_getfield(state, LUA_REGISTRYINDEX, "LudRect");
    lua_setmetatable(state, -2);
    return 1;
}

// A rectangle the script keeps: the userdata holds its own copy.
int PushLudRectCopy(lua_State* state, const LudRect& rect) {
    // The copy lives in the userdata's own storage; a rectangle owns nothing, so the collector may
    // free it without running its destructor.
    auto* data = new (lua_newuserdata(state, sizeof(RectUserdata)))
        RectUserdata{nullptr, LudRect(rect.top, rect.left, rect.right, rect.bottom)};
    data->rect = &data->copy;
    lua_getfield(state, LUA_REGISTRYINDEX, "LudRect");
    lua_setmetatable(state, -2);
    return 1;
}

// Both rectangle pushes fetch this metatable by name, so this must run on a state before either is
// used. A second run sets the same two functions again, as luaL_newmetatable then returns the
// stored table.
void RegisterLudRectScriptClass(lua_State* state) {
    luaL_newmetatable(state, "LudRect");
    lua_pushcfunction(state, RectIndex);
    lua_setfield(state, -2, "__index");
    lua_pushcfunction(state, RectNewIndex);
    lua_setfield(state, -2, "__newindex");
    lua_pop(state, 1);
}

// A snapshot: what a script writes into this table does not reach rect. The result is a stack
// index, so it does not serve as the result count of a lua_CFunction.
int PushLudRectTable(lua_State* state, const LudRect& rect) {
    lua_createtable(state, 0, 0);
    const int table = lua_gettop(state);
    SetNumber(state, table, "top", rect.top);
    SetNumber(state, table, "left", rect.left);
    SetNumber(state, table, "right", rect.right);
    SetNumber(state, table, "bottom", rect.bottom);
    return table;
}

// These overrides pair a class with one registry name. Dispatch casts the stored address back to
// the class registered under that name, so the name here and the one in
// RegisterCollisionScriptClasses must change together.
int StaticCollisionCircle::PushToLua(lua_State* state) { return PushAddress(state, this, "StaticCollisionCircle"); }
int StaticCollisionLineSegment::PushToLua(lua_State* state) {
    return PushAddress(state, this, "StaticCollisionLineSegment");
}
int DynamicCollisionLineSegment::PushToLua(lua_State* state) {
    return PushAddress(state, this, "DynamicCollisionLineSegment");
}
int DynamicCollisionCircle::PushToLua(lua_State* state) { return PushAddress(state, this, "DynamicCollisionCircle"); }
int DynamicCollisionHotSpot::PushToLua(lua_State* state) { return PushAddress(state, this, "DynamicCollisionHotSpot"); }
int CollisionFrame::PushToLua(lua_State* state) { return PushAddress(state, this, "CollisionFrame"); }
int CollisionAnimation::PushToLua(lua_State* state) { return PushAddress(state, this, "CollisionAnimation"); }
int CollisionActor::PushToLua(lua_State* state) { return PushAddress(state, this, "CollisionActor"); }
int DynamicObject::PushToLua(lua_State* state) { return PushAddress(state, this, "DynamicObject"); }
int Tile::PushToLua(lua_State* state) { return PushAddress(state, this, "Tile"); }
int Cell::PushToLua(lua_State* state) { return PushAddress(state, this, "Cell"); }
// The script name differs from the class name here; the registration uses "CollisionTileMap" too.
int TileMap::PushToLua(lua_State* state) { return PushAddress(state, this, "CollisionTileMap"); }
int CollisionLayer::PushToLua(lua_State* state) { return PushAddress(state, this, "CollisionLayer"); }
int CollisionEngine::PushToLua(lua_State* state) { return PushAddress(state, this, "CollisionEngine"); }

int PushBRECT_C(lua_State* state, const BRECT_C* record) {
    if (!record) return -1;
    const int table = CallCreator(state, "CreateBRECT_C");
    SetInteger(state, table, "id", record->id);
    PushLudRectTable(state, record->rectangleIntersection);
    lua_setfield(state, table, "rectangleIntersection");
    SetPoint(state, table, "contactPosition", record->contactPosition);
    SetNumber(state, table, "contactOrientation", record->contactOrientation);
    return table;
}

int PushCIR_C(lua_State* state, const CIR_C* record) { return PushShapeContact(state, record, "CreateCIR_C"); }
int PushLNS_C(lua_State* state, const LNS_C* record) { return PushShapeContact(state, record, "CreateLNS_C"); }

int PushDGEO_C(lua_State* state, const DGEO_C* record) {
    if (!record) return -1;
    const int table = CallCreator(state, "CreateDGEO_C");
    SetBase(state, table, *record);
    // The array length is the buffer count rather than the current count, which follows as its own
    // field. GetLineSegment and GetCircle are therefore called for each index below the buffer
    // count.
    SetVariableArray(state, table, "lineSegments", record->GetBufferLineSegments(),
                     [&](int j) { PushLNS_C(state, &record->GetLineSegment(j)); });
    SetVariableArray(state, table, "circles", record->GetBufferCircles(),
                     [&](int j) { PushCIR_C(state, &record->GetCircle(j)); });
    SetInteger(state, table, "currentLineSegmentsNumber", record->GetCurrentLineSegmentsNumber());
    SetInteger(state, table, "currentCirclesNumber", record->GetCurrentCirclesNumber());
    SetInteger(state, table, "deltaBuffer", record->GetDeltaBuffer());
    SetInteger(state, table, "buffer_LineSegments", record->GetBufferLineSegments());
    SetInteger(state, table, "buffer_Circles", record->GetBufferCircles());
    return table;
}

int PushTMAP_DATA_BASE(lua_State* state, const TMAP_DATA_BASE* record) {
    if (!record) return -1;
    const int table = CallCreator(state, "CreateTMAP_DATA_BASE");
    SetInteger(state, table, "id", record->id);
    SetInteger(state, table, "cellX", record->cellX);
    SetInteger(state, table, "cellY", record->cellY);
    SetInteger(state, table, "collisionSide", record->collisionSide);
    SetInteger(state, table, "hotSpotIndex", record->hotSpotIndex);
    return table;
}

// Sends the same five integers as PushTMAP_DATA_BASE, then adds position, normal and zAngle.
int PushTMAP_DATA(lua_State* state, const TMAP_DATA* record) {
    if (!record) return -1;
    const int table = CallCreator(state, "CreateTMAP_DATA");
    SetInteger(state, table, "id", record->id);
    SetInteger(state, table, "cellX", record->cellX);
    SetInteger(state, table, "cellY", record->cellY);
    SetInteger(state, table, "collisionSide", record->collisionSide);
    SetInteger(state, table, "hotSpotIndex", record->hotSpotIndex);
    SetPoint(state, table, "position", record->position);
    PushVector2D(state, record->normal.x, record->normal.y);
    lua_setfield(state, table, "normal");
    SetNumber(state, table, "zAngle", record->zAngle);
    return table;
}

int PushTMAP_C(lua_State* state, const TMAP_C* record) {
    if (!record) return -1;
    const int table = CallCreator(state, "CreateTMAP_C");
    SetBase(state, table, *record);
    SetInteger(state, table, "deltaBuffer", record->GetDeltaBuffer());
    SetInteger(state, table, "currentNewIdsNumber", record->GetCurrentNewIdsNumber());
    SetInteger(state, table, "currentStaticIdsNumber", record->GetCurrentStaticIdsNumber());
    SetInteger(state, table, "buffer_NewIds", record->GetBufferNewIds());
    SetInteger(state, table, "buffer_StaticIds", record->GetBufferStaticIds());
    // New entries go out as full TMAP_DATA tables, static ones in the shorter TMAP_DATA_BASE form.
    // Both arrays span their whole buffers.
    SetVariableArray(state, table, "newEntries", static_cast<int>(record->GetBufferNewIds()),
                     [&](int i) { PushTMAP_DATA(state, &record->GetNewEntry(static_cast<uint32_t>(i))); });
    SetVariableArray(state, table, "staticEntries", static_cast<int>(record->GetBufferStaticIds()),
                     [&](int i) { PushTMAP_DATA_BASE(state, &record->GetStaticEntry(static_cast<uint32_t>(i))); });
    return table;
}

}  // namespace Collision2D
