#pragma once
// Ludora::SpriteAnimation: one animation of a sprite as equal frames cut from one image of columns by
// rows cells, each frame shown for its own delay; builds the scene animation the sprite node plays.

#include <cstdint>
#include <vector>

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "scene/Engine_Sprite.h"

struct lua_State;

namespace Ludora {

class SpriteAnimation : public Core::Object {
public:
    using Frame = Engine::SpriteAnimation::Frame;

    // Frame k of the delays lies at column k mod columns, row k div columns; the frame size is the
    // texture size divided by columns and rows (the remainder is dropped).
    SpriteAnimation(const Core::String& texturePath, int32_t columns, int32_t rows, const std::vector<float>& delays);
    ~SpriteAnimation() override;

    void PushToLua(lua_State* state) override;

    // Renames the scene animation too: sprites find their animations by these names.
    void SetName(const Core::String& name);
    const Core::String& GetName() const { return m_name; }
    const Core::String& GetTextureName() const { return m_textureName; }
    int32_t GetFrameWidth() const { return m_frameWidth; }
    int32_t GetFrameHeight() const { return m_frameHeight; }
    const std::vector<Frame>& GetFrames() const { return m_frames; }
    const Engine::SpriteAnimationPtr& GetEngineAnimation() const { return m_animation; }

    int ScriptSetName(lua_State* state);
    int ScriptGetName(lua_State* state);
    int ScriptGetFrameWidth(lua_State* state);
    int ScriptGetFrameHeight(lua_State* state);
    int ScriptGetFramesCount(lua_State* state);
    int ScriptGetFrameDelay(lua_State* state);
    int ScriptSetLoopStartingFrame(lua_State* state);
    int ScriptGetLoopStartingFrame(lua_State* state);
    int ScriptSetLoopEndingFrame(lua_State* state);
    int ScriptGetLoopEndingFrame(lua_State* state);

private:
    Engine::SpriteAnimationPtr m_animation;
    std::vector<Frame> m_frames;
    Core::String m_textureName;
    Core::String m_name;
    int32_t m_frameWidth = 0;
    int32_t m_frameHeight = 0;
    uint32_t m_loopStart = 0;
    uint32_t m_loopEnd = 0;
};

using SpriteAnimationPtr = Core::SmartPointer<SpriteAnimation>;

}  // namespace Ludora
