#pragma once
// What the world-object tests share: the player sandbox with a test's own objects beside it, set up
// by a test's hook between the frame that builds the level and the one that starts its objects (where
// the level logic calls the objects' Init); the names of the sounds the objects play; and moving the
// player or an object without a swept move.

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/Ludora_Layer.h"
#include "engine/Ludora_Level.h"
#include "engine/Ludora_Sound.h"
#include "game/Wendle_FindObject.h"
#include "game/base/Wendle_ObjectServices.h"
#include "game/testing/Wendle_PlayerSandbox.h"

namespace WorldTesting {

// Records the names of the sounds played while it lives.
class SoundLog {
public:
    SoundLog() {
        Names().clear();
        SetSoundPlayWatcher([](const Ludora::Sound& sound) { Names().emplace_back(sound.GetName().c_str()); });
    }
    ~SoundLog() { SetSoundPlayWatcher(nullptr); }
    SoundLog(const SoundLog&) = delete;
    SoundLog& operator=(const SoundLog&) = delete;

    const std::vector<std::string>& Played() const { return Names(); }
    int Count(const std::string& name) const {
        int count = 0;
        for (const std::string& played : Names()) count += played == name;
        return count;
    }
    void Clear() { Names().clear(); }

private:
    static std::vector<std::string>& Names() {
        static std::vector<std::string> names;
        return names;
    }
};

// The sandbox with rows of the test's own in "layer1"; init runs where a level's start hook runs.
inline WendleTesting::SandboxOptions With(std::span<const ObjectRow> rows, std::function<void()> init = {},
                                          float dt = 0.02f) {
    WendleTesting::SandboxOptions options;
    options.extraRows = rows;
    options.beforeStart = std::move(init);
    options.dt = dt;
    return options;
}

template <class T>
T& Get(const char* name) {
    T* object = FindObject<T>(name);
    if (!object) throw std::runtime_error(std::string("no object ") + name);
    return *object;
}

// Moves an object (the player included) at rest, with no sweep from where it was.
inline void Put(Ludora::GameObject& object, float x, float y) {
    object.SetVelocity(Math::Vector2D(0.0f, 0.0f));
    object.SetOldPosition(Math::Point2D(x, y));
}

// Moves an object at rest from `from` to `to` in the next collision step, so that it touches whatever
// its outline comes to cross on the way (outlines that already cross are not reported again).
inline void SweepTo(Ludora::GameObject& object, const Math::Point2D& from, const Math::Point2D& to) {
    object.SetVelocity(Math::Vector2D(0.0f, 0.0f));
    object.SetOldPosition(from);
    object.SetPosition(to);
}

// The objects of that name in one layer of the current level.
inline size_t CountInLayer(int32_t layerIndex, const char* name) {
    Ludora::GameObjectList objects;
    Ludora::Game* game = Ludora::GetGame();
    Ludora::Level* level = game ? game->GetCurrentLevel() : nullptr;
    Ludora::Layer* layer = level ? level->GetLayer(layerIndex) : nullptr;
    if (layer) layer->GetGameObjectsByName(name, objects);
    return objects.size();
}

}  // namespace WorldTesting
