#pragma once
// What the level tests share: the live objects of a name in the current level (all of them, or those
// of one class), where they stand, and the game started and sent to one of its levels by the game's
// own road (the loading screen), stopped on the level's start card.

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/Ludora_Game.h"
#include "engine/Ludora_Level.h"
#include "game/levels/Wendle_LevelValues.h"
#include "game/levels/logic/Wendle_Level1.h"
#include "game/testing/Wendle_GameHarness.h"

namespace LevelTesting {

// The objects of the name whose removal is not pending, in the level's order.
inline Ludora::GameObjectList LiveNamed(const char* name) {
    Ludora::GameObjectList list;
    Ludora::GameObjectList live;
    Ludora::GetGame()->GetCurrentLevel()->GetGameObjectsByName(name, list);
    for (const auto& object : list)
        if (!object->IsDestroyRequested()) live.push_back(object);
    return live;
}

inline size_t CountNamed(const char* name) { return LiveNamed(name).size(); }

// The live objects of the name that are a T.
template <class T>
std::vector<T*> LiveOf(const char* name) {
    std::vector<T*> found;
    for (const auto& object : LiveNamed(name))
        if (T* typed = dynamic_cast<T*>(object.Get())) found.push_back(typed);
    return found;
}

// Where the live objects of the name stand, sorted.
inline std::vector<std::pair<float, float>> PositionsOf(const char* name) {
    std::vector<std::pair<float, float>> positions;
    for (const auto& object : LiveNamed(name)) positions.emplace_back(object->GetPositionX(), object->GetPositionY());
    std::sort(positions.begin(), positions.end());
    return positions;
}

inline LevelCommon* CurrentLevel(const WendleTesting::GameHarness& harness) {
    return dynamic_cast<LevelCommon*>(harness.GetLevel());
}

// The game from its start, sent to level `number` ("Level<number>") at the game's 0.02 s steps; it
// returns once the level has run its start hook and one frame, on the start card.
inline std::unique_ptr<WendleTesting::GameHarness> StartGameLevel(int32_t number) {
    WendleTesting::HarnessOptions options;
    options.dt = 0.02f;
    auto harness = std::make_unique<WendleTesting::GameHarness>(options);
    harness->Step();
    harness->GetGame().currentLevel = number;
    harness->GetGame().nextLevel = ("Level" + std::to_string(number)).c_str();
    const uint32_t index = LevelValues::ForLevelNumber(number).factoryIndex;
    if (!harness->StepUntil([&] { return harness->GetLevelIndex() == index && CurrentLevel(*harness); }, 200))
        throw std::runtime_error("Level" + std::to_string(number) + " was not built");
    harness->Step();
    return harness;
}

}  // namespace LevelTesting
