/*
 * Collects what the scene submits for a view and draws it in a fixed order: screen quads, opaque
 * items grouped by shared state, blended items by depth, and the HUD with the last viewport.
 * Submission picks the list and often the effect; Render sorts and draws, and Clear must follow
 * before the next view is collected. Screen objects keep a separate list, which
 * RenderScreenObjects draws over the whole window and empties itself. The last-viewport test is
 * made at submission, drawing and clearing, so the scene graph's current viewport must stay the
 * same through all three.
 */
#include "scene/Renderer_RenderQueue.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "render/Renderer_PresetEffects.h"
#include "render/Renderer_ScissorState.h"
#include "scene/Engine_Camera.h"
#include "scene/Engine_SceneGraph.h"

namespace Renderer {

namespace {

// Not an owner: it refers to the queue constructed most recently and is null once that one is
// destroyed.
RenderQueue* g_currentQueue = nullptr;

// The cast relies on the vectors being packed floats: four corners are read as twelve consecutive
// values.
const float* Floats(const Math::Vector3D* v) { return reinterpret_cast<const float*>(v); }
const float* Floats(const Math::Vector2D* v) { return reinterpret_cast<const float*>(v); }

// Quads supply no colours or normals, so pointers left by an earlier draw must not be read along
// with them.
void ArraysOff(IRenderer& renderer)
{
    renderer.SetColorArray(nullptr);
    renderer.SetSecondaryColorArray(nullptr);
    renderer.SetNormalArray(nullptr);
}

// Run after a draw so that the renderer keeps no pointer into a quad or screen object that is
// about to leave its list.
void AllArraysOff(IRenderer& renderer)
{
    ArraysOff(renderer);
    renderer.SetVertexArray(nullptr);
    renderer.SetIndexArray16(nullptr);
    renderer.SetTexCoordArray(0, nullptr);
}

ScissorState FullWindowScissor(int32_t width, int32_t height)
{
    ScissorState scissor;
    scissor.x = 0;
    scissor.y = 0;
    scissor.width = width;
    scissor.height = height;
    scissor.enabled = false;
    return scissor;
}

// The renderer's view and projection matrices, set back as they were at the end of the scope.
class KeptMatrices {
public:
    // The matrices are kept as copies, since the renderer's own are overwritten inside the scope.
    explicit KeptMatrices(IRenderer& renderer)
        : m_renderer(renderer), m_view(renderer.GetViewMatrix()), m_projection(renderer.GetProjectionMatrix())
    {
    }
    ~KeptMatrices()
    {
        m_renderer.SetProjectionMatrix(m_projection);
        m_renderer.SetViewMatrix(m_view);
    }
    // A copy would set the matrices back a second time, at the end of its own life.
    KeptMatrices(const KeptMatrices&) = delete;
    KeptMatrices& operator=(const KeptMatrices&) = delete;

private:
    IRenderer& m_renderer;
    const Math::Matrix4 m_view;
    const Math::Matrix4 m_projection;
};

// The whole window as the target of the scope's drawing: no scissor test and the viewport over all of
// it, the renderer's own scissor and viewport set back at the end.
class WholeWindow {
public:
    explicit WholeWindow(IRenderer& renderer) : m_renderer(renderer)
    {
        const RenderingParameters parameters = renderer.GetParameters();
        width = parameters.width;
        height = parameters.height;
        renderer.GetScissorState(m_scissor);
        renderer.SetScissorState(FullWindowScissor(width, height));
        m_viewport = renderer.GetViewport();
        renderer.SetViewport(ViewportRect{0, 0, width, height, 0.0f, 1.0f});
    }
    ~WholeWindow()
    {
        m_renderer.SetViewport(m_viewport);
        m_renderer.SetScissorState(m_scissor);
    }
    WholeWindow(const WholeWindow&) = delete;
    WholeWindow& operator=(const WholeWindow&) = delete;

    // Read by the users of the scope to build projections that match the viewport set here.
    int32_t width = 0;
    int32_t height = 0;

private:
    IRenderer& m_renderer;
    ScissorState m_scissor;
    ViewportRect m_viewport;
};

// Technique 0 and its pass 0, or nothing for an effect that has none.
TechniquePtr FirstTechnique(const EffectPtr& effect)
{
    if (!effect || effect->GetTechniqueCount() == 0) return TechniquePtr();
    return effect->GetTechnique(0);
}

// Null passes through: no effect gives no technique, and no technique gives no pass, so a caller
// that tests the pass has covered all three.
PassPtr FirstPass(const TechniquePtr& technique)
{
    if (!technique || technique->GetPassCount() == 0) return PassPtr();
    return technique->GetPass(0);
}

// An opaque texture at full opacity: blending it changes no pixel.
bool HidesWhatIsBehind(const RenderItem& item)
{
    return item.texture && item.texture->IsOpaque() && item.color.a >= 1.0f;
}

// A sprite at no opacity: the sprite effect's alpha test discards each of its fragments.
bool LeavesNoPixel(const RenderItem& item) { return item.color.a <= 0.0f; }

} // namespace

// The newest queue becomes the one Get returns. The preset effects are shared by many items, so
// whatever differs between items, such as texture or blend factors, has to be set on them right
// before each draw.
RenderQueue::RenderQueue()
{
    g_currentQueue = this;
    m_lineEffect = CreateLineEffect();
    m_pointEffect = CreatePointEffect();
    m_spriteEffect = CreateSpriteEffect();
    m_opaqueSpriteEffect = CreateOpaqueSpriteEffect();
    m_screenQuadEffect = CreateScreenQuadEffect();
    m_particleEffect = CreateParticleEffect();
    BuildUnitQuad();
}

RenderQueue::~RenderQueue()
{
    // An older queue destroyed after a newer one was made must leave the newer one registered.
    if (g_currentQueue == this) g_currentQueue = nullptr;
}

RenderQueue* RenderQueue::Get() { return g_currentQueue; }

// The quad is one unit wide and centred on the origin, so an item's world matrix gives its size
// directly: a scale of 64 by 32 puts the corners at ±32 and ±16. The six vertices already stand in
// triangle order, hence index i is simply i.
void RenderQueue::BuildUnitQuad()
{
    m_unitQuad = LUD_NEW Engine::Mesh();
    m_unitQuad->AddPart(Engine::Mesh::Part{0, 5, -1, true});
    static constexpr float kVertices[6][4] = {{-0.5f, -0.5f, 0.0f, 0.0f}, {0.5f, -0.5f, 1.0f, 0.0f},
                                              {0.5f, 0.5f, 1.0f, 1.0f},   {0.5f, 0.5f, 1.0f, 1.0f},
                                              {-0.5f, 0.5f, 0.0f, 1.0f},  {-0.5f, -0.5f, 0.0f, 0.0f}};
    for (uint32_t i = 0; i < 6; ++i) {
        m_unitQuad->AddPosition(Math::Vector3D(kVertices[i][0], kVertices[i][1], 0.0f));
        m_unitQuad->AddTexCoord(Math::Vector2D(kVertices[i][2], kVertices[i][3]));
        m_unitQuad->AddIndex(i);
    }
}

void RenderQueue::SetCamera(Core::SmartPointer<Engine::Camera> camera) { m_camera = std::move(camera); }

bool RenderQueue::IsLastViewport() const
{
    const Engine::SceneGraph* graph = Engine::SceneGraph::GetCurrent();
    // A queue without a scene graph draws a single view.
    if (!graph) return true;
    // The current viewport counts from zero: with two viewports, index 1 is the last, as 2 == 1 +
    // 1.
    return graph->GetViewportCount() == graph->GetCurrentViewport() + 1;
}

// Fills in the caller's item and stores a copy in one list. HUD items are kept only during the
// last viewport, so an object submitted once for each of two views is still drawn once.
void RenderQueue::AddRenderItem(RenderItem& item)
{
    // The number settles equal depths later. Items that are then dropped use one up too, which is
    // harmless because only the order counts.
    item.arrival = m_arrivals++;
    if (item.quad) {
        // Blending an opaque texture at full opacity changes no pixel.
        item.effect = HidesWhatIsBehind(item) ? m_opaqueSpriteEffect : m_spriteEffect;
        item.mesh = m_unitQuad;
        if (item.hudObject) {
            if (IsLastViewport()) m_hud.push_back(item);
        } else {
            m_blended.push_back(item);
        }
        return;
    }
    if (item.hudObject) {
        if (!IsLastViewport()) return;
        if (item.particle) item.effect = m_particleEffect;
        m_hud.push_back(item);
        return;
    }
    if (item.mesh) {
        // A mesh is opaque only if neither its effect nor its part blends. This is decided from
        // the submitted effect, before a particle's effect is replaced; swapping the two steps
        // could change the list it lands in.
        bool opaque = !(item.effect && item.effect->IsBlended());
        const Engine::Mesh::Part* part = item.mesh->GetPart(item.partIndex);
        if (part && part->blended) opaque = false;
        if (item.particle) item.effect = m_particleEffect;
        (opaque ? m_opaque : m_blended).push_back(item);
        return;
    }
    // Without a mesh only points and lines are accepted, drawn from the item's vertex array; other
    // primitive types are dropped.
    if (item.primitiveType == kPoints || item.primitiveType == kLines) m_blended.push_back(item);
}

// Quads are never sorted: they are drawn in the order they were added.
void RenderQueue::AddScreenQuad(Engine::TextRenderContext& quad)
{
    if (!quad.texture) return;
    quad.effect = m_screenQuadEffect;
    m_screenQuads.push_back(quad);
}

void RenderQueue::AddScreenObject(Core::SmartPointer<Engine::ScreenObject> object)
{
    if (!object || !object->IsDrawable()) return;
    const float depth = object->GetDepth();
    // The list stays sorted by rising depth, and an equal depth goes after those present: adding 2
    // to 1, 2, 2, 5 places it just before the 5. Depth is read only here, so changing it later
    // does not move the object.
    const auto deeper = [](float d, const Engine::ScreenObjectPtr& other) { return d < other->GetDepth(); };
    const auto at = std::upper_bound(m_screenObjects.begin(), m_screenObjects.end(), depth, deeper);
    m_screenObjects.insert(at, std::move(object));
}

void RenderQueue::SortByDepth(std::vector<RenderItem>& items)
{
    // The depth is the z translation of the world matrix, not a distance to the camera. Items are
    // drawn from low to high z; with z values 0, -5, 0 and arrivals 3, 7, 9 the order is 7, 3, 9.
    // The arrival test is needed because std::sort does not keep equal elements in order.
    for (RenderItem& item : items) item.depth = item.world[14];
    std::sort(items.begin(), items.end(), [](const RenderItem& a, const RenderItem& b) {
        return a.depth < b.depth || (a.depth == b.depth && a.arrival < b.arrival);
    });
}

void RenderQueue::Render()
{
    DrawScreenQuads();
    // Sorting by address puts items with the same effect, mesh and part next to each other; which
    // group comes first has no meaning. std::less is used because a plain < on unrelated pointers
    // has no guaranteed order.
    std::sort(m_opaque.begin(), m_opaque.end(), [](const RenderItem& a, const RenderItem& b) {
        if (a.effect.Get() != b.effect.Get()) return std::less<const void*>()(a.effect.Get(), b.effect.Get());
        if (a.mesh.Get() != b.mesh.Get()) return std::less<const void*>()(a.mesh.Get(), b.mesh.Get());
        if (a.partIndex != b.partIndex) return a.partIndex < b.partIndex;
        return a.arrival < b.arrival;
    });
    DrawItems(m_opaque);
    // Blended items come after the opaque ones because they mix with the colours already drawn.
    SortByDepth(m_blended);
    DrawItems(m_blended);
    if (IsLastViewport()) DrawHUDItems();
}

void RenderQueue::Clear()
{
    m_opaque.clear();
    m_blended.clear();
    // The arrival counter runs on through all views and restarts with the last one, together with
    // the HUD list that uses it. Screen objects are not touched here.
    if (IsLastViewport()) {
        m_hud.clear();
        m_arrivals = 0;
    }
    m_screenQuads.clear();
}

void RenderQueue::DrawItems(std::vector<RenderItem>& items)
{
    if (!m_renderer || items.empty()) return;
    IRenderer& renderer = *m_renderer;
    const Core::SmartPointer<IRenderer> handle(m_renderer);
    for (RenderItem& item : items) {
        // Only sprites are skipped for zero alpha; other items may use effects without that alpha
        // test.
        if (item.quad && LeavesNoPixel(item)) continue;
        if (item.quad || item.particle) {
            // The sprite and particle effects are shared, so the item's texture is stored in slot
            // 1 here and read back from it below, when it is bound to unit 0.
            if (item.effect) item.effect->SetTexture(1, item.texture);
        }
        // Lines and points always use the queue's own effects, whatever effect the item carries.
        EffectPtr effect = item.primitiveType == kLines    ? m_lineEffect
                           : item.primitiveType == kPoints ? m_pointEffect
                                                           : item.effect;
        const TechniquePtr technique = FirstTechnique(effect);
        const PassPtr pass = FirstPass(technique);
        // Nothing submits an item that cannot be drawn; one that slips through is skipped.
        if (!pass) continue;
        renderer.SetPrimitiveType(item.primitiveType);
        renderer.SetTexture(0, effect->GetTexture(1));
        // The blend factors belong to the shared particle effect, so they are renewed for each
        // item, and before the pass is applied.
        if (item.particle && effect.Get() == m_particleEffect.Get()) {
            m_particleEffect->sourceFactor = item.sourceBlend;
            m_particleEffect->destinationFactor = item.destinationBlend;
            m_particleEffect->UpdateParameters();
        }
        // States are saved before the pass changes them and restored after the draw, so one item's
        // settings do not reach the next.
        technique->SaveStates();
        pass->Apply();
        if (item.mesh) {
            const Engine::Mesh& mesh = *item.mesh;
            // Tested once so that binding, drawing and unbinding all take the same route.
            const bool buffered = static_cast<bool>(mesh.GetVertexBuffer());
            if (buffered) {
                mesh.BindBuffers(handle);
            } else {
                mesh.BindArrays(handle);
            }
            renderer.SetColor(item.color);
            renderer.SetWorldMatrix(item.world);
            renderer.SetTextureMatrix(0, item.textureMatrix);
            // A part index outside the mesh draws nothing, yet the binding is still undone below.
            if (item.partIndex >= 0 && item.partIndex < mesh.GetPartCount()) {
                if (buffered) {
                    mesh.DrawPartBuffered(handle, item.partIndex);
                } else {
                    mesh.DrawPart(handle, item.partIndex);
                }
            }
            if (buffered) {
                mesh.UnbindBuffers(handle);
            } else {
                mesh.UnbindArrays(handle);
            }
        } else {
            renderer.SetWorldMatrix(item.world);
            renderer.SetVertexArray(item.vertexArray);
            renderer.SetColor(item.color);
            if (item.vertexArray) renderer.Draw(item.vertexCount);
            renderer.SetVertexArray(nullptr);
            renderer.SetColorArray(nullptr);
        }
        technique->RestoreStates();
        renderer.SetTexture(0, TexturePtr());
    }
}

void RenderQueue::DrawScreenQuads()
{
    if (!m_renderer) return;
    IRenderer& renderer = *m_renderer;
    // The projection covers the current viewport in window pixels, so a quad's corners are window
    // positions rather than offsets within the view.
    const ViewportRect viewport = renderer.GetViewport();
    const KeptMatrices matrices(renderer);
    renderer.SetViewMatrix(Math::Matrix4::Identity());
    renderer.SetProjectionMatrix(Math::Matrix4::Orthographic(
        static_cast<float>(viewport.x), static_cast<float>(viewport.x + viewport.width),
        static_cast<float>(viewport.y), static_cast<float>(viewport.y + viewport.height)));

    // Runs of quads that share texture, technique and pass bind, save, apply and restore once.
    struct Look {
        TechniquePtr technique;
        PassPtr pass;
        ITexture* texture = nullptr;
    };
    // An index past the end gives an empty look. It differs from every real one, so the last run
    // is closed without a special case; the empty `previous` opens the first run in the same way.
    auto lookOf = [this](size_t i) {
        Look look;
        if (i >= m_screenQuads.size()) return look;
        look.technique = FirstTechnique(m_screenQuads[i].effect);
        look.pass = FirstPass(look.technique);
        look.texture = m_screenQuads[i].texture.Get();
        return look;
    };
    Look previous;
    Look look = lookOf(0);
    for (size_t i = 0; i < m_screenQuads.size(); ++i) {
        const Look next = lookOf(i + 1);
        const Engine::TextRenderContext& quad = m_screenQuads[i];
        // Each quad is compared with its neighbours. For textures A, A, B, A is bound at the first
        // quad and released after the second, then B is bound and released at the third. Texture,
        // technique and pass are compared separately, so a new texture alone does not apply the
        // pass again.
        if (look.texture && look.texture != previous.texture) renderer.SetTexture(0, quad.texture);
        if (look.technique && look.technique != previous.technique) look.technique->SaveStates();
        if (look.pass && look.pass != previous.pass) look.pass->Apply();
        renderer.SetWorldMatrix(quad.transformation);
        renderer.SetTextureMatrix(0, quad.textureTransformation);
        ArraysOff(renderer);
        renderer.SetVertexArray(Floats(quad.corners));
        renderer.SetIndexArray16(quad.indices);
        renderer.SetTexCoordArray(0, Floats(quad.texCoords));
        renderer.SetColor(quad.color);
        renderer.SetPrimitiveType(kTriangles);
        const int32_t count = quad.GetIndexCount();
        // The range is inclusive: six indices are drawn as 0 to 5. A count of zero would give an
        // end of -1 and is skipped.
        if (count != 0) renderer.DrawRange(0, count - 1);
        AllArraysOff(renderer);
        if (look.technique && look.technique != next.technique) look.technique->RestoreStates();
        if (look.texture && look.texture != next.texture) renderer.SetTexture(0, TexturePtr());
        previous = std::move(look);
        look = next;
    }
    // KeptMatrices covers only view and projection, so the texture matrix is reset by hand.
    renderer.SetTextureMatrix(0, Math::Matrix4::Identity());
}

void RenderQueue::DrawHUDItems()
{
    if (!m_renderer) return;
    IRenderer& renderer = *m_renderer;
    const WholeWindow window(renderer);
    const int32_t width = window.width;
    const int32_t height = window.height;
    SortByDepth(m_hud);
    const KeptMatrices matrices(renderer);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    renderer.SetProjectionMatrix(Math::Matrix4::Perspective(45.0f, aspect, 1.0f, 10000.0f));
    // At this distance a 45-degree view spans the window height: one unit of the plane z = 0 is
    // one pixel, origin at the centre.
    const float distance = static_cast<float>(height / (2.0 * std::tan(0.39269908169872414)));
    renderer.SetViewMatrix(Math::Matrix4::Translation(0.0f, 0.0f, -distance));
    DrawItems(m_hud);
}

void RenderQueue::RenderScreenObjects()
{
    if (!m_renderer) {
        // The list is emptied even without a renderer, so objects do not pile up from frame to
        // frame.
        m_screenObjects.clear();
        return;
    }
    IRenderer& renderer = *m_renderer;
    const WholeWindow window(renderer);
    const KeptMatrices matrices(renderer);
    renderer.SetViewMatrix(Math::Matrix4::Identity());
    renderer.SetProjectionMatrix(Math::Matrix4::Orthographic(0.0f, static_cast<float>(window.width), 0.0f,
                                                             static_cast<float>(window.height)));

    for (const Engine::ScreenObjectPtr& object : m_screenObjects) {
        const EffectPtr effect = object->GetEffect();
        const TechniquePtr technique = FirstTechnique(effect);
        const PassPtr pass = FirstPass(technique);
        const TexturePtr texture = object->GetTexture();
        // PrepareDraw runs before transformation, vertices and colour are read, so changes it
        // makes to them are drawn. Effect and texture have already been fetched.
        object->PrepareDraw();
        if (texture) renderer.SetTexture(0, texture);
        if (technique) technique->SaveStates();
        // Unlike in DrawItems, a missing pass does not skip the object: it is drawn with the
        // states currently set.
        if (pass) pass->Apply();
        renderer.SetWorldMatrix(object->GetTransformation());
        renderer.SetTextureMatrix(0, object->GetTextureTransformation());
        ArraysOff(renderer);
        renderer.SetVertexArray(Floats(object->GetVertices()));
        renderer.SetIndexArray16(object->GetIndices());
        renderer.SetTexCoordArray(0, Floats(object->GetTexCoords()));
        renderer.SetColor(object->GetColor());
        renderer.SetPrimitiveType(object->GetPrimitiveType());
        const int32_t count = object->GetIndexCount();
        if (count != 0) renderer.DrawRange(0, count - 1);
        AllArraysOff(renderer);
        if (technique) technique->RestoreStates();
        if (texture) renderer.SetTexture(0, TexturePtr());
    }
    renderer.SetTextureMatrix(0, Math::Matrix4::Identity());
    // Objects last for one call and must be added again for the next, which also renews the
    // drawable test and the depth order.
    m_screenObjects.clear();
}

} // namespace Renderer
