#pragma once
// InterMenu: level 2, the walkable menu hub. The player walks through seven rooms, one per level;
// Return in front of a room's bed starts that level once it is unlocked, and Return at the doors of
// the ground floor opens the options, help and credits pages or leaves the game. The backquote opens
// the cheat console while the player walks. Its machine "InterMenuSM" walks ("WALK"), shows a page
// (the options and help states of the shared pages, "CREDITS"), and mirrors the pages' state.

#include <array>
#include <cstdint>

#include "engine/Ludora_Level.h"
#include "engine/Ludora_Sprite.h"
#include "game/base/Wendle_MachineBuilder.h"
#include "game/levels/logic/Wendle_CheatConsole.h"
#include "game/levels/logic/Wendle_MenuPages.h"
#include "math/Math_Vector2D.h"

class CameraClass;
class PlayerClass;

namespace Ludora {
class Sound;
}

class InterMenu : public Ludora::Level {
    LUD_CLASS(InterMenu)
public:
    enum class EntryKind : int32_t { Door, Bed, Backdrop };
    enum class Door : int32_t { None, Options, Help, Credits, Exit };

    // A door, bed or room backdrop: the DisplayText named name shows target while the player stands
    // inside (x1..x2, y1..y2) around it. Beds start level `level`; doors lead to `door`.
    struct Entry {
        const char* name;
        const char* target;
        EntryKind kind;
        int32_t light;
        float x1, x2, y1, y2;
        float fade;
        int32_t level;  // room / level number of a bed or backdrop; 0 for a door
        Door door;
    };
    static const std::array<Entry, 18>& Entries();

    // A room's bed starts its level when the room is unlocked.
    static bool RoomUnlocked(int32_t room, int32_t levelsUnlocked);
    // Where the hub puts the player on return from the level that a bed started: the bed less (110, 90).
    static Math::Vector2D SpawnOfBed(const Math::Vector2D& bed);

    InterMenu();
    void OnStart() override;
    void Update(float dt) override;
    void OnEnd() override;

    const MachinePtr<InterMenu>& GetMachine() const { return m_machine; }
    const MenuPages& GetPages() const { return m_pages; }
    const CheatConsole& GetConsole() const { return m_console; }
    float GetClock() const { return m_clock; }

private:
    void Relayer();
    void PlacePlayer();
    void SetUpHud();
    void SetUpRooms();
    void Respawn(float dt);
    // The first usable door or bed whose rectangle holds the player, acted on.
    void UseEntryAtPlayer();
    // The door's page (options, help or credits) opened, the player held still.
    void OpenDoor(Door door);
    void SetPlayerPaused(bool paused);

    // ---- InterMenuSM.
    void BuildMachine();
    void WalkEnter(float dt);
    void WalkUpdate(float dt);
    void PageEnter(float dt);
    void CreditsEnter(float dt);
    void CreditsUpdate(float dt);
    template <MenuPages::State S>
    bool PagesAt(float dt);
    bool PagesClosed(float dt);
    template <Door D>
    bool DoorChosen(float dt);
    bool CreditsClosed(float dt);

    PlayerClass* m_player = nullptr;
    CameraClass* m_camera = nullptr;
    Ludora::Sprite* m_creditsPage = nullptr;
    Ludora::Sound* m_respawnSound = nullptr;  // owned by "layer1"
    MenuPages m_pages;
    CheatConsole m_console;
    MachinePtr<InterMenu> m_machine;
    float m_clock = 0.0f;
    int32_t m_respawnStage = 0;
    Door m_chosen = Door::None;
    bool m_pagesHadKeys = false;  // a page was open at the frame's start and read its keys
    bool m_creditsFresh = false;
    bool m_creditsClosed = false;
};
