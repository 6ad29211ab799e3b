/*
 * Turns a list of moves into key presses, one game frame at a time. Run takes the moves in order:
 * for each frame it reads where the player is, tests the move's goal and, while that is not met,
 * sets the keys and has Step play one frame. Hold remembers which keys are down, so the harness
 * hears only of changes, and a key still held when a move ends stays held into the next one. A
 * move that fails leaves its reason in m_failure and ends the route.
 */
#include "game/testing/Wendle_Route.h"

#include <cmath>
#include <cstdio>
#include <functional>

#include "game/Wendle_FindObject.h"
#include "game/player/Wendle_PlayerClass.h"

namespace WendleTesting {

namespace {

// Must stay below kStopTolerance. With a band of 15 and a tolerance of 12 the player could come to
// rest 14 from the aim, where no arrow is pressed and the stop is never reached.
constexpr float kSteerBand = 6.0f;        // no arrow while this close to the aim
constexpr float kStopTolerance = 12.0f;
constexpr float kStillSpeed = 2.0f;

// The arrow as a sign: 1 right, -1 left, 0 none. For an aim of 100 it is 1 at x 93, 0 from 94 to
// 106 and -1 at 107.
int Steer(float x, float aim) {
    if (x < aim - kSteerBand) return 1;
    if (x > aim + kSteerBand) return -1;
    return 0;
}

}  // namespace

// Looked up by name at each call, so no pointer is kept from one frame to the next. The result can
// be null.
PlayerClass* RouteDriver::Player() const {
    return FindObject<PlayerClass>("Player");
}

// The key indexes m_down directly, so it must lie in 0 to 255.
void RouteDriver::Hold(int32_t key, bool down) {
    // Asking for the state a key already has sends nothing, so a move can name its keys again
    // every frame without causing a new press.
    if (m_down[key] == down) return;
    m_down[key] = down;
    if (down) m_harness.Press(key);
    else m_harness.Release(key);
}

// Sets all four keys at each call, so a key the move no longer asks for goes up. Moves that need
// the shift key without an arrow call Hold themselves.
void RouteDriver::Keys(int direction, bool jump, bool sprint) {
    Hold(PlayerClass::kKeyRight, direction > 0);
    Hold(PlayerClass::kKeyLeft, direction < 0);
    Hold(PlayerClass::kKeyUp, jump);
    Hold(PlayerClass::kKeyLeftShift, sprint && direction != 0);
}

void RouteDriver::Step(size_t move) {
    m_harness.Step();
    ++m_frames;
    if (m_down[PlayerClass::kKeyLeftShift]) ++m_sprintFrames;
    // The count has already moved on, so at the default interval the first line is for frame 10.
    // SetTraceInterval keeps the interval at 1 or more, which this remainder needs.
    if (m_frames % m_traceInterval != 0) return;
    const PlayerClass* player = Player();
    char line[128];
    Math::Vector2D dbgv;
    if (player) player->GetVelocity(dbgv);
    std::snprintf(line, sizeof line, "%d move %zu x %.1f y %.1f g %d a %d vx %.1f vy %.1f s %d", m_frames, move,
                  player ? player->GetPositionX() : 0.0f, player ? player->GetPositionY() : 0.0f,
                  player ? (int)player->IsPlayerOnGround() : 0, player ? (int)player->actionCode : 0, dbgv.x, dbgv.y,
                  player ? (int)player->currentShoe : 0);
    m_trace.emplace_back(line);
}

bool RouteDriver::Run(const std::function<bool()>& done, int32_t finalLimit) {
    for (size_t i = 0; i < m_moves.size(); ++i) {
        const RouteMove& move = m_moves[i];
        bool reached = false;
        bool above = false;  // kClimb: the player has been above its y
        int32_t jumpFrame = -1;  // kWallJump: the frame the jump key went down
        int towards = 0;  // fixed when the move starts, so that overshooting ends it instead of turning back
        bool landedLow = false;
        // The goal is tested before the frame is played, so a run that already stands beyond its x
        // takes no frames.
        for (int32_t frame = 0; frame < move.limit && !reached && !landedLow; ++frame) {
            // A negative limit means none. The count covers the whole route, not one move.
            if (m_frameLimit >= 0 && m_frames >= m_frameLimit) {
                Keys(0, false, false);
                m_failure = "stopped at the frame limit";
                return false;
            }
            const PlayerClass* player = Player();
            // Without a player the move counts as failed, and the report gives its position as (0,
            // 0).
            if (!player) break;
            const float x = player->GetPositionX();
            // A player exactly at x gets -1, and a run then ends at once because x <= move.x
            // holds.
            if (frame == 0) towards = move.x > x ? 1 : -1;
            switch (move.kind) {
                case RouteMove::kRun:
                    reached = towards > 0 ? x >= move.x : x <= move.x;
                    if (!reached) Keys(towards, false, move.sprint);
                    break;
                // With 12 frames the key is down in frames 0 to 11 and a landing counts from frame
                // 13, so the ground at the take-off does not pass for the landing. A second press
                // at frame 20, held for 2 frames, moves that to frame 23.
                case RouteMove::kJump:
                    // The first frame presses the key (a jump starts when it goes down); once in the air
                    // the arrows steer for x, as a player aims a landing.
                    reached = frame > move.frames && frame > move.secondJumpAt + move.frames &&
                              player->IsPlayerOnGround();
                    if (reached && player->GetPositionY() <= move.landAbove) {
                        // Clearing reached sends this landing to the failure report below, while
                        // landedLow ends the loop.
                        reached = false;
                        landedLow = true;
                        break;
                    }
                    if (!reached) {
                        const bool second = move.secondJumpAt > 0 && frame >= move.secondJumpAt &&
                                            frame < move.secondJumpAt + move.frames;
                        const int direction = frame < move.straightFrames ? 0
                                              : frame < move.frames   ? towards
                                                                      : Steer(x, move.x);
                        Keys(direction, frame < move.frames || second, move.sprint && frame < move.frames);
                    }
                    break;
                case RouteMove::kStop: {
                    Math::Vector2D v;
                    player->GetVelocity(v);
                    reached = player->IsPlayerOnGround() && std::fabs(x - move.x) < kStopTolerance &&
                              std::fabs(v.x) < kStillSpeed;
                    if (!reached) Keys(Steer(x, move.x), false, false);
                    break;
                }
                // Needs a limit above its frames: Wait(5) has limit 6, plays frames 0 to 4 and is
                // found done at frame 5.
                case RouteMove::kWait:
                    reached = frame >= move.frames;
                    if (!reached) Keys(0, false, false);
                    break;
                case RouteMove::kAwait:
                    reached = x > move.x;
                    if (!reached) Keys(0, false, false);
                    break;
                case RouteMove::kClimb:
                case RouteMove::kClimbWall: {
                    // Stays set once true, so sinking below y on the way to x does not start the
                    // climb again.
                    above = above || player->GetPositionY() > move.y;
                    reached = above && frame > 0 && player->IsPlayerOnGround();
                    if (reached) break;
                    const int facing = player->facing == 0 ? 1 : -1;
                    if (above) Keys(Steer(x, move.x), false, false);
                    else Keys(frame == 0 || move.kind == RouteMove::kClimbWall ? towards : facing, true, true);
                    break;
                }
                case RouteMove::kWallJump:
                    // The hang is noticed and the jump key pressed in the same frame. Hanging at
                    // frame 40 with 10 frames holds the key in frames 40 to 49 and accepts a
                    // landing from frame 51.
                    if (jumpFrame < 0 && player->actionCode == PlayerClass::kWallHang) jumpFrame = frame;
                    reached = jumpFrame >= 0 && frame > jumpFrame + move.frames && player->IsPlayerOnGround();
                    if (reached) break;
                    if (jumpFrame < 0) Keys(-towards, false, player->GetPositionY() <= move.y);
                    else if (frame < jumpFrame + move.frames) Keys(towards, true, true);
                    else Keys(Steer(x, move.x), false, false);
                    break;
                case RouteMove::kRise:
                    reached = frame >= move.frames && player->GetPositionY() > move.y;
                    if (reached) break;
                    if (frame < move.frames) Keys(towards, true, false);
                    else Keys(Steer(x, move.x), false, false);
                    break;
                // Holds the ability key even with no arrow, which Keys would not do, until the
                // player sinks below y or lands.
                case RouteMove::kHover: {
                    reached = frame > 0 && (player->GetPositionY() < move.y || player->IsPlayerOnGround());
                    if (reached) break;
                    const int direction = Steer(x, move.x);
                    Hold(PlayerClass::kKeyRight, direction > 0);
                    Hold(PlayerClass::kKeyLeft, direction < 0);
                    Hold(PlayerClass::kKeyUp, false);
                    Hold(PlayerClass::kKeyLeftShift, true);
                    break;
                }
                case RouteMove::kClimbAbove:
                    reached = frame > 0 && player->GetPositionY() > move.y;
                    if (!reached) Keys(frame == 0 ? towards : (player->facing == 0 ? 1 : -1), true, true);
                    break;
                case RouteMove::kDescend:
                case RouteMove::kHoverBeyond: {
                    const bool hover = move.kind == RouteMove::kHoverBeyond;
                    reached = hover ? (towards > 0 ? x >= move.x : x <= move.x) : player->GetPositionY() < move.y;
                    if (reached) break;
                    // Not through Keys, which lets the ability key go without an arrow.
                    const int direction = hover ? towards : Steer(x, move.x);
                    Hold(PlayerClass::kKeyRight, direction > 0);
                    Hold(PlayerClass::kKeyLeft, direction < 0);
                    Hold(PlayerClass::kKeyUp, false);
                    // The key is up in frame 0, so one still held from the move before goes down
                    // afresh in frame 1.
                    Hold(PlayerClass::kKeyLeftShift, (hover || move.sprint) && frame > 0);
                    break;
                }
                case RouteMove::kClimbTo:
                    reached = player->GetPositionY() > move.y;
                    if (!reached) Keys(towards, true, true);
                    break;
                case RouteMove::kTap:
                    reached = frame >= 1;
                    if (!reached) {
                        Keys(0, false, false);
                        Hold(move.key, true);
                    } else {
                        // Let go without playing a frame; the next move's first frame is the first
                        // one with the key up.
                        Hold(move.key, false);
                    }
                    break;
            }
            // A reached move plays no frame here, so the next move tests its goal and sets its
            // keys in the same game frame.
            if (!reached && !landedLow) Step(i);
        }
        if (!reached) {
            const PlayerClass* player = Player();
            char text[256];
            if (landedLow)
                std::snprintf(text, sizeof text, "move %zu (%s) landed at or below y %.1f; the player at (%.1f, %.1f)",
                              i, move.note, move.landAbove, player ? player->GetPositionX() : 0.0f,
                              player ? player->GetPositionY() : 0.0f);
            else
                std::snprintf(text, sizeof text,
                              "move %zu (%s) not done after %d frames; the player at (%.1f, %.1f)", i, move.note,
                              move.limit, player ? player->GetPositionX() : 0.0f,
                              player ? player->GetPositionY() : 0.0f);
            m_failure = text;
            Keys(0, false, false);
            return false;
        }
    }
    Keys(0, false, false);
    if (!done) return true;
    for (int32_t frame = 0; frame < finalLimit; ++frame) {
        if (done()) return true;
        // Traced under an index one past the last move: after moves 0 to 2 these frames read as
        // move 3.
        Step(m_moves.size());
    }
    m_failure = "the route's end was not reached";
    return false;
}

}  // namespace WendleTesting
