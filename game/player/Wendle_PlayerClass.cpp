/*
 * Runs the player's frame: gravity and friction first, then the platform machine, stamina, keys,
 * the shoe machine, sprinting and blinking, with the animation machine last. The steps pass values
 * on through shared fields such as `actionCode`, `currentShoe`, `controlFlags` and `moveForce`, so
 * their order decides what a later step sees. OnStart has to fill `shoes` before the frame can
 * run, and OnEnd empties it again; a null first entry stands for a player that has not started.
 * Dying, flinching and respawning come from outside and work by changing the same fields, which
 * the next update then acts on.
 */
#include "game/player/Wendle_PlayerClass.h"

#include <cmath>

#include "collision/Collision_DynamicObject.h"
#include "core/Core_ClassRegistry.h"
#include "engine/Ludora_Layer.h"
#include "engine/Ludora_Sound.h"
#include "engine/Ludora_Text.h"
#include "game/base/Wendle_BuilderClasses.h"
#include "game/player/Wendle_CameraClass.h"
#include "game/player/Wendle_Cap.h"
#include "game/player/Wendle_DeathParticleSystemClass.h"
#include "game/Wendle_FindObject.h"
#include "game/player/Wendle_JetstreamParticleSystemClass.h"
#include "game/player/Wendle_LineClass.h"
#include "game/base/Wendle_ObjectServices.h"
#include "game/player/Wendle_ShoeClass.h"
#include "game/Wendle_Wendle.h"
#include "platform/Input_Keyboard.h"

LUD_REGISTER_CLASS(PlayerClass, "PlayerClass");
WENDLE_SPRITE_CLASS(PlayerClass, "PlayerClass");

namespace {

// What each shoe gives the player, by shoe index.
struct ShoeValues {
    const char* name;
    double maxStamina, moveForce, jumpForce, gravity, friction, abilityValue;
    int32_t maxJumps;
    double deceleration;
};
// The rows stand in the order of the Shoe enum, because FindShoes uses the row number as the shoe
// index. The meaning of `abilityValue` depends on the shoe: for the running shoes it is the move
// force of a sprint, 300 against the usual 200. The ice skates can have a move force of 0 because
// MoveInput sets their velocity directly.
constexpr ShoeValues kShoes[PlayerClass::kShoeCount] = {
    {"RunningShoes", 2, 200, 1600, 50, 0.93, 300, 1, 1.75},
    {"JetstreamShoes", 2, 200, 2000, 50, 0.93, 1600, 1, 1.75},
    {"HeavyShoes", 2, 200, 1600, 75, 0.93, 0, 1, 1.75},
    {"IceSkates", 2, 0, 1600, 50, 1.0, 1.0, 1, 0.1},
    {"WingedShoes", 2, 200, 1600, 50, 0.93, 0, 2, 1.75},
};

struct SoundFile {
    const char* file;
    const char* name;
};
// The rows must keep the order of SoundIndex: LoadSounds stores row i in `sounds[i]`, and
// StartSound and EndSound index that array by the enum.
constexpr SoundFile kSounds[PlayerClass::kSoundCount] = {
    {"Jump.ogg", "Jump"},       {"AirJump.ogg", "AirJump"},   {"GroundStomping.ogg", "GroundStomping"},
    {"GroundStomp.ogg", "GroundStomp"}, {"Hover.ogg", "Hover"}, {"Landing.ogg", "Landing"},
    {"ShoeSwitch.ogg", "ShoeSwitch"}, {"Slide.ogg", "Slide"}, {"WallHang.ogg", "WallHang"},
};

// The shoe change keys, in the order they are tested in a frame.
struct ChangeKey {
    int32_t key;
    int32_t shoe;
};
// With the heavy shoes on and everything unlocked, A and W pressed in one frame run ChangeShoe
// twice and end on the winged shoes.
constexpr ChangeKey kChangeKeys[] = {
    {PlayerClass::kKeyA, PlayerClass::kRunning},   {PlayerClass::kKeyS, PlayerClass::kJetstream},
    {PlayerClass::kKeyD, PlayerClass::kIceSkates}, {PlayerClass::kKeyQ, PlayerClass::kHeavy},
    {PlayerClass::kKeyW, PlayerClass::kWinged},
};

constexpr float kShoeRadius = 22.0f;
constexpr float kShoeAngle = 4.712389f;  // straight below the centre

const Input::Keyboard* Keys() { return Input::Keyboard::GetInstance(); }
// Without a keyboard instance this and Pressed answer false, so callers need no test of their own.
bool Held(int32_t key) { return Keys() && Keys()->IsPressed(key); }
bool Pressed(int32_t key) { return Keys() && Keys()->IsTriggered(key); }

// Takes null, since the sprites come from lookups by name and a level may lack them.
void SetFrameOf(Ludora::Sprite* sprite, uint32_t frame) {
    if (sprite) sprite->SetCurrentFrameIndex(frame, false);
}

}  // namespace

PlayerClass::PlayerClass() { BuildMachines(); }

PlayerClass::PlayerClass(const std::vector<Ludora::SpriteAnimationPtr>& animations) : CharacterClass(animations) {
    BuildMachines();
}

// Each machine is cloned to work on this player, not on the one copied from. Fields not named
// here, such as `shoes` and `sounds`, take their default values, so a copy needs its own OnStart
// before it can play.
PlayerClass::PlayerClass(const PlayerClass& other)
    : CharacterClass(other),
      m_platformSM(CloneMachine(other.m_platformSM, this)),
      m_groundSM(CloneMachine(other.m_groundSM, this)),
      m_airSM(CloneMachine(other.m_airSM, this)),
      m_shoeSM(CloneMachine(other.m_shoeSM, this)),
      m_animationSM(CloneMachine(other.m_animationSM, this)),
      m_flickerSM(CloneMachine(other.m_flickerSM, this)) {}

// Lets the machines go in the reverse of their build order, while the player they work on still
// exists.
PlayerClass::~PlayerClass() {
    m_flickerSM.Reset();
    m_animationSM.Reset();
    m_shoeSM.Reset();
    m_airSM.Reset();
    m_groundSM.Reset();
    m_platformSM.Reset();
}

PlayerClass* PlayerClass::Clone() const { return LUD_NEW PlayerClass(*this); }

void PlayerClass::BuildMachines() {
    BuildPlatformSM();
    BuildGroundSM();
    BuildAirSM();
    BuildShoeSM();
    BuildAnimationSM();
    BuildFlickerSM();
}

// Load reads the machines back in this same order. A machine added to one list has to be added at
// the same place in the other, or the data is read out of step.
void PlayerClass::Save(Core::File& file) {
    CharacterClass::Save(file);
    for (const MachinePtr<PlayerClass>* machine :
         {&m_platformSM, &m_groundSM, &m_airSM, &m_shoeSM, &m_animationSM, &m_flickerSM})
        (*machine)->Save(file);
}

void PlayerClass::Load(Core::File& file) {
    CharacterClass::Load(file);
    for (const MachinePtr<PlayerClass>* machine :
         {&m_platformSM, &m_groundSM, &m_airSM, &m_shoeSM, &m_animationSM, &m_flickerSM})
        (*machine)->Load(file);
}

// ---- Start and end ----------------------------------------------------------------------------

// What the start and a respawn both put back: the player standing idle, unhurt, with nothing locked.
void PlayerClass::ResetToStanding() {
    onGround = true;
    actionCode = kIdle;
    facing = 0;
    airGlide = false;
    invulnerable = false;
    jumpsUsed = 0;
    maxJumps = 1;
    SetCurrentAnimationIndex(kIdleAnimation, false);
    contactDamage = 100.0;
    attackCombo = 0;
    terminalFallSpeed = -45.0;
    shoeRadius = kShoeRadius;
    shoeAngle = kShoeAngle;
    // Computed from the radius and the angle, so it has to follow both assignments.
    ResetShoeOffset();
    scale = 1.0f;
    // This clears `kStarted` too; OnStart sets it again near its end, while ResetForRespawn leaves
    // it false.
    controlFlags.fill(false);
    respawnPending = false;
}

void PlayerClass::OnStart() {
    ResetToStanding();
    currentShoe = kRunning;
    SetAnimationSpeed(20.0f);
    flinchTimer = 0.0;
    runFrame = 4;
    invulnerabilityTime = 0.0;
    animationSpeed = 20.0f;
    kickEnded = false;
    secondKick = false;
    runAnimationSpeed = 10.0f;
    hoverAnimationSpeed = 50.0f;
    frictionMultiplier = 0.9;
    jumpForce = 1600.0;
    moveForce = 200.0;
    gravity = 50.0;
    deceleration = 1.75;
    iceSlideSpeed = 20.0;
    iceTopSpeed = 25.0;
    knockback = 0.0;
    const Wendle* game = GetWendle();
    // Without the game object the jump key falls back to 0, the up arrow.
    jumpKey = game ? game->jumpKey : 0;
    jetstreamParticles = FindObject<JetstreamParticleSystemClass>("JetstreamParticleSystem");
    // The shoes must be found first: ShowOnlyShoe goes through all five pointers, and
    // SetUpShoePoof reads the worn shoe's position.
    FindShoes();
    ShowOnlyShoe(kRunning);
    ShowHudOfShoe(kRunning);
    LoadSounds();
    SetUpShoePoof();
    health = 1000.0;
    maxHealth = 1000.0;
    SetScale(scale, scale);
    if (Collision2D::DynamicObject* collision = GetCollisionObject()) {
        collision->SetCanCollid(kGroupWorld, true);
        collision->SetCanCollid(kGroupSheep, true);
        collision->SetCanCollid(kGroupCharacters, true);
        collision->SetZCollision(kGroupCharacters);
    }
    SetZOrder(0.1f);
    paused = false;
    frozen = false;
    savedVelocity = Math::Vector2D(0.0f, 0.0f);
    controlFlags[kStarted] = true;
    // Has to come after FindShoes, which locks every shoe.
    ApplyUnlocks();
}

// A shoe the level lacks is replaced by one of the player's own that is never drawn, so the rest of
// the player's logic can count on five shoes.
void PlayerClass::FindShoes() {
    m_standInShoes.clear();
    for (int32_t i = 0; i < kShoeCount; ++i) {
        const ShoeValues& values = kShoes[i];
        ShoeClass* shoe = FindObject<ShoeClass>(values.name);
        if (!shoe) {
            m_standInShoes.emplace_back(LUD_NEW ShoeClass(std::vector<Ludora::SpriteAnimationPtr>()));
            shoe = m_standInShoes.back().Get();
        }
        shoes[static_cast<size_t>(i)] = shoe;
        shoe->maxStamina = values.maxStamina;
        shoe->moveForce = values.moveForce;
        shoe->jumpForce = values.jumpForce;
        shoe->gravity = values.gravity;
        shoe->frictionMultiplier = values.friction;
        shoe->abilityValue = values.abilityValue;
        shoe->maxJumps = values.maxJumps;
        shoe->deceleration = values.deceleration;
        shoe->stamina = shoe->maxStamina;
        // Locked until ApplyUnlocks runs at the end of the start.
        shoe->unlocked = false;
        shoe->abilityActive = false;
        shoe->SetPosition(GetPositionX() + shoeOffset.x * scale, GetPositionY() + scale * shoeOffset.y);
        shoe->SetScale(scale, scale);
        shoe->inUse = false;
        if (shoe->GetLayer()) Mount(shoe);
    }
}

void PlayerClass::LoadSounds() {
    for (int32_t i = 0; i < kSoundCount; ++i)
        sounds[static_cast<size_t>(i)] = AddLayerSound(GetLayer(), kSounds[i].file, kSounds[i].name, 1.0f, 1.0f);
}

void PlayerClass::SetUpShoePoof() {
    shoePoof = FindObject<Ludora::Sprite>("ShoePoof");
    if (!shoePoof) return;
    shoePoof->SetVisible(false);
    shoePoof->Play(false);
    shoePoof->SetZOrder(0.3f);
    shoePoof->SetScale(0.7f, 0.7f);
    shoePoof->SetPosition(WornShoe().GetPosition());
    shoePoof->SetPositionY(shoePoof->GetPositionY() - 5.0f);
    Mount(shoePoof);
}

// The result has bit i set for shoe i. In level 3 it is 1 + 2 + 8 = 11: running, jetstream and ice
// skates. The heavy shoes (4) join in level 4, and levels 5 to 7 give all five.
uint32_t PlayerClass::UnlockedShoes(int32_t currentLevel, int32_t levelsUnlocked) {
    // The shoes unlocked once the first n levels are reached, in the order the levels bring them.
    static constexpr uint32_t kByLevel[] = {
        1u << kRunning,
        1u << kRunning,
        (1u << kRunning) | (1u << kJetstream),
        (1u << kRunning) | (1u << kJetstream) | (1u << kIceSkates),
        (1u << kRunning) | (1u << kJetstream) | (1u << kIceSkates) | (1u << kHeavy),
        0x1Fu,
        0x1Fu,
        0x1Fu,
    };
    // In the menu hub the unlocked levels decide; in a level its own number does.
    const int32_t n = currentLevel == 0 ? levelsUnlocked : currentLevel;
    // A number below 0 or above 7 unlocks nothing, not even the running shoes; the test also keeps
    // the index inside the table of eight.
    return n >= 0 && n <= 7 ? kByLevel[n] : 0u;
}

void PlayerClass::ApplyUnlocks() {
    const Wendle* game = GetWendle();
    // Without the game object both numbers are 0, which leaves just the running shoes unlocked.
    const uint32_t unlocked = UnlockedShoes(game ? game->currentLevel : 0, game ? game->levelsUnlocked : 0);
    for (int32_t i = 0; i < kShoeCount; ++i) GetShoe(i).unlocked = (unlocked >> i) & 1u;
}

void PlayerClass::OnEnd() {
    shoes.fill(nullptr);
    sounds.fill(nullptr);
    m_standInShoes.clear();
    shoePoof = nullptr;
    jetstreamParticles = nullptr;
}

// ---- Operations other objects call --------------------------------------------------------------

void PlayerClass::PlayerSetDead() {
    if (actionCode == kDead) return;
    actionCode = kDead;
    controlFlags[kMovementLocked] = true;
    controlFlags[kShoeControlsLocked] = true;
    controlFlags[kFrictionOff] = false;
    TakeRunningFrictionWhileOnIce();
    // From now on Update leaves out input, stamina and the shoe machine, and runs just gravity,
    // friction and the animation machine.
    health = 0.0;
    if (shoes[0]) WornShoe().SetVisible(false);
    HideJetstream();
    SetVisible(false);
    if (Collision2D::DynamicObject* collision = GetCollisionObject()) collision->SetCollisionType(0);
    if (const DeathParticleSystemClass* burst = FindObject<DeathParticleSystemClass>("DeathParticleSystem"))
        LaunchBurst(*burst, GetPosition(), GetLayer());
    if (Cap* cap = FindObject<Cap>("Cap")) cap->flying = true;
    else ReportInTitle("Error PlayerSetDead Cap");
    if (CameraClass* camera = FindObject<CameraClass>("Camera")) camera->Freeze();
    else ReportInTitle("Error PlayerSetDead Camera");
}

// Neither `invulnerable` nor the action is tested here, so a call during an earlier flinch starts
// the 1.5 seconds again. Update counts `flinchTimer` up and ends the invulnerability; the two
// locks set here are not lifted by that.
void PlayerClass::Flinch(bool fromRight) {
    flinchTimer = 0.0;
    invulnerable = true;
    invulnerabilityTime = 1.5;
    actionCode = kFlinching;
    controlFlags[kMovementLocked] = true;
    controlFlags[kShoeControlsLocked] = true;
    controlFlags[kFrictionOff] = false;
    TakeRunningFrictionWhileOnIce();
    // Negative is to the left: a hit from the right pushes the player left.
    knockback = fromRight ? -150.0 : 150.0;
}

void PlayerClass::ResetForRespawn() {
    ResetToStanding();
    health = maxHealth;
    SetVisible(true);
    if (shoes[0]) {
        // ResetToStanding has just put the jump count back to 1, but the worn shoe is kept.
        // Without these lines a player respawning in the winged shoes would have one jump instead
        // of two.
        const ShoeClass& worn = WornShoe();
        gravity = worn.gravity;
        deceleration = worn.deceleration;
        maxJumps = worn.maxJumps;
        frictionMultiplier = worn.frictionMultiplier;
        for (ShoeClass* shoe : shoes) {
            shoe->stamina = shoe->maxStamina;
            shoe->SetScale(1.0f, 1.0f);
        }
        // Uses the offset and scale that ResetToStanding restored, and the position the player has
        // been given by now.
        PlaceShoes();
    }
}

void PlayerClass::ResetStateMachines(float dt) {
    for (const MachinePtr<PlayerClass>* machine : {&m_platformSM, &m_groundSM, &m_airSM, &m_shoeSM, &m_animationSM})
        (*machine)->Reset(dt);
}

// The angle is added to `shoeAngle` without changing it, so repeated calls do not add up. A
// quarter turn (pi / 2) gives an offset of about (22, 0), to the right of the centre.
void PlayerClass::PlaceShoeAtAngle(float angle) {
    shoeOffset = Math::Vector2D(std::cos(shoeAngle + angle) * shoeRadius, std::sin(shoeAngle + angle) * shoeRadius);
    if (!shoes[0]) return;
    ShoeClass& worn = WornShoe();
    worn.SetPosition(GetPositionX() + scale * shoeOffset.x, GetPositionY() + scale * shoeOffset.y);
    worn.SetScale(scale, scale);
}

// Tests for null, so it also works before the start.
void PlayerClass::DeactivateShoeAbilities() {
    for (ShoeClass* shoe : shoes)
        if (shoe) shoe->abilityActive = false;
}

// ---- The frame -----------------------------------------------------------------------------------

void PlayerClass::Update(float dt) {
    if (paused) {
        // Freeze must run once per pause: a second run would save the zero velocity over the real
        // one.
        if (!frozen) Freeze();
        return;
    }
    // Nothing below works without the start's shoes (a player that has not started).
    if (!shoes[0]) return;
    // Unfreeze overwrites the velocity, so it comes before gravity and friction.
    if (frozen) Unfreeze();
    if (!controlFlags[kGravityOff]) ApplyGravity();
    if (!controlFlags[kFrictionOff]) ApplyFriction();
    // The exact comparison works because PlayerSetDead stores exactly 0.0.
    if (health != 0.0) {
        m_platformSM->Update(dt);
        RegenerateStamina(dt);
        // Keys are read before the shoe machine and Sprint run, so an ability key takes effect in
        // the same frame.
        ShoeInput();
        m_shoeSM->Update(dt);
        Sprint(dt);
        m_flickerSM->Update(dt);
        UpdateStaminaBars();
        SetFlipHorizontal(facing != 0);
        for (ShoeClass* shoe : shoes) shoe->SetFlipHorizontal(facing != 0);
        if (invulnerable) {
            flinchTimer += dt;
            if (flinchTimer >= invulnerabilityTime) {
                invulnerable = false;
                flinchTimer = 0.0;
                invulnerabilityTime = 0.0;
            }
        }
        // ShowShoePoof starts the puff at frame 0; past frame 15 it is stopped and hidden until
        // the next shoe change.
        if (shoePoof && shoePoof->GetCurrentFrameIndex() > 15) {
            shoePoof->SetAnimationSpeed(0.0f);
            shoePoof->SetVisible(false);
        }
        if (Ludora::Text* display = FindObject<Ludora::Text>("StateDisplay"))
            display->SetText("State" + Core::ToString(GetShoe(kHeavy).inUse));
    }
    // Outside the health test, so the animation machine goes on running for a dead player.
    m_animationSM->Update(dt);
}

void PlayerClass::Freeze() {
    GetVelocity(savedVelocity);
    SetVelocityXY(0.0f, 0.0f);
    RemoveAllForces();
    SetAnimationSpeed(0.0f);
    SetSpeedOnShoes(0.0f);
    frozen = true;
}

void PlayerClass::Unfreeze() {
    SetVelocity(savedVelocity);
    savedVelocity = Math::Vector2D(0.0f, 0.0f);
    // The speed put back is the `animationSpeed` field, not the one in force when the pause began.
    SetAnimationSpeed(animationSpeed);
    for (ShoeClass* shoe : shoes) {
        shoe->SetAnimationSpeed(animationSpeed);
        // Puts the shoes on the player's current frame, so that the overlay and the body go on in
        // step.
        shoe->SetCurrentFrameIndex(GetCurrentFrameIndex(), false);
    }
    frozen = false;
}

// Returns whether a walking key was taken. Left wins when both keys are held.
bool PlayerClass::MoveInput(double dt) {
    if (controlFlags[kMovementLocked]) return false;
    const bool left = Held(kKeyLeft);
    if (!left && !Held(kKeyRight)) return false;
    const float sign = left ? -1.0f : 1.0f;
    const Math::Vector2D v = GetVelocityNow();
    if (currentShoe == kIceSkates) {
        const float top = static_cast<float>(iceTopSpeed);
        // Skates faster than the top speed in the held direction are not slowed. With a top of 25,
        // moving right at 30 and holding right keeps 30, while holding left turns to -25 at once
        // on the ground. In the air the speed changes by 1 a call.
        if (sign * v.x <= top) {
            if (onGround) {
                SetVelocityXY(sign * top, v.y);
                actionCode = kSkating;
            } else {
                SetVelocityXY(v.x + sign, v.y);
            }
        }
    } else {
        // The glide branch changes the velocity by `deceleration` at each call, whatever the frame
        // time; the push takes `dt` into account.
        if (!airGlide) ApplyPush(sign * static_cast<float>(moveForce), 0.0f, static_cast<float>(dt));
        else SetVelocityXY(v.x + sign * static_cast<float>(deceleration), v.y);
        // In the air the action is left alone, so walking input does not replace rising, falling
        // or hovering.
        if (onGround) actionCode = kWalking;
    }
    facing = left ? 1 : 0;
    return true;
}

// Asks for a fresh key press, so holding the key does not jump again. The jump is not counted
// here: with the winged shoes' limit of 2, a second jump is allowed while `jumpsUsed` is 1.
bool PlayerClass::CanJump() {
    if (controlFlags[kMovementLocked] || actionCode == kGroundStomp || jumpsUsed >= maxJumps) return false;
    return JumpKeyPressed();
}

// Shoes recover at different rates. For a frame of 0.03 s, a shoe not worn is given 0.01, worn
// running shoes or ice skates 0.03, and worn heavy or winged shoes 0.015, the worn ones just while
// not in use. Worn jetstream shoes recover at the full rate, but on the ground only.
void PlayerClass::RegenerateStamina(float dt) {
    for (int32_t i = 0; i < kShoeCount; ++i) {
        ShoeClass& shoe = GetShoe(i);
        if (i != currentShoe) {
            shoe.Regenerate(dt / 3.0f);
        } else if (i == kRunning || i == kIceSkates) {
            if (!shoe.inUse) shoe.Regenerate(dt);
        } else if (i == kJetstream) {
            if (actionCode != kWallHang && onGround) shoe.Regenerate(dt);
        } else if (!shoe.inUse) {
            shoe.Regenerate(dt * 0.5f);
        }
    }
}

void PlayerClass::ShoeInput() {
    if (!controlFlags[kShoeControlsLocked]) {
        // A later key of the same frame changes again.
        for (const ChangeKey& change : kChangeKeys)
            if (Pressed(change.key) && GetShoe(change.shoe).unlocked && change.shoe != currentShoe)
                ChangeShoe(change.shoe);
        // Taken after the change keys, so the ability key acts on the shoe just put on.
        ShoeClass& worn = WornShoe();
        ShoeClass& ice = GetShoe(kIceSkates);
        bool requested = false;
        // These two shoes react to the key being held; the others need a new press, so holding the
        // key through a change does not set off their ability.
        if (currentShoe == kRunning || currentShoe == kJetstream) {
            if (Held(kKeyLeftShift)) {
                worn.abilityActive = true;
                ice.abilityActive = true;
                requested = true;
            }
        } else if (currentShoe == kIceSkates) {
            if (Pressed(kKeyLeftShift)) {
                ice.abilityActive = true;
                requested = true;
            }
        } else if (Pressed(kKeyLeftShift)) {
            worn.abilityActive = true;
            ice.abilityActive = true;
            requested = true;
        }
        // An ability lasts while the key stays down, even for the shoes that need a press to
        // begin. Letting go ends all abilities and takes the move force back from a sprint's 300
        // to the worn shoe's own.
        if (!requested && !Held(kKeyLeftShift)) {
            DeactivateShoeAbilities();
            moveForce = worn.moveForce;
        }
    }
    // Comes after the keys and outside the lock test, so a shoe with no stamina ends the step
    // inactive even with the key held or the controls locked.
    for (ShoeClass* shoe : shoes)
        if (shoe->stamina <= 0.0) shoe->abilityActive = false;
}

// Changes the index, the display, the sound and the puff; gravity, friction and the number of
// jumps are not set here.
void PlayerClass::ChangeShoe(int32_t index) {
    currentShoe = index;
    ShowOnlyShoe(index);
    ShowHudOfShoe(index);
    StartSound(kShoeSwitchSound);
    ShowShoePoof();
}

// Works on the running shoes whichever shoe is worn. Since a held key keeps their ability active
// through a change, a sprint begun in them carries on in the next shoe.
void PlayerClass::Sprint(float dt) {
    ShoeClass& running = GetShoe(kRunning);
    const float vx = GetVelocityNow().x;
    // Cleared first, so it is true just after a frame that spent stamina; RegenerateStamina reads
    // it to hold back recovery.
    running.inUse = false;
    if (running.stamina > 0.0 && running.abilityActive && onGround && vx != 0.0f) {
        moveForce = running.abilityValue;
        running.Drain(dt);
        running.inUse = true;
    }
    if (running.stamina <= 0.0) {
        moveForce = WornShoe().moveForce;
        running.abilityActive = false;
    }
    // Ends a sprint carried over to another shoe once the player is slow: after a change at speed
    // 40 it lasts until the speed is within 15 either way.
    if (vx >= -15.0f && vx <= 15.0f && running.abilityActive && currentShoe != kRunning) {
        moveForce = WornShoe().moveForce;
        running.Drain(dt);
        running.inUse = true;
        running.abilityActive = false;
    }
}

// The bar's width is the spent part: with 1.5 of 2 stamina left it is 0.5 / 2 = 0.25. Bars the
// level lacks are skipped.
void PlayerClass::UpdateStaminaBars() {
    for (int32_t i = 0; i < kShoeCount; ++i) {
        LineClass* bar = FindObject<LineClass>(kShoeHud[i].emptyBar);
        if (!bar) continue;
        const ShoeClass& shoe = GetShoe(i);
        // A shoe without stamina to spend shows its bar used up.
        bar->SetScaleX(shoe.maxStamina > 0.0 ? (shoe.maxStamina - shoe.stamina) / shoe.maxStamina : 1.0);
    }
}

void PlayerClass::ShowShoePoof() {
    if (!shoePoof) return;
    shoePoof->SetCurrentFrameIndex(0, false);
    shoePoof->SetAnimationSpeed(80.0f);
    shoePoof->SetVisible(true);
    shoePoof->Play(true);
}

// ---- Shared small steps ---------------------------------------------------------------------------

Math::Vector2D PlayerClass::GetVelocityNow() const {
    Math::Vector2D velocity;
    GetVelocity(velocity);
    return velocity;
}

void PlayerClass::StartSound(int32_t sound) { PlayFromStart(sounds[static_cast<size_t>(sound)]); }

void PlayerClass::EndSound(int32_t sound) { StopSound(sounds[static_cast<size_t>(sound)]); }

void PlayerClass::ShowOnlyShoe(int32_t index) {
    for (ShoeClass* shoe : shoes) shoe->SetVisible(false);
    GetShoe(index).SetVisible(true);
}

// The worn shoe's icon, and its bar marked with frame 1.
void PlayerClass::ShowHudOfShoe(int32_t index) {
    for (const ShoeHud& hud : kShoeHud)
        if (Ludora::Sprite* icon = FindObject<Ludora::Sprite>(hud.icon)) icon->SetVisible(false);
    if (Ludora::Sprite* icon = FindObject<Ludora::Sprite>(kShoeHud[index].icon)) icon->SetVisible(true);
    for (const ShoeHud& hud : kShoeHud) SetFrameOf(FindObject<Ludora::Sprite>(hud.bar), 0);
    SetFrameOf(FindObject<Ludora::Sprite>(kShoeHud[index].bar), 1);
}

// Moves all five shoes, not just the worn one as PlaceShoeAtAngle does, so a hidden shoe is in
// place when it is put on.
void PlayerClass::PlaceShoes() {
    for (ShoeClass* shoe : shoes)
        shoe->SetPosition(GetPositionX() + shoeOffset.x * scale, GetPositionY() + shoeOffset.y * scale);
}

// With the standing radius and angle the cosine is about 0 and the sine -1, which gives (0, -22).
void PlayerClass::ResetShoeOffset() {
    shoeOffset = Math::Vector2D(std::cos(shoeAngle) * shoeRadius, std::sin(shoeAngle) * shoeRadius);
}

// A `jumpKey` other than 0 or 1 gives false here and in JumpKeyPressed, so no key jumps.
bool PlayerClass::JumpKeyHeld() const {
    if (jumpKey == 0) return Held(kKeyUp);
    if (jumpKey == 1) return Held(kKeySpace);
    return false;
}

bool PlayerClass::JumpKeyPressed() const {
    if (jumpKey == 0) return Pressed(kKeyUp);
    if (jumpKey == 1) return Pressed(kKeySpace);
    return false;
}

// Ice has no grip to flinch or die on: the running shoes' friction and deceleration stand in.
void PlayerClass::TakeRunningFrictionWhileOnIce() {
    if (currentShoe != kIceSkates || !shoes[0]) return;
    frictionMultiplier = GetShoe(kRunning).frictionMultiplier;
    deceleration = GetShoe(kRunning).deceleration;
}

void PlayerClass::ShowJetstream() {
    if (!jetstreamParticles) return;
    // The jet does not recycle its particles, so it needs a restart before it can show a new run.
    jetstreamParticles->Reset();
    jetstreamParticles->SetVisible(true);
}

void PlayerClass::HideJetstream() {
    if (jetstreamParticles) jetstreamParticles->SetVisible(false);
}

// Does not store the speed in `animationSpeed`. A caller must set that field as well if the speed
// is to come back after a pause.
void PlayerClass::ShowAnimation(Ludora::Sprite& sprite, uint32_t animation, float speed) {
    sprite.SetCurrentAnimationIndex(animation, false);
    sprite.SetCurrentFrameIndex(0, false);
    sprite.SetAnimationSpeed(speed);
    sprite.Play(true);
}

// Hidden shoes are animated too, so a shoe put on halfway through is already in step with the
// player.
void PlayerClass::ShowOnShoes(uint32_t animation, float speed) {
    for (ShoeClass* shoe : shoes) ShowAnimation(*shoe, animation, speed);
}

void PlayerClass::SetSpeedOnShoes(float speed) {
    for (ShoeClass* shoe : shoes) shoe->SetAnimationSpeed(speed);
}

bool PlayerClass::LineOrSpriteLine(uint32_t id) const {
    const Ludora::CollisionInfo info = GetCollisionInfo();
    return info.IsCollidedWithLineSegment(id) || info.IsCollidedWithSpriteLineSegment(id);
}

// Ground is geometry with user id 0 (tops), segments or circles. Crate tops (id 12) are left out on
// purpose: the platform machine lands on them by a transition of its own, which a ground stomp does
// not take.
bool PlayerClass::TouchesGround() const {
    const Ludora::CollisionInfo info = GetCollisionInfo();
    return info.IsCollidedWithLineSegment(0) || info.IsCollidedWithSpriteLineSegment(0) ||
           info.IsCollidedWithCircle(0) || info.IsCollidedWithSpriteCircle(0);
}

// Walls are segments with user id 1 or 2.
bool PlayerClass::SideContact() const { return LineOrSpriteLine(1) || LineOrSpriteLine(2); }

// A parabola with its lowest point at speed 20, plus a jump of 70 from speed 40 on. With a base of
// 10, speed 20 gives 10, 35 gives 225 / 30 + 10 = 17.5, and 50 gives 30 + 10 + 70 = 110. Speeds
// below 20 raise the result again: 5 gives 17.5 as well.
float PlayerClass::RunAnimationSpeed(float speed, float base) {
    const float d = speed - 20.0f;
    return d * d / 30.0f + base + (speed >= 40.0f ? 70.0f : 0.0f);
}
