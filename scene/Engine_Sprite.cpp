/*
 * Plays frame animations cut from a texture sheet and queues the current frame as a textured quad.
 * Update advances a timer that steps the frame index; Submit then builds one matrix that sizes and
 * places the quad and another that picks the frame's cell from the sheet. Animation and frame
 * indices can come from a stream, so the methods check them where they use them rather than rely
 * on them. Saving and loading walk the same field list, which keeps both in one order.
 */
#include "scene/Engine_Sprite.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Core_Path.h"
#include "scene/Renderer_RenderQueue.h"

namespace Engine {

namespace {

// Not owned: each SpriteAnimation load reads through this pointer, so the string must live as long
// as animations are loaded.
const Core::String* g_basePath = nullptr;

// Stream bounds: an animation of more frames, or a sprite of more animations, is damage.
constexpr int32_t kMaximumFrames = 1 << 16;
constexpr int32_t kMaximumAnimations = 1 << 12;
constexpr int32_t kFrameRecordSize = 12;

} // namespace

// ---- SpriteAnimation ---------------------------------------------------------------------------

LUD_REGISTER_CLASS(SpriteAnimation, "Engine::SpriteAnimation");

// The loop end is the index of the last frame, not a count: 7 for eight frames, and 0 for an empty
// list.
SpriteAnimation::SpriteAnimation(const Renderer::TexturePtr& texture, int32_t frameWidth, int32_t frameHeight,
                                 const std::vector<Frame>& frames)
    : m_frames(frames), m_texture(texture),
      m_loopEnd(frames.empty() ? 0 : static_cast<int32_t>(frames.size()) - 1), m_frameWidth(frameWidth),
      m_frameHeight(frameHeight)
{
}

void SpriteAnimation::SetBasePathSource(const Core::String* basePath) { g_basePath = basePath; }

// The order here is the stream format, so moving a field makes existing streams unreadable. The
// texture travels as a name, which the caller supplies or resolves.
template <class Self, class Walker>
bool SpriteAnimation::WalkStored(Self& o, Walker& walk, Core::String& textureName)
{
    return walk(Core::CountedList(o.m_frames, kMaximumFrames, kFrameRecordSize)) && walk(o.m_name) &&
           walk(textureName) && walk(o.m_loopStart) && walk(o.m_loopEnd) && walk(o.m_frameWidth) &&
           walk(o.m_frameHeight);
}

// Only the file name is written, without its folder; Load puts the current base path in front
// again.
void SpriteAnimation::Save(Core::File& file)
{
    Core::String textureName = m_texture ? Core::GetFileName(m_texture->GetFileName()) : Core::String();
    StrictWriter writer(file);
    WalkStored(*this, writer, textureName);
}

// The fields are staged first, so a stream that fails partway leaves the animation unchanged.
void SpriteAnimation::Load(Core::File& file)
{
    Core::String textureName;
    StrictStager staged(file);
    if (!WalkStored(*this, staged, textureName)) return;
    staged.Commit();
    // The stored name is reduced to a bare name: it never reaches outside the texture folder.
    const Core::String bare = Core::GetFileName(textureName);
    // A name that does not pass leaves m_texture as it was, although the other fields are already
    // set.
    if (Core::IsBareName(bare.View())) {
        const Core::String base = g_basePath ? *g_basePath : Core::String();
        m_texture = Renderer::GetTexture(base + "\\" + bare, true);
    }
}

// ---- Sprite ------------------------------------------------------------------------------------

LUD_REGISTER_CLASS(Sprite, "Engine::Sprite");

Sprite::Sprite() : m_modulation(0.0f, 0.0f, 0.0f, 1.0f) {}

// The box is one unit wide and high because BuildQuadMatrix scales it by the frame size: a 64 by
// 32 frame gives a box of 64 by 32 around the sprite's origin.
Sprite::Sprite(const std::vector<SpriteAnimationPtr>& animations) : m_animations(animations)
{
    Math::Box box;
    static constexpr float kCorner[8][3] = {{0.5f, 0.5f, 0.0f},   {-0.5f, 0.5f, 0.0f},   {-0.5f, 0.5f, -1.0f},
                                            {0.5f, 0.5f, -1.0f},  {0.5f, -0.5f, 0.0f},   {-0.5f, -0.5f, 0.0f},
                                            {-0.5f, -0.5f, -1.0f}, {0.5f, -0.5f, -1.0f}};
    for (int i = 0; i < 8; ++i) box.corners[i] = Math::Vector3D(kCorner[i][0], kCorner[i][1], kCorner[i][2]);
    m_boundingVolume.SetLocalBox(box);
}

Sprite* Sprite::Clone() const { return LUD_NEW Sprite(*this); }

template <class Self, class Walker>
bool Sprite::WalkStored(Self& o, Walker& walk)
{
    return walk(Core::CountedList(o.m_animations, kMaximumAnimations, 1)) && walk(o.m_modulation) &&
           walk(o.m_opacity) && walk(o.m_frameTimer) && walk(o.m_speed) && walk(o.m_currentFrame) &&
           walk(o.m_currentAnimation) && walk(o.m_endOfAnimation) && walk(o.m_loop) && walk(o.m_playing) &&
           walk(o.m_paused) && walk(o.m_flipHorizontal) && walk(o.m_flipVertical);
}

// The node's part goes first, since LoadStored reads it before the sprite's own fields.
void Sprite::Save(Core::File& file)
{
    Node::Save(file);
    StrictWriter writer(file);
    WalkStored(*this, writer);
}

// Node and sprite fields are committed together, so a bad sprite part leaves the node's fields
// untouched too.
void Sprite::Load(Core::File& file)
{
    // A stored animation that is no animation fails the stream.
    LoadStored<StrictStager>(file, [this](StrictStager& staged) { return WalkStored(*this, staged); });
}

SpriteAnimation* Sprite::Current() const
{
    // Stored indices come from streams too: an index past the list means no animation.
    if (m_currentAnimation >= m_animations.size()) return nullptr;
    // The entry itself can be null, so callers have to test the result even for a valid index.
    return m_animations[m_currentAnimation].Get();
}

void Sprite::SetPlaying(bool play)
{
    if (play) {
        // Playing again after a one-shot animation has ended starts over at frame 0, while a
        // paused sprite goes on from the frame it stopped at.
        if (!m_playing && !m_paused && m_endOfAnimation) m_currentFrame = 0;
        m_playing = true;
        m_paused = false;
    } else {
        // Stopping rewinds to the first frame, unlike Pause, which keeps both frame and timer.
        m_playing = false;
        m_paused = false;
        m_currentFrame = 0;
    }
}

void Sprite::Pause()
{
    m_playing = false;
    m_paused = true;
}

// An index past the end is ignored. Choosing the frame already shown lets its timer run on unless
// forced, but still clears the end flag.
void Sprite::SetCurrentFrameIndex(uint32_t index, bool force)
{
    const SpriteAnimation* animation = Current();
    if (!animation || index >= animation->GetFramesCount()) return;
    if (force || index != m_currentFrame) {
        m_currentFrame = index;
        m_frameTimer = 0.0f;
    }
    m_endOfAnimation = false;
}

void Sprite::GoToFirstFrame(bool force)
{
    const SpriteAnimation* animation = Current();
    if (!animation || animation->GetFramesCount() == 0) return;
    SetCurrentFrameIndex(0, force);
}

void Sprite::GoToLastFrame(bool force)
{
    const SpriteAnimation* animation = Current();
    if (!animation || animation->GetFramesCount() == 0) return;
    SetCurrentFrameIndex(animation->GetFramesCount() - 1, force);
}

// Switching restarts at frame 0 and leaves the playing state alone. If the new entry is null or
// has no frames, the old frame index and timer stay.
void Sprite::SetCurrentAnimationIndex(uint32_t index, bool force)
{
    if (index >= m_animations.size()) return;
    if (!force && index == m_currentAnimation) return;
    m_currentAnimation = index;
    if (m_animations[index] && m_animations[index]->GetFramesCount() > 0) {
        m_endOfAnimation = false;
        m_frameTimer = 0.0f;
        m_currentFrame = 0;
    }
}

// The first animation with the name wins. An unknown name leaves index at 0 and so selects the
// first animation.
void Sprite::SetCurrentAnimationName(const Core::String& name, bool force)
{
    uint32_t index = 0;
    for (uint32_t i = 0; i < m_animations.size(); ++i) {
        if (m_animations[i] && m_animations[i]->GetName() == name) {
            index = i;
            break;
        }
    }
    SetCurrentAnimationIndex(index, force);
}

Core::String Sprite::GetCurrentAnimationName() const
{
    const SpriteAnimation* animation = Current();
    return animation ? animation->GetName() : Core::String();
}

SpriteAnimationPtr Sprite::GetAnimation(uint32_t index) const
{
    return index < m_animations.size() ? m_animations[index] : SpriteAnimationPtr();
}

SpriteAnimationPtr Sprite::GetCurrentAnimation() const { return SpriteAnimationPtr(Current()); }

SpriteAnimation::Frame Sprite::GetCurrentFrame() const
{
    const SpriteAnimation* animation = Current();
    if (!animation || m_currentFrame >= animation->GetFramesCount()) return SpriteAnimation::Frame();
    return animation->GetFrame(m_currentFrame);
}

// Advances by at most one frame per call. With a delay of 0.1 and a step of 0.25 the frame moves
// on once and the timer restarts at zero, dropping the remaining 0.15.
void Sprite::Animate(float seconds)
{
    const SpriteAnimation* animation = Current();
    if (!animation || animation->GetFramesCount() == 0) return;
    const float step = m_speed * seconds;
    if (!m_playing) return;
    // Cleared on each playing step, so for a looping animation the flag is true only from the step
    // that wrapped until the next one.
    m_endOfAnimation = false;
    m_frameTimer += step;
    // A frame index beyond the list (set through a stream) wraps like the end of the animation.
    const float delay = m_currentFrame < animation->GetFramesCount() ? animation->GetFrame(m_currentFrame).delay : 0.0f;
    // The timer has to pass the delay; reaching it exactly keeps the frame for another step.
    if (!(delay < m_frameTimer)) return;
    m_frameTimer = 0.0f;
    m_currentFrame += 1;
    const uint32_t count = animation->GetFramesCount();
    uint32_t limit;
    uint32_t wrap;
    if (m_loop) {
        // The loop end is inclusive. With a loop from 2 to 5 the limit is 6: stepping on from
        // frame 5 gives 6, which wraps to 2. Frames 0 and 1 then play only as a lead-in.
        limit = static_cast<uint32_t>(animation->GetLoopEndingFrame()) + 1u;
        wrap = static_cast<uint32_t>(animation->GetLoopStartingFrame());
    } else {
        limit = count;
        // Without looping the last frame stays on show: of four frames, stepping on from 3 gives
        // 4, which goes back to 3, raises the end flag and stops playing. The last frame has had
        // its full delay by then.
        wrap = count - 1;
    }
    if (m_currentFrame >= limit) {
        m_currentFrame = wrap;
        m_endOfAnimation = true;
        if (!m_loop) m_playing = false;
    }
}

// The scale acts before the parent's transformation, so flipping mirrors the quad about its own
// centre and not about the parent's axes. Without an animation the quad shrinks to nothing.
Math::Matrix4 Sprite::BuildQuadMatrix(const Math::Matrix4& parentWorld) const
{
    const SpriteAnimation* animation = Current();
    const float w = animation ? static_cast<float>(animation->GetFrameWidth()) : 0.0f;
    const float h = animation ? static_cast<float>(animation->GetFrameHeight()) : 0.0f;
    const float sx = m_flipHorizontal ? -1.0f : 1.0f;
    const float sy = m_flipVertical ? -1.0f : 1.0f;
    return parentWorld * Math::Matrix4::Scale(sx * w, sy * h, 1.0f);
}

// Maps texture coordinates from 0 to 1 onto one cell. For a 256 by 128 sheet with 64 by 32 cells,
// column 1 of row 0 gives a scale of 0.25 both ways and an offset of 0.25 and (128 - 32) / 128 =
// 0.75, so v runs from 0.75 to 1, the top row.
Math::Matrix4 Sprite::BuildTextureMatrix() const
{
    const SpriteAnimation* animation = Current();
    if (!animation || !animation->GetTexture()) return Math::Matrix4();
    const SpriteAnimation::Frame frame = GetCurrentFrame();
    // Only the low eight bits select a cell.
    const int32_t c = frame.column & 0xFF;
    const int32_t r = frame.row & 0xFF;
    const double tw = animation->GetTexture()->GetWidth();
    const double th = animation->GetTexture()->GetHeight();
    // A texture that reports no size gives zero here instead of a division by zero.
    const float us = tw != 0.0 ? static_cast<float>(animation->GetFrameWidth() / tw) : 0.0f;
    const float vs = th != 0.0 ? static_cast<float>(animation->GetFrameHeight() / th) : 0.0f;
    // Pictures are stored bottom row first (v = 0 is the picture's bottom edge), while a sheet's rows
    // of cells count from its top: row r lies r + 1 cells below the top.
    const float top = th != 0.0 ? static_cast<float>((th - (r + 1.0) * animation->GetFrameHeight()) / th) : 0.0f;
    const Math::Matrix4 t = Math::Matrix4::Translation(static_cast<float>(c) * us, top, 0.0f);
    return t * Math::Matrix4::Scale(us, vs, 1.0f);
}

// Uses the matrix the quad is drawn with, so the box follows the frame size, but takes the
// parent's transformation through the virtual call instead of its stored matrix.
void Sprite::GetWorldBoundingVolume(Math::Box& out)
{
    Math::Matrix4 parentWorld;
    if (m_parent) m_parent->GetWorldTransformation(parentWorld);
    m_boundingVolume.Transform(BuildQuadMatrix(parentWorld));
    out = m_boundingVolume.GetBox();
}

void Sprite::Update(float seconds)
{
    // The callback comes first, so an animation or frame it selects is what this step advances.
    RunUpdateCallback(seconds);
    Animate(seconds);
}

void Sprite::Submit()
{
    if (!m_visible) return;
    const Math::Matrix4 quad = BuildQuadMatrix(ParentWorld());
    // HUD objects skip the view test and are queued whenever they are visible.
    if (!m_hudObject) {
        m_boundingVolume.Transform(quad);
        if (IsOutsideView(m_boundingVolume.GetBox())) return;
    }
    Renderer::RenderQueue* queue = Renderer::RenderQueue::Get();
    if (!queue) return;
    Renderer::RenderItem item;
    item.world = quad;
    item.textureMatrix = BuildTextureMatrix();
    // Opacity is kept apart from the modulation colour, whose own alpha is not used here.
    item.color = Math::Color(m_modulation.r, m_modulation.g, m_modulation.b, m_opacity);
    const SpriteAnimation* animation = Current();
    if (animation) item.texture = animation->GetTexture();
    item.partIndex = 0;
    item.primitiveType = Renderer::kTriangles;
    // The item gets no mesh; this flag marks it as a quad whose shape comes from the world matrix
    // alone.
    item.quad = true;
    item.hudObject = m_hudObject;
    queue->AddRenderItem(item);
}

} // namespace Engine
