#pragma once
// Level1: the level class of the game's levels 1 to 6 (the level number comes from the game). At
// start it hands every world object its values from the level's values table and prepares the
// heads-up display; its machine "LevelSM" then runs the start card, play (clock, score, checkpoints,
// respawn with the world's resets), the pause menu with its pages, the score screen with the records
// and the closing fade. LevelCommon (Wendle_LevelCommon.cpp) holds everything a level class shares;
// a level with passes of its own derives from it and overrides the hooks.

#include <array>
#include <span>
#include <cstdint>
#include <vector>

#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "engine/Ludora_Level.h"
#include "engine/Ludora_StateMachine.h"
#include "game/world/Wendle_TempPlatformGroups.h"
#include "game/levels/logic/Wendle_CheatConsole.h"
#include "game/levels/logic/Wendle_MenuPages.h"
#include "game/levels/Wendle_LevelValues.h"
#include "math/Math_Vector2D.h"

class CameraClass;
class Checkpoint;
class PlayerClass;
class Portal;

namespace Ludora {
class GameObject;
class Sound;
class Sprite;
class Text;
}  // namespace Ludora

class LevelCommon : public Ludora::Level, public TempPlatformGroups {
public:
    // The machine's states, in creation order.
    enum StateIndex : int32_t {
        kLevelStart,
        kLevelUpdate,
        kFadeOutScreen,
        kPauseResume,
        kRestart,
        kOptions,
        kHow,
        kQuit,
        kFadeInScreen,
        kControls,
        kMute,
        kFullScreen,
        kJumpCheck,
        kMuteCheck,
        kFullScreenCheck,
        kHowScreen,
        kScoreScreen,
        kFadeOutLevel,
        kStateCount
    };
    enum class ExitAction : uint8_t { None, Restart, Menu };

    // Timings of the screens, in seconds.
    static constexpr float kBlink = 0.4f;          // "anyKeyLabel" one way
    static constexpr float kCardFade = 0.4f;       // the start card fading out
    static constexpr float kDim = 0.3f;            // the pause dim, each way
    static constexpr float kDimOpacity = 0.9f;
    static constexpr float kClosingFade = 0.5f;
    static constexpr float kScoreFadeIn = 0.5f;
    static constexpr float kCounter = 1.0f;        // each of the four counters
    static constexpr float kGradeFade = 0.5f;
    static constexpr int32_t kScorePerStar = 500;
    static constexpr int32_t kScoreStep = 10;

    // The start card and the pause menu.
    static constexpr std::array<const char*, 12> kCardNames = {
        "LoadingScreenLvl", "dayLabel1", "goLabel",  "anyKeyLabel",       "scoreL1",        "scoreL2",
        "timeL1",           "timeL2",    "devScore", "personalHighscore", "personalTiming", "devTime"};
    static constexpr std::array<const char*, 6> kMenuNames = {"PauseScreen", "ResumeT", "RestartT",
                                                              "OptionsT",    "HowT",    "QuitT"};

    LevelCommon();
    ~LevelCommon() override;

    void OnStart() override;
    void OnEnd() override;
    void Update(float dt) override;

    void ResetTempP(int32_t group) override;
    void ResetCrates();

    // What a finished run leaves in the game's records.
    struct Records {
        int32_t bestScore;
        float bestTime;
        int32_t levelsUnlocked;
    };
    static Records Record(const Records& before, int32_t levelNumber, int32_t score, float time);
    // 0 (best) to 6 from the time against the developers' time.
    static int32_t Grade(float time, float devTime);
    // The checkpoint test: the player beyond the checkpoint's x, within 100 of its y.
    static bool Reaches(const Math::Vector2D& player, const Math::Vector2D& checkpoint);

    const Ludora::StateMachine<LevelCommon>& GetLevelSM() const { return *m_levelSM; }
    const Core::String& GetStateName() const { return m_levelSM->GetCurrentStateName(); }
    int32_t GetLevelNumber() const { return m_levelNumber; }
    float GetLevelTime() const { return m_levelTime; }
    int32_t GetShownScore() const { return m_shownScore; }
    int32_t GetDeaths() const { return m_deaths; }
    int32_t GetCurrentCheckpoint() const { return m_currentCheckpoint; }
    int32_t GetCheckpointCount() const { return static_cast<int32_t>(m_checkpoints.size()); }
    size_t GetCrateRecordCount() const { return m_crates.size(); }
    const std::vector<Math::Vector2D>& GetGroupRecord(int32_t group) const;
    int32_t GetGrade() const { return m_score.grade; }
    ExitAction GetExitAction() const { return m_exitAction; }
    const MenuPages& GetPages() const { return m_pages; }
    const CheatConsole& GetConsole() const { return m_console; }

protected:
    // The level's own passes, for a level class with more than the shared ones.
    virtual void RunStartPasses();
    virtual void RunResetPasses(float dt);
    virtual void RunExtraPlayPass(float dt) { (void)dt; }
    // Whether the help pages carry locks in this level.
    virtual bool HasHelpLocks() const { return true; }
    // The reset pass of a level with a wall column; none here.
    virtual void ResetWallColumn() {}

    // ---- Start passes a level class may order its own way.
    void InitStars();
    void InitCrates();
    void InitChkpts();
    void InitSprings();
    void InitClouds();
    void InitPressSwitchGate();
    void InitMovingPlatforms();
    void InitTele();
    // Collision z 1, colliding with z 0, and the z-order, on every object of each name in turn.
    void ApplyZOrders(std::span<const LevelValues::NamedZOrder> layering);

    const LevelValues::Level& Values() const { return *m_values; }
    PlayerClass* m_player = nullptr;
    CameraClass* m_camera = nullptr;
    Portal* m_portal = nullptr;

private:
    struct CrateRecord {
        Math::Vector2D position;
        int32_t frame;
    };
    struct GroupRecord {
        int32_t group;
        const char* name;
        float delay;
        std::vector<Math::Vector2D> positions;
    };
    // SwitchGeneric keeps pointers into these for the level's life.
    struct LeverArrays {
        std::vector<Core::String> names;
        std::vector<Math::Vector2D> offsets;
        std::vector<Math::Vector2D> steps;
    };
    struct ScoreScreen {
        int32_t phase = 0;
        float phaseTime = 0.0f;
        float time = 0.0f;
        int32_t stars = 0;
        int32_t deaths = 0;
        int32_t score = 0;
        int32_t grade = 0;
    };

    // ---- Start passes.
    void InitZCollision();
    void InitSwitchPerma();
    void InitTempPlatforms();
    void InitSwitchGate();
    void InitProxySpikes();
    void KeepPlayerCameraPortal();
    void InitHud();
    // InitHud's parts, in its order.
    void HideMenus();
    void HideScoreScreen();
    void ShowLoadingScreen();
    void ShowRecords();
    void PlaceShoeBars();
    // Moves the clock, the score and the checkpoint display left where their longest values would not
    // fit in the window.
    void FitPlayTexts();
    void MakeSounds();

    // ---- Play passes.
    void UpdateScore();
    void UpdateChkPts();
    void CheckRstPlayer(float dt);
    void UpdateClock(float dt);
    // The checkpoint of that index while it is in play; null once it is destroyed.
    Checkpoint* CheckpointInPlay(size_t index) const;
    void ShowScore();
    void ShowClock();
    void ShowCheckpoint();

    // ---- Helpers.
    void PauseNamed(bool on);
    void PausePlayer(bool on);
    static void ShowSet(std::span<const char* const> names, bool visible, float opacity);
    static void SetOpacityOf(std::span<const char* const> names, float opacity);
    void ShowTitle(const char* lit);
    Ludora::Sprite* HudSprite(const char* name);
    Ludora::Text* HudText(const char* name);
    int32_t RecordIndex() const { return m_levelNumber - 1; }

    // ---- LevelSM (Wendle_LevelSM_StateMachine.cpp).
    void BuildLevelSM();
    void StartEnter(float dt);
    void StartUpdate(float dt);
    void StartExit(float dt);
    void PlayEnter(float dt);
    void PlayUpdate(float dt);
    void PlayExit(float dt);
    void DimEnter(float dt);
    void DimUpdate(float dt);
    void DimExit(float dt);
    void ResumeEnter(float dt);
    void RestartEnter(float dt);
    void RestartExit(float dt);
    void OptionsEnter(float dt);
    void HowEnter(float dt);
    void QuitEnter(float dt);
    void QuitExit(float dt);
    void UndimEnter(float dt);
    void UndimUpdate(float dt);
    void UndimExit(float dt);
    void AddPageTransitions();
    void OptionsPagesEnter(float dt);
    void HelpPagesEnter(float dt);
    void PagesUpdate(float dt);
    template <MenuPages::State S>
    bool PagesIn(float) {
        return m_pages.GetState() == S;
    }
    void ScoreEnter(float dt);
    void ScoreUpdate(float dt);
    void ScoreExit(float dt);
    void ClosingEnter(float dt);
    void ClosingUpdate(float dt);
    bool Faded(float dt);
    bool PortalDone(float dt);
    bool EscapeInPlay(float dt);
    bool Dimmed(float dt);
    bool Undimmed(float dt);
    bool ScoreScreenDone(float dt);
    bool Escape(float dt);
    bool Return(float dt);
    bool Up(float dt);
    bool Down(float dt);
    bool ReturnOrEscape(float dt);

    const LevelValues::Level* m_values = nullptr;
    int32_t m_levelNumber = 0;
    // Held, so that one destroyed in play is seen as gone rather than read after it was freed.
    std::vector<Core::SmartPointer<Checkpoint>> m_checkpoints;
    int32_t m_currentCheckpoint = 0;
    std::vector<CrateRecord> m_crates;
    std::vector<GroupRecord> m_groups;
    std::vector<LeverArrays> m_leverArrays;
    int32_t m_shownScore = 0;
    float m_levelTime = 0.0f;
    int32_t m_deaths = 0;
    int32_t m_respawnStage = 0;
    ExitAction m_exitAction = ExitAction::None;
    bool m_cardFading = false;
    bool m_closed = false;  // the closing fade has done what it ends with
    float m_blinkDirection = -1.0f;
    ScoreScreen m_score;
    Ludora::Sound* m_checkpointSound = nullptr;  // owned by "layer1"
    Ludora::Sound* m_respawnSound = nullptr;     // owned by "layer1"
    MenuPages m_pages;
    CheatConsole m_console;
    Core::SmartPointer<Ludora::StateMachine<LevelCommon>> m_levelSM;
};

// Levels 1 to 6.
class Level1 : public LevelCommon {
    LUD_CLASS(Level1)
};

namespace LevelValues {
// The values table of a level number; a level without one gets an empty table.
const Level& ForLevelNumber(int32_t levelNumber);
}  // namespace LevelValues
