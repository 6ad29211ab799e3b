/*
 * Supplies the steps that level objects share: recording the start position, testing for the
 * player's touch, setting up collision and making a sound. The sound pointer stays null until
 * MakeSound succeeds, and PlaySound accepts that as silence.
 */
#include "game/base/Wendle_ObjectClass.h"

#include "collision/Collision_DynamicObject.h"
#include "core/Core_ClassRegistry.h"
#include "engine/Ludora_Game.h"
#include "engine/Ludora_Layer.h"
#include "game/base/Wendle_BuilderClasses.h"
#include "game/Wendle_Wendle.h"

LUD_REGISTER_CLASS(ObjectClass, "ObjectClass");
WENDLE_SPRITE_CLASS(ObjectClass, "ObjectClass");

ObjectClass* ObjectClass::Clone() const { return LUD_NEW ObjectClass(*this); }

void ObjectClass::OnStart() { m_startPosition = GetPosition(); }

int32_t ObjectClass::IsTouchingPlayer(int32_t segmentId) const {
    const Ludora::CollisionInfo info = GetCollisionInfo();
    if (!info.IsCollidedWithSprite("Player", true)) return 0;
    if (!info.IsMyLineSegmentCollided(segmentId)) return 0;
    // Adding 1 keeps a touch on segment 0 apart from the 0 that means no touch: kTopSegments (0)
    // gives 1 and kTouchSegments (3) gives 4.
    return segmentId + 1;
}

void ObjectClass::SetUpStandardCollision() {
    // Without a collision object the groups are skipped, but the z-order is still set.
    if (Collision2D::DynamicObject* collision = GetCollisionObject()) {
        collision->SetZCollision(kGroupWorld);
        collision->SetCanCollid(kGroupCharacters, true);
    }
    SetZOrder(0.0f);
}

Ludora::Sound* ObjectClass::MakeSound(const char* file, const char* name, float volume, float pitch) {
    // A second call replaces only this pointer; the earlier sound stays with its layer.
    m_sound = AddLayerSound(GetLayer(), file, name, volume, pitch);
    return m_sound;
}

void ObjectClass::ReportMissingLevel(const char* level1Text, const char* level7Text) {
    const Wendle* game = GetWendle();
    ReportInTitle(game && game->currentLevel == 7 ? level7Text : level1Text);
}

Ludora::Layer* ObjectClass::CurrentLevelFirstLayer() {
    Ludora::Game* game = Ludora::GetGame();
    Ludora::Level* level = game ? game->GetCurrentLevel() : nullptr;
    return level ? level->GetLayer(0) : nullptr;
}
