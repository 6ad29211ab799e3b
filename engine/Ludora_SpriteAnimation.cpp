/*
 * Cuts one texture into a grid of equal cells, pairs the cells with a list of delays, and exposes
 * the resulting animation to Lua scripts. The constructor does all the building and ends by
 * creating the scene animation from the texture, the cell size and the frames. Later changes to
 * the name and the loop bounds are written twice, to the member here and to the scene animation.
 * The script getters read the scene animation first and fall back on the member, or on 0, when
 * there is none.
 */
#include "engine/Ludora_SpriteAnimation.h"

#include <lua5.1/lua.hpp>

#include "core/Core_Memory.h"
#include "render/Renderer_ITexture.h"
#include "script/Lua_ScriptArguments.h"
#include "script/Lua_ScriptClass.h"

namespace Ludora {

namespace {

using ScriptArgs::Args, ScriptArgs::PushNumber, ScriptArgs::PushString;

// "SetName" stands twice in the table the scripts were written against.
const ScriptMethod<SpriteAnimation> kSpriteAnimationMethods[] = {
    {"SetName", &SpriteAnimation::ScriptSetName},
    {"SetName", &SpriteAnimation::ScriptSetName},
    {"GetName", &SpriteAnimation::ScriptGetName},
    {"GetFrameWidth", &SpriteAnimation::ScriptGetFrameWidth},
    {"GetFrameHeight", &SpriteAnimation::ScriptGetFrameHeight},
    {"GetFramesCount", &SpriteAnimation::ScriptGetFramesCount},
    {"GetFrameDelay", &SpriteAnimation::ScriptGetFrameDelay},
    {"SetLoopStartingFrame", &SpriteAnimation::ScriptSetLoopStartingFrame},
    {"GetLoopStartingFrame", &SpriteAnimation::ScriptGetLoopStartingFrame},
    {"SetLoopEndingFrame", &SpriteAnimation::ScriptSetLoopEndingFrame},
    {"GetLoopEndingFrame", &SpriteAnimation::ScriptGetLoopEndingFrame},
    {nullptr, nullptr},
};

// The lambda captures nothing and only runs when it is given a Lua state. The empty last argument
// is where the class "Sprite" passes its base "GameObject"; this class names none.
ScriptRegistration s_spriteAnimationScript([](lua_State* state) {
    RegisterScriptClass(state, "SpriteAnimation", kSpriteAnimationMethods, {});
});

}  // namespace

SpriteAnimation::SpriteAnimation(const Core::String& texturePath, int32_t columns, int32_t rows,
                                 const std::vector<float>& delays) {
    // A grid of no columns or rows has no cells; one keeps the division defined.
    if (columns < 1) columns = 1;
    if (rows < 1) rows = 1;
    // The size must be read from the texture before any frame can be described, so it is fetched
    // first.
    Renderer::TexturePtr texture = Renderer::GetTexture(texturePath, true);
    // A texture 100 wide in 3 columns gives frames 33 wide, and the last pixel column belongs to
    // no frame.
    m_frameWidth = texture->GetWidth() / columns;
    m_frameHeight = texture->GetHeight() / rows;
    m_frames.reserve(delays.size());
    // The number of delays, not columns times rows, sets the number of frames. With 4 columns, k =
    // 6 lies at column 2, row 1.
    for (size_t k = 0; k < delays.size(); ++k) {
        const auto index = static_cast<int32_t>(k);
        m_frames.push_back(Frame{index % columns, index / columns, delays[k]});
    }
    // This keeps the name the texture reports, which need not be spelled like the path passed in.
    m_textureName = texture->GetFileName();
    m_animation = LUD_NEW Engine::SpriteAnimation(texture, m_frameWidth, m_frameHeight, m_frames);
}

SpriteAnimation::~SpriteAnimation() = default;

// The class name must be the one registered above, so that scripts find these methods on the
// object.
void SpriteAnimation::PushToLua(lua_State* state) {
    Core::PushObjectToLua(state, this, "SpriteAnimation");
}

void SpriteAnimation::SetName(const Core::String& name) {
    m_name = name;
    if (m_animation) m_animation->SetName(name);
}

// A call without arguments leaves the name as it is; a value that is neither string nor number
// raises a Lua error.
int SpriteAnimation::ScriptSetName(lua_State* state) {
    if (Args(state) < 1) return 0;
    SetName(luaL_checkstring(state, 1));
    return 0;
}

int SpriteAnimation::ScriptGetName(lua_State* state) {
    return PushString(state, m_animation ? m_animation->GetName() : m_name);
}

int SpriteAnimation::ScriptGetFrameWidth(lua_State* state) {
    return PushNumber(state, m_animation ? m_animation->GetFrameWidth() : 0);
}

int SpriteAnimation::ScriptGetFrameHeight(lua_State* state) {
    return PushNumber(state, m_animation ? m_animation->GetFrameHeight() : 0);
}

int SpriteAnimation::ScriptGetFramesCount(lua_State* state) {
    return PushNumber(state, m_animation ? m_animation->GetFramesCount() : 0);
}

// With 4 frames, index 3 returns its delay while 4 and -1 return 0; a call without arguments
// returns no value at all.
int SpriteAnimation::ScriptGetFrameDelay(lua_State* state) {
    if (Args(state) < 1) return 0;
    const lua_Integer index = luaL_checkinteger(state, 1);
    // An index from a script is bounded: a frame that does not exist has no delay.
    float delay = 0.0f;
    // The comparison is made in 64 bits before the index is narrowed. Where lua_Integer is that
    // wide, 4294967296 would otherwise narrow to 0 and name the first frame.
    if (m_animation && index >= 0 && static_cast<uint64_t>(index) < m_animation->GetFramesCount())
        delay = m_animation->GetFrame(static_cast<uint32_t>(index)).delay;
    return PushNumber(state, delay);
}

int SpriteAnimation::ScriptSetLoopStartingFrame(lua_State* state) {
    if (Args(state) < 1) return 0;
    m_loopStart = static_cast<uint32_t>(luaL_checkinteger(state, 1));
    if (m_animation) m_animation->SetLoopStartingFrame(static_cast<int32_t>(m_loopStart));
    return 0;
}

// The casts give both branches the type lua_Number, so neither is converted to the other's integer
// type.
int SpriteAnimation::ScriptGetLoopStartingFrame(lua_State* state) {
    return PushNumber(state, m_animation ? static_cast<lua_Number>(m_animation->GetLoopStartingFrame())
                                         : static_cast<lua_Number>(m_loopStart));
}

int SpriteAnimation::ScriptSetLoopEndingFrame(lua_State* state) {
    if (Args(state) < 1) return 0;
    m_loopEnd = static_cast<uint32_t>(luaL_checkinteger(state, 1));
    if (m_animation) m_animation->SetLoopEndingFrame(static_cast<int32_t>(m_loopEnd));
    return 0;
}

int SpriteAnimation::ScriptGetLoopEndingFrame(lua_State* state) {
    return PushNumber(state, m_animation ? static_cast<lua_Number>(m_animation->GetLoopEndingFrame())
                                         : static_cast<lua_Number>(m_loopEnd));
}

}  // namespace Ludora
