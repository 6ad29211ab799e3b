/*
 * Records where the hint signs stand and tests the player against them, while the state machine
 * picks the sign and fades it. OnStart supplies the player, the rectangle and the fade time, and
 * Init the sign records; the machine reads all of these on each unpaused update.
 */
#include "game/world/Wendle_Cloud.h"

#include "core/Core_ClassRegistry.h"
#include "game/base/Wendle_BuilderClasses.h"
#include "game/player/Wendle_PlayerClass.h"

LUD_REGISTER_CLASS(Cloud, "Cloud");
WENDLE_SPRITE_CLASS(Cloud, "Cloud");

Cloud::Cloud() { BuildCloudSM(); }

Cloud::Cloud(const std::vector<Ludora::SpriteAnimationPtr>& animations) : ObjectClass(animations) { BuildCloudSM(); }

Cloud::Cloud(const Cloud& other) : ObjectClass(other), m_cloudSM(CloneMachine(other.m_cloudSM, this)) {}

Cloud* Cloud::Clone() const { return LUD_NEW Cloud(*this); }

void Cloud::Save(Core::File& file) {
    // Sign records, rectangle and fade time are not written here; Load must read sprite and
    // machine in this same order.
    Ludora::Sprite::Save(file);
    m_cloudSM->Save(file);
}

void Cloud::Load(Core::File& file) {
    Ludora::Sprite::Load(file);
    m_cloudSM->Load(file);
}

void Cloud::OnStart() {
    m_startPosition = GetPosition();
    SetUpStandardCollision();
    SetZOrder(-0.1f);
    xMin = -350.0f;
    xMax = 200.0f;
    yMin = -400.0f;
    yMax = -50.0f;
    // Must not stay 0, as the machine divides by it: an update of 0.03 changes the opacity by 0.1.
    fadeTime = 0.3f;
    SetOpacity(0.0f);
    player = FindOrReport<PlayerClass>("Player", "Error DisplayText player");
    // Made for the level's sound set; the cloud never plays it.
    MakeSound("TutorialCloud.ogg", "Tutorial", 1.0f, 1.0f);
}

void Cloud::Init(const Math::Vector2D& position, int32_t signCount) {
    SetPosition(position);
    m_startPosition = position;
    signPositions.clear();
    for (int32_t i = 1; i <= signCount; ++i) {
        activeSign = FindSign(i);
        if (!activeSign) continue;
        activeSign->SetOpacity(0.0f);
        activeSign->SetZOrder(0.3f);
        // The number is stored because a missing sign leaves a gap, so index and number can
        // differ.
        signPositions.push_back(SignRecord{i, activeSign->GetPosition()});
    }
    Resume();
}

void Cloud::Update(float dt) {
    if (!m_paused) m_cloudSM->Update(dt);
}

Ludora::Sprite* Cloud::FindSign(int32_t number) {
    return FindOrReport<Ludora::Sprite>("Sign" + Core::ToString(number),
                                        ("Error Cloud Sign " + Core::ToString(number)).c_str());
}

bool Cloud::Holds(const Math::Vector2D& signPosition) const {
    if (!player) return false;
    // For a sign at (1000, 500), a player at (1200, 450) gives dx 200 and dy -50, just inside.
    const float dx = player->GetPositionX() - signPosition.x;
    const float dy = player->GetPositionY() - signPosition.y;
    return xMin <= dx && dx <= xMax && yMin <= dy && dy <= yMax;
}
