#pragma once
// FindObject<T>: the placed object of a name that is a T, in the current level. Layers are searched in
// their order (the heads-up-display layer first), and within a layer the objects of that name in the
// order they were added; an object of the name but of another class is passed over. Exact, case-
// sensitive names; objects whose removal is pending are gone, objects added this frame are found.
// Nothing is cached or allocated: callers look objects up again whenever they need them.

#include "core/Core_String.h"
#include "engine/Ludora_Game.h"
#include "engine/Ludora_GameObject.h"
#include "engine/Ludora_Layer.h"
#include "engine/Ludora_Level.h"

template <class T>
T* FindObject(const Core::String& name) {
    Ludora::Game* game = Ludora::Game::GetInstance();
    Ludora::Level* level = game ? game->GetCurrentLevel() : nullptr;
    if (!level) return nullptr;
    for (int32_t i = 0; i < level->GetLayersCount(); ++i) {
        const Ludora::Layer* layer = level->GetLayer(i);
        const Ludora::GameObjectList* named = layer ? layer->FindGameObjectsByName(name) : nullptr;
        if (!named) continue;
        for (const Ludora::GameObjectPtr& object : *named) {
            if (T* found = dynamic_cast<T*>(object.Get())) return found;
        }
    }
    return nullptr;
}
