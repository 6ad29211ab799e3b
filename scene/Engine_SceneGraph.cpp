/*
 * Runs the tree through a frame: UpdateScene makes the graph current and advances it, then Render
 * draws it through one camera and viewport. Drawing fills the current render queue, and Flush
 * draws and empties it before the next view. The current graph is a single global pointer shared
 * by all graphs.
 */
#include "scene/Engine_SceneGraph.h"

#include "render/Renderer_PresetEffects.h"
#include "scene/Engine_Camera.h"
#include "scene/Engine_Viewport.h"

namespace Engine {

namespace {
// Not owned. When the current graph dies this becomes null, and an older graph takes over only
// through its next UpdateScene.
SceneGraph* g_currentSceneGraph = nullptr;
} // namespace

SceneGraph::SceneGraph(Renderer::IRenderer* renderer)
    : m_renderer(renderer), m_effect(Renderer::CreateBoundingVolumeEffect()),
      m_queue(std::make_unique<Renderer::RenderQueue>())
{
    m_queue->SetRenderer(renderer);
    g_currentSceneGraph = this;
}

// The view frustum is not copied, so the copy holds a default one until its first Render.
// Attaching comes after the base copy, when the children are in place.
SceneGraph::SceneGraph(const SceneGraph& other)
    : Group(other), m_renderer(other.m_renderer), m_viewportCount(other.m_viewportCount),
      m_currentViewport(other.m_currentViewport), m_effect(Renderer::CreateBoundingVolumeEffect()),
      m_queue(std::make_unique<Renderer::RenderQueue>())
{
    m_queue->SetRenderer(m_renderer);
    AttachToSceneGraph(this);
    g_currentSceneGraph = this;
}

SceneGraph::~SceneGraph()
{
    // Leaves must not cull against a dead graph.
    if (g_currentSceneGraph == this) g_currentSceneGraph = nullptr;
}

SceneGraph* SceneGraph::Clone() const { return LUD_NEW SceneGraph(*this); }

SceneGraph* SceneGraph::GetCurrent() { return g_currentSceneGraph; }

// The callback and controllers run first, so a move they make reaches the box and the children in
// the same update.
void SceneGraph::Update(float seconds)
{
    RunUpdateCallback(seconds);
    UpdateControllers(seconds);
    m_boundingVolume.Transform(m_world);
    for (const NodePtr& child : m_children) child->Update(seconds);
}

void SceneGraph::Submit()
{
    if (m_showBoundingVolume) SubmitBoundingVolume(m_effect);
}

void SceneGraph::Flush()
{
    Renderer::RenderQueue* queue = Renderer::RenderQueue::Get();
    if (!queue) return;
    queue->Render();
    queue->Clear();
}

void SceneGraph::UpdateScene(float seconds)
{
    g_currentSceneGraph = this;
    Update(seconds);
}

// Does nothing unless camera, viewport and renderer are all present. The order matters: the camera
// is set up before its frustum is read, the frustum is stored before Draw because leaves cull
// against the current graph's copy, and the target is cleared before Flush draws the queued items.
// State is restored in reverse order of setting.
void SceneGraph::Render(const Core::SmartPointer<Camera>& camera, const Core::SmartPointer<Viewport>& viewport)
{
    if (!camera || !viewport || !m_renderer) return;
    Renderer::IRenderer& renderer = *m_renderer;
    if (Renderer::RenderQueue* queue = Renderer::RenderQueue::Get()) queue->SetCamera(camera);
    viewport->Apply(renderer);
    camera->SetUp(renderer, viewport->GetWidth(), viewport->GetHeight());
    m_viewFrustum = camera->GetFrustum();
    Draw(m_viewFrustum);
    viewport->Clear(renderer);
    viewport->DrawBackground();
    Flush();
    camera->Restore(renderer);
    viewport->Restore(renderer);
}

void SceneGraph::ClearScreen(const Math::Color& color)
{
    if (!m_renderer) return;
    const Renderer::RenderingParameters parameters = m_renderer->GetParameters();
    Viewport viewport(0, 0, parameters.width, parameters.height, 0);
    viewport.SetClearColor(color);
    viewport.Apply(*m_renderer);
    viewport.ClearColorBuffer(*m_renderer);
    viewport.Restore(*m_renderer);
}

} // namespace Engine
