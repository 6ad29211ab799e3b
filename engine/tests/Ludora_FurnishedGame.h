#pragma once
// A harness game furnished with what a save has to carry across a load: its level plays a looping
// sound in its first layer and a track on its jukebox (which has a second playlist), holds a sprite
// that shows its collision shapes, a particle system, two bodies held by a spring, static shapes and
// a tile map, runs a level script that logs its hooks and counts frames in a managed object, and the
// HUD shows a form. The sound, the track and the script are written under the program's resources
// for the game's lifetime, with names of this process.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Core_String.h"
#include "engine/Ludora_Game.h"
#include "engine/testing/Ludora_GameHarness.h"

namespace GUI {
class Form;
}

namespace Ludora {
class GameObject;
class JukeBox;
class Sound;
}  // namespace Ludora

namespace Ludora::Testing {

class FurnishedGame {
public:
    // `levelScript` is the level script's text: the furnished one when null, no file when empty.
    // `maker` makes the game, a plain Ludora::Game when null.
    explicit FurnishedGame(const char* levelScript = nullptr, GameHarness::GameMaker maker = nullptr);
    ~FurnishedGame();
    FurnishedGame(const FurnishedGame&) = delete;
    FurnishedGame& operator=(const FurnishedGame&) = delete;

    GameHarness& Harness() { return *m_harness; }
    Game& GetGame() { return m_harness->GetGame(); }
    // What the running game holds now (null where it holds none).
    Sound* Tone() const;
    JukeBox* Jukebox() const;
    GUI::Form* Notes() const;
    GameObject* Counter() const;
    // The hooks the level scripts ran so far, each followed by ';'.
    std::string HookOrder() const;
    const Core::String& GetScriptName() const { return m_scriptName; }

    std::vector<uint8_t> Store();

private:
    Core::String m_toneName;
    Core::String m_musicPath;
    Core::String m_scriptName;
    std::string m_nativeFiles[3];
    std::unique_ptr<GameHarness> m_harness;
};

}  // namespace Ludora::Testing
