#pragma once
// Ludora::Sprite: the animated game object. Its drawable is one scene sprite under the object's node;
// with a dynamic collision object its tick keeps the collision frame on the animation frame and
// flips, so the collision shapes follow the picture. It can draw its collision shapes and bounding
// rectangle with line and circle objects of its layer for diagnosis: they are the layer's stored
// objects, which a load gives back to the sprite, and they go when it goes.

#include <cstdint>
#include <vector>

#include "core/Core_File.h"
#include "core/Core_String.h"
#include "engine/Ludora_GameObject.h"
#include "engine/Ludora_SpriteAnimation.h"
#include "math/Math_Color.h"
#include "scene/Engine_Sprite.h"

struct lua_State;

namespace Collision2D {
class DynamicObject;
}

namespace Ludora {

class Circle;
class Layer;
class Line;
class Viewport;

class Sprite : public GameObject {
    LUD_CLASS(Sprite)
public:
    // What the class registry builds: no scene sprite until Load makes one.
    Sprite();
    explicit Sprite(const std::vector<SpriteAnimationPtr>& animations);
    // Copies the scene sprite and the display settings; the copy draws its own diagnostics.
    Sprite(const Sprite& other);
    ~Sprite() override;

    Sprite* Clone() const override;
    void PushToLua(lua_State* state) override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    void NetworkSyncSend(Core::File& file) override;
    void NetworkSyncReceive(Core::File& file) override;
    void Tick(float dt) override;
    void ApplyRenderState(float dt) override;
    // What the sprite drew its diagnostics with goes with it.
    void OnRemoved() override;

    void Play(bool play) { m_sprite->SetPlaying(play); }
    void Pause() { m_sprite->Pause(); }
    bool IsPlaying() const { return m_sprite->IsPlaying(); }
    bool IsPaused() const { return m_sprite->IsPaused(); }
    void SetLoop(bool loop) { m_sprite->SetLoop(loop); }
    bool GetLoop() const { return m_sprite->GetLoop(); }
    // A negative speed is stored as 0.
    void SetAnimationSpeed(float speed) { m_sprite->SetAnimationSpeed(speed < 0.0f ? 0.0f : speed); }
    float GetAnimationSpeed() const { return m_sprite->GetAnimationSpeed(); }
    void GoToFirstFrame() { m_sprite->GoToFirstFrame(false); }
    void GoToLastFrame() { m_sprite->GoToLastFrame(false); }
    bool IsEndOfAnimation() const { return m_sprite->IsEndOfAnimation(); }
    uint32_t GetAnimationsCount() const { return m_sprite->GetAnimationsCount(); }
    Core::String GetCurrentAnimationName() const { return m_sprite->GetCurrentAnimationName(); }
    uint32_t GetCurrentFrameIndex() const { return m_sprite->GetCurrentFrameIndex(); }
    uint32_t GetCurrentAnimationIndex() const { return m_sprite->GetCurrentAnimationIndex(); }
    float GetCurrentFrameDelay() const { return m_sprite->GetCurrentFrame().delay; }
    // 0 for an animation or frame that does not exist.
    float GetFrameDelay(uint32_t animation, uint32_t frame) const;
    uint32_t GetFramesCount(uint32_t animation) const;
    int32_t GetFrameWidth(uint32_t animation) const;
    int32_t GetFrameHeight(uint32_t animation) const;

    // These forward only a change: the current index or name does not restart, even with force.
    void SetCurrentAnimationIndex(uint32_t index, bool force);
    void SetCurrentFrameIndex(uint32_t index, bool force);
    void SetCurrentAnimationName(const Core::String& name, bool force);
    void SetFlipHorizontal(bool flip);
    bool GetFlipHorizontal() const { return m_sprite->GetFlipHorizontal(); }
    void SetFlipVertical(bool flip);
    bool GetFlipVertical() const { return m_sprite->GetFlipVertical(); }

    void SetHUDObject(bool hud) { m_sprite->SetHUDObject(hud); }
    bool IsHUDObject() const { return m_sprite->IsHUDObject(); }
    void SetCollisionActorIndex(int32_t index) { m_collisionActorIndex = index; }
    int32_t GetCollisionActorIndex() const { return m_collisionActorIndex; }

    // False for no viewport or one without a camera; else whether the sprite's box is not wholly
    // outside the camera's view volume. By index: the current level's viewport, false past the end.
    bool IsInViewport(Viewport* viewport);
    bool IsInViewport(int32_t index);

    // Switching a display off destroys what it drew.
    void SetVisibleCollisionData(bool visible);
    bool GetVisibleCollisionData() const { return m_visibleCollisionData; }
    void SetCollisionDataColor(const Math::Color& color) { m_collisionDataColor = color; }
    const Math::Color& GetCollisionDataColor() const { return m_collisionDataColor; }
    void SetVisibleBoundingRectangle(bool visible);
    bool GetVisibleBoundingRectangle() const { return m_visibleBoundingRectangle; }
    void SetBoundingRectangleColor(const Math::Color& color) { m_boundingRectangleColor = color; }
    const Math::Color& GetBoundingRectangleColor() const { return m_boundingRectangleColor; }
    const std::vector<Core::SmartPointer<Line>>& GetCollisionLines() const { return m_collisionLines; }
    const std::vector<Core::SmartPointer<Circle>>& GetCollisionCircles() const { return m_collisionCircles; }
    int32_t GetDrawnLineCount() const { return m_drawnLineCount; }
    int32_t GetDrawnCircleCount() const { return m_drawnCircleCount; }
    Line* GetBoundingRectangleLine(int edge) const { return edge >= 0 && edge < 4 ? m_rectangleLines[edge].Get() : nullptr; }

    const Engine::SpritePtr& GetEngineSprite() const { return m_sprite; }

    // The sprite of that id in the current level's layers, null when there is none.
    static Sprite* FindSpriteById(int32_t id);

    // After a load, once its form has been taken: the lines of the layer that draw a bounding
    // rectangle, which no stored field names, go back to the layer's sprites that show one (one
    // whose lines stand at its own depth first), and those no sprite takes are destroyed.
    static void TakeBackBoundingRectangles(Layer& layer);

    // ---- Script methods of the class "Sprite" beyond those of "GameObject" (arguments from stack
    // position 1 on; the animation methods do nothing for a sprite without its scene sprite).
    int ScriptSetFlipHorizontal(lua_State* state);
    int ScriptGetFlipHorizontal(lua_State* state);
    int ScriptSetFlipVertical(lua_State* state);
    int ScriptGetFlipVertical(lua_State* state);
    int ScriptGetCurrentFrameDelay(lua_State* state);
    int ScriptGetFrameDelay(lua_State* state);
    int ScriptGetFramesCount(lua_State* state);
    int ScriptGetFrameWidth(lua_State* state);
    int ScriptGetFrameHeight(lua_State* state);
    int ScriptSetCurrentFrameIndex(lua_State* state);
    int ScriptGetCurrentFrameIndex(lua_State* state);
    int ScriptIsEndOfAnimation(lua_State* state);
    int ScriptSetLoop(lua_State* state);
    int ScriptGetLoop(lua_State* state);
    int ScriptGoToFirstFrame(lua_State* state);
    int ScriptGoToLastFrame(lua_State* state);
    int ScriptSetAnimationSpeed(lua_State* state);
    int ScriptGetAnimationSpeed(lua_State* state);
    int ScriptPlay(lua_State* state);
    int ScriptStop(lua_State* state);
    int ScriptIsPlaying(lua_State* state);
    int ScriptPause(lua_State* state);
    int ScriptIsPaused(lua_State* state);
    int ScriptGetAnimationsCount(lua_State* state);
    int ScriptSetCurrentAnimationIndex(lua_State* state);
    int ScriptGetCurrentAnimationIndex(lua_State* state);
    int ScriptSetCurrentAnimationName(lua_State* state);
    int ScriptGetCurrentAnimationName(lua_State* state);
    int ScriptIsInViewport(lua_State* state);
    int ScriptSetHUDObject(lua_State* state);
    int ScriptIsHUDObject(lua_State* state);
    int ScriptSetCollisionActorIndex(lua_State* state);
    int ScriptSetVisibleCollisionData(lua_State* state);
    int ScriptGetVisibleCollisionData(lua_State* state);
    int ScriptSetCollisionDataColor(lua_State* state);
    int ScriptGetCollisionDataColor(lua_State* state);
    int ScriptSetVisibleBoundingRectangle(lua_State* state);
    int ScriptGetVisibleBoundingRectangle(lua_State* state);
    int ScriptSetBoundingRectangleColor(lua_State* state);
    int ScriptGetBoundingRectangleColor(lua_State* state);
    // ---- End of the script methods of "Sprite".

private:
    Collision2D::DynamicObject* GetDynamicObject() const;
    void AttachSprite(Engine::Sprite* sprite);
    void DrawCollisionData();
    void DrawShapes(Collision2D::DynamicObject& object);
    void DrawBoundingRectangle(Collision2D::DynamicObject& object);
    Line* MakeLine(const Math::Point2D& a, const Math::Point2D& b, const Math::Color& color);
    void DestroyShapes();
    void DestroyBoundingRectangle();
    // The scene sprite's part of the stored form: its animations and how it plays them.
    struct StoredPlay;
    // The stored fields after the game object's, in stream order, walked by Save, Load and the copy
    // constructor (core/Core_StoredFields.h); the copy leaves the uncopied ones.
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk, StoredPlay& play);
    // A new scene sprite that plays as the stored form says, and then the collision data of the
    // stored collision actor.
    void TakeStoredPlay(const StoredPlay& play);
    void AttachStoredCollisionData();

    Engine::SpritePtr m_sprite;
    int32_t m_collisionActorIndex = -1;
    // The layer holds these objects too; the handles keep one that something else destroyed (or one
    // a stored form named that no layer took) from dangling here.
    std::vector<Core::SmartPointer<Line>> m_collisionLines;
    std::vector<Core::SmartPointer<Circle>> m_collisionCircles;
    int32_t m_drawnLineCount = 0;
    int32_t m_drawnCircleCount = 0;
    bool m_visibleCollisionData = false;
    Core::SmartPointer<Line> m_rectangleLines[4];
    bool m_visibleBoundingRectangle = false;
    Math::Color m_collisionDataColor{0.0f, 0.0f, 0.0f, 1.0f};
    Math::Color m_boundingRectangleColor{0.0f, 0.0f, 0.0f, 1.0f};
};

using SpritePtr = Core::SmartPointer<Sprite>;

}  // namespace Ludora
