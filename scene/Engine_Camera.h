#pragma once
// Engine::Camera: the leaf through which a viewport is drawn. It turns its field of view, near and
// far distances and its parent's place in the world into the renderer's projection and view
// matrices and into the frustum the drawable leaves cull against.

#include "math/Math_Frustum.h"
#include "math/Math_Matrix4.h"
#include "render/Engine_Mesh.h"
#include "render/Renderer_Effect.h"
#include "render/Renderer_IRenderer.h"
#include "scene/Engine_Node.h"

namespace Engine {

class Camera : public Node {
public:
    Camera(float fov, float nearDistance, float farDistance);
    Camera(const Camera& other);
    Camera* Clone() const override;

    void SetFOV(float degrees) { m_fov = degrees; }
    float GetFOV() const { return m_fov; }
    float GetNear() const { return m_near; }
    float GetFar() const { return m_far; }
    const Math::Frustum& GetFrustum() const { return m_frustum; }
    void SetShowFrustum(bool show) { m_showFrustum = show; }

    // Perspective for width / height, the frustum moved into the world, the renderer's matrices
    // saved and replaced.
    void SetUp(Renderer::IRenderer& renderer, int width, int height);
    void Restore(Renderer::IRenderer& renderer);
    // The camera's view volume for a view of width x height, into the given frustum.
    void ApplyProjection(Math::Frustum& frustum, int width, int height) const;
    Math::Vector3D GetPosition() const;

    int32_t GetType() const override { return kCameraType; }
    void Update(float seconds) override;
    void Draw(const Math::Frustum& frustum) override { (void)frustum; }
    void SubmitTree() override { Submit(); }
    void Submit() override;

private:
    void PlaceFrustumMesh();

    Renderer::EffectPtr m_effect;
    float m_fov = 45.0f;
    Math::Matrix4 m_savedProjection;
    Math::Matrix4 m_savedView;
    Math::Frustum m_frustum;
    // Held by handle: the render queue counts the mesh while it draws it.
    MeshPtr m_frustumMesh;
    bool m_showFrustum = false;
    float m_near = 1.0f;
    float m_far = 1000.0f;
};

using CameraPtr = Core::SmartPointer<Camera>;

} // namespace Engine
