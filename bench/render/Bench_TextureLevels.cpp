// The mipmap chain of a picture, every level drawn from the full image, through the engine's box
// filter (its rows shared among the pixel workers) and through GLU's gluScaleImage, which it stands
// in for; and the picture's decoding beside them. Milliseconds per chain, the best of several runs.
//
//   bench_texture_levels [picture] [runs]   (default: the game's largest picture, 5 runs; needs a
//                                            display for GLU: xvfb-run)
#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "render/Internal_TextureOGL.h"
#include "render/Renderer_ImageScaler.h"
#include "render/Renderer_WorkerPool.h"

namespace {

using Clock = std::chrono::steady_clock;

template <class F>
double BestMs(int runs, F&& f) {
    // The first run replaces this start value whatever it takes. With runs below 1 it would be
    // returned as it is, which is why main clamps the count to at least 1.
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        f();
        // Keeps the minimum, since interference from other processes can only lengthen a run.
        best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir(argv[0]);
    // Keeps the slash: "out/bench" gives "out/". Without a slash, find_last_of returns npos, npos
    // + 1 wraps to 0 and dir becomes empty, so the default picture is looked up from the working
    // directory.
    dir = dir.substr(0, dir.find_last_of('/') + 1);
    const std::string picture = argc > 1 ? argv[1] : dir + "Resources/Animations/HowToPlayPage.png";
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    std::vector<uint8_t> bytes;
    Renderer::DecodedImage image;
    if (!Renderer::ReadFileBytes(Core::String(picture), bytes, Renderer::kMaxImageFileBytes) ||
        !Renderer::DecodeImage(bytes.data(), bytes.size(), image)) {
        std::fprintf(stderr, "cannot read %s\n", picture.c_str());
        return 1;
    }
    const auto sizes = Renderer::ComputeLevelSizes(image.width, image.height, true, true, 16384);
    std::printf("%s: %d x %d, %zu levels, %d pixel workers besides the caller\n", picture.c_str(), image.width,
                image.height, sizes.size(), Renderer::WorkerPool::Get().GetWorkerCount());

    // Each run decodes into a new image, so the cost of allocating the pixels is part of every
    // run.
    const double decodeMs = BestMs(runs, [&] {
        Renderer::DecodedImage again;
        Renderer::DecodeImage(bytes.data(), bytes.size(), again);
    });
    std::vector<std::vector<uint8_t>> levels;
    // Four bytes per texel. The buffers are allocated here, outside the timings, and the later
    // passes write over them. The cast comes first so that the product is computed in size_t.
    for (const auto& [w, h] : sizes) levels.emplace_back(static_cast<std::size_t>(w) * h * 4);
    // Called from the main thread. Each level is scaled from the full image, not from the level
    // before it, so the cost per level does not shrink with its size alone.
    const double oursMs = BestMs(runs, [&] {
        for (std::size_t i = 0; i < sizes.size(); ++i)
            Renderer::ScaleImageInto(image.pixels.data(), image.width, image.height, sizes[i].first, sizes[i].second,
                                     levels[i].data(), true);
    });
    // A prefetched picture is prepared whole on one worker, its loops on that thread alone.
    std::vector<double> levelMs(sizes.size(), 1e300);
    double preparedMs = 0.0, streamedMs = 0.0;
    // The task captures locals by reference. The Wait() at its end keeps them alive while it runs
    // and makes the results complete before they are printed.
    Renderer::WorkerPool::Get().Post([&] {
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            // Each level keeps its own best run, so the chain total summed below may combine
            // different runs and come out lower than any single pass over the chain.
            levelMs[i] = BestMs(runs, [&] {
                Renderer::ScaleImageInto(image.pixels.data(), image.width, image.height, sizes[i].first,
                                         sizes[i].second, levels[i].data(), true);
            });
        }
        // One call receives every level as a target, where the loop above made one call per level.
        // Building the target list is inside the timing.
        streamedMs = BestMs(runs, [&] {
            std::vector<Renderer::ScaleTarget> targets;
            for (std::size_t i = 0; i < sizes.size(); ++i)
                targets.push_back(Renderer::ScaleTarget{sizes[i].first, sizes[i].second, levels[i].data()});
            Renderer::ScaleImageLevels(image.pixels.data(), image.width, image.height, targets, true);
        });
        // A new PreparedTexture per run, so no run can reuse the storage of the one before.
        preparedMs = BestMs(runs, [&] {
            Renderer::PreparedTexture prepared;
            Renderer::PrepareTextureLevels(image, Renderer::TextureShape{true, true, 16384}, prepared);
        });
    })->Wait();
    std::printf("decoding                 %8.1f ms\n", decodeMs);
    std::printf("engine's box filter      %8.1f ms for the chain\n", oursMs);
    double chainMs = 0.0;
    for (double ms : levelMs) chainMs += ms;
    std::printf("  on one thread          %8.1f ms for the chain:", chainMs);
    for (std::size_t i = 0; i < sizes.size(); ++i) std::printf(" %.1f", levelMs[i]);
    std::printf("\n  in one pass down the picture %8.1f ms\n", streamedMs);
    std::printf("  levels and filled texels on one worker %8.1f ms\n", preparedMs);

    // Each step depends on the one before: a failed SDL_Init leaves window null, and a null window
    // leaves context null, so the single test below covers all three failures.
    SDL_Window* window = SDL_Init(SDL_INIT_VIDEO) == 0
                             ? SDL_CreateWindow("levels", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN)
                             : nullptr;
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::printf("gluScaleImage: no display, skipped\n");
        // Success, because the engine's own figures have already been printed and only the
        // comparison is left out.
        return 0;
    }
    // gluScaleImage honours the current pixel store modes. Alignment 1 means rows without padding,
    // which matches buffers of exactly width x height x 4 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // At most two runs, however many were asked for.
    const double gluMs = BestMs(std::min(runs, 2), [&] {
        for (std::size_t i = 0; i < sizes.size(); ++i)
            gluScaleImage(GL_RGBA, image.width, image.height, GL_UNSIGNED_BYTE, image.pixels.data(), sizes[i].first,
                          sizes[i].second, GL_UNSIGNED_BYTE, levels[i].data());
    });
    // The ratio uses the time measured from the main thread, not the single-worker times. For
    // example, 300 ms against 20 ms prints 15.0x.
    std::printf("gluScaleImage            %8.1f ms for the chain (%.1fx the engine's)\n", gluMs, gluMs / oursMs);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
