#pragma once
// PlayerClass: the character the person at the keyboard steers. It always wears one of five shoes,
// drawn as an overlay on its feet, which decide its jump force, gravity, friction, deceleration,
// number of jumps and special ability, each ability paid for from that shoe's stamina. Its behaviour
// runs on six state machines driven from its update: where it is (ground or air), what it does on
// the ground, in the air, with the worn shoe, which animation it shows, and its blinking while it
// cannot be hurt. Other objects kill it, make it flinch, respawn it and read and write its values
// directly.

#include <array>
#include <cstdint>
#include <vector>

#include "game/base/Wendle_CharacterClass.h"
#include "game/base/Wendle_MachineBuilder.h"
#include "game/Wendle_PlayerFacts.h"
#include "math/Math_Vector2D.h"

namespace Ludora {
class Sound;
}
class JetstreamParticleSystemClass;
class ShoeClass;

class PlayerClass : public CharacterClass, public PlayerFacts {
    LUD_CLASS(PlayerClass)
public:
    // Shoe indices, used for the shoes array, the worn shoe and the shoe machine.
    enum Shoe : int32_t { kRunning = 0, kJetstream = 1, kHeavy = 2, kIceSkates = 3, kWinged = 4 };
    static constexpr int32_t kShoeCount = 5;
    // The heads-up display's objects of each shoe, by index: its icon, its stamina bar and the line
    // that shows the bar's spent part.
    struct ShoeHud {
        const char* icon;
        const char* bar;
        const char* emptyBar;
    };
    static constexpr ShoeHud kShoeHud[kShoeCount] = {
        {"RunningIcon", "RunningStamina", "RunningStaminaEmpty"},
        {"JetstreamIcon", "JetstreamStamina", "JetstreamStaminaEmpty"},
        {"HeavyIcon", "HeavyStamina", "HeavyStaminaEmpty"},
        {"IceSkateIcon", "IceSkateStamina", "IceSkateStaminaEmpty"},
        {"WingedIcon", "WingedStamina", "WingedStaminaEmpty"},
    };

    // Action codes: what the player is doing.
    enum Action : int32_t {
        kIdle = 0,
        kWalking = 1,
        kRising = 2,
        kFalling = 3,
        kAttacking = 4,
        kFlinching = 5,
        kDead = 6,
        kWallHang = 8,
        kWallJump = 9,
        kSkating = 10,
        kSliding = 11,
        kHovering = 12,
        kGroundStomp = 13,
    };

    // The player's animations, in the order the level gives them.
    enum Animation : uint32_t {
        kIdleAnimation,
        kWalkAnimation,
        kRunAnimation,
        kJumpAnimation,
        kFallAnimation,
        kWallHangAnimation,
        kDeathAnimation,
        kKick1Animation,
        kKick2Animation,
        kSlidingAnimation,
        kSkatingRunAnimation,
        kGroundStompAnimation,
    };

    // Control flags.
    enum ControlFlag : int32_t {
        kFrictionOff = 0,
        kGravityOff = 1,
        kMovementLocked = 2,  // no walking and no jumping
        kSpareFlag = 3,  // read by nothing
        kShoeControlsLocked = 4,  // no shoe change and no ability key
        kStarted = 5,  // set at start; read by nothing
    };
    static constexpr int32_t kControlFlagCount = 6;

    // The sound table.
    enum SoundIndex : int32_t {
        kJumpSound,
        kAirJumpSound,
        kGroundStompingSound,
        kGroundStompSound,
        kHoverSound,
        kLandingSound,
        kShoeSwitchSound,
        kSlideSound,
        kWallHangSound,
    };
    static constexpr int32_t kSoundCount = 9;

    // Engine key indices.
    enum Key : int32_t {
        kKeySpace = 27,
        kKeyLeft = 32,
        kKeyUp = 33,
        kKeyRight = 34,
        kKeyA = 53,
        kKeyD = 56,
        kKeyQ = 69,
        kKeyS = 71,
        kKeyW = 75,
        kKeyLeftShift = 131,
    };

    PlayerClass();
    explicit PlayerClass(const std::vector<Ludora::SpriteAnimationPtr>& animations);
    // The character's sprite and the six machines (state and timers included), working for the copy.
    PlayerClass(const PlayerClass& other);
    ~PlayerClass() override;

    PlayerClass* Clone() const override;
    // The sprite, then the six machines in construction order; no player value is stored.
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    void OnStart() override;
    void OnEnd() override;
    void Update(float dt) override;

    double GetPlayerHealth() const override { return health; }
    bool IsPlayerOnGround() const override { return onGround; }
    Ludora::GameObject& GetPlayerObject() override { return *this; }

    // Kills the player: hides it and its shoe, launches the death burst, sets the cap flying and
    // freezes the camera. A dead player is not killed again.
    void PlayerSetDead();
    // Starts a flinch, knocked away from the side it was hit on.
    void Flinch(bool fromRight);
    bool IsRespawnPending() const { return respawnPending; }
    // Restores the player after the level has put it back at a checkpoint. The worn shoe's gravity,
    // deceleration, jumps and friction come back; the move and jump forces stay as they are.
    void ResetForRespawn();
    // Every machine but the flicker back to its initial state.
    void ResetStateMachines(float dt);
    // Places the worn shoe around the player's centre at angle (radians) past straight down.
    void PlaceShoeAtAngle(float angle);
    void DeactivateShoeAbilities();

    // Steps of the update, called by the machines too.
    bool MoveInput(double dt);
    bool CanJump();
    void RegenerateStamina(float dt);
    void ShoeInput();
    void Sprint(float dt);
    void UpdateStaminaBars();
    void Freeze();
    void Unfreeze();
    void ShowShoePoof();

    ShoeClass& WornShoe() const { return *shoes[static_cast<size_t>(currentShoe)]; }
    ShoeClass& GetShoe(int32_t index) const { return *shoes[static_cast<size_t>(index)]; }
    // The shoes unlocked by the game's level number and unlocked levels, one bit per shoe index.
    static uint32_t UnlockedShoes(int32_t currentLevel, int32_t levelsUnlocked);
    // The run animation's speed at horizontal speed |vx| = speed.
    static float RunAnimationSpeed(float speed, float base);

    const MachinePtr<PlayerClass>& GetPlatformSM() const { return m_platformSM; }
    const MachinePtr<PlayerClass>& GetGroundSM() const { return m_groundSM; }
    const MachinePtr<PlayerClass>& GetAirSM() const { return m_airSM; }
    const MachinePtr<PlayerClass>& GetShoeSM() const { return m_shoeSM; }
    const MachinePtr<PlayerClass>& GetAnimationSM() const { return m_animationSM; }
    const MachinePtr<PlayerClass>& GetFlickerSM() const { return m_flickerSM; }

    int32_t attackCombo = 0;
    int32_t currentShoe = kRunning;
    int32_t runFrame = 0;        // walk frame at which walking turns into running
    double iceSlideSpeed = 0.0;  // horizontal speed from which ice skates slide
    double iceTopSpeed = 0.0;    // horizontal speed the walking input sets on ice skates
    bool airGlide = false;       // fast in the air: walking input steers the velocity directly
    std::array<ShoeClass*, kShoeCount> shoes{};  // the level's shoes, by index; never null after the start
    int32_t attackAnimation = 0;
    bool respawnPending = false;
    double flinchTimer = 0.0;
    double invulnerabilityTime = 0.0;
    double knockback = 0.0;  // horizontal push while flinching in the air
    bool kickEnded = false;
    bool secondKick = false;
    Math::Vector2D shoeOffset;  // of the shoe overlay from the player's position, before scaling
    int32_t jumpKey = 0;        // 0 the up arrow, 1 the space bar
    float shoeRadius = 0.0f;
    float shoeAngle = 0.0f;
    JetstreamParticleSystemClass* jetstreamParticles = nullptr;
    float runAnimationSpeed = 0.0f;
    float hoverAnimationSpeed = 0.0f;
    Ludora::Sprite* shoePoof = nullptr;
    std::array<bool, kControlFlagCount> controlFlags{};
    std::array<Ludora::Sound*, kSoundCount> sounds{};

private:
    void BuildMachines();
    void BuildPlatformSM();
    void BuildGroundSM();
    void BuildAirSM();
    void BuildShoeSM();
    void BuildAnimationSM();
    void BuildFlickerSM();

    // Start steps.
    void ResetToStanding();
    void FindShoes();
    void LoadSounds();
    void SetUpShoePoof();
    void ApplyUnlocks();

    // Shared small steps.
    Math::Vector2D GetVelocityNow() const;
    void SetVelocityXY(float x, float y) { SetVelocity(Math::Vector2D(x, y)); }
    void StartSound(int32_t sound);
    void EndSound(int32_t sound);
    void ShowOnlyShoe(int32_t index);
    void ShowHudOfShoe(int32_t index);
    void ChangeShoe(int32_t index);
    void PlaceShoes();
    void ResetShoeOffset();
    bool JumpKeyHeld() const;
    bool JumpKeyPressed() const;
    void TakeRunningFrictionWhileOnIce();
    void ShowJetstream();
    void HideJetstream();
    // Animation helpers: show animation a at speed s on the player, on the worn shoe, on every shoe.
    static void ShowAnimation(Ludora::Sprite& sprite, uint32_t animation, float speed);
    void ShowOnShoes(uint32_t animation, float speed);
    void SetSpeedOnShoes(float speed);

    // Collision questions.
    bool LineOrSpriteLine(uint32_t id) const;
    bool TouchesGround() const;
    bool SideContact() const;

    // PlatformSM.
    void PlatformAirEnter(float dt);
    void PlatformAirUpdate(float dt);
    void PlatformAirExit(float dt);
    void PlatformGroundEnter(float dt);
    void PlatformGroundUpdate(float dt);
    bool Lands(float dt);
    bool LandsOnCrate(float dt);
    bool LeftGround(float dt);
    bool LostGroundContact(float dt);

    // GroundSM.
    void KickComboStep(float dt);
    void GroundAttackExit(float dt);
    void SlideEnter(float dt);
    void SlideUpdate(float dt);
    void SlideExit(float dt);
    void GroundJump(float dt);
    void GroundMoveEnter(float dt);
    void GroundMoveUpdate(float dt);
    void GroundFlinchEnter(float dt);
    bool FlinchEndsCombo(float dt);
    bool SlideEnds(float dt);

    // AirSM.
    void AirFlinchUpdate(float dt);
    void WallHangEnter(float dt);
    void WallHangUpdate(float dt);
    void WallHangExit(float dt);
    void AirJump(float dt);
    void WallJump(float dt);
    void WallJumpUpdate(float dt);
    void AirControl(float dt);
    void GroundStompEnter(float dt);
    void GroundStompUpdate(float dt);
    void GroundStompExit(float dt);
    bool LeavesWall(float dt);
    bool WallHangDropped(float dt);
    bool TouchesWall(float dt);
    bool JetstreamNotWorn(float dt);
    bool StompOver(float dt);

    // ShoeSM.
    void TakeShoeValues(float dt);
    void TakeIceSkateValues(float dt);
    void Hover(float dt);
    void WallHang(float dt);
    void Slide(float dt);
    void GroundStomp(float dt);
    void HeavyExit(float dt);
    template <int32_t S>
    bool ShoeIs(float) {
        return currentShoe == S;
    }

    // AnimationSM.
    void WallHangAnimationEnter(float dt);
    void WalkAnimationEnter(float dt);
    void JumpAnimationEnter(float dt);
    void WallJumpAnimationUpdate(float dt);
    void SkateAnimationEnter(float dt);
    void DropAnimationEnter(float dt);
    void JumpAnimationUpdate(float dt);
    void SlideAnimationEnter(float dt);
    void SlideAnimationUpdate(float dt);
    void AttackAnimationEnter(float dt);
    void AttackAnimationUpdate(float dt);
    void RunAnimationEnter(float dt);
    void RunAnimationUpdate(float dt);
    void IdleAnimationEnter(float dt);
    void FlinchAnimationEnter(float dt);
    void FlinchAnimationUpdate(float dt);
    void FlinchAnimationExit(float dt);
    void DeathAnimationEnter(float dt);
    void RespawnEnter(float dt);
    void GroundStompAnimationEnter(float dt);
    void GroundStompAnimationUpdate(float dt);
    void HoverAnimationEnter(float dt);
    void HoverAnimationExit(float dt);
    void GroundStompingAnimationEnter(float dt);
    void GroundStompingAnimationUpdate(float dt);
    bool ReachedRunFrame(float dt);
    bool IceSkatesNotWorn(float dt);
    bool WalksOffIce(float dt);
    bool SecondKickSet(float dt);
    bool OnGround(float dt);

    // FlickerSM.
    void HideBlink(float dt);
    void ShowBlink(float dt);
    bool Blinks(float dt);

    // Conditions shared by several machines.
    template <int32_t... Codes>
    bool ActionIs(float) {
        return ((actionCode == Codes) || ...);
    }
    bool CanJumpNow(float) { return CanJump(); }
    bool Always(float) { return true; }
    bool Never(float) { return false; }

    MachinePtr<PlayerClass> m_platformSM;
    MachinePtr<PlayerClass> m_groundSM;
    MachinePtr<PlayerClass> m_airSM;
    MachinePtr<PlayerClass> m_shoeSM;
    MachinePtr<PlayerClass> m_animationSM;
    MachinePtr<PlayerClass> m_flickerSM;
    // Shoes of the player's own for those the level lacks: never shown, never in a layer.
    std::vector<Core::SmartPointer<ShoeClass>> m_standInShoes;
};
