/*
 * Runs the lever's lifecycle and passes its rebuild request on to the level. Init assigns the
 * platform group, OnStart prepares the sounds and the player that the states and flick tests need,
 * and leaving a state calls RespawnGroup with that group.
 */
#include "game/world/Wendle_SwitchPerma.h"

#include "core/Core_ClassRegistry.h"
#include "engine/Ludora_Game.h"
#include "engine/Ludora_Level.h"
#include "game/base/Wendle_BuilderClasses.h"
#include "game/player/Wendle_PlayerClass.h"
#include "game/world/Wendle_TempPlatformGroups.h"

LUD_REGISTER_CLASS(SwitchPerma, "SwitchPerma");
WENDLE_SPRITE_CLASS(SwitchPerma, "SwitchPerma");

SwitchPerma::SwitchPerma() { BuildSwitchPermaSM(); }

SwitchPerma::SwitchPerma(const std::vector<Ludora::SpriteAnimationPtr>& animations) : Switches(animations) {
    BuildSwitchPermaSM();
}

SwitchPerma::SwitchPerma(const SwitchPerma& other)
    : Switches(other), m_switchPermaSM(CloneMachine(other.m_switchPermaSM, this)) {}

SwitchPerma* SwitchPerma::Clone() const { return LUD_NEW SwitchPerma(*this); }

void SwitchPerma::Save(Core::File& file) {
    Ludora::Sprite::Save(file);
    m_switchPermaSM->Save(file);
}

void SwitchPerma::Load(Core::File& file) {
    Ludora::Sprite::Load(file);
    m_switchPermaSM->Load(file);
}

void SwitchPerma::Init(const Math::Vector2D& position, int32_t platformGroup) {
    SetPosition(position);
    m_startPosition = position;
    group = platformGroup;
}

void SwitchPerma::OnStart() {
    // The base start goes first: it records the start position, clears the on flag and sets up
    // collision.
    Switches::OnStart();
    clickOnSound = AddLayerSound(GetLayer(), "SwitchOn.ogg", "SwitchOn", 1.0f, 1.0f);
    clickOffSound = AddLayerSound(GetLayer(), "SwitchOff.ogg", "SwitchOff", 1.0f, 1.0f);
    m_paused = false;
    player = FindOrReport<PlayerClass>("Player", "ERROR SwitchPerma player");
}

void SwitchPerma::Update(float dt) {
    // Flicks are only tested inside the machine's update, so a lever out of view can neither flip
    // nor rebuild its platforms.
    if (!m_paused && IsInView()) m_switchPermaSM->Update(dt);
}

void SwitchPerma::RespawnGroup() {
    Ludora::Game* game = Ludora::GetGame();
    Ludora::Level* level = game ? game->GetCurrentLevel() : nullptr;
    // The cast of a null level is null too, so no game, no current level and a level without
    // platform groups all end here quietly.
    if (auto* groups = dynamic_cast<TempPlatformGroups*>(level)) groups->ResetTempP(group);
}
