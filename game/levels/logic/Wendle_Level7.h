#pragma once
// Level7: the level class of the game's last level. It shares the start card, play, pause menu, score
// screen and resets of every level, and adds the wall column: spikes with a wall behind them that
// chase the player at a pace set by where the player is, once the pressure plate by the start has
// been pressed, and that a respawn puts back behind the player.

#include <cstddef>

#include "core/Core_ClassRegistry.h"
#include "engine/Ludora_GameObject.h"
#include "game/levels/Wendle_LevelValues_Level7.h"
#include "game/levels/logic/Wendle_Level1.h"

class Level7 : public LevelCommon {
    LUD_CLASS(Level7)
public:
    // How far one spike of the running column moves in an update, from its x and the player's.
    static float WallStep(const LevelValues::WallColumn& column, float spikeX, float playerX);

    bool IsWallRunning() const { return m_wallRunning; }
    // The step the wall blocks took last (the start step before the column has moved).
    float GetWallStep() const { return m_wallStep; }
    size_t GetWallSpikeCount() const { return m_wallSpikes.size(); }
    size_t GetWallBlockCount() const { return m_wallBlocks.size(); }

protected:
    void RunStartPasses() override;
    // Moves the column; the last pass of every play frame.
    void RunExtraPlayPass(float dt) override;
    void ResetWallColumn() override;
    bool HasHelpLocks() const override { return false; }

private:
    void InitZOrders();
    void InitWallColumn();
    void MoveWallColumn();

    const LevelValues::WallColumn& m_column = LevelValues::kLevel7WallColumn;
    Ludora::GameObjectList m_wallSpikes;
    Ludora::GameObjectList m_wallBlocks;
    bool m_wallRunning = false;
    float m_wallStep = 0.0f;
};
