// The window icon: a round orange hero on a green hill under a blue sky, in a rounded tile.
#include <cmath>

#include "tools/resgen/Resgen_Canvas.h"
#include "tools/resgen/Resgen_Ico.h"
#include "tools/resgen/Resgen_Registry.h"

namespace Resgen
{
namespace
{
Rgba Solid(float r, float g, float b, float a = 1.0f)
{
    return Rgba{r, g, b, a};
}

Rgba GameIcon(float u, float v)
{
    const float tile = RoundedBoxDistance(u, v, 0.5f, 0.5f, 0.47f, 0.47f, 0.16f);
    if (tile > 0.0f)
        return Rgba{};
    // Sky, lighter towards the horizon.
    Rgba c = Solid(0.22f + 0.3f * v, 0.48f + 0.3f * v, 0.92f + 0.06f * v);
    if (CircleDistance(u, v, 0.74f, 0.26f, 0.1f) < 0.0f)
        c = Solid(1.0f, 0.84f, 0.22f);
    // Rolling hill with a darker rim.
    const float ground = 0.74f + 0.05f * std::sin(u * 7.0f + 0.6f);
    if (v > ground)
        c = v < ground + 0.035f ? Solid(0.16f, 0.52f, 0.2f) : Solid(0.3f, 0.72f, 0.3f);
    // The hero: outlined body, one eye looking right, two feet.
    for (float fx : {0.33f, 0.47f})
    {
        if (RoundedBoxDistance(u, v, fx, 0.745f, 0.05f, 0.03f, 0.025f) < 0.0f)
            c = Solid(0.45f, 0.2f, 0.08f);
    }
    const float body = CircleDistance(u, v, 0.4f, 0.56f, 0.19f);
    if (body < 0.0f)
        c = body > -0.03f ? Solid(0.45f, 0.2f, 0.08f) : Solid(0.97f, 0.52f, 0.14f);
    if (CircleDistance(u, v, 0.47f, 0.5f, 0.06f) < 0.0f)
        c = Solid(1.0f, 1.0f, 1.0f);
    if (CircleDistance(u, v, 0.495f, 0.5f, 0.03f) < 0.0f)
        c = Solid(0.05f, 0.05f, 0.1f);
    // Tile border.
    if (tile > -0.025f)
        c = Solid(0.08f, 0.16f, 0.4f);
    return c;
}

bool Generate(const Output& output)
{
    std::vector<Image> images;
    for (int32_t side : {16, 32, 48, 256})
        images.push_back(Render(&GameIcon, side, side, side <= 48 ? 8 : 3));
    std::vector<uint8_t> bytes;
    return EncodeIco(images, bytes) && output.Write("GameIcon\\GameIcon.ico", bytes);
}
} // namespace

LUD_RESGEN_FAMILY("GameIcon", &Generate);

} // namespace Resgen
