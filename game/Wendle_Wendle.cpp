#include "game/Wendle_Wendle.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/Ludora_GameObject.h"
#include "game/Wendle_ContactRules.h"
#include "game/Wendle_FindObject.h"
#include "game/Wendle_PlayerFacts.h"
#include "physics/Physics_Engine.h"
#include "core/PAL_ThreadManager.h"

#if LUD_ENGINE_HAS_HUD
#include "gui/Gui_HUD.h"
#endif

namespace {

constexpr float kMasterVolume = 1.0f;
constexpr float kPhysicsScale = 15.0f;
constexpr int kSolverAccuracy = 150;
// The factory's levels, "Intro" (0) to "LoadingScreen" (10): the contact rules apply in all of them.
constexpr unsigned kLastRuledLevel = 10;
const Math::Vector2D kHubStartPosition(-905.0f, -233.0f);
// How long before the frame's deadline the wait stops sleeping and yields instead: a wake-up comes
// a little late, and the frame should not.
constexpr double kYieldBeforeDeadlineMs = 0.5;

}  // namespace

Engine::ApplicationParameters Wendle::CreationRecord() {
    Engine::ApplicationParameters record;
    record.width = 1280;
    record.height = 720;
    record.refreshRate = 85;
    record.multisampleSamples = 0;
    record.fullScreen = true;
    record.verticalSync = false;
    return record;
}

Wendle::Wendle(Ludora::LevelFactory* factory, const Engine::ApplicationParameters& parameters,
               unsigned startingLevel, const Core::Clock& networkClock)
    : Ludora::Game(factory, parameters, startingLevel, networkClock) {
    SetDesiredFrameRate(kFrameRate);
    LockFrameRate(true);
    SetMasterVolume(kMasterVolume);
    // The scale is process-wide; the accuracy belongs to this game's engine.
    GetPhysicsEngine()->SetScale(kPhysicsScale);
    GetPhysicsEngine()->SetAccuracy(kSolverAccuracy);
    SetTitle("Wendle");
    SetIcon(GetDirectory() + "\\Resources\\GameIcon\\GameIcon.ico");
    gameSM = BuildGameSM(*this);
}

Wendle::~Wendle() {
    gameSM = nullptr;
}

void Wendle::Idle() {
    const double sleepFor = GetTargetFrameTime() - GetFrameElapsed() - kYieldBeforeDeadlineMs;
    if (sleepFor > 0.0) {
        PAL::SleepUntil(Core::GetTime() + sleepFor);
        return;
    }
    Ludora::Game::Idle();
}

void Wendle::Save(Core::File& file) {
    Ludora::Game::Save(file);
    gameSM->Save(file);
}

void Wendle::Load(Core::File& file) {
    Ludora::Game::Load(file);
    gameSM->Load(file);
}

void Wendle::OnGameStart() {
    nextLevel = "Intro";
    currentLevel = 0;
    restart = false;
    muted = false;
    SetTitle("Vyx");
#if LUD_ENGINE_HAS_HUD
    if (GUI::HUD* hud = GUI::HUD::Get()) hud->ShowCursor(false);
#endif
    hubSpawnPosition = kHubStartPosition;
    jumpKey = 0;
    levelsUnlocked = 0;
    bestScores.fill(0);
    bestTimes.fill(0.0f);
    ReadProgress();
    devScores = kDevScores;
    devTimes = kDevTimes;
}

void Wendle::OnGameEnd() {
    WriteProgress();
}

void Wendle::OnUpdate(float dt) {
    gameSM->Update(dt);
}

void Wendle::SetNextLevel(int32_t kind) {
    if (kind == 0) {
        currentLevel = 0;
        nextLevel = "InteractiveMenu";
    } else if (kind >= 1 && kind <= kLevelCount) {
        currentLevel = kind;
        nextLevel = Core::String("Level") + Core::ToString(static_cast<int>(kind));
    }
}

Progress Wendle::GetProgress() const {
    Progress progress;
    progress.jumpKey = jumpKey;
    progress.levelsUnlocked = levelsUnlocked;
    progress.bestScores = bestScores;
    progress.bestTimes = bestTimes;
    progress.devScores = devScores;
    progress.devTimes = devTimes;
    return progress;
}

void Wendle::SetProgress(const Progress& progress) {
    jumpKey = progress.jumpKey;
    levelsUnlocked = progress.levelsUnlocked;
    bestScores = progress.bestScores;
    bestTimes = progress.bestTimes;
    devScores = progress.devScores;
    devTimes = progress.devTimes;
}

namespace {

// "1 value was" or "2 values were", with what follows.
std::string Count(int count, const char* one, const char* more) {
    return std::to_string(count) + (count == 1 ? one : more);
}

// Why a progress file was not read whole, as a player reads it: "a, b, and c".
std::string WhyNotWhole(const ProgressReading& reading) {
    std::vector<std::string> reasons;
    if (reading.refused > 0) reasons.push_back(Count(reading.refused, " value was refused", " values were refused"));
    if (reading.partial > 0)
        reasons.push_back(
            Count(reading.partial, " value had text after its number", " values had text after their number"));
    if (reading.cut) reasons.push_back("it could not be read to its end");
    std::string why;
    for (size_t i = 0; i < reasons.size(); ++i) why += (i == 0 ? "" : ", and ") + reasons[i];
    return why;
}

}  // namespace

// A file that cannot be read whole is told of on the console: its refused or missing values play with
// their defaults, and the save at the exit keeps a copy of it before replacing it.
void Wendle::ReadProgress() {
    Progress progress = GetProgress();
    const std::string path = ProgressFilePath();
    const ProgressReading reading = ReadProgressFile(path, progress);
    SetProgress(progress);
    if (!reading.found || reading.Whole()) return;
    std::fprintf(stderr, "Vyx: the progress file %s could not be read whole (%s); the game goes on with defaults "
                 "in their place\n", path.c_str(), WhyNotWhole(reading).c_str());
}

// A failed write leaves the previous file whole, and says why; so does a copy that could not be kept
// of a file that was not read whole.
void Wendle::WriteProgress() {
    const std::string path = ProgressFilePath();
    const ProgressSave save = WriteProgressFile(path, GetProgress());
    if (!save.keptCopy.empty())
        std::fprintf(stderr, "Vyx: the progress file as it was is kept as %s\n", save.keptCopy.c_str());
    if (save.written) return;
    if (save.foundUnreadable && save.keptCopy.empty())
        std::fprintf(stderr, "Vyx: no copy of the progress file %s could be kept, so it is left as it was (%s)\n",
                     path.c_str(), save.error.c_str());
    else if (path.empty())
        std::fprintf(stderr, "Vyx: the progress could not be saved (%s)\n", save.error.c_str());
    else if (save.foundFile)
        std::fprintf(stderr, "Vyx: the progress could not be saved to %s (%s); the file there is left as it was\n",
                     path.c_str(), save.error.c_str());
    else
        std::fprintf(stderr, "Vyx: the progress could not be saved to %s (%s)\n", path.c_str(), save.error.c_str());
}

bool Wendle::ContactFilter(Ludora::GameObject* object, Ludora::GameObject* other, float& restitution,
                           float& friction) {
    if (GetCurrentLevelIndex() > kLastRuledLevel) return true;
    return CollisionResponseRules(object, other, restitution, friction);
}

bool Wendle::CollisionResponseRules(Ludora::GameObject* object, Ludora::GameObject* other, float& restitution,
                                    float& friction) {
    player = FindObject<PlayerFacts>("Player");
    if (!player) {
        static const Core::String kNoPlayer = "ERROR Wendle OnStart player";
        if (GetTitle() != kNoPlayer) SetTitle(kNoPlayer);
    }
    if (!other) return true;
    ContactPlayer facts;
    if (player) {
        facts.health = player->GetPlayerHealth();
        facts.onGround = player->IsPlayerOnGround();
        player->GetPlayerObject().GetVelocity(facts.velocity);
    }
    const ContactAnswer answer =
        ApplyContactRules(object->GetName().View(), other->GetName().View(), player ? &facts : nullptr, restitution,
                          friction);
    if (answer.oneWay) SetOneWayCollision(true);
    return answer.contact;
}

Wendle* GetWendle() {
    return dynamic_cast<Wendle*>(Ludora::GetGame());
}
