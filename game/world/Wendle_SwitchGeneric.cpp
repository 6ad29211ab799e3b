/*
 * Holds the lever's lifecycle and the walk over its targets, while the state machine decides when
 * they move. Init stores views of the caller's three tables, OnStart finds the player and the
 * sounds that the machine's states use, and Update then drives the machine. MoveOut, MoveBack and
 * ResetTargets all go through WalkTargets, which pairs the objects of each name with the offset
 * and step at the same index.
 */
#include "game/world/Wendle_SwitchGeneric.h"

#include "core/Core_ClassRegistry.h"
#include "engine/Ludora_GameObject.h"
#include "game/base/Wendle_BuilderClasses.h"
#include "game/player/Wendle_PlayerClass.h"

LUD_REGISTER_CLASS(SwitchGeneric, "SwitchGeneric");
WENDLE_SPRITE_CLASS(SwitchGeneric, "SwitchGeneric");

SwitchGeneric::SwitchGeneric() { BuildSwitchGSM(); }

SwitchGeneric::SwitchGeneric(const std::vector<Ludora::SpriteAnimationPtr>& animations) : ObjectClass(animations) {
    BuildSwitchGSM();
}

SwitchGeneric::SwitchGeneric(const SwitchGeneric& other)
    : ObjectClass(other), m_switchGSM(CloneMachine(other.m_switchGSM, this)) {}

SwitchGeneric* SwitchGeneric::Clone() const { return LUD_NEW SwitchGeneric(*this); }

void SwitchGeneric::Save(Core::File& file) {
    Ludora::Sprite::Save(file);
    m_switchGSM->Save(file);
}

void SwitchGeneric::Load(Core::File& file) {
    Ludora::Sprite::Load(file);
    m_switchGSM->Load(file);
}

void SwitchGeneric::Init(const Math::Vector2D& position, const Core::String* names, const Math::Vector2D* offsets,
                         const Math::Vector2D* steps, unsigned count) {
    SetPosition(position);
    m_startPosition = position;
    // One missing table empties all three spans, so the shared index in WalkTargets can never run
    // past a shorter one, and Update then leaves the machine alone.
    if (!names || !offsets || !steps) count = 0;
    targetNames = std::span<const Core::String>(names, count);
    targetOffsets = std::span<const Math::Vector2D>(offsets, count);
    targetSteps = std::span<const Math::Vector2D>(steps, count);
}

void SwitchGeneric::OnStart() {
    m_startPosition = GetPosition();
    on = false;
    SetUpStandardCollision();
    clickOnSound = AddLayerSound(GetLayer(), "SwitchOn.ogg", "SwitchOn", 1.0f, 1.0f);
    clickOffSound = AddLayerSound(GetLayer(), "SwitchOff.ogg", "SwitchOff", 1.0f, 1.0f);
    player = FindOrReport<PlayerClass>("Player", "ERROR SwitchGeneric player");
    m_paused = false;
}

// A lever without targets stays left and silent.
void SwitchGeneric::Update(float dt) {
    if (!m_paused && !targetNames.empty()) m_switchGSM->Update(dt);
}

void SwitchGeneric::ResetTargets() {
    // FlickedLeftOrReset reads this flag, so clearing it is what sends a lever resting right back
    // left; without it MoveOut would walk the targets out again.
    on = false;
    // TargetWalk is a plain function pointer, so this lambda can't capture anything; a walk gets
    // what it needs through its arguments.
    WalkTargets([](ObjectClass& target, const Math::Vector2D&, const Math::Vector2D&) {
        target.SetPosition(target.GetStartPosition());
    });
}

// The objects of each name are fetched anew on every walk. Only world objects have the start position
// the walk needs: anything else of a target name is reported and left alone.
void SwitchGeneric::WalkTargets(TargetWalk walk) {
    Ludora::GameObjectList objects;
    for (size_t i = 0; i < targetNames.size(); ++i) {
        Ludora::GameObject::GetGameObjectsByName(targetNames[i], objects);
        for (const Ludora::GameObjectPtr& object : objects) {
            auto* target = dynamic_cast<ObjectClass*>(object.Get());
            if (!target) {
                // The index tells repeated names apart: a wrong object named Door at index 2 is
                // reported as "ERROR SwitchSM Door2".
                ReportInTitle("ERROR SwitchSM " + targetNames[i] + Core::ToString(static_cast<unsigned>(i)));
                continue;
            }
            walk(*target, targetOffsets[i], targetSteps[i]);
        }
    }
}
