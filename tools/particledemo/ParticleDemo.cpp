// Runs the game for a second and a half with one particle system per emitter kind and writes the
// last frame to a PNG: top row point, line, circle; bottom row disk, rectangle outline, filled
// rectangle. Usage: particledemo out.png [frames]
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/testing/Core_TemporaryFolder.h"
#include "engine/Ludora_Camera.h"
#include "engine/Ludora_Game.h"
#include "engine/Ludora_Layer.h"
#include "engine/Ludora_Level.h"
#include "engine/Ludora_ParticleSystem.h"
#include "engine/Ludora_Viewport.h"
#include "engine/testing/Ludora_GameHarness.h"
#include "render/Renderer_Frame.h"

namespace {

// Level and harness options both take their size from these two, so the viewport and the captured
// frame agree.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// A game that copies its back buffer after the frame's drawing when asked to.
class CaptureGame : public Ludora::Game {
public:
    using Ludora::Game::Game;
    // Stays false until the last step, so the earlier frames skip the copy.
    bool capture = false;
    // Empty until a step has run with capture set; main tests for that before it writes the
    // picture.
    Renderer::Frame frame;

protected:
    void Step(float dt) override {
        Ludora::Game::Step(dt);
        if (capture) Renderer::ReadFrame(*GetRenderer(), frame);
    }
};

// Writes a white 32 by 32 dot whose alpha falls in a straight line from the centre to the rim, and
// returns the file's path. Pixel (16, 16) lies 0.044 from the centre and gets alpha 243; the
// corner lies at 1.37 and gets 0.
std::string DotTexture() {
    std::vector<uint8_t> rgba(32 * 32 * 4);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // The half pixel measures from pixel centres, which keeps the dot symmetric about 16.
            const float dx = (x + 0.5f - 16.0f) / 16.0f, dy = (y + 0.5f - 16.0f) / 16.0f;
            const float d = std::sqrt(dx * dx + dy * dy);
            uint8_t* p = &rgba[(y * 32 + x) * 4];
            p[0] = p[1] = p[2] = 255;
            // Beyond the rim 1 - d is negative, and converting a negative float to uint8_t is
            // undefined, hence the test.
            p[3] = d < 1.0f ? static_cast<uint8_t>(255 * (1.0f - d)) : 0;
        }
    }
    // A folder of the run's own, which goes at the exit.
    static const CoreTesting::TemporaryFolder folder("particledemo");
    // The folder is static, so the file outlives this call and the particle systems can still load
    // it by path.
    const std::string path = folder.File("dot.png");
    // The surface borrows the vector's pixels without copying them, so it has to be freed before
    // rgba goes out of scope.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), 32, 32, 32, 32 * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface) {
        IMG_SavePNG(surface, path.c_str());
        SDL_FreeSurface(surface);
    }
    return path;
}

// What differs between the six systems; speed is the upper limit and half of it the lower.
struct Effect {
    Ludora::ParticleEmitter* emitter;
    Math::Color start;
    float speed;
};

// Called through the factory that main fills. The order of the effects array fixes each system's
// place in the picture.
Ludora::Level* BuildLevel(unsigned) {
    Ludora::Level* level = Ludora::Testing::MakeBasicLevel("particles", 1, kWidth, kHeight);
    level->GetViewport(0)->SetClearColor(Math::Color(0.05f, 0.05f, 0.12f, 1.0f));
    Ludora::Layer* layer = level->GetLayer(0);
    const std::string texture = DotTexture();
    const Effect effects[6] = {
        {LUD_NEW Ludora::PointEmitter(Math::Point2D(0, -90), 60.0f, 120.0f), Math::Color(1.0f, 0.85f, 0.2f, 1), 140.0f},
        {LUD_NEW Ludora::LineEmitter(Math::Point2D(-110, -60), Math::Point2D(110, -60)), Math::Color(0.3f, 1.0f, 0.4f, 1), 60.0f},
        {LUD_NEW Ludora::CircleEmitter(Math::Point2D(0, 0), 90.0f), Math::Color(0.3f, 0.7f, 1.0f, 1), 12.0f},
        {LUD_NEW Ludora::DiskEmitter(Math::Point2D(0, 0), 90.0f), Math::Color(1.0f, 0.4f, 0.9f, 1), 8.0f},
        {LUD_NEW Ludora::RectangleEmitter(-120, -70, 240, 140), Math::Color(1.0f, 0.5f, 0.2f, 1), 10.0f},
        {LUD_NEW Ludora::FilledRectangleEmitter(-120, -70, 240, 140), Math::Color(0.9f, 0.9f, 0.9f, 1), 4.0f},
    };
    for (int i = 0; i < 6; ++i) {
        auto* system = LUD_NEW Ludora::ParticleSystem(texture, 600, 400.0f, Math::Vector2D(0.0f, 0.0f));
        system->SetEmitter(effects[i].emitter);
        // 400 times the longest life of 1.5 gives 600, the count passed to the constructor; change
        // the three together.
        system->SetEmissionRate(400.0f, 400.0f);
        system->SetParticleLifeTime(1.2f, 1.5f);
        system->SetParticleSpeed(effects[i].speed * 0.5f, effects[i].speed);
        system->SetParticleStartingColor(effects[i].start, effects[i].start);
        // Same colour with alpha 0, so particles fade out without shifting hue.
        Math::Color end = effects[i].start;
        end.a = 0.0f;
        system->SetParticleEndingColor(end, end);
        system->SetParticleStartingScale(Math::Vector2D(0.35f, 0.35f), Math::Vector2D(0.5f, 0.5f));
        system->SetParticleEndingScale(Math::Vector2D(0.15f, 0.15f), Math::Vector2D(0.2f, 0.2f));
        if (i == 0) system->SetGravity(Math::Vector2D(0.0f, -120.0f));
        // The remainder picks the column and i < 3 the row: i = 4 lands at (0, -170), the middle
        // of the bottom row.
        system->SetPosition(Math::Point2D(-400.0f + 400.0f * static_cast<float>(i % 3), i < 3 ? 170.0f : -170.0f));
        layer->AddGameObject(system);
    }
    return level;
}

}  // namespace

// Exits with 2 when the output path is missing, 0 when a bright enough picture was written and 1
// otherwise.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: particledemo out.png [frames]\n");
        return 2;
    }
    // Text that is not a number reads as 0 and so becomes 3.
    const int frames = argc > 2 ? std::max(3, std::atoi(argv[2])) : 90;
    // Failure is the default; only the last test clears it, and a frame that is too dark is never
    // written.
    int result = 1;
    {
        auto* factory = LUD_NEW Ludora::Testing::TestLevelFactory();
        factory->AddLevel("particles", &BuildLevel);
        Ludora::Testing::HarnessOptions options;
        options.realRenderer = true;
        options.width = kWidth;
        options.height = kHeight;
        // The callback builds a CaptureGame, which the GetGameAs call further down relies on.
        Ludora::Testing::GameHarness harness(
            factory, options,
            [](Ludora::LevelFactory* f, const Engine::ApplicationParameters& parameters, unsigned starting) {
                return static_cast<Ludora::Game*>(LUD_NEW CaptureGame(f, parameters, starting));
            });
        harness.Step(2);
        Ludora::Camera* camera = harness.GetLevel()->GetViewport(0)->GetCamera();
        // Half the height over the tangent of half the angle: 360 / 0.4142 is about 869.
        camera->SetZOrder(869.0f);  // one unit is one pixel for 45 degrees and 720 rows
        camera->UpdateNodeMatrix();
        harness.Step(frames - 1);
        auto& game = harness.GetGameAs<CaptureGame>();
        // Set just before the final step, so exactly one frame is read back.
        game.capture = true;
        harness.Step();
        const std::vector<uint8_t>& rgb = game.frame.rgb;
        int lit = 0;
        // Counts pixels by red plus green. The clear colour gives about 13 + 13, far below 120, so
        // bare background does not count. Testing i + 2 also copes with an empty frame.
        for (size_t i = 0; i + 2 < rgb.size(); i += 3) lit += rgb[i] + rgb[i + 1] > 120 ? 1 : 0;
        std::printf("particledemo: %d frames, %d bright pixels\n", frames, lit);
        // The six effects light tens of thousands of pixels; the cursor alone about a thousand.
        if (!rgb.empty() && lit > 10000 && Renderer::WritePng(Renderer::ToImage(game.frame), argv[1])) result = 0;
    }
    return result;
}
