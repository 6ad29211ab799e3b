// Renderer::RecordingRenderer: an IRenderer that draws nothing and records every call in order,
// for tests of the layers above the renderer that must run without a display. It keeps the same
// current values as the OpenGL renderer (states, matrices, viewport, colour, textures, arrays),
// so Get operations and technique save/restore behave as they do on screen.
#pragma once

#include <map>
#include <string>
#include <typeindex>
#include <vector>

#include "render/Renderer_IRenderer.h"
#include "render/Renderer_State.h"

namespace Renderer {

struct RecordedCall {
    std::string name;          // the operation, e.g. "SetDepthBufferState" or "DrawRange"
    std::vector<double> args;  // numeric arguments in order (bools as 0 / 1)
    StatePtr state;            // a copy of the state given to a Set operation
    Math::Matrix4 matrix;      // the matrix of a matrix Set
    Math::Color color;         // the colour of SetColor, SetTexGenPlane and the clears
    const void* pointer = nullptr;           // the array of an array Set
    Core::SmartPointer<Core::Object> object; // the texture, light, buffer or surface handed over
};

class RecordingRenderer : public IRenderer {
public:
    // A 640 x 480 screen, no window.
    RecordingRenderer();
    explicit RecordingRenderer(const RenderingParameters& parameters);
    ~RecordingRenderer() override;

    // Makes this the process renderer (GetRenderer) until it dies or another one is installed.
    // The renderer must be held by a handle: GetRenderer hands out counted handles of it.
    void Install() { SetRenderer(this); }

    const std::vector<RecordedCall>& GetCalls() const { return m_calls; }
    std::vector<std::string> GetCallNames() const;
    int CountCalls(const std::string& name) const;
    // The last call of that name, or null.
    const RecordedCall* FindLast(const std::string& name) const;
    void ClearCalls() { m_calls.clear(); }
    // Counts of the draw operations that would have produced pixels.
    int GetDrawCount() const { return m_draws; }

    void SetMaterial(const Material& state) override;
    void SetNormalizeNormalsState(const NormalizeNormalsState& state) override;
    void SetLightingState(const LightingState& state) override;
    void SetTextureUnit7State(const TextureUnit7State& state) override;
    void SetTextureUnit6State(const TextureUnit6State& state) override;
    void SetTextureUnit5State(const TextureUnit5State& state) override;
    void SetTextureUnit4State(const TextureUnit4State& state) override;
    void SetTextureUnit3State(const TextureUnit3State& state) override;
    void SetTextureUnit2State(const TextureUnit2State& state) override;
    void SetTextureUnit1State(const TextureUnit1State& state) override;
    void SetTextureUnit0State(const TextureUnit0State& state) override;
    void SetLineState(const LineState& state) override;
    void SetPointState(const PointState& state) override;
    void SetDitheringState(const DitheringState& state) override;
    void SetTriangleOffsetState(const TriangleOffsetState& state) override;
    void SetStencilBufferState(const StencilBufferState& state) override;
    void SetDepthBufferState(const DepthBufferState& state) override;
    void SetShadingState(const ShadingState& state) override;
    void SetFillingState(const FillingState& state) override;
    void SetFogState(const FogState& state) override;
    void SetCullingState(const CullingState& state) override;
    void SetAlphaTestingState(const AlphaTestingState& state) override;
    void SetAlphaBlendingState(const AlphaBlendingState& state) override;
    void SetScissorState(const ScissorState& state) override;
    void SetColorMaskState(const ColorMaskState& state) override;

    void GetMaterial(Material& state) override;
    void GetNormalizeNormalsState(NormalizeNormalsState& state) override;
    void GetLightingState(LightingState& state) override;
    void GetTextureUnit7State(TextureUnit7State& state) override;
    void GetTextureUnit6State(TextureUnit6State& state) override;
    void GetTextureUnit5State(TextureUnit5State& state) override;
    void GetTextureUnit4State(TextureUnit4State& state) override;
    void GetTextureUnit3State(TextureUnit3State& state) override;
    void GetTextureUnit2State(TextureUnit2State& state) override;
    void GetTextureUnit1State(TextureUnit1State& state) override;
    void GetTextureUnit0State(TextureUnit0State& state) override;
    void GetLineState(LineState& state) override;
    void GetPointState(PointState& state) override;
    void GetDitheringState(DitheringState& state) override;
    void GetTriangleOffsetState(TriangleOffsetState& state) override;
    void GetStencilBufferState(StencilBufferState& state) override;
    void GetDepthBufferState(DepthBufferState& state) override;
    void GetShadingState(ShadingState& state) override;
    void GetFillingState(FillingState& state) override;
    void GetFogState(FogState& state) override;
    void GetCullingState(CullingState& state) override;
    void GetAlphaTestingState(AlphaTestingState& state) override;
    void GetAlphaBlendingState(AlphaBlendingState& state) override;
    void GetScissorState(ScissorState& state) override;
    void GetColorMaskState(ColorMaskState& state) override;

    void SetTexture(int32_t unit, const Core::SmartPointer<ITexture>& texture) override;
    Core::SmartPointer<ITexture> GetTexture(int32_t unit) override;
    void SetLight(int32_t index, const Core::SmartPointer<Light>& light) override;
    Core::SmartPointer<Light> GetLight(int32_t index) override;
    void SetTexGenPlane(const Math::Color& plane) override;
    void SetColor(const Math::Color& color) override;
    Math::Color GetColor() override { return m_color; }

    void SetVertexArray(const float* xyz) override;
    void SetNormalArray(const float* xyz) override;
    void SetColorArray(const float* rgba) override;
    void SetSecondaryColorArray(const float* rgb) override;
    void SetTexCoordArray(int32_t unit, const float* st) override;
    void SetIndexArray32(const uint32_t* indices) override;
    void SetIndexArray16(const uint16_t* indices) override;
    void SetPrimitiveType(int32_t type) override;
    int32_t GetPrimitiveType() override { return m_primitiveType; }
    void DrawRange(int32_t first, int32_t last) override;
    void Draw(int32_t count) override;
    void DrawPrimitives(int32_t type, int32_t firstVertex, int32_t primitiveCount) override;
    void DrawIndexedPrimitives(int32_t type, int32_t firstIndex, int32_t primitiveCount) override;
    void SetVertexBuffer(int32_t slot, const Core::SmartPointer<IBuffer>& buffer) override;
    void SetIndexBuffer(const Core::SmartPointer<IBuffer>& buffer) override;

    void DrawSurface(const Core::SmartPointer<Surface>& surface, int32_t x, int32_t y, int32_t sourceX,
                     int32_t sourceY, int32_t width, int32_t height, bool flipX, bool flipY) override;
    void DrawRect(float x1, float y1, float x2, float y2) override;
    void SetLineStipple(bool enabled) override;
    bool IsLineStipple() override { return m_lineStipple; }
    void SetLineStipplePattern(uint16_t pattern) override;
    uint16_t GetLineStipplePattern() override { return m_lineStipplePattern; }
    void SetLineStippleFactor(int32_t factor) override;
    int32_t GetLineStippleFactor() override { return m_lineStippleFactor; }
    bool SwapBuffers() override;

    void SetViewport(const ViewportRect& viewport) override;
    ViewportRect GetViewport() override { return m_viewport; }
    void SetWorldMatrix(const Math::Matrix4& matrix) override;
    Math::Matrix4 GetWorldMatrix() override { return m_world; }
    void SetViewMatrix(const Math::Matrix4& matrix) override;
    Math::Matrix4 GetViewMatrix() override { return m_view; }
    void SetProjectionMatrix(const Math::Matrix4& matrix) override;
    Math::Matrix4 GetProjectionMatrix() override { return m_projection; }
    void SetTextureMatrix(int32_t unit, const Math::Matrix4& matrix) override;
    Math::Matrix4 GetTextureMatrix(int32_t unit) override;
    // Projects with the stored matrices and viewport, as the OpenGL renderer does through GLU.
    bool Project(Math::Vector3D& out, const Math::Vector3D& in) override;
    bool Unproject(Math::Vector3D& out, const Math::Vector3D& in) override;

    void ClearColorBuffer(const Math::Color& color) override;
    void ClearDepthBuffer(float depth) override;
    void ClearStencilBuffer(int32_t stencil) override;
    void ClearBuffers(const Math::Color& color, float depth, int32_t stencil) override;
    // Fills the buffer with zeros (nothing is drawn).
    void ReadPixels(uint8_t* buffer) override;
    void SetParameters(const RenderingParameters& parameters) override;
    RenderingParameters GetParameters() override { return m_parameters; }
    RendererInfo GetInfo() override { return RendererInfo{}; }
    void ToggleFullScreen() override;
    void SetVSync(bool enabled) override;
    bool GetVSync() override { return m_parameters.vSync; }

    // Current client arrays, for tests of mesh binding.
    const float* GetVertexArray() const { return m_vertexArray; }
    const void* GetIndexArray() const { return m_indexArray; }

private:
    RecordedCall& Record(const char* name, std::initializer_list<double> args = {});
    template <class T>
    void StoreState(const char* name, const T& state);
    template <class T>
    void LoadState(T& state) const;

    std::vector<RecordedCall> m_calls;
    std::map<std::type_index, StatePtr> m_states;
    RenderingParameters m_parameters;
    Core::SmartPointer<ITexture> m_textures[32];
    Core::SmartPointer<Light> m_lights[8];
    Math::Matrix4 m_world, m_view, m_projection, m_textureMatrices[8];
    ViewportRect m_viewport;
    Math::Color m_color{0.0f, 0.0f, 0.0f, 1.0f};
    const float* m_vertexArray = nullptr;
    const void* m_indexArray = nullptr;
    int32_t m_primitiveType = kTriangles;
    bool m_lineStipple = false;
    uint16_t m_lineStipplePattern = 0xAAAA;
    int32_t m_lineStippleFactor = 1;
    int m_draws = 0;
};

} // namespace Renderer
