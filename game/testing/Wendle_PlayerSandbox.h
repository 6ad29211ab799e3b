#pragma once
// The player sandbox: a small level of the game's own kinds of rows, run through the real game at
// 0.02 s steps. A long flat floor of large platforms with a hangable wall near its left end and a
// raised step beyond its right end that ends over nothing; the player with its five shoes, the shoe
// puff, the cap, the following camera and every particle template; the heads-up display's shoe icons
// and stamina bars. Its level puts a dead player back at the start as the game's levels do. Tests of
// the player, of world objects and of enemies place what they need beside it.
//
//   PlayerSandbox sandbox;                       // level 5: every shoe unlocked
//   sandbox.Hold(PlayerClass::kKeyRight);
//   sandbox.Step(50);
//   EXPECT_GT(sandbox.GetPlayer().GetPositionX(), 100.0f);

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "game/player/Wendle_CameraClass.h"
#include "game/player/Wendle_Cap.h"
#include "game/player/Wendle_PlayerClass.h"
#include "game/player/Wendle_ShoeClass.h"
#include "game/levels/Wendle_LevelContent.h"
#include "game/testing/Wendle_GameHarness.h"

namespace WendleTesting {

struct SandboxOptions {
    // The game's level number while the sandbox runs: it decides the unlocked shoes and the camera's
    // bottom bound (1: running shoes only, fall line -300; 0: the menu hub, fall line -750).
    int32_t currentLevel = 5;
    int32_t levelsUnlocked = 0;
    int32_t jumpKey = 0;
    float dt = 0.02f;
    bool drawing = false;
    // Rows placed in "layer1" after the sandbox's own.
    std::span<const ObjectRow> extraRows;
    // Run between the frame that builds the level and the one that starts its objects, where a level's
    // start hook gives them their Init values.
    std::function<void()> beforeStart;
    // The level's class instead of the sandbox's own (which puts a dead player back at the start).
    const char* levelClass = nullptr;
};

// The sandbox's level table, with the extra rows appended to "layer1"; its span is valid while it lives.
class SandboxLevel {
public:
    explicit SandboxLevel(std::span<const ObjectRow> extraRows, const char* levelClass = nullptr);
    std::span<const LevelPlan> GetLevels() const { return {&m_table, 1}; }

private:
    std::vector<ObjectRow> m_layer1;
    LayerContent m_layer1Content;
    LevelPlan m_table;
};

class PlayerSandbox {
public:
    // The geometry of the sandbox.
    static constexpr float kFloorTop = 10.0f;
    static constexpr float kStartX = 0.0f;
    static constexpr float kFloorRightEdge = 1250.0f;
    static constexpr float kWallEastFace = -890.0f;  // the hangable wall's face towards the start
    static constexpr float kStepTop = 150.0f;        // 140 above the floor
    static constexpr float kStepLeftEdge = 1180.0f;
    static constexpr float kStepRightEdge = 1643.0f;

    // Builds the game, the sandbox level and lets the player settle on the floor at the start.
    explicit PlayerSandbox(const SandboxOptions& options = SandboxOptions());
    ~PlayerSandbox();
    PlayerSandbox(const PlayerSandbox&) = delete;
    PlayerSandbox& operator=(const PlayerSandbox&) = delete;

    GameHarness& GetHarness() const { return *m_harness; }
    Wendle& GetGame() const { return m_harness->GetGame(); }
    PlayerClass& GetPlayer() const;
    CameraClass& GetCamera() const;
    Cap& GetCap() const;
    ShoeClass& GetShoe(int32_t index) const { return GetPlayer().GetShoe(index); }
    // The player's y when it stands on the floor.
    float GetStandingY() const { return m_standingY; }
    // Deaths the sandbox's level has put right.
    int GetRespawnCount() const;

    void Step(int frames = 1) { m_harness->Step(frames); }
    bool StepUntil(const std::function<bool()>& condition, int maxFrames) {
        return m_harness->StepUntil(condition, maxFrames);
    }
    void Hold(int32_t key) { m_harness->Press(key); }
    void Release(int32_t key) { m_harness->Release(key); }
    void ReleaseAll() { m_harness->ReleaseAll(); }
    // Down for one frame, then up for one frame.
    void Tap(int32_t key) { m_harness->Tap(key); }

    // Puts on a shoe with its change key (two frames).
    void Wear(int32_t shoe);
    // Moves the player to x standing on the floor, at rest, and lets it settle.
    void PlaceOnFloor(float x);
    Math::Vector2D GetVelocity() const;

private:
    SandboxLevel m_level;  // the game's factory reads it as long as the game runs
    std::unique_ptr<GameHarness> m_harness;
    float m_standingY = 0.0f;
};

}  // namespace WendleTesting
