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
        // Wall jumps with the jetstream shoes: the jump and ability keys held, the arrow the way the
        // player faces (each wall jump turns it), until the player is above y; then, keys released,
        // steering for x until it lands.
        kClimb,
        // One wall jump with the jetstream shoes: the arrow towards the wall (away from x), with the
        // ability key once the player is no higher than y, until it hangs there; then the jump key for
        // `frames` frames with the arrow towards x, then steering for x until it lands.
        kWallJump,
        // As kClimb up a single wall: the arrow always towards x, which lies beyond the wall's top, so
        // that after each wall jump the player comes back to the wall higher up.
        kClimbWall,
        // Steering for x until the player is above y (carried up by a spring or a lift); first the jump
        // key for `frames` frames, when there are any.
        kRise,
        // As kClimb, but ending in the air as soon as the player is above y, moving as the last wall jump
        // sent it (the next move takes over from there).
        kClimbTo,
    };
    Kind kind = kWait;
    float x = 0.0f;
    int32_t frames = 0;
    bool sprint = false;     // the sprint key held with the arrow (running shoes)
    int32_t key = 0;         // kTap
    int32_t limit = 600;     // frames the move may take
    const char* note = "";   // where the move is, for the failure report
    int32_t straightFrames = 0;  // kJump: frames from the take-off with no arrow (straight up)
    int32_t secondJumpAt = 0;    // kJump: frame of a second press of the jump key (in the air); 0 none
    float landAbove = -1e9f;     // kJump: a landing at or below this y ends the route
    float y = 0.0f;              // kClimb, kClimbWall, kWallJump, kRise
};

// Moves, spelled as they read in a route table.
constexpr RouteMove Run(float x, bool sprint = false, const char* note = "") {
    return {.kind = RouteMove::kRun, .x = x, .sprint = sprint, .note = note};
}
constexpr RouteMove Jump(float x, int32_t holdFrames, bool sprint = false, const char* note = "") {
    return {.kind = RouteMove::kJump, .x = x, .frames = holdFrames, .sprint = sprint, .note = note};
}
// A jump straight up for `straightFrames` before steering for x, with a second press of the jump key
// `secondJumpAt` frames after the first (0: none), that must land above y `landAbove`.
constexpr RouteMove JumpUp(float x, int32_t straightFrames, int32_t secondJumpAt, float landAbove,
                           const char* note = "") {
    return {.kind = RouteMove::kJump, .x = x, .frames = 2, .note = note, .straightFrames = straightFrames,
            .secondJumpAt = secondJumpAt, .landAbove = landAbove};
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
constexpr RouteMove WallJump(float x, int32_t holdFrames, float hangBelow = 1.0e9f, const char* note = "") {
    return {.kind = RouteMove::kWallJump, .x = x, .frames = holdFrames, .limit = 300, .note = note, .y = hangBelow};
}
// Up a wall or between two walls to above y, landing near x; the first arrow points towards x.
constexpr RouteMove Climb(float y, float x, int32_t limit = 600, const char* note = "") {
    return {.kind = RouteMove::kClimb, .x = x, .limit = limit, .note = note, .y = y};
}

constexpr RouteMove ClimbTo(float y, int32_t limit = 600, const char* note = "") {
    return {.kind = RouteMove::kClimbTo, .limit = limit, .note = note, .y = y};
}

constexpr RouteMove ClimbWall(float y, float x, int32_t limit = 600, const char* note = "") {
    return {.kind = RouteMove::kClimbWall, .x = x, .limit = limit, .note = note, .y = y};
}

constexpr RouteMove RiseAbove(float y, float x, int32_t jumpFrames = 0, int32_t limit = 600, const char* note = "") {
    return {.kind = RouteMove::kRise, .x = x, .frames = jumpFrames, .limit = limit, .note = note, .y = y};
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
    // A trace line every this many frames instead.
    void SetTraceInterval(int32_t frames) { m_traceInterval = frames > 0 ? frames : 1; }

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
    int32_t m_traceInterval = 10;
    std::vector<std::string> m_trace;
    bool m_down[256] = {};
};

}  // namespace WendleTesting
