// The game's levels in factory order, with the layers, camera and viewport each level builder makes.
#include "game/levels/Wendle_LevelContent.h"

namespace {

constexpr Math::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Math::Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr Math::Color kGrey{0.2509804f, 0.2509804f, 0.2509804f, 1.0f};

constexpr float kHudZ = 0.0f;
constexpr float kLayer1Z = 0.2f;
constexpr float kLayer2Z = 869.117f;

constexpr LayerPlan kScreenHud{kHudZ, {{-1622.0f, -1118.0f}, 2272, 1904, 100}};
constexpr LayerPlan kScreenLayer{kLayer1Z, {{-400.0f, -300.0f}, 800, 600, 100}};
constexpr LayerPlan kSmallLayer2{kLayer2Z, {{-400.0f, -300.0f}, 800, 600, 100}};
constexpr LayerPlan kWindowLayer2{kLayer2Z, {{-640.0f, -360.0f}, 1280, 720, 100}};

constexpr LevelPlan kLevels[] = {
    {"Intro", "Intro", "Intro_HUD", kScreenHud, kScreenLayer, kSmallLayer2, "Ludora::Camera", 45.0f, kWhite, kBlack,
     SpriteSequence::Screens, {&kIntroHUD, nullptr, nullptr}},
    {"ChooseJump", "ChooseJump", "ChooseJump_HUD", kScreenHud, kScreenLayer, kSmallLayer2, "Ludora::Camera", 45.0f,
     kWhite, kBlack, SpriteSequence::Screens, {&kChooseJumpHUD, nullptr, nullptr}},
    // The hub's grid holds its whole playfield, x -1851 to 1404 and y -470 to 1116.
    {"InteractiveMenu", "InterMenu", "InteractiveMenu_HUD", kScreenHud,
     {kLayer1Z, {{-2300.0f, -1000.0f}, 4200, 2600, 100}}, kSmallLayer2, "CameraClass", 45.0f, kWhite, kGrey,
     SpriteSequence::Screens, {&kInteractiveMenuHUD, &kInteractiveMenuLayer1, nullptr}},
    {"Level1", "Level1", "Level1_HUD", kScreenHud, {kLayer1Z, {{-3500.0f, -1794.0f}, 30000, 4204, 100}},
     kSmallLayer2, "CameraClass", 45.0f, kWhite, kGrey, SpriteSequence::Levels, {&kLevel1HUD, &kLevel1Layer1, nullptr}},
    {"Level2", "Level1", "Level2_HUD", {kHudZ, {{-1634.0f, -1118.0f}, 2284, 2179, 100}},
     {kLayer1Z, {{-2660.0f, -1254.0f}, 24751, 3300, 100}}, kWindowLayer2, "CameraClass", 45.0f, kWhite, kGrey,
     SpriteSequence::Levels, {&kLevel2HUD, &kLevel2Layer1, nullptr}},
    // Level3's grids are our own: its builder names none. Its heads-up display takes the screens' grid; its
    // playfield grid holds every placed object (x -1689 to 11462, y -466 to 958) with the margins Level2's grid
    // leaves around its own.
    {"Level3", "Level1", "Level3_HUD", kScreenHud, {kLayer1Z, {{-2700.0f, -1300.0f}, 24200, 3300, 100}},
     kWindowLayer2, "CameraClass", 45.0f, kWhite, kGrey, SpriteSequence::Levels,
     {&kLevel3HUD, &kLevel3Layer1, nullptr}},
    {"Level4", "Level1", "Level4_HUD", {kHudZ, {{-2041.0f, -1118.0f}, 2691, 1920, 100}},
     {kLayer1Z, {{-5629.0f, -1650.0f}, 24000, 3000, 100}}, kWindowLayer2, "CameraClass", 45.0f, kWhite, kGrey,
     SpriteSequence::Levels, {&kLevel4HUD, &kLevel4Layer1, nullptr}},
    // Level5's grids are our choice (its builder leaves them open): Level4's, which hold every object it places.
    {"Level5", "Level1", "Level5_HUD", {kHudZ, {{-2041.0f, -1118.0f}, 2691, 1920, 100}},
     {kLayer1Z, {{-5629.0f, -1650.0f}, 24000, 3000, 100}}, kWindowLayer2, "CameraClass", 45.0f, kWhite, kGrey,
     SpriteSequence::Levels, {&kLevel5HUD, &kLevel5Layer1, nullptr}},
    // Level6's builder leaves the heads-up-display and layer2 grids and the clear colours open; our choice:
    // Level1's heads-up-display grid and colours, the window-sized layer2 grid of the levels that give one.
    {"Level6", "Level1", "Level6_HUD", kScreenHud, {kLayer1Z, {{-3150.0f, -1300.0f}, 19999, 3000, 100}},
     kWindowLayer2, "CameraClass", 45.0f, kWhite, kGrey, SpriteSequence::Levels,
     {&kLevel6HUD, &kLevel6Layer1, nullptr}},
    {"Level7", "Level7", "Level7_HUD", {kHudZ, {{-1583.0f, -1118.0f}, 2233, 1920, 100}},
     {kLayer1Z, {{-3687.0f, -1397.0f}, 27998, 4200, 100}}, kWindowLayer2, "CameraClass", 45.0f, kWhite, kGrey,
     SpriteSequence::Levels, {&kLevel7HUD, &kLevel7Layer1, nullptr}},
    {"LoadingScreen", "LoadingScreen", "LoadingScreen_HUD", kScreenHud, kScreenLayer, kSmallLayer2, "Ludora::Camera",
     45.0f, kWhite, kBlack, SpriteSequence::Screens, {&kLoadingScreenHUD, nullptr, nullptr}},
};

}  // namespace

std::span<const LevelPlan> GameLevels() {
    return kLevels;
}
