#pragma once
// ScreenTour: the whole game by keys alone, as a first-time player meets it, with a picture of every
// screen on the way: the intro's logos, the jump choice, the loading screens, the hub at its doors,
// in each room and on each page, and for every level its card, the pause menu with its pages, play
// every few seconds and the score screen, then the hub again. Only the frames it pictures are drawn
// (through the OpenGL renderer, read back from the window); every other frame runs without drawing.
//
//   ScreenTour tour({.onShot = [](const ScreenTour::Shot& shot) { Save(shot); }});
//   ASSERT_TRUE(tour.IntoTheHub()) << tour.GetFailure();
//   ASSERT_TRUE(tour.HubPages()) << tour.GetFailure();
//   for (int32_t level = 1; level <= 7; ++level) ASSERT_TRUE(tour.PlayLevel(level)) << tour.GetFailure();
//
// A shot's handler runs right after its frame is drawn, while the game still holds what was drawn.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/testing/Wendle_GameHarness.h"
#include "render/Renderer_Frame.h"

class LevelCommon;

namespace WendleTesting {

class ScreenTour {
public:
    // The window's pixels, RGB, the bottom row first (as OpenGL reads them).
    using Picture = Renderer::Frame;
    struct Shot {
        int32_t index = 0;     // in the order taken, from 0
        std::string name;      // "level3-play-04": what the picture shows
        const Picture* picture = nullptr;  // null without pictures
    };
    using ShotHandler = std::function<void(const Shot&)>;

    struct Options {
        // Through the OpenGL renderer with each shot's frame drawn; off, the recording renderer and
        // no frame is drawn (shots are still announced, without a picture).
        bool pictures = true;
        // Frames between two pictures of play in a level (4 s at the game's 50 frames a second).
        int32_t playInterval = 200;
        // The level (1 to 7) pictured once more at its start with the collision data of the player's
        // layer and of every sprite in it shown ("level1-collision-data"); 0 for none.
        int32_t collisionDataIn = 0;
        // Frames between two pictures of the hub while the player walks in it ("hub-walk-07"), outside
        // its fades and pages; 1 pictures every such frame, 0 none.
        int32_t hubWalkInterval = 0;
        ShotHandler onShot;
    };

    explicit ScreenTour(Options options);
    ~ScreenTour();
    ScreenTour(const ScreenTour&) = delete;
    ScreenTour& operator=(const ScreenTour&) = delete;

    GameHarness& Harness() { return *m_harness; }

    // From the first frame through the intro and the jump choice (the up arrow) into the hub.
    bool IntoTheHub();
    // In the hub: each door, the options page, the four help pages and the two credits pages.
    bool HubPages();
    // From where the hub put the player to the level's bed (the beds in the levels' order), the level's
    // loading screen and card, its pause menu and pages, its route to the score screen, and back to the
    // hub; the level must be the next one in order.
    bool PlayLevel(int32_t number);

    // What the last level played left on its score screen's first frame.
    struct LevelResult {
        int32_t checkpoint = 0;
        int32_t checkpointCount = 0;
        int32_t shownScore = 0;
        float levelTime = 0.0f;
    };
    const LevelResult& GetLastLevel() const { return m_lastLevel; }

    const std::string& GetFailure() const { return m_failure; }
    // Frames of the run so far.
    int32_t GetFrames() const;
    int32_t GetShotCount() const { return m_shots; }
    // Where, on any frame of the run, the camera's view reached past its level's backdrop: for each level
    // and side the farthest, with its frame and the camera's place ("Level2 bottom by 120 at frame 9034,
    // camera (5120, -480)"); empty when the backdrops covered every view.
    std::vector<std::string> GetBackdropGaps() const;
    // What any frame of the run showed that no frame may: a text holding its table's first text, a
    // heads-up-display text reaching out of the window. Each once, with the first frame that showed it.
    const std::vector<std::string>& GetFrameFaults() const { return m_frameFaults; }
    // Every window title the game showed, each change once.
    const std::vector<std::string>& GetTitles() const { return m_titles; }

    // Called by the tour's game around each frame: whether the frame is pictured, then the frame's
    // picture (null when it is not pictured or there are no pictures).
    bool BeforeFrame();
    void AfterFrame(const Picture* picture);

private:
    bool Fail(const std::string& what);
    bool StepUntil(const std::function<bool()>& condition, int32_t frames, const char* what);
    // The next frame is pictured under this name.
    void Shoot(const std::string& name);
    bool ShootNow(const std::string& name);
    bool Tap(int32_t key, int32_t settle = 0);
    bool Walk(float x, const char* note);
    LevelCommon* Level() const;
    bool InLevelState(const char* state) const;
    bool PauseAndItsPages(const std::string& prefix);
    bool ScoreScreen(const std::string& prefix);
    bool CollisionData(const std::string& prefix);
    void WatchRooms();
    void WatchPlay();
    void WatchHubWalk();

    Options m_options;
    std::unique_ptr<GameHarness> m_harness;
    std::string m_failure;
    std::string m_pending;  // the name of the next frame's picture; empty for none
    int32_t m_shots = 0;
    std::vector<std::string> m_titles;
    struct WorstGap {
        float by = 0.0f;
        int32_t frame = 0;
        float cameraX = 0.0f;
        float cameraY = 0.0f;
    };
    std::map<std::string, WorstGap> m_gaps;  // by "level side"
    void WatchBackdrop();
    std::vector<std::string> m_frameFaults;
    std::set<std::string> m_seenFaults;
    void WatchTexts();
    LevelResult m_lastLevel;
    // What the watchers picture by themselves: play every playInterval frames, each room the player enters.
    int32_t m_playLevel = 0;  // the level whose play is pictured; 0 outside play
    int32_t m_playFrames = 0;
    int32_t m_playShots = 0;
    int32_t m_room = 0;       // the room the player stands in, 0 for none
    int32_t m_roomFrames = 0;
    int32_t m_roomShot = 0;   // the room pictured last
    int32_t m_roomVisit = 0;  // counts the visits, for the names
    int32_t m_hubWalkFrames = 0;
    int32_t m_hubWalkShots = 0;
};

}  // namespace WendleTesting
