#include "game/testing/Wendle_Route.h"

#include <cmath>
#include <cstdio>
#include <functional>

#include "game/Wendle_FindObject.h"
#include "game/Wendle_PlayerClass.h"

namespace WendleTesting {

namespace {

constexpr float kSteerBand = 6.0f;        // no arrow while this close to the aim
constexpr float kStopTolerance = 12.0f;
constexpr float kStillSpeed = 2.0f;

int Steer(float x, float aim) {
    if (x < aim - kSteerBand) return 1;
    if (x > aim + kSteerBand) return -1;
    return 0;
}

}  // namespace

PlayerClass* RouteDriver::Player() const {
    return FindObject<PlayerClass>("Player");
}

void RouteDriver::Hold(int32_t key, bool down) {
    if (m_down[key] == down) return;
    m_down[key] = down;
    if (down) m_harness.Press(key);
    else m_harness.Release(key);
}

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
    if (m_frames % 10 != 0) return;
    const PlayerClass* player = Player();
    char line[128];
    std::snprintf(line, sizeof line, "%d move %zu x %.1f y %.1f", m_frames, move,
                  player ? player->GetPositionX() : 0.0f, player ? player->GetPositionY() : 0.0f);
    m_trace.emplace_back(line);
}

bool RouteDriver::Run(const std::function<bool()>& done, int32_t finalLimit) {
    for (size_t i = 0; i < m_moves.size(); ++i) {
        const RouteMove& move = m_moves[i];
        bool reached = false;
        int towards = 0;  // fixed when the move starts, so that overshooting ends it instead of turning back
        bool hung = false;  // kClimb: the player has hung on a wall
        for (int32_t frame = 0; frame < move.limit && !reached; ++frame) {
            if (m_frameLimit >= 0 && m_frames >= m_frameLimit) {
                Keys(0, false, false);
                m_failure = "stopped at the frame limit";
                return false;
            }
            const PlayerClass* player = Player();
            if (!player) break;
            const float x = player->GetPositionX();
            if (frame == 0) towards = move.x > x ? 1 : -1;
            switch (move.kind) {
                case RouteMove::kRun:
                    reached = towards > 0 ? x >= move.x : x <= move.x;
                    if (!reached) Keys(towards, false, move.sprint);
                    break;
                case RouteMove::kJump:
                    // The first frame presses the key (a jump starts when it goes down); once in the air
                    // the arrows steer for x, as a player aims a landing.
                    reached = frame > move.frames && player->IsPlayerOnGround();
                    if (!reached) Keys(frame < move.frames ? towards : Steer(x, move.x), frame < move.frames,
                                       move.sprint && frame < move.frames);
                    break;
                case RouteMove::kStop: {
                    Math::Vector2D v;
                    player->GetVelocity(v);
                    reached = player->IsPlayerOnGround() && std::fabs(x - move.x) < kStopTolerance &&
                              std::fabs(v.x) < kStillSpeed;
                    if (!reached) Keys(Steer(x, move.x), false, false);
                    break;
                }
                case RouteMove::kWait:
                    reached = frame >= move.frames;
                    if (!reached) Keys(0, false, false);
                    break;
                case RouteMove::kAwait:
                    reached = x > move.x;
                    if (!reached) Keys(0, false, false);
                    break;
                case RouteMove::kTap:
                    reached = frame >= 1;
                    if (!reached) {
                        Keys(0, false, false);
                        Hold(move.key, true);
                    } else {
                        Hold(move.key, false);
                    }
                    break;
                case RouteMove::kClimb: {
                    const bool hanging = player->actionCode == PlayerClass::kWallHang;
                    hung = hung || hanging;
                    reached = (hung || player->IsPlayerOnGround()) && player->GetPositionY() > move.y;
                    // The jump key goes down afresh for a jump from the ground, and is held on a wall.
                    const bool jump = hanging || (player->IsPlayerOnGround() && !m_down[PlayerClass::kKeyUp]);
                    if (!reached) Keys(hung ? (player->facing == 0 ? 1 : -1) : towards, jump, true);
                    break;
                }
                case RouteMove::kRise:
                    reached = player->GetPositionY() > move.y;
                    if (!reached) Keys(frame < move.frames ? towards : Steer(x, move.x), frame < move.frames,
                                       move.sprint && frame < move.frames);
                    break;
            }
            if (!reached) Step(i);
        }
        if (!reached) {
            const PlayerClass* player = Player();
            char text[256];
            std::snprintf(text, sizeof text, "move %zu (%s) not done after %d frames; the player at (%.1f, %.1f)", i,
                          move.note, move.limit, player ? player->GetPositionX() : 0.0f,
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
        Step(m_moves.size());
    }
    m_failure = "the route's end was not reached";
    return false;
}

}  // namespace WendleTesting
