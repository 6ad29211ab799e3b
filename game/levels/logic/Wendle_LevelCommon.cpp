/*
 * Sets a level up from its values table, runs its play frame and rebuilds the world after a death.
 * OnStart picks the table by level number, hands its rows to the world objects by name, prepares
 * the heads-up display and builds the state machine that Update then steps. PlayUpdate runs the
 * passes of a play frame; a pending respawn seen there puts the player at the current checkpoint
 * and works through the table's resets. The resets rebuild crates and platforms from positions the
 * start passes recorded, so those passes have to run first. A named object the level lacks is
 * skipped, often with a report.
 */
#include "game/levels/logic/Wendle_LevelCommon.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cstdio>
#include <string>
#include <string_view>

#include "collision/Collision_DynamicObject.h"
#include "engine/Ludora_Layer.h"
#include "engine/Ludora_Sound.h"
#include "engine/Ludora_Sprite.h"
#include "engine/Ludora_Text.h"
#include "game/player/Wendle_CameraClass.h"
#include "game/world/Wendle_Checkpoint.h"
#include "game/world/Wendle_Cloud.h"
#include "game/world/Wendle_Crate.h"
#include "game/world/Wendle_Gates.h"
#include "game/world/Wendle_HMP.h"
#include "game/player/Wendle_LineClass.h"
#include "game/world/Wendle_MovingPlatform.h"
#include "game/base/Wendle_ObjectServices.h"
#include "game/player/Wendle_PlayerClass.h"
#include "game/world/Wendle_Portal.h"
#include "game/world/Wendle_PressSwitch.h"
#include "game/world/Wendle_ProximitySpikesLeft.h"
#include "game/player/Wendle_ShoeClass.h"
#include "game/world/Wendle_Spring.h"
#include "game/world/Wendle_Star.h"
#include "game/world/Wendle_SwitchGeneric.h"
#include "game/world/Wendle_SwitchPerma.h"
#include "game/world/Wendle_TeleportPlatform.h"
#include "game/world/Wendle_TempPlatform.h"
#include "game/Wendle_Wendle.h"
#include "game/levels/logic/Wendle_Level1.h"

// Prints six decimals and cuts the last four, so the value is cut to hundredths, not rounded to
// them: 12.5 gives "12.500000", then "12.50", then "12:50". The colon parts seconds from
// hundredths; 75 seconds show as "75:00", not as a minute and a quarter. Results of four
// characters or fewer, such as "inf", and a failed print give an empty string.
Core::String FormatTime(float seconds) {
    char text[64];
    const int length = std::snprintf(text, sizeof text, "%f", static_cast<double>(seconds));
    Core::String shown(text, length > 4 ? static_cast<size_t>(length - 4) : 0);
    return shown.Replace('.', ':');
}

// Without a game or a keyboard no key counts as triggered.
bool IsTriggered(int32_t key) {
    Ludora::Game* game = Ludora::Game::GetInstance();
    const Input::Keyboard* keyboard = game ? game->GetKeyboard() : nullptr;
    return keyboard && keyboard->IsTriggered(key);
}

namespace {

const char* const kLayer1 = "layer1";

// The matches are gathered before the caller walks them, so objects added to the level during the
// walk are not visited.
Ludora::GameObjectList ObjectsNamed(const Ludora::Level& level, const char* name) {
    Ludora::GameObjectList list;
    level.GetGameObjectsByName(name, list);
    return list;
}

// Calls f on every object of the name that is a T, in the level's order.
template <class T, class F>
void ForEachNamed(const Ludora::Level& level, const char* name, F f) {
    // An object that has the name but another class is passed over without a report.
    for (const Ludora::GameObjectPtr& object : ObjectsNamed(level, name))
        if (T* found = dynamic_cast<T*>(object.Get())) f(*found);
}

// "PressSwitch1" -> "pressSwitch1", as the level's error texts spell the names.
Core::String LowerFirst(const char* name) {
    // The cast to unsigned char is needed because tolower is undefined for negative char values
    // other than EOF.
    Core::String text(name);
    if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

// Layering of the unnumbered platforms, walls and spikes.
constexpr LevelValues::NamedZOrder kLayering[] = {
    {"SmallPlatform", 0.0f}, {"LargePlatform", 0.0f}, {"VerticalPlatform", -0.1f}, {"BlockWall", -0.2f},
    {"VSpikes", 0.0f},       {"Spikes", 0.0f},        {"PressSwitchBase", 0.0f},
};

// The HUD's shoe rows from the top (icon, stamina bar and empty bar of PlayerClass::kShoeHud): the
// shoe and the row's height.
struct ShoeRow {
    // Index into PlayerClass::kShoeHud, so it has to be one of that class's shoe constants.
    int32_t shoe;
    float y;
};
constexpr ShoeRow kShoeRows[] = {
    {PlayerClass::kRunning, 325.0f}, {PlayerClass::kJetstream, 305.0f}, {PlayerClass::kIceSkates, 285.0f},
    {PlayerClass::kHeavy, 265.0f},   {PlayerClass::kWinged, 245.0f},
};

// Has static storage, so the reference ForLevelNumber hands out stays valid for as long as a level
// keeps it.
constexpr LevelValues::Level kNoValues{};

// The play texts of the heads-up display stand where the tables put them, moved left where their longest
// value would run out of the window: the clock and the score keep a shared left edge.
struct HudTextFit {
    const char* name;
    // Only measured, never left on screen. A value wider than this one can still run into the
    // margin.
    const char* longest;
};
constexpr HudTextFit kSharedEdge[] = {{"GlobalTime", "Time: 999:99"}, {"ScoreDisplay", "Score: 999999"}};
constexpr HudTextFit kOwnEdge[] = {{"CheckpointDisplay", "Checkpoint: 99"}};
// Pixels kept free between a text and the window's right edge.
constexpr float kHudMargin = 24.0f;

// The left edge at which the text's longest value ends inside the window; its own x where that fits.
float FittedX(Ludora::Text& text, const char* longest, float halfWidth) {
    // Layout measures the text the node holds at that moment, so the longest value is put in,
    // measured and swapped back for the shown text. The window's right edge lies at halfWidth:
    // with 640, a margin of 24 and a maxX of 150 the limit is 466, so a text at 500 moves to 466
    // and one at 400 stays. Without a node or font there is nothing to measure and x is kept.
    const Engine::TextPtr& node = text.GetTextNode();
    const float x = text.GetPositionX();
    if (!node || !node->GetFont()) return x;
    const Core::String shown = node->GetText();
    node->SetText(longest);
    float minX, minY, maxX, maxY;
    node->Layout(minX, minY, maxX, maxY);
    node->SetText(shown);
    return std::min(x, halfWidth - kHudMargin - maxX);
}

// Shows or hides a heads-up display object at its depth; nothing for one the level lacks.
void ShowAt(Ludora::GameObject* object, bool visible, float z) {
    // Accepting null lets callers pass the result of a lookup straight in.
    if (!object) return;
    object->SetVisible(visible);
    object->SetZOrder(z);
}

}  // namespace

namespace LevelValues {

// Searches by the number stored in each table, not by its place in the list. An unknown number
// yields a table rather than null, so the start passes can loop over its lists without a check.
const Level& ForLevelNumber(int32_t levelNumber) {
    static const Level* const kKnown[] = {&kLevel1, &kLevel2, &kLevel3, &kLevel4, &kLevel5, &kLevel6, &kLevel7};
    for (const Level* level : kKnown)
        if (level->levelNumber == levelNumber) return *level;
    return kNoValues;
}

}  // namespace LevelValues

// Constructor and destructor are defined here because Checkpoint is only forward-declared in the
// header, and the smart pointers to it need the complete type to release it.
LevelCommon::LevelCommon() = default;
LevelCommon::~LevelCommon() = default;

// ---------------------------------------------------------------------------------------------------
// Start

void LevelCommon::OnStart() {
    // The order matters: Values() dereferences m_values, so the table is chosen before any start
    // pass runs, and the counters are cleared before InitHud writes them into the play texts.
    // Without a game the level number is 0.
    const Wendle* game = GetWendle();
    m_levelNumber = game ? game->currentLevel : 0;
    m_values = &LevelValues::ForLevelNumber(m_levelNumber);
    m_shownScore = 0;
    m_levelTime = 0.0f;
    m_deaths = 0;
    m_respawnStage = 0;
    m_exitAction = ExitAction::None;
    RunStartPasses();
    KeepPlayerCameraPortal();
    InitHud();
    MakeSounds();
    if (game) Ludora::Game::GetInstance()->SetMasterVolume(game->muted ? 0.0f : 1.0f);
    BuildLevelSM();
}

// An override replaces this whole list, so it has to call each shared pass it still needs. Level7
// leaves out InitTempPlatforms, for example; its m_groups stays empty and ResetTempP then returns
// without doing anything.
void LevelCommon::RunStartPasses() {
    InitStars();
    InitCrates();
    InitChkpts();
    InitZCollision();
    InitSprings();
    InitSwitchPerma();
    InitClouds();
    InitTempPlatforms();
    InitPressSwitchGate();
    InitMovingPlatforms();
    InitTele();
    InitSwitchGate();
    InitProxySpikes();
}

void LevelCommon::OnEnd() {
    Wendle* game = GetWendle();
    // Hands the key the player ended with back to the game; otherwise a key changed during play
    // would stay behind in this level's player object.
    if (PlayerClass* player = FindObject<PlayerClass>("Player"); game && player) game->jumpKey = player->jumpKey;
}

void LevelCommon::Update(float dt) {
    // Null until OnStart has built the machine, so an earlier update does nothing. GetLevelSM and
    // GetStateName make no such check and may only be called after OnStart.
    if (m_levelSM) m_levelSM->Update(dt);
}

void LevelCommon::InitStars() {
    // The total belongs to the class, not to the level, so it would carry over from the level
    // before: with 3 left over, UpdateScore would count up to 1500 with no star collected.
    Star::SetTotal(0);
    ForEachNamed<Star>(*this, "Star", [](Star& star) { star.Init(star.GetPosition(), 1); });
}

// Notes the place and frame of each crate; ResetCrates later makes one crate per record, including
// those smashed since. A crate added to the level after this pass has no record and is not
// rebuilt.
void LevelCommon::InitCrates() {
    m_crates.clear();
    ForEachNamed<Crate>(*this, "Crate", [this](Crate& crate) {
        const auto frame = static_cast<int32_t>(crate.GetCurrentFrameIndex());
        crate.Init(crate.GetPosition(), frame);
        m_crates.push_back({crate.GetPosition(), frame});
    });
}

// The level's own order of the checkpoints becomes their index, and UpdateChkPts tests only the
// one after the current index, so they have to be placed in the level in the order of the course.
// Index 0 is where the player respawns before reaching another, which is why it starts as reached.
void LevelCommon::InitChkpts() {
    m_checkpoints.clear();
    ForEachNamed<Checkpoint>(*this, "Checkpoint", [this](Checkpoint& flag) { m_checkpoints.emplace_back(&flag); });
    m_currentCheckpoint = 0;
    if (m_checkpoints.empty()) ReportInTitle("Error lvl InitChkpts() flag");
    else m_checkpoints.front()->reached = true;
}

void LevelCommon::InitZCollision() { ApplyZOrders(kLayering); }

// An object without a collision object still gets its z-order. When a name appears in two rows,
// the later row wins; a name the level lacks costs nothing.
void LevelCommon::ApplyZOrders(std::span<const LevelValues::NamedZOrder> layering) {
    for (const LevelValues::NamedZOrder& named : layering) {
        for (const Ludora::GameObjectPtr& object : ObjectsNamed(*this, named.name)) {
            if (Collision2D::DynamicObject* collision = object->GetCollisionObject()) {
                collision->SetZCollision(kGroupWorld);
                collision->SetCanCollid(kGroupCharacters, true);
            }
            object->SetZOrder(named.zOrder);
        }
    }
}

// Springs that share a name all get the same power and angle; a spring that needs its own values
// needs its own name and row.
void LevelCommon::InitSprings() {
    for (const LevelValues::Spring& spring : Values().springs)
        ForEachNamed<Spring>(*this, spring.name,
                             [&](Spring& s) { s.Init(s.GetPosition(), spring.power, spring.angle); });
}

void LevelCommon::InitSwitchPerma() {
    for (const LevelValues::PermanentLever& lever : Values().permanentLevers) {
        // A firstOnly row sets up just the one object the lookup returns, leaving others of that
        // name alone, and reports a missing one. Other rows set up each lever of the name and stay
        // quiet when there is none.
        if (lever.firstOnly) {
            if (auto* first = FindOrReport<SwitchPerma>(lever.name, Core::String("ERROR level InitSwitchPerma ") +
                                                                        lever.name))
                first->Init(first->GetPosition(), lever.group);
            continue;
        }
        ForEachNamed<SwitchPerma>(*this, lever.name, [&](SwitchPerma& s) { s.Init(s.GetPosition(), lever.group); });
    }
}

void LevelCommon::InitClouds() {
    // Zero or less means the level has no cloud sign to set up, and returning here avoids a report
    // about a cloud that was not expected.
    if (Values().cloudSigns <= 0) return;
    if (Cloud* cloud = FindOrReport<Cloud>("Cloud", "ERROR level InitClouds Cloud"))
        cloud->Init(cloud->GetPosition(), Values().cloudSigns);
}

void LevelCommon::InitTempPlatforms() {
    // Positions are recorded before a destroyedAtStart group is removed, so the group is absent at
    // first but can still be built by ResetTempP: three platforms destroyed here leave three
    // positions, and the reset adds three copies. Each platform is given its delay through Init,
    // and the record keeps the same delay for the copies.
    m_groups.clear();
    for (const LevelValues::CrumblingGroup& group : Values().crumblingGroups) {
        GroupRecord record{group.group, group.name, group.delay, {}};
        ForEachNamed<TempPlatform>(*this, group.name, [&](TempPlatform& platform) {
            platform.Init(platform.GetPosition(), group.delay);
            record.positions.push_back(platform.GetPosition());
        });
        if (group.destroyedAtStart)
            for (const Ludora::GameObjectPtr& object : ObjectsNamed(*this, group.name)) object->Destroy();
        m_groups.push_back(std::move(record));
    }
}

// A missing plate or gate is reported, as in "ERROR level InitPressSwitchGate pressSwitch1", and
// the remaining rows are still handled.
void LevelCommon::InitPressSwitchGate() {
    const Core::String prefix("ERROR level InitPressSwitchGate ");
    for (const LevelValues::PressSwitch& plate : Values().pressSwitches)
        if (auto* found = FindOrReport<PressSwitch>(plate.name, prefix + LowerFirst(plate.name)))
            found->Init(found->GetPosition(), plate.pressTime);
    for (const LevelValues::Gate& gate : Values().gates)
        if (auto* found = FindOrReport<Gates>(gate.name, prefix + LowerFirst(gate.name)))
            found->Init(found->GetPosition(), gate.step, gate.lift, gate.pressSwitch);
}

void LevelCommon::InitMovingPlatforms() {
    for (const LevelValues::MovingPlatform& platform : Values().movingPlatforms)
        if (auto* found = FindOrReport<MovingPlatform>(platform.name,
                                                      Core::String("ERROR Init") + platform.name + " Level"))
            found->Init(found->GetPosition(), static_cast<int32_t>(platform.offsetX),
                        static_cast<int32_t>(platform.offsetY), platform.step, platform.moving);
}

void LevelCommon::InitTele() {
    for (const LevelValues::Teleport& pad : Values().teleports) {
        // "TeleportPlatform1" is reported as "tele1".
        const std::string_view name(pad.name);
        // substr throws when its start lies past the end, so the start is limited to the name's
        // length. "TeleportPlatform12" gives "12"; a name shorter than the 16 letters of the
        // prefix gives an empty number.
        const std::string_view number = name.substr(std::min(name.size(), std::string_view("TeleportPlatform").size()));
        auto* found = FindOrReport<TeleportPlatform>(pad.name, Core::String("ERROR level InitTele tele") +
                                                                   std::string(number));
        if (!found) continue;
        // With keepsOwnX only the table's y counts and the trip is straight up or down: a pad at x
        // 300 with the destination (0, -200) leads to (300, -200).
        const Math::Vector2D destination =
            pad.keepsOwnX ? Math::Vector2D(found->GetPositionX(), pad.destination.y) : pad.destination;
        found->Init(found->GetPosition(), destination, pad.fadeTime, pad.cameraStep);
    }
}

void LevelCommon::InitSwitchGate() {
    m_leverArrays.clear();
    m_leverArrays.reserve(Values().levers.size());
    for (const LevelValues::Lever& lever : Values().levers) {
        auto* found = FindOrReport<SwitchGeneric>(lever.name, Core::String("ERROR level InitSwitchGate ") + lever.name);
        if (!found) continue;
        LeverArrays& arrays = m_leverArrays.emplace_back();
        for (const LevelValues::LeverTarget& target : lever.targets) {
            arrays.names.emplace_back(target.name);
            arrays.offsets.push_back(target.offset);
            arrays.steps.push_back(target.step);
        }
        // The pointers are taken after the last push_back, because a growing vector can move its
        // elements and would leave the lever with stale addresses. The three arrays run in
        // parallel, index i of each describing the same target, so every target has to add one
        // entry to all three.
        found->Init(found->GetPosition(), arrays.names.data(), arrays.offsets.data(), arrays.steps.data(),
                    static_cast<unsigned>(arrays.names.size()));
    }
}

void LevelCommon::InitProxySpikes() {
    for (const LevelValues::ClosingSpikes& spikes : Values().closingSpikes)
        if (auto* found = FindOrReport<ProximitySpikesLeft>(
                spikes.leftHalf, Core::String("ERROR level InitProxySpikes ") + spikes.leftHalf))
            found->Init(found->GetPosition(), spikes.step);
}

// These are plain pointers found once per start, and each can be null when the level lacks the
// object, so users have to check them. Only the portal's lookup carries an error text.
void LevelCommon::KeepPlayerCameraPortal() {
    m_player = FindObject<PlayerClass>("Player");
    m_camera = FindObject<CameraClass>("Camera");
    m_portal = FindOrReport<Portal>("Portal", "ERROR Lvl1 Onstart Portal");
}

Ludora::Sprite* LevelCommon::HudSprite(const char* name) {
    return FindOrReport<Ludora::Sprite>(name, Core::String("ERROR Lvl1 Onstart ") + name);
}

Ludora::Text* LevelCommon::HudText(const char* name) {
    return FindOrReport<Ludora::Text>(name, Core::String("ERROR Lvl1 Onstart ") + name);
}

void LevelCommon::InitHud() {
    // Hidden through its opacity alone; its visible flag is not touched.
    if (auto* black = FindOrReport<Ludora::Sprite>("BlackScreen", "ERROR Lvl1 Onstart BS")) black->SetOpacity(0.0f);
    HideMenus();
    HideScoreScreen();
    ShowLoadingScreen();
    ShowRecords();
    // CheckpointDisplay is hidden but still gets its text from ShowCheckpoint and its place from
    // FitPlayTexts, so it is up to date if something makes it visible.
    for (const char* name : {"VelocityX", "StateDisplay", "CheckpointDisplay"})
        if (Ludora::Text* text = HudText(name)) text->SetVisible(false);
    PlaceShoeBars();
    m_pages.Find("ERROR Lvl1 Onstart ", "ERROR IntMenu Onstart ", HasHelpLocks());
    m_pages.ShowValuesInForce();
    // The play texts hold their tables' first texts until play writes them: they show their start values
    // from the first frame.
    ShowScore();
    ShowClock();
    ShowCheckpoint();
    FitPlayTexts();
}

// The pause menu, its options and its help page, and the help page's locks, hidden until paused.
void LevelCommon::HideMenus() {
    // Levels without locks skip the lookup, which would otherwise report three missing sprites.
    if (HasHelpLocks())
        for (const char* lock : {"HowLock1", "HowLock2", "HowLock3"})
            ShowAt(FindOrReport<Ludora::Sprite>(lock, Core::String("ERROR IntMenu Onstart ") + lock), false, 0.8f);
    for (const char* name : {"optControls", "optControlsTxt", "optMute", "optFS", "chkboxMute", "chkboxFS",
                             "arrowControls", "arrowMute", "arrowFS"})
        ShowAt(HudSprite(name), false, 0.8f);
    // A greater depth lies in front: the pause screen at 0.5, its titles at 0.6, the pages at 0.7
    // and what stands on the pages at 0.8. Keep the steps, or an opened page would no longer cover
    // the titles.
    ShowAt(HudSprite("PauseScreen"), false, 0.5f);
    for (const char* name : {"ResumeT", "RestartT", "OptionsT", "HowT", "QuitT"}) ShowAt(HudSprite(name), false, 0.6f);
    ShowAt(HudSprite("OptionsPage"), false, 0.7f);
    if (Ludora::Sprite* page = HudSprite("HowPage")) {
        ShowAt(page, false, 0.7f);
        page->SetPosition(Math::Point2D(0.0f, 0.0f));
    }
}

// The score screen, hidden until the portal is reached.
void LevelCommon::HideScoreScreen() {
    // Depths 0.2 and 0.3 put this screen over the loading screen's 0.0 and 0.1 and under the pause
    // menu, which starts at 0.5.
    ShowAt(HudSprite("scoreScreen"), false, 0.2f);
    for (const char* name : {"starsLabel", "timeLabel", "scoreLabel", "deathLabel", "dayLabel", "gradeLabel"})
        ShowAt(HudSprite(name), false, 0.3f);
    for (const char* name : {"StarsText", "TimeText", "ScoreText", "DeathText"}) ShowAt(HudText(name), false, 0.3f);
}

// The loading screen the level starts on, and its labels over it.
void LevelCommon::ShowLoadingScreen() {
    for (const char* name : {"LoadingScreenLvl", "goLabel"}) ShowAt(HudSprite(name), true, 0.0f);
    for (const char* name : {"anyKeyLabel", "dayLabel1", "scoreL1", "scoreL2", "timeL1", "timeL2"})
        ShowAt(HudSprite(name), true, 0.1f);
}

// The loading screen's records of this level (the player's best and the developers'), and its day on
// the day labels; a level without a record shows the texts as they are.
void LevelCommon::ShowRecords() {
    const Wendle* game = GetWendle();
    const int32_t i = RecordIndex();
    // Guards the record arrays, which are indexed from 0: level 3 reads entry 2, and level number
    // 0 gives -1 and counts as unknown.
    const bool known = game && i >= 0 && i < Wendle::kLevelCount;
    const auto record = [&](const char* name, const Core::String& text) {
        Ludora::Text* shown = HudText(name);
        ShowAt(shown, true, 0.1f);
        if (shown && known) shown->SetText(text);
    };
    const size_t at = known ? static_cast<size_t>(i) : 0;
    // Arguments are evaluated before the lambda runs, so its own test of known comes too late to
    // protect these reads; each one needs the condition itself, as game may be null.
    record("personalHighscore", known ? Core::ToString(static_cast<int>(game->bestScores[at])) : Core::String());
    record("personalTiming", known ? FormatTime(game->bestTimes[at]) : Core::String());
    record("devScore", known ? Core::ToString(static_cast<int>(game->devScores[at])) : Core::String());
    record("devTime", known ? FormatTime(game->devTimes[at]) : Core::String());
    if (!known) return;
    for (const char* name : {"dayLabel1", "dayLabel"})
        if (Ludora::Sprite* day = FindObject<Ludora::Sprite>(name)) day->SetCurrentFrameIndex(at, false);
}

// The player's face and, for each shoe, its icon, its stamina bar and the empty bar behind it.
void LevelCommon::PlaceShoeBars() {
    const auto place = [](Ludora::GameObject* object, float z, float x, float y) {
        if (!object) return;
        ShowAt(object, true, z);
        object->SetPosition(Math::Point2D(x, y));
    };
    place(HudSprite("Face"), -0.1f, -566.0f, 309.0f);
    place(HudSprite("IconBackground"), -0.2f, -236.0f, 294.0f);
    // The five icons share one spot on the IconBackground; only the bars use the row's height. The
    // empty bar is a LineClass and not a sprite, so HudSprite cannot find it.
    for (const ShoeRow& row : kShoeRows) {
        const PlayerClass::ShoeHud& hud = PlayerClass::kShoeHud[row.shoe];
        place(HudSprite(hud.icon), -0.1f, -236.0f, 294.0f);
        place(HudSprite(hud.bar), -0.1f, -420.0f, row.y);
        place(FindOrReport<LineClass>(hud.emptyBar, Core::String("ERROR Lvl1 Onstart ") + hud.emptyBar), 0.0f,
              -335.0f, row.y);
    }
}

void LevelCommon::FitPlayTexts() {
    const Ludora::Game* game = Ludora::Game::GetInstance();
    if (!game) return;
    // Converted before halving, so an odd width keeps its half pixel: 1365 gives 682.5.
    const float halfWidth = static_cast<float>(game->GetResolutionWidth()) / 2.0f;
    float edge = FLT_MAX;
    // Two passes are needed because the leftmost edge is known only after both texts have been
    // measured: if the clock fits at 480 and the score at 450, both go to 450. With neither text
    // present edge stays at FLT_MAX, but then the second loop has nothing to move.
    for (const HudTextFit& fit : kSharedEdge)
        if (Ludora::Text* text = FindObject<Ludora::Text>(fit.name))
            edge = std::min(edge, FittedX(*text, fit.longest, halfWidth));
    for (const HudTextFit& fit : kSharedEdge)
        if (Ludora::Text* text = FindObject<Ludora::Text>(fit.name)) text->SetPositionX(edge);
    for (const HudTextFit& fit : kOwnEdge)
        if (Ludora::Text* text = FindObject<Ludora::Text>(fit.name))
            text->SetPositionX(FittedX(*text, fit.longest, halfWidth));
}

void LevelCommon::MakeSounds() {
    Ludora::Layer* layer = GetLayer(kLayer1);
    m_checkpointSound = AddLayerSound(layer, "CheckPoint.ogg", "CheckPoint", 1.0f, 1.0f);
    m_respawnSound = AddLayerSound(layer, "Respawn.ogg", "Respawn", 1.0f, 1.0f);
}

// ---------------------------------------------------------------------------------------------------
// Play

void LevelCommon::PlayUpdate(float dt) {
    // Checkpoints come before the respawn, so one reached in this very frame is already the place
    // to return to. The clock runs on through a respawn and is advanced before the console
    // receives the time. The level's extra pass comes last and sees the player where the respawn
    // put it.
    UpdateScore();
    UpdateChkPts();
    CheckRstPlayer(dt);
    UpdateClock(dt);
    m_console.Update(dt, m_levelTime, true);
    RunExtraPlayPass(dt);
}

// The star total is class-wide, so no star needs to be found (the last one collected is gone).
void LevelCommon::UpdateScore() {
    // Climbs by 10 per update, whatever the frame time, so one star takes 50 updates to count in.
    // kScorePerStar has to stay a multiple of kScoreStep, or the shown score would overshoot its
    // target.
    if (m_shownScore < kScorePerStar * Star::GetTotal()) m_shownScore += kScoreStep;
    ShowScore();
}

void LevelCommon::ShowScore() {
    if (auto* display = FindOrReport<Ludora::Text>("ScoreDisplay", "ERROR lvl UpdateScore() scoredisplay"))
        display->SetText("Score: " + Core::ToString(static_cast<int>(m_shownScore)));
}

void LevelCommon::ShowClock() {
    if (Ludora::Text* clock = FindObject<Ludora::Text>("GlobalTime")) clock->SetText("Time: " + FormatTime(m_levelTime));
}

void LevelCommon::ShowCheckpoint() {
    if (auto* display = FindOrReport<Ludora::Text>("CheckpointDisplay", "ERROR Level UpdateCheck chkptdp"))
        display->SetText("Checkpoint: " + Core::ToString(static_cast<int>(m_currentCheckpoint)));
}

bool LevelCommon::Reaches(const Math::Vector2D& player, const Math::Vector2D& checkpoint) {
    // All bounds are exclusive. For a checkpoint at (500, 0) a player at (501, 99) reaches it,
    // while (500, 0) and (501, 100) do not.
    const float dy = player.y - checkpoint.y;
    return player.x > checkpoint.x && -100.0f < dy && dy < 100.0f;
}

Checkpoint* LevelCommon::CheckpointInPlay(size_t index) const {
    // An index past the end is null as well, which covers a level without checkpoints. A
    // checkpoint that has merely been asked to leave already counts as gone.
    if (index >= m_checkpoints.size()) return nullptr;
    Checkpoint* flag = m_checkpoints[index].Get();
    return flag->IsDestroyRequested() || flag->IsDestroyed() ? nullptr : flag;
}

void LevelCommon::UpdateChkPts() {
    // Only the next checkpoint is tested, and at most one is gained per update: a player at
    // checkpoint 1 who is already beyond the third must first satisfy the test for the second.
    // After the last one next equals the list's size, and just the text is written.
    const auto next = static_cast<size_t>(m_currentCheckpoint + 1);
    if (next < m_checkpoints.size() && m_player) {
        Checkpoint* first = CheckpointInPlay(0);
        Checkpoint* flag = CheckpointInPlay(next);
        if (first) first->reached = true;
        if (!first || !flag) ReportInTitle("Error lvl UpdateChkPts() flag");
        if (flag && Reaches(m_player->GetPosition(), flag->GetPosition())) {
            flag->reached = true;
            ++m_currentCheckpoint;
            PlayFromStart(m_checkpointSound);
        }
    }
    ShowCheckpoint();
}

void LevelCommon::CheckRstPlayer(float dt) {
    if (!m_player) return;
    // A respawn takes two updates: the first moves the player and resets the world, the second
    // resets the player's own state and plays the sound. This stage is tested before
    // IsRespawnPending so that a request still standing is finished here and not started again,
    // which would count the death twice.
    if (m_respawnStage == 1) {
        m_player->ResetForRespawn();
        m_player->ResetStateMachines(dt);
        PlayFromStart(m_respawnSound);
        m_respawnStage = 0;
        return;
    }
    if (!m_player->IsRespawnPending()) return;
    const Checkpoint* current = CheckpointInPlay(static_cast<size_t>(m_currentCheckpoint));
    // Nothing has been changed yet and the stage is still 0, so the attempt is repeated on the
    // next update while the request stands.
    if (!current) {
        ReportInTitle("ERROR lvl CheckRstPlayer() flag");
        return;
    }
    const Math::Point2D place = current->GetPosition();
    m_player->SetVelocity(Math::Vector2D(0.0f, 0.0f));
    // The old position moves too, so that nothing sweeps the way from the place of death to the
    // checkpoint.
    m_player->SetOldPosition(place);
    m_player->SetPosition(place);
    m_player->SetVisible(true);
    m_player->WornShoe().SetVisible(true);
    if (Collision2D::DynamicObject* collision = m_player->GetCollisionObject()) collision->SetCollisionType(1);
    if (m_camera) {
        // Has to follow the player's move, since it copies the player's new position.
        m_camera->SetPosition(m_player->GetPosition());
        m_camera->Unfreeze();
    } else {
        ReportInTitle("ERROR lvl CheckRstPlayer() cam");
    }
    // Resets run once the player stands at the checkpoint, because a reset may measure from there:
    // Level7 puts its wall column a set distance behind the player's new x.
    RunResetPasses(dt);
    ++m_deaths;
    m_respawnStage = 1;
}

// Passes run in the table's order. A lever or platform that is not found is skipped without a
// report.
void LevelCommon::RunResetPasses(float dt) {
    for (const LevelValues::ResetPass& pass : Values().resets) {
        switch (pass.kind) {
            case LevelValues::ResetKind::TempPlatforms: ResetTempP(pass.group); break;
            case LevelValues::ResetKind::Crates: ResetCrates(); break;
            case LevelValues::ResetKind::LeverTargets:
                if (auto* lever = FindObject<SwitchGeneric>(pass.name)) lever->ResetTargets();
                break;
            case LevelValues::ResetKind::DestroyAll:
                for (const Ludora::GameObjectPtr& object : ObjectsNamed(*this, pass.name)) object->Destroy();
                break;
            case LevelValues::ResetKind::MovingPlatform:
                if (auto* platform = FindObject<HMP>(pass.name)) {
                    // The player is already at the checkpoint, so it is let off the platform
                    // before the platform is reset.
                    if (m_player) platform->UnMount(m_player);
                    platform->Reset(dt);
                }
                break;
            case LevelValues::ResetKind::WallColumn: ResetWallColumn(); break;
        }
    }
}

void LevelCommon::UpdateClock(float dt) {
    m_levelTime += dt;
    ShowClock();
}

// ---------------------------------------------------------------------------------------------------
// Resets

const std::vector<Math::Vector2D>& LevelCommon::GetGroupRecord(int32_t group) const {
    // Static, so that the returned reference outlives the call.
    static const std::vector<Math::Vector2D> kNone;
    // Group 1 is another name for group 0, here and in ResetTempP.
    if (group == 1) group = 0;
    for (const GroupRecord& record : m_groups)
        if (record.group == group) return record.positions;
    return kNone;
}

// A copy of the model for every record, made before any original goes: copies of an object already
// asked to leave would inherit that and could never leave again, and keeping the first object found as
// the first record's would lose that record whenever the first crate was the one smashed.
void LevelCommon::ResetCrates() {
    // Taken before any copy joins the level, so the last loop destroys just the old crates and not
    // the new ones. With three records and one crate smashed, two are listed, three copies are
    // added and the two old ones go.
    const Ludora::GameObjectList crates = ObjectsNamed(*this, "Crate");
    Crate* model = nullptr;
    for (const Ludora::GameObjectPtr& object : crates) {
        model = dynamic_cast<Crate*>(object.Get());
        if (model && !model->IsDestroyRequested()) break;
        // Clears a rejected candidate, so that model is null after the loop when no crate
        // qualified.
        model = nullptr;
    }
    if (!model) {
        ReportInTitle("Error lvl ResetCrate() master");
        return;
    }
    Ludora::Layer* layer = GetLayer(kLayer1);
    for (const CrateRecord& record : m_crates) {
        Crate* copy = model->Clone();
        if (!copy || !layer) {
            ReportInTitle("Error lvl ResetCrates() copy");
            continue;
        }
        // Replaces the place and frame the copy took over from the model with those of its own
        // record.
        copy->Init(record.position, record.frame);
        layer->AddGameObject(copy);
    }
    for (const Ludora::GameObjectPtr& object : crates) object->Destroy();
}

void LevelCommon::ResetTempP(int32_t group) {
    if (group == 1) group = 0;
    const auto found = std::find_if(m_groups.begin(), m_groups.end(),
                                    [group](const GroupRecord& record) { return record.group == group; });
    // Only groups 0, 2 and 3 can be rebuilt; another number, or a group the level's table lacks,
    // is ignored.
    if (found == m_groups.end() || (group != 0 && group != 2 && group != 3)) return;
    const GroupRecord& record = *found;
    const Ludora::GameObjectList current = ObjectsNamed(*this, record.name);
    TempPlatform* master = nullptr;
    if (group == 0) {
        for (const Ludora::GameObjectPtr& object : current) {
            master = dynamic_cast<TempPlatform*>(object.Get());
            if (master && !master->IsDestroyRequested()) break;
            master = nullptr;
        }
    } else {
        // These groups may have no platform of their own left, for instance when destroyed at
        // start, so they are copied from an object named "TempPlatform". Group 0 takes its first
        // platform that is not already leaving.
        master = FindObject<TempPlatform>("TempPlatform");
    }
    if (!master) {
        ReportInTitle("Error lvl ResetTempP() master");
        return;
    }
    Ludora::Layer* layer = GetLayer(kLayer1);
    for (const Math::Vector2D& position : record.positions) {
        TempPlatform* copy = master->Clone();
        if (!copy || !layer) {
            ReportInTitle("Error lvl ResetTempP() copy");
            continue;
        }
        copy->Init(position, record.delay);
        // The master may carry another group's name. Without the renaming the next reset would not
        // find these copies under record.name, would leave them standing and would add a second
        // set on top.
        copy->SetName(record.name);
        layer->AddGameObject(copy);
    }
    for (const Ludora::GameObjectPtr& object : current) object->Destroy();
}

// ---------------------------------------------------------------------------------------------------
// Helpers

void LevelCommon::PauseNamed(bool on) {
    // Objects that are not of ObjectClass are left running even when their name is listed. The
    // player is paused separately through its own flag.
    for (const char* name : LevelValues::kPausedNames)
        ForEachNamed<ObjectClass>(*this, name, [on](ObjectClass& object) { on ? object.Pause() : object.Resume(); });
}

void LevelCommon::PausePlayer(bool on) {
    if (m_player) m_player->paused = on;
}

// The opacity is set when hiding too, so a set can be hidden and given its next starting opacity
// in one call.
void LevelCommon::ShowSet(std::span<const char* const> names, bool visible, float opacity) {
    for (const char* name : names) {
        if (Ludora::GameObject* object = FindObject<Ludora::GameObject>(name)) {
            object->SetVisible(visible);
            object->SetOpacity(opacity);
        }
    }
}

void LevelCommon::SetOpacityOf(std::span<const char* const> names, float opacity) {
    for (const char* name : names)
        if (Ludora::GameObject* object = FindObject<Ludora::GameObject>(name)) object->SetOpacity(opacity);
}

void LevelCommon::ShowTitle(const char* lit) {
    // The comparison is by text, and lit must not be null, as a string_view is built from it. A
    // name that is none of the five, such as "", unlights them all.
    for (const char* name : {"ResumeT", "RestartT", "OptionsT", "HowT", "QuitT"})
        if (Ludora::Sprite* title = FindObject<Ludora::Sprite>(name))
            title->SetCurrentFrameIndex(std::string_view(name) == lit ? 1 : 0, false);
}

// ---------------------------------------------------------------------------------------------------
// Records

LevelCommon::Records LevelCommon::Record(const Records& before, int32_t levelNumber, int32_t score, float time) {
    Records after = before;
    // A best time of 0 means no run has been recorded yet. Score decides first and time only
    // breaks a tie: against 1500 in 40 s, a run of 1500 in 38 s wins, 1000 in 20 s does not, and
    // 2000 in 90 s wins and stores 90 as the time, since both values come from the same run.
    const bool better = before.bestTime == 0.0f || score > before.bestScore ||
                        (score == before.bestScore && time < before.bestTime);
    if (better) {
        after.bestScore = score;
        after.bestTime = time;
    }
    // Finishing a level opens the next, up to the last one there is. Taking the maximum keeps a
    // replay from locking levels again: with 5 unlocked, finishing level 2 offers 3 and 5 stays.
    after.levelsUnlocked = std::max(before.levelsUnlocked, std::min(levelNumber + 1, Wendle::kLevelCount));
    return after;
}

int32_t LevelCommon::Grade(float time, float devTime) {
    // Without a developers' time there is nothing to divide by, and the run gets the best grade.
    if (devTime <= 0.0f) return 0;
    // Upper limits of grades 0 to 5, each inclusive, and they have to stay in rising order because
    // the first one that fits decides. Against 60 s, a time of 72 s is a ratio of 1.2, which
    // passes 1.00 and 1.15 and stops at 1.30 with grade 2; 130 s exceeds all six and gets 6.
    static constexpr float kLimits[] = {1.00f, 1.15f, 1.30f, 1.50f, 1.75f, 2.00f};
    const float ratio = time / devTime;
    int32_t grade = 0;
    for (float limit : kLimits) {
        if (ratio <= limit) return grade;
        ++grade;
    }
    return grade;
}
