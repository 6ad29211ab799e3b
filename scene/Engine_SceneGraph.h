#pragma once
// Engine::SceneGraph: the root of the scene tree. It owns the render queue, updates the whole tree
// each frame and draws it once per viewport through a camera. The scene graph constructed, copied
// or updated last is the current one: leaves cull against its view frustum and the render queue
// reads its viewport count and index.

#include <cstdint>
#include <memory>

#include "math/Math_Color.h"
#include "math/Math_Frustum.h"
#include "render/Renderer_Effect.h"
#include "render/Renderer_IRenderer.h"
#include "scene/Engine_Group.h"
#include "scene/Renderer_RenderQueue.h"

namespace Engine {

class Camera;
class Viewport;

class SceneGraph : public Group {
public:
    explicit SceneGraph(Renderer::IRenderer* renderer);
    // The copy gets its own render queue, which becomes current, as the copy itself does.
    SceneGraph(const SceneGraph& other);
    ~SceneGraph() override;
    SceneGraph* Clone() const override;

    static SceneGraph* GetCurrent();

    int32_t GetType() const override { return kSceneGraphType; }
    void Update(float seconds) override;
    // The root keeps the world transformation it has.
    void UpdateWorld() override { UpdateChildrenWorld(); }
    void Submit() override;

    virtual void Reserved() {}
    // Draws and empties the current render queue.
    virtual void Flush();
    // Becomes the current scene graph, then updates the tree.
    virtual void UpdateScene(float seconds);

    void Render(const Core::SmartPointer<Camera>& camera, const Core::SmartPointer<Viewport>& viewport);
    // Clears the colour buffer of the whole window.
    void ClearScreen(const Math::Color& color);

    const Math::Frustum& GetViewFrustum() const { return m_viewFrustum; }
    Renderer::IRenderer* GetRenderer() const { return m_renderer; }
    void SetViewportCount(int32_t count) { m_viewportCount = count; }
    int32_t GetViewportCount() const { return m_viewportCount; }
    void SetCurrentViewport(int32_t index) { m_currentViewport = index; }
    int32_t GetCurrentViewport() const { return m_currentViewport; }
    Renderer::RenderQueue& GetRenderQueue() { return *m_queue; }

private:
    Math::Frustum m_viewFrustum;
    Renderer::IRenderer* m_renderer = nullptr;
    int32_t m_viewportCount = 0;
    int32_t m_currentViewport = 0;
    Renderer::EffectPtr m_effect;
    std::unique_ptr<Renderer::RenderQueue> m_queue;
};

using SceneGraphPtr = Core::SmartPointer<SceneGraph>;

} // namespace Engine
