/*
 * Drives the boss's movement as a table of states whose handlers set forces, frames and counters,
 * and whose conditions read them back. The idle entries choose the strength and direction of the
 * next jump, the jump entries apply them, and the landing states decide between a meal and another
 * idle. Phase two is entered from "IDLE" alone, and no transition leads back to phase one. The
 * eating and flinching states also step "DamageSM", which answers through actionCode.
 */
#include "game/enemies/Wendle_BunnyBossClass_AiSM_StateMachine.h"

#include "engine/Ludora_CollisionInfo.h"
#include "game/enemies/Wendle_BunnyBossClass.h"
#include "game/player/Wendle_CameraClass.h"
#include "game/Wendle_FindObject.h"
#include "game/base/Wendle_ObjectServices.h"
#include "game/player/Wendle_PlayerClass.h"
#include "physics/Physics_Force.h"

namespace {

constexpr float kStompJumpForce = 1250.0f;
// A landing after a jump at least this strong (the high hop) shakes the camera.
constexpr double kShakingJumpForce = 1190.0;
constexpr int32_t kShakeCycles = 4;

}  // namespace

void BunnyBossClass::BuildAiSM() {
    using namespace BunnyBossAiSM;
    using B = BunnyBossClass;
    // The states stand in the order of the State enum, whose numbers the transitions use, so a new
    // state must go in the same place in both. The last number of a transition is the time the
    // state must have lasted. "IDLE" to "JUMPSTOMP" has none, so at half health it comes before
    // the 0.5 s jump.
    m_aiSM = BuildMachine<B>(
        "AiSM",
        {
            {.name = "LAND", .enter = &B::LandEnter},
            {.name = "FLINCH", .enter = &B::FlinchEnter, .update = &B::UpdateDamageSM},
            {.name = "JUMPSTOMP", .enter = &B::JumpStompEnter},
            {.name = "LANDSTOMP", .enter = &B::LandStompEnter},
            {.name = "IDLE2", .enter = &B::Idle2Enter},
            {.name = "JUMP2", .enter = &B::Jump2Enter, .exit = &B::JumpExit},
            {.name = "LAND2", .enter = &B::Land2Enter},
            {.name = "EAT2", .enter = &B::EatEnter, .update = &B::UpdateDamageSM, .exit = &B::EatExit},
            {.name = "FLINCH2", .enter = &B::FlinchEnter, .update = &B::UpdateDamageSM},
            {.name = "JUMP", .enter = &B::JumpEnter, .exit = &B::JumpExit},
            {.name = "EAT", .enter = &B::EatEnter, .update = &B::UpdateDamageSM, .exit = &B::EatExit},
            {.name = "IDLE", .enter = &B::IdleEnter},
        },
        {
            {LAND, IDLE, &B::CarrotNotNear, 0.1f},
            {LAND, EAT, &B::CarrotNear, 0.1f},
            {FLINCH, IDLE, &B::Always, 1.5f},
            {JUMPSTOMP, LANDSTOMP, &B::Landed},
            {LANDSTOMP, JUMPSTOMP, &B::MoreStomps, 0.1f},
            {LANDSTOMP, IDLE2, &B::StompsDone, 0.5f},
            {IDLE2, JUMP2, &B::Always, 0.2f},
            {JUMP2, LAND2, &B::Landed},
            {LAND2, IDLE2, &B::CarrotNotNear, 0.1f},
            {LAND2, EAT2, &B::CarrotNear, 0.1f},
            {EAT2, IDLE2, &B::Always, 3.5f},
            {EAT2, FLINCH2, &B::JustHit},
            {FLINCH2, IDLE2, &B::Always, 1.5f},
            {JUMP, LAND, &B::Landed},
            {EAT, IDLE, &B::Always, 4.0f},
            {EAT, FLINCH, &B::JustHit},
            {IDLE, JUMP, &B::Always, 0.5f},
            {IDLE, JUMPSTOMP, &B::HalfHealthGone},
        },
        IDLE, this);
}

// ---- Shared steps

void BunnyBossClass::FacePlayer() {
    // Without a player the boss keeps the way it faced.
    if (!player) return;
    // Facing 1 is left, 0 is right; at equal positions the boss faces right.
    const bool left = GetPositionX() > player->GetPositionX();
    facing = left ? 1 : 0;
    SetFlipHorizontal(left);
}

// Unlike the character's gravity step, the fall is not held at a terminal speed.
void BunnyBossClass::StartJump() {
    // "JUMPSTOMP" has no exit handler, so the gravity of one stomp is still acting when the next
    // begins. Clearing first keeps a single gravity force instead of adding one per jump.
    RemoveAllForces();
    AddForce(Core::SmartPointer<Physics2D::Force>(
        LUD_NEW Physics2D::GravityForce(Math::Vector2D(0.0f, -1.0f), static_cast<float>(gravity))));
}

void BunnyBossClass::Impulse(float dt, bool signedByFacing) {
    // A moveForce of 600 becomes -600 when the boss faces left.
    const double x = signedByFacing && facing == 1 ? -moveForce : moveForce;
    ApplyPush(static_cast<float>(x), static_cast<float>(jumpForce), dt);
}

void BunnyBossClass::ShakeCamera() {
    if (CameraClass* camera = FindObject<CameraClass>("Camera")) camera->Shake(kShakeCycles);
    else ReportInTitle("Error BunnyBoss AiSM Land Cam");
}

Ludora::Sprite* BunnyBossClass::FacedCarrot() {
    Ludora::Sprite* carrot = FindObject<Ludora::Sprite>(facing == 1 ? "CarrotL" : "CarrotR");
    if (!carrot) ReportInTitle("ERROR BunnyBoss SM land To Idle carrot");
    return carrot;
}

// ---- Actions

void BunnyBossClass::LandEnter(float dt) {
    (void)dt;
    onGround = true;
    actionCode = kStanding;
}

void BunnyBossClass::FlinchEnter(float dt) {
    (void)dt;
    SetCurrentFrameIndex(kFlinchFrame, false);
}

void BunnyBossClass::JumpStompEnter(float dt) {
    // Both forces must be set before Impulse reads them; a moveForce of 0 sends the boss straight
    // up.
    jumpForce = kStompJumpForce;
    moveForce = 0.0;
    StartJump();
    FacePlayer();
    Impulse(dt, false);
    // Counts 1, 2, 3 over the stomps. The landing checks send it up again at 1 and 2 and on to
    // "IDLE2" at 3.
    jumpCounter += 1;
    actionCode = kJumping;
    onGround = false;
}

void BunnyBossClass::LandStompEnter(float dt) {
    (void)dt;
    onGround = true;
    ShakeCamera();
}

void BunnyBossClass::Idle2Enter(float dt) {
    (void)dt;
    // Restored on every visit, since a high hop leaves 1250 and 400 behind.
    jumpForce = 950.0;
    moveForce = 700.0;
    actionCode = kStanding;
    // Brings the record level with the health, so that an old difference is not taken for a new
    // hit when "DamageSM" next runs.
    recordedHealth = static_cast<float>(health);
    SetCurrentFrameIndex(kStandFrame, false);
    FacePlayer();
}

// Every third hop of phase two is a high one.
void BunnyBossClass::Jump2Enter(float dt) {
    StartJump();
    // The stomps leave the counter at 3, so the first hop is already high: it goes to -1, then to
    // 0 below. The next two hops raise it to 1 and 2, and the one after is high again.
    if (jumpCounter >= 2) {
        jumpCounter = -1;
        jumpForce = kStompJumpForce;
        moveForce = 400.0;
    }
    Impulse(dt, true);
    jumpCounter += 1;
    actionCode = kJumping;
    onGround = false;
}

void BunnyBossClass::Land2Enter(float dt) {
    (void)dt;
    onGround = true;
    // jumpForce still holds the strength of the hop just made, because "IDLE2" resets it only
    // later: 1250 shakes the camera, 950 does not.
    if (jumpForce >= kShakingJumpForce) ShakeCamera();
}

void BunnyBossClass::EatEnter(float dt) {
    (void)dt;
    SetCurrentFrameIndex(kEatFrame, false);
}

void BunnyBossClass::JumpEnter(float dt) {
    StartJump();
    Impulse(dt, true);
    onGround = false;
    actionCode = kJumping;
}

void BunnyBossClass::IdleEnter(float dt) {
    (void)dt;
    recordedHealth = static_cast<float>(health);
    // Also clears kJustHit after a flinch; left standing, that code would end a meal as soon as it
    // was tested.
    actionCode = kStanding;
    SetCurrentFrameIndex(kStandFrame, false);
    jumpForce = 1100.0;
    moveForce = 600.0;
    FacePlayer();
}

// A standing boss has no gravity force.
void BunnyBossClass::JumpExit(float dt) {
    (void)dt;
    // Dropping both the force and the velocity stops the boss where it landed, with no slide from
    // the sideways push.
    RemoveAllForces();
    SetVelocity(Math::Vector2D(0.0f, 0.0f));
}

// However the meal ends, the carrot is used up.
void BunnyBossClass::EatExit(float dt) {
    (void)dt;
    SetCurrentFrameIndex(kStandFrame, false);
    // No eating handler turns the boss, so this is the same carrot that CarrotNear accepted. Once
    // hidden it fails the visibility test there and cannot be eaten again.
    if (Ludora::Sprite* carrot = FacedCarrot()) carrot->SetVisible(false);
    recordedHealth = static_cast<float>(health);
}

// The only place that steps "DamageSM". Between meals and flinches it rests in whatever state it
// had reached.
void BunnyBossClass::UpdateDamageSM(float dt) { m_damageSM->Update(dt); }

// ---- Conditions

bool BunnyBossClass::Always(float dt) {
    (void)dt;
    return true;
}

bool BunnyBossClass::Landed(float dt) {
    (void)dt;
    return GetCollisionInfo().IsCollidedWithSpriteLineSegment(kGroundId);
}

// Only the carrot of the faced side counts, wherever it stands: one behind the boss is near too.
bool BunnyBossClass::CarrotNear(float dt) {
    (void)dt;
    Ludora::Sprite* carrot = FacedCarrot();
    // A missing or hidden carrot counts as not near, so the landing goes on to idle and the fight
    // continues.
    if (!carrot || !carrot->GetVisible()) return false;
    // Measured along the faced direction: facing left at 500, a carrot at 400 gives 100, within a
    // reach of 150, while one at 300 gives 200 and is too far.
    const float d = facing == 1 ? GetPositionX() - carrot->GetPositionX() : carrot->GetPositionX() - GetPositionX();
    return d < carrotReach;
}

bool BunnyBossClass::CarrotNotNear(float dt) { return !CarrotNear(dt); }

bool BunnyBossClass::JustHit(float dt) {
    (void)dt;
    // Set when "DamageSM" leaves "HIT", so the flinch begins after the hit frame has been shown,
    // not at the kick itself.
    return actionCode == kJustHit;
}

bool BunnyBossClass::MoreStomps(float dt) {
    (void)dt;
    // The exact opposite of StompsDone, so a landing has one way on, after 0.1 s or 0.5 s.
    return jumpCounter <= 2;
}

bool BunnyBossClass::StompsDone(float dt) {
    (void)dt;
    return jumpCounter > 2;
}

bool BunnyBossClass::HalfHealthGone(float dt) {
    (void)dt;
    // Includes exactly half: with a maximum of 10, a health of 5 is enough.
    return health <= maxHealth * 0.5;
}
