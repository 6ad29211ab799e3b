/*
 * Runs the hub from one constant table, kEntries, which supplies the captions' set-up, the
 * rectangles tested on Return and the action taken. OnStart lays out the scene and places the
 * player at the spawn kept in the game object, which outlives the level and so carries the
 * position, unlocked levels and jump key between visits. Each frame Update advances the shared
 * pages first and the state machine second, so the transitions see the pages' newest state.
 * Walking handles respawn, console and doors; the other states hold the player paused until their
 * page closes.
 */
#include "game/levels/logic/Wendle_InterMenu.h"

#include <algorithm>

#include "collision/Collision_DynamicObject.h"
#include "core/Core_ClassRegistry.h"
#include "core/app/Engine_Application.h"
#include "game/player/Wendle_CameraClass.h"
#include "game/world/Wendle_Cloud.h"
#include "game/world/Wendle_DisplayText.h"
#include "game/player/Wendle_LineClass.h"
#include "game/base/Wendle_ObjectServices.h"
#include "game/player/Wendle_PlayerClass.h"
#include "game/player/Wendle_ShoeClass.h"
#include "game/Wendle_Wendle.h"
#include "game/levels/Wendle_LevelValues.h"
#include "game/levels/logic/Wendle_LevelCommon.h"

LUD_REGISTER_CLASS(InterMenu, "InterMenu");

namespace {

// FindHud appends the piece's name to this, so a report names the missing object.
constexpr const char* kErrorPrefix = "ERROR IntMenu Onstart ";

// The hub's fixed pieces, laid behind the rooms' pictures and in the world's collision group.
struct Relayering {
    const char* name;
    float z;
};
constexpr Relayering kRelayering[] = {
    {"SmallPlatform", -0.1f}, {"LargePlatform", -0.1f}, {"LargePlatform1", -0.1f},
    {"VerticalPlatform", -0.2f}, {"BlockWall", -0.3f},
};

using Entry = InterMenu::Entry;
using Kind = InterMenu::EntryKind;
using Door = InterMenu::Door;

constexpr float kFade = 0.3f;
// Depths in a room, back to front: the walls (-0.3), the room's picture, its bed, then the bed's caption
// and the room's arrow where DisplayText puts every caption (-0.1, with the floors), the room's light (0)
// and the player. A door stands where a bed does, its word in front of it.
constexpr float kRoomPictureZ = -0.25f;
constexpr float kBedZ = -0.15f;
constexpr float kDoorZ = -0.15f;

float DepthOf(InterMenu::EntryKind kind) {
    switch (kind) {
        case InterMenu::EntryKind::Backdrop: return kRoomPictureZ;
        case InterMenu::EntryKind::Bed: return kBedZ;
        case InterMenu::EntryKind::Door: break;
    }
    return kDoorZ;
}
constexpr Entry DoorEntry(const char* name, const char* target, Door door) {
    return {name, target, Kind::Door, 0, -100.0f, 100.0f, -55.0f, 200.0f, kFade, 0, door};
}
// The day serves both as the level to start and as the light number. The rectangle is measured
// from the caption's position, reaching 150 to either side, 120 down and 100 up.
constexpr Entry BedEntry(const char* name, const char* target, int32_t day) {
    return {name, target, Kind::Bed, day, -150.0f, 150.0f, -120.0f, 100.0f, kFade, day, Door::None};
}
// The level field is the room number here too, so SetUpRooms can lock a backdrop together with its
// bed.
constexpr Entry BackdropEntry(const char* name, const char* target, int32_t day) {
    return {name, target, Kind::Backdrop, 0, -250.0f, 250.0f, -120.0f, 100.0f, kFade, day, Door::None};
}

// In the order Return tries them; the backdrops only fade their arrows.
constexpr std::array<Entry, 18> kEntries = {{
    DoorEntry("ExitD", "Exit", Door::Exit),
    DoorEntry("OptionsD", "Options", Door::Options),
    DoorEntry("HowD", "How", Door::Help),
    DoorEntry("CreditsD", "Credits", Door::Credits),
    BedEntry("Day1Bed", "Day1", 1), BedEntry("Day2Bed", "Day2", 2), BedEntry("Day3Bed", "Day3", 3),
    BedEntry("Day4Bed", "Day4", 4), BedEntry("Day5Bed", "Day5", 5), BedEntry("Day6Bed", "Day6", 6),
    BedEntry("Day7Bed", "Day7", 7),
    BackdropEntry("Day1BG", "arrow1", 1), BackdropEntry("Day2BG", "arrow2", 2), BackdropEntry("Day3BG", "arrow3", 3),
    BackdropEntry("Day4BG", "arrow4", 4), BackdropEntry("Day5BG", "arrow5", 5), BackdropEntry("Day6BG", "arrow6", 6),
    BackdropEntry("Day7BG", "arrow7", 7),
}};

// The heads-up display the hub sets up as the levels do: each piece visible at its place and depth.
struct HudPlace {
    const char* name;
    Math::Vector2D position;
    float z;
};
constexpr HudPlace kHudFrame[] = {
    {"Face", {-566.0f, 309.0f}, -0.1f},
    {"IconBackground", {-236.0f, 294.0f}, -0.2f},
};
// Every shoe's icon lies on the icons' background; only the worn shoe's is shown in play.
constexpr Math::Vector2D kShoeIconAt{-236.0f, 294.0f};
constexpr float kShoeIconZ = -0.1f;
// The shoes' rows from the top (stamina bar and its spent part of PlayerClass::kShoeHud): the shoe and
// the row's height.
struct ShoeRow {
    int32_t shoe;
    float y;
};
constexpr ShoeRow kShoeRows[] = {
    {PlayerClass::kRunning, 325.0f}, {PlayerClass::kJetstream, 305.0f}, {PlayerClass::kIceSkates, 285.0f},
    {PlayerClass::kHeavy, 265.0f},   {PlayerClass::kWinged, 245.0f},
};
constexpr float kBarX = -420.0f, kBarZ = -0.1f;
// The spent part lies in front of its bar (0.0 against -0.1), so it covers the bar where the two
// overlap.
constexpr float kEmptyBarX = -335.0f, kEmptyBarZ = 0.0f;
constexpr const char* kPages[] = {"HowPage", "OptionsPage", "CreditsPage"};
constexpr float kPageZ = 0.3f;
// The help pages' locks lie on the page, as in the levels.
constexpr const char* kLocks[] = {"HowLock1", "HowLock2", "HowLock3"};
constexpr float kLockZ = 0.35f;
constexpr const char* kOptionObjects[] = {"optMute",  "optFS",     "optControls", "optControlsTxt", "chkboxMute",
                                          "chkboxFS", "arrowMute", "arrowFS",     "arrowControls"};
// In front of the pages (0.3) and the locks (0.35); at or below the page's depth the options would
// not show reliably on it.
constexpr float kOptionZ = 0.4f;

constexpr Math::Vector2D kBedToSpawn{110.0f, 90.0f};

// Tests the player's offset from the entry against its rectangle. The min and max let a pair of
// bounds be given in either order, and the strict comparisons leave the edge itself outside: at a
// bed, dx = 150 fails and dx = 149 passes.
bool Inside(const Entry& entry, const Math::Vector2D& at, const Math::Vector2D& player) {
    const float dx = player.x - at.x;
    const float dy = player.y - at.y;
    return std::min(entry.x1, entry.x2) < dx && dx < std::max(entry.x1, entry.x2) && std::min(entry.y1, entry.y2) < dy &&
           dy < std::max(entry.y1, entry.y2);
}

template <class T>
T* FindHud(const char* name) {
    return FindOrReport<T>(name, Core::String(kErrorPrefix) + name);
}

// Accepts null, so a lookup that found nothing can be passed straight in and the rest of the
// set-up goes on.
void Place(Ludora::GameObject* object, const Math::Vector2D& position, float z) {
    if (!object) return;
    object->SetVisible(true);
    object->SetZOrder(z);
    object->SetPosition(position);
}

// These values are positions in the state list given to BuildMachine, and the transitions refer to
// states by them. A state added or moved in one place must be added or moved in the other, or
// transitions lead to the wrong state.
enum StateIndex : int32_t {
    kWalk,
    kControls,
    kMute,
    kFullScreen,
    kJumpEdit,
    kMuteEdit,
    kFullScreenEdit,
    kHelp,
    kCredits,
};

}  // namespace

const std::array<InterMenu::Entry, 18>& InterMenu::Entries() {
    return kEntries;
}

// Room 1 is open even with nothing unlocked, since the limit is at least 1. With levelsUnlocked =
// 3, rooms 1 to 3 pass; room 0 and room 4 do not.
bool InterMenu::RoomUnlocked(int32_t room, int32_t levelsUnlocked) {
    return room >= 1 && room <= std::max(1, levelsUnlocked);
}

// A bed at (1000, 200) gives (890, 110). That offset, (-110, -90), lies inside the bed's own
// rectangle, so a returning player can press Return again without moving.
Math::Vector2D InterMenu::SpawnOfBed(const Math::Vector2D& bed) {
    return Math::Vector2D(bed.x - kBedToSpawn.x, bed.y - kBedToSpawn.y);
}

// The machine is built here because Update uses m_machine without a null check; it must exist
// before the first frame.
InterMenu::InterMenu() {
    BuildMachine();
}

void InterMenu::OnStart() {
    Relayer();
    PlacePlayer();
    SetUpHud();
    SetUpRooms();
    if (Cloud* cloud = FindHud<Cloud>("Cloud")) cloud->Init(cloud->GetPosition(), LevelValues::kInteractiveMenu.cloudSigns);
    // Applies the stored mute setting on each start of the hub: 0 when muted, full volume
    // otherwise.
    if (Wendle* game = GetWendle()) game->SetMasterVolume(game->muted ? 0.0f : 1.0f);
    m_camera = FindObject<CameraClass>("Camera");
    m_respawnSound = AddLayerSound(GetLayer("layer1"), "Respawn.ogg", "Respawn", 1.0f, 1.0f);
    m_clock = 0.0f;
    m_respawnStage = 0;
    m_chosen = Door::None;
}

// Each name is looked up as a list, so all pieces sharing a name are treated alike, not just the
// first one found.
void InterMenu::Relayer() {
    Ludora::GameObjectList found;
    for (const Relayering& entry : kRelayering) {
        GetGameObjectsByName(entry.name, found);
        for (const Ludora::GameObjectPtr& object : found) {
            // A network client's pieces have no collision object: they only change depth.
            if (Collision2D::DynamicObject* collision = object->GetCollisionObject()) {
                collision->SetZCollision(kGroupWorld);
                collision->SetCanCollid(kGroupCharacters, true);
            }
            object->SetZOrder(entry.z);
        }
    }
}

// Without a player or a game object the position is left as it is. The old position is set along
// with the new one, so the move to the spawn leaves no distance between the two.
void InterMenu::PlacePlayer() {
    m_player = FindOrReport<PlayerClass>("Player", "Error InterMenu Player");
    const Wendle* game = GetWendle();
    if (!m_player || !game) return;
    m_player->SetOldPosition(game->hubSpawnPosition);
    m_player->SetPosition(game->hubSpawnPosition);
}

void InterMenu::SetUpHud() {
    for (const HudPlace& place : kHudFrame) Place(FindHud<Ludora::Sprite>(place.name), place.position, place.z);
    for (const PlayerClass::ShoeHud& hud : PlayerClass::kShoeHud)
        Place(FindHud<Ludora::Sprite>(hud.icon), kShoeIconAt, kShoeIconZ);
    for (const ShoeRow& row : kShoeRows)
        Place(FindHud<Ludora::Sprite>(PlayerClass::kShoeHud[row.shoe].bar), {kBarX, row.y}, kBarZ);
    for (const ShoeRow& row : kShoeRows)
        Place(FindHud<LineClass>(PlayerClass::kShoeHud[row.shoe].emptyBar), {kEmptyBarX, row.y}, kEmptyBarZ);
    for (const char* name : kPages)
        if (Ludora::Sprite* page = FindHud<Ludora::Sprite>(name)) page->SetZOrder(kPageZ);
    for (const char* name : kOptionObjects)
        if (Ludora::Sprite* option = FindHud<Ludora::Sprite>(name)) option->SetZOrder(kOptionZ);
    for (const char* name : kLocks)
        if (Ludora::Sprite* lock = FindHud<Ludora::Sprite>(name)) lock->SetZOrder(kLockZ);
    // The result is dropped; the call is made only so that a missing piece is reported.
    FindHud<Ludora::Sprite>("BlackScreen");
    // A plain lookup is enough, because the loop over kPages has already reported this page if it
    // is missing.
    m_creditsPage = FindObject<Ludora::Sprite>("CreditsPage");
    m_pages.Find(kErrorPrefix, kErrorPrefix, true);
    m_pages.ShowValuesInForce();
}

// Doors are active from the start, while beds and their backdrops depend on the room being
// unlocked. With no game object the count is 0, which still leaves room 1 active. The unlocked
// count is read only here for the captions, whereas UseEntryAtPlayer reads it afresh on each
// Return.
void InterMenu::SetUpRooms() {
    const Wendle* game = GetWendle();
    const int32_t unlocked = game ? game->levelsUnlocked : 0;
    for (const Entry& entry : kEntries) {
        DisplayText* text = FindHud<DisplayText>(entry.name);
        if (!text) continue;
        const bool active = entry.kind == EntryKind::Door || RoomUnlocked(entry.level, unlocked);
        text->SetZOrder(DepthOf(entry.kind));
        text->Init(text->GetPosition(), entry.x1, entry.x2, entry.y1, entry.y2, entry.fade, entry.target, entry.light,
                   active);
    }
}

void InterMenu::Update(float dt) {
    m_clock += dt;
    // Taken before the pages update, because that update may close them. WalkUpdate then still
    // knows that this frame's Escape belonged to a page. A page opened later in the frame, by the
    // machine, gets its first update in the next frame and so does not read the key that opened
    // it.
    m_pagesHadKeys = m_pages.IsOpen();
    if (m_pagesHadKeys) m_pages.Update(dt);
    m_machine->Update(dt);
}

// The options page may have changed the player's jump key, so it is copied back to the game
// object, which hands it on beyond this level.
void InterMenu::OnEnd() {
    Wendle* game = GetWendle();
    PlayerClass* player = FindObject<PlayerClass>("Player");
    if (game && player) game->jumpKey = player->jumpKey;
}

void InterMenu::SetPlayerPaused(bool paused) {
    if (m_player) m_player->paused = paused;
}

// As a level puts the player back at its checkpoint, with the hub's spawn as the only point and
// nothing in the world to reset: the first frame puts it back, the next restores its state and plays
// the respawn sound.
void InterMenu::Respawn(float dt) {
    if (!m_player) return;
    // The stage is tested before the pending flag, so the second step finishes the respawn instead
    // of repeating the first. Only WalkUpdate calls this; if a page opens between the two steps,
    // the second waits until walking resumes.
    if (m_respawnStage == 1) {
        m_player->ResetForRespawn();
        m_player->ResetStateMachines(dt);
        PlayFromStart(m_respawnSound);
        m_respawnStage = 0;
        return;
    }
    if (!m_player->IsRespawnPending()) return;
    const Wendle* game = GetWendle();
    const Math::Vector2D spawn = game ? game->hubSpawnPosition : m_player->GetPosition();
    m_player->SetVelocity(Math::Vector2D(0.0f, 0.0f));
    m_player->SetOldPosition(spawn);
    m_player->SetPosition(spawn);
    m_player->SetVisible(true);
    // The slot of the current shoe may be empty, so it is checked before WornShoe is used.
    if (m_player->shoes[static_cast<size_t>(m_player->currentShoe)]) m_player->WornShoe().SetVisible(true);
    if (Collision2D::DynamicObject* collision = m_player->GetCollisionObject()) collision->SetCollisionType(1);
    if (m_camera) {
        m_camera->SetPosition(m_player->GetPosition());
        m_camera->Unfreeze();
    } else {
        if (Ludora::Game* engineGame = Ludora::Game::GetInstance()) engineGame->SetTitle("ERROR lvl CheckRstPlayer() cam");
    }
    m_respawnStage = 1;
}

// Walks kEntries in order and acts on the first match only. Doors come before beds, so a door wins
// where rectangles overlap. A locked bed is passed over and does not end the search.
void InterMenu::UseEntryAtPlayer() {
    Wendle* game = GetWendle();
    if (!m_player || !game) return;
    const Math::Vector2D at = m_player->GetPosition();
    for (const Entry& entry : kEntries) {
        if (entry.kind == EntryKind::Backdrop) continue;
        if (entry.kind == EntryKind::Bed && !RoomUnlocked(entry.level, game->levelsUnlocked)) continue;
        const DisplayText* text = FindObject<DisplayText>(entry.name);
        if (!text || !Inside(entry, text->GetPosition(), at)) continue;
        if (entry.kind == EntryKind::Bed) {
            // Stored before leaving, because PlacePlayer reads it when the hub is next started.
            game->hubSpawnPosition = SpawnOfBed(text->GetPosition());
            game->SetNextLevel(entry.level);
        } else if (entry.door == Door::Exit) {
            // The orderly shut-down that follows writes the progress file.
            Engine::Application::Exit();
        } else {
            OpenDoor(entry.door);
        }
        return;
    }
}

// Records the choice for the DoorChosen transitions and opens the pages at once. They must be open
// before the machine reaches CONTROLS or HOWSCREEN, since PagesClosed would otherwise lead
// straight back to WALK. Credits opens nothing here; CreditsEnter shows that page.
void InterMenu::OpenDoor(Door door) {
    m_chosen = door;
    if (door == Door::Options) m_pages.OpenOptions();
    if (door == Door::Help) m_pages.OpenHelp();
    SetPlayerPaused(true);
}

// ---- InterMenuSM ---------------------------------------------------------------------------------

void InterMenu::BuildMachine() {
    using S = MenuPages::State;
    // The leading :: selects the free template rather than this member of the same name. The page
    // states only mirror m_pages: ticking mute, for example, runs MUTE, MUTECHECK, MUTE as the
    // pages report each state. The three edit states have no row to WALK and return through their
    // own page.
    m_machine = ::BuildMachine<InterMenu>(
        "InterMenuSM",
        {
            {"WALK", &InterMenu::WalkEnter, &InterMenu::WalkUpdate},
            {"CONTROLS", &InterMenu::PageEnter},
            {"MUTE", &InterMenu::PageEnter},
            {"FULLSCREEN", &InterMenu::PageEnter},
            {"JUMPC", &InterMenu::PageEnter},
            {"MUTECHECK", &InterMenu::PageEnter},
            {"FSCHECK", &InterMenu::PageEnter},
            {"HOWSCREEN", &InterMenu::PageEnter},
            {"CREDITS", &InterMenu::CreditsEnter, &InterMenu::CreditsUpdate},
        },
        {
            {kWalk, kControls, &InterMenu::DoorChosen<Door::Options>},
            {kWalk, kHelp, &InterMenu::DoorChosen<Door::Help>},
            {kWalk, kCredits, &InterMenu::DoorChosen<Door::Credits>},
            // The page states follow the pages, which read the keys themselves.
            {kControls, kWalk, &InterMenu::PagesClosed},
            {kControls, kMute, &InterMenu::PagesAt<S::Mute>},
            {kControls, kJumpEdit, &InterMenu::PagesAt<S::JumpEdit>},
            {kMute, kWalk, &InterMenu::PagesClosed},
            {kMute, kControls, &InterMenu::PagesAt<S::Controls>},
            {kMute, kFullScreen, &InterMenu::PagesAt<S::FullScreen>},
            {kMute, kMuteEdit, &InterMenu::PagesAt<S::MuteEdit>},
            {kFullScreen, kWalk, &InterMenu::PagesClosed},
            {kFullScreen, kMute, &InterMenu::PagesAt<S::Mute>},
            {kFullScreen, kFullScreenEdit, &InterMenu::PagesAt<S::FullScreenEdit>},
            {kJumpEdit, kControls, &InterMenu::PagesAt<S::Controls>},
            {kMuteEdit, kMute, &InterMenu::PagesAt<S::Mute>},
            {kFullScreenEdit, kFullScreen, &InterMenu::PagesAt<S::FullScreen>},
            {kHelp, kWalk, &InterMenu::PagesClosed},
            {kCredits, kWalk, &InterMenu::CreditsClosed},
        },
        kWalk, this);
}

void InterMenu::WalkEnter(float) {
    // Left set, the old choice would satisfy DoorChosen again and lead out of WALK as soon as a
    // page had closed.
    m_chosen = Door::None;
    SetPlayerPaused(false);
}

void InterMenu::WalkUpdate(float dt) {
    Respawn(dt);
    // Sampled before the update, since the console may close during it and IsOpen would then no
    // longer show that it had taken the key.
    const bool wasOpen = m_console.IsOpen();
    m_console.Update(dt, m_clock, true);
    // Return that closes the console is not also a step through a door.
    if (wasOpen || m_console.IsOpen() || m_chosen != Door::None) return;
    if (IsTriggered(Input::Key_Return)) UseEntryAtPlayer();
    // Escape opens the options page, as it opens the pause menu in a day; not the Escape that just
    // closed a page.
    else if (!m_pagesHadKeys && IsTriggered(Input::Key_Escape)) OpenDoor(Door::Options);
}

// Shared by the seven states that follow m_pages. Pausing again on a move between pages changes
// nothing.
void InterMenu::PageEnter(float) {
    SetPlayerPaused(true);
}

void InterMenu::CreditsEnter(float) {
    SetPlayerPaused(true);
    // A true value left from the last visit would close the credits at once through CreditsClosed.
    m_creditsClosed = false;
    m_creditsFresh = true;
    if (!m_creditsPage) return;
    m_creditsPage->SetPosition(Math::Vector2D(0.0f, 0.0f));
    m_creditsPage->SetVisible(true);
    m_creditsPage->SetOpacity(1.0f);
    m_creditsPage->SetCurrentFrameIndex(0, false);
}

void InterMenu::CreditsUpdate(float) {
    // The first update after entry reads no keys, so a key press that belongs to opening the page
    // cannot also turn or close it.
    if (m_creditsFresh) {
        m_creditsFresh = false;
        return;
    }
    // Works without a credits page as well, so a missing sprite cannot keep the player paused in
    // this state.
    if (IsTriggered(Input::Key_Escape)) {
        if (m_creditsPage) m_creditsPage->SetVisible(false);
        m_creditsClosed = true;
    } else if (m_creditsPage && IsTriggered(Input::Key_Left)) {
        m_creditsPage->SetCurrentFrameIndex(0, false);
    } else if (m_creditsPage && IsTriggered(Input::Key_Right)) {
        m_creditsPage->SetCurrentFrameIndex(1, false);
    }
}

// The state is a template argument so that each instance has the plain bool(float) form the
// transition table takes.
template <MenuPages::State S>
bool InterMenu::PagesAt(float) {
    return m_pages.GetState() == S;
}

bool InterMenu::PagesClosed(float) {
    return !m_pages.IsOpen();
}

template <InterMenu::Door D>
bool InterMenu::DoorChosen(float) {
    return m_chosen == D;
}

bool InterMenu::CreditsClosed(float) {
    return m_creditsClosed;
}
