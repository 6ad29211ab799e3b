/*
 * Turns the renderer's kept state into fixed-function OpenGL calls on one SDL window and its
 * context. Construction settles the display mode, creates the context and makes it current, and
 * then detects extensions and texture units, since those queries need a current context. After
 * that, the Apply methods send one piece of kept state each to GL, and the draw methods read the
 * kept arrays, buffers and primitive type. Surface blits take a slower path: they are queued as
 * commands, and Present runs them under a pixel-sized projection just before the swap. Textures
 * and queued commands are let go before the context is.
 */
#include "render/Internal_OGLRenderer.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>
#include <typeinfo>

#include "platform/PAL_Error.h"
#include "platform/PAL_Window.h"
#include "render/Internal_TextureOGL.h"
#include "render/Renderer_Buffer.h"
#include "render/Renderer_ITexture.h"
#include "render/Renderer_Light.h"
#include "render/Renderer_StateEncoding.h"

namespace Renderer {

namespace {

void Enable(GLenum capability, bool on) {
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

// Cuts at every single space, so "A B " first gives "A", "B" and an empty piece, and the last
// check drops that piece. Two spaces in a row still leave an empty name between them. A null text
// gives an empty list.
void SplitInto(const char* text, std::vector<Core::String>& out) {
    out.clear();
    if (!text) return;
    const char* start = text;
    for (const char* p = text;; ++p) {
        if (*p == ' ' || *p == '\0') {
            out.emplace_back(std::string_view(start, static_cast<std::size_t>(p - start)));
            if (*p == '\0') break;
            start = p + 1;
        }
    }
    // A string that ends in a space leaves no name after it.
    if (!out.empty() && out.back().empty() && text[0] != '\0' && text[std::strlen(text) - 1] == ' ') out.pop_back();
}

// Compares whole names, so an extension whose name merely begins with the wanted one does not
// count as a match.
bool Contains(const std::vector<Core::String>& list, std::string_view name) {
    return std::any_of(list.begin(), list.end(), [&](const Core::String& s) { return s.View() == name; });
}

// GLU's projection functions take double matrices. The sixteen elements keep their order, so the
// layout stays the one glLoadMatrixf is given.
void ToDoubles(const Math::Matrix4& m, GLdouble out[16]) {
    for (int i = 0; i < 16; ++i) out[i] = m.e[i];
}

} // namespace

// ---- Process renderer ----------------------------------------------------------------------

Core::SmartPointer<IRenderer> CreateRenderer(const RenderingParameters& parameters) {
    Core::SmartPointer<IRenderer> renderer(LUD_NEW OGLRenderer(parameters));
    SetRenderer(renderer.Get());
    return renderer;
}

// Answers from the list FillExtensions stored at construction, so it makes no GL call. It gives
// false for a null name, and when the current renderer is absent or is not an OGLRenderer.
bool IsGLExtensionSupported(const char* name) {
    Core::SmartPointer<IRenderer> renderer = GetRenderer();
    auto* ogl = dynamic_cast<OGLRenderer*>(renderer.Get());
    return ogl && name && Contains(ogl->GetGLExtensions(), name);
}

// ---- Construction --------------------------------------------------------------------------

OGLRenderer::OGLRenderer(const RenderingParameters& parameters) : StateKeepingRenderer(parameters) {
    // The kept state starts at the state classes' own values; OpenGL keeps its initial state until
    // a state is applied.
    m_adapter->SetTargetWindow(parameters.window);
    if (m_parameters.fullScreen) {
        m_adapter->SetRequestedDisplayMode(
            DisplayMode{parameters.width, parameters.height, parameters.colorBits, parameters.refreshRate});
        if (m_adapter->TestDisplayMode()) m_adapter->SetFullScreenMode(true);
        // The application laid the window out borderless over the screen for full screen. Where the
        // display cannot take the mode, that window stands in for it: full screen is still what the
        // player sees, so it is what the renderer reports and the options page shows.
        m_borderlessFallback = !m_adapter->IsDisplayModeChanged();
    }

    // The window gets its pixel format before the context is created on it, because a GL context
    // takes its format from its drawable. Any sample count other than 0 asks for multisampling.
    PixelFormatInfo request;
    request.colorBits = parameters.colorBits;
    request.depthBits = parameters.depthBits;
    request.stencilBits = parameters.stencilBits;
    request.samples = parameters.multisampleSamples;
    request.multisample = parameters.multisampleSamples != 0;
    request.swapMethod = kSwapExchange;
    if (parameters.window) parameters.window->SetPixelFormat(m_adapter->GetPixelFormat(request));

    m_context = RenderingContextPtr(LUD_NEW RenderingContext(parameters.window));
    // Recorded before the call, so that a failure reported on the next line is tied to
    // SDL_GL_MakeCurrent.
    PAL::SetErrorContext("SDL_GL_MakeCurrent", "Renderer::OGLRenderer::OGLRenderer", __LINE__, "Internal_OGLRenderer");
    if (!m_context->MakeCurrent()) PAL::ReportFailure(SDL_GetError());

    // Has to follow MakeCurrent: glGetString has no extension string to give without a current
    // context.
    FillExtensions();
    // Both the extension name and the entry point are required. SelectTextureUnit calls
    // activeTexture on the strength of this flag alone, so the flag must never be true while the
    // pointer is null.
    if (Contains(m_glExtensions, "GL_ARB_multitexture") && GetEntryPoints().activeTexture) {
        m_multitextureSupported = true;
        // Starts at 1 because a failed query leaves the variable as it was. The maximum below
        // keeps the count at 1 or more in any case.
        GLint units = 1;
        glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
        m_textureUnitCount = std::max<GLint>(units, 1);
    }
    // Swap control exists exactly when SDL accepts a swap interval.
    m_swapControlSupported = SDL_GL_SetSwapInterval(SDL_GL_GetSwapInterval()) == 0;
    // Must come after the flag above is set, as ApplyVSync returns at once while swap control
    // counts as unsupported.
    ApplyVSync();

    // Two-sided lighting lights back faces with the reversed normal. Separate specular colour adds
    // the highlight after texturing, so a dark texture does not dim it.
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    glHint(GL_FOG_HINT, GL_NICEST);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    // Smoothing writes edge coverage into alpha, so lines and points only get soft edges while
    // blending is on.
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_POINT_SMOOTH);

    SetWorldMatrix(Math::Matrix4::Identity());
    SetViewMatrix(Math::Matrix4::Identity());
    SetProjectionMatrix(Math::Matrix4::Identity());
    // GL keeps one texture matrix for each unit, so the unit is chosen before its matrix is
    // loaded.
    SelectTextureUnit(0);
    m_textureMatrices[0] = Math::Matrix4::Identity();
    glMatrixMode(GL_TEXTURE);
    glLoadMatrixf(m_textureMatrices[0].Data());
    SelectTextureUnit(0);
    SetViewport(ViewportRect{0, 0, parameters.width, parameters.height, 0.0f, 1.0f});

    CreateTextureCache();
}

// The order matters. GL names can be deleted only while their context is current, so the texture
// cache, the texture slots and the queued commands are let go before m_context. The display mode
// is put back after that, while the adapter still has its target window.
OGLRenderer::~OGLRenderer() {
    LeaveProcessSlot();
    DestroyTextureCache();
    for (auto& texture : m_textures) texture.Reset();
    m_rasterCommands.clear();
    m_context.Reset();
    if (m_parameters.fullScreen) m_adapter->SetFullScreenMode(false);
    m_adapter->SetTargetWindow(nullptr);
}

// Needs the context to be current. If either query returns null, SplitInto leaves that list empty
// and later lookups simply find nothing.
void OGLRenderer::FillExtensions() {
    SplitInto(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), m_glExtensions);
    SplitInto(reinterpret_cast<const char*>(gluGetString(GLU_EXTENSIONS)), m_gluExtensions);
    // No window-system extension string exists under SDL.
    m_wglExtensions.clear();
}

// Can lower the count but not raise it. With 8 units, a limit of 4 gives 4, a limit of 12 leaves
// 8, and 0 or a negative limit gives 1.
void OGLRenderer::LimitTextureUnits(int32_t count) {
    m_textureUnitCount = std::max(1, std::min(count, m_textureUnitCount));
}

// ---- V-sync and full screen ----------------------------------------------------------------

void OGLRenderer::ApplyVSync() {
    if (!m_swapControlSupported) return;
    // A refused interval is not fatal: the frame loop paces itself.
    SDL_GL_SetSwapInterval(m_parameters.vSync ? 1 : 0);
}

// Flips between full screen and windowed according to m_parameters.fullScreen, and updates that
// flag itself. Without a window there is nothing to switch, so only the swap interval is applied
// again.
void OGLRenderer::ToggleFullScreen() {
    PAL::Window* window = m_parameters.window;
    if (!window) {
        ApplyVSync();
        return;
    }
    // Waits until GL has finished everything issued so far, so no drawing is pending while the
    // window changes.
    glFinish();
    if (!m_parameters.fullScreen) {
        // Into full screen: the display's own mode where it takes it, else the borderless window over
        // the screen that stands in for it at start-up too. Either way the window is full screen.
        m_adapter->SetRequestedDisplayMode(
            DisplayMode{m_parameters.width, m_parameters.height, m_parameters.colorBits, m_parameters.refreshRate});
        // Read before the window is moved or the mode changes, because the way back to windowed
        // uses these values. The size needs no saving, as both directions take it from
        // m_parameters.
        window->GetPosition(m_savedWindowX, m_savedWindowY);
        window->Show(false);
        if (m_adapter->TestDisplayMode()) m_adapter->SetFullScreenMode(true);
        m_borderlessFallback = !m_adapter->IsDisplayModeChanged();
        // SDL keeps a full-screen window's frame as it is; the switch is still recorded, so the window
        // says what it is in both cases.
        window->SetBorder(false);
        if (m_borderlessFallback) {
            window->SetPosition(0, 0);
            window->SetClientSize(m_parameters.width, m_parameters.height);
        }
        window->Show(true);
        window->SetTopmost(true);
        // Set whether or not the display took the mode, so the next call takes the other branch in
        // both cases.
        m_parameters.fullScreen = true;
    } else {
        // Leaving full screen, or the borderless layout that stood in for it.
        m_adapter->SetFullScreenMode(false);
        window->SetBorder(true);
        window->SetClientSize(m_parameters.width, m_parameters.height);
        window->SetPosition(m_savedWindowX, m_savedWindowY);
        window->Show(true);
        window->SetTopmost(false);
        m_parameters.fullScreen = false;
        m_borderlessFallback = false;
    }
    ApplyVSync();
}

// ---- States --------------------------------------------------------------------------------

void OGLRenderer::Apply(const Material& state) {
    // Passing the address of r makes GL read four floats from there, so this relies on r, g, b and
    // a lying next to each other in that order. The ambient light, fog and light colours depend on
    // the same layout.
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, &state.ambient.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, &state.diffuse.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, &state.specular.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, &state.emission.r);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, state.shininess);
}

// Makes GL bring normals back to unit length after the modelview transform. Without it, a world
// matrix that scales would change the brightness of lit surfaces.
void OGLRenderer::Apply(const NormalizeNormalsState& state) {
    Enable(GL_NORMALIZE, state.enabled);
}

void OGLRenderer::Apply(const LightingState& state) {
    Enable(GL_LIGHTING, state.enabled);
    // A local viewer makes GL work out highlights with the real direction from each vertex to the
    // eye, instead of one fixed direction for the whole scene.
    glLightModelf(GL_LIGHT_MODEL_LOCAL_VIEWER, state.localViewer ? 1.0f : 0.0f);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, &state.ambient.r);
}

// A unit is accepted only below both the context's unit count and kTextureSlots. Anything else
// makes the kept index 0, so m_activeTextureUnit is always a valid index into m_textures.
void OGLRenderer::SelectTextureUnit(int32_t unit) {
    if (m_multitextureSupported && unit >= 0 && unit < m_textureUnitCount && unit < kTextureSlots) {
        m_activeTextureUnit = unit;
        GetEntryPoints().activeTexture(GL_TEXTURE0_ARB + unit);
    } else {
        m_activeTextureUnit = 0;
    }
}

void OGLRenderer::ApplyTexturing(const TexturingState& state) {
    SelectTextureUnit(state.GetUnit());
    const Core::SmartPointer<ITexture>& texture = m_textures[m_activeTextureUnit];
    // Filter and wrap settings belong to the bound texture object, not to the unit, so with no
    // texture in the slot there is nothing to set them on.
    if (!texture) return;

    const GLenum target = state.oneDimensional ? GL_TEXTURE_1D : GL_TEXTURE_2D;
    Enable(target, state.enabled);
    // A minifying filter that reads mipmap levels makes a texture without them incomplete, and GL
    // then draws as if texturing were off. The filter choice therefore needs to know whether
    // levels exist.
    const bool mipmapped = texture->IsMipmapped();
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(TextureMagFilterToGL(state.filter)));
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(TextureMinFilterToGL(state.filter, mipmapped)));
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLint>(TextureModeToGL(state.mode)));
    glTexParameteri(target, GL_TEXTURE_WRAP_S, static_cast<GLint>(TextureWrapToGL(state.wrapS)));
    // A one-dimensional texture has no T direction to wrap.
    if (target == GL_TEXTURE_2D)
        glTexParameteri(target, GL_TEXTURE_WRAP_T, static_cast<GLint>(TextureWrapToGL(state.wrapT)));

    if (state.generateCoordinates && !state.oneDimensional) {
        static const GLfloat planes[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
        static const GLenum coords[4] = {GL_S, GL_T, GL_R, GL_Q};
        static const GLenum gens[4] = {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q};
        for (int i = 0; i < 4; ++i) glEnable(gens[i]);
        // GL multiplies each eye plane by the inverse of the modelview matrix current at this
        // call. With identity planes, the generated coordinates are thus the vertex position in
        // the space that matrix maps from: if only the view matrix is loaded here, that is the
        // world position. Changing the modelview matrix first changes the result.
        for (int i = 0; i < 4; ++i) glTexGenfv(coords[i], GL_EYE_PLANE, planes[i]);
        for (int i = 0; i < 4; ++i) glTexGeni(coords[i], GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
    } else if (state.generateCoordinates) {
        glEnable(GL_TEXTURE_GEN_S);
        // Gives s = r*x + g*y + b*z + a*w from the untransformed vertex. With the plane (0.5, 0,
        // 0, 0.25), a vertex at x = 2 gets s = 1.25.
        glTexGenfv(GL_S, GL_OBJECT_PLANE, &m_texGenPlane.r);
        glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    } else if (!state.oneDimensional) {
        // All four go off because the two-dimensional branch above turns on all four. One left on
        // would replace the coordinates given by the texture coordinate array.
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
        glDisable(GL_TEXTURE_GEN_R);
        glDisable(GL_TEXTURE_GEN_Q);
    } else {
        glDisable(GL_TEXTURE_GEN_S);
    }
}

void OGLRenderer::Apply(const LineState& state) {
    glLineWidth(state.width);
}

void OGLRenderer::Apply(const PointState& state) {
    glPointSize(state.size);
}

void OGLRenderer::Apply(const DitheringState& state) {
    Enable(GL_DITHER, state.enabled);
}

// Shifts the depth of filled polygons by factor times their depth slope plus units times the
// smallest depth step, so that coplanar decals or outlines can be told apart. Lines and points are
// not shifted.
void OGLRenderer::Apply(const TriangleOffsetState& state) {
    Enable(GL_POLYGON_OFFSET_FILL, state.enabled);
    glPolygonOffset(state.factor, state.units);
}

void OGLRenderer::Apply(const StencilBufferState& state) {
    Enable(GL_STENCIL_TEST, state.enabled);
    // The write mask also limits glClear, so Clear changes only the stencil bits enabled here.
    glStencilMask(state.writeMask);
    glStencilFunc(CompareFunctionToGL(state.function), state.reference, state.compareMask);
    glStencilOp(StencilOperationToGL(state.failOperation), StencilOperationToGL(state.depthFailOperation),
                StencilOperationToGL(state.passOperation));
}

void OGLRenderer::Apply(const DepthBufferState& state) {
    Enable(GL_DEPTH_TEST, state.enabled);
    // Also governs Clear: while depth writes are off, clearing the depth buffer has no effect.
    // With the depth test disabled, GL writes no depth at all, whatever this mask says.
    glDepthMask(state.writeEnabled ? GL_TRUE : GL_FALSE);
    glDepthFunc(CompareFunctionToGL(state.function));
}

void OGLRenderer::Apply(const ShadingState& state) {
    glShadeModel(ShadingModelToGL(state.model));
}

void OGLRenderer::Apply(const FillingState& state) {
    glPolygonMode(GL_FRONT_AND_BACK, FillingModeToGL(state.mode));
}

void OGLRenderer::Apply(const FogState& state) {
    Enable(GL_FOG, state.enabled);
    glFogi(GL_FOG_MODE, static_cast<GLint>(FogModeToGL(state.mode)));
    glFogfv(GL_FOG_COLOR, &state.color.r);
    // GL uses density only in the exponential modes, and start and end only in the linear one.
    // Sending all three saves a case for each mode.
    glFogf(GL_FOG_DENSITY, state.density);
    glFogf(GL_FOG_START, state.start);
    glFogf(GL_FOG_END, state.end);
}

void OGLRenderer::Apply(const CullingState& state) {
    Enable(GL_CULL_FACE, state.enabled);
    glCullFace(CullingFaceToGL(state.face));
}

void OGLRenderer::Apply(const AlphaTestingState& state) {
    Enable(GL_ALPHA_TEST, state.enabled);
    glAlphaFunc(CompareFunctionToGL(state.function), state.reference);
}

void OGLRenderer::Apply(const AlphaBlendingState& state) {
    Enable(GL_BLEND, state.enabled);
    glBlendFunc(BlendFactorToGL(state.source), BlendFactorToGL(state.destination));
}

void OGLRenderer::Apply(const ScissorState& state) {
    Enable(GL_SCISSOR_TEST, state.enabled);
    // A negative size is a GL error that would leave the previous box in force. Clamped to 0, the
    // box is empty and cuts everything away while the test is on.
    glScissor(state.x, state.y, std::max(state.width, 0), std::max(state.height, 0));
}

void OGLRenderer::Apply(const ColorMaskState& state) {
    glColorMask(state.red, state.green, state.blue, state.alpha);
}

// ---- Textures, lights, colour ----------------------------------------------------------------

void OGLRenderer::ApplyTexture(int32_t unit) {
    SelectTextureUnit(unit);
    const Core::SmartPointer<ITexture>& texture = m_textures[unit];
    if (texture) {
        // Type 1 is bound as two-dimensional and every other type as one-dimensional.
        glBindTexture(texture->GetType() == 1 ? GL_TEXTURE_2D : GL_TEXTURE_1D, texture->GetHandle());
    } else {
        // An empty slot clears both targets, since the texture that was there before may have been
        // bound to either.
        glBindTexture(GL_TEXTURE_1D, 0);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
}

void OGLRenderer::ApplyLight(int32_t index) {
    const Core::SmartPointer<Light>& light = m_lights[index];

    static const DirectionalLight kDefaultLight; // (0, 0, -1), black ambient, white, off
    // An empty slot is sent as a disabled default light, so removing a light also switches it off
    // in GL.
    const Light* source = light ? light.Get() : &kDefaultLight;
    // Compares the exact class, so a type derived from one of these three matches none of them.
    // The method then returns and leaves the GL light as it was.
    const std::type_info& kind = typeid(*source);
    const bool directional = kind == typeid(DirectionalLight);
    const auto* point = kind == typeid(PointLight) ? static_cast<const PointLight*>(source) : nullptr;
    const auto* spot = kind == typeid(SpotLight) ? static_cast<const SpotLight*>(source) : nullptr;
    if (!directional && !point && !spot) return;

    const GLenum id = GL_LIGHT0 + static_cast<GLenum>(index);
    Enable(id, source->enabled);
    glLightfv(id, GL_AMBIENT, &source->ambient.r);
    glLightfv(id, GL_DIFFUSE, &source->diffuse.r);
    glLightfv(id, GL_SPECULAR, &source->specular.r);
    const Math::Vector3D& v = source->vector;
    if (directional) {
        // The vector is the direction in which the light travels, while GL wants the direction
        // towards the light, hence the signs. The default (0, 0, -1) becomes (0, 0, 1, 0), and the
        // final 0 tells GL the light is infinitely far away.
        const GLfloat position[4] = {-v.x, -v.y, -v.z, 0.0f};
        glLightfv(id, GL_POSITION, position);
        // GL applies no distance attenuation to a light whose w is 0, so the factors below are not
        // needed.
        return;
    }
    const GLfloat position[4] = {v.x, v.y, v.z, 1.0f};
    // GL transforms the position by the modelview matrix current at this call and stores the
    // result. Loading another matrix later does not move the light until it is applied again. The
    // spot direction is handled the same way.
    glLightfv(id, GL_POSITION, position);
    float constant, linear, quadratic;
    if (spot) {
        glLightf(id, GL_SPOT_CUTOFF, spot->cutoff);
        glLightfv(id, GL_SPOT_DIRECTION, &spot->direction.x);
        glLightf(id, GL_SPOT_EXPONENT, spot->exponent);
        constant = spot->constantAttenuation;
        linear = spot->linearAttenuation;
        quadratic = spot->quadraticAttenuation;
    } else {
        // 180 means light in all directions. It must be sent because a spot light used earlier in
        // this slot would leave its narrower cone behind.
        glLightf(id, GL_SPOT_CUTOFF, 180.0f);
        constant = point->constantAttenuation;
        linear = point->linearAttenuation;
        quadratic = point->quadraticAttenuation;
    }
    // GL divides the light by constant + linear*d + quadratic*d*d. With 1, 0 and 0.25, a vertex at
    // distance 2 gets 1 / (1 + 1), which is half the light.
    glLightf(id, GL_CONSTANT_ATTENUATION, constant);
    glLightf(id, GL_LINEAR_ATTENUATION, linear);
    glLightf(id, GL_QUADRATIC_ATTENUATION, quadratic);
}

void OGLRenderer::ApplyColor() { glColor4f(m_color.r, m_color.g, m_color.b, m_color.a); }

// ---- Client arrays and drawing ---------------------------------------------------------------

void OGLRenderer::ApplyVertexArray() {
    const float* xyz = m_vertexArray;
    if (!xyz) {
        glDisableClientState(GL_VERTEX_ARRAY);
        return;
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    // GL stores the pointer and reads the floats only when drawing, so the caller's array must
    // stay alive and in place until then. Stride 0 means the triples are tightly packed. The other
    // arrays work the same way.
    glVertexPointer(3, GL_FLOAT, 0, xyz);
}

void OGLRenderer::ApplyNormalArray() {
    const float* xyz = m_normalArray;
    if (!xyz) {
        glDisableClientState(GL_NORMAL_ARRAY);
        return;
    }
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, 0, xyz);
}

void OGLRenderer::ApplyColorArray() {
    const float* rgba = m_colorArray;
    if (!rgba) {
        glDisableClientState(GL_COLOR_ARRAY);
        return;
    }
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(4, GL_FLOAT, 0, rgba);
}

void OGLRenderer::ApplySecondaryColorArray() {
    const float* rgb = m_secondaryColorArray;
    // A context without the secondary-colour entry point draws without the array.
    auto pointer = GetEntryPoints().secondaryColorPointerEXT;
    if (!rgb) {
        glDisableClientState(GL_SECONDARY_COLOR_ARRAY);
        return;
    }
    if (!pointer) return;
    glEnableClientState(GL_SECONDARY_COLOR_ARRAY);
    pointer(3, GL_FLOAT, 0, rgb);
}

void OGLRenderer::ApplyTexCoordArray(int32_t unit) {
    const float* st = m_texCoordArray;
    // The client unit is separate from the active unit that SelectTextureUnit sets. It decides
    // which unit's coordinate array the calls below enable, disable or point to.
    if (m_multitextureSupported && GetEntryPoints().clientActiveTexture && unit >= 0 && unit < m_textureUnitCount)
        GetEntryPoints().clientActiveTexture(GL_TEXTURE0_ARB + unit);
    if (!st) {
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        return;
    }
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, st);
}

// Here count is a number of vertices or indices, while DrawKeptPrimitives takes a number of
// primitives. An unknown primitive type, a negative first or a count of 0 or less draws nothing.
void OGLRenderer::DrawKeptRange(int32_t first, int32_t count) {
    uint32_t mode = 0;
    if (!m_vertexArray || count == 0) return;
    if (!PrimitiveTypeToGL(m_primitiveType, mode) || count <= 0 || first < 0) return;
    if (m_indexArray) {
        const std::size_t size = m_indices16 ? sizeof(uint16_t) : sizeof(uint32_t);
        // The first position is counted in indices and has to become a byte offset: 6 gives 12
        // bytes with 16-bit indices and 24 with 32-bit ones.
        const auto* start = static_cast<const uint8_t*>(m_indexArray) + static_cast<std::size_t>(first) * size;
        glDrawElements(mode, count, m_indices16 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT, start);
    } else {
        glDrawArrays(mode, first, count);
    }
}

// Takes the primitive type from the caller instead of m_primitiveType, and the indices from the
// bound index buffer instead of m_indexArray. An indexed draw without an index buffer does
// nothing.
void OGLRenderer::DrawKeptPrimitives(int32_t type, int32_t first, int32_t primitiveCount, bool indexed) {
    uint32_t mode = 0;
    const int32_t count = VertexCountForPrimitives(type, primitiveCount);
    if (!PrimitiveTypeToGL(type, mode) || count <= 0 || first < 0) return;
    if (!indexed) {
        glDrawArrays(mode, first, count);
        return;
    }
    if (!m_indexBuffer) return;
    const bool wide = m_indexBuffer->Is32Bit();
    const auto* start = static_cast<const uint8_t*>(m_indexBuffer->GetIndexData()) +
                        static_cast<std::size_t>(first) * (wide ? 4 : 2);
    glDrawElements(mode, count, wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, start);
}

void OGLRenderer::BindVertexBuffer(int32_t slot, const Core::SmartPointer<IBuffer>& buffer) {
    if (slot < 0 || slot >= kVertexBuffers) return;
    // The old buffer is unbound before the new one is bound; the other way round, its Unbind could
    // undo the new binding. Passing a null buffer just empties the slot.
    if (m_vertexBuffers[slot]) m_vertexBuffers[slot]->Unbind();
    m_vertexBuffers[slot] = buffer;
    if (buffer) buffer->Bind();
}

void OGLRenderer::BindIndexBuffer(const Core::SmartPointer<IBuffer>& buffer) {
    if (m_indexBuffer) m_indexBuffer->Unbind();
    m_indexBuffer = buffer;
    if (buffer) buffer->Bind();
}

void OGLRenderer::FillRect(float x1, float y1, float x2, float y2) { glRectf(x1, y1, x2, y2); }

void OGLRenderer::ApplyLineStipple() { Enable(GL_LINE_STIPPLE, m_lineStipple); }

void OGLRenderer::ApplyLineStippleShape() { glLineStipple(m_lineStippleFactor, m_lineStipplePattern); }

// ---- Raster queue and frame end --------------------------------------------------------------

void OGLRenderer::QueueSurface(const Core::SmartPointer<Surface>& surface, int32_t x, int32_t y, int32_t sourceX,
                               int32_t sourceY, int32_t width, int32_t height, bool flipX, bool flipY) {
    // Nothing is drawn yet. The surface's pixels are read when the command runs, so changes made
    // to them before the flush show up on screen.
    m_rasterCommands.emplace_back(
        LUD_NEW DrawSurfaceCommand(surface, x, y, sourceX, sourceY, width, height, flipX, flipY));
}

void OGLRenderer::FlushRasterCommands() {
    // Pushes straight onto GL's own stacks and leaves the kept world, view and projection matrices
    // alone. The pops at the end bring back what those matrices describe, so nothing has to be
    // applied again.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Makes one unit equal one pixel, counted from the viewport's lower left corner: (10, 20) is
    // 10 pixels to the right and 20 up.
    gluOrtho2D(0, m_viewport.width, 0, m_viewport.height);

    // Surfaces are drawn over the frame without testing or writing depth. The change goes through
    // SetDepthBufferState both ways, so the kept state and GL stay in step, and the old values are
    // copied out first.
    Core::SmartPointer<DepthBufferState> saved(LUD_NEW DepthBufferState());
    GetDepthBufferState(*saved);
    Core::SmartPointer<DepthBufferState> off(LUD_NEW DepthBufferState());
    off->function = 1;
    off->enabled = false;
    off->writeEnabled = false;
    SetDepthBufferState(*off);

    // Commands may queue more; run exactly the ones queued so far.
    std::vector<Core::SmartPointer<RasterCommand>> commands;
    // The swap leaves the member queue empty, so a command queued during the loop does not grow
    // the vector being walked. It waits for the next flush.
    commands.swap(m_rasterCommands);
    for (auto& command : commands) command->Execute(*this, m_viewport);

    SetDepthBufferState(*saved);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

// Returns true only if the buffers were swapped. The raster queue is run first, so it does not
// pile up even when there is no window to show it in.
bool OGLRenderer::Present() {
    if (!m_rasterCommands.empty()) FlushRasterCommands();
    if (!m_parameters.window || !m_parameters.window->GetHandle()) return false;
    // On a lost display the software driver's next frame asks the display for the window's size,
    // gets no answer and sizes its buffers from whatever was in memory; the program is ending anyway.
    if (PAL::IsDisplayLost()) return false;
    SDL_GL_SwapWindow(m_parameters.window->GetHandle());
    return true;
}

// ---- Viewport, matrices, projection ----------------------------------------------------------

void OGLRenderer::ApplyViewport() {
    const ViewportRect& viewport = m_viewport;
    // A negative size would be a GL error and leave the old viewport in place.
    glViewport(viewport.x, viewport.y, std::max(viewport.width, 0), std::max(viewport.height, 0));
    glDepthRange(viewport.nearDepth, viewport.farDepth);
}

// Asks GL instead of returning m_viewport, so it reports the clamped sizes GL really uses. The
// starting values stand if a query fails.
ViewportRect OGLRenderer::GetViewport() {
    GLint box[4] = {0, 0, 0, 0};
    GLfloat range[2] = {0.0f, 1.0f};
    glGetIntegerv(GL_VIEWPORT, box);
    glGetFloatv(GL_DEPTH_RANGE, range);
    return ViewportRect{box[0], box[1], box[2], box[3], range[0], range[1]};
}

void OGLRenderer::ApplyModelView() {
    // The world matrix acts on a vertex first and the view matrix second. The product is kept
    // because Project and Unproject compute with it.
    m_modelViewMatrix = m_view * m_world;
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(m_modelViewMatrix.Data());
}

void OGLRenderer::ApplyProjection() {
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(m_projection.Data());
}

void OGLRenderer::ApplyTextureMatrix(int32_t unit) {
    SelectTextureUnit(unit);
    // Leaves the matrix mode at GL_TEXTURE, which is why each method that loads a matrix sets its
    // own mode first.
    glMatrixMode(GL_TEXTURE);
    glLoadMatrixf(m_textureMatrices[unit].Data());
}

// Maps a point to window coordinates, with y counted upwards from the bottom. With identity
// matrices and an 800 by 600 viewport at (0, 0), the origin lands at (400, 300, 0.5). On failure
// out is left untouched. GLU assumes a depth range of 0 to 1 and does not look at the viewport's
// depth limits.
bool OGLRenderer::Project(Math::Vector3D& out, const Math::Vector3D& in) {
    GLdouble modelView[16], projection[16];
    ToDoubles(m_modelViewMatrix, modelView);
    ToDoubles(m_projection, projection);
    const GLint viewport[4] = {m_viewport.x, m_viewport.y, m_viewport.width, m_viewport.height};
    GLdouble x = 0, y = 0, z = 0;
    if (gluProject(in.x, in.y, in.z, modelView, projection, viewport, &x, &y, &z) != GL_TRUE) return false;
    out = Math::Vector3D(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    return true;
}

// The reverse of Project: z is a window depth, 0 at the near plane and 1 at the far one. It fails,
// leaving out as it was, when the combined matrix cannot be inverted.
bool OGLRenderer::Unproject(Math::Vector3D& out, const Math::Vector3D& in) {
    GLdouble modelView[16], projection[16];
    ToDoubles(m_modelViewMatrix, modelView);
    ToDoubles(m_projection, projection);
    const GLint viewport[4] = {m_viewport.x, m_viewport.y, m_viewport.width, m_viewport.height};
    GLdouble x = 0, y = 0, z = 0;
    if (gluUnProject(in.x, in.y, in.z, modelView, projection, viewport, &x, &y, &z) != GL_TRUE) return false;
    out = Math::Vector3D(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    return true;
}

// ---- Clearing and reading ------------------------------------------------------------------

void OGLRenderer::Clear(bool color, bool depth, bool stencil, const Math::Color& colorValue, float depthValue,
                        int32_t stencilValue) {
    GLbitfield mask = 0;
    if (color) {
        glClearColor(colorValue.r, colorValue.g, colorValue.b, colorValue.a);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        glClearDepth(depthValue);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (stencil) {
        glClearStencil(stencilValue);
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    // Buffers that were not asked for are absent from the mask and keep their contents. The
    // scissor box, while enabled, and the write masks limit this clear too.
    glClear(mask);
}

void OGLRenderer::ReadPixels(uint8_t* buffer) {
    if (!buffer || m_parameters.width <= 0 || m_parameters.height <= 0) return;
    // Rows packed tightly so that width * height * 3 bytes always suffice.
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    // At 5 pixels wide a row holds 15 bytes, but an alignment of 4 would step 16 and run past a
    // buffer sized for 15 per row. The previous value is put back afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Reads the frame before it is shown, as the back buffer's contents are undefined after a
    // swap. Surfaces still waiting in the raster queue are not in it yet. The bottom row comes
    // first.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, m_parameters.width, m_parameters.height, GL_RGB, GL_UNSIGNED_BYTE, buffer);
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
}

// ---- Surface blit ----------------------------------------------------------------------------

bool ClipSurfaceBlit(int32_t surfaceWidth, int32_t surfaceHeight, int32_t viewportWidth, int32_t viewportHeight,
                     int32_t x, int32_t y, int32_t sourceX, int32_t sourceY, int32_t width, int32_t height,
                     SurfaceBlit& out) {
    // A negative source origin is refused, not clipped. Whenever the function returns false, out
    // has not been written.
    if (sourceX < 0 || sourceY < 0) return false;
    // Cuts the size to what the surface still holds: 50 pixels asked for from column 80 of a
    // 100-pixel surface become 20. The 64-bit arithmetic keeps sums such as x + w from overflowing
    // with extreme coordinates.
    const int64_t w = std::min<int64_t>(width, int64_t{surfaceWidth} - sourceX);
    const int64_t h = std::min<int64_t>(height, int64_t{surfaceHeight} - sourceY);
    if (w <= 0 || h <= 0) return false;
    // Cuts the rectangle to the viewport. With x = -30, w = 100 and a viewport 80 wide, left is 0
    // and right is 70, so 70 columns remain and the source starts 30 columns further in.
    const int64_t left = std::max<int64_t>(x, 0), bottom = std::max<int64_t>(y, 0);
    const int64_t right = std::min<int64_t>(int64_t{x} + w, viewportWidth);
    const int64_t top = std::min<int64_t>(int64_t{y} + h, viewportHeight);
    if (right <= left || top <= bottom) return false;
    out.x = static_cast<int32_t>(left);
    out.y = static_cast<int32_t>(bottom);
    out.width = static_cast<int32_t>(right - left);
    out.height = static_cast<int32_t>(top - bottom);
    // What was cut off at the left or bottom edge is skipped in the surface too.
    out.sourceX = static_cast<int32_t>(sourceX + (left - x));
    out.sourceY = static_cast<int32_t>(sourceY + (bottom - y));
    return true;
}

// Clips before drawing because a raster position outside the view volume is invalid, and
// glDrawPixels would then draw nothing at all, even for an image that is partly visible.
void DrawSurfaceCommand::Execute(IRenderer&, const ViewportRect& viewport) {
    if (!m_surface) return;
    SurfaceBlit blit;
    if (!ClipSurfaceBlit(m_surface->GetWidth(), m_surface->GetHeight(), viewport.width, viewport.height, m_x, m_y,
                         m_sourceX, m_sourceY, m_width, m_height, blit))
        return;
    int32_t rasterX = blit.x, rasterY = blit.y;
    GLfloat zoomX = 1.0f, zoomY = 1.0f;
    if (m_flipX) {
        // A zoom of -1 draws leftwards from the raster position, so drawing starts at the right
        // edge. With x = 10 and a width of 20, it starts at 30 and fills columns 29 down to 10.
        // Flipping vertically does the same from the top edge.
        rasterX = blit.x + blit.width;
        zoomX = -1.0f;
    }
    if (m_flipY) {
        rasterY = blit.y + blit.height;
        zoomY = -1.0f;
    }
    GLint alignment, rowLength, skipPixels, skipRows;
    GLfloat savedZoomX, savedZoomY;
    // The unpack settings are shared with other pixel transfers such as texture uploads, so they
    // are saved here and put back after drawing.
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
    glGetIntegerv(GL_UNPACK_SKIP_PIXELS, &skipPixels);
    glGetIntegerv(GL_UNPACK_SKIP_ROWS, &skipRows);
    glGetFloatv(GL_ZOOM_X, &savedZoomX);
    glGetFloatv(GL_ZOOM_Y, &savedZoomY);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The row length is the whole surface's width, not the clipped width. GL then steps from one
    // surface row to the next even when only a part of each row is drawn.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, m_surface->GetWidth());
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, blit.sourceX);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, blit.sourceY);
    glPixelZoom(zoomX, zoomY);
    // These are pixel positions only under the projection and identity modelview that
    // FlushRasterCommands sets up, so the command has to run from there.
    glRasterPos2i(rasterX, rasterY);
    glDrawPixels(blit.width, blit.height, GL_RGBA, GL_UNSIGNED_BYTE, m_surface->GetPixels());
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, skipPixels);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, skipRows);
    glPixelZoom(savedZoomX, savedZoomY);
    glRasterPos2i(0, 0);
}

} // namespace Renderer
