#include "tools/resgen/Resgen_Ico.h"

namespace Resgen
{
namespace
{
void Put16(std::vector<uint8_t>& b, uint32_t v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

std::vector<uint8_t> Dib(const Image& image)
{
    const uint32_t w = static_cast<uint32_t>(image.width);
    const uint32_t h = static_cast<uint32_t>(image.height);
    const uint32_t maskStride = ((w + 31) / 32) * 4;
    std::vector<uint8_t> b;
    Put32(b, 40);
    Put32(b, w);
    Put32(b, h * 2); // colour rows and mask rows
    Put16(b, 1);
    Put16(b, 32);
    Put32(b, 0);
    Put32(b, w * h * 4 + maskStride * h);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, 0);
    for (uint32_t row = 0; row < h; ++row)
    {
        const int32_t y = static_cast<int32_t>(h - 1 - row);
        for (uint32_t x = 0; x < w; ++x)
        {
            const uint8_t* p = image.Pixel(static_cast<int32_t>(x), y);
            b.push_back(p[2]);
            b.push_back(p[1]);
            b.push_back(p[0]);
            b.push_back(p[3]);
        }
    }
    for (uint32_t row = 0; row < h; ++row)
    {
        const int32_t y = static_cast<int32_t>(h - 1 - row);
        std::vector<uint8_t> mask(maskStride, 0);
        for (uint32_t x = 0; x < w; ++x)
        {
            if (image.Pixel(static_cast<int32_t>(x), y)[3] == 0)
                mask[x / 8] |= static_cast<uint8_t>(0x80u >> (x % 8));
        }
        b.insert(b.end(), mask.begin(), mask.end());
    }
    return b;
}
} // namespace

bool EncodeIco(const std::vector<Image>& images, std::vector<uint8_t>& out)
{
    if (images.empty() || images.size() > 64)
        return false;
    std::vector<std::vector<uint8_t>> bodies;
    for (const Image& image : images)
    {
        if (image.width < 1 || image.width > 256 || image.height < 1 || image.height > 256 ||
            image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4)
            return false;
        bodies.push_back(Dib(image));
    }
    out.clear();
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, static_cast<uint32_t>(images.size()));
    uint32_t offset = static_cast<uint32_t>(6 + 16 * images.size());
    for (size_t i = 0; i < images.size(); ++i)
    {
        out.push_back(static_cast<uint8_t>(images[i].width == 256 ? 0 : images[i].width));
        out.push_back(static_cast<uint8_t>(images[i].height == 256 ? 0 : images[i].height));
        out.push_back(0); // no palette
        out.push_back(0);
        Put16(out, 1);
        Put16(out, 32);
        Put32(out, static_cast<uint32_t>(bodies[i].size()));
        Put32(out, offset);
        offset += static_cast<uint32_t>(bodies[i].size());
    }
    for (const std::vector<uint8_t>& body : bodies)
        out.insert(out.end(), body.begin(), body.end());
    return true;
}

} // namespace Resgen
