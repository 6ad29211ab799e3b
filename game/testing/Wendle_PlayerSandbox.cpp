/*
 * Builds a small test level in code and runs the game in it, so that tests can drive the player on
 * a floor with a wall and a raised step. The row functions describe the objects, SandboxLevel
 * joins them with the caller's extra rows into a level table, and PlayerSandbox gives that table
 * to a GameHarness and steps it. Construction has a fixed order: one step builds the level, then
 * the game's settings are written, then a second step starts the objects that read them. While the
 * default level class is in use, a player marked for respawn is put back at the start and counted.
 * The getters look objects up by name on each call and throw when one is missing.
 */
#include "game/testing/Wendle_PlayerSandbox.h"

#include <stdexcept>

#include "collision/Collision_DynamicObject.h"
#include "core/Core_ClassRegistry.h"
#include "engine/Ludora_Level.h"
#include "game/Wendle_FindObject.h"

namespace WendleTesting {

namespace {

// Height of the player's middle at the start, for respawns and for PlaceOnFloor. It is measured
// from the floor's top, so it does not suit the step. The resting height is not assumed to equal
// it: PlaceOnFloor reads that into m_standingY after some frames.
constexpr float kStartY = PlayerSandbox::kFloorTop + 37.0f;

// The sandbox's level: what the game's levels do around the player. A player marked for respawn is
// put back at the start with the camera, and a frame later it is reset.
class PlayerSandboxLevel : public Ludora::Level {
    // A respawn takes two updates. The first moves the player, counts the respawn and sets
    // m_resetNextFrame; the second sees that flag before it looks at IsRespawnPending, resets the
    // player and returns. A mark still standing on the second update is therefore not counted
    // again.
    LUD_CLASS(PlayerSandboxLevel)
public:
    void Update(float dt) override {
        PlayerClass* player = FindObject<PlayerClass>("Player");
        // Without a player the flag keeps its value, so a reset that is due waits until a player
        // is found.
        if (!player) return;
        if (m_resetNextFrame) {
            m_resetNextFrame = false;
            player->ResetForRespawn();
            player->ResetStateMachines(dt);
            return;
        }
        if (!player->IsRespawnPending()) return;
        const Math::Point2D start(PlayerSandbox::kStartX, kStartY);
        player->SetVelocity(Math::Vector2D(0.0f, 0.0f));
        // Old and new position are set alike, so the leap back to the start does not remain as a
        // difference between them.
        player->SetOldPosition(start);
        player->SetPosition(start);
        player->SetVisible(true);
        player->WornShoe().SetVisible(true);
        // Type 1 is what the player's row in Layer1Rows gives it at first, so the player comes
        // back with the collision type it started with.
        if (Collision2D::DynamicObject* collision = player->GetCollisionObject()) collision->SetCollisionType(1);
        if (CameraClass* camera = FindObject<CameraClass>("Camera")) {
            // Placed before it is unfrozen, so the camera takes up again from the start and not
            // from where the player was lost.
            camera->SetPosition(start);
            camera->Unfreeze();
        }
        ++respawns;
        m_resetNextFrame = true;
    }

    // Public because PlayerSandbox::GetRespawnCount reads it from outside. It counts moves back to
    // the start, each one update ahead of its reset.
    int respawns = 0;

private:
    bool m_resetNextFrame = false;
};

// The same string is the default levelClass in SandboxLevel's table; the two have to change
// together.
LUD_REGISTER_CLASS(PlayerSandboxLevel, "PlayerSandboxLevel");

constexpr CanCollideList kPlayerCanCollide{{0, 1, 0, 0}, 2};

// The step's platforms are built by this too, so they share the floor's type id and the name
// "LargePlatform"; only the builder and the position tell them apart.
ObjectRow Platform(const char* builder, float x, float y) {
    return {.builder = builder, .form = BuilderForm::A, .typeId = 45, .name = "LargePlatform", .x = x, .y = y,
            .z = -0.3f, .collisionType = 1};
}

// The block's middle lies 10 west of kWallEastFace, which puts its east face on that constant.
ObjectRow WallBlock(float y) {
    // Frame 0: the face towards the start (east) carries the hangable id.
    return {.builder = "CreatePlayerSandbox_VerticalPlatform", .form = BuilderForm::A, .typeId = 94,
            .name = "VerticalPlatform", .x = PlayerSandbox::kWallEastFace - 10.0f, .y = y, .z = -0.3f,
            .collisionType = 1};
}

// All the shoes start at one place, the player's x and 22 below its middle: 37 - 22 = 15 above the
// floor's top.
ObjectRow Shoe(const char* builder, int32_t typeId, const char* name) {
    return {.builder = builder, .form = BuilderForm::B, .className = "ShoeClass", .typeId = typeId, .name = name,
            .x = PlayerSandbox::kStartX, .y = kStartY - 22.0f, .z = 0.2f, .loop = true};
}

ObjectRow Effect(const char* builder, const char* className, const char* name, const char* texture, uint32_t count,
                 float x) {
    return {.builder = builder, .form = BuilderForm::E, .className = className, .name = name, .x = x, .y = 800.0f,
            .particle = {.texture = texture, .count = count}};
}

// One flag sets three fields: a hidden sprite is invisible, playing and scaled to 0.3, a shown one
// is visible, not playing and at full size. The five icons are hidden and can therefore share one
// position.
ObjectRow HudSprite(const char* builder, int32_t typeId, const char* name, float x, float y, bool hidden) {
    return {.builder = builder, .form = BuilderForm::B, .typeId = typeId, .name = name, .x = x, .y = y,
            .play = hidden, .loop = true, .visible = !hidden, .scale = hidden ? Math::Vector2D(0.3f, 0.3f)
                                                                               : Math::Vector2D(1.0f, 1.0f)};
}

// The y has to match that of the stamina sprite it belongs to, such as 325 for both RunningStamina
// and RunningStaminaEmpty.
ObjectRow EmptyBar(const char* builder, const char* name, float y) {
    return {.builder = builder, .form = BuilderForm::B, .className = "LineClass", .typeId = 24, .name = name,
            .x = -334.0f, .y = y, .z = 0.1f, .play = true, .loop = true};
}

std::vector<ObjectRow> Layer1Rows() {
    std::vector<ObjectRow> rows;
    // The floor: large platforms 223 apart, tops at kFloorTop, from x -1220 to kFloorRightEdge.
    for (int i = 0; i < 11; ++i) rows.push_back(Platform("CreatePlayerSandbox_LargePlatform", -1100.0f + 223.0f * i, 0.0f));
    // The wall: a column of blocks standing on the floor.
    for (int i = 0; i < 6; ++i) rows.push_back(WallBlock(50.0f + 74.0f * i));
    // The step: two platforms with tops at kStepTop, ending over nothing.
    rows.push_back(Platform("CreatePlayerSandbox_Step", 1300.0f, PlayerSandbox::kStepTop - 10.0f));
    // 1523 is 1300 + 223, the same spacing as the floor's platforms.
    rows.push_back(Platform("CreatePlayerSandbox_Step", 1523.0f, PlayerSandbox::kStepTop - 10.0f));
    rows.push_back({.builder = "CreatePlayerSandbox_Player", .form = BuilderForm::A, .className = "PlayerClass",
                    .typeId = 38, .name = "Player", .x = PlayerSandbox::kStartX, .y = kStartY, .z = -1.0f,
                    .loop = true, .collisionType = 1, .thickness = 8.0f, .canCollide = kPlayerCanCollide,
                    .updateOnIdle = true, .mass = 1.0f});
    // The cap, and the poof after it, wait at x -1500, beyond the floor's left end at -1220.
    rows.push_back({.builder = "CreatePlayerSandbox_Cap", .form = BuilderForm::B, .className = "Cap", .typeId = 58,
                    .name = "Cap", .x = -1500.0f, .y = 400.0f});
    rows.push_back({.builder = "CreatePlayerSandbox_ShoePoof", .form = BuilderForm::B, .typeId = 59,
                    .name = "ShoePoof", .x = -1500.0f, .y = 500.0f, .play = true, .loop = true,
                    .scale = {0.15f, 0.15f}});
    rows.push_back(Shoe("CreatePlayerSandbox_JetstreamShoes", 62, "JetstreamShoes"));
    rows.push_back(Shoe("CreatePlayerSandbox_HeavyShoes", 63, "HeavyShoes"));
    rows.push_back(Shoe("CreatePlayerSandbox_IceSkates", 64, "IceSkates"));
    rows.push_back(Shoe("CreatePlayerSandbox_WingedShoes", 65, "WingedShoes"));
    rows.push_back(Shoe("CreatePlayerSandbox_RunningShoes", 66, "RunningShoes"));
    // The table is local, but its strings are literals that live as long as the program, so the
    // rows may keep pointing at them after the return.
    const struct {
        const char* builder;
        const char* className;
        const char* name;
        const char* texture;
        uint32_t count;
    } effects[] = {
        {"CreatePlayerSandbox_CrateDestroyParticleSystem_1", "CrateDestroyParticleSystemClass",
         "CrateDestroyParticleSystem_1", "Plank_1.png", 2},
        {"CreatePlayerSandbox_CrateDestroyParticleSystem_2", "CrateDestroyParticleSystemClass",
         "CrateDestroyParticleSystem_2", "Plank_3.png", 3},
        {"CreatePlayerSandbox_CrateDestroyParticleSystem_3", "CrateDestroyParticleSystemClass",
         "CrateDestroyParticleSystem_3", "Plank_4.png", 3},
        {"CreatePlayerSandbox_DeathParticleSystem", "DeathParticleSystemClass", "DeathParticleSystem", "Star.png", 6},
        {"CreatePlayerSandbox_FeatherParticleSystem", "FeatherParticleSystemClass", "FeatherParticleSystem",
         "Feather_28thNov.png", 10},
        {"CreatePlayerSandbox_JetstreamParticleSystem", "JetstreamParticleSystemClass", "JetstreamParticleSystem",
         "Particle_Texture.png", 4000},
        {"CreatePlayerSandbox_StarParticleSystem2", "StarParticleSystemClass2", "StarParticleSystem2",
         "Particle_Texture.png", 128},
        {"CreatePlayerSandbox_FireworksParticleSystem", "FireworksParticleSystemClass", "FireworksParticleSystem",
         "Particle_Texture.png", 60},
        {"CreatePlayerSandbox_PortalParticleSystem", "PortalParticleSystemClass", "PortalParticleSystem",
         "Particle_Texture.png", 128},
    };
    // The nine effects stand 60 apart, from -1800 to -1800 + 8 * 60 = -1320, so they too are clear
    // of the floor's left end.
    float x = -1800.0f;
    for (const auto& effect : effects) {
        rows.push_back(Effect(effect.builder, effect.className, effect.name, effect.texture, effect.count, x));
        x += 60.0f;
    }
    return rows;
}

const ObjectRow kHudRows[] = {
    HudSprite("CreatePlayerSandbox_RunningIcon", 11, "RunningIcon", -236.0f, 294.0f, true),
    HudSprite("CreatePlayerSandbox_JetstreamIcon", 12, "JetstreamIcon", -236.0f, 294.0f, true),
    HudSprite("CreatePlayerSandbox_HeavyIcon", 13, "HeavyIcon", -236.0f, 294.0f, true),
    HudSprite("CreatePlayerSandbox_IceSkateIcon", 14, "IceSkateIcon", -236.0f, 294.0f, true),
    HudSprite("CreatePlayerSandbox_WingedIcon", 15, "WingedIcon", -236.0f, 294.0f, true),
    HudSprite("CreatePlayerSandbox_RunningStamina", 16, "RunningStamina", -419.0f, 325.0f, false),
    HudSprite("CreatePlayerSandbox_JetstreamStamina", 17, "JetstreamStamina", -419.0f, 305.0f, false),
    HudSprite("CreatePlayerSandbox_HeavyStamina", 18, "HeavyStamina", -419.0f, 285.0f, false),
    HudSprite("CreatePlayerSandbox_IceSkateStamina", 19, "IceSkateStamina", -419.0f, 265.0f, false),
    HudSprite("CreatePlayerSandbox_WingedStamina", 20, "WingedStamina", -419.0f, 245.0f, false),
    EmptyBar("CreatePlayerSandbox_RunningStaminaEmpty", "RunningStaminaEmpty", 325.0f),
    EmptyBar("CreatePlayerSandbox_JetstreamStaminaEmpty", "JetstreamStaminaEmpty", 305.0f),
    EmptyBar("CreatePlayerSandbox_HeavyStaminaEmpty", "HeavyStaminaEmpty", 285.0f),
    EmptyBar("CreatePlayerSandbox_IceSkateStaminaEmpty", "IceSkateStaminaEmpty", 265.0f),
    EmptyBar("CreatePlayerSandbox_WingedStaminaEmpty", "WingedStaminaEmpty", 245.0f),
    {.builder = "CreatePlayerSandbox_StarParticleSystem", .form = BuilderForm::E,
     .className = "StarParticleSystemClass", .name = "StarParticleSystem",
     .particle = {.texture = "Particle_Texture.png", .count = 128}},
};

// One constant HUD layer serves every SandboxLevel, as no caller adds to it; the content of layer
// 1 belongs to each object.
const LayerContent kHudContent{"Wendle_PlayerSandbox_0", kHudRows};

const CollisionArea kHudArea{{-1622.0f, -1118.0f}, 2272, 1904, 100};
const CollisionArea kPlayfieldArea{{-3000.0f, -1600.0f}, 9000, 4000, 100};
const CollisionArea kCameraArea{{-400.0f, -300.0f}, 800, 600, 100};

}  // namespace

// The table stores the address of m_layer1Content, a member of this object, so it holds good only
// while the object exists and stays where it is. A null levelClass selects PlayerSandboxLevel.
SandboxLevel::SandboxLevel(std::span<const ObjectRow> extraRows, const char* levelClass)
    : m_layer1(Layer1Rows()),
      m_layer1Content{"Wendle_PlayerSandbox_1", {}},
      m_table{.name = "PlayerSandbox",
             .levelClass = levelClass ? levelClass : "PlayerSandboxLevel",
             .hudLayerName = "PlayerSandbox_HUD",
             .hud = {0.0f, kHudArea},
             .layer1 = {0.2f, kPlayfieldArea},
             .layer2 = {869.117f, kCameraArea},
             .cameraClass = "CameraClass",
             .fieldOfView = 45.0f,
             .levelClearColour = {1.0f, 1.0f, 1.0f, 1.0f},
             .viewportClearColour = {0.25f, 0.25f, 0.25f, 1.0f},
             .spriteSequence = SpriteSequence::Levels,
             .content = {&kHudContent, &m_layer1Content, nullptr}} {
    m_layer1.insert(m_layer1.end(), extraRows.begin(), extraRows.end());
    // Set only after the insert, which may move the vector's storage. Rows added to m_layer1 later
    // would need this assignment again.
    m_layer1Content.rows = m_layer1;
}

PlayerSandbox::PlayerSandbox(const SandboxOptions& options) : m_level(options.extraRows, options.levelClass) {
    HarnessOptions harnessOptions;
    harnessOptions.dt = options.dt;
    harnessOptions.drawing = options.drawing;
    // m_level is built in the initialiser list, so its table is complete before the harness asks
    // for it.
    harnessOptions.levels = m_level.GetLevels();
    m_harness = std::make_unique<GameHarness>(harnessOptions);
    // Frame 1 builds the level and starts the game; the objects start on frame 2 and read these.
    Step();
    Wendle& game = GetGame();
    game.currentLevel = options.currentLevel;
    game.levelsUnlocked = options.levelsUnlocked;
    game.jumpKey = options.jumpKey;
    // The callback runs with the level built and the settings written, but before the objects
    // start, so it can still change what they read.
    if (options.beforeStart) options.beforeStart();
    Step();
    if (!FindObject<PlayerClass>("Player")) throw std::runtime_error("player sandbox: no player");
    // Runs ten more frames, so a test receives the player settled at kStartX after twelve frames
    // in all.
    PlaceOnFloor(kStartX);
}

PlayerSandbox::~PlayerSandbox() = default;

PlayerClass& PlayerSandbox::GetPlayer() const {
    PlayerClass* player = FindObject<PlayerClass>("Player");
    if (!player) throw std::runtime_error("player sandbox: no player");
    return *player;
}

CameraClass& PlayerSandbox::GetCamera() const {
    CameraClass* camera = FindObject<CameraClass>("Camera");
    if (!camera) throw std::runtime_error("player sandbox: no camera");
    return *camera;
}

Cap& PlayerSandbox::GetCap() const {
    Cap* cap = FindObject<Cap>("Cap");
    if (!cap) throw std::runtime_error("player sandbox: no cap");
    return *cap;
}

int PlayerSandbox::GetRespawnCount() const {
    const auto* level = dynamic_cast<const PlayerSandboxLevel*>(m_harness->GetLevel());
    // The cast fails for a level class chosen through the options, and the count is then 0 however
    // often the player has respawned.
    return level ? level->respawns : 0;
}

// Changes shoes as a person would, by tapping a key. The index picks it: 0 is A, 1 S, 2 Q, 3 D and
// 4 W. It must lie from 0 to kShoeCount - 1, as it is used unchecked.
void PlayerSandbox::Wear(int32_t shoe) {
    static constexpr int32_t kKeys[PlayerClass::kShoeCount] = {PlayerClass::kKeyA, PlayerClass::kKeyS,
                                                                PlayerClass::kKeyQ, PlayerClass::kKeyD,
                                                                PlayerClass::kKeyW};
    Tap(kKeys[shoe]);
}

// The height is that of the start whatever x is, so x should lie over the floor and clear of the
// wall and the step. Beyond the floor's ends the player would still be falling when m_standingY is
// read.
void PlayerSandbox::PlaceOnFloor(float x) {
    PlayerClass& player = GetPlayer();
    const Math::Point2D place(x, kStartY);
    player.SetVelocity(Math::Vector2D(0.0f, 0.0f));
    player.SetOldPosition(place);
    player.SetPosition(place);
    // Ten frames let the player come to rest before its height is recorded as the standing one.
    Step(10);
    m_standingY = GetPlayer().GetPositionY();
}

Math::Vector2D PlayerSandbox::GetVelocity() const {
    Math::Vector2D velocity;
    GetPlayer().GetVelocity(velocity);
    return velocity;
}

}  // namespace WendleTesting
