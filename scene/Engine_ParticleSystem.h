#pragma once
// Engine::ParticleSystem: the leaf that draws a fixed number of particles as camera-facing
// textured quads in one mesh. The engine game layer moves the particles; the node turns their
// records into vertices when it is submitted and queues them with its blend factors.

#include <cstdint>
#include <vector>

#include "math/Math_Box.h"
#include "render/Engine_Mesh.h"
#include "render/Renderer_ITexture.h"
#include "scene/Engine_Node.h"

namespace Engine {

class ParticleSystem : public Node {
public:
    struct Particle {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        float sizeX = 0.0f;
        float sizeY = 0.0f;
        float rotation = 0.0f;  // degrees about the view axis
        float r = 0.0f;
        float g = 0.0f;
        float b = 0.0f;
        float a = 0.0f;
    };

    ParticleSystem(const Renderer::TexturePtr& texture, int32_t count);
    ParticleSystem(const ParticleSystem& other);
    ParticleSystem* Clone() const override;

    void SetUseLocalCoordinates(bool local) { m_localCoordinates = local; }
    bool GetUseLocalCoordinates() const { return m_localCoordinates; }
    void SetBoundingBoxSize(float size);
    void GetWorldBoundingVolume(Math::Box& out);
    void SetBlendFactors(int32_t source, int32_t destination)
    {
        m_sourceBlend = source;
        m_destinationBlend = destination;
    }

    int32_t GetParticleCount() const { return static_cast<int32_t>(m_particles.size()); }
    Particle& GetParticle(int32_t index) { return m_particles[static_cast<size_t>(index)]; }
    std::vector<Particle>& GetParticles() { return m_particles; }
    const MeshPtr& GetMesh() const { return m_mesh; }

    void Update(float seconds) override { RunUpdateCallback(seconds); }
    // Drawn at its parent's world transformation: it keeps none of its own.
    void UpdateWorld() override {}
    void Draw(const Math::Frustum& frustum) override { (void)frustum; Submit(); }
    void SubmitTree() override { Submit(); }
    void Submit() override;

private:
    Renderer::TexturePtr m_texture;
    std::vector<Particle> m_particles;
    MeshPtr m_mesh;
    int32_t m_sourceBlend = 6;
    int32_t m_destinationBlend = 7;
    float m_textureWidth = 0.0f;
    float m_textureHeight = 0.0f;
    bool m_localCoordinates = true;
};

using ParticleSystemPtr = Core::SmartPointer<ParticleSystem>;

} // namespace Engine
