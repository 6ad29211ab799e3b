// Renderer::StateKeepingRenderer: the one description of a renderer's current state, shared by the
// OpenGL and the recording renderer. Every Set keeps its argument as the current value, hands the
// call to the call log of a renderer that keeps one (Record) and then to the device (the Apply and
// device operations below, which do nothing unless a renderer overrides them); every Get answers
// from the kept values.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

#include "render/Renderer_IRenderer.h"
#include "render/Renderer_States.h"

namespace Renderer {

// One call as the call log keeps it.
struct RecordedCall {
    std::string name;          // the operation, e.g. "SetDepthBufferState" or "DrawRange"
    std::vector<double> args;  // numeric arguments in order (bools as 0 / 1)
    StatePtr state;            // a copy of the state given to a Set operation
    Math::Matrix4 matrix;      // the matrix of a matrix Set
    Math::Color color;         // the colour of SetColor, SetTexGenPlane and the clears
    const void* pointer = nullptr;           // the array of an array Set
    Core::SmartPointer<Core::Object> object; // the texture, light, buffer or surface handed over
};

class StateKeepingRenderer : public IRenderer {
public:
    static constexpr int32_t kTextureSlots = 32;
    static constexpr int32_t kTextureMatrices = 8;
    static constexpr int32_t kLights = 8;

    ~StateKeepingRenderer() override;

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

    // A kind never set reports the values its class is constructed with (the OpenGL defaults).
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

    // A unit or index out of range is logged but neither kept nor applied.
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
    // The kept viewport; the OpenGL renderer asks the graphics API instead.
    ViewportRect GetViewport() override { return m_viewport; }
    void SetWorldMatrix(const Math::Matrix4& matrix) override;
    Math::Matrix4 GetWorldMatrix() override { return m_world; }
    void SetViewMatrix(const Math::Matrix4& matrix) override;
    Math::Matrix4 GetViewMatrix() override { return m_view; }
    void SetProjectionMatrix(const Math::Matrix4& matrix) override;
    Math::Matrix4 GetProjectionMatrix() override { return m_projection; }
    void SetTextureMatrix(int32_t unit, const Math::Matrix4& matrix) override;
    Math::Matrix4 GetTextureMatrix(int32_t unit) override;

    void ClearColorBuffer(const Math::Color& color) override;
    void ClearDepthBuffer(float depth) override;
    void ClearStencilBuffer(int32_t stencil) override;
    void ClearBuffers(const Math::Color& color, float depth, int32_t stencil) override;
    void SetParameters(const RenderingParameters& parameters) override;
    RenderingParameters GetParameters() override { return m_parameters; }
    RendererInfo GetInfo() override { return RendererInfo{}; }
    void SetVSync(bool enabled) override;
    bool GetVSync() override { return m_parameters.vSync; }

protected:
    // The viewport starts as the whole screen of the parameters.
    explicit StateKeepingRenderer(const RenderingParameters& parameters);

    // The call log: a renderer that keeps one appends a record of the call with its name and
    // numeric arguments and returns it for the Set to complete; the others return null.
    virtual RecordedCall* Record(const char* name, std::initializer_list<double> args);

    // The device side of the Set operations, called after the value is kept.
    virtual void Apply(const Material& state);
    virtual void Apply(const NormalizeNormalsState& state);
    virtual void Apply(const LightingState& state);
    virtual void ApplyTexturing(const TexturingState& state);
    virtual void Apply(const LineState& state);
    virtual void Apply(const PointState& state);
    virtual void Apply(const DitheringState& state);
    virtual void Apply(const TriangleOffsetState& state);
    virtual void Apply(const StencilBufferState& state);
    virtual void Apply(const DepthBufferState& state);
    virtual void Apply(const ShadingState& state);
    virtual void Apply(const FillingState& state);
    virtual void Apply(const FogState& state);
    virtual void Apply(const CullingState& state);
    virtual void Apply(const AlphaTestingState& state);
    virtual void Apply(const AlphaBlendingState& state);
    virtual void Apply(const ScissorState& state);
    virtual void Apply(const ColorMaskState& state);
    virtual void ApplyTexture(int32_t unit);
    virtual void ApplyLight(int32_t index);
    virtual void ApplyColor();
    virtual void ApplyVertexArray();
    virtual void ApplyNormalArray();
    virtual void ApplyColorArray();
    virtual void ApplySecondaryColorArray();
    virtual void ApplyTexCoordArray(int32_t unit);
    virtual void ApplyLineStipple();
    // Pattern and factor together.
    virtual void ApplyLineStippleShape();
    virtual void ApplyViewport();
    // World and view together.
    virtual void ApplyModelView();
    virtual void ApplyProjection();
    virtual void ApplyTextureMatrix(int32_t unit);
    virtual void ApplyVSync();
    // The device side of drawing, clearing and the frame end.
    virtual void DrawKeptRange(int32_t first, int32_t count);
    // From the vertex arrays, or through the index buffer when `indexed`.
    virtual void DrawKeptPrimitives(int32_t type, int32_t first, int32_t primitiveCount, bool indexed);
    virtual void BindVertexBuffer(int32_t slot, const Core::SmartPointer<IBuffer>& buffer);
    virtual void BindIndexBuffer(const Core::SmartPointer<IBuffer>& buffer);
    virtual void QueueSurface(const Core::SmartPointer<Surface>& surface, int32_t x, int32_t y, int32_t sourceX,
                              int32_t sourceY, int32_t width, int32_t height, bool flipX, bool flipY);
    virtual void FillRect(float x1, float y1, float x2, float y2);
    // Clears the buffers of the mask, each with its value.
    virtual void Clear(bool color, bool depth, bool stencil, const Math::Color& colorValue, float depthValue,
                       int32_t stencilValue);
    // True when a frame was shown.
    virtual bool Present();

    // Counts of the draw operations that would have produced pixels.
    int GetDrawCount() const { return m_draws; }

    RenderingParameters m_parameters;
    std::tuple<Material, NormalizeNormalsState, LightingState, TextureUnit0State, TextureUnit1State,
               TextureUnit2State, TextureUnit3State, TextureUnit4State, TextureUnit5State, TextureUnit6State,
               TextureUnit7State, LineState, PointState, DitheringState, TriangleOffsetState, StencilBufferState,
               DepthBufferState, ShadingState, FillingState, FogState, CullingState, AlphaTestingState,
               AlphaBlendingState, ScissorState, ColorMaskState>
        m_states;
    Core::SmartPointer<ITexture> m_textures[kTextureSlots];
    Core::SmartPointer<Light> m_lights[kLights];
    Math::Matrix4 m_world, m_view, m_projection, m_textureMatrices[kTextureMatrices];
    ViewportRect m_viewport;
    Math::Color m_color{0.0f, 0.0f, 0.0f, 1.0f};
    Math::Color m_texGenPlane;
    const float* m_vertexArray = nullptr;
    const float* m_normalArray = nullptr;
    const float* m_colorArray = nullptr;
    const float* m_secondaryColorArray = nullptr;
    const float* m_texCoordArray = nullptr;
    const void* m_indexArray = nullptr;
    bool m_indices16 = false;
    int32_t m_primitiveType = kTriangles;
    bool m_lineStipple = false;
    uint16_t m_lineStipplePattern = 0xAAAA;
    int32_t m_lineStippleFactor = 1;

private:
    template <class T>
    void Keep(const char* operation, const T& state);
    // Logs the hand-over of `value` to slot `index` and keeps it there when the slot exists (true).
    template <class T, std::size_t N>
    bool KeepInSlot(const char* operation, Core::SmartPointer<T> (&slots)[N], int32_t index,
                    const Core::SmartPointer<T>& value);
    template <class T, std::size_t N>
    static Core::SmartPointer<T> KeptInSlot(const Core::SmartPointer<T> (&slots)[N], int32_t index);

    int m_draws = 0;
};

} // namespace Renderer
