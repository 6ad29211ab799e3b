// N textured, blended 64 x 64 sprites per frame: through the scene graph and the render queue,
// and, as the yardstick, the same quads as one OpenGL 1.x client-array batch. Each frame ends
// with glFinish so the software rasteriser's work is counted. Run under Xvfb:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" bench_sprites
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Core_Runtime.h"
#include "math/Math_Box.h"
#include "platform/PAL_Window.h"
#include "render/Renderer_IRenderer.h"
#include "scene/Engine_Camera.h"
#include "scene/Engine_Group.h"
#include "scene/Engine_SceneGraph.h"
#include "scene/Engine_Sprite.h"
#include "scene/Engine_Viewport.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// Equals the texture's 64 texels, so at the camera distance used below one texel covers about one
// pixel.
constexpr float kSize = 64.0f;
constexpr int kWarmUpFrames = 10;

// What the benchmarks share. The renderer is given a raw pointer to the window, so the window has
// to outlive it; main resets the texture and the renderer by hand before this struct is destroyed.
struct Context {
    std::unique_ptr<PAL::Window> window;
    Core::SmartPointer<Renderer::IRenderer> renderer;
    Renderer::TexturePtr texture;
    std::string texturePath;
};

// Set by main only around the warm-up and the benchmark run. SceneSetup and the benchmarks
// dereference it without a check.
Context* g_context = nullptr;

// Sprite k of n: spread over the window on a fixed lattice, each at its own depth.
void Place(int k, int n, float& x, float& y, float& z)
{
    // Picks a grid close to the window's 16:9 shape. For n = 500 the root is about 29.8, giving 30
    // columns, and (500 + 29) / 30 gives 17 rows.
    const int columns = static_cast<int>(std::ceil(std::sqrt(n * 16.0 / 9.0)));
    const int rows = (n + columns - 1) / columns;
    const int column = k % columns;
    const int row = k / columns;
    // The margin of 32 is half a sprite, so centres run from -608 to 608 and the outermost sprites
    // still fit in the window. A single column is centred, which also avoids dividing by zero.
    x = -kWidth / 2.0f + 32.0f + (kWidth - 64.0f) * (columns > 1 ? column / float(columns - 1) : 0.5f);
    y = -kHeight / 2.0f + 32.0f + (kHeight - 64.0f) * (rows > 1 ? row / float(rows - 1) : 0.5f);
    // Depth cycles through seven values from 0 to 0.06, so sprites 0 and 7 lie at the same depth.
    z = static_cast<float>(k % 7) * 0.01f;
}

// Draws a soft disc, writes it to a temporary PNG and loads it back through the engine's texture
// loader. Returns false when the surface cannot be created or the file cannot be saved.
bool MakeTexture(Context& context)
{
    std::vector<uint8_t> rgba(64 * 64 * 4);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            uint8_t* p = &rgba[(y * 64 + x) * 4];
            // Offset of the texel's centre from the middle of the picture, scaled so that the
            // disc's rim lies at distance 1.
            const float dx = (x + 0.5f - 32.0f) / 32.0f, dy = (y + 0.5f - 32.0f) / 32.0f;
            const float d = std::sqrt(dx * dx + dy * dy);
            p[0] = static_cast<uint8_t>(80 + x * 2);
            p[1] = static_cast<uint8_t>(80 + y * 2);
            p[2] = 200;
            // Opacity falls from nearly full at the centre to about half at the rim and is zero
            // outside. At d = 0.5 it is 255 x 0.75, cut to 191.
            p[3] = d < 1.0f ? static_cast<uint8_t>(255 * (1.0f - 0.5f * d)) : 0;
        }
    }
    // The surface borrows rgba's memory instead of copying it, so rgba has to live until
    // SDL_FreeSurface.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), 64, 64, 32, 64 * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    // The path is stored before saving, so main also removes a partly written file. The tick count
    // varies the name between runs.
    context.texturePath =
        (std::filesystem::temp_directory_path() / ("bench_sprites_" + std::to_string(SDL_GetTicks()) + ".png")).string();
    const bool ok = IMG_SavePNG(surface, context.texturePath.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (ok) context.texture = Renderer::GetTexture(context.texturePath, false);
    return ok;
}

// The scene graph path: n sprites, each under its own transformation group, a camera at the
// distance where one unit is one pixel.
class SceneSetup {
public:
    explicit SceneSetup(int n)
        : graph(LUD_NEW Engine::SceneGraph(g_context->renderer.Get())),
          viewport(LUD_NEW Engine::Viewport(0, 0, kWidth, kHeight, 0)),
          camera(LUD_NEW Engine::Camera(45.0f, 1.0f, 10000.0f))
    {
        std::vector<Engine::SpriteAnimation::Frame> frames = {{0, 0, 1.0f}};
        // One animation object is shared by all n sprites, and with it the one texture.
        Core::SmartPointer<Engine::SpriteAnimation> animation(
            LUD_NEW Engine::SpriteAnimation(g_context->texture, 64, 64, frames));
        for (int k = 0; k < n; ++k) {
            float x, y, z;
            Place(k, n, x, y, z);
            Core::SmartPointer<Engine::TransformationGroup> node(LUD_NEW Engine::TransformationGroup());
            node->SetTransformation(Math::Matrix4::Translation(x, y, z));
            Core::SmartPointer<Engine::Sprite> sprite(LUD_NEW Engine::Sprite({animation}));
            sprite->SetPlaying(true);
            node->AddChild(sprite);
            graph->AddChild(node);
        }
        // The angle is half of the camera's 45 degrees in radians. 360 / tan(22.5 degrees) is
        // about 869, the distance at which the view is 720 units high at z = 0.
        const float distance = static_cast<float>(kHeight / (2.0 * std::tan(0.39269908169872414)));
        Core::SmartPointer<Engine::TransformationGroup> cameraNode(LUD_NEW Engine::TransformationGroup());
        cameraNode->SetTransformation(Math::Matrix4::Translation(0.0f, 0.0f, distance));
        cameraNode->AddChild(camera);
        graph->AddChild(cameraNode);
        graph->SetViewportCount(1);
        graph->SetCurrentViewport(0);
    }

    // One frame. The scene update runs in both modes and so counts in both figures; draw chooses
    // between a full render and submission alone, which issues no glFinish.
    void Frame(bool draw)
    {
        graph->UpdateScene(1.0f / 60.0f);
        if (draw) {
            graph->Render(camera, viewport);
            glFinish();
        } else {
            // Submission only: the tree walk, culling and routing, then the lists are emptied.
            Renderer::RenderQueue& queue = graph->GetRenderQueue();
            queue.SetCamera(camera);
            camera->SetUp(*g_context->renderer, kWidth, kHeight);
            graph->Draw(camera->GetFrustum());
            queue.Clear();
            camera->Restore(*g_context->renderer);
        }
    }

    Core::SmartPointer<Engine::SceneGraph> graph;
    Core::SmartPointer<Engine::Viewport> viewport;
    Core::SmartPointer<Engine::Camera> camera;
};

void SetCounters(benchmark::State& state, int n)
{
    // The library multiplies n by the iterations and divides by the elapsed time: 2000 sprites at
    // 10 ms per frame read as 200000 sprites/s.
    state.counters["sprites/s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_SceneGraphAndQueue(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    // Built before the timed loop, so creating the nodes and sprites is not measured.
    SceneSetup scene(n);
    // The software rasteriser compiles its shader variants on first use.
    for (int i = 0; i < kWarmUpFrames; ++i) scene.Frame(true);
    for (auto _ : state) scene.Frame(true);
    SetCounters(state, n);
}

void BM_SubmissionOnly(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    SceneSetup scene(n);
    for (auto _ : state) scene.Frame(false);
    SetCounters(state, n);
}

// The yardstick: every quad's corners computed on the CPU each frame and drawn in one call.
void BM_ClientArrayBatch(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<float> centres(static_cast<size_t>(n) * 3);
    for (int k = 0; k < n; ++k) Place(k, n, centres[k * 3], centres[k * 3 + 1], centres[k * 3 + 2]);
    // Six vertices per quad, with three position floats (18) and two texture floats (12) each.
    std::vector<float> positions(static_cast<size_t>(n) * 18);
    std::vector<float> texCoords(static_cast<size_t>(n) * 12);
    static const float kCorner[6][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}, {-0.5f, -0.5f}};

    // The renderer uses this same OpenGL context, so the state changed below is saved here and put
    // back at the end. The attribute stack does not hold matrix contents, hence the separate
    // glPushMatrix calls.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glViewport(0, 0, kWidth, kHeight);
    glDisable(GL_SCISSOR_TEST);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    // The same field of view and near and far distances as SceneSetup's camera, so both paths
    // cover the same pixels.
    const Math::Matrix4 projection = Math::Matrix4::Perspective(45.0f, float(kWidth) / kHeight, 1.0f, 10000.0f);
    glLoadMatrixf(projection.Data());
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    const float distance = static_cast<float>(kHeight / (2.0 * std::tan(0.39269908169872414)));
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -distance);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, g_context->texture->GetHandle());
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Drops the fully transparent texels outside the disc.
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_NOTEQUAL, 0.0f);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_FALSE);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    // With GL_MODULATE, white leaves the texture's colours and alpha unchanged.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);

    auto frame = [&]() {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (int k = 0; k < n; ++k) {
            for (int v = 0; v < 6; ++v) {
                float* p = &positions[(static_cast<size_t>(k) * 6 + v) * 3];
                p[0] = centres[k * 3] + kCorner[v][0] * kSize;
                p[1] = centres[k * 3 + 1] + kCorner[v][1] * kSize;
                p[2] = centres[k * 3 + 2];
                float* t = &texCoords[(static_cast<size_t>(k) * 6 + v) * 2];
                // Shifts a corner from -0.5..0.5 to texture coordinates 0..1.
                t[0] = kCorner[v][0] + 0.5f;
                t[1] = kCorner[v][1] + 0.5f;
            }
        }
        // Stride 0 means tightly packed vertices. OpenGL reads the vectors' memory during
        // glDrawArrays, so they must stay allocated until then.
        glVertexPointer(3, GL_FLOAT, 0, positions.data());
        glTexCoordPointer(2, GL_FLOAT, 0, texCoords.data());
        glDrawArrays(GL_TRIANGLES, 0, n * 6);
        glFinish();
    };
    for (int i = 0; i < kWarmUpFrames; ++i) frame();
    for (auto _ : state) frame();

    // Each matrix stack is popped under its own mode. The attribute pop comes last, as it also
    // restores the matrix mode that was current at the start.
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
    SetCounters(state, n);
}

// Real time is used because software rendering may work on other threads, whose processor time the
// main thread's clock would miss.
BENCHMARK(BM_SceneGraphAndQueue)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ClientArrayBatch)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SubmissionOnly)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Takes the library's own flags out of argc and argv.
    benchmark::Initialize(&argc, argv);
    Core::Runtime::Initialize();
    Math::CreateScratchBoxes();
    int status = 0;
    {
        // This block ends before the scratch boxes and the runtime are shut down, so the window
        // and the engine objects are gone by then.
        Context context;
        context.window = std::make_unique<PAL::Window>(kWidth, kHeight);
        if (!context.window->GetHandle()) {
            std::fprintf(stderr, "bench_sprites: no display (run under xvfb-run): %s\n", SDL_GetError());
            status = 1;
        } else {
            context.window->Show(true);
            Renderer::RenderingParameters parameters(kWidth, kHeight);
            parameters.window = context.window.get();
            context.renderer = Renderer::CreateRenderer(parameters);
            if (!MakeTexture(context)) {
                std::fprintf(stderr, "bench_sprites: cannot write the sprite texture\n");
                status = 1;
            } else {
                // Must precede the warm-up scene, whose constructor already reads the renderer and
                // texture through it.
                g_context = &context;
                {
                    // Once per process the rasteriser compiles its shaders and the C heap grows
                    // to the driver's per-frame buffers; neither belongs to any one figure.
                    SceneSetup warmUp(8000);
                    // Uses 8000 sprites, the largest count registered above. The scene is released
                    // at the end of this block, before the first benchmark.
                    for (int i = 0; i < kWarmUpFrames; ++i) warmUp.Frame(true);
                }
                benchmark::RunSpecifiedBenchmarks();
                g_context = nullptr;
            }
        }
        // The path is empty when the window failed or no surface was created, and then there is no
        // file to remove.
        if (!context.texturePath.empty()) std::remove(context.texturePath.c_str());
        // Texture first, then renderer, both while the window still exists.
        context.texture.Reset();
        context.renderer.Reset();
    }
    Math::DestroyScratchBoxes();
    Core::Runtime::Shutdown();
    benchmark::Shutdown();
    return status;
}
