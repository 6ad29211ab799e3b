// Renderer::OGLRenderer: the OpenGL 1.x fixed-function renderer on an SDL2 GL context. The
// state-keeping part holds the current copy of every state, matrix, viewport, colour, texture
// binding and light that its getters report; this class applies them to OpenGL and queues raster
// blits until the end of the frame.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "render/Renderer_AdapterInformation.h"
#include "render/Renderer_RasterCommand.h"
#include "render/Renderer_StateKeepingRenderer.h"

namespace Renderer {

class OGLRenderer : public StateKeepingRenderer {
public:
    static constexpr int32_t kVertexBuffers = 16;

    explicit OGLRenderer(const RenderingParameters& parameters);
    ~OGLRenderer() override;

    // Reads the graphics API, not the kept copy.
    ViewportRect GetViewport() override;
    bool Project(Math::Vector3D& out, const Math::Vector3D& in) override;
    bool Unproject(Math::Vector3D& out, const Math::Vector3D& in) override;
    void ReadPixels(uint8_t* buffer) override;
    void ToggleFullScreen() override;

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

protected:
    void Apply(const Material& state) override;
    void Apply(const NormalizeNormalsState& state) override;
    void Apply(const LightingState& state) override;
    void ApplyTexturing(const TexturingState& state) override;
    void Apply(const LineState& state) override;
    void Apply(const PointState& state) override;
    void Apply(const DitheringState& state) override;
    void Apply(const TriangleOffsetState& state) override;
    void Apply(const StencilBufferState& state) override;
    void Apply(const DepthBufferState& state) override;
    void Apply(const ShadingState& state) override;
    void Apply(const FillingState& state) override;
    void Apply(const FogState& state) override;
    void Apply(const CullingState& state) override;
    void Apply(const AlphaTestingState& state) override;
    void Apply(const AlphaBlendingState& state) override;
    void Apply(const ScissorState& state) override;
    void Apply(const ColorMaskState& state) override;
    void ApplyTexture(int32_t unit) override;
    void ApplyLight(int32_t index) override;
    void ApplyColor() override;
    void ApplyVertexArray() override;
    void ApplyNormalArray() override;
    void ApplyColorArray() override;
    void ApplySecondaryColorArray() override;
    void ApplyTexCoordArray(int32_t unit) override;
    void ApplyLineStipple() override;
    void ApplyLineStippleShape() override;
    void ApplyViewport() override;
    void ApplyModelView() override;
    void ApplyProjection() override;
    void ApplyTextureMatrix(int32_t unit) override;
    void ApplyVSync() override;
    void DrawKeptRange(int32_t first, int32_t count) override;
    void DrawKeptPrimitives(int32_t type, int32_t first, int32_t primitiveCount, bool indexed) override;
    void BindVertexBuffer(int32_t slot, const Core::SmartPointer<IBuffer>& buffer) override;
    void BindIndexBuffer(const Core::SmartPointer<IBuffer>& buffer) override;
    void QueueSurface(const Core::SmartPointer<Surface>& surface, int32_t x, int32_t y, int32_t sourceX,
                      int32_t sourceY, int32_t width, int32_t height, bool flipX, bool flipY) override;
    void FillRect(float x1, float y1, float x2, float y2) override;
    void Clear(bool color, bool depth, bool stencil, const Math::Color& colorValue, float depthValue,
               int32_t stencilValue) override;
    bool Present() override;

private:
    void SelectTextureUnit(int32_t unit);
    void FillExtensions();

    bool m_multitextureSupported = false;
    int32_t m_textureUnitCount = 1;
    bool m_swapControlSupported = false;
    // The view matrix times the world matrix, as last loaded.
    Math::Matrix4 m_modelViewMatrix;
    int32_t m_activeTextureUnit = 0;
    Core::SmartPointer<IBuffer> m_vertexBuffers[kVertexBuffers];
    Core::SmartPointer<IBuffer> m_indexBuffer;
    std::vector<Core::SmartPointer<RasterCommand>> m_rasterCommands;

    int32_t m_savedWindowX = 0, m_savedWindowY = 0;
    // The window has the borderless full-screen layout although the display kept its mode.
    bool m_borderlessFallback = false;
    std::vector<Core::String> m_glExtensions, m_gluExtensions, m_wglExtensions;
    AdapterHandle m_adapter;
    RenderingContextPtr m_context;
};

} // namespace Renderer
