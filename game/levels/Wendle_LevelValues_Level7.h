#pragma once
// Level7's own values beyond the tables every level shares (Wendle_LevelValues.h): the names its
// re-layering pass sets at the start, and the wall column that chases the player once the pressure
// plate has been pressed. Data only; the level class applies them.

#include <span>

#include "game/levels/Wendle_LevelValues.h"

namespace LevelValues {

// While the column runs, its spikes move by this many units per update when the player's x is above
// the threshold (the first row that matches, in order).
struct WallStep {
    float playerXAbove;
    float step;
};

struct WallColumn {
    const char* spikesName;
    const char* blocksName;
    const char* pressSwitch;  // the column starts the first time this plate is on
    float startStep;          // the step the column holds before it has moved
    // A spike further behind the player than this moves by the catch-up step, whatever the player's x.
    float catchUpDistance;
    float catchUpStep;
    std::span<const WallStep> steps;
    float fallbackStep;  // when the player's x is above no threshold
    // Where a respawn at the first checkpoint puts the column (x; every object keeps its y).
    float spikesHomeX;
    float blocksHomeX;
    // How far behind the player a respawn at a later checkpoint puts it.
    float spikesBehindPlayer;
    float blocksBehindPlayer;
};

// In the order the level applies them.
extern const std::span<const NamedZOrder> kLevel7ZOrders;
extern const WallColumn kLevel7WallColumn;

}  // namespace LevelValues
