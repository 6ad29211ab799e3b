#pragma once
// Wendle: the game's own game class, the one Ludora::Game of the program. It holds the little state
// that outlives a level (where to go next, the jump key, the level number, unlocked levels, best and
// reference scores and times, the mute switch), keeps it in the progress file between runs, drives
// the screens through its top-level state machine "GameSM" and answers the physics engine's contact
// questions with the contact rules. Every other game class reaches it through GetWendle() and reads
// or writes its fields directly.

#include <array>
#include <cstdint>

#include "core/Core_Runtime.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "core/app/Engine_ApplicationParameters.h"
#include "engine/Ludora_Game.h"
#include "engine/Ludora_StateMachine.h"
#include "game/Wendle_ProgressFile.h"
#include "math/Math_Vector2D.h"

class PlayerFacts;

class Wendle : public Ludora::Game {
public:
    // Seven levels; score and time arrays are indexed by level number minus one.
    static constexpr int32_t kLevelCount = 7;
    // The game runs locked at 50 frames per second: every frame step, and so every physics step, is
    // 0.02 s, the physics engine's longest step, for which the levels' jumps are laid out.
    static constexpr double kFrameRate = 50.0;

    // The creation record CreateGame passes: 1280 x 720 at 85 Hz, no multisampling, full screen, and
    // v-sync off (a 50 fps lock under a 60 Hz v-sync would fall to 30 fps).
    static Engine::ApplicationParameters CreationRecord();

    // The network layer decides by the clock (Ludora::Game): the steady one but in tests.
    Wendle(Ludora::LevelFactory* factory, const Engine::ApplicationParameters& parameters, unsigned startingLevel,
           const Core::Clock& networkClock = Core::SteadyClock());
    ~Wendle() override;

    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    void OnGameStart() override;
    void OnGameEnd() override;
    void OnUpdate(float dt) override;
    bool ContactFilter(Ludora::GameObject* object, Ludora::GameObject* other, float& restitution,
                       float& friction) override;
    // The locked frame's wait: sleeps until shortly before the frame's deadline and gives up the
    // time slice only for the rest, so that a game waiting for its player leaves the processor idle.
    void Idle() override;

    // The contact rules; only ContactFilter asks them.
    bool CollisionResponseRules(Ludora::GameObject* object, Ludora::GameObject* other, float& restitution,
                                float& friction);

    // Records where to go next: 0 the menu hub, 1 to 7 a level; any other kind changes nothing.
    void SetNextLevel(int32_t kind);

    // The progress file in the user's documents folder.
    void ReadProgress();
    void WriteProgress();
    // The fields the progress file stores, and back.
    Progress GetProgress() const;
    void SetProgress(const Progress& progress);

    const Ludora::StateMachine<Wendle>& GetGameSM() const { return *gameSM; }

    // ---- State that outlives a level; written and read directly by the game's classes.
    Core::String nextLevel;
    Math::Vector2D hubSpawnPosition;
    bool restart = false;
    int32_t jumpKey = 0;  // 0 the up arrow, 1 the space bar
    int32_t currentLevel = 0;  // 0 the menu hub, 1 to 7 the levels (not the factory's level index)
    // The level's object named "Player" that is the player, refreshed at every contact question; not owned.
    PlayerFacts* player = nullptr;
    int32_t levelsUnlocked = 0;
    std::array<int32_t, kLevelCount> bestScores{};
    std::array<float, kLevelCount> bestTimes{};
    std::array<int32_t, kLevelCount> devScores{};
    std::array<float, kLevelCount> devTimes{};
    bool muted = false;
    Core::SmartPointer<Ludora::StateMachine<Wendle>> gameSM;

private:
    // ---- GameSM (Wendle_Wendle_GameSM_StateMachine.cpp).
    friend Ludora::StateMachine<Wendle>* BuildGameSM(Wendle& game);
    // Enter actions: ask the engine for a level by name.
    template <const char* Level>
    void RequestLevel(float dt);
    void RequestNextLevel(float dt);
    // Exit action of "LOADING".
    void ClearRestart(float dt);
    // Conditions.
    template <const char* Level>
    bool LeftLevel(float dt);  // nextLevel names another level, or a restart was asked
    template <const char* Level>
    bool LeftScreen(float dt);  // nextLevel names another screen; restarts are ignored
    template <const char* Level>
    bool HeadingFor(float dt);  // nextLevel names this level
};

// The top-level machine of the game, owned by the caller.
Ludora::StateMachine<Wendle>* BuildGameSM(Wendle& game);

// The running game as a Wendle; null before it exists or when the running game is another class.
Wendle* GetWendle();
