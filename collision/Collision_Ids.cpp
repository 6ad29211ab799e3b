/*
 * Defines the process-wide collision settings and counters, and turns the index part of an id back
 * into a kind and slot. Capture and Restore copy the same five globals out and back, so a new
 * global needs adding to both and to the struct.
 */
#include "collision/Collision_Ids.h"

namespace Collision2D {

int MaximumInterpolationValue = kDefaultMaximumInterpolationValue;
int32_t StaticCircleRunningId = 1;
int32_t StaticLineSegmentRunningId = 1;
int32_t TileMapRunningId = 1;
uint8_t LayerNumberCounter = 0;

// Tests the bases from highest to lowest, so the first match is the right range. Index 9540 gives
// dynamic slot 5; index 3535 gives segment slot 0, which the final check turns into KindNone.
IdTarget ClassifyIndex(uint32_t index) {
    IdTarget target;
    const int i = static_cast<int>(index & 0xFFFFu);
    if (i >= kDynamicObjectBase) {
        target.kind = KindDynamicObject;
        target.slot = i - kDynamicObjectBase;
    } else if (i >= kTileMapBase) {
        target.kind = KindTileMap;
        target.slot = i - kTileMapBase;
    } else if (i >= kReservedKind4Base) {
        return target;
    } else if (i >= kStaticLineSegmentBase) {
        target.kind = KindStaticLineSegment;
        target.slot = i - kStaticLineSegmentBase;
    } else if (i >= kStaticCircleBase) {
        target.kind = KindStaticCircle;
        target.slot = i - kStaticCircleBase;
    } else {
        return target;
    }
    if (target.slot == 0) target.kind = KindNone;
    return target;
}

CollisionGlobals CollisionGlobals::Capture() {
    return CollisionGlobals{MaximumInterpolationValue, StaticCircleRunningId, StaticLineSegmentRunningId,
                            TileMapRunningId, LayerNumberCounter};
}

void CollisionGlobals::Restore() const {
    MaximumInterpolationValue = maximumInterpolationValue;
    StaticCircleRunningId = staticCircleRunningId;
    StaticLineSegmentRunningId = staticLineSegmentRunningId;
    TileMapRunningId = tileMapRunningId;
    LayerNumberCounter = layerNumberCounter;
}

}  // namespace Collision2D
