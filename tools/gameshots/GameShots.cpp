// gameshots FOLDER: plays the start of the game under the OpenGL renderer and writes what the screen
// shows at its first screens as PNG files: the intro's first logo, the jump choice after Up, the
// loading screen on the way to the menu hub, the menu hub with the player walked into its first room,
// the loading screen on the way to the first level, and the first level's start card and its play,
// then the same with the collision data of the player's layer shown: the layer's static segments and
// circles (Level1 has none: its ground collides through the tiles) and each sprite's shapes.
// Needs a display (Xvfb works); the pictures are the build's generated resources.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/Ludora_Layer.h"
#include "engine/Ludora_Sprite.h"
#include "game/Wendle_PlayerClass.h"
#include "game/testing/Wendle_GameHarness.h"

namespace {

// The game, copying the frame it has just drawn when asked to.
class CapturingGame : public Wendle {
public:
    using Wendle::Wendle;
    bool capture = false;
    std::vector<uint8_t> pixels;  // RGB rows, bottom row first

protected:
    void Step(float dt) override {
        Wendle::Step(dt);
        if (!capture) return;
        capture = false;
        pixels.assign(static_cast<size_t>(GetResolutionWidth()) * GetResolutionHeight() * 3, 0);
        GetRenderer()->ReadPixels(pixels.data());
    }
};

bool SavePng(const CapturingGame& game, const std::string& path) {
    const int width = game.GetResolutionWidth(), height = game.GetResolutionHeight();
    if (game.pixels.size() != static_cast<size_t>(width) * height * 3) return false;
    std::vector<uint8_t> topDown(game.pixels.size());
    const size_t row = static_cast<size_t>(width) * 3;
    for (int y = 0; y < height; ++y)
        std::copy_n(&game.pixels[static_cast<size_t>(height - 1 - y) * row], row, &topDown[static_cast<size_t>(y) * row]);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(topDown.data(), width, height, 24, static_cast<int>(row), SDL_PIXELFORMAT_RGB24);
    const bool saved = surface && IMG_SavePNG(surface, path.c_str()) == 0;
    if (surface) SDL_FreeSurface(surface);
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gameshots FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    CapturingGame* game = nullptr;
    WendleTesting::HarnessOptions options;
    options.realRenderer = true;
    options.drawing = true;
    options.dt = 1.0f / 50.0f;
    options.makeGame = [&game](MyLevelFactory* factory, const Engine::ApplicationParameters& parameters,
                               unsigned start) -> Wendle* {
        game = LUD_NEW CapturingGame(factory, parameters, start);
        return game;
    };
    WendleTesting::GameHarness harness(options);
    int failures = 0;
    const auto shoot = [&](const char* name) {
        game->capture = true;
        harness.Step();
        const std::string path = folder + "/" + name;
        if (SavePng(*game, path)) {
            std::printf("%s\n", path.c_str());
        } else {
            std::fprintf(stderr, "gameshots: could not write %s\n", path.c_str());
            ++failures;
        }
    };
    const auto stepUntilLevel = [&](unsigned index) {
        return harness.StepUntil([&] { return harness.GetLevelIndex() == index && !game->IsSwitchRequested(); }, 600);
    };

    // The intro's first logo, half a second in.
    harness.Step(3 + 25);
    shoot("intro.png");
    // The jump choice after Up.
    harness.Tap(Input::Key_Return);
    if (!stepUntilLevel(1)) ++failures;
    harness.ReleaseAll();
    harness.Step(2);
    harness.Press(Input::Key_Up);
    harness.Step();
    harness.Release(Input::Key_Up);
    shoot("choosejump.png");
    // The loading screen on the way to the menu hub, once its picture has faded in.
    harness.Tap(Input::Key_Return);
    if (!stepUntilLevel(10)) ++failures;
    harness.Step(9);
    shoot("loading-hub.png");
    // The menu hub, once the player has walked from the spawn into the first day's room.
    if (!stepUntilLevel(2)) ++failures;
    harness.Step(25);
    harness.Press(Input::Key_Right);
    if (!harness.StepUntil([&] {
            const PlayerClass* player = harness.Find<PlayerClass>("Player");
            return player && player->GetPositionX() > 300.0f;
        }, 600))
        ++failures;
    harness.Release(Input::Key_Right);
    harness.Step(50);
    shoot("hub.png");
    // The loading screen on the way to the first level: its card.
    harness.GetGame().SetNextLevel(1);
    if (!stepUntilLevel(10)) ++failures;
    harness.Step(9);
    shoot("loading-level1.png");
    // Level1: its start card, then play a second after Return, the player having run right for a while.
    if (!stepUntilLevel(3)) ++failures;
    harness.Step(5);
    shoot("level1-card.png");
    harness.Tap(Input::Key_Return);
    harness.Step(30);
    harness.Press(Input::Key_Right);
    harness.Step(60);
    harness.Release(Input::Key_Right);
    shoot("level1-play.png");
    // What the player collides with, drawn over the play.
    if (const PlayerClass* player = harness.Find<PlayerClass>("Player"); player && player->GetLayer()) {
        Ludora::Layer* layer = player->GetLayer();
        layer->SetCollisionDataColor(Math::Color(1.0f, 0.0f, 1.0f, 1.0f));
        layer->SetVisibleCollisionData(true);
        Ludora::GameObjectList objects;
        layer->GetGameObjects(objects);
        for (const Ludora::GameObjectPtr& object : objects) {
            if (auto* sprite = dynamic_cast<Ludora::Sprite*>(object.Get())) {
                sprite->SetCollisionDataColor(Math::Color(1.0f, 0.0f, 0.0f, 1.0f));
                sprite->SetVisibleCollisionData(true);
            }
        }
        harness.Step(2);
        shoot("level1-collision-data.png");
    } else {
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}
