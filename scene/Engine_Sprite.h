#pragma once
// Engine::SpriteAnimation: frames cut from one texture on a grid of frame-sized cells, each shown
// for its own delay, with a loop window.
// Engine::Sprite: the drawable leaf behind every animated game object: a textured quad the size of
// one frame, placed by its parent, mirrored by two flip flags, tinted, and stepped through the
// frames of its current animation.

#include <cstdint>
#include <vector>

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "math/Math_Box.h"
#include "math/Math_Color.h"
#include "math/Math_Matrix4.h"
#include "render/Renderer_ITexture.h"
#include "scene/Engine_Node.h"

namespace Engine {

class SpriteAnimation : public Core::Object {
    LUD_CLASS(SpriteAnimation)
public:
    struct Frame {
        int32_t column = 0;
        int32_t row = 0;
        float delay = 0.0f;

        // The stored form, in stream order (core/Core_StoredFields.h).
        template <class Self, class Walker>
        static bool WalkStored(Self& o, Walker& walk)
        {
            return walk(o.column) && walk(o.row) && walk(o.delay);
        }
    };

    SpriteAnimation() = default;
    SpriteAnimation(const Renderer::TexturePtr& texture, int32_t frameWidth, int32_t frameHeight,
                    const std::vector<Frame>& frames);

    void Save(Core::File& file) override;
    void Load(Core::File& file) override;

    void SetName(const Core::String& name) { m_name = name; }
    const Core::String& GetName() const { return m_name; }
    int32_t GetFrameWidth() const { return m_frameWidth; }
    int32_t GetFrameHeight() const { return m_frameHeight; }
    void SetLoopStartingFrame(int32_t frame) { m_loopStart = frame; }
    int32_t GetLoopStartingFrame() const { return m_loopStart; }
    void SetLoopEndingFrame(int32_t frame) { m_loopEnd = frame; }
    int32_t GetLoopEndingFrame() const { return m_loopEnd; }
    uint32_t GetFramesCount() const { return static_cast<uint32_t>(m_frames.size()); }
    const Frame& GetFrame(uint32_t index) const { return m_frames[index]; }
    const Renderer::TexturePtr& GetTexture() const { return m_texture; }

    // The folder a loaded animation's texture name is resolved in ("" + "\" + name when unset).
    // The rendering application hands its base-path string here.
    static void SetBasePathSource(const Core::String* basePath);

private:
    // The stored fields in stream order, walked by Save and Load (core/Core_StoredFields.h);
    // `textureName` is the texture's bare name.
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk, Core::String& textureName);

    std::vector<Frame> m_frames;
    Core::String m_name;
    Renderer::TexturePtr m_texture;
    int32_t m_loopStart = 0;
    int32_t m_loopEnd = 0;
    int32_t m_frameWidth = 0;
    int32_t m_frameHeight = 0;
};

using SpriteAnimationPtr = Core::SmartPointer<SpriteAnimation>;

class Sprite : public Node {
    LUD_CLASS(Sprite)
public:
    // What the class registry builds before Load: no animations, black modulation.
    Sprite();
    explicit Sprite(const std::vector<SpriteAnimationPtr>& animations);
    Sprite(const Sprite& other) = default;
    Sprite* Clone() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;

    void SetLoop(bool loop) { m_loop = loop; }
    bool GetLoop() const { return m_loop; }
    void SetAnimationSpeed(float speed) { m_speed = speed; }
    float GetAnimationSpeed() const { return m_speed; }
    void SetFlipHorizontal(bool flip) { m_flipHorizontal = flip; }
    bool GetFlipHorizontal() const { return m_flipHorizontal; }
    void SetFlipVertical(bool flip) { m_flipVertical = flip; }
    bool GetFlipVertical() const { return m_flipVertical; }
    void SetOpacity(float opacity) { m_opacity = opacity; }
    float GetOpacity() const { return m_opacity; }
    void SetModulationColor(const Math::Color& color) { m_modulation = color; }
    const Math::Color& GetModulationColor() const { return m_modulation; }
    bool IsPlaying() const { return m_playing; }
    bool IsPaused() const { return m_paused; }
    bool IsEndOfAnimation() const { return m_endOfAnimation; }
    uint32_t GetCurrentFrameIndex() const { return m_currentFrame; }
    uint32_t GetCurrentAnimationIndex() const { return m_currentAnimation; }
    uint32_t GetAnimationsCount() const { return static_cast<uint32_t>(m_animations.size()); }
    float GetFrameTimer() const { return m_frameTimer; }

    void SetPlaying(bool play);
    void Pause();
    void SetCurrentFrameIndex(uint32_t index, bool force);
    void GoToFirstFrame(bool force);
    void GoToLastFrame(bool force);
    void SetCurrentAnimationIndex(uint32_t index, bool force);
    void SetCurrentAnimationName(const Core::String& name, bool force);
    Core::String GetCurrentAnimationName() const;
    SpriteAnimationPtr GetAnimation(uint32_t index) const;
    SpriteAnimationPtr GetCurrentAnimation() const;
    // The current frame record (a zero record when the animation has none).
    SpriteAnimation::Frame GetCurrentFrame() const;

    // One step of the frame clock: at most one frame advances per call.
    void Animate(float seconds);
    // The box the sprite would be culled with, from its parent's up-to-date transformation.
    void GetWorldBoundingVolume(Math::Box& out);
    // The quad's placement for a parent world transformation; identity scale without animation.
    Math::Matrix4 BuildQuadMatrix(const Math::Matrix4& parentWorld) const;
    Math::Matrix4 BuildTextureMatrix() const;

    void Update(float seconds) override;
    // Drawn at its parent's world transformation: it keeps none of its own.
    void UpdateWorld() override {}
    void Draw(const Math::Frustum& frustum) override { (void)frustum; Submit(); }
    void SubmitTree() override { Submit(); }
    void Submit() override;

private:
    SpriteAnimation* Current() const;
    // The stored fields after the node's, in stream order, walked by Save and Load
    // (core/Core_StoredFields.h).
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk);

    std::vector<SpriteAnimationPtr> m_animations;
    Math::Color m_modulation{1.0f, 1.0f, 1.0f, 1.0f};
    float m_opacity = 1.0f;
    float m_frameTimer = 0.0f;
    float m_speed = 1.0f;
    uint32_t m_currentFrame = 0;
    uint32_t m_currentAnimation = 0;
    bool m_endOfAnimation = false;
    bool m_loop = true;
    bool m_playing = false;
    bool m_paused = false;
    bool m_flipHorizontal = false;
    bool m_flipVertical = false;
};

using SpritePtr = Core::SmartPointer<Sprite>;

} // namespace Engine
