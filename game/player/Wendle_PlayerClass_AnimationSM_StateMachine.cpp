/*
 * Follows actionCode with a table of animation states, so gameplay code changes the picture by
 * writing the code rather than by choosing an animation. Enter methods start the player's
 * animation together with the matching one on the shoes, and update methods watch the frame index
 * to hold a pose or to report that a move is finished. Those reports go back through shared fields
 * such as actionCode, kickEnded, respawnPending and the heavy shoes' inUse, so frame numbers here
 * also time gameplay. The air machine reads some of the same fields, which ties the two together
 * during flinches and stomps.
 */
#include "game/player/Wendle_PlayerClass_AnimationSM_StateMachine.h"

#include <cmath>

#include "game/player/Wendle_PlayerClass.h"
#include "game/player/Wendle_ShoeClass.h"

void PlayerClass::BuildAnimationSM() {
    using namespace AnimationSM;
    using P = PlayerClass;
    // The rows of states have to stay in the order of AnimationSM::State, since the transitions
    // refer to them by enum value only. FLINCH can be left only through kIdle, kWalking or kDead,
    // so it relies on FlinchAnimationUpdate to change the code. DEATH waits one second whatever
    // the code says, and RESPAWN has no row leading out.
    m_animationSM = BuildMachine<P>(
        "AnimationSM",
        {
            {.name = "WALLHANG", .enter = &P::WallHangAnimationEnter},
            {.name = "WALK", .enter = &P::WalkAnimationEnter},
            {.name = "WALLJUMP", .enter = &P::JumpAnimationEnter, .update = &P::WallJumpAnimationUpdate},
            {.name = "SKATE", .enter = &P::SkateAnimationEnter},
            {.name = "DROP", .enter = &P::DropAnimationEnter},
            {.name = "JUMP", .enter = &P::JumpAnimationEnter, .update = &P::JumpAnimationUpdate},
            {.name = "SLIDE", .enter = &P::SlideAnimationEnter, .update = &P::SlideAnimationUpdate},
            {.name = "ATTACK", .enter = &P::AttackAnimationEnter, .update = &P::AttackAnimationUpdate},
            {.name = "RUN", .enter = &P::RunAnimationEnter, .update = &P::RunAnimationUpdate},
            {.name = "IDLE", .enter = &P::IdleAnimationEnter},
            {.name = "FLINCH", .enter = &P::FlinchAnimationEnter, .update = &P::FlinchAnimationUpdate,
             .exit = &P::FlinchAnimationExit},
            {.name = "DEATH", .enter = &P::DeathAnimationEnter},
            {.name = "RESPAWN", .enter = &P::RespawnEnter},
            {.name = "GROUNDSTOMP", .enter = &P::GroundStompAnimationEnter, .update = &P::GroundStompAnimationUpdate},
            {.name = "HOVER", .enter = &P::HoverAnimationEnter, .exit = &P::HoverAnimationExit},
            {.name = "GROUNDSTOMPING", .enter = &P::GroundStompingAnimationEnter,
             .update = &P::GroundStompingAnimationUpdate},
        },
        {
            {WALLHANG, FLINCH, &P::ActionIs<kFlinching>},
            {WALLHANG, DROP, &P::ActionIs<kFalling>},
            {WALLHANG, IDLE, &P::ActionIs<kIdle, kWalking>},
            {WALLHANG, WALLJUMP, &P::ActionIs<kWallJump>},
            {WALLHANG, DEATH, &P::ActionIs<kDead>},
            {WALLHANG, HOVER, &P::ActionIs<kHovering>},

            {WALK, RUN, &P::ReachedRunFrame},
            {WALK, IDLE, &P::ActionIs<kIdle>},
            {WALK, JUMP, &P::ActionIs<kRising>},
            {WALK, FLINCH, &P::ActionIs<kFlinching>},
            {WALK, ATTACK, &P::ActionIs<kAttacking>},
            {WALK, DROP, &P::ActionIs<kFalling>},
            {WALK, DEATH, &P::ActionIs<kDead>},
            {WALK, SLIDE, &P::ActionIs<kSliding>},
            {WALK, SKATE, &P::ActionIs<kSkating>},
            {WALK, HOVER, &P::ActionIs<kHovering>},
            {WALK, GROUNDSTOMPING, &P::ActionIs<kGroundStomp>},

            {WALLJUMP, DROP, &P::ActionIs<kFalling>},
            {WALLJUMP, WALLHANG, &P::ActionIs<kWallHang>},
            {WALLJUMP, DEATH, &P::ActionIs<kDead>},
            {WALLJUMP, FLINCH, &P::ActionIs<kFlinching>},
            {WALLJUMP, HOVER, &P::ActionIs<kHovering>},
            {WALLJUMP, JUMP, &P::ActionIs<kRising>},

            {SKATE, IDLE, &P::ActionIs<kIdle>},
            {SKATE, SLIDE, &P::ActionIs<kSliding>},
            {SKATE, JUMP, &P::ActionIs<kRising>},
            {SKATE, WALK, &P::IceSkatesNotWorn},
            {SKATE, DEATH, &P::ActionIs<kDead>},
            {SKATE, FLINCH, &P::ActionIs<kFlinching>},

            {DROP, WALLHANG, &P::ActionIs<kWallHang>},
            {DROP, ATTACK, &P::ActionIs<kAttacking>},
            {DROP, IDLE, &P::ActionIs<kIdle, kWalking>},
            {DROP, FLINCH, &P::ActionIs<kFlinching>},
            {DROP, JUMP, &P::ActionIs<kRising>},
            {DROP, DEATH, &P::ActionIs<kDead>},
            {DROP, GROUNDSTOMPING, &P::ActionIs<kGroundStomp>},
            {DROP, HOVER, &P::ActionIs<kHovering>},
            {DROP, SLIDE, &P::ActionIs<kSliding>},
            {DROP, SKATE, &P::ActionIs<kSkating>},

            {JUMP, WALLHANG, &P::ActionIs<kWallHang>},
            {JUMP, FLINCH, &P::ActionIs<kFlinching>},
            {JUMP, ATTACK, &P::ActionIs<kAttacking>},
            {JUMP, IDLE, &P::ActionIs<kIdle, kWalking>},
            {JUMP, DROP, &P::ActionIs<kFalling>},
            {JUMP, DEATH, &P::ActionIs<kDead>},
            {JUMP, GROUNDSTOMPING, &P::ActionIs<kGroundStomp>},
            {JUMP, HOVER, &P::ActionIs<kHovering>},
            {JUMP, SLIDE, &P::ActionIs<kSliding>},
            {JUMP, WALLJUMP, &P::ActionIs<kWallJump>},
            {JUMP, SKATE, &P::ActionIs<kSkating>},

            {SLIDE, RUN, &P::WalksOffIce},
            {SLIDE, IDLE, &P::ActionIs<kIdle>},
            {SLIDE, FLINCH, &P::ActionIs<kFlinching>},
            {SLIDE, DEATH, &P::ActionIs<kDead>},
            {SLIDE, DROP, &P::ActionIs<kFalling>},
            {SLIDE, SKATE, &P::ActionIs<kSkating>},

            {ATTACK, JUMP, &P::ActionIs<kRising>},
            {ATTACK, IDLE, &P::ActionIs<kIdle, kWalking>},
            {ATTACK, DROP, &P::ActionIs<kFalling>},
            // Itself: the next kick starts.
            {ATTACK, ATTACK, &P::SecondKickSet},
            {ATTACK, DEATH, &P::ActionIs<kDead>},
            {ATTACK, FLINCH, &P::ActionIs<kFlinching>},

            {RUN, IDLE, &P::ActionIs<kIdle>},
            {RUN, SLIDE, &P::ActionIs<kSliding>},
            {RUN, JUMP, &P::ActionIs<kRising>},
            {RUN, FLINCH, &P::ActionIs<kFlinching>},
            {RUN, ATTACK, &P::ActionIs<kAttacking>},
            {RUN, DROP, &P::ActionIs<kFalling>},
            {RUN, DEATH, &P::ActionIs<kDead>},
            {RUN, SKATE, &P::ActionIs<kSkating>},
            {RUN, HOVER, &P::ActionIs<kHovering>},
            {RUN, GROUNDSTOMPING, &P::ActionIs<kGroundStomp>},

            {IDLE, WALK, &P::ActionIs<kWalking>},
            {IDLE, JUMP, &P::ActionIs<kRising>},
            {IDLE, FLINCH, &P::ActionIs<kFlinching>},
            {IDLE, ATTACK, &P::ActionIs<kAttacking>},
            {IDLE, DROP, &P::ActionIs<kFalling>},
            {IDLE, DEATH, &P::ActionIs<kDead>},
            {IDLE, SLIDE, &P::ActionIs<kSliding>},
            {IDLE, SKATE, &P::ActionIs<kSkating>},
            {IDLE, HOVER, &P::ActionIs<kHovering>},
            {IDLE, GROUNDSTOMPING, &P::ActionIs<kGroundStomp>},

            {FLINCH, IDLE, &P::ActionIs<kIdle, kWalking>},
            {FLINCH, DEATH, &P::ActionIs<kDead>},

            // Whatever the player does meanwhile.
            {DEATH, RESPAWN, &P::Always, 1.0f},

            {GROUNDSTOMP, IDLE, &P::ActionIs<kIdle>},
            {GROUNDSTOMP, WALK, &P::ActionIs<kWalking>},
            {GROUNDSTOMP, DEATH, &P::ActionIs<kDead>},

            {HOVER, DROP, &P::ActionIs<kFalling>},
            {HOVER, IDLE, &P::ActionIs<kIdle, kWalking>},
            {HOVER, DEATH, &P::ActionIs<kDead>},
            {HOVER, FLINCH, &P::ActionIs<kFlinching>},
            {HOVER, ATTACK, &P::ActionIs<kAttacking>},
            {HOVER, JUMP, &P::ActionIs<kRising>},
            {HOVER, WALLHANG, &P::ActionIs<kWallHang>},

            {GROUNDSTOMPING, DEATH, &P::ActionIs<kDead>},
            {GROUNDSTOMPING, FLINCH, &P::ActionIs<kFlinching>},
            {GROUNDSTOMPING, DROP, &P::ActionIs<kFalling>},
            {GROUNDSTOMPING, GROUNDSTOMP, &P::OnGround},
            {GROUNDSTOMPING, HOVER, &P::ActionIs<kHovering>},
            {GROUNDSTOMPING, JUMP, &P::ActionIs<kRising>},
        },
        IDLE, this);
}

// The player keeps its speed here; only the pose changes.
void PlayerClass::WallHangAnimationEnter(float) {
    // The value stored in animationSpeed matters after this state too: DeathAnimationEnter passes
    // the stored value to SetAnimationSpeed.
    animationSpeed = 20.0f;
    SetCurrentAnimationIndex(kWallHangAnimation, false);
    SetCurrentFrameIndex(0, false);
    Play(true);
    // Only the worn shoe gets the pose. The slide and the stomp use the same kSpecial index on the
    // worn shoe, so the pose goes with the shoe that is worn at this moment.
    ShoeClass& worn = WornShoe();
    worn.SetCurrentAnimationIndex(ShoeClass::kSpecial, false);
    worn.SetCurrentFrameIndex(0, false);
    worn.Play(true);
}

void PlayerClass::WalkAnimationEnter(float) {
    animationSpeed = 20.0f;
    ShowAnimation(*this, kWalkAnimation, 20.0f);
    ShowOnShoes(ShoeClass::kWalk, 20.0f);
}

// The jump and the wall jump look alike.
void PlayerClass::JumpAnimationEnter(float) {
    animationSpeed = 10.0f;
    ShowAnimation(*this, kJumpAnimation, 10.0f);
    ShowOnShoes(ShoeClass::kJump, 10.0f);
}

// The jump pose is held once it is reached.
void PlayerClass::WallJumpAnimationUpdate(float) {
    // Frame 0 is allowed to play; at the first update with a later frame the speed drops to 0,
    // which holds that frame for the player and the worn shoe.
    if (GetCurrentFrameIndex() == 0) return;
    SetAnimationSpeed(0.0f);
    WornShoe().SetAnimationSpeed(0.0f);
}

void PlayerClass::JumpAnimationUpdate(float) {
    if (GetCurrentFrameIndex() != 0) SetAnimationSpeed(0.0f);
    // Each shoe is tested by its own frame, so one that is still at frame 0 keeps playing until it
    // reaches the pose, even if the player is already held.
    for (ShoeClass* shoe : shoes)
        if (shoe->GetCurrentFrameIndex() != 0) shoe->SetAnimationSpeed(0.0f);
}

// The shoes run along from the player's frame.
void PlayerClass::SkateAnimationEnter(float) {
    animationSpeed = 12.0f;
    ShowAnimation(*this, kSkatingRunAnimation, 12.0f);
    // The loop has to follow ShowAnimation, because it copies the frame the player has after the
    // switch to the skating animation. Copying earlier would take a frame of the previous
    // animation.
    for (ShoeClass* shoe : shoes) {
        shoe->SetCurrentAnimationIndex(ShoeClass::kRun, false);
        shoe->SetCurrentFrameIndex(GetCurrentFrameIndex(), false);
        shoe->SetAnimationSpeed(12.0f);
        shoe->Play(true);
    }
}

void PlayerClass::DropAnimationEnter(float) {
    animationSpeed = 13.0f;
    ShowAnimation(*this, kFallAnimation, 13.0f);
    ShowOnShoes(ShoeClass::kDrop, 13.0f);
}

void PlayerClass::SlideAnimationEnter(float) {
    animationSpeed = 20.0f;
    ShowAnimation(*this, kSlidingAnimation, 20.0f);
    ShowAnimation(WornShoe(), ShoeClass::kSpecial, 20.0f);
}

void PlayerClass::SlideAnimationUpdate(float) {
    // Both tests hold from frame 3 on, one written as > 2 and the other as >= 3. The skates are
    // checked separately because their frame can differ from the player's.
    if (GetCurrentFrameIndex() > 2) SetAnimationSpeed(0.0f);
    ShoeClass& ice = GetShoe(kIceSkates);
    if (ice.GetCurrentFrameIndex() >= 3) ice.SetAnimationSpeed(0.0f);
}

void PlayerClass::AttackAnimationEnter(float) {
    animationSpeed = 20.0f;
    ShowAnimation(*this, static_cast<uint32_t>(attackAnimation), 20.0f);
    for (ShoeClass* shoe : shoes) {
        // The shoes' attack animations sit two places lower than the player's: attackAnimation 5
        // selects shoe animation 3. The value has to be at least 2, since a negative result would
        // turn into a huge index in the unsigned cast.
        shoe->SetCurrentAnimationIndex(static_cast<uint32_t>(attackAnimation - 2), false);
        shoe->SetCurrentFrameIndex(0, false);
    }
    PlaceShoes();
    // Uses up the request for another kick. If it stayed set, the ATTACK to ATTACK row would hold
    // again at once and keep restarting the kick at its beginning.
    secondKick = false;
}

void PlayerClass::AttackAnimationUpdate(float) {
    // Frames 0 to 4 change nothing, frames 5 to 8 set kickEnded, and frame 9 closes the combo.
    // Setting kIdle there is what lets the ATTACK to IDLE row fire.
    if (GetCurrentFrameIndex() == 9) {
        actionCode = kIdle;
        attackCombo = 0;
    } else if (GetCurrentFrameIndex() > 4) {
        kickEnded = true;
    }
}

void PlayerClass::RunAnimationEnter(float) {
    SetCurrentAnimationIndex(kRunAnimation, false);
    SetCurrentFrameIndex(0, false);
    Play(true);
    SetAnimationSpeed(runAnimationSpeed);
    ShowOnShoes(ShoeClass::kRun, runAnimationSpeed);
}

void PlayerClass::RunAnimationUpdate(float) {
    // The absolute value gives running left and right the same animation speed: -25 and 25 both
    // count as 25. The base speed is passed in again at every update, so the result does not build
    // up from one frame to the next.
    const float speed = RunAnimationSpeed(std::fabs(GetVelocityNow().x), runAnimationSpeed);
    SetAnimationSpeed(speed);
    SetSpeedOnShoes(speed);
}

// Standing still ends a sprint.
void PlayerClass::IdleAnimationEnter(float) {
    animationSpeed = 8.0f;
    // Takes the force of the shoe worn now, so a value changed during a sprint does not carry over
    // into the next walk.
    moveForce = WornShoe().moveForce;
    GetShoe(kRunning).abilityActive = false;
    ShowAnimation(*this, kIdleAnimation, 8.0f);
    ShowOnShoes(ShoeClass::kIdle, 8.0f);
}

void PlayerClass::FlinchAnimationEnter(float) {
    animationSpeed = 10.0f;
    ShowAnimation(*this, kFallAnimation, 10.0f);
    ShoeClass& worn = WornShoe();
    worn.SetCurrentAnimationIndex(ShoeClass::kDrop, false);
    worn.SetCurrentFrameIndex(0, false);
    worn.Play(true);
}

void PlayerClass::FlinchAnimationUpdate(float) {
    // From frame 3 on a living player is set to kWalking, which satisfies the FLINCH to IDLE row.
    // With no health left the code is not touched, so a kDead set meanwhile survives and leads to
    // DEATH instead.
    if (GetCurrentFrameIndex() > 2 && health > 0.0) actionCode = kWalking;
}

// Leaving the flinch gives the controls back.
void PlayerClass::FlinchAnimationExit(float) {
    Play(false);
    for (ShoeClass* shoe : shoes) shoe->Play(false);
    controlFlags[kMovementLocked] = false;
    controlFlags[kShoeControlsLocked] = false;
    // With the skates on, friction and deceleration are loaded from the shoe again, so that values
    // changed during the flinch do not last. With other shoes both fields stay as they are.
    if (currentShoe == kIceSkates) {
        frictionMultiplier = GetShoe(kIceSkates).frictionMultiplier;
        deceleration = GetShoe(kIceSkates).deceleration;
    }
}

// The animation is not changed: the last one stops at its first frame.
void PlayerClass::DeathAnimationEnter(float) {
    SetCurrentFrameIndex(0, false);
    SetAnimationSpeed(animationSpeed);
    for (ShoeClass* shoe : shoes) {
        shoe->SetCurrentFrameIndex(0, false);
        shoe->SetAnimationSpeed(animationSpeed);
    }
}

// Only raises the flag; the respawn itself is not carried out in this state.
void PlayerClass::RespawnEnter(float) { respawnPending = true; }

// The landing frames of the stomp.
void PlayerClass::GroundStompAnimationEnter(float) {
    SetCurrentAnimationIndex(kGroundStompAnimation, false);
    // Frame 6 is where GroundStompingAnimationUpdate holds the fall, so the landing goes on from
    // the same pose. Starting at 0 would show the fall a second time.
    SetCurrentFrameIndex(6, false);
    SetAnimationSpeed(20.0f);
    Play(true);
    ShoeClass& worn = WornShoe();
    worn.SetCurrentAnimationIndex(ShoeClass::kSpecial, false);
    worn.SetCurrentFrameIndex(6, false);
    worn.SetAnimationSpeed(20.0f);
    worn.Play(true);
}

void PlayerClass::GroundStompAnimationUpdate(float) {
    // Frames 6 to 8 play on, and from frame 9 the pose is held. Clearing inUse then makes
    // StompOver true and lets AirControl work again. The state itself stays until the code becomes
    // kIdle, kWalking or kDead.
    if (GetCurrentFrameIndex() < 9) return;
    SetAnimationSpeed(0.0f);
    ShoeClass& heavy = GetShoe(kHeavy);
    heavy.SetAnimationSpeed(0.0f);
    heavy.inUse = false;
}

void PlayerClass::HoverAnimationEnter(float) {
    ShowAnimation(*this, kFallAnimation, hoverAnimationSpeed);
    ShowOnShoes(ShoeClass::kDrop, hoverAnimationSpeed);
    // HoverAnimationExit ends this sound, so the two calls have to name the same one.
    StartSound(kHoverSound);
}

void PlayerClass::HoverAnimationExit(float) { EndSound(kHoverSound); }

// The falling frames of the stomp, held at frame 6 until the landing.
void PlayerClass::GroundStompingAnimationEnter(float) {
    // The fall plays at twice the landing's speed, 40 against 20, to reach the held frame early.
    ShowAnimation(*this, kGroundStompAnimation, 40.0f);
    ShowAnimation(WornShoe(), ShoeClass::kSpecial, 40.0f);
}

void PlayerClass::GroundStompingAnimationUpdate(float) {
    // Frames 0 to 5 play. From frame 6 the speed is set to 0 at every update until a row such as
    // OnGround leads out.
    if (GetCurrentFrameIndex() < 6) return;
    SetAnimationSpeed(0.0f);
    WornShoe().SetAnimationSpeed(0.0f);
}

// Tests for equality, not for "at least": with runFrame 5, frame 4 fails, frame 5 starts the run,
// and frame 6 would fail again. The cast keeps the comparison signed.
bool PlayerClass::ReachedRunFrame(float) { return static_cast<int32_t>(GetCurrentFrameIndex()) == runFrame; }

bool PlayerClass::IceSkatesNotWorn(float) { return currentShoe != kIceSkates; }

// The shoes are tested as well, so walking with the skates on does not turn a slide into a run.
bool PlayerClass::WalksOffIce(float) { return actionCode == kWalking && currentShoe != kIceSkates; }

// AttackAnimationEnter clears the flag, so one request gives one further kick.
bool PlayerClass::SecondKickSet(float) { return secondKick; }

bool PlayerClass::OnGround(float) { return onGround; }
