#include "tools/resgen/Resgen_Canvas.h"

#include <algorithm>
#include <cmath>

namespace Resgen
{

Rgba Over(const Rgba& top, const Rgba& below)
{
    const float a = top.a + below.a * (1.0f - top.a);
    if (a <= 0.0f)
        return Rgba{};
    auto mix = [&](float t, float b) { return (t * top.a + b * below.a * (1.0f - top.a)) / a; };
    return Rgba{mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b), a};
}

Image Render(const Picture& picture, int32_t width, int32_t height, int32_t samples)
{
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    const float n = static_cast<float>(samples * samples);
    for (int32_t y = 0; y < height; ++y)
    {
        for (int32_t x = 0; x < width; ++x)
        {
            // Premultiplied sums, so transparent samples do not darken the edges.
            float r = 0, g = 0, b = 0, a = 0;
            for (int32_t sy = 0; sy < samples; ++sy)
            {
                for (int32_t sx = 0; sx < samples; ++sx)
                {
                    const float u = (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / static_cast<float>(samples)) /
                                    static_cast<float>(width);
                    const float v = (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / static_cast<float>(samples)) /
                                    static_cast<float>(height);
                    const Rgba c = picture(u, v);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            }
            uint8_t* p = &image.rgba[(static_cast<size_t>(y) * width + x) * 4];
            auto byte = [](float value) {
                return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
            };
            if (a > 0.0f)
            {
                p[0] = byte(r / a);
                p[1] = byte(g / a);
                p[2] = byte(b / a);
            }
            p[3] = byte(a / n);
        }
    }
    return image;
}

float CircleDistance(float u, float v, float cx, float cy, float radius)
{
    return std::hypot(u - cx, v - cy) - radius;
}

float RoundedBoxDistance(float u, float v, float cx, float cy, float halfWidth, float halfHeight, float radius)
{
    const float qx = std::fabs(u - cx) - (halfWidth - radius);
    const float qy = std::fabs(v - cy) - (halfHeight - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    const float inside = std::min(std::max(qx, qy), 0.0f);
    return outside + inside - radius;
}

} // namespace Resgen
