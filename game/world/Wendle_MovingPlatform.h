#pragma once
// MovingPlatform: what the shuttling platforms share, the far end of the path, the step per update
// and the moving flag; it does nothing by itself. HMP shuttles horizontally and VMP vertically
// between their start position and the far end, carrying the player who stands on them.

#include <cstdint>
#include <vector>

#include "game/base/Wendle_ObjectClass.h"
#include "math/Math_Vector2D.h"

class PlayerClass;

class MovingPlatform : public ObjectClass {
    LUD_CLASS(MovingPlatform)
public:
    MovingPlatform() = default;
    explicit MovingPlatform(const std::vector<Ludora::SpriteAnimationPtr>& animations) : ObjectClass(animations) {}
    // Step and far end are not copied.
    MovingPlatform(const MovingPlatform& other) : ObjectClass(other) {}

    MovingPlatform* Clone() const override;
    // Does not even take the start position.
    void OnStart() override {}

    // The path runs from start to start + offset; step is the move per update.
    void Init(const Math::Vector2D& start, int32_t offsetX, int32_t offsetY, const Math::Vector2D& stepPerUpdate,
              bool startMoving);

    Math::Vector2D step;    // its x (HMP) or y (VMP) changes sign at each end
    Math::Vector2D farEnd;
    bool moving = false;

protected:
    enum Axis : int32_t { kHorizontal, kVertical };
    // One step along the axis. A platform that overshoots an end is put one step back inside, on that
    // end's other coordinate, and turns back.
    void Shuttle(Axis axis, bool forward);
    // The two ends of the player's ride.
    void Carry(PlayerClass* player);
    void Drop(PlayerClass* player);
    // While mounted: a player on the top whom another support took and let go rides this one again.
    void KeepCarrying(PlayerClass* player, bool onTop);
};
