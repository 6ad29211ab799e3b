/*
 * Builds the ground machine, which starts in MOVE, and defines its hooks. They share actionCode:
 * movement, shoe abilities and the combo write it, and most transitions read it. The platform
 * machine updates this one only while the player is grounded and resets it on take-off, so a hook
 * that clears onGround also hands control to the air machine.
 */
#include "game/player/Wendle_PlayerClass_GroundSM_StateMachine.h"

#include "game/player/Wendle_PlayerClass.h"
#include "game/player/Wendle_ShoeClass.h"

void PlayerClass::BuildGroundSM() {
    using namespace GroundSM;
    using P = PlayerClass;
    m_groundSM = BuildMachine<P>(
        "GroundSM",
        {
            {.name = "ATTACK", .enter = &P::KickComboStep, .exit = &P::GroundAttackExit},
            {.name = "SLIDE", .enter = &P::SlideEnter, .update = &P::SlideUpdate, .exit = &P::SlideExit},
            {.name = "JUMP", .enter = &P::GroundJump},
            {.name = "MOVE", .enter = &P::GroundMoveEnter, .update = &P::GroundMoveUpdate},
            {.name = "FLINCH", .enter = &P::GroundFlinchEnter},
            {.name = "DEATH"},
        },
        {
            {ATTACK, MOVE, &P::ActionIs<kIdle, kWalking>},
            {ATTACK, ATTACK, &P::Never},
            {ATTACK, FLINCH, &P::FlinchEndsCombo},
            {ATTACK, JUMP, &P::CanJumpNow},
            {SLIDE, MOVE, &P::SlideEnds},
            {SLIDE, FLINCH, &P::ActionIs<kFlinching>},
            {JUMP, MOVE, &P::ActionIs<kWalking>},
            {MOVE, JUMP, &P::CanJumpNow},
            {MOVE, ATTACK, &P::Never},
            {MOVE, SLIDE, &P::ActionIs<kSliding>},
            {MOVE, FLINCH, &P::ActionIs<kFlinching>},
            {MOVE, DEATH, &P::ActionIs<kDead>},
            {FLINCH, MOVE, &P::ActionIs<kIdle, kWalking>},
        },
        MOVE, this);
}

// The player's own logic never starts a kick; the animation machine plays it once another part does.
void PlayerClass::KickComboStep(float) {
    // Picks the kick by attackCombo and then counts it: 0 plays kick 1, 1 plays kick 2, 2 plays
    // kick 1 again. At 3 no animation is chosen; kIdle lets ATTACK go to MOVE, whose enter hook
    // sets the count back to 0.
    switch (attackCombo) {
    case 0:
        attackAnimation = kKick1Animation;
        shoeOffset = Math::Vector2D(0.0f, -112.0f);
        break;
    case 1:
        attackAnimation = kKick2Animation;
        // Facing 0 is right, so the shoe is shifted 70 towards the side the player faces.
        shoeOffset = Math::Vector2D(facing == 0 ? 70.0f : -70.0f, -50.0f);
        secondKick = true;
        break;
    case 2:
        secondKick = true;
        attackAnimation = kKick1Animation;
        shoeOffset = Math::Vector2D(0.0f, -112.0f);
        break;
    default:
        actionCode = kIdle;  // the combo is over
        break;
    }
    attackCombo += 1;
    kickEnded = false;
}

void PlayerClass::GroundAttackExit(float) {
    shoeOffset = Math::Vector2D(0.0f, -148.0f);
    PlaceShoes();
}

void PlayerClass::SlideEnter(float) { StartSound(kSlideSound); }

void PlayerClass::SlideUpdate(float) {
    SetVelocity(GetVelocityNow());
    // Set again on each update; PlatformAirEnter clears it as well as SlideExit, so taking off in
    // mid-slide also ends it.
    controlFlags[kFrictionOff] = true;
}

void PlayerClass::SlideExit(float) {
    controlFlags[kFrictionOff] = false;
    EndSound(kSlideSound);
}

void PlayerClass::GroundJump(float dt) {
    // Makes LeftGround true, so the platform machine changes to AIR without waiting out the delay
    // for lost contact.
    onGround = false;
    // The old vertical speed is dropped before the push, so it neither adds to the jump nor
    // weakens it.
    SetVelocityXY(GetVelocityNow().x, 0.0f);
    ApplyPush(0.0f, static_cast<float>(jumpForce), dt);
    jumpsUsed += 1;
    if (currentShoe == kJetstream) ShowJetstream();
    StartSound(kJumpSound);
}

void PlayerClass::GroundMoveEnter(float) {
    attackCombo = 0;
    terminalFallSpeed = -45.0;
}

// A stomp in progress neither stops the player nor reads the arrows.
void PlayerClass::GroundMoveUpdate(float dt) {
    // Returning before actionCode is written matters at health 0: the kDead set on landing stays,
    // and MOVE can go to DEATH.
    if (health == 0.0 || GetShoe(kHeavy).inUse) return;
    actionCode = kIdle;
    MoveInput(dt);
}

void PlayerClass::GroundFlinchEnter(float dt) {
    onGround = false;
    ApplyPush(0.0f, 1000.0f, dt);
}

bool PlayerClass::FlinchEndsCombo(float) {
    if (actionCode != kFlinching) return false;
    // This condition has a side effect: a flinch breaks the combo, and the next one starts from
    // the first kick.
    attackCombo = 0;
    return true;
}

bool PlayerClass::SlideEnds(float) {
    return actionCode == kIdle || actionCode == kWalking || !GetShoe(kIceSkates).unlocked ||
           currentShoe != kIceSkates;
}
