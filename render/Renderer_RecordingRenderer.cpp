#include "render/Renderer_RecordingRenderer.h"

#include <cmath>
#include <cstring>

#include "render/Renderer_Buffer.h"
#include "render/Renderer_ITexture.h"
#include "render/Renderer_Light.h"
#include "render/Renderer_States.h"
#include "render/Renderer_Surface.h"

namespace Renderer {

namespace {
RenderingParameters DefaultParameters() {
    RenderingParameters parameters;
    parameters.width = 640;
    parameters.height = 480;
    return parameters;
}
} // namespace

RecordingRenderer::RecordingRenderer() : RecordingRenderer(DefaultParameters()) {}

RecordingRenderer::RecordingRenderer(const RenderingParameters& parameters) : m_parameters(parameters) {
    m_viewport = ViewportRect{0, 0, parameters.width, parameters.height, 0.0f, 1.0f};
}

RecordingRenderer::~RecordingRenderer() { LeaveProcessSlot(); }

std::vector<std::string> RecordingRenderer::GetCallNames() const {
    std::vector<std::string> names;
    names.reserve(m_calls.size());
    for (const RecordedCall& call : m_calls) names.push_back(call.name);
    return names;
}

int RecordingRenderer::CountCalls(const std::string& name) const {
    int count = 0;
    for (const RecordedCall& call : m_calls) count += call.name == name ? 1 : 0;
    return count;
}

const RecordedCall* RecordingRenderer::FindLast(const std::string& name) const {
    for (auto it = m_calls.rbegin(); it != m_calls.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

RecordedCall& RecordingRenderer::Record(const char* name, std::initializer_list<double> args) {
    m_calls.emplace_back();
    m_calls.back().name = name;
    m_calls.back().args.assign(args.begin(), args.end());
    return m_calls.back();
}

template <class T>
void RecordingRenderer::StoreState(const char* name, const T& state) {
    m_states[std::type_index(typeid(T))] = StatePtr(state.Clone());
    Record(name).state = StatePtr(state.Clone());
}

// A kind never set reports the values its class is constructed with, as the OpenGL renderer's
// starting records do.
template <class T>
void RecordingRenderer::LoadState(T& state) const {
    auto found = m_states.find(std::type_index(typeid(T)));
    state = found != m_states.end() ? static_cast<const T&>(*found->second) : T();
}

#define LUD_RECORDED_STATE(Type, Operation)                                                 \
    void RecordingRenderer::Set##Operation(const Type& state) { StoreState("Set" #Operation, state); } \
    void RecordingRenderer::Get##Operation(Type& state) { LoadState(state); }

LUD_RECORDED_STATE(Material, Material)
LUD_RECORDED_STATE(NormalizeNormalsState, NormalizeNormalsState)
LUD_RECORDED_STATE(LightingState, LightingState)
LUD_RECORDED_STATE(TextureUnit7State, TextureUnit7State)
LUD_RECORDED_STATE(TextureUnit6State, TextureUnit6State)
LUD_RECORDED_STATE(TextureUnit5State, TextureUnit5State)
LUD_RECORDED_STATE(TextureUnit4State, TextureUnit4State)
LUD_RECORDED_STATE(TextureUnit3State, TextureUnit3State)
LUD_RECORDED_STATE(TextureUnit2State, TextureUnit2State)
LUD_RECORDED_STATE(TextureUnit1State, TextureUnit1State)
LUD_RECORDED_STATE(TextureUnit0State, TextureUnit0State)
LUD_RECORDED_STATE(LineState, LineState)
LUD_RECORDED_STATE(PointState, PointState)
LUD_RECORDED_STATE(DitheringState, DitheringState)
LUD_RECORDED_STATE(TriangleOffsetState, TriangleOffsetState)
LUD_RECORDED_STATE(StencilBufferState, StencilBufferState)
LUD_RECORDED_STATE(DepthBufferState, DepthBufferState)
LUD_RECORDED_STATE(ShadingState, ShadingState)
LUD_RECORDED_STATE(FillingState, FillingState)
LUD_RECORDED_STATE(FogState, FogState)
LUD_RECORDED_STATE(CullingState, CullingState)
LUD_RECORDED_STATE(AlphaTestingState, AlphaTestingState)
LUD_RECORDED_STATE(AlphaBlendingState, AlphaBlendingState)
LUD_RECORDED_STATE(ScissorState, ScissorState)
LUD_RECORDED_STATE(ColorMaskState, ColorMaskState)

#undef LUD_RECORDED_STATE

void RecordingRenderer::SetTexture(int32_t unit, const Core::SmartPointer<ITexture>& texture) {
    Record("SetTexture", {double(unit)}).object = Core::SmartPointer<Core::Object>(texture.Get());
    if (unit >= 0 && unit < 32) m_textures[unit] = texture;
}

Core::SmartPointer<ITexture> RecordingRenderer::GetTexture(int32_t unit) {
    return unit >= 0 && unit < 32 ? m_textures[unit] : Core::SmartPointer<ITexture>();
}

void RecordingRenderer::SetLight(int32_t index, const Core::SmartPointer<Light>& light) {
    Record("SetLight", {double(index)}).object = Core::SmartPointer<Core::Object>(light.Get());
    if (index >= 0 && index < 8) m_lights[index] = light;
}

Core::SmartPointer<Light> RecordingRenderer::GetLight(int32_t index) {
    return index >= 0 && index < 8 ? m_lights[index] : Core::SmartPointer<Light>();
}

void RecordingRenderer::SetTexGenPlane(const Math::Color& plane) { Record("SetTexGenPlane").color = plane; }

void RecordingRenderer::SetColor(const Math::Color& color) {
    m_color = color;
    Record("SetColor", {color.r, color.g, color.b, color.a}).color = color;
}

void RecordingRenderer::SetVertexArray(const float* xyz) {
    m_vertexArray = xyz;
    Record("SetVertexArray").pointer = xyz;
}

void RecordingRenderer::SetNormalArray(const float* xyz) { Record("SetNormalArray").pointer = xyz; }
void RecordingRenderer::SetColorArray(const float* rgba) { Record("SetColorArray").pointer = rgba; }
void RecordingRenderer::SetSecondaryColorArray(const float* rgb) { Record("SetSecondaryColorArray").pointer = rgb; }

void RecordingRenderer::SetTexCoordArray(int32_t unit, const float* st) {
    Record("SetTexCoordArray", {double(unit)}).pointer = st;
}

void RecordingRenderer::SetIndexArray32(const uint32_t* indices) {
    m_indexArray = indices;
    Record("SetIndexArray32").pointer = indices;
}

void RecordingRenderer::SetIndexArray16(const uint16_t* indices) {
    m_indexArray = indices;
    Record("SetIndexArray16").pointer = indices;
}

void RecordingRenderer::SetPrimitiveType(int32_t type) {
    m_primitiveType = type;
    Record("SetPrimitiveType", {double(type)});
}

void RecordingRenderer::DrawRange(int32_t first, int32_t last) {
    Record("DrawRange", {double(first), double(last)});
    if (m_vertexArray && last - first + 1 > 0 && m_primitiveType != kNoPrimitive) ++m_draws;
}

void RecordingRenderer::Draw(int32_t count) {
    Record("Draw", {double(count)});
    if (m_vertexArray && count > 0 && m_primitiveType != kNoPrimitive) ++m_draws;
}

void RecordingRenderer::DrawPrimitives(int32_t type, int32_t firstVertex, int32_t primitiveCount) {
    Record("DrawPrimitives", {double(type), double(firstVertex), double(primitiveCount)});
    if (type != kNoPrimitive && primitiveCount > 0) ++m_draws;
}

void RecordingRenderer::DrawIndexedPrimitives(int32_t type, int32_t firstIndex, int32_t primitiveCount) {
    Record("DrawIndexedPrimitives", {double(type), double(firstIndex), double(primitiveCount)});
    if (type != kNoPrimitive && primitiveCount > 0) ++m_draws;
}

void RecordingRenderer::SetVertexBuffer(int32_t slot, const Core::SmartPointer<IBuffer>& buffer) {
    Record("SetVertexBuffer", {double(slot)}).object = Core::SmartPointer<Core::Object>(buffer.Get());
}

void RecordingRenderer::SetIndexBuffer(const Core::SmartPointer<IBuffer>& buffer) {
    Record("SetIndexBuffer").object = Core::SmartPointer<Core::Object>(buffer.Get());
}

void RecordingRenderer::DrawSurface(const Core::SmartPointer<Surface>& surface, int32_t x, int32_t y,
                                    int32_t sourceX, int32_t sourceY, int32_t width, int32_t height, bool flipX,
                                    bool flipY) {
    Record("DrawSurface", {double(x), double(y), double(sourceX), double(sourceY), double(width), double(height),
                           flipX ? 1.0 : 0.0, flipY ? 1.0 : 0.0})
        .object = Core::SmartPointer<Core::Object>(surface.Get());
}

void RecordingRenderer::DrawRect(float x1, float y1, float x2, float y2) {
    Record("DrawRect", {x1, y1, x2, y2});
    ++m_draws;
}

void RecordingRenderer::SetLineStipple(bool enabled) {
    m_lineStipple = enabled;
    Record("SetLineStipple", {enabled ? 1.0 : 0.0});
}

void RecordingRenderer::SetLineStipplePattern(uint16_t pattern) {
    m_lineStipplePattern = pattern;
    Record("SetLineStipplePattern", {double(pattern)});
}

void RecordingRenderer::SetLineStippleFactor(int32_t factor) {
    m_lineStippleFactor = factor;
    Record("SetLineStippleFactor", {double(factor)});
}

bool RecordingRenderer::SwapBuffers() {
    Record("SwapBuffers");
    return true;
}

void RecordingRenderer::SetViewport(const ViewportRect& v) {
    m_viewport = v;
    Record("SetViewport", {double(v.x), double(v.y), double(v.width), double(v.height), v.nearDepth, v.farDepth});
}

void RecordingRenderer::SetWorldMatrix(const Math::Matrix4& matrix) {
    m_world = matrix;
    Record("SetWorldMatrix").matrix = matrix;
}

void RecordingRenderer::SetViewMatrix(const Math::Matrix4& matrix) {
    m_view = matrix;
    Record("SetViewMatrix").matrix = matrix;
}

void RecordingRenderer::SetProjectionMatrix(const Math::Matrix4& matrix) {
    m_projection = matrix;
    Record("SetProjectionMatrix").matrix = matrix;
}

void RecordingRenderer::SetTextureMatrix(int32_t unit, const Math::Matrix4& matrix) {
    if (unit >= 0 && unit < 8) m_textureMatrices[unit] = matrix;
    Record("SetTextureMatrix", {double(unit)}).matrix = matrix;
}

Math::Matrix4 RecordingRenderer::GetTextureMatrix(int32_t unit) {
    return unit >= 0 && unit < 8 ? m_textureMatrices[unit] : Math::Matrix4::Identity();
}

bool RecordingRenderer::Project(Math::Vector3D& out, const Math::Vector3D& in) {
    const Math::Matrix4 combined = m_projection * (m_view * m_world);
    const Math::Color clip = combined * Math::Color(in.x, in.y, in.z, 1.0f);
    if (clip.a == 0.0f) return false;
    const float nx = clip.r / clip.a, ny = clip.g / clip.a, nz = clip.b / clip.a;
    out = Math::Vector3D(m_viewport.x + m_viewport.width * (nx + 1.0f) * 0.5f,
                         m_viewport.y + m_viewport.height * (ny + 1.0f) * 0.5f, (nz + 1.0f) * 0.5f);
    return true;
}

bool RecordingRenderer::Unproject(Math::Vector3D& out, const Math::Vector3D& in) {
    const Math::Matrix4 combined = m_projection * (m_view * m_world);
    if (combined.Determinant() == 0.0f || m_viewport.width == 0 || m_viewport.height == 0) return false;
    Math::Matrix4 inverse = combined;
    inverse.Invert();
    const Math::Color ndc((in.x - m_viewport.x) * 2.0f / m_viewport.width - 1.0f,
                          (in.y - m_viewport.y) * 2.0f / m_viewport.height - 1.0f, in.z * 2.0f - 1.0f, 1.0f);
    const Math::Color object = inverse * ndc;
    if (object.a == 0.0f) return false;
    out = Math::Vector3D(object.r / object.a, object.g / object.a, object.b / object.a);
    return true;
}

void RecordingRenderer::ClearColorBuffer(const Math::Color& color) { Record("ClearColorBuffer").color = color; }
void RecordingRenderer::ClearDepthBuffer(float depth) { Record("ClearDepthBuffer", {depth}); }
void RecordingRenderer::ClearStencilBuffer(int32_t stencil) { Record("ClearStencilBuffer", {double(stencil)}); }

void RecordingRenderer::ClearBuffers(const Math::Color& color, float depth, int32_t stencil) {
    Record("ClearBuffers", {depth, double(stencil)}).color = color;
}

void RecordingRenderer::ReadPixels(uint8_t* buffer) {
    Record("ReadPixels");
    if (buffer && m_parameters.width > 0 && m_parameters.height > 0)
        std::memset(buffer, 0, static_cast<std::size_t>(m_parameters.width) * m_parameters.height * 3);
}

void RecordingRenderer::SetParameters(const RenderingParameters& parameters) {
    m_parameters = parameters;
    Record("SetParameters", {double(parameters.width), double(parameters.height)});
}

void RecordingRenderer::ToggleFullScreen() {
    m_parameters.fullScreen = !m_parameters.fullScreen;
    Record("ToggleFullScreen", {m_parameters.fullScreen ? 1.0 : 0.0});
}

void RecordingRenderer::SetVSync(bool enabled) {
    m_parameters.vSync = enabled;
    Record("SetVSync", {enabled ? 1.0 : 0.0});
}

} // namespace Renderer
