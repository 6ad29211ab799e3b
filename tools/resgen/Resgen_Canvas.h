#pragma once
// RGBA images drawn in code: a picture is a function from unit coordinates (u right, v down, both
// 0..1) to a colour, rendered with supersampling so edges are smooth at every size.

#include <cstdint>
#include <functional>
#include <vector>

namespace Resgen
{

struct Rgba
{
    float r = 0, g = 0, b = 0, a = 0;
};

// Straight (not premultiplied) 8-bit RGBA, top row first.
struct Image
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* Pixel(int32_t x, int32_t y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

using Picture = std::function<Rgba(float u, float v)>;

// Averages samples x samples points per pixel.
Image Render(const Picture& picture, int32_t width, int32_t height, int32_t samples = 4);

// "Over" compositing of a colour onto what lies below.
Rgba Over(const Rgba& top, const Rgba& below);

// Signed distances (negative inside) of the shapes pictures are made of.
float CircleDistance(float u, float v, float cx, float cy, float radius);
float RoundedBoxDistance(float u, float v, float cx, float cy, float halfWidth, float halfHeight, float radius);

} // namespace Resgen
