#pragma once
// Routes: a level played by keys alone. A route is data, a list of moves that a small driver turns
// into the keys held each frame, looking only at where the player is (as a person watching the
// screen would); it never moves the player or touches any object. A move ends when its goal is met;
// a move that takes longer than its limit ends the route with a note of where it stuck.
//
//   const RouteMove moves[] = {Run(2400.0f), Jump(2480.0f, 12), Land(), ...};
//   RouteDriver driver(harness, moves);
//   ASSERT_TRUE(driver.Run()) << driver.GetFailure();

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "game/testing/Wendle_GameHarness.h"

class PlayerClass;

namespace WendleTesting {

struct RouteMove {
    enum Kind : uint8_t {
        kRun,     // hold the arrow towards x until the player gets there
        kJump,    // the jump key for `frames` frames; steering for x until the player lands
        kStop,    // steering for x until the player stands there, nearly still
        kWait,    // no key for `frames` frames
        kAwait,   // no key until the player is beyond x (x > 0: right of it; the sign of `frames` picks left)
        kTap,     // one key down for a frame
        // Wall jumps up a shaft with the ability key held: the first jump towards x, then the jump key
        // whenever the player hangs on a wall and the arrow the way it looks; until it is above y, off the
        // ground once it has hung on a wall.
        kClimb,
        // As kJump, until the player is above y instead of until it lands (a spring's launch).
        kRise,
    };
    Kind kind = kWait;
    float x = 0.0f;
    int32_t frames = 0;
    bool sprint = false;     // the sprint key held with the arrow (running shoes)
    int32_t key = 0;         // kTap
    int32_t limit = 600;     // frames the move may take
    const char* note = "";   // where the move is, for the failure report
    float y = 0.0f;          // kClimb, kRise
};

// Moves, spelled as they read in a route table.
constexpr RouteMove Run(float x, bool sprint = false, const char* note = "") {
    return {.kind = RouteMove::kRun, .x = x, .sprint = sprint, .note = note};
}
constexpr RouteMove Jump(float x, int32_t holdFrames, bool sprint = false, const char* note = "") {
    return {.kind = RouteMove::kJump, .x = x, .frames = holdFrames, .sprint = sprint, .note = note};
}
constexpr RouteMove Stop(float x, const char* note = "") {
    return {.kind = RouteMove::kStop, .x = x, .note = note};
}
constexpr RouteMove Wait(int32_t frames) {
    return {.kind = RouteMove::kWait, .frames = frames, .limit = frames + 1};
}
// No key until the player's x is beyond x (rightwards), e.g. after a teleport pad or a spring.
constexpr RouteMove AwaitBeyond(float x, int32_t limit = 600, const char* note = "") {
    return {.kind = RouteMove::kAwait, .x = x, .frames = 1, .limit = limit, .note = note};
}
constexpr RouteMove TapKey(int32_t key) {
    return {.kind = RouteMove::kTap, .key = key, .limit = 3};
}
constexpr RouteMove WallClimb(float firstWallX, float aboveY, int32_t limit = 600, const char* note = "") {
    return {.kind = RouteMove::kClimb, .x = firstWallX, .limit = limit, .note = note, .y = aboveY};
}
constexpr RouteMove Rise(float x, float aboveY, int32_t holdFrames, bool sprint = false, const char* note = "") {
    return {.kind = RouteMove::kRise, .x = x, .frames = holdFrames, .sprint = sprint, .note = note, .y = aboveY};
}

class RouteDriver {
public:
    RouteDriver(GameHarness& harness, std::span<const RouteMove> moves) : m_harness(harness), m_moves(moves) {}

    // Plays the moves; false at the first that does not reach its goal in time, or when done() never holds.
    bool Run(const std::function<bool()>& done = {}, int32_t finalLimit = 900);

    // Stops the route after this many frames (a benchmark runs only part of it).
    void SetFrameLimit(int32_t frames) { m_frameLimit = frames; }
    const std::string& GetFailure() const { return m_failure; }
    int32_t GetFrames() const { return m_frames; }
    // Frames with the sprint key held.
    int32_t GetSprintFrames() const { return m_sprintFrames; }
    // One line per 10 frames: frame, move, x, y (for working a route out).
    const std::vector<std::string>& GetTrace() const { return m_trace; }

private:
    PlayerClass* Player() const;
    void Hold(int32_t key, bool down);
    void Keys(int direction, bool jump, bool sprint);
    void Step(size_t move);

    GameHarness& m_harness;
    std::span<const RouteMove> m_moves;
    std::string m_failure;
    int32_t m_frames = 0;
    int32_t m_sprintFrames = 0;
    int32_t m_frameLimit = -1;
    std::vector<std::string> m_trace;
    bool m_down[256] = {};
};

}  // namespace WendleTesting
