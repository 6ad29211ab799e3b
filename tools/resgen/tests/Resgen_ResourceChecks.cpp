/*
 * Opens generated resources with the engine's own readers and returns the first problem found as
 * text, or an empty string. Locate turns an engine path into a file beside the program, and
 * CheckFile tests that it exists and has content. The image and sound checks call CheckFile before
 * they decode, so a missing file is reported as such. The image checks share Decode, which fills
 * the picture that the stricter ones then inspect.
 */
#include "tools/resgen/tests/Resgen_ResourceChecks.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/Ludora_StaticCollisionFile.h"
#include "platform/PAL_FileSystem.h"
#include "render/Renderer_Surface.h"
#include "sound/Sound_Data.h"
#include "sound/Sound_Vorbis.h"

namespace ResourceChecks
{
namespace
{

// Keeps only counts of what the reader delivers, which is all CheckCollisionFile needs.
class CountingSink : public Ludora::StaticCollisionSink
{
public:
    void AddSegment(const Math::Point2D&, const Math::Point2D&, uint8_t, uint32_t) override { ++segments; }
    void AddCircle(const Math::Point2D&, float, uint8_t, uint32_t) override { ++circles; }
    int segments = 0;
    int circles = 0;
};

} // namespace

std::string Locate(const std::string& enginePath)
{
    std::string native = enginePath;
    std::replace(native.begin(), native.end(), '\\', '/');
    return PAL::GetDirectory().ToStd() + "/Resources/" + native;
}

std::string CheckFile(const std::string& enginePath)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(Locate(enginePath), error);
    // Whatever stops the size from being read is reported as missing, not just an absent file.
    if (error)
        return "missing";
    return size == 0 ? "empty" : "";
}

namespace
{

// Decodes as the texture cache does; false with the reason when the file does not read.
std::string Decode(const std::string& enginePath, Renderer::DecodedImage& image)
{
    if (const std::string missing = CheckFile(enginePath); !missing.empty())
        return missing;
    std::vector<uint8_t> bytes;
    if (!Renderer::ReadFileBytes(Core::String(Locate(enginePath)), bytes, 64u << 20) ||
        !Renderer::DecodeImage(bytes.data(), bytes.size(), image))
        return "does not decode as an image";
    return "";
}

} // namespace

std::string CheckImage(const std::string& enginePath)
{
    Renderer::DecodedImage image;
    return Decode(enginePath, image);
}

std::string CheckOpaque(const std::string& enginePath)
{
    Renderer::DecodedImage image;
    if (const std::string bad = Decode(enginePath, image); !bad.empty())
        return bad;
    size_t seeThrough = 0;
    // Pixels are four bytes with alpha last, so the alphas sit at 3, 7, 11 and so on; each
    // comparison adds 0 or 1.
    for (size_t i = 3; i < image.pixels.size(); i += 4)
        seeThrough += image.pixels[i] != 255;
    return seeThrough == 0 ? "" : std::to_string(seeThrough) + " pixels let what is under them show";
}

std::string CheckSolidInside(const std::string& enginePath, int32_t edge)
{
    Renderer::DecodedImage image;
    if (const std::string bad = Decode(enginePath, image); !bad.empty())
        return bad;
    const int32_t w = image.width, h = image.height;
    // At width 10, pixel (3, 2) is number 23 and its alpha is byte 95.
    const auto alpha = [&](int32_t x, int32_t y) { return image.pixels[(static_cast<size_t>(y) * w + x) * 4 + 3]; };
    const auto nearClear = [&](int32_t x, int32_t y) {
        // Scans the square of 2 * edge + 1 pixels a side around the pixel, cut off at the
        // picture's borders: edge 2 gives 5x5, or 3x3 in a corner. The outside of the picture does
        // not count as clear.
        for (int32_t v = std::max(0, y - edge); v <= std::min(h - 1, y + edge); ++v)
            for (int32_t u = std::max(0, x - edge); u <= std::min(w - 1, x + edge); ++u)
                if (alpha(u, v) == 0)
                    return true;
        return false;
    };
    size_t seeThrough = 0;
    // Clear and opaque pixels drop out first, so the costly neighbourhood scan runs only for
    // partly transparent ones.
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            seeThrough += alpha(x, y) != 0 && alpha(x, y) != 255 && !nearClear(x, y);
    return seeThrough == 0 ? "" : std::to_string(seeThrough) + " pixels inside its shapes let what is under them show";
}

std::string CheckSpriteSheet(const std::string& enginePath, int32_t cols, int32_t rows)
{
    Renderer::DecodedImage image;
    if (const std::string bad = Decode(enginePath, image); !bad.empty())
        return bad;
    const int32_t w = image.width, h = image.height;
    // Testing for zero first keeps the remainders from dividing by it. A 512x256 picture fits an
    // 8x4 grid but not 8x3, as 256 % 3 is 1.
    if (cols <= 0 || rows <= 0 || w % cols != 0 || h % rows != 0)
        return std::to_string(w) + "x" + std::to_string(h) + " is not a whole " + std::to_string(cols) + "x" +
               std::to_string(rows) + " grid";
    return "";
}

std::string CheckSound(const std::string& enginePath)
{
    if (const std::string missing = CheckFile(enginePath); !missing.empty())
        return missing;
    Sound::LoadVorbisEntryPoints();
    Sound::SoundData data;
    const int status = data.LoadAll(Core::String(Locate(enginePath)));
    if (status != Sound::SoundData::kOk)
        return "does not decode (status " + std::to_string(status) + ")";
    const uint16_t channels = data.GetWaveInfo().channels;
    if (channels != 1 && channels != 2)
        return std::to_string(channels) + " channels";
    // Tested apart from the status, so a file that loads without an error but holds no sound is
    // still reported.
    if (data.GetPcmSize() == 0)
        return "no samples";
    // Sounds of 256 KiB or more are streamed; every effect is short enough to be held whole.
    if (data.GetPcmSize() >= 256u * 1024u)
        return "decodes to " + std::to_string(data.GetPcmSize()) + " bytes, long enough to be streamed";
    return "";
}

std::string CheckCollisionFile(const std::string& enginePath)
{
    // Only a missing file ends the check here; an empty one is left for the reader to judge,
    // unlike in the image and sound checks.
    if (CheckFile(enginePath) == "missing")
        return "missing";
    CountingSink sink;
    if (!Ludora::ReadStaticCollisionFile(Core::String(Locate(enginePath)), sink))
        return "the reader cannot open it";
    if (sink.segments != 0 || sink.circles != 0)
        return "holds " + std::to_string(sink.segments) + " segments and " + std::to_string(sink.circles) + " circles";
    return "";
}

} // namespace ResourceChecks
