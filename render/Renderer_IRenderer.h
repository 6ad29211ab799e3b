// The engine's only door to the graphics API: the abstract renderer that every drawable, state and
// effect talks to, plus the process-wide renderer slot.
#pragma once

#include <cstdint>

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "math/Math_Color.h"
#include "math/Math_Vector3D.h"
#include "math/Math_Matrix4.h"
#include "render/Renderer_RenderingParameters.h"

namespace Renderer {

class ITexture;
class Light;
class Surface;
class IBuffer;
class Material;
class NormalizeNormalsState;
class LightingState;
class TextureUnit0State;
class TextureUnit1State;
class TextureUnit2State;
class TextureUnit3State;
class TextureUnit4State;
class TextureUnit5State;
class TextureUnit6State;
class TextureUnit7State;
class LineState;
class PointState;
class DitheringState;
class TriangleOffsetState;
class StencilBufferState;
class DepthBufferState;
class ShadingState;
class FillingState;
class FogState;
class CullingState;
class AlphaTestingState;
class AlphaBlendingState;
class ScissorState;
class ColorMaskState;

// Viewport in window pixels plus the depth range it maps to.
struct ViewportRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    float nearDepth = 0.0f;
    float farDepth = 1.0f;
};

// Primitive codes of the draw operations. Code 3 draws nothing.
enum PrimitiveType : int32_t {
    kPoints = 0,
    kLines = 1,
    kLineStrip = 2,
    kNoPrimitive = 3,
    kTriangles = 4,
    kTriangleStrip = 5,
    kTriangleFan = 6,
};

// Three fixed integers describing the renderer: {adapter index 0, API 1 = OpenGL, reserved 0}.
struct RendererInfo {
    int32_t adapter = 0;
    int32_t api = 1;
    int32_t reserved = 0;
};

// Every Set stores its argument as the renderer's current value and applies it; every Get reports
// the stored value without asking the graphics API (GetViewport is the one exception). No Set
// filters a redundant change.
class IRenderer : public Core::Object {
public:
    ~IRenderer() override;

    virtual void SetMaterial(const Material& state) = 0;
    virtual void SetNormalizeNormalsState(const NormalizeNormalsState& state) = 0;
    virtual void SetLightingState(const LightingState& state) = 0;
    virtual void SetTextureUnit7State(const TextureUnit7State& state) = 0;
    virtual void SetTextureUnit6State(const TextureUnit6State& state) = 0;
    virtual void SetTextureUnit5State(const TextureUnit5State& state) = 0;
    virtual void SetTextureUnit4State(const TextureUnit4State& state) = 0;
    virtual void SetTextureUnit3State(const TextureUnit3State& state) = 0;
    virtual void SetTextureUnit2State(const TextureUnit2State& state) = 0;
    virtual void SetTextureUnit1State(const TextureUnit1State& state) = 0;
    virtual void SetTextureUnit0State(const TextureUnit0State& state) = 0;
    virtual void SetLineState(const LineState& state) = 0;
    virtual void SetPointState(const PointState& state) = 0;
    virtual void SetDitheringState(const DitheringState& state) = 0;
    virtual void SetTriangleOffsetState(const TriangleOffsetState& state) = 0;
    virtual void SetStencilBufferState(const StencilBufferState& state) = 0;
    virtual void SetDepthBufferState(const DepthBufferState& state) = 0;
    virtual void SetShadingState(const ShadingState& state) = 0;
    virtual void SetFillingState(const FillingState& state) = 0;
    virtual void SetFogState(const FogState& state) = 0;
    virtual void SetCullingState(const CullingState& state) = 0;
    virtual void SetAlphaTestingState(const AlphaTestingState& state) = 0;
    virtual void SetAlphaBlendingState(const AlphaBlendingState& state) = 0;
    virtual void SetScissorState(const ScissorState& state) = 0;
    virtual void SetColorMaskState(const ColorMaskState& state) = 0;

    virtual void GetMaterial(Material& state) = 0;
    virtual void GetNormalizeNormalsState(NormalizeNormalsState& state) = 0;
    virtual void GetLightingState(LightingState& state) = 0;
    virtual void GetTextureUnit7State(TextureUnit7State& state) = 0;
    virtual void GetTextureUnit6State(TextureUnit6State& state) = 0;
    virtual void GetTextureUnit5State(TextureUnit5State& state) = 0;
    virtual void GetTextureUnit4State(TextureUnit4State& state) = 0;
    virtual void GetTextureUnit3State(TextureUnit3State& state) = 0;
    virtual void GetTextureUnit2State(TextureUnit2State& state) = 0;
    virtual void GetTextureUnit1State(TextureUnit1State& state) = 0;
    virtual void GetTextureUnit0State(TextureUnit0State& state) = 0;
    virtual void GetLineState(LineState& state) = 0;
    virtual void GetPointState(PointState& state) = 0;
    virtual void GetDitheringState(DitheringState& state) = 0;
    virtual void GetTriangleOffsetState(TriangleOffsetState& state) = 0;
    virtual void GetStencilBufferState(StencilBufferState& state) = 0;
    virtual void GetDepthBufferState(DepthBufferState& state) = 0;
    virtual void GetShadingState(ShadingState& state) = 0;
    virtual void GetFillingState(FillingState& state) = 0;
    virtual void GetFogState(FogState& state) = 0;
    virtual void GetCullingState(CullingState& state) = 0;
    virtual void GetAlphaTestingState(AlphaTestingState& state) = 0;
    virtual void GetAlphaBlendingState(AlphaBlendingState& state) = 0;
    virtual void GetScissorState(ScissorState& state) = 0;
    virtual void GetColorMaskState(ColorMaskState& state) = 0;

    // Texture units 0..31; units the driver lacks bind on the active unit.
    virtual void SetTexture(int32_t unit, const Core::SmartPointer<ITexture>& texture) = 0;
    virtual Core::SmartPointer<ITexture> GetTexture(int32_t unit) = 0;
    // Lights 0..7; an empty handle switches the light off and resets it.
    virtual void SetLight(int32_t index, const Core::SmartPointer<Light>& light) = 0;
    virtual Core::SmartPointer<Light> GetLight(int32_t index) = 0;
    virtual void SetTexGenPlane(const Math::Color& plane) = 0;
    virtual void SetColor(const Math::Color& color) = 0;
    virtual Math::Color GetColor() = 0;

    // Client arrays: the renderer keeps the pointers, never the data. Null disables an array.
    virtual void SetVertexArray(const float* xyz) = 0;
    virtual void SetNormalArray(const float* xyz) = 0;
    virtual void SetColorArray(const float* rgba) = 0;
    virtual void SetSecondaryColorArray(const float* rgb) = 0;
    virtual void SetTexCoordArray(int32_t unit, const float* st) = 0;
    virtual void SetIndexArray32(const uint32_t* indices) = 0;
    virtual void SetIndexArray16(const uint16_t* indices) = 0;
    virtual void SetPrimitiveType(int32_t type) = 0;
    virtual int32_t GetPrimitiveType() = 0;
    // Draws elements first..last (inclusive) with the stored primitive type.
    virtual void DrawRange(int32_t first, int32_t last) = 0;
    virtual void Draw(int32_t count) = 0;
    virtual void DrawPrimitives(int32_t type, int32_t firstVertex, int32_t primitiveCount) = 0;
    virtual void DrawIndexedPrimitives(int32_t type, int32_t firstIndex, int32_t primitiveCount) = 0;
    virtual void SetVertexBuffer(int32_t slot, const Core::SmartPointer<IBuffer>& buffer) = 0;
    virtual void SetIndexBuffer(const Core::SmartPointer<IBuffer>& buffer) = 0;

    // Queues a pixel blit of part of a surface; the queue is drawn at the next SwapBuffers.
    virtual void DrawSurface(const Core::SmartPointer<Surface>& surface, int32_t x, int32_t y,
                             int32_t sourceX, int32_t sourceY, int32_t width, int32_t height,
                             bool flipX, bool flipY) = 0;
    virtual void DrawRect(float x1, float y1, float x2, float y2) = 0;
    virtual void SetLineStipple(bool enabled) = 0;
    virtual bool IsLineStipple() = 0;
    virtual void SetLineStipplePattern(uint16_t pattern) = 0;
    virtual uint16_t GetLineStipplePattern() = 0;
    virtual void SetLineStippleFactor(int32_t factor) = 0;
    virtual int32_t GetLineStippleFactor() = 0;
    virtual bool SwapBuffers() = 0;

    virtual void SetViewport(const ViewportRect& viewport) = 0;
    // Reads the graphics API, not the stored copy.
    virtual ViewportRect GetViewport() = 0;
    virtual void SetWorldMatrix(const Math::Matrix4& matrix) = 0;
    virtual Math::Matrix4 GetWorldMatrix() = 0;
    virtual void SetViewMatrix(const Math::Matrix4& matrix) = 0;
    virtual Math::Matrix4 GetViewMatrix() = 0;
    virtual void SetProjectionMatrix(const Math::Matrix4& matrix) = 0;
    virtual Math::Matrix4 GetProjectionMatrix() = 0;
    virtual void SetTextureMatrix(int32_t unit, const Math::Matrix4& matrix) = 0;
    virtual Math::Matrix4 GetTextureMatrix(int32_t unit) = 0;
    // Object to window coordinates and back; false (out untouched) when the projection fails.
    virtual bool Project(Math::Vector3D& out, const Math::Vector3D& in) = 0;
    virtual bool Unproject(Math::Vector3D& out, const Math::Vector3D& in) = 0;

    virtual void ClearColorBuffer(const Math::Color& color) = 0;
    virtual void ClearDepthBuffer(float depth) = 0;
    virtual void ClearStencilBuffer(int32_t stencil) = 0;
    virtual void ClearBuffers(const Math::Color& color, float depth, int32_t stencil) = 0;
    // Reads the back buffer as tightly packed RGB bytes, bottom row first: the buffer must hold
    // width * height * 3 bytes of the current parameters.
    virtual void ReadPixels(uint8_t* buffer) = 0;
    virtual void SetParameters(const RenderingParameters& parameters) = 0;
    virtual RenderingParameters GetParameters() = 0;
    virtual RendererInfo GetInfo() = 0;
    // Full screen and a framed window in turn. Where the display cannot take the mode, full screen is
    // the borderless window over the screen; GetParameters().fullScreen always says which one shows.
    virtual void ToggleFullScreen() = 0;
    virtual void SetVSync(bool enabled) = 0;
    virtual bool GetVSync() = 0;

protected:
    // Takes this renderer out of the process slot; a dying renderer calls it first so that nothing
    // its destructor runs can hand out a new handle of it.
    void LeaveProcessSlot();
};

// Builds the OpenGL renderer on parameters.window and makes it the process renderer. When no
// rendering context can be created the failure report ends the process.
Core::SmartPointer<IRenderer> CreateRenderer(const RenderingParameters& parameters);
// The process renderer (empty when there is none).
Core::SmartPointer<IRenderer> GetRenderer();
// Installs a renderer (for instance a recording one) as the process renderer without taking a
// reference; a renderer leaves the slot by itself when it dies.
void SetRenderer(IRenderer* renderer);
// Whether the process renderer's OpenGL extension list holds exactly this name.
bool IsGLExtensionSupported(const char* name);

} // namespace Renderer
