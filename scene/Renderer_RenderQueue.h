#pragma once
// Renderer::RenderQueue: where every drawable of a frame ends up before it reaches the renderer.
// Nodes hand it RenderItem records while a view is drawn; it splits them into opaque, blended and
// heads-up-display lists, takes the viewport's background as a screen quad and the GUI's screen
// objects, and draws everything in a fixed order of passes. The queue constructed last is the
// current one (Get), through which nodes, viewports and the GUI reach it.
// Renderer::RenderItem: one drawable's record: matrices, colour, effect, geometry and routing flags.

#include <cstdint>
#include <vector>

#include "core/Core_SmartPointer.h"
#include "math/Math_Color.h"
#include "math/Math_Matrix4.h"
#include "render/Engine_Mesh.h"
#include "render/Renderer_Effect.h"
#include "render/Renderer_IRenderer.h"
#include "render/Renderer_ITexture.h"
#include "scene/Engine_ScreenObject.h"

namespace Engine {
class Camera;
}

namespace Renderer {

struct RenderItem {
    Math::Matrix4 world;
    Math::Matrix4 textureMatrix;
    Math::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    EffectPtr effect;
    Engine::MeshPtr mesh;
    TexturePtr texture;
    int32_t primitiveType = kTriangles;
    // x, y, z per vertex for items without a mesh; the submitter keeps it valid until drawn.
    const float* vertexArray = nullptr;
    float depth = 0.0f;
    // The place of the item among those the queue received since its lists were last emptied: items of
    // equal depth draw in the order the scene handed them over.
    uint32_t arrival = 0;
    int32_t partIndex = -1;
    int32_t vertexCount = 0;
    int32_t sourceBlend = 6;
    int32_t destinationBlend = 7;
    bool quad = false;
    bool hudObject = false;
    bool particle = false;
};

class RenderQueue {
public:
    RenderQueue();
    ~RenderQueue();
    RenderQueue(const RenderQueue&) = delete;
    RenderQueue& operator=(const RenderQueue&) = delete;

    // The queue constructed last (null when it has been destroyed).
    static RenderQueue* Get();

    // Not counted: the owner keeps the renderer alive (held by a counted handle) while the queue
    // draws, since the meshes are handed counted handles of it.
    void SetRenderer(IRenderer* renderer) { m_renderer = renderer; }
    IRenderer* GetRenderer() const { return m_renderer; }
    void SetCamera(Core::SmartPointer<Engine::Camera> camera);

    // Routes a copy of the item (possibly changed in place, its arrival numbered) into one list, or
    // drops it.
    void AddRenderItem(RenderItem& item);
    // Backgrounds: only records with a texture are kept, drawn with the screen-quad effect.
    void AddScreenQuad(Engine::TextRenderContext& quad);
    // Kept in ascending depth; objects of equal depth stay in the order they were added.
    void AddScreenObject(Core::SmartPointer<Engine::ScreenObject> object);
    void ClearScreenObjects() { m_screenObjects.clear(); }

    // Screen quads, opaque items, blended items, and at the last viewport the HUD items.
    void Render();
    // Empties the view's lists (the HUD items only at the last viewport).
    void Clear();
    // Draws the GUI's screen objects over the whole window, then empties them.
    void RenderScreenObjects();

    // Inspection for tests and tools.
    const std::vector<RenderItem>& GetOpaqueItems() const { return m_opaque; }
    const std::vector<RenderItem>& GetBlendedItems() const { return m_blended; }
    const std::vector<RenderItem>& GetHUDItems() const { return m_hud; }
    const std::vector<Engine::TextRenderContext>& GetScreenQuads() const { return m_screenQuads; }
    const std::vector<Core::SmartPointer<Engine::ScreenObject>>& GetScreenObjects() const { return m_screenObjects; }
    const EffectPtr& GetSpriteEffect() const { return m_spriteEffect; }
    // What a sprite item is drawn with in place of the sprite effect when it hides what lies behind it.
    const EffectPtr& GetOpaqueSpriteEffect() const { return m_opaqueSpriteEffect; }
    const EffectPtr& GetLineEffect() const { return m_lineEffect; }
    const EffectPtr& GetPointEffect() const { return m_pointEffect; }
    const EffectPtr& GetScreenQuadEffect() const { return m_screenQuadEffect; }
    const Core::SmartPointer<ParticleEffect>& GetParticleEffect() const { return m_particleEffect; }
    const Engine::MeshPtr& GetUnitQuad() const { return m_unitQuad; }

    // Sets each item's depth to the z of its translation, then sorts ascending; equal depths keep the
    // order of arrival.
    static void SortByDepth(std::vector<RenderItem>& items);

private:
    bool IsLastViewport() const;
    void DrawItems(std::vector<RenderItem>& items);
    void DrawScreenQuads();
    void DrawHUDItems();
    void BuildUnitQuad();

    IRenderer* m_renderer = nullptr;
    Core::SmartPointer<Engine::Camera> m_camera;
    std::vector<RenderItem> m_opaque;
    std::vector<RenderItem> m_hud;
    std::vector<RenderItem> m_blended;
    std::vector<Core::SmartPointer<Engine::ScreenObject>> m_screenObjects;
    std::vector<Engine::TextRenderContext> m_screenQuads;
    EffectPtr m_lineEffect;
    EffectPtr m_pointEffect;
    EffectPtr m_spriteEffect;
    EffectPtr m_opaqueSpriteEffect;
    EffectPtr m_screenQuadEffect;
    Core::SmartPointer<ParticleEffect> m_particleEffect;
    Engine::MeshPtr m_unitQuad;
    uint32_t m_arrivals = 0;
};

} // namespace Renderer
