/*
 * Turns a node's world matrix and lens values into a projection, a view matrix and a world-space
 * frustum, and lends the two matrices to the renderer. Update must have refreshed the world matrix
 * before SetUp or ApplyProjection reads it. SetUp keeps the renderer's former matrices in the
 * camera until Restore puts them back, so the two calls go in pairs. Submit can also queue the
 * frustum of the last SetUp as a half-opaque mesh.
 */
#include "scene/Engine_Camera.h"

#include "render/Renderer_PresetEffects.h"
#include "scene/Renderer_RenderQueue.h"

namespace Engine {

namespace {
constexpr uint32_t kBoxIndices[36] = {0, 1, 5, 0, 5, 4, 3, 2, 1, 3, 1, 0, 3, 6, 2, 3, 7, 6,
                                      5, 6, 4, 4, 6, 7, 0, 7, 3, 0, 4, 7, 2, 6, 1, 6, 5, 1};
constexpr Math::Color kFrustumColor(1.0f, 1.0f, 1.0f, 0.5f);
} // namespace

Camera::Camera(float fov, float nearDistance, float farDistance)
    : m_effect(Renderer::CreateBoundingVolumeEffect()), m_fov(fov), m_frustumMesh(LUD_NEW Mesh()),
      m_near(nearDistance), m_far(farDistance)
{
    Math::Box box;
    static constexpr float kCorner[8][3] = {{1, 1, 1},   {-1, 1, 1},   {-1, 1, -1},  {1, 1, -1},
                                            {1, -1, 1},  {-1, -1, 1},  {-1, -1, -1}, {1, -1, -1}};
    for (int i = 0; i < 8; ++i) box.corners[i] = Math::Vector3D(kCorner[i][0], kCorner[i][1], kCorner[i][2]);
    m_boundingVolume.SetLocalBox(box);
    // Only the current box grows to corners at 10 and -10; the local box stays at 1 and -1 and is
    // what the next Update transforms.
    m_boundingVolume.Transform(Math::Matrix4::Scale(10.0f, 10.0f, 10.0f));

    m_frustumMesh->AddPart(Mesh::Part{0, 35, -1, true});
    for (int i = 0; i < 8; ++i) {
        m_frustumMesh->AddPosition(Math::Vector3D());
        m_frustumMesh->AddColor(Math::Color(0.0f, 0.0f, 0.0f, 1.0f));
    }
    for (uint32_t index : kBoxIndices) m_frustumMesh->AddIndex(index);
    PlaceFrustumMesh();
}

// The effect is shared, but the mesh is duplicated because Submit rewrites its corners: two
// cameras on one mesh would move each other's frustum.
Camera::Camera(const Camera& other)
    : Node(other), m_effect(other.m_effect), m_fov(other.m_fov),
      m_savedProjection(other.m_savedProjection), m_savedView(other.m_savedView),
      m_frustum(other.m_frustum), m_frustumMesh(LUD_NEW Mesh(*other.m_frustumMesh)),
      m_showFrustum(other.m_showFrustum), m_near(other.m_near), m_far(other.m_far)
{
}

Camera* Camera::Clone() const { return LUD_NEW Camera(*this); }

void Camera::PlaceFrustumMesh()
{
    for (int i = 0; i < 8; ++i) {
        m_frustumMesh->SetPosition(i, m_frustum.corners[i]);
        m_frustumMesh->SetColor(i, kFrustumColor);
    }
}

void Camera::ApplyProjection(Math::Frustum& frustum, int width, int height) const
{
    // The casts keep the fraction: 1920 by 1080 gives about 1.78, where integer division would
    // give 1. The height must not be 0.
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    frustum.SetProjection(Math::Matrix4::Perspective(m_fov, aspect, m_near, m_far));
    frustum.Transform(m_world);
}

void Camera::SetUp(Renderer::IRenderer& renderer, int width, int height)
{
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const Math::Matrix4 projection = Math::Matrix4::Perspective(m_fov, aspect, m_near, m_far);
    m_frustum.SetProjection(projection);
    m_frustum.Transform(m_world);
    // There is room for one saved pair; a second SetUp before Restore would replace it with the
    // matrices this camera set itself.
    m_savedProjection = renderer.GetProjectionMatrix();
    m_savedView = renderer.GetViewMatrix();
    renderer.SetProjectionMatrix(projection);
    Math::Matrix4 view;
    Math::Matrix4::GetInverse(view, m_world);
    renderer.SetViewMatrix(view);
}

void Camera::Restore(Renderer::IRenderer& renderer)
{
    renderer.SetProjectionMatrix(m_savedProjection);
    renderer.SetViewMatrix(m_savedView);
}

// Reads the parent's matrix and not m_world, so a moved parent counts before this camera's next
// Update; without a parent the result is the origin.
Math::Vector3D Camera::GetPosition() const { return ParentWorld() * Math::Vector3D(0.0f, 0.0f, 0.0f); }

void Camera::Update(float seconds)
{
    RunUpdateCallback(seconds);
    UpdateControllers(seconds);
    Node::UpdateWorld();
    m_boundingVolume.Transform(m_world);
    if (m_contributesToParent && m_parent) m_parent->GetBoundingVolume().Merge(m_boundingVolume);
}

void Camera::Submit()
{
    if (m_showBoundingVolume) SubmitBoundingVolume(m_effect);
    if (!m_showFrustum) return;
    // The corners are already in world space, so the item is given no world matrix.
    PlaceFrustumMesh();
    Renderer::RenderQueue* queue = Renderer::RenderQueue::Get();
    if (!queue) return;
    Renderer::RenderItem item;
    item.effect = m_effect;
    item.mesh = m_frustumMesh;
    item.partIndex = 0;
    item.primitiveType = Renderer::kTriangles;
    queue->AddRenderItem(item);
}

} // namespace Engine
