// Renderer::OGLRenderer: the OpenGL 1.x fixed-function renderer on an SDL2 GL context. It keeps a
// current copy of every state, matrix, viewport, colour, texture binding and light, reports that
// copy from its getters, and queues raster blits until the end of the frame.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "render/Renderer_AdapterInformation.h"
#include "render/Renderer_IRenderer.h"
#include "render/Renderer_RasterCommand.h"
#include "render/Renderer_States.h"

namespace Renderer {

class OGLRenderer : public IRenderer {
public:
    static constexpr int32_t kTextureSlots = 32;
    static constexpr int32_t kTextureMatrices = 8;
    static constexpr int32_t kLights = 8;
    static constexpr int32_t kVertexBuffers = 16;

    explicit OGLRenderer(const RenderingParameters& parameters);
    ~OGLRenderer() override;

    void SetMaterial(const Material& state) override;
    void SetNormalizeNormalsState(const NormalizeNormalsState& state) override;
    void SetLightingState(const LightingState& state) override;
    void SetTextureUnit7State(const TextureUnit7State& state) override { ApplyTexturing(state); }
    void SetTextureUnit6State(const TextureUnit6State& state) override { ApplyTexturing(state); }
    void SetTextureUnit5State(const TextureUnit5State& state) override { ApplyTexturing(state); }
    void SetTextureUnit4State(const TextureUnit4State& state) override { ApplyTexturing(state); }
    void SetTextureUnit3State(const TextureUnit3State& state) override { ApplyTexturing(state); }
    void SetTextureUnit2State(const TextureUnit2State& state) override { ApplyTexturing(state); }
    void SetTextureUnit1State(const TextureUnit1State& state) override { ApplyTexturing(state); }
    void SetTextureUnit0State(const TextureUnit0State& state) override { ApplyTexturing(state); }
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
    void GetTextureUnit7State(TextureUnit7State& state) override { ReadTexturing(state); }
    void GetTextureUnit6State(TextureUnit6State& state) override { ReadTexturing(state); }
    void GetTextureUnit5State(TextureUnit5State& state) override { ReadTexturing(state); }
    void GetTextureUnit4State(TextureUnit4State& state) override { ReadTexturing(state); }
    void GetTextureUnit3State(TextureUnit3State& state) override { ReadTexturing(state); }
    void GetTextureUnit2State(TextureUnit2State& state) override { ReadTexturing(state); }
    void GetTextureUnit1State(TextureUnit1State& state) override { ReadTexturing(state); }
    void GetTextureUnit0State(TextureUnit0State& state) override { ReadTexturing(state); }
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
    void SetTexGenPlane(const Math::Color& plane) override { m_texGenPlane = plane; }
    void SetColor(const Math::Color& color) override;
    Math::Color GetColor() override { return m_currentColor; }

    void SetVertexArray(const float* xyz) override;
    void SetNormalArray(const float* xyz) override;
    void SetColorArray(const float* rgba) override;
    void SetSecondaryColorArray(const float* rgb) override;
    void SetTexCoordArray(int32_t unit, const float* st) override;
    void SetIndexArray32(const uint32_t* indices) override;
    void SetIndexArray16(const uint16_t* indices) override;
    void SetPrimitiveType(int32_t type) override { m_primitiveType = type; }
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
    bool IsLineStipple() override { return m_lineStippleEnabled; }
    void SetLineStipplePattern(uint16_t pattern) override;
    uint16_t GetLineStipplePattern() override { return m_lineStipplePattern; }
    void SetLineStippleFactor(int32_t factor) override;
    int32_t GetLineStippleFactor() override { return m_lineStippleFactor; }
    bool SwapBuffers() override;

    void SetViewport(const ViewportRect& viewport) override;
    ViewportRect GetViewport() override;
    void SetWorldMatrix(const Math::Matrix4& matrix) override;
    Math::Matrix4 GetWorldMatrix() override { return m_worldMatrix; }
    void SetViewMatrix(const Math::Matrix4& matrix) override;
    Math::Matrix4 GetViewMatrix() override { return m_viewMatrix; }
    void SetProjectionMatrix(const Math::Matrix4& matrix) override;
    Math::Matrix4 GetProjectionMatrix() override { return m_projectionMatrix; }
    void SetTextureMatrix(int32_t unit, const Math::Matrix4& matrix) override;
    Math::Matrix4 GetTextureMatrix(int32_t unit) override;
    bool Project(Math::Vector3D& out, const Math::Vector3D& in) override;
    bool Unproject(Math::Vector3D& out, const Math::Vector3D& in) override;

    void ClearColorBuffer(const Math::Color& color) override;
    void ClearDepthBuffer(float depth) override;
    void ClearStencilBuffer(int32_t stencil) override;
    void ClearBuffers(const Math::Color& color, float depth, int32_t stencil) override;
    void ReadPixels(uint8_t* buffer) override;
    void SetParameters(const RenderingParameters& parameters) override { m_parameters = parameters; }
    RenderingParameters GetParameters() override { return m_parameters; }
    RendererInfo GetInfo() override { return RendererInfo{}; }
    void ToggleFullScreen() override;
    void SetVSync(bool enabled) override;
    bool GetVSync() override { return m_parameters.vSync; }

    // Introspection of what the context offers.
    bool IsMultitextureSupported() const { return m_multitextureSupported; }
    int32_t GetTextureUnitCount() const { return m_textureUnitCount; }
    bool IsSwapControlSupported() const { return m_swapControlSupported; }
    int32_t GetActiveTextureUnit() const { return m_activeTextureUnit; }
    const std::vector<Core::String>& GetGLExtensions() const { return m_glExtensions; }
    const ViewportRect& GetStoredViewport() const { return m_viewport; }
    bool IsBorderlessFallback() const { return m_borderlessFallback; }
    // Runs and empties the raster-command queue (SwapBuffers does this first); lets a frame be
    // read back before it is shown.
    void FlushRasterCommands();
    // Test hook: pretend the driver offers only this many texture units (at least 1).
    void LimitTextureUnits(int32_t count);

private:
    template <class T>
    Core::SmartPointer<T> MakeRecord() { return Core::SmartPointer<T>(LUD_NEW T()); }
    void ApplyTexturing(const TexturingState& state);
    void ReadTexturing(TexturingState& state);
    void SelectTextureUnit(int32_t unit);
    void DrawCurrent();
    void LoadModelView();
    void ApplyVSync();
    void FillExtensions();

    RenderingParameters m_parameters;
    bool m_multitextureSupported = false;
    int32_t m_textureUnitCount = 1;
    bool m_swapControlSupported = false;
    Core::SmartPointer<ITexture> m_textures[kTextureSlots];
    Math::Matrix4 m_worldMatrix, m_viewMatrix, m_modelViewMatrix, m_projectionMatrix;
    Math::Matrix4 m_textureMatrices[kTextureMatrices];
    ViewportRect m_viewport;
    int32_t m_activeTextureUnit = 0;
    Core::SmartPointer<IBuffer> m_vertexBuffers[kVertexBuffers];
    Core::SmartPointer<IBuffer> m_indexBuffer;
    const float* m_vertexArray = nullptr;
    const float* m_colorArray = nullptr;
    const float* m_secondaryColorArray = nullptr;
    const float* m_texCoordArray = nullptr;
    const float* m_normalArray = nullptr;
    const void* m_indexArray = nullptr;
    bool m_indices16 = false;
    int32_t m_drawCount = 0, m_drawFirst = 0, m_drawLast = 0;
    int32_t m_primitiveType = kTriangles;
    Math::Color m_currentColor{0.0f, 0.0f, 0.0f, 1.0f};
    Core::SmartPointer<Material> m_material;
    Core::SmartPointer<Light> m_lights[kLights];
    std::vector<Core::SmartPointer<RasterCommand>> m_rasterCommands;
    Math::Color m_texGenPlane;

    Core::SmartPointer<ColorMaskState> m_colorMask;
    Core::SmartPointer<ScissorState> m_scissor;
    Core::SmartPointer<AlphaBlendingState> m_alphaBlending;
    Core::SmartPointer<AlphaTestingState> m_alphaTesting;
    Core::SmartPointer<CullingState> m_culling;
    Core::SmartPointer<FogState> m_fog;
    Core::SmartPointer<FillingState> m_filling;
    Core::SmartPointer<ShadingState> m_shading;
    Core::SmartPointer<DepthBufferState> m_depthBuffer;
    Core::SmartPointer<StencilBufferState> m_stencilBuffer;
    Core::SmartPointer<TriangleOffsetState> m_triangleOffset;
    Core::SmartPointer<DitheringState> m_dithering;
    Core::SmartPointer<PointState> m_point;
    Core::SmartPointer<LineState> m_line;
    Core::SmartPointer<TexturingState> m_textureUnits[8];
    Core::SmartPointer<LightingState> m_lighting;
    Core::SmartPointer<NormalizeNormalsState> m_normalizeNormals;

    int32_t m_savedWindowX = 0, m_savedWindowY = 0;
    // The window has the borderless full-screen layout although the display kept its mode.
    bool m_borderlessFallback = false;
    bool m_lineStippleEnabled = false;
    uint16_t m_lineStipplePattern = 0xAAAA;
    int32_t m_lineStippleFactor = 1;
    std::vector<Core::String> m_glExtensions, m_gluExtensions, m_wglExtensions;
    AdapterHandle m_adapter;
    RenderingContextPtr m_context;
};

} // namespace Renderer
