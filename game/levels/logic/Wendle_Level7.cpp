#include "game/levels/logic/Wendle_Level7.h"

#include "game/player/Wendle_PlayerClass.h"
#include "game/world/Wendle_PressSwitch.h"
#include "game/levels/logic/Wendle_LevelCommon.h"

LUD_REGISTER_CLASS(Level7, "Level7");

namespace {

const char* const kMissingPlate = "ERROR level Update pressSwitch1";

// Every object of the list to x, keeping its y; the old position too, so that nothing sweeps the way
// between the two places.
void PutAt(const Ludora::GameObjectList& objects, float x) {
    for (const Ludora::GameObjectPtr& object : objects) {
        const Math::Point2D place(x, object->GetPositionY());
        object->SetOldPosition(place);
        object->SetPosition(place);
    }
}

}  // namespace

float Level7::WallStep(const LevelValues::WallColumn& column, float spikeX, float playerX) {
    if (spikeX - playerX < -column.catchUpDistance) return column.catchUpStep;
    for (const LevelValues::WallStep& row : column.steps)
        if (playerX > row.playerXAbove) return row.step;
    return column.fallbackStep;
}

void Level7::RunStartPasses() {
    InitStars();
    InitCrates();
    InitChkpts();
    InitZOrders();
    InitWallColumn();
    InitPressSwitchGate();
    InitSprings();
    InitClouds();
    InitMovingPlatforms();
    InitTele();
}

void Level7::InitZOrders() { ApplyZOrders(LevelValues::kLevel7ZOrders); }

void Level7::InitWallColumn() {
    m_wallSpikes.clear();
    m_wallBlocks.clear();
    GetGameObjectsByName(m_column.spikesName, m_wallSpikes);
    GetGameObjectsByName(m_column.blocksName, m_wallBlocks);
    m_wallRunning = false;
    m_wallStep = m_column.startStep;
}

void Level7::RunExtraPlayPass(float dt) {
    (void)dt;
    MoveWallColumn();
}

// Per update, not scaled by the frame time: the pace is part of the course.
void Level7::MoveWallColumn() {
    if (!m_wallRunning) {
        const auto* plate = FindOrReport<PressSwitch>(m_column.pressSwitch, kMissingPlate);
        m_wallRunning = plate && plate->on;
        return;
    }
    if (!m_player) return;
    const float playerX = m_player->GetPositionX();
    for (const Ludora::GameObjectPtr& spike : m_wallSpikes) {
        m_wallStep = WallStep(m_column, spike->GetPositionX(), playerX);
        spike->SetPositionX(spike->GetPositionX() + m_wallStep);
    }
    for (const Ludora::GameObjectPtr& block : m_wallBlocks) block->SetPositionX(block->GetPositionX() + m_wallStep);
}

// Runs after the player has been put at its checkpoint.
void Level7::ResetWallColumn() {
    if (GetCurrentCheckpoint() == 0) {
        PutAt(m_wallSpikes, m_column.spikesHomeX);
        PutAt(m_wallBlocks, m_column.blocksHomeX);
        // Off without running the plate's machine; the next press starts the column again.
        if (auto* plate = FindOrReport<PressSwitch>(m_column.pressSwitch, kMissingPlate)) plate->on = false;
        PressSwitch::SetCountdown(0.0f);
        m_wallRunning = false;
        return;
    }
    if (!m_player) return;
    const float playerX = m_player->GetPositionX();
    PutAt(m_wallSpikes, playerX - m_column.spikesBehindPlayer);
    PutAt(m_wallBlocks, playerX - m_column.blocksBehindPlayer);
}
