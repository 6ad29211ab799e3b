/*
 * Drives the game from the intro into the hub and through its levels with key taps and routes, and
 * pictures chosen frames on the way. A picture request is just a name in m_pending: the road
 * methods or a watcher set it, TourGame::Step draws the coming frame because of it, and AfterFrame
 * hands out the shot and clears the name. The watchers run around the game's own step, so they
 * also work while a route driver is in control. IntoTheHub comes first; HubPages and PlayLevel
 * both begin and end in the hub. A step that fails returns false and leaves its reason in
 * m_failure.
 */
#include "game/testing/Wendle_ScreenTour.h"

#include <cstdio>
#include <span>

#include "engine/Ludora_Camera.h"
#include "engine/Ludora_Layer.h"
#include "engine/Ludora_Sprite.h"
#include "engine/Ludora_Viewport.h"
#include "game/world/Wendle_DisplayText.h"
#include "game/player/Wendle_PlayerClass.h"
#include "game/levels/Wendle_LevelValues.h"
#include "game/levels/logic/Wendle_InterMenu.h"
#include "game/levels/logic/Wendle_Level1.h"
#include "game/testing/Wendle_HubRoute.h"
#include "game/testing/Wendle_Level1Route.h"
#include "game/testing/Wendle_Level2Route.h"
#include "game/testing/Wendle_Level3Route.h"
#include "game/testing/Wendle_Level4Route.h"
#include "game/testing/Wendle_Level5Route.h"
#include "game/testing/Wendle_Level6Route.h"
#include "game/testing/Wendle_Level7Route.h"
#include "game/testing/Wendle_Route.h"
#include "game/testing/Wendle_ScreenChecks.h"
#include "render/Renderer_Frame.h"

namespace WendleTesting {

namespace {

// At 0.02 s a frame, 50 frames make one second: a 0.3 s caption fade takes 15 frames, and
// kCaptionShown waits 25, half a second. The frame counts and limits below rest on this value, so
// changing it means going through them again.
constexpr float kDt = 0.02f;
// These are compared with the harness's GetLevelIndex(). They are factory indices, not the level
// numbers 1 to 7 that PlayLevel takes.
constexpr unsigned kChooseJump = 1;
constexpr unsigned kHub = 2;
constexpr unsigned kLoading = 10;
// The loading screen's picture has faded in after this many frames of it.
constexpr int32_t kLoadingShown = 9;
// A room or door caption fades in over 0.3 s; the picture waits a little longer.
constexpr int32_t kCaptionShown = 25;
// Half a room's picture, each way from its centre.
constexpr float kRoomHalfWidth = 264.0f;
constexpr float kRoomHalfHeight = 131.0f;

using RouteOf = std::span<const RouteMove> (*)();
// Indexed by level number minus one. The array's size is also the upper bound PlayLevel accepts,
// so a route added here needs a matching leg in HubBedsInOrderRoute.
constexpr RouteOf kLevelRoutes[] = {Level1Route, Level2Route, Level3Route, Level4Route,
                                    Level5Route, Level6Route, Level7Route};

// The game, drawing only the frames the tour pictures.
class TourGame : public Wendle {
public:
    TourGame(ScreenTour& tour, bool pictures, MyLevelFactory* factory, const Engine::ApplicationParameters& parameters,
             unsigned start)
        : Wendle(factory, parameters, start), m_tour(tour), m_pictures(pictures) {}

protected:
    // The watchers get their say before the frame, because drawing has to be on before the game
    // steps if there is to be anything to read back.
    void Step(float dt) override {
        const bool shoot = m_tour.BeforeFrame();
        // With pictures off a requested shot still goes through AfterFrame, so the shot callback
        // sees the same names in the same order, with a null picture.
        if (!shoot || !m_pictures) {
            Wendle::Step(dt);
            m_tour.AfterFrame(nullptr);
            return;
        }
        SetDrawingEnabled(true);
        Wendle::Step(dt);
        SetDrawingEnabled(false);
        // Read after the step, when the requested frame has been drawn, and before AfterFrame
        // passes it on.
        Renderer::ReadFrame(*GetRenderer(), m_picture);
        m_tour.AfterFrame(&m_picture);
    }

private:
    // The tour owns the harness that runs this game and hands itself over by reference, so it must
    // stay at one address for as long as the harness lives.
    ScreenTour& m_tour;
    bool m_pictures;
    // One buffer serves all shots. A shot's picture points here, so whoever wants to keep it past
    // the callback has to copy it.
    ScreenTour::Picture m_picture;
};

// Pads to two digits so that names sort in order: 5 gives "05", while 123 stays "123". Sixteen
// characters hold any int32_t with its sign.
std::string Numbered(const std::string& stem, int32_t number) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", number);
    return stem + text;
}

// Goes in front of a shot's own name: level 3 with Numbered("play-", 4) gives "level3-play-04".
std::string LevelPrefix(int32_t number) {
    return "level" + std::to_string(number) + "-";
}

}  // namespace

// The real renderer and the texture upload both follow the pictures option, so a tour without
// pictures can walk the same road without them.
ScreenTour::ScreenTour(Options options) : m_options(std::move(options)) {
    HarnessOptions harness;
    harness.dt = kDt;
    harness.realRenderer = m_options.pictures;
    harness.uploadTextures = m_options.pictures;
    harness.makeGame = [this](MyLevelFactory* factory, const Engine::ApplicationParameters& parameters,
                              unsigned start) -> Wendle* {
        return LUD_NEW TourGame(*this, m_options.pictures, factory, parameters, start);
    };
    m_harness = std::make_unique<GameHarness>(harness);
}

ScreenTour::~ScreenTour() = default;

int32_t ScreenTour::GetFrames() const {
    return m_harness->GetFrameCount();
}

// The watchers judge the state the previous frame left. Each one leaves a name that is already
// pending alone, so a ShootNow request wins over them, then a room, then play, then the hub walk:
// at most one shot a frame.
bool ScreenTour::BeforeFrame() {
    WatchRooms();
    WatchPlay();
    WatchHubWalk();
    return !m_pending.empty();
}

// The backdrop and the texts are checked on undrawn frames too, since those checks need the level
// and not the picture.
void ScreenTour::AfterFrame(const Picture* picture) {
    WatchBackdrop();
    WatchTexts();
    const std::string title = m_harness->GetTitle().c_str();
    // Only a change of title is added, so a title that stays for many frames is listed once, but
    // one that comes back later is listed again.
    if (m_titles.empty() || m_titles.back() != title) m_titles.push_back(title);
    if (m_pending.empty()) return;
    const Shot shot{m_shots++, m_pending, picture};
    // Used up even when nobody listens; otherwise BeforeFrame would go on asking for a picture on
    // the following frames.
    m_pending.clear();
    if (m_options.onShot) m_options.onShot(shot);
}

// Keeps the first reason, since later failures tend to follow from it. It returns false so that a
// caller can fail and leave in one statement.
bool ScreenTour::Fail(const std::string& what) {
    if (m_failure.empty()) m_failure = what;
    return false;
}

// A condition that already holds costs no frame. Otherwise the harness steps up to the given
// number of frames, and what is named in the failure.
bool ScreenTour::StepUntil(const std::function<bool()>& condition, int32_t frames, const char* what) {
    if (condition()) return true;
    if (m_harness->StepUntil(condition, frames)) return true;
    return Fail(std::string("not reached: ") + what);
}

void ScreenTour::Shoot(const std::string& name) {
    m_pending = name;
}

// Costs one frame of game time, which counts in the timing of the steps around it. The picture
// shows the state after that frame.
bool ScreenTour::ShootNow(const std::string& name) {
    Shoot(name);
    m_harness->Step();
    return true;
}

bool ScreenTour::Tap(int32_t key, int32_t settle) {
    m_harness->Tap(key);
    if (settle > 0) m_harness->Step(settle);
    return true;
}

bool ScreenTour::Walk(float x, const char* note) {
    const RouteMove moves[] = {Stop(x, note)};
    RouteDriver driver(*m_harness, moves);
    if (driver.Run()) return true;
    return Fail(driver.GetFailure());
}

// Null while the current level is not a LevelCommon. Ask again after a switch of levels instead of
// keeping the pointer.
LevelCommon* ScreenTour::Level() const {
    return dynamic_cast<LevelCommon*>(m_harness->GetLevel());
}

bool ScreenTour::InLevelState(const char* state) const {
    const LevelCommon* level = Level();
    return level && level->GetStateName() == state;
}

// ---- Watchers: what the tour pictures by itself as the game goes on.

// Each room the player walks into, once the room's captions have faded in.
void ScreenTour::WatchRooms() {
    // Leaving the hub forgets the last room pictured, so the same room is pictured again after a
    // level. m_roomVisit is not reset, which keeps the names distinct.
    if (m_harness->GetLevelIndex() != kHub || !dynamic_cast<InterMenu*>(m_harness->GetLevel())) {
        m_room = m_roomShot = 0;
        return;
    }
    const PlayerClass* player = m_harness->Find<PlayerClass>("Player");
    int32_t room = 0;
    for (int32_t day = 1; player && day <= 7 && room == 0; ++day) {
        const DisplayText* picture = m_harness->Find<DisplayText>(("Day" + std::to_string(day) + "BG").c_str());
        if (!picture) continue;
        // The player's offset from the centre of the room's picture. The edges are excluded: 263
        // to the side is inside, 264 is not, and a player in no room leaves room at 0.
        const Math::Vector2D at = player->GetPosition() - picture->GetPosition();
        if (at.x > -kRoomHalfWidth && at.x < kRoomHalfWidth && at.y > -kRoomHalfHeight && at.y < kRoomHalfHeight)
            room = day;
    }
    // Zero on the first frame in a room, so the shot falls 25 frames later. Walking out sooner
    // starts the count afresh, and a room passed through quickly gets no picture.
    m_roomFrames = room == m_room ? m_roomFrames + 1 : 0;
    m_room = room;
    // m_roomShot stops a second picture when the player steps out and back into the same room;
    // going from room 3 to 4 and back to 3 gives three.
    if (room != 0 && room != m_roomShot && m_roomFrames == kCaptionShown && m_pending.empty()) {
        m_roomShot = room;
        Shoot(Numbered("hub-room" + std::to_string(room) + "-visit", ++m_roomVisit));
    }
}

// The view against the backdrop, every frame.
void ScreenTour::WatchBackdrop() {
    const Ludora::Level* level = m_harness->GetLevel();
    if (!level) return;
    const Wendle& game = m_harness->GetGame();
    const std::vector<ScreenChecks::Gap> gaps =
        ScreenChecks::BackdropGaps(*level, game.GetResolutionWidth(), game.GetResolutionHeight());
    if (gaps.empty()) return;
    const Ludora::Camera* camera = level->GetViewport(0)->GetCamera();
    for (const ScreenChecks::Gap& gap : gaps) {
        // One entry for each level and side, holding the widest gap with its frame and camera
        // position so that the spot can be found again. On a tie the earlier frame stays: gaps of
        // 3, 5 and 5 keep the first 5.
        WorstGap& worst = m_gaps[std::string(level->GetName().c_str()) + " " + gap.side];
        if (gap.by <= worst.by) continue;
        worst = {gap.by, GetFrames(), camera->GetPositionX(), camera->GetPositionY()};
    }
}

// The texts, every frame.
void ScreenTour::WatchTexts() {
    const Ludora::Level* level = m_harness->GetLevel();
    if (!level) return;
    const Wendle& game = m_harness->GetGame();
    std::vector<std::string> faults = ScreenChecks::Placeholders(*level, m_harness->GetLevelIndex());
    for (const std::string& outside :
         ScreenChecks::HudTextsOutside(*level, game.GetResolutionWidth(), game.GetResolutionHeight()))
        faults.push_back("outside the window: " + outside);
    for (const std::string& fault : faults) {
        const std::string where = std::string(level->GetName().c_str()) + ": " + fault;
        // The frame number is left out of the key; with it, a fault that lasts would count as new
        // on every frame. The list therefore gives the frame where the fault was first seen.
        if (m_seenFaults.insert(where).second)
            m_frameFaults.push_back(where + " (frame " + std::to_string(GetFrames()) + ")");
    }
}

std::vector<std::string> ScreenTour::GetBackdropGaps() const {
    std::vector<std::string> found;
    for (const auto& [where, worst] : m_gaps) {
        char text[160];
        // Rounded to whole units, so a gap of 0.3 is still listed but reads "by 0".
        std::snprintf(text, sizeof text, "%s by %.0f at frame %d, camera (%.0f, %.0f)", where.c_str(), worst.by,
                      worst.frame, worst.cameraX, worst.cameraY);
        found.push_back(text);
    }
    return found;
}

// Walking in the hub, every hubWalkInterval frames of its walking state while no switch is under way.
void ScreenTour::WatchHubWalk() {
    const InterMenu* hub =
        m_harness->GetLevelIndex() == kHub ? dynamic_cast<InterMenu*>(m_harness->GetLevel()) : nullptr;
    // Any break in walking starts the interval again, and an interval of zero or less turns these
    // pictures off.
    if (!hub || m_options.hubWalkInterval <= 0 || hub->GetMachine()->GetCurrentStateName() != "WALK" ||
        m_harness->GetGame().IsSwitchRequested()) {
        m_hubWalkFrames = 0;
        return;
    }
    // When another shot is pending the count is not reset, so the walk picture comes on the next
    // free frame instead of being lost.
    if (++m_hubWalkFrames < m_options.hubWalkInterval || !m_pending.empty()) return;
    m_hubWalkFrames = 0;
    Shoot(Numbered("hub-walk-", ++m_hubWalkShots));
}

// Play, every playInterval frames while the level runs.
void ScreenTour::WatchPlay() {
    // m_playLevel is nonzero only while PlayLevel drives the route, and frames outside the running
    // state, such as a pause, do not count.
    if (m_playLevel == 0 || !InLevelState("LEVELUDPATE")) return;
    if (++m_playFrames < m_options.playInterval || !m_pending.empty()) return;
    m_playFrames = 0;
    Shoot(LevelPrefix(m_playLevel) + Numbered("play-", ++m_playShots));
}

// ---- The road.

bool ScreenTour::IntoTheHub() {
    Wendle& game = m_harness->GetGame();
    const auto atLevel = [&](unsigned index) {
        // Waits out a requested switch as well, so that the next key goes to the level that stays.
        // index is copied because the returned condition outlives the call that made it.
        return [&, index] { return m_harness->GetLevelIndex() == index && !game.IsSwitchRequested(); };
    };
    // The intro builds on the first frame and again on the second; each logo is held 1.5 s.
    m_harness->Step(3 + 30);
    ShootNow("intro-1");
    m_harness->Step(100);
    ShootNow("intro-2");
    m_harness->Step(100);
    ShootNow("intro-3");
    if (!StepUntil(atLevel(kLoading), 200, "the loading screen after the intro")) return false;
    m_harness->Step(kLoadingShown);
    ShootNow("loading-choosejump");
    if (!StepUntil(atLevel(kChooseJump), 60, "the jump choice")) return false;
    m_harness->ReleaseAll();
    m_harness->Step(2);
    ShootNow("choosejump");
    Tap(Input::Key_Up);
    ShootNow("choosejump-up");
    Tap(Input::Key_Return);
    if (!StepUntil(atLevel(kLoading), 60, "the loading screen on the way to the hub")) return false;
    m_harness->Step(kLoadingShown);
    ShootNow("loading-hub");
    if (!StepUntil(atLevel(kHub), 60, "the hub")) return false;
    m_harness->Step(30);
    ShootNow("hub-start");
    return true;
}

// Expects the hub in its WALK state. Each door goes the same way: walk there, let the caption fade
// in, picture it, open the page, and wait for WALK again before the next walk.
bool ScreenTour::HubPages() {
    const auto hubState = [&](const char* state) {
        return [this, state] {
            const InterMenu* hub = dynamic_cast<InterMenu*>(m_harness->GetLevel());
            return hub && hub->GetMachine()->GetCurrentStateName() == state;
        };
    };
    // The options door and its page.
    if (!Walk(-623.0f, "to the options door")) return false;
    m_harness->Step(kCaptionShown);
    ShootNow("hub-options-door");
    Tap(Input::Key_Return);
    if (!StepUntil(hubState("CONTROLS"), 10, "the hub's options page")) return false;
    m_harness->Step(2);
    ShootNow("hub-options");
    Tap(Input::Key_Escape);
    if (!StepUntil(hubState("WALK"), 10, "the hub after its options page")) return false;
    // The help door and its four pages.
    if (!Walk(-392.0f, "to the help door")) return false;
    m_harness->Step(kCaptionShown);
    ShootNow("hub-help-door");
    Tap(Input::Key_Return);
    if (!StepUntil(hubState("HOWSCREEN"), 10, "the hub's help pages")) return false;
    // Not null, as hubState has just found the hub in HOWSCREEN, and good for as long as the tour
    // stays in the hub.
    const InterMenu* hub = dynamic_cast<InterMenu*>(m_harness->GetLevel());
    for (int32_t page = 0; page < MenuPages::kHelpPageCount; ++page) {
        if (page > 0) {
            Tap(Input::Key_Right);
            // A picture taken during the turn would show a page between two places, so the turn
            // must end first, within 30 frames (0.6 s).
            if (!StepUntil([&] { return !hub->GetPages().IsTurning(); }, 30, "a turned help page")) return false;
        }
        m_harness->Step(2);
        ShootNow(Numbered("hub-help-", page + 1));
    }
    Tap(Input::Key_Escape);
    if (!StepUntil(hubState("WALK"), 10, "the hub after its help pages")) return false;
    // The credits door and its two pages.
    if (!Walk(-146.0f, "to the credits door")) return false;
    m_harness->Step(kCaptionShown);
    ShootNow("hub-credits-door");
    Tap(Input::Key_Return);
    if (!StepUntil(hubState("CREDITS"), 10, "the hub's credits")) return false;
    m_harness->Step(2);
    ShootNow("hub-credits-1");
    Tap(Input::Key_Right, 2);
    ShootNow("hub-credits-2");
    Tap(Input::Key_Escape);
    if (!StepUntil(hubState("WALK"), 10, "the hub after the credits")) return false;
    return true;
}

// Starts and ends in running play. The state names tell which menu entry is marked, so the number
// of Down taps depends on where the menu stands.
bool ScreenTour::PauseAndItsPages(const std::string& prefix) {
    Tap(Input::Key_Escape);
    if (!StepUntil([&] { return InLevelState("PAUSERESUME"); }, 60, "the pause menu")) return false;
    m_harness->Step(2);
    ShootNow(prefix + "pause");
    Tap(Input::Key_Down);
    Tap(Input::Key_Down);
    Tap(Input::Key_Return);
    if (!StepUntil([&] { return InLevelState("CONTROLS"); }, 10, "the options page")) return false;
    m_harness->Step(2);
    ShootNow(prefix + "options");
    Tap(Input::Key_Escape);
    // The menu comes back on the entry it was left from, not on PAUSERESUME, so a single Down
    // reaches the help entry.
    if (!StepUntil([&] { return InLevelState("OPTIONS"); }, 10, "the pause menu after the options")) return false;
    Tap(Input::Key_Down);
    Tap(Input::Key_Return);
    if (!StepUntil([&] { return InLevelState("HOWSCREEN"); }, 10, "the help pages")) return false;
    for (int32_t page = 0; page < MenuPages::kHelpPageCount; ++page) {
        if (page > 0) {
            Tap(Input::Key_Right);
            if (!StepUntil([&] { return !Level()->GetPages().IsTurning(); }, 30, "a turned help page")) return false;
        }
        m_harness->Step(2);
        ShootNow(prefix + Numbered("help-", page + 1));
    }
    Tap(Input::Key_Escape);
    if (!StepUntil([&] { return InLevelState("HOW"); }, 10, "the pause menu after the help")) return false;
    Tap(Input::Key_Escape);
    return StepUntil([&] { return InLevelState("LEVELUDPATE"); }, 60, "play after the pause");
}

bool ScreenTour::ScoreScreen(const std::string& prefix) {
    // The counters run one after the other once the screen has faded in; the grade comes last.
    m_harness->Step(125);
    ShootNow(prefix + "score-counting");
    m_harness->Step(144);
    ShootNow(prefix + "score");
    // Only sends the key that leaves the screen; PlayLevel waits for the hub itself.
    Tap(Input::Key_Return);
    return true;
}

// What the player collides with, drawn over play: the layer's static shapes (lines and circles the layer
// makes while its display is on) and each sprite's own; all of it gone again before play goes on.
bool ScreenTour::CollisionData(const std::string& prefix) {
    const PlayerClass* player = m_harness->Find<PlayerClass>("Player");
    Ludora::Layer* layer = player ? player->GetLayer() : nullptr;
    if (!layer) return Fail("no player's layer to show the collision data of");
    Ludora::GameObjectList objects;
    // Taken once and used for both calls of show, so the sprites switched on are the same ones
    // switched off.
    layer->GetGameObjects(objects);
    const auto show = [&](bool on) {
        layer->SetCollisionDataColor(Math::Color(1.0f, 0.0f, 1.0f, 1.0f));
        layer->SetVisibleCollisionData(on);
        for (const Ludora::GameObjectPtr& object : objects) {
            if (auto* sprite = dynamic_cast<Ludora::Sprite*>(object.Get())) {
                sprite->SetCollisionDataColor(Math::Color(1.0f, 0.0f, 0.0f, 1.0f));
                sprite->SetVisibleCollisionData(on);
            }
        }
    };
    show(true);
    m_harness->Step();
    ShootNow(prefix + "collision-data");
    show(false);
    // One frame with the display off before the tour goes on, so that later pictures are free of
    // it.
    m_harness->Step();
    return true;
}

bool ScreenTour::PlayLevel(int32_t number) {
    if (number < 1 || number > static_cast<int32_t>(std::size(kLevelRoutes))) return Fail("no such level");
    const std::string prefix = LevelPrefix(number);
    Wendle& game = m_harness->GetGame();
    // To the bed, a picture there, then Return on it.
    const std::span<const HubLeg> legs = HubBedsInOrderRoute();
    const std::span<const RouteMove> leg = legs[static_cast<size_t>(number - 1)].moves;
    // The leg is split so that the bed can be pictured before its last move lies down on it. It
    // must hold at least one move, since size() - 1 is unsigned.
    RouteDriver walk(*m_harness, leg.first(leg.size() - 1));
    if (!walk.Run()) return Fail("to the bed: " + walk.GetFailure());
    ShootNow(Numbered("hub-bed", number));
    RouteDriver lieDown(*m_harness, leg.last(1));
    if (!lieDown.Run()) return Fail("on the bed: " + lieDown.GetFailure());
    if (game.nextLevel != ("Level" + std::to_string(number)).c_str()) return Fail("the bed did not start its level");

    // Level number and factory index differ: index 2 is the hub, so level 2 has to be looked up.
    const unsigned index = LevelValues::ForLevelNumber(number).factoryIndex;
    if (!StepUntil([&] { return m_harness->GetLevelIndex() == kLoading && !game.IsSwitchRequested(); }, 30,
                   "the loading screen"))
        return false;
    m_harness->Step(kLoadingShown);
    ShootNow(prefix + "loading");
    if (!StepUntil([&] { return m_harness->GetLevelIndex() == index && Level(); }, 60, "the level")) return false;
    ShootNow(prefix + "card");
    if (!InLevelState("LEVELSTART")) return Fail("the level does not start on its card");
    Tap(Input::Key_Return);
    if (!StepUntil([&] { return InLevelState("LEVELUDPATE"); }, 60, "play")) return false;
    // Once the first hint sign has faded in.
    m_harness->Step(kCaptionShown);
    ShootNow(prefix + "start");
    if (number == m_options.collisionDataIn && !CollisionData(prefix)) return false;
    if (!PauseAndItsPages(prefix)) return false;

    // Set only now, so that the card and the pause pages bring no play pictures; counters start
    // again for each level, making its first one "play-01".
    m_playLevel = number;
    m_playFrames = 0;
    m_playShots = 0;
    LevelCommon* level = Level();
    RouteDriver driver(*m_harness, kLevelRoutes[number - 1]());
    const bool done = driver.Run([&] { return level->GetStateName() == "SCORESCREEN"; }, 600);
    // Cleared before the result is looked at, so a failed route does not leave the play watcher
    // on.
    m_playLevel = 0;
    if (!done) {
        char where[64];
        std::snprintf(where, sizeof where, "; checkpoint %d", level->GetCurrentCheckpoint());
        return Fail(prefix + "route: " + driver.GetFailure() + where);
    }
    // Read before ScoreScreen, whose Return starts the way back to the hub; after that the level
    // pointer must not be used.
    m_lastLevel = {level->GetCurrentCheckpoint(), level->GetCheckpointCount(), level->GetShownScore(),
                   level->GetLevelTime()};
    if (!ScoreScreen(prefix)) return false;
    if (!StepUntil([&] { return m_harness->GetLevelIndex() == kHub && !game.IsSwitchRequested(); }, 80,
                   "the hub after the level"))
        return false;
    m_harness->Step(30);
    ShootNow(prefix + "back-in-hub");
    return true;
}

}  // namespace WendleTesting
