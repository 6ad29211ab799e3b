// The idle benchmark's peer: about the least a game waiting for its player can spend. A 1280 x 720
// OpenGL window that clears, swaps and sleeps with SDL_Delay for the rest of each 20 ms frame. Prints
// its process's processor time over the run as % of one core.
//   bench_idle_peer [seconds]      (default 10)
#include <SDL.h>
#include <SDL_opengl.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

static double CpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("peer", 0, 0, 1280, 720, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) return 1;
    SDL_GL_SetSwapInterval(0);
    const Uint64 frequency = SDL_GetPerformanceFrequency(), start = SDL_GetPerformanceCounter();
    const double cpuStart = CpuMs();
    double elapsed = 0.0;
    for (int frame = 0; elapsed < seconds * 1000.0; ++frame) {
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        for (SDL_Event event; SDL_PollEvent(&event);) {
        }
        glClearColor(0.1f, 0.1f, 0.2f + 0.01f * static_cast<float>(frame % 60), 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        const double used = (SDL_GetPerformanceCounter() - frameStart) * 1000.0 / frequency;
        if (used < 20.0) SDL_Delay(static_cast<Uint32>(20.0 - used));
        elapsed = (SDL_GetPerformanceCounter() - start) * 1000.0 / frequency;
    }
    std::printf("SDL2 clear, swap, SDL_Delay   process %5.1f%% of a core\n", (CpuMs() - cpuStart) / elapsed * 100.0);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
