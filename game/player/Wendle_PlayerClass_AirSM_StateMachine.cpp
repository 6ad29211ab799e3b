/*
 * Moves the airborne player through a table of states: conditions, many of them tests of
 * actionCode, choose the state, and its enter, update and exit methods set velocity, push the
 * player and play sounds. MOVE is the hub, where AirControl steers and writes kFalling or kRising
 * back into actionCode, which the animation machine reads too. The wall moves need the jetstream
 * shoes and the stomp the heavy ones, so a change of shoes ends them.
 */
#include "game/player/Wendle_PlayerClass_AirSM_StateMachine.h"

#include "game/player/Wendle_FeatherParticleSystemClass.h"
#include "game/Wendle_FindObject.h"
#include "game/base/Wendle_ObjectServices.h"
#include "game/player/Wendle_PlayerClass.h"
#include "game/player/Wendle_ShoeClass.h"

namespace {

constexpr float kWallHangFall = -1.0f;
constexpr float kWallJumpSpeed = 40.0f;
constexpr float kStompExtraFall = 15.0f;

}  // namespace

void PlayerClass::BuildAirSM() {
    using namespace AirSM;
    using P = PlayerClass;
    // The state rows carry no enum value, so their order has to match AirSM::State. FLINCH and
    // DEATH have no row leading out and last until the machine is reset. WALLJUMP goes back to
    // MOVE after 0.1 seconds, or earlier if the jetstream shoes come off.
    m_airSM = BuildMachine<P>(
        "AirSM",
        {
            {.name = "ATTACK"},
            {.name = "FLINCH", .update = &P::AirFlinchUpdate},
            {.name = "WALLHANG", .enter = &P::WallHangEnter, .update = &P::WallHangUpdate, .exit = &P::WallHangExit},
            {.name = "AIRJUMP", .enter = &P::AirJump},
            {.name = "WALLJUMP", .enter = &P::WallJump, .update = &P::WallJumpUpdate},
            {.name = "MOVE", .update = &P::AirControl},
            {.name = "DEATH"},
            {.name = "GROUNDSTOMP", .enter = &P::GroundStompEnter, .update = &P::GroundStompUpdate,
             .exit = &P::GroundStompExit},
        },
        {
            {ATTACK, MOVE, &P::ActionIs<kWalking>},
            {ATTACK, ATTACK, &P::Never},
            {ATTACK, FLINCH, &P::ActionIs<kFlinching>},
            {WALLHANG, MOVE, &P::LeavesWall},
            {WALLHANG, WALLJUMP, &P::ActionIs<kWallJump>},
            {WALLHANG, MOVE, &P::WallHangDropped},
            {WALLHANG, FLINCH, &P::ActionIs<kFlinching>},
            // One frame.
            {AIRJUMP, MOVE, &P::Always},
            {AIRJUMP, FLINCH, &P::ActionIs<kFlinching>},
            {AIRJUMP, AIRJUMP, &P::Never},
            {WALLJUMP, MOVE, &P::Always, 0.1f},
            {WALLJUMP, WALLHANG, &P::TouchesWall},
            {WALLJUMP, FLINCH, &P::ActionIs<kFlinching>},
            {WALLJUMP, MOVE, &P::JetstreamNotWorn},
            {MOVE, ATTACK, &P::ActionIs<kAttacking>},
            {MOVE, WALLHANG, &P::ActionIs<kWallHang>},
            {MOVE, AIRJUMP, &P::CanJumpNow},
            {MOVE, FLINCH, &P::ActionIs<kFlinching>},
            {MOVE, GROUNDSTOMP, &P::ActionIs<kGroundStomp>},
            {MOVE, WALLJUMP, &P::ActionIs<kWallJump>},
            {MOVE, DEATH, &P::ActionIs<kDead>},
            {GROUNDSTOMP, MOVE, &P::StompOver},
        },
        MOVE, this);
}

// Pushed every frame until the player lands.
void PlayerClass::AirFlinchUpdate(float dt) { ApplyPush(static_cast<float>(knockback), 0.0f, dt); }

void PlayerClass::WallHangEnter(float) { StartSound(kWallHangSound); }

void PlayerClass::WallHangUpdate(float) { SetVelocityXY(GetVelocityNow().x, kWallHangFall); }

void PlayerClass::WallHangExit(float) { EndSound(kWallHangSound); }

void PlayerClass::AirJump(float dt) {
    onGround = false;
    // Clearing the vertical speed first keeps an earlier fall or rise from weakening or
    // strengthening the jump.
    SetVelocityXY(GetVelocityNow().x, 0.0f);
    ApplyPush(0.0f, static_cast<float>(jumpForce), dt);
    jumpsUsed += 1;
    GetShoe(kWinged).abilityActive = false;
    if (currentShoe == kWinged) {
        if (const FeatherParticleSystemClass* feathers = FindObject<FeatherParticleSystemClass>("FeatherParticleSystem"))
            LaunchBurst(*feathers, GetPosition(), GetLayer());
    }
    StartSound(kAirJumpSound);
}

// The facing turns away from the wall, so the following updates push away from it.
void PlayerClass::WallJump(float dt) {
    ShoeClass& jetstream = GetShoe(kJetstream);
    SetVelocityXY(0.0f, 0.0f);
    ApplyPush(0.0f, static_cast<float>(jetstream.abilityValue), dt);
    jetstream.Drain(0.2f);
    // A facing of 1 becomes 0, and WallJumpUpdate then holds x at +40; a facing of 0 becomes 1 and
    // gives -40.
    facing = facing == 0 ? 1 : 0;
    if (currentShoe == kJetstream) ShowJetstream();
    StartSound(kJumpSound);
}

void PlayerClass::WallJumpUpdate(float) {
    SetVelocityXY(facing == 0 ? kWallJumpSpeed : -kWallJumpSpeed, GetVelocityNow().y);
}

void PlayerClass::AirControl(float dt) {
    // Returning here keeps kFlinching, or the code set for a stomp, from being overwritten with
    // kFalling or kRising below before the transitions have read it.
    if (actionCode == kFlinching || GetShoe(kHeavy).inUse) return;
    MoveInput(dt);
    const Math::Vector2D v = GetVelocityNow();
    // Speeds from -1 to 5 keep the previous code, so y = 3 near the top of a jump changes nothing.
    if (v.y < -1.0f) actionCode = kFalling;
    else if (v.y > 5.0f) actionCode = kRising;
    // Fast in the air the player glides: no friction, and the arrows steer the velocity directly.
    airGlide = v.x > 30.0f || v.x < -30.0f;
    frictionMultiplier = airGlide ? 1.0 : WornShoe().frictionMultiplier;
}

// GroundStompExit has to add back the same amount, or the limit would drift with each stomp: -20
// becomes -35 and then -20 again.
void PlayerClass::GroundStompEnter(float) { terminalFallSpeed -= kStompExtraFall; }

void PlayerClass::GroundStompUpdate(float) { SetVelocityXY(0.0f, static_cast<float>(terminalFallSpeed)); }

void PlayerClass::GroundStompExit(float) { terminalFallSpeed += kStompExtraFall; }

// This condition also acts: when contact is lost it sets kWalking, which lets the animation
// machine leave its own WALLHANG for IDLE.
bool PlayerClass::LeavesWall(float) {
    if (SideContact()) return false;
    actionCode = kWalking;
    return true;
}

bool PlayerClass::WallHangDropped(float) {
    return currentShoe != kJetstream || !GetShoe(kJetstream).abilityActive;
}

bool PlayerClass::TouchesWall(float) { return SideContact(); }

bool PlayerClass::JetstreamNotWorn(float) { return currentShoe != kJetstream; }

// The heavy shoes' inUse is cleared by GroundStompAnimationUpdate once the landing has been shown;
// taking the shoes off ends the stomp as well.
bool PlayerClass::StompOver(float) { return !(GetShoe(kHeavy).inUse && currentShoe == kHeavy); }
