#pragma once
// The manifest: every file the game opens below its Resources folder, with the grid of each sprite
// sheet and the cell size the generator draws it at. The generator's families write what it lists,
// and the resource tests walk it.

#include <cstdint>
#include <string>
#include <vector>

namespace Resgen
{

// A sprite sheet "Animations\<name>.png": cols x rows cells of cellWidth x cellHeight pixels, of
// which the first `frames` (row by row from the top left) are shown; the spare ones stay empty.
struct SheetSpec
{
    const char* name;
    int32_t cols;
    int32_t rows;
    int32_t frames;
    int32_t cellWidth;
    int32_t cellHeight;
};

const std::vector<SheetSpec>& Sheets();
// Names without ".png" below "ParticleSystems\".
const std::vector<std::string>& ParticleTextures();
// Names without ".ogg" below "Sounds\".
const std::vector<std::string>& Sounds();
// "Layers Collisions\levelN_layerM.txt" for N 0..10 and M 0..2.
std::vector<std::string> CollisionFiles();

enum class Kind
{
    SpriteSheet,
    ParticleTexture,
    Sound,
    Collision,
    Font,
    Skin,
    Cursor,
    Icon,
};

struct ManifestEntry
{
    std::string path;  // as the engine names it below "\Resources\": "Animations\\Idle.png"
    Kind kind;
    int32_t cols = 1;  // sprite sheets only
    int32_t rows = 1;
};

std::vector<ManifestEntry> Manifest();

} // namespace Resgen
