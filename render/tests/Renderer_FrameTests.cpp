// The back buffer read back as a picture and written as a PNG file. No display needed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/Core_Memory.h"
#include "core/testing/Core_TemporaryFolder.h"
#include "render/Renderer_Frame.h"
#include "render/Renderer_RecordingRenderer.h"

namespace {

using namespace Renderer;

// A renderer whose back buffer holds a pattern that tells every pixel and channel apart: the pixel
// at column x of row y (0 = bottom) reads (10x + 1, 10y + 2, 200).
class PatternRenderer : public RecordingRenderer {
public:
    using RecordingRenderer::RecordingRenderer;
    void ReadPixels(uint8_t* buffer) override {
        const RenderingParameters parameters = GetParameters();
        for (int32_t y = 0; y < parameters.height; ++y)
            for (int32_t x = 0; x < parameters.width; ++x, buffer += 3) {
                buffer[0] = static_cast<uint8_t>(10 * x + 1);
                buffer[1] = static_cast<uint8_t>(10 * y + 2);
                buffer[2] = 200;
            }
    }
};

RenderingParameters Sized(int32_t width, int32_t height) {
    RenderingParameters parameters;
    parameters.width = width;
    parameters.height = height;
    return parameters;
}

// Read into a frame that held another size before: the frame takes the renderer's size, and the
// picture has the bottom row of the buffer last, every channel in its place and alpha opaque.
TEST(FrameTest, TheBackBufferBecomesATopDownOpaquePicture) {
    Core::SmartPointer<PatternRenderer> renderer(LUD_NEW PatternRenderer(Sized(3, 2)));
    Frame frame{9, 9, std::vector<uint8_t>(5, 7)};
    ReadFrame(*renderer, frame);
    ASSERT_EQ(frame.width, 3);
    ASSERT_EQ(frame.height, 2);
    ASSERT_EQ(frame.rgb.size(), 3u * 2u * 3u);

    const DecodedImage image = ToImage(frame);
    ASSERT_EQ(image.width, 3);
    ASSERT_EQ(image.height, 2);
    ASSERT_EQ(image.pixels.size(), 3u * 2u * 4u);
    for (int32_t top = 0; top < 2; ++top)
        for (int32_t x = 0; x < 3; ++x) {
            const uint8_t* p = image.pixels.data() + (top * 3 + x) * 4;
            const int32_t bottomUp = 1 - top;
            EXPECT_EQ(p[0], 10 * x + 1) << "row " << top << ", column " << x;
            EXPECT_EQ(p[1], 10 * bottomUp + 2) << "row " << top << ", column " << x;
            EXPECT_EQ(p[2], 200) << "row " << top << ", column " << x;
            EXPECT_EQ(p[3], 255) << "row " << top << ", column " << x;
        }
}

class FramePngTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = CoreTesting::MakeTemporaryFolder("lud_frame");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
};

TEST_F(FramePngTest, AFrameWhoseBytesDoNotFitItsSizeMakesNoPicture) {
    struct Case {
        const char* what;
        Frame frame;
    };
    const Case cases[] = {
        {"a byte short", {3, 2, std::vector<uint8_t>(17)}},
        {"a byte over", {3, 2, std::vector<uint8_t>(19)}},
        {"no width", {0, 2, {}}},
        {"a negative height", {3, -2, std::vector<uint8_t>(18)}},
    };
    for (const Case& c : cases) {
        const DecodedImage image = ToImage(c.frame);
        EXPECT_TRUE(image.pixels.empty()) << c.what;
        EXPECT_EQ(image.width, 0) << c.what;
        EXPECT_FALSE(WritePng(image, (dir / "unwritten.png").string())) << c.what;
        EXPECT_FALSE(std::filesystem::exists(dir / "unwritten.png")) << c.what;
    }
}

// Translucent pixels too: the file keeps alpha as given, so a picture decodes to its very bytes.
TEST_F(FramePngTest, APictureWrittenDecodesToTheSameBytes) {
    DecodedImage image;
    image.width = 4;
    image.height = 3;
    for (int i = 0; i < 4 * 3; ++i)
        for (uint8_t channel : {uint8_t(20 * i), uint8_t(255 - 7 * i), uint8_t(3 * i), uint8_t(i % 2 ? 255 : 90)})
            image.pixels.push_back(channel);
    const std::string path = (dir / "picture.png").string();
    ASSERT_TRUE(WritePng(image, path));

    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    DecodedImage decoded;
    ASSERT_TRUE(DecodeImage(file.data(), file.size(), decoded));
    EXPECT_EQ(decoded.width, 4);
    EXPECT_EQ(decoded.height, 3);
    EXPECT_TRUE(std::equal(decoded.pixels.begin(), decoded.pixels.end(), image.pixels.begin(), image.pixels.end()));
}

TEST_F(FramePngTest, AFolderThatIsNotThereIsRefused) {
    DecodedImage image;
    image.width = image.height = 1;
    image.pixels.assign(4, 255);
    EXPECT_FALSE(WritePng(image, (dir / "missing" / "picture.png").string()));
}

}  // namespace
