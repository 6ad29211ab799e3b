/*
 * Gives the player the worn shoe's movement values on each change of shoes and runs that shoe's
 * ability on each update. An ability checks its request flag, the stamina and whether the player
 * is on the ground, then writes actionCode, which the ground and platform machines read. A running
 * sprint overrides the worn shoe's move force and holds back hover, slide and stomp.
 */
#include "game/player/Wendle_PlayerClass_ShoeSM_StateMachine.h"

#include "engine/Ludora_Text.h"
#include "game/Wendle_FindObject.h"
#include "game/player/Wendle_PlayerClass.h"
#include "game/player/Wendle_ShoeClass.h"

namespace {

constexpr float kHoverFall = -5.0f;
// Taken once per stomp, not per second as the other abilities drain.
constexpr double kStompCost = 1.0;
// The least stamina at which a wall hang can turn into a wall jump.
constexpr double kWallJumpCost = 0.2;

}  // namespace

void PlayerClass::BuildShoeSM() {
    using namespace ShoeSM;
    using P = PlayerClass;
    // Every shoe has a row to each of the other four, 20 in all, so any change takes a single
    // transition. A new shoe needs rows both to and from all the others.
    m_shoeSM = BuildMachine<P>(
        "ShoeSM",
        {
            {.name = "RUNNING", .enter = &P::TakeShoeValues},
            {.name = "WINGED", .enter = &P::TakeShoeValues, .update = &P::Hover},
            {.name = "JETSTREAM", .enter = &P::TakeShoeValues, .update = &P::WallHang},
            {.name = "ICESKATES", .enter = &P::TakeIceSkateValues, .update = &P::Slide},
            {.name = "HEAVY", .enter = &P::TakeShoeValues, .update = &P::GroundStomp, .exit = &P::HeavyExit},
        },
        {
            {RUNNING, JETSTREAM, &P::ShoeIs<kJetstream>},
            {RUNNING, WINGED, &P::ShoeIs<kWinged>},
            {RUNNING, ICESKATES, &P::ShoeIs<kIceSkates>},
            {RUNNING, HEAVY, &P::ShoeIs<kHeavy>},
            {WINGED, RUNNING, &P::ShoeIs<kRunning>},
            {WINGED, HEAVY, &P::ShoeIs<kHeavy>},
            {WINGED, JETSTREAM, &P::ShoeIs<kJetstream>},
            {WINGED, ICESKATES, &P::ShoeIs<kIceSkates>},
            {JETSTREAM, RUNNING, &P::ShoeIs<kRunning>},
            {JETSTREAM, HEAVY, &P::ShoeIs<kHeavy>},
            {JETSTREAM, ICESKATES, &P::ShoeIs<kIceSkates>},
            {JETSTREAM, WINGED, &P::ShoeIs<kWinged>},
            {ICESKATES, RUNNING, &P::ShoeIs<kRunning>},
            {ICESKATES, HEAVY, &P::ShoeIs<kHeavy>},
            {ICESKATES, JETSTREAM, &P::ShoeIs<kJetstream>},
            {ICESKATES, WINGED, &P::ShoeIs<kWinged>},
            {HEAVY, RUNNING, &P::ShoeIs<kRunning>},
            {HEAVY, WINGED, &P::ShoeIs<kWinged>},
            {HEAVY, ICESKATES, &P::ShoeIs<kIceSkates>},
            {HEAVY, JETSTREAM, &P::ShoeIs<kJetstream>},
        },
        RUNNING, this);
}

// A sprint in progress keeps its move force; a glide keeps its friction.
void PlayerClass::TakeShoeValues(float) {
    const ShoeClass& worn = WornShoe();
    const ShoeClass& running = GetShoe(kRunning);
    moveForce = running.abilityActive ? running.abilityValue : worn.moveForce;
    jumpForce = worn.jumpForce;
    if (!airGlide) frictionMultiplier = worn.frictionMultiplier;
    gravity = worn.gravity;
    deceleration = worn.deceleration;
    maxJumps = worn.maxJumps;
}

// Putting the skates on ends a sprint.
void PlayerClass::TakeIceSkateValues(float) {
    const ShoeClass& ice = GetShoe(kIceSkates);
    moveForce = ice.moveForce;
    jumpForce = ice.jumpForce;
    if (!airGlide) frictionMultiplier = ice.frictionMultiplier;
    gravity = ice.gravity;
    deceleration = ice.deceleration;
    maxJumps = ice.maxJumps;
    // The skates' own move force was set above without asking for a sprint, and Slide does nothing
    // while one is active.
    GetShoe(kRunning).abilityActive = false;
}

void PlayerClass::HeavyExit(float) { gravity = 50.0; }

void PlayerClass::Hover(float dt) {
    ShoeClass& winged = GetShoe(kWinged);
    if (winged.abilityActive && !onGround && !GetShoe(kRunning).abilityActive && winged.stamina > 0.0) {
        // Overwriting the vertical speed on each update keeps gravity from building up; the
        // horizontal speed is kept.
        SetVelocityXY(GetVelocityNow().x, kHoverFall);
        winged.Drain(dt);
        winged.inUse = true;
        actionCode = kHovering;
    } else {
        winged.inUse = false;
    }
}

// A wall with user id 1 is met facing left, one with id 2 facing right.
void PlayerClass::WallHang(float dt) {
    ShoeClass& jetstream = GetShoe(kJetstream);
    // A wall jump under way is left out, or touching the wall would turn it straight back into a
    // hang.
    if (!onGround && jetstream.abilityActive && jetstream.stamina > 0.0 && actionCode != kWallJump) {
        const Ludora::CollisionInfo info = GetCollisionInfo();
        bool hangs = true;
        if (info.IsCollidedWithSpriteLineSegment(1) || info.IsCollidedWithLineSegment(1)) facing = 1;
        else if (info.IsCollidedWithSpriteLineSegment(2) || info.IsCollidedWithLineSegment(2)) facing = 0;
        else hangs = false;
        if (hangs) {
            actionCode = kWallHang;
            // A tenth of the hover's rate: 1.0 stamina lasts ten seconds here, one second
            // hovering.
            jetstream.Drain(dt / 10.0f);
        }
    }
    // Tested after the hang, so with the key held a hang and its jump can fall in the same update.
    // With 0.15 stamina the player can hang but not jump off; 0.2 is enough.
    if (WornShoe().stamina >= kWallJumpCost && actionCode == kWallHang && JumpKeyHeld()) actionCode = kWallJump;
}

void PlayerClass::Slide(float dt) {
    ShoeClass& ice = GetShoe(kIceSkates);
    if (Ludora::Text* display = FindObject<Ludora::Text>("StateDisplay"))
        display->SetText("State" + Core::ToString(ice.stamina));
    const float vx = GetVelocityNow().x;
    if (ice.abilityActive && !GetShoe(kRunning).abilityActive && ice.stamina > 0.0 && onGround) {
        // Fast enough in either direction. Below that speed nothing drains, and actionCode and
        // inUse keep their values until the outer condition fails.
        if (vx <= -iceSlideSpeed || vx >= iceSlideSpeed) {
            actionCode = kSliding;
            ice.Drain(dt * 0.5f);
            ice.inUse = true;
        }
    } else {
        ice.inUse = false;
    }
    // Coming to a near stop withdraws the request, so the next update takes the else branch and
    // clears inUse.
    if (vx >= -0.01f && vx <= 0.01f) ice.abilityActive = false;
}

// The animation machine clears the in-use flag when the stomp's landing is over.
void PlayerClass::GroundStomp(float) {
    ShoeClass& heavy = GetShoe(kHeavy);
    if (!heavy.abilityActive || GetShoe(kRunning).abilityActive) {
        heavy.inUse = false;
        return;
    }
    // Strictly more than the cost is needed: exactly 1.0 does not start a stomp.
    if (heavy.stamina > kStompCost && actionCode != kGroundStomp && !onGround) {
        // inUse marks a stomp already paid for. From 3.0 the first update leaves 2.0; if
        // actionCode changes in mid-stomp, the stomp resumes without a second charge.
        if (!heavy.inUse) heavy.Drain(static_cast<float>(kStompCost));
        actionCode = kGroundStomp;
        heavy.inUse = true;
    }
}
