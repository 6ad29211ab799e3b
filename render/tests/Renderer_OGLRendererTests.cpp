// The OpenGL renderer on a real context: under Xvfb with Mesa's software rasteriser, frames are
// drawn and read back pixel by pixel.
#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
// After the test framework: it brings in Xlib, whose macros would rename the framework's words.
#include <SDL2/SDL_syswm.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/Core_Runtime.h"
#include "platform/PAL_Error.h"
#include "platform/PAL_Window.h"
#include "core/testing/Core_TemporaryFolder.h"
#include "render/Internal_OGLRenderer.h"
#include "render/Internal_TextureOGL.h"
#include "render/Renderer_Frame.h"
#include "render/Renderer_ImagePrefetch.h"
#include "render/Renderer_Light.h"
#include "render/Renderer_PresetEffects.h"
#include "render/Renderer_States.h"

namespace {

using namespace Renderer;

// A hidden GL window kept for the whole process: SDL then keeps the GL driver loaded until exit,
// so what the driver keeps for itself is charged to it (and to the leak suppressions for system
// libraries) rather than to an unloaded, nameless module.
class VideoEnvironment : public ::testing::Environment {
public:
    void SetUp() override { m_keeper = new PAL::Window(16, 16); }
    void TearDown() override {}

private:
    PAL::Window* m_keeper = nullptr; // deliberately never destroyed
};
[[maybe_unused]] ::testing::Environment* const g_videoEnvironment =
    ::testing::AddGlobalTestEnvironment(new VideoEnvironment);

constexpr int kWidth = 320;
constexpr int kHeight = 240;

struct Rgb {
    int r, g, b;
};

class GLTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<PAL::Window>(kWidth, kHeight);
        if (!window->GetHandle()) GTEST_SKIP() << "no display: " << SDL_GetError();
        window->Show(true);
        RenderingParameters parameters(kWidth, kHeight);
        parameters.window = window.get();
        renderer = CreateRenderer(parameters);
        ogl = static_cast<OGLRenderer*>(renderer.Get());
        renderer->SetProjectionMatrix(Math::Matrix4::Orthographic(0, kWidth, 0, kHeight));
        dir = CoreTesting::MakeTemporaryFolder("lud_gl");
    }
    void TearDown() override {
        ogl = nullptr;
        renderer.Reset();
        window.reset();
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }

    std::string WritePng(const std::string& name, int w, int h, const std::vector<uint8_t>& topDownRgba) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < h; ++y)
            std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, topDownRgba.data() + y * w * 4, w * 4);
        const std::string path = (dir / name).string();
        EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0);
        SDL_FreeSurface(s);
        return path;
    }

    void ReadFrame() { Renderer::ReadFrame(*renderer, frame); }
    // From the last ReadFrame; y counts from the bottom.
    Rgb At(int x, int y) const {
        const uint8_t* p = frame.rgb.data() + (y * kWidth + x) * 3;
        return Rgb{p[0], p[1], p[2]};
    }
    void ExpectPixel(int x, int y, Rgb want, int tolerance = 2) const {
        const Rgb got = At(x, y);
        EXPECT_NEAR(got.r, want.r, tolerance) << "at " << x << "," << y;
        EXPECT_NEAR(got.g, want.g, tolerance) << "at " << x << "," << y;
        EXPECT_NEAR(got.b, want.b, tolerance) << "at " << x << "," << y;
    }

    // Draws a quad through an effect the way the render queue does.
    void DrawQuad(const EffectPtr& effect, const TexturePtr& texture, const Math::Color& color, float x0, float y0,
                  float x1, float y1) {
        const float positions[] = {x0, y0, 0, x1, y0, 0, x1, y1, 0, x0, y1, 0};
        const float uv[] = {0, 0, 1, 0, 1, 1, 0, 1};
        TechniquePtr technique = effect->GetTechnique(0);
        renderer->SetTexture(0, texture);
        effect->UpdateParameters();
        technique->SaveStates();
        technique->GetPass(0)->Apply();
        renderer->SetColor(color);
        renderer->SetVertexArray(positions);
        renderer->SetTexCoordArray(0, uv);
        renderer->SetIndexArray32(nullptr);
        renderer->SetPrimitiveType(kTriangleFan);
        renderer->Draw(4);
        renderer->SetVertexArray(nullptr);
        renderer->SetTexCoordArray(0, nullptr);
        technique->RestoreStates();
        renderer->SetTexture(0, nullptr);
    }

    std::unique_ptr<PAL::Window> window;
    Core::SmartPointer<IRenderer> renderer;
    OGLRenderer* ogl = nullptr;
    std::filesystem::path dir;
    Frame frame;
};

TEST_F(GLTest, ClearedFrameReadsBackTheClearColour) {
    renderer->ClearBuffers(Math::Color(0.2f, 0.4f, 0.6f, 1.0f), 1.0f, 0);
    ReadFrame();
    for (auto [x, y] : {std::pair{0, 0}, {kWidth - 1, kHeight - 1}, {kWidth / 2, kHeight / 2}})
        ExpectPixel(x, y, {51, 102, 153});
    EXPECT_EQ(GetRenderer().Get(), renderer.Get());
    EXPECT_TRUE(IsGLExtensionSupported("GL_ARB_multitexture"));
    EXPECT_FALSE(IsGLExtensionSupported("GL_ARB_multitextur"));
}

std::vector<uint8_t> Noise(int w, int h, unsigned seed) {
    std::vector<uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(rand_r(&seed) >> 5);
    // Some texels fully transparent, so that filling them shows.
    for (std::size_t i = 3; i < pixels.size(); i += 4) if (pixels[i] < 60) pixels[i] = 0;
    return pixels;
}

// The sprite effect: colour-modulated texels, transparent ones discarded by the alpha test.
TEST_F(GLTest, SpriteEffectModulatesAndDiscardsTransparentTexels) {
    // Top row: red, transparent; bottom row: green, white.
    const std::string path =
        WritePng("sprite.png", 2, 2, {255, 0, 0, 255, 0, 0, 0, 0, 0, 255, 0, 255, 255, 255, 255, 255});
    TexturePtr texture = GetTexture(Core::String(path), false);
    ASSERT_EQ(texture->GetWidth(), 2);
    renderer->ClearBuffers(Math::Color(0, 0, 1, 1), 1.0f, 0);
    DrawQuad(CreateSpriteEffect(), texture, Math::Color(1.0f, 0.5f, 1.0f, 1.0f), 0, 0, 200, 200);
    ReadFrame();
    ExpectPixel(50, 150, {255, 0, 0}, 4);    // red texel
    ExpectPixel(50, 50, {0, 128, 0}, 4);     // green, halved by the colour
    ExpectPixel(150, 50, {255, 128, 255}, 4); // white tinted
    ExpectPixel(150, 150, {0, 0, 255}, 4);   // discarded: the clear colour shows
    ExpectPixel(250, 100, {0, 0, 255}, 0);   // outside the quad

    // The replace mode of the screen quad ignores the colour.
    DrawQuad(CreateScreenQuadEffect(), texture, Math::Color(0.0f, 0.0f, 0.0f, 1.0f), 0, 0, 200, 200);
    ReadFrame();
    ExpectPixel(150, 50, {255, 255, 255}, 4);
}

// A texture knows whether every texel is opaque; drawn at full opacity, such a texture gives the
// same pixels through the opaque sprite effect as through the blending one, scaled and filtered
// over a busy background.
TEST_F(GLTest, OpaqueTexturesDrawTheSamePixelsWithoutBlending) {
    struct Case {
        const char* name;
        int alphaOfOne; // the alpha of one texel; 255 everywhere else
        bool opaque;
    };
    const Case cases[] = {{"opaque.png", 255, true}, {"almost.png", 254, false}, {"holed.png", 0, false}};
    for (const Case& c : cases) {
        std::vector<uint8_t> pixels = Noise(37, 23, 9);
        for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
        pixels[4 * 100 + 3] = static_cast<uint8_t>(c.alphaOfOne);
        const TexturePtr texture = GetTexture(Core::String(WritePng(c.name, 37, 23, pixels)), true);
        EXPECT_EQ(texture->IsOpaque(), c.opaque) << c.name;
    }

    const TexturePtr background = GetTexture(Core::String(WritePng("background.png", 64, 48, Noise(64, 48, 3))), false);
    const TexturePtr picture = GetTexture(Core::String(WritePng("picture.png", 37, 23, [] {
        std::vector<uint8_t> p = Noise(37, 23, 4);
        for (std::size_t i = 3; i < p.size(); i += 4) p[i] = 255;
        return p;
    }())), true);
    ASSERT_TRUE(picture->IsOpaque());
    std::vector<uint8_t> frames[2];
    const EffectPtr effects[2] = {CreateSpriteEffect(), CreateOpaqueSpriteEffect()};
    for (int i = 0; i < 2; ++i) {
        renderer->ClearBuffers(Math::Color(0, 0, 1, 1), 1.0f, 0);
        DrawQuad(CreateSpriteEffect(), background, Math::Color(1, 1, 1, 1), 0, 0, kWidth, kHeight);
        DrawQuad(effects[i], picture, Math::Color(1.0f, 0.7f, 0.4f, 1.0f), 13.3f, 7.6f, 251.7f, 190.2f);
        DrawQuad(effects[i], picture, Math::Color(1, 1, 1, 1), 200.5f, 150.25f, 230.0f, 170.0f); // minified
        ReadFrame();
        frames[i] = frame.rgb;
    }
    EXPECT_TRUE(frames[0] == frames[1]);
}

TEST_F(GLTest, LineEffectBlendsOverAnOpaqueQuad) {
    renderer->ClearBuffers(Math::Color(0, 0, 1, 1), 1.0f, 0);
    EffectPtr effect = CreateLineEffect();
    TechniquePtr technique = effect->GetTechnique(0);
    technique->SaveStates();
    technique->GetPass(0)->Apply();
    renderer->SetColor(Math::Color(1, 1, 1, 1));
    renderer->DrawRect(0, 0, 100, 100);
    renderer->SetColor(Math::Color(1, 0, 0, 0.5f));
    renderer->DrawRect(50, 0, 200, 100);
    technique->RestoreStates();
    ReadFrame();
    ExpectPixel(25, 50, {255, 255, 255});
    ExpectPixel(75, 50, {255, 128, 128}, 3);
    ExpectPixel(150, 50, {128, 0, 128}, 3);
    GLboolean blend = GL_TRUE;
    glGetBooleanv(GL_BLEND, &blend);
    EXPECT_EQ(blend, GL_FALSE) << "restored";
}

// A queued blit runs at SwapBuffers, clipped at the window edge, from the matching surface part.
TEST_F(GLTest, DrawSurfaceIsClippedAtTheWindowEdge) {
    SurfacePtr surface(LUD_NEW Surface(4, 4));
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            uint8_t* p = surface->GetPixels() + (row * 4 + col) * 4;
            p[0] = static_cast<uint8_t>(col * 60);
            p[1] = static_cast<uint8_t>(row * 60);
            p[2] = 10;
            p[3] = 255;
        }
    renderer->ClearBuffers(Math::Color(0, 0, 0, 1), 1.0f, 0);
    renderer->DrawSurface(surface, -2, kHeight - 2, 0, 0, 4, 4, false, false); // top-left corner
    renderer->DrawSurface(surface, 100, 100, 0, 0, 4, 4, true, false);         // mirrored in x
    renderer->DrawSurface(surface, kWidth + 5, 0, 0, 0, 4, 4, false, false);   // wholly outside
    ogl->FlushRasterCommands();
    ReadFrame();

    ExpectPixel(0, kHeight - 2, {120, 0, 10}, 0); // surface column 2, row 0
    ExpectPixel(1, kHeight - 1, {180, 60, 10}, 0);
    ExpectPixel(2, kHeight - 2, {0, 0, 0}, 0);
    ExpectPixel(100, 100, {180, 0, 10}, 0); // mirrored: the last column comes first
    ExpectPixel(103, 103, {0, 180, 10}, 0);
    ExpectPixel(104, 100, {0, 0, 0}, 0);

    // SwapBuffers runs the queue and empties it.
    renderer->DrawSurface(surface, 50, 50, 0, 0, 4, 4, false, false);
    EXPECT_TRUE(renderer->SwapBuffers());
    renderer->ClearBuffers(Math::Color(0, 0, 0, 1), 1.0f, 0);
    ogl->FlushRasterCommands();
    ReadFrame();
    ExpectPixel(50, 50, {0, 0, 0}, 0);
}

TEST(SurfaceBlitTest, ClippingTable) {
    struct Case {
        int x, y, sx, sy, w, h;
        bool draws;
        SurfaceBlit want;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 4, 4, true, {0, 0, 4, 4, 0, 0}},
        {-2, -1, 0, 0, 4, 4, true, {0, 0, 2, 3, 2, 1}},
        {8, 8, 0, 0, 4, 4, true, {8, 8, 2, 2, 0, 0}},   // clipped at the top-right of a 10 x 10 viewport
        {0, 0, 2, 0, 4, 4, true, {0, 0, 2, 4, 2, 0}},   // source rectangle kept inside the surface
        {10, 0, 0, 0, 4, 4, false, {}},
        {-4, 0, 0, 0, 4, 4, false, {}},
        {0, 0, 4, 0, 4, 4, false, {}},
        {0, 0, -1, 0, 4, 4, false, {}},
    };
    for (const Case& c : cases) {
        SurfaceBlit got;
        ASSERT_EQ(ClipSurfaceBlit(4, 4, 10, 10, c.x, c.y, c.sx, c.sy, c.w, c.h, got), c.draws) << c.x << "," << c.y;
        if (!c.draws) continue;
        EXPECT_EQ(got.x, c.want.x);
        EXPECT_EQ(got.y, c.want.y);
        EXPECT_EQ(got.width, c.want.width);
        EXPECT_EQ(got.height, c.want.height);
        EXPECT_EQ(got.sourceX, c.want.sourceX);
        EXPECT_EQ(got.sourceY, c.want.sourceY);
    }
}

TEST_F(GLTest, GettersReportStoredRecordsNotOpenGL) {
    CullingState culling;
    culling.enabled = false;
    renderer->GetCullingState(culling);
    EXPECT_TRUE(culling.enabled);
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    Material material;
    material.Reset();
    renderer->GetMaterial(material);
    EXPECT_FLOAT_EQ(material.diffuse.r, 0.8f);
    EXPECT_EQ(renderer->GetColor().a, 1.0f);
    EXPECT_EQ(renderer->GetPrimitiveType(), kTriangles);
    EXPECT_EQ(renderer->GetLineStipplePattern(), 0xAAAA);

    // Applying the same state twice repeats the calls: what OpenGL holds follows every Set.
    culling.enabled = true;
    culling.face = 1;
    culling.Apply(*renderer);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    GLint face = 0;
    glGetIntegerv(GL_CULL_FACE_MODE, &face);
    EXPECT_EQ(face, GL_FRONT);
}

TEST_F(GLTest, TechniqueRestoresOpenGLToTheSavedRecords) {
    DepthBufferState depth;
    depth.function = 5;
    depth.Apply(*renderer);
    EffectPtr effect = CreateSpriteEffect();
    TechniquePtr technique = effect->GetTechnique(0);
    technique->SaveStates();
    technique->GetPass(0)->Apply();
    GLint function = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &function);
    EXPECT_EQ(function, GL_LESS);
    EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
    technique->RestoreStates();
    glGetIntegerv(GL_DEPTH_FUNC, &function);
    EXPECT_EQ(function, GL_GEQUAL);
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLboolean writes = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &writes);
    EXPECT_EQ(writes, GL_TRUE);
}

TEST_F(GLTest, TextureUnitStatesWorkOnTheActiveUnitTexture) {
    // No texture bound: only the record changes.
    TextureUnit0State unit0;
    unit0.enabled = true;
    unit0.Apply(*renderer);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    TextureUnit0State read;
    renderer->GetTextureUnit0State(read);
    EXPECT_TRUE(read.enabled);

    const std::string path = WritePng("t.png", 2, 2, std::vector<uint8_t>(16, 255));
    TexturePtr texture = GetTexture(Core::String(path), false);
    ogl->LimitTextureUnits(2);
    renderer->SetTexture(3, texture);
    EXPECT_EQ(renderer->GetTexture(3).Get(), texture.Get());
    EXPECT_EQ(ogl->GetActiveTextureUnit(), 0) << "unit 3 does not exist: the active unit is used";
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), texture->GetHandle());

    renderer->SetTexture(0, texture);
    TextureUnit3State unit3;
    unit3.filter = 1;
    unit3.wrapS = 2;
    unit3.enabled = true;
    unit3.Apply(*renderer);
    TextureUnit3State record;
    renderer->GetTextureUnit3State(record);
    EXPECT_EQ(record.filter, 1);
    GLint mag = 0, wrap = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &mag);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    EXPECT_EQ(mag, GL_LINEAR);
    EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    renderer->SetTexture(0, nullptr);
    renderer->SetTexture(3, nullptr);
}

TEST_F(GLTest, MipmappedTextureCarriesEveryLevel) {
    const std::string path = WritePng("strip.png", 256, 64, std::vector<uint8_t>(256 * 64 * 4, 200));
    TexturePtr texture = GetTexture(Core::String(path), true);
    EXPECT_TRUE(texture->IsMipmapped());
    EXPECT_EQ(texture->GetWidth(), 256);
    EXPECT_EQ(texture->GetHeight(), 64);
    renderer->SetTexture(0, texture);
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 8, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 8, GL_TEXTURE_HEIGHT, &h);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 1);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 6, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 6, GL_TEXTURE_HEIGHT, &h);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 1);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 9, GL_TEXTURE_WIDTH, &w);
    EXPECT_EQ(w, 0);

    // Mipmapped minification once a linear unit state is applied.
    TextureUnit0State unit;
    unit.filter = 1;
    unit.Apply(*renderer);
    GLint minFilter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    EXPECT_EQ(minFilter, GL_LINEAR_MIPMAP_LINEAR);
    renderer->SetTexture(0, nullptr);
}

TEST_F(GLTest, WithoutNonPowerOfTwoSupportImagesAreRescaled) {
    const std::string path = WritePng("odd.png", 300, 200, std::vector<uint8_t>(300 * 200 * 4, 90));
    TexturePtr texture = GetTexture(Core::String(path), false);
    auto* ogl_texture = static_cast<TextureOGL*>(texture.Get());
    ASSERT_TRUE(ogl_texture->LoadImageFile(Core::String(path), false, false, 4096));
    EXPECT_EQ(texture->GetWidth(), 300);
    EXPECT_EQ(texture->GetHeight(), 200);
    renderer->SetTexture(0, texture);
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    EXPECT_EQ(w, 256);
    EXPECT_EQ(h, 256);
    renderer->SetTexture(0, nullptr);
}

TEST_F(GLTest, TextureCacheIsKeyedByExactNameAndHoldsNoReference) {
    const std::string path = WritePng("a.png", 1, 1, {10, 20, 30, 255});
    TexturePtr first = GetTexture(Core::String(path), false);
    TexturePtr again = GetTexture(Core::String(path), true);
    EXPECT_EQ(first.Get(), again.Get());
    EXPECT_FALSE(again->IsMipmapped()) << "the first request's flag stands";
    const std::string upper = (dir / "A.PNG").string();
    TexturePtr other = GetTexture(Core::String(upper), false);
    EXPECT_NE(other.Get(), first.Get());
    EXPECT_EQ(other->GetWidth(), 256) << "no such file on a case-sensitive file system: the fallback";
    EXPECT_EQ(GetCachedTextures().size(), 2u);
    EXPECT_EQ(first->GetReferenceCount(), 2);

    first.Reset();
    again.Reset();
    EXPECT_EQ(GetCachedTextures().size(), 1u);
    TexturePtr reloaded = GetTexture(Core::String(path), false);
    EXPECT_EQ(GetCachedTextures().size(), 2u);
    EXPECT_EQ(reloaded->GetFileName(), Core::String(path));

    reloaded->ReleaseHandle();
    EXPECT_EQ(reloaded->GetHandle(), 0u);
    EXPECT_EQ(GetCachedTextures().size(), 2u) << "the object and its entry stay";
    reloaded->Reload();
    EXPECT_NE(reloaded->GetHandle(), 0u);
    EXPECT_EQ(reloaded->GetWidth(), 1);
}

// Every level of a texture as uploaded, level 0 first.
std::vector<std::vector<uint8_t>> ReadLevels(const TexturePtr& texture) {
    std::vector<std::vector<uint8_t>> levels;
    glBindTexture(GL_TEXTURE_2D, texture->GetHandle());
    for (GLint level = 0;; ++level) {
        GLint w = 0, h = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
        if (w == 0 || h == 0) break;
        levels.emplace_back(static_cast<std::size_t>(w) * h * 4);
        glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, levels.back().data());
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    return levels;
}


// What the cache reports held is what the driver was given: every level of every texture with a
// handle, a mipmapped one's chain included.
TEST_F(GLTest, CachedTextureBytesAreTheLevelsUploaded) {
    const TexturePtr chained = GetTexture(Core::String(WritePng("chain.png", 300, 200, Noise(300, 200, 5))), true);
    const TexturePtr single = GetTexture(Core::String(WritePng("single.png", 40, 30, Noise(40, 30, 6))), false);
    std::size_t uploaded = 0;
    for (const TexturePtr& texture : {chained, single})
        for (const std::vector<uint8_t>& level : ReadLevels(texture)) uploaded += level.size();
    EXPECT_EQ(GetCachedTextureBytes(), uploaded);
    EXPECT_GT(uploaded, std::size_t{300 * 200 * 4 + 40 * 30 * 4});

    chained->ReleaseHandle();
    EXPECT_EQ(GetCachedTextureBytes(), std::size_t{40 * 30 * 4}) << "a texture without a handle holds nothing";
}


// An opaque picture of one colour reaches the driver as one texel of it, with the picture's size
// kept for its frames; a picture that is nearly so, or of one colour not opaque, keeps its chain.
TEST_F(GLTest, AnOpaquePictureOfOneColourIsOneTexel) {
    const auto filled = [](int w, int h, std::vector<uint8_t> texel) {
        std::vector<uint8_t> pixels;
        for (int i = 0; i < w * h; ++i) pixels.insert(pixels.end(), texel.begin(), texel.end());
        return pixels;
    };
    std::vector<uint8_t> nearly = filled(300, 200, {0, 0, 0, 255});
    nearly[(150 * 300 + 7) * 4] = 1;
    const struct {
        const char* name;
        std::vector<uint8_t> pixels;
        bool mipmapped;
        bool oneTexel;
    } cases[] = {
        {"black.png", filled(300, 200, {0, 0, 0, 255}), true, true},
        {"green.png", filled(300, 200, {13, 200, 77, 255}), false, true},
        {"nearly.png", nearly, true, false},
        {"veil.png", filled(300, 200, {0, 0, 0, 128}), true, false},
    };
    for (const auto& c : cases) {
        const TexturePtr texture = GetTexture(Core::String(WritePng(c.name, 300, 200, c.pixels)), c.mipmapped);
        EXPECT_EQ(texture->GetWidth(), 300) << c.name;
        EXPECT_EQ(texture->GetHeight(), 200) << c.name;
        EXPECT_EQ(texture->IsOpaque(), c.pixels[3] == 255) << c.name;
        const std::vector<std::vector<uint8_t>> levels = ReadLevels(texture);
        ASSERT_FALSE(levels.empty()) << c.name;
        if (c.oneTexel) {
            ASSERT_EQ(levels.size(), 1u) << c.name;
            EXPECT_EQ(levels[0], std::vector<uint8_t>(c.pixels.begin(), c.pixels.begin() + 4)) << c.name;
            EXPECT_EQ(GetCachedTextureBytes(), 4u) << c.name;
        } else {
            EXPECT_EQ(levels.size(), c.mipmapped ? 9u : 1u) << c.name;
            EXPECT_EQ(levels[0].size(), std::size_t{300 * 200 * 4}) << c.name;
        }
    }
}


// A texture whose file was prepared ahead carries, level for level, what a load of its own makes;
// so does one asked for with other mipmapping than it was prepared with, and one whose file does
// not decode still gets the fallback pattern.
TEST_F(GLTest, TexturesPreparedAheadCarryTheLevelsOfTheirOwnLoad) {
    struct File {
        std::string path;
        bool mipmapped;
    };
    const File files[] = {
        {WritePng("wide.png", 300, 200, Noise(300, 200, 1)), true},
        {WritePng("odd.png", 97, 61, Noise(97, 61, 2)), true},
        {WritePng("square.png", 64, 64, Noise(64, 64, 3)), true},
        {WritePng("flat.png", 40, 30, Noise(40, 30, 4)), false}, // prepared with mipmaps, asked without
        {(dir / "broken.png").string(), true},
        {(dir / "missing.png").string(), true},
    };
    {
        std::FILE* broken = std::fopen(files[4].path.c_str(), "wb");
        ASSERT_NE(broken, nullptr);
        std::fputs("\x89PNG not really", broken);
        std::fclose(broken);
    }
    std::vector<std::vector<std::vector<uint8_t>>> own;
    std::vector<std::pair<int32_t, int32_t>> sizes;
    for (const File& file : files) {
        const TexturePtr texture = GetTexture(Core::String(file.path), file.mipmapped);
        own.push_back(ReadLevels(texture));
        sizes.emplace_back(texture->GetWidth(), texture->GetHeight());
    }
    ASSERT_TRUE(GetCachedTextures().empty()) << "nothing held: every texture loads again";

    std::vector<Core::String> names;
    for (const File& file : files) names.emplace_back(file.path);
    names.push_back(names[0]); // named twice, prepared once
    PrefetchImages(names, true);
    EXPECT_GT(GetPrefetchedImageCount(), 0u);
    for (std::size_t i = 0; i < std::size(files); ++i) {
        const TexturePtr texture = GetTexture(Core::String(files[i].path), files[i].mipmapped);
        EXPECT_EQ(texture->GetWidth(), sizes[i].first) << files[i].path;
        EXPECT_EQ(texture->GetHeight(), sizes[i].second) << files[i].path;
        EXPECT_EQ(texture->IsMipmapped(), files[i].mipmapped) << files[i].path;
        const auto levels = ReadLevels(texture);
        ASSERT_EQ(levels.size(), own[i].size()) << files[i].path;
        for (std::size_t level = 0; level < levels.size(); ++level)
            EXPECT_TRUE(levels[level] == own[i][level]) << files[i].path << ", level " << level;
    }
    EXPECT_EQ(GetPrefetchedImageCount(), 0u) << "every prepared file was taken";
}

// Files already loaded are not prepared again, and what was prepared and not taken goes.
TEST_F(GLTest, PreparingAheadPassesOverLoadedFilesAndDiscardsWhatIsNotTaken) {
    const std::string loaded = WritePng("loaded.png", 8, 8, Noise(8, 8, 5));
    const std::string other = WritePng("other.png", 8, 8, Noise(8, 8, 6));
    const std::string raw = (dir / "surface.raw").string();
    const TexturePtr held = GetTexture(Core::String(loaded), true);
    PrefetchImages({Core::String(loaded), Core::String(raw)}, true);
    EXPECT_EQ(GetPrefetchedImageCount(), 0u) << "a loaded file, and a name without an image ending";
    PrefetchImages({Core::String(other)}, true);
    EXPECT_EQ(GetPrefetchedImageCount(), 1u);
    DiscardPrefetchedImages();
    EXPECT_EQ(GetPrefetchedImageCount(), 0u);
    const TexturePtr later = GetTexture(Core::String(other), true);
    EXPECT_EQ(later->GetWidth(), 8);
    EXPECT_TRUE(later->IsMipmapped());
}

TEST_F(GLTest, AdapterListsTheWindowFramebuffer) {
    AdapterPtr adapter = Adapter::GetInstance();
    ASSERT_TRUE(adapter);
    ASSERT_FALSE(adapter->GetPixelFormats().empty());
    const PixelFormatInfo& format = adapter->GetPixelFormats().front();
    EXPECT_GE(format.depthBits, 24);
    EXPECT_GE(format.stencilBits, 8);
    EXPECT_EQ(window->GetPixelFormat(), format.index);
    EXPECT_FALSE(adapter->GetDisplayModes().GetModes().empty());
    EXPECT_EQ(adapter->GetDesktopMode().width, 1280) << "the Xvfb screen";
}

// A display that lists no refresh rate has one fixed mode: no change is tried on it. A rate of 1 is
// the least that goes on to ask the display (the Xvfb screen, 1280 x 720).
TEST(GLAdapterTest, NoModeChangeIsTriedWithoutARefreshRate) {
    PAL::Window window(64, 64);
    if (!window.GetHandle()) GTEST_SKIP() << "no display";
    const struct {
        int32_t rate;
        bool tried;
    } cases[] = {{-1, false}, {0, false}, {1, true}};
    for (const auto& c : cases) {
        Core::SmartPointer<Adapter> adapter(LUD_NEW Adapter(std::vector<DisplayMode>{{1280, 720, 32, c.rate}}));
        adapter->SetTargetWindow(&window);
        adapter->SetRequestedDisplayMode({1280, 720, 32, 60});
        EXPECT_EQ(adapter->TestDisplayMode(), c.tried) << "rate " << c.rate;
    }
}

// Rows of an odd width are packed tightly: width * height * 3 bytes suffice.
TEST(GLReadPixelsTest, OddWidthFitsTheDocumentedBuffer) {
    PAL::Window window(101, 7);
    if (!window.GetHandle()) GTEST_SKIP() << "no display";
    window.Show(true);
    RenderingParameters parameters(101, 7);
    parameters.window = &window;
    Core::SmartPointer<IRenderer> renderer = CreateRenderer(parameters);
    renderer->ClearColorBuffer(Math::Color(1, 0, 0, 1));
    std::vector<uint8_t> pixels(101 * 7 * 3 + 1, 7);
    renderer->ReadPixels(pixels.data());
    EXPECT_EQ(pixels[0], 255);
    EXPECT_EQ(pixels[101 * 7 * 3 - 3], 255) << "last pixel";
    EXPECT_EQ(pixels.back(), 7) << "nothing written past the end";
}

TEST_F(GLTest, ProjectUsesTheStoredViewport) {
    renderer->SetProjectionMatrix(Math::Matrix4::Perspective(45.0f, 4.0f / 3.0f, 1.0f, 100.0f));
    renderer->SetViewMatrix(Math::Matrix4::Translation(0, 0, -10));
    Math::Vector3D window;
    ASSERT_TRUE(renderer->Project(window, Math::Vector3D(0, 0, 0)));
    EXPECT_NEAR(window.x, kWidth / 2.0f, 1e-3);
    EXPECT_NEAR(window.y, kHeight / 2.0f, 1e-3);
    Math::Vector3D back;
    ASSERT_TRUE(renderer->Unproject(back, window));
    EXPECT_NEAR(back.x, 0.0f, 1e-3);
    EXPECT_NEAR(back.z, 0.0f, 1e-2);

    glViewport(10, 20, 30, 40); // behind the renderer's back
    const ViewportRect viewport = renderer->GetViewport();
    EXPECT_EQ(viewport.x, 10);
    EXPECT_EQ(viewport.height, 40);
    EXPECT_EQ(ogl->GetStoredViewport().width, kWidth);
    ASSERT_TRUE(renderer->Project(window, Math::Vector3D(0, 0, 0)));
    EXPECT_NEAR(window.x, kWidth / 2.0f, 1e-3);

    renderer->SetProjectionMatrix(Math::Matrix4::Zero());
    EXPECT_FALSE(renderer->Unproject(back, window)) << "a singular matrix fails";
}

TEST_F(GLTest, EmptyLightSwitchesTheLightOffAndResetsIt) {
    Core::SmartPointer<Light> on(LUD_NEW PointLight());
    on->enabled = true;
    on->diffuse = Math::Color(0.5f, 0.0f, 0.0f, 1.0f);
    renderer->SetLight(2, on);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT2));
    renderer->SetLight(2, nullptr);
    EXPECT_FALSE(glIsEnabled(GL_LIGHT2));
    GLfloat diffuse[4] = {0, 0, 0, 0};
    glGetLightfv(GL_LIGHT2, GL_DIFFUSE, diffuse);
    EXPECT_EQ(diffuse[0], 1.0f);

    // A light of none of the three kinds is stored and applies nothing.
    Core::SmartPointer<Light> plain(LUD_NEW Light());
    plain->enabled = true;
    renderer->SetLight(3, plain);
    EXPECT_EQ(renderer->GetLight(3).Get(), plain.Get());
    EXPECT_FALSE(glIsEnabled(GL_LIGHT3));
}

// Three triangles side by side; ranges select which ones are drawn.
TEST_F(GLTest, DrawRangeDrawsExactlyTheNamedElements) {
    std::vector<float> positions;
    for (int t = 0; t < 3; ++t) {
        const float x = 10.0f + t * 100.0f;
        positions.insert(positions.end(), {x, 10, 0, x + 80, 10, 0, x, 90, 0});
    }
    const uint16_t reversed[] = {8, 7, 6, 5, 4, 3, 2, 1, 0};
    EffectPtr effect = CreateLineEffect();
    TechniquePtr technique = effect->GetTechnique(0);

    struct Case {
        const char* what;
        bool indexed;
        int32_t type, first, last;
        bool drawn[3];
    };
    const Case cases[] = {
        {"middle", false, kTriangles, 3, 5, {false, true, false}},
        {"last two", false, kTriangles, 3, 8, {false, true, true}},
        {"indexed middle", true, kTriangles, 3, 5, {false, true, false}},
        {"indexed first two", true, kTriangles, 3, 8, {true, true, false}},
        {"empty range", false, kTriangles, 5, 4, {false, false, false}},
        {"type 3", false, kNoPrimitive, 0, 8, {false, false, false}},
    };
    for (const Case& c : cases) {
        renderer->ClearBuffers(Math::Color(0, 0, 0, 1), 1.0f, 0);
        technique->SaveStates();
        technique->GetPass(0)->Apply();
        renderer->SetVertexArray(positions.data());
        if (c.indexed)
            renderer->SetIndexArray16(reversed);
        else
            renderer->SetIndexArray32(nullptr);
        renderer->SetPrimitiveType(c.type);
        renderer->DrawRange(c.first, c.last);
        renderer->SetVertexArray(nullptr);
        renderer->SetIndexArray32(nullptr);
        technique->RestoreStates();
        ReadFrame();
        for (int t = 0; t < 3; ++t)
            EXPECT_EQ(At(20 + t * 100, 20).r > 128, c.drawn[t]) << c.what << " triangle " << t;
    }

    // Primitive counts: two triangles from vertex 3 cover the middle and last.
    renderer->ClearBuffers(Math::Color(0, 0, 0, 1), 1.0f, 0);
    technique->SaveStates();
    technique->GetPass(0)->Apply();
    renderer->SetVertexArray(positions.data());
    renderer->DrawPrimitives(kTriangles, 3, 2);
    renderer->SetVertexArray(nullptr);
    technique->RestoreStates();
    ReadFrame();
    EXPECT_LT(At(20, 20).r, 128);
    EXPECT_GT(At(120, 20).r, 128);
    EXPECT_GT(At(220, 20).r, 128);
}

// Under Xvfb the display cannot change mode: the borderless window over the screen stands in for
// full screen, and the flag the options page shows always says which of the two the window is.
TEST_F(GLTest, FullScreenFlagAlwaysSaysWhatTheWindowIs) {
    renderer.Reset();
    window->SetBorder(false);
    window->SetPosition(0, 0);
    RenderingParameters parameters(kWidth, kHeight);
    parameters.window = window.get();
    parameters.fullScreen = true;
    parameters.refreshRate = 85;
    renderer = CreateRenderer(parameters);
    ogl = static_cast<OGLRenderer*>(renderer.Get());
    if (!ogl->IsBorderlessFallback()) GTEST_SKIP() << "this display can change modes";

    const auto expectLayout = [&](bool fullScreen, const char* step) {
        int32_t w = 0, h = 0;
        window->GetClientSize(w, h);
        EXPECT_EQ(renderer->GetParameters().fullScreen, fullScreen) << step;
        EXPECT_EQ(ogl->IsBorderlessFallback(), fullScreen) << step;
        EXPECT_EQ(window->HasBorder(), !fullScreen) << step;
        EXPECT_EQ(w, kWidth) << step;
        EXPECT_EQ(h, kHeight) << step;
    };
    expectLayout(true, "started full screen in a display that kept its mode");

    // Out of it: the frame comes back, and a renderer that started full screen returns to the corner.
    renderer->ToggleFullScreen();
    expectLayout(false, "left full screen");
    int32_t x = -1, y = -1;
    window->GetPosition(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);

    // Back in: the display still refuses the mode, so the borderless window stands in again, at the
    // corner, and the flag says so.
    window->SetPosition(40, 30);
    renderer->ToggleFullScreen();
    expectLayout(true, "back to full screen");
    window->GetPosition(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);

    // Out again: where the window was before.
    renderer->ToggleFullScreen();
    expectLayout(false, "out again");
    window->GetPosition(x, y);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 30);
}

TEST_F(GLTest, SetParametersAndVSyncAreStored) {
    RenderingParameters changed = renderer->GetParameters();
    changed.width = 10;
    renderer->SetParameters(changed);
    EXPECT_EQ(renderer->GetParameters().width, 10);
    int32_t w = 0, h = 0;
    window->GetClientSize(w, h);
    EXPECT_EQ(w, kWidth) << "the window is not touched";
    renderer->SetVSync(true);
    EXPECT_TRUE(renderer->GetVSync());
    renderer->SetVSync(false);
    EXPECT_FALSE(renderer->GetVSync());
    const RendererInfo info = renderer->GetInfo();
    EXPECT_EQ(info.adapter, 0);
    EXPECT_EQ(info.api, 1);
    EXPECT_EQ(info.reserved, 0);
}

// Stands in for the modal box: the report's text goes to stderr for the death test to read.
int32_t SilentBox(const char*, const char* text, int32_t, const int32_t*, int32_t) {
    std::fprintf(stderr, "%s\n", text);
    return 0;
}

// A context that cannot be created ends the process with the failure report.
TEST(GLDeathTest, MissingContextIsReportedAndEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            PAL::SetMessageBoxHook(SilentBox);
            PAL::Window window(64, 64);
            window.Destory();
            RenderingParameters parameters(64, 64);
            parameters.window = &window;
            CreateRenderer(parameters);
        },
        ::testing::ExitedWithCode(1), "SDL_GL_CreateContext.*failed with error 0.*\\n.*Enclosing Function: Renderer::RenderingContext::RenderingContext");
}

// The program's connection killed as xkill does: the frames the program still draws before it ends
// are not presented, and the renderer and its context go without a word to the lost display.
TEST(GLDeathTest, ALostDisplayIsNotPresentedTo) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto lose = [] {
        PAL::Window window(kWidth, kHeight);
        window.Show(true);
        RenderingParameters parameters(kWidth, kHeight);
        parameters.window = &window;
        Core::SmartPointer<IRenderer> renderer = CreateRenderer(parameters);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(window.GetHandle(), &info) || info.subsystem != SDL_SYSWM_X11) std::exit(10);
        if (!renderer->SwapBuffers()) std::exit(11);
        Display* other = XOpenDisplay(nullptr);
        if (!other) std::exit(12);
        XKillClient(other, info.info.x11.window);
        XSync(other, False);
        XCloseDisplay(other);
        // Until the display answers a request on the gone window with an error; the limit only
        // catches a display that never answers.
        bool pumping = true;
        const double start = Core::GetTime();
        while (pumping && Core::GetTime() - start < 60000.0) {
            renderer->ClearBuffers(Math::Color(0.2f, 0.3f, 0.4f, 1.0f), 1.0f, 0);
            renderer->SwapBuffers();
            pumping = PAL::PumpMessages();
            SDL_Delay(10);
        }
        int presented = 0;
        for (int frame = 0; frame < 3; ++frame) {
            renderer->ClearBuffers(Math::Color(0.2f, 0.3f, 0.4f, 1.0f), 1.0f, 0);
            presented += renderer->SwapBuffers();
        }
        renderer.Reset();
        window.Destory();
        // Without the libraries' exit work: the software rasteriser may still run threads for the
        // context the lost display left it, and the GL libraries' finalisers race them (a crash at
        // exit in one child of four when many run at once, after every check here was made).
        std::fflush(nullptr);
        _exit(!pumping && presented == 0 ? 3 : 4);
    };
    EXPECT_EXIT(lose(), ::testing::ExitedWithCode(3), "The connection to the display \"[^\"]+\" was lost");
}

} // namespace
