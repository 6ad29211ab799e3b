#pragma once
// Files the engine tests write and read: a blank sprite sheet in a folder of its own, and the bytes
// of a file (a save, a seed of the fuzz corpus).

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/testing/Core_TemporaryFolder.h"

namespace Ludora::Testing {

// A blank sheet of that size in a folder of its own, removed with it.
struct Sheet {
    Sheet(int width, int height) {
        path = folder.File("sheet_" + std::to_string(width) + "x" + std::to_string(height) + ".png");
        SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        saved = image && IMG_SavePNG(image, path.c_str()) == 0;
        SDL_FreeSurface(image);
    }
    const CoreTesting::TemporaryFolder folder{"lud-sheet"};
    std::string path;
    bool saved = false;
};

// The file's bytes; none where it cannot be read.
inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace Ludora::Testing
