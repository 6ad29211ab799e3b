/*
 * Keeps the current renderer settings and turns each public Set into a stored value, a log entry
 * and, for most, a call to a virtual device operation. Many device operations get no value and
 * read the members instead, so storing has to come before them. Record may return null, so details
 * beyond the numeric arguments are added only when a record came back. Draws, clears and buffer
 * bindings keep no setting but also log before they reach the device. A derived renderer overrides
 * just the device operations it needs.
 */
#include "render/Renderer_StateKeepingRenderer.h"

#include "render/Renderer_Buffer.h"
#include "render/Renderer_ITexture.h"
#include "render/Renderer_Light.h"
#include "render/Renderer_Surface.h"

namespace Renderer {

// A 640 x 480 record gives the viewport 0, 0, 640, 480 with depth range 0 to 1. No device
// operation is called from here, because a virtual call in a base constructor would not reach the
// derived override.
StateKeepingRenderer::StateKeepingRenderer(const RenderingParameters& parameters)
    : m_parameters(parameters), m_viewport{0, 0, parameters.width, parameters.height, 0.0f, 1.0f} {}

StateKeepingRenderer::~StateKeepingRenderer() = default;

// Null means there is no log entry to complete, so callers test the result before they write to
// it.
RecordedCall* StateKeepingRenderer::Record(const char*, std::initializer_list<double>) { return nullptr; }

// The tuple member is found by type, so T must occur exactly once in m_states. This is why each
// texture unit needs a state class of its own.
template <class T>
void StateKeepingRenderer::Keep(const char* operation, const T& state) {
    std::get<T>(m_states) = state;
    // The record gets a clone, so later changes to the caller's state do not alter what was
    // logged.
    if (RecordedCall* call = Record(operation, {})) call->state = StatePtr(state.Clone());
}

// For FogState this defines SetFogState, logged under that same name, and GetFogState, which
// overwrites the whole argument with the kept value. Device is a separate parameter because the
// texture units share ApplyTexturing, while the other kinds pick their Apply overload by type. A
// new kind needs a line below, an entry in m_states and a device operation that accepts it.
#define LUD_KEPT_STATE(Type, Device)                                                                   \
    void StateKeepingRenderer::Set##Type(const Type& state) {                                          \
        Keep("Set" #Type, state);                                                                      \
        Device(state);                                                                                 \
    }                                                                                                  \
    void StateKeepingRenderer::Get##Type(Type& state) { state = std::get<Type>(m_states); }

LUD_KEPT_STATE(Material, Apply)
LUD_KEPT_STATE(NormalizeNormalsState, Apply)
LUD_KEPT_STATE(LightingState, Apply)
LUD_KEPT_STATE(TextureUnit7State, ApplyTexturing)
LUD_KEPT_STATE(TextureUnit6State, ApplyTexturing)
LUD_KEPT_STATE(TextureUnit5State, ApplyTexturing)
LUD_KEPT_STATE(TextureUnit4State, ApplyTexturing)
LUD_KEPT_STATE(TextureUnit3State, ApplyTexturing)
LUD_KEPT_STATE(TextureUnit2State, ApplyTexturing)
LUD_KEPT_STATE(TextureUnit1State, ApplyTexturing)
LUD_KEPT_STATE(TextureUnit0State, ApplyTexturing)
LUD_KEPT_STATE(LineState, Apply)
LUD_KEPT_STATE(PointState, Apply)
LUD_KEPT_STATE(DitheringState, Apply)
LUD_KEPT_STATE(TriangleOffsetState, Apply)
LUD_KEPT_STATE(StencilBufferState, Apply)
LUD_KEPT_STATE(DepthBufferState, Apply)
LUD_KEPT_STATE(ShadingState, Apply)
LUD_KEPT_STATE(FillingState, Apply)
LUD_KEPT_STATE(FogState, Apply)
LUD_KEPT_STATE(CullingState, Apply)
LUD_KEPT_STATE(AlphaTestingState, Apply)
LUD_KEPT_STATE(AlphaBlendingState, Apply)
LUD_KEPT_STATE(ScissorState, Apply)
LUD_KEPT_STATE(ColorMaskState, Apply)

#undef LUD_KEPT_STATE

template <class T, std::size_t N>
bool StateKeepingRenderer::KeepInSlot(const char* operation, Core::SmartPointer<T> (&slots)[N], int32_t index,
                                      const Core::SmartPointer<T>& value) {
    // The record takes a handle of its own to the texture or light, so the object stays alive as
    // long as the log entry does, even after the slot is given another value.
    if (RecordedCall* call = Record(operation, {double(index)})) call->object = Core::SmartPointer<Core::Object>(value.Get());
    // N is the length of the array passed in: light index 8 fails here, while texture unit 8 is
    // accepted because there are 32 texture slots.
    if (index < 0 || index >= static_cast<int32_t>(N)) return false;
    slots[index] = value;
    return true;
}

template <class T, std::size_t N>
Core::SmartPointer<T> StateKeepingRenderer::KeptInSlot(const Core::SmartPointer<T> (&slots)[N], int32_t index) {
    // An index out of range gives an empty handle, the same answer as a slot that was never set.
    return index >= 0 && index < static_cast<int32_t>(N) ? slots[index] : Core::SmartPointer<T>();
}

void StateKeepingRenderer::SetTexture(int32_t unit, const Core::SmartPointer<ITexture>& texture) {
    // ApplyTexture gets only the unit and finds the texture in m_textures, so it runs after the
    // slot is filled and not at all for a unit without a slot.
    if (KeepInSlot("SetTexture", m_textures, unit, texture)) ApplyTexture(unit);
}

Core::SmartPointer<ITexture> StateKeepingRenderer::GetTexture(int32_t unit) { return KeptInSlot(m_textures, unit); }

void StateKeepingRenderer::SetLight(int32_t index, const Core::SmartPointer<Light>& light) {
    if (KeepInSlot("SetLight", m_lights, index, light)) ApplyLight(index);
}

Core::SmartPointer<Light> StateKeepingRenderer::GetLight(int32_t index) { return KeptInSlot(m_lights, index); }

// Unlike SetColor, this calls no device operation; the plane waits in m_texGenPlane for a derived
// renderer to read.
void StateKeepingRenderer::SetTexGenPlane(const Math::Color& plane) {
    m_texGenPlane = plane;
    if (RecordedCall* call = Record("SetTexGenPlane", {})) call->color = plane;
}

void StateKeepingRenderer::SetColor(const Math::Color& color) {
    m_color = color;
    if (RecordedCall* call = Record("SetColor", {color.r, color.g, color.b, color.a})) call->color = color;
    ApplyColor();
}

// ---- Client arrays and drawing ---------------------------------------------------------------

namespace {
// The log keeps the address and not the elements, so a record cannot show what the array held at
// the time of the call, and its pointer may outlive the array.
void NoteArray(RecordedCall* call, const void* array) {
    if (call) call->pointer = array;
}
} // namespace

// Only the pointer is kept, so the caller's array must stay alive and in place until it is
// replaced or no longer drawn from. This holds for the other array setters too. Null here also
// stops Draw and DrawRange from counting.
void StateKeepingRenderer::SetVertexArray(const float* xyz) {
    m_vertexArray = xyz;
    NoteArray(Record("SetVertexArray", {}), xyz);
    ApplyVertexArray();
}

void StateKeepingRenderer::SetNormalArray(const float* xyz) {
    m_normalArray = xyz;
    NoteArray(Record("SetNormalArray", {}), xyz);
    ApplyNormalArray();
}

void StateKeepingRenderer::SetColorArray(const float* rgba) {
    m_colorArray = rgba;
    NoteArray(Record("SetColorArray", {}), rgba);
    ApplyColorArray();
}

void StateKeepingRenderer::SetSecondaryColorArray(const float* rgb) {
    m_secondaryColorArray = rgb;
    NoteArray(Record("SetSecondaryColorArray", {}), rgb);
    ApplySecondaryColorArray();
}

void StateKeepingRenderer::SetTexCoordArray(int32_t unit, const float* st) {
    // One pointer is kept for whichever unit was set last. The device operation therefore receives
    // the unit as an argument and must handle it during this call.
    m_texCoordArray = st;
    NoteArray(Record("SetTexCoordArray", {double(unit)}), st);
    ApplyTexCoordArray(unit);
}

void StateKeepingRenderer::SetIndexArray32(const uint32_t* indices) {
    m_indexArray = indices;
    // m_indexArray is untyped, so this flag is what tells the element width. Pointer and flag have
    // to change together, or indices would be read at the wrong size.
    m_indices16 = false;
    NoteArray(Record("SetIndexArray32", {}), indices);
}

void StateKeepingRenderer::SetIndexArray16(const uint16_t* indices) {
    m_indexArray = indices;
    m_indices16 = true;
    NoteArray(Record("SetIndexArray16", {}), indices);
}

// Used by Draw and DrawRange; DrawPrimitives and DrawIndexedPrimitives take their own type and
// leave this one unchanged.
void StateKeepingRenderer::SetPrimitiveType(int32_t type) {
    m_primitiveType = type;
    Record("SetPrimitiveType", {double(type)});
}

void StateKeepingRenderer::DrawRange(int32_t first, int32_t last) {
    Record("DrawRange", {double(first), double(last)});
    // last is inclusive: 4 to 9 gives 6 vertices, 0 to 0 gives one, and a last just below first
    // gives none.
    const int32_t count = last - first + 1;
    // The test governs the count alone. DrawKeptRange is called either way, so an override has to
    // cope with a null array, an empty range and kNoPrimitive.
    if (m_vertexArray && count > 0 && m_primitiveType != kNoPrimitive) ++m_draws;
    DrawKeptRange(first, count);
}

void StateKeepingRenderer::Draw(int32_t count) {
    Record("Draw", {double(count)});
    if (m_vertexArray && count > 0 && m_primitiveType != kNoPrimitive) ++m_draws;
    DrawKeptRange(0, count);
}

void StateKeepingRenderer::DrawPrimitives(int32_t type, int32_t firstVertex, int32_t primitiveCount) {
    Record("DrawPrimitives", {double(type), double(firstVertex), double(primitiveCount)});
    // m_vertexArray is not consulted, so a draw from a bound vertex buffer counts even when no
    // client array is set.
    if (type != kNoPrimitive && primitiveCount > 0) ++m_draws;
    DrawKeptPrimitives(type, firstVertex, primitiveCount, false);
}

void StateKeepingRenderer::DrawIndexedPrimitives(int32_t type, int32_t firstIndex, int32_t primitiveCount) {
    Record("DrawIndexedPrimitives", {double(type), double(firstIndex), double(primitiveCount)});
    if (type != kNoPrimitive && primitiveCount > 0) ++m_draws;
    // The flag sends the shared device operation through the index buffer, so firstIndex is a
    // position among the indices and not a vertex number.
    DrawKeptPrimitives(type, firstIndex, primitiveCount, true);
}

// The buffer is not kept in a member. A renderer that needs it after this call has to hold its own
// handle from BindVertexBuffer; the same goes for the index buffer.
void StateKeepingRenderer::SetVertexBuffer(int32_t slot, const Core::SmartPointer<IBuffer>& buffer) {
    if (RecordedCall* call = Record("SetVertexBuffer", {double(slot)}))
        call->object = Core::SmartPointer<Core::Object>(buffer.Get());
    BindVertexBuffer(slot, buffer);
}

void StateKeepingRenderer::SetIndexBuffer(const Core::SmartPointer<IBuffer>& buffer) {
    if (RecordedCall* call = Record("SetIndexBuffer", {})) call->object = Core::SmartPointer<Core::Object>(buffer.Get());
    BindIndexBuffer(buffer);
}

void StateKeepingRenderer::DrawSurface(const Core::SmartPointer<Surface>& surface, int32_t x, int32_t y,
                                       int32_t sourceX, int32_t sourceY, int32_t width, int32_t height, bool flipX,
                                       bool flipY) {
    // The flips close the argument list as 0 or 1, at args[6] and args[7]. This call leaves
    // m_draws alone, unlike DrawRect.
    if (RecordedCall* call = Record("DrawSurface", {double(x), double(y), double(sourceX), double(sourceY),
                                                    double(width), double(height), flipX ? 1.0 : 0.0,
                                                    flipY ? 1.0 : 0.0}))
        call->object = Core::SmartPointer<Core::Object>(surface.Get());
    QueueSurface(surface, x, y, sourceX, sourceY, width, height, flipX, flipY);
}

void StateKeepingRenderer::DrawRect(float x1, float y1, float x2, float y2) {
    Record("DrawRect", {x1, y1, x2, y2});
    // Counted whatever the corners are; the vertex array and primitive type play no part.
    ++m_draws;
    FillRect(x1, y1, x2, y2);
}

void StateKeepingRenderer::SetLineStipple(bool enabled) {
    m_lineStipple = enabled;
    Record("SetLineStipple", {enabled ? 1.0 : 0.0});
    ApplyLineStipple();
}

void StateKeepingRenderer::SetLineStipplePattern(uint16_t pattern) {
    m_lineStipplePattern = pattern;
    Record("SetLineStipplePattern", {double(pattern)});
    // OpenGL takes factor and pattern in a single call, so this setter and the next share a device
    // operation that reads both members. Each must store its own value first, or the old one would
    // be sent again.
    ApplyLineStippleShape();
}

void StateKeepingRenderer::SetLineStippleFactor(int32_t factor) {
    m_lineStippleFactor = factor;
    Record("SetLineStippleFactor", {double(factor)});
    ApplyLineStippleShape();
}

bool StateKeepingRenderer::SwapBuffers() {
    // Logged before presenting, so the entry is there even when Present returns false.
    Record("SwapBuffers", {});
    return Present();
}

// ---- Viewport and matrices -------------------------------------------------------------------

void StateKeepingRenderer::SetViewport(const ViewportRect& v) {
    m_viewport = v;
    // The record holds six numbers, with the width at args[2] and the far depth at args[5].
    Record("SetViewport", {double(v.x), double(v.y), double(v.width), double(v.height), v.nearDepth, v.farDepth});
    ApplyViewport();
}

namespace {
void NoteMatrix(RecordedCall* call, const Math::Matrix4& matrix) {
    if (call) call->matrix = matrix;
}
} // namespace

void StateKeepingRenderer::SetWorldMatrix(const Math::Matrix4& matrix) {
    m_world = matrix;
    NoteMatrix(Record("SetWorldMatrix", {}), matrix);
    // OpenGL has one model-view matrix, so a change to either world or view has to combine both
    // kept matrices again. Setting the two in turn therefore runs this step twice.
    ApplyModelView();
}

void StateKeepingRenderer::SetViewMatrix(const Math::Matrix4& matrix) {
    m_view = matrix;
    NoteMatrix(Record("SetViewMatrix", {}), matrix);
    ApplyModelView();
}

void StateKeepingRenderer::SetProjectionMatrix(const Math::Matrix4& matrix) {
    m_projection = matrix;
    NoteMatrix(Record("SetProjectionMatrix", {}), matrix);
    ApplyProjection();
}

void StateKeepingRenderer::SetTextureMatrix(int32_t unit, const Math::Matrix4& matrix) {
    // Tested once for both the store and the device step. Unit 8 or -1 still leaves a log entry
    // with its matrix, but touches neither m_textureMatrices nor the device.
    const bool kept = unit >= 0 && unit < kTextureMatrices;
    if (kept) m_textureMatrices[unit] = matrix;
    NoteMatrix(Record("SetTextureMatrix", {double(unit)}), matrix);
    if (kept) ApplyTextureMatrix(unit);
}

Math::Matrix4 StateKeepingRenderer::GetTextureMatrix(int32_t unit) {
    // Identity stands for no texture transform, so a unit out of range can be used in a product
    // without effect.
    return unit >= 0 && unit < kTextureMatrices ? m_textureMatrices[unit] : Math::Matrix4::Identity();
}

// ---- Clearing and parameters -----------------------------------------------------------------

void StateKeepingRenderer::ClearColorBuffer(const Math::Color& color) {
    if (RecordedCall* call = Record("ClearColorBuffer", {})) call->color = color;
    // The flags select colour, depth and stencil in that order. Values for buffers not selected
    // are only fillers, so an override must check the flag before using a value.
    Clear(true, false, false, color, 0.0f, 0);
}

void StateKeepingRenderer::ClearDepthBuffer(float depth) {
    Record("ClearDepthBuffer", {depth});
    Clear(false, true, false, Math::Color(), depth, 0);
}

void StateKeepingRenderer::ClearStencilBuffer(int32_t stencil) {
    Record("ClearStencilBuffer", {double(stencil)});
    Clear(false, false, true, Math::Color(), 0.0f, stencil);
}

void StateKeepingRenderer::ClearBuffers(const Math::Color& color, float depth, int32_t stencil) {
    // args holds just the depth and the stencil value; the colour travels in the record's own
    // colour field.
    if (RecordedCall* call = Record("ClearBuffers", {depth, double(stencil)})) call->color = color;
    // One call with all three flags lets a device clear the buffers together.
    Clear(true, true, true, color, depth, stencil);
}

void StateKeepingRenderer::SetParameters(const RenderingParameters& parameters) {
    // The whole record is replaced, window and vSync included, so GetVSync may answer differently
    // afterwards. The viewport keeps its old size and no device operation runs; a new size reaches
    // the viewport through SetViewport.
    m_parameters = parameters;
    Record("SetParameters", {double(parameters.width), double(parameters.height)});
}

void StateKeepingRenderer::SetVSync(bool enabled) {
    // The switch lives inside the parameters, so GetParameters reports the change as well.
    m_parameters.vSync = enabled;
    Record("SetVSync", {enabled ? 1.0 : 0.0});
    ApplyVSync();
}

// ---- Device operations: none by default ------------------------------------------------------

void StateKeepingRenderer::Apply(const Material&) {}
// A derived class that declares some of these Apply overloads hides the rest from calls by name in
// its own scope. The Set operations above are not affected, since they choose the overload in this
// class and then dispatch virtually.
void StateKeepingRenderer::Apply(const NormalizeNormalsState&) {}
void StateKeepingRenderer::Apply(const LightingState&) {}
// Receives any of the eight unit states as its base class and no unit number, so an override has
// to learn the unit from the state itself.
void StateKeepingRenderer::ApplyTexturing(const TexturingState&) {}
void StateKeepingRenderer::Apply(const LineState&) {}
void StateKeepingRenderer::Apply(const PointState&) {}
void StateKeepingRenderer::Apply(const DitheringState&) {}
void StateKeepingRenderer::Apply(const TriangleOffsetState&) {}
void StateKeepingRenderer::Apply(const StencilBufferState&) {}
void StateKeepingRenderer::Apply(const DepthBufferState&) {}
void StateKeepingRenderer::Apply(const ShadingState&) {}
void StateKeepingRenderer::Apply(const FillingState&) {}
void StateKeepingRenderer::Apply(const FogState&) {}
void StateKeepingRenderer::Apply(const CullingState&) {}
void StateKeepingRenderer::Apply(const AlphaTestingState&) {}
void StateKeepingRenderer::Apply(const AlphaBlendingState&) {}
void StateKeepingRenderer::Apply(const ScissorState&) {}
void StateKeepingRenderer::Apply(const ColorMaskState&) {}
void StateKeepingRenderer::ApplyTexture(int32_t) {}
void StateKeepingRenderer::ApplyLight(int32_t) {}
void StateKeepingRenderer::ApplyColor() {}
void StateKeepingRenderer::ApplyVertexArray() {}
void StateKeepingRenderer::ApplyNormalArray() {}
void StateKeepingRenderer::ApplyColorArray() {}
void StateKeepingRenderer::ApplySecondaryColorArray() {}
void StateKeepingRenderer::ApplyTexCoordArray(int32_t) {}
void StateKeepingRenderer::ApplyLineStipple() {}
void StateKeepingRenderer::ApplyLineStippleShape() {}
void StateKeepingRenderer::ApplyViewport() {}
void StateKeepingRenderer::ApplyModelView() {}
void StateKeepingRenderer::ApplyProjection() {}
void StateKeepingRenderer::ApplyTextureMatrix(int32_t) {}
void StateKeepingRenderer::ApplyVSync() {}
// The second argument is a count and not a last vertex: DrawRange(4, 9) arrives here as 4 and 6.
void StateKeepingRenderer::DrawKeptRange(int32_t, int32_t) {}
void StateKeepingRenderer::DrawKeptPrimitives(int32_t, int32_t, int32_t, bool) {}
void StateKeepingRenderer::BindVertexBuffer(int32_t, const Core::SmartPointer<IBuffer>&) {}
void StateKeepingRenderer::BindIndexBuffer(const Core::SmartPointer<IBuffer>&) {}
void StateKeepingRenderer::QueueSurface(const Core::SmartPointer<Surface>&, int32_t, int32_t, int32_t, int32_t, int32_t,
                                        int32_t, bool, bool) {}
void StateKeepingRenderer::FillRect(float, float, float, float) {}
void StateKeepingRenderer::Clear(bool, bool, bool, const Math::Color&, float, int32_t) {}
// Without a device, SwapBuffers reports each frame as shown, so a caller's frame loop goes on as
// usual.
bool StateKeepingRenderer::Present() { return true; }

} // namespace Renderer
