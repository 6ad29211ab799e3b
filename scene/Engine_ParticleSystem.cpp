/*
 * Draws particle records as camera-facing textured quads held in one mesh. The constructor lays
 * out six vertices per record, with indices and texture coordinates that stay fixed afterwards.
 * Submit then turns the current records into positions and colours, overwrites them in place and
 * queues the mesh as one item. Record k owns vertices 6k to 6k + 5, so the particle list must keep
 * the length it was built with.
 */
#include "scene/Engine_ParticleSystem.h"

#include "scene/Renderer_RenderQueue.h"

namespace Engine {

// A negative count becomes zero. Without a texture both texture sizes are zero, so the quads have
// no extent whatever sizes the records hold.
ParticleSystem::ParticleSystem(const Renderer::TexturePtr& texture, int32_t count)
    : m_texture(texture), m_particles(static_cast<size_t>(count > 0 ? count : 0)), m_mesh(LUD_NEW Mesh()),
      m_textureWidth(texture ? static_cast<float>(texture->GetWidth()) : 0.0f),
      m_textureHeight(texture ? static_cast<float>(texture->GetHeight()) : 0.0f)
{
    const int32_t n = static_cast<int32_t>(m_particles.size());
    // 6 * n - 1 is the number of the last vertex, not a count: 11 for two particles, -1 for none.
    m_mesh->AddPart(Mesh::Part{0, 6 * n - 1, -1, true});
    // The order is lower left, lower right, upper right, then upper right, upper left, lower left.
    // Submit writes positions in the same order; changing only one of the two would scramble the
    // picture on the quads.
    static constexpr float kTexCoords[6][2] = {{0, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}, {0, 0}};
    for (int32_t k = 0; k < n; ++k) {
        for (int32_t v = 0; v < 6; ++v) {
            m_mesh->AddPosition(Math::Vector3D());
            m_mesh->AddColor(Math::Color(0.0f, 0.0f, 0.0f, 1.0f));
            m_mesh->AddIndex(static_cast<uint32_t>(6 * k + v));
            m_mesh->AddTexCoord(Math::Vector2D(kTexCoords[v][0], kTexCoords[v][1]));
        }
    }
}

// The texture is shared but the mesh is cloned, because Submit writes vertices into it and two
// systems sharing one would overwrite each other's particles.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Node(other), m_texture(other.m_texture), m_particles(other.m_particles), m_mesh(other.m_mesh->Clone()),
      m_sourceBlend(other.m_sourceBlend), m_destinationBlend(other.m_destinationBlend),
      m_textureWidth(other.m_textureWidth), m_textureHeight(other.m_textureHeight),
      m_localCoordinates(other.m_localCoordinates)
{
}

ParticleSystem* ParticleSystem::Clone() const { return LUD_NEW ParticleSystem(*this); }

// The box is centred in x and y and reaches from z = 0 to z = -1; size 10 gives -5 to 5 on both
// axes. Submit culls by this box and does not look at particle positions, so it has to cover their
// spread.
void ParticleSystem::SetBoundingBoxSize(float size)
{
    const float h = size / 2.0f;
    Math::Box box;
    const Math::Vector3D corners[8] = {{h, h, 0.0f},  {-h, h, 0.0f},  {-h, h, -1.0f},  {h, h, -1.0f},
                                       {h, -h, 0.0f}, {-h, -h, 0.0f}, {-h, -h, -1.0f}, {h, -h, -1.0f}};
    for (int i = 0; i < 8; ++i) box.corners[i] = corners[i];
    m_boundingVolume.SetLocalBox(box);
}

// Asks the parent through the virtual call, where Submit reads the parent's stored matrix. The
// node's own bounding volume is left transformed as well.
void ParticleSystem::GetWorldBoundingVolume(Math::Box& out)
{
    Math::Matrix4 parentWorld;
    if (m_parent) m_parent->GetWorldTransformation(parentWorld);
    m_boundingVolume.Transform(parentWorld);
    out = m_boundingVolume.GetBox();
}

void ParticleSystem::Submit()
{
    if (!m_visible) return;
    const Math::Matrix4& parentWorld = ParentWorld();
    if (!m_hudObject) {
        m_boundingVolume.Transform(parentWorld);
        if (IsOutsideView(m_boundingVolume.GetBox())) return;
    }
    Renderer::RenderQueue* queue = Renderer::RenderQueue::Get();
    if (!queue) return;
    Math::Matrix4 view;
    if (Renderer::IRenderer* renderer = queue->GetRenderer()) view = renderer->GetViewMatrix();
    view.Invert();
    // The rotation part of the inverse view turns a quad in the xy plane to face the camera.
    Math::Matrix4 billboard;
    // Only the three axes are copied. The translation in elements 12 to 14 is left out, so the
    // camera's position does not shift the particles.
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) billboard[column * 4 + row] = view[column * 4 + row];
    }
    for (size_t k = 0; k < m_particles.size(); ++k) {
        const Particle& p = m_particles[k];
        Math::Matrix4 rotation;
        rotation.SetRotationZ(p.rotation);
        // Applied from right to left: the quad spins in its own plane, turns to the camera, then
        // moves to its place. Another order would swing it around the origin or tilt the spin
        // axis.
        const Math::Matrix4 w = Math::Matrix4::Translation(p.x, p.y, p.z) * billboard * rotation;
        // Half the width, as the corners lie on both sides of the centre: a texture 64 wide with
        // sizeX 0.5 gives 16, a quad 32 units wide.
        const float hx = m_textureWidth * 0.5f * p.sizeX;
        const float hy = m_textureHeight * 0.5f * p.sizeY;
        const Math::Vector3D lowerLeft = w * Math::Vector3D(-hx, -hy, 0.0f);
        const Math::Vector3D lowerRight = w * Math::Vector3D(hx, -hy, 0.0f);
        const Math::Vector3D upperRight = w * Math::Vector3D(hx, hy, 0.0f);
        const Math::Vector3D upperLeft = w * Math::Vector3D(-hx, hy, 0.0f);
        const int32_t base = static_cast<int32_t>(6 * k);
        m_mesh->SetPosition(base + 0, lowerLeft);
        m_mesh->SetPosition(base + 1, lowerRight);
        m_mesh->SetPosition(base + 2, upperRight);
        m_mesh->SetPosition(base + 3, upperRight);
        m_mesh->SetPosition(base + 4, upperLeft);
        m_mesh->SetPosition(base + 5, lowerLeft);
        const Math::Color color(p.r, p.g, p.b, p.a);
        for (int32_t v = 0; v < 6; ++v) m_mesh->SetColor(base + v, color);
    }
    Renderer::RenderItem item;
    item.mesh = m_mesh;
    item.texture = m_texture;
    // With local coordinates the parent's matrix still has to place the vertices; otherwise the
    // records already hold world positions.
    item.world = m_localCoordinates ? parentWorld : Math::Matrix4();
    item.partIndex = 0;
    item.primitiveType = Renderer::kTriangles;
    item.particle = true;
    item.sourceBlend = m_sourceBlend;
    item.destinationBlend = m_destinationBlend;
    item.hudObject = m_hudObject;
    queue->AddRenderItem(item);
}

} // namespace Engine
