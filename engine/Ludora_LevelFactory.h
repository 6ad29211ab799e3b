#pragma once
// Ludora::LevelFactory: the game's source of levels. The engine game only asks it for the level count,
// for a complete level by index, for the index of a level name, and to drop its per-level handles
// between two levels.

#include "core/Core_Object.h"
#include "core/Core_String.h"

namespace Ludora {

class Level;

class LevelFactory : public Core::Object {
public:
    // Valid indices are 0 .. count - 1.
    virtual unsigned GetLevelCount() = 0;
    // A new, complete level of that index (layers, cameras, viewports, objects, static collision and
    // the collision actors it needs), not yet started. Must not be null for an index below the count.
    virtual Level* CreateLevel(unsigned index) = 0;
    // For the factory's own builders, at the end of a level's creation; the engine never calls it.
    virtual void OnLevelCreated(unsigned index) { (void)index; }
    // Between two levels: the old level is gone, the new one not yet built.
    virtual void ResetLevelGlobals() {}
    // True and the index when the name is one of the factory's level names (exact comparison).
    virtual bool GetLevelIndex(const Core::String& name, unsigned& index) = 0;
};

}  // namespace Ludora
