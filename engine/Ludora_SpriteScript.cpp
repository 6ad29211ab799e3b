// The script class "Sprite": the game-object methods plus the animation, display and diagnostic
// methods of sprites, and the table that composes them.
#include <limits>
#include <vector>

#include <lua5.1/lua.hpp>

#include "engine/Ludora_GameObjectMethods.h"
#include "engine/Ludora_Sprite.h"
#include "engine/Ludora_Viewport.h"
#include "script/Lua_ScriptArguments.h"
#include "script/Lua_ScriptClass.h"
#include "script/Lua_Values.h"

namespace Ludora {

namespace {

using ScriptArgs::Args, ScriptArgs::CheckString, ScriptArgs::Flag, ScriptArgs::Float, ScriptArgs::PushBool,
    ScriptArgs::PushNumber, ScriptArgs::PushString;

// An index argument: truncation toward zero; negative values and NaN name nothing (the largest index).
uint32_t Index(lua_State* state, int index) {
    // A missing or non-numeric argument raises a Lua error here and does not return to the caller.
    const double value = luaL_checknumber(state, index);
    // The test is written negated because every comparison with NaN is false: NaN fails "value >=
    // 0.0" and so lands here with the negatives. -0.5 is caught too, although truncation alone
    // would have made it 0.
    if (!(value >= 0.0)) return std::numeric_limits<uint32_t>::max();
    // This has to precede the cast, since converting a double outside the target range is
    // undefined in C++.
    if (value >= static_cast<double>(std::numeric_limits<uint32_t>::max())) return std::numeric_limits<uint32_t>::max();
    // Only the fraction is lost here: 2.9 becomes 2.
    return static_cast<uint32_t>(value);
}

}  // namespace

// A default-constructed sprite has no scene sprite until Load makes one, and the inline methods of
// Sprite dereference m_sprite unchecked. The guard at the top of this and the other animation
// methods is what keeps a script call on such a sprite from reaching a null pointer.
int Sprite::ScriptSetFlipHorizontal(lua_State* state) {
    if (!m_sprite) return 0;
    SetFlipHorizontal(Flag(state, 1));
    return 0;
}

// The 0 is a count of results, not a value: without a scene sprite the script receives nothing,
// which reads as nil in an assignment, rather than false.
int Sprite::ScriptGetFlipHorizontal(lua_State* state) { return m_sprite ? PushBool(state, GetFlipHorizontal()) : 0; }

int Sprite::ScriptSetFlipVertical(lua_State* state) {
    if (!m_sprite) return 0;
    SetFlipVertical(Flag(state, 1));
    return 0;
}

int Sprite::ScriptGetFlipVertical(lua_State* state) { return m_sprite ? PushBool(state, GetFlipVertical()) : 0; }

int Sprite::ScriptGetCurrentFrameDelay(lua_State* state) {
    return m_sprite ? PushNumber(state, GetCurrentFrameDelay()) : 0;
}

// Both arguments are required. A negative index becomes the largest index, which names no
// animation or frame, so GetFrameDelay answers 0 for it instead of failing.
int Sprite::ScriptGetFrameDelay(lua_State* state) {
    if (!m_sprite || Args(state) < 2) return 0;
    return PushNumber(state, GetFrameDelay(Index(state, 1), Index(state, 2)));
}

// The argument is the animation's index, not a frame's; the width and height methods below take
// the same one.
int Sprite::ScriptGetFramesCount(lua_State* state) {
    if (!m_sprite || Args(state) < 1) return 0;
    return PushNumber(state, GetFramesCount(Index(state, 1)));
}

int Sprite::ScriptGetFrameWidth(lua_State* state) {
    if (!m_sprite || Args(state) < 1) return 0;
    return PushNumber(state, GetFrameWidth(Index(state, 1)));
}

int Sprite::ScriptGetFrameHeight(lua_State* state) {
    if (!m_sprite || Args(state) < 1) return 0;
    return PushNumber(state, GetFrameHeight(Index(state, 1)));
}

// Only the index is required, as the count test shows; the second argument is the force flag.
// Because the setter forwards only a change, passing 2 while frame 2 is showing does not restart
// it, even with force.
int Sprite::ScriptSetCurrentFrameIndex(lua_State* state) {
    if (!m_sprite || Args(state) < 1) return 0;
    SetCurrentFrameIndex(Index(state, 1), Flag(state, 2));
    return 0;
}

int Sprite::ScriptGetCurrentFrameIndex(lua_State* state) {
    return m_sprite ? PushNumber(state, GetCurrentFrameIndex()) : 0;
}

int Sprite::ScriptIsEndOfAnimation(lua_State* state) { return m_sprite ? PushBool(state, IsEndOfAnimation()) : 0; }

// Unlike Play, a call without an argument changes nothing here instead of counting as true.
int Sprite::ScriptSetLoop(lua_State* state) {
    if (!m_sprite || Args(state) < 1) return 0;
    SetLoop(Flag(state, 1));
    return 0;
}

int Sprite::ScriptGetLoop(lua_State* state) { return m_sprite ? PushBool(state, GetLoop()) : 0; }

// Goes to the scene sprite directly because Sprite::GoToFirstFrame takes no argument and passes
// false; only this way does the script's flag arrive.
int Sprite::ScriptGoToFirstFrame(lua_State* state) {
    if (m_sprite) m_sprite->GoToFirstFrame(Flag(state, 1));
    return 0;
}

// Bypasses Sprite::GoToLastFrame for the same reason: that method fixes the flag at false.
int Sprite::ScriptGoToLastFrame(lua_State* state) {
    if (m_sprite) m_sprite->GoToLastFrame(Flag(state, 1));
    return 0;
}

// SetAnimationSpeed clamps below, so a script passing -2 reads back a speed of 0 rather than
// playing backwards.
int Sprite::ScriptSetAnimationSpeed(lua_State* state) {
    if (!m_sprite || Args(state) < 1) return 0;
    SetAnimationSpeed(Float(state, 1));
    return 0;
}

int Sprite::ScriptGetAnimationSpeed(lua_State* state) { return m_sprite ? PushNumber(state, GetAnimationSpeed()) : 0; }

// Play() and Play(true) both start playing, while Play(false) does the same as Stop. The count is
// tested first so that Flag is not asked about a missing argument.
int Sprite::ScriptPlay(lua_State* state) {
    if (m_sprite) Play(Args(state) < 1 || Flag(state, 1));
    return 0;
}

int Sprite::ScriptStop(lua_State*) {
    if (m_sprite) Play(false);
    return 0;
}

int Sprite::ScriptIsPlaying(lua_State* state) { return m_sprite ? PushBool(state, IsPlaying()) : 0; }

int Sprite::ScriptPause(lua_State*) {
    if (m_sprite) Pause();
    return 0;
}

int Sprite::ScriptIsPaused(lua_State* state) { return m_sprite ? PushBool(state, IsPaused()) : 0; }

int Sprite::ScriptGetAnimationsCount(lua_State* state) { return m_sprite ? PushNumber(state, GetAnimationsCount()) : 0; }

// The index is converted by the same rule as frame indices, so 1.8 selects animation 1 and -1 is
// passed on as the largest index. Selecting the current animation again does not restart it.
int Sprite::ScriptSetCurrentAnimationIndex(lua_State* state) {
    if (!m_sprite || Args(state) < 1) return 0;
    SetCurrentAnimationIndex(Index(state, 1), Flag(state, 2));
    return 0;
}

int Sprite::ScriptGetCurrentAnimationIndex(lua_State* state) {
    return m_sprite ? PushNumber(state, GetCurrentAnimationIndex()) : 0;
}

// The name is matched against the animations' scene names, which SpriteAnimation::SetName sets, so
// renaming an animation changes what must be passed here.
int Sprite::ScriptSetCurrentAnimationName(lua_State* state) {
    if (!m_sprite || Args(state) < 1) return 0;
    SetCurrentAnimationName(CheckString(state, 1), Flag(state, 2));
    return 0;
}

int Sprite::ScriptGetCurrentAnimationName(lua_State* state) {
    if (!m_sprite) return 0;
    return PushString(state, GetCurrentAnimationName());
}

// Takes either a viewport index or a Viewport object. The type is tested with lua_type, not
// lua_isnumber, so a numeric string such as "1" is not taken as an index but goes on to the object
// conversion.
int Sprite::ScriptIsInViewport(lua_State* state) {
    if (!m_sprite) return 0;
    if (lua_type(state, 1) == LUA_TNUMBER) {
        const double index = lua_tonumber(state, 1);
        // Beyond the 32-bit range no level has such a viewport.
        const bool usable = index >= std::numeric_limits<int32_t>::min() && index <= std::numeric_limits<int32_t>::max();
        // The && skips the cast when the number is out of range or NaN, which fails both
        // comparisons; the script then gets false. In range the fraction is dropped, so 1.7 asks
        // for viewport 1. The cast also selects the overload that takes an index.
        return PushBool(state, usable && IsInViewport(static_cast<int32_t>(index)));
    }
    // An argument that yields no viewport gives no result at all, unlike an unusable index, which
    // gives false.
    auto* viewport = ToScriptObject<Viewport>(state, 1, "Viewport");
    return viewport ? PushBool(state, IsInViewport(viewport)) : 0;
}

int Sprite::ScriptSetHUDObject(lua_State* state) {
    if (!m_sprite || Args(state) < 1) return 0;
    SetHUDObject(Flag(state, 1));
    return 0;
}

int Sprite::ScriptIsHUDObject(lua_State* state) { return m_sprite ? PushBool(state, IsHUDObject()) : 0; }

// Needs no scene sprite, since the index is a member of Sprite itself.
int Sprite::ScriptSetCollisionActorIndex(lua_State* state) {
    if (Args(state) < 1) return 0;
    const double index = luaL_checknumber(state, 1);
    // The range is tested before the cast, so the conversion is defined. 3.7 is stored as 3; a
    // negative number, NaN or anything above 2147483647 is stored as -1, the value a new sprite
    // starts with.
    SetCollisionActorIndex(index >= 0.0 && index <= std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(index) : -1);
    return 0;
}

// Turning the display off also destroys the lines and circles it drew, so a script should not
// expect them to persist while hidden.
int Sprite::ScriptSetVisibleCollisionData(lua_State* state) {
    if (Args(state) < 1) return 0;
    SetVisibleCollisionData(Flag(state, 1));
    return 0;
}

int Sprite::ScriptGetVisibleCollisionData(lua_State* state) { return PushBool(state, m_visibleCollisionData); }

// Anything but a table, including no argument, leaves the color unchanged and raises no error
// here.
int Sprite::ScriptSetCollisionDataColor(lua_State* state) {
    if (!lua_istable(state, 1)) return 0;
    SetCollisionDataColor(ToColor(state, 1));
    return 0;
}

// The color is held by Sprite, so this returns one even before a scene sprite exists.
int Sprite::ScriptGetCollisionDataColor(lua_State* state) {
    PushColor(state, m_collisionDataColor);
    return 1;
}

// Independent of the collision data display: each has its own flag, its own color and its own line
// objects.
int Sprite::ScriptSetVisibleBoundingRectangle(lua_State* state) {
    if (Args(state) < 1) return 0;
    SetVisibleBoundingRectangle(Flag(state, 1));
    return 0;
}

int Sprite::ScriptGetVisibleBoundingRectangle(lua_State* state) { return PushBool(state, m_visibleBoundingRectangle); }

int Sprite::ScriptSetBoundingRectangleColor(lua_State* state) {
    if (!lua_istable(state, 1)) return 0;
    SetBoundingRectangleColor(ToColor(state, 1));
    return 0;
}

int Sprite::ScriptGetBoundingRectangleColor(lua_State* state) {
    PushColor(state, m_boundingRectangleColor);
    return 1;
}

namespace {

// The table is composed at run time, on the first call, and then kept. Being static and never
// changed afterwards, the vector keeps its storage in place, so the pointer returned stays valid
// for later calls; a local vector would leave it dangling.
const ScriptMethod<Sprite>* SpriteMethodTable() {
    static const std::vector<ScriptMethod<Sprite>> table =
        GameObjectMethods::DerivedClassTable<Sprite>({
            {"SetFlipHorizontal", &Sprite::ScriptSetFlipHorizontal},
            {"GetFlipHorizontal", &Sprite::ScriptGetFlipHorizontal},
            {"SetFlipVertical", &Sprite::ScriptSetFlipVertical},
            {"GetFlipVertical", &Sprite::ScriptGetFlipVertical},
            {"GetCurrentFrameDelay", &Sprite::ScriptGetCurrentFrameDelay},
            {"GetFrameDelay", &Sprite::ScriptGetFrameDelay},
            {"GetFramesCount", &Sprite::ScriptGetFramesCount},
            {"GetFrameWidth", &Sprite::ScriptGetFrameWidth},
            {"GetFrameHeight", &Sprite::ScriptGetFrameHeight},
            {"SetCurrentFrameIndex", &Sprite::ScriptSetCurrentFrameIndex},
            {"GetCurrentFrameIndex", &Sprite::ScriptGetCurrentFrameIndex},
            {"IsEndOfAnimation", &Sprite::ScriptIsEndOfAnimation},
            {"SetLoop", &Sprite::ScriptSetLoop},
            {"GetLoop", &Sprite::ScriptGetLoop},
            {"GoToFirstFrame", &Sprite::ScriptGoToFirstFrame},
            {"GoToLastFrame", &Sprite::ScriptGoToLastFrame},
            {"SetAnimationSpeed", &Sprite::ScriptSetAnimationSpeed},
            {"GetAnimationSpeed", &Sprite::ScriptGetAnimationSpeed},
            {"Play", &Sprite::ScriptPlay},
            {"Stop", &Sprite::ScriptStop},
            {"IsPlaying", &Sprite::ScriptIsPlaying},
            {"Pause", &Sprite::ScriptPause},
            {"IsPaused", &Sprite::ScriptIsPaused},
            {"GetAnimationsCount", &Sprite::ScriptGetAnimationsCount},
            {"SetCurrentAnimationIndex", &Sprite::ScriptSetCurrentAnimationIndex},
            {"GetCurrentAnimationIndex", &Sprite::ScriptGetCurrentAnimationIndex},
            {"SetCurrentAnimationName", &Sprite::ScriptSetCurrentAnimationName},
            {"GetCurrentAnimationName", &Sprite::ScriptGetCurrentAnimationName},
            {"IsInViewport", &Sprite::ScriptIsInViewport},
            {"SetHUDObject", &Sprite::ScriptSetHUDObject},
            {"IsHUDObject", &Sprite::ScriptIsHUDObject},
            {"SetCollisionActorIndex", &Sprite::ScriptSetCollisionActorIndex},
            {"SetVisibleCollisionData", &Sprite::ScriptSetVisibleCollisionData},
            {"GetVisibleCollisionData", &Sprite::ScriptGetVisibleCollisionData},
            {"SetCollisionDataColor", &Sprite::ScriptSetCollisionDataColor},
            {"GetCollisionDataColor", &Sprite::ScriptGetCollisionDataColor},
            {"SetVisibleBoundingRectangle", &Sprite::ScriptSetVisibleBoundingRectangle},
            {"GetVisibleBoundingRectangle", &Sprite::ScriptGetVisibleBoundingRectangle},
            {"SetBoundingRectangleColor", &Sprite::ScriptSetBoundingRectangleColor},
            {"GetBoundingRectangleColor", &Sprite::ScriptGetBoundingRectangleColor},
            {"Clone", &Sprite::ScriptClone},
        }, {GameObjectMethods::kContactRecords});
    return table.data();
}

// "GameObject" names the base class by its registered script name. The method table is requested
// inside the lambda, so it is not built before a Lua state is there to register with.
const ScriptRegistration s_spriteScript([](lua_State* state) {
    RegisterScriptClass(state, "Sprite", SpriteMethodTable(), {"GameObject"});
});

}  // namespace

}  // namespace Ludora
