/*
 * Follows the player inside bounds that move with progress through the level. The start sets the
 * bounds and stores the marker positions; after that an update tests the next marker, moves the
 * camera, runs the shake machine and then checks the fall line. Passing a marker moves the right
 * bound to the next one and turns on auto-scroll, which the follow step reads in the same update.
 * Before the start the marker index is -1 and the player null, so the marker and fall tests do
 * nothing.
 */
#include "game/player/Wendle_CameraClass.h"

#include "core/Core_ClassRegistry.h"
#include "engine/Ludora_Text.h"
#include "game/base/Wendle_BuilderClasses.h"
#include "game/Wendle_FindObject.h"
#include "game/base/Wendle_ObjectServices.h"
#include "game/player/Wendle_PlayerClass.h"
#include "game/Wendle_Wendle.h"
#include "gui/Gui_GraphicElement.h"

LUD_REGISTER_CLASS(CameraClass, "CameraClass");
WENDLE_CAMERA_CLASS(CameraClass, "CameraClass");

namespace {

// The fall line lies this far above the bottom bound.
constexpr float kFallMargin = 150.0f;
constexpr float kAutoScrollStep = 6.0f;  // per frame

// The bottom bound of each level number; the menu hub keeps the default.
int32_t BottomBoundOfLevel(int32_t level) {
    static constexpr int32_t kBounds[] = {-450, -850, -580, -800, -870, -850, -900};
    // Level 3 reads kBounds[2], -580; level 0, passed when there is no game object, and numbers
    // above 7 get -900.
    return level >= 1 && level <= 7 ? kBounds[level - 1] : -900;
}

}  // namespace

CameraClass::CameraClass(float fieldOfView) : Ludora::Camera(fieldOfView) {
    BuildShakescreenSM();
    BuildCheckPlayerDeathSM();
}

CameraClass::CameraClass(const CameraClass& other)
    : Ludora::Camera(other),
      m_shakescreenSM(CloneMachine(other.m_shakescreenSM, this)),
      m_checkPlayerDeathSM(CloneMachine(other.m_checkPlayerDeathSM, this)) {}

CameraClass::~CameraClass() {
    m_checkPlayerDeathSM.Reset();
    m_shakescreenSM.Reset();
}

CameraClass* CameraClass::Clone() const { return LUD_NEW CameraClass(*this); }

void CameraClass::Save(Core::File& file) {
    Ludora::Camera::Save(file);
    m_shakescreenSM->Save(file);
    m_checkPlayerDeathSM->Save(file);
}

void CameraClass::Load(Core::File& file) {
    Ludora::Camera::Load(file);
    m_shakescreenSM->Load(file);
    m_checkPlayerDeathSM->Load(file);
}

void CameraClass::OnStart() {
    deadZoneWidth = 120;
    deadZoneHeight = 100;
    screenWidth = GUI::GetScreenWidth();
    screenHeight = GUI::GetScreenHeight();
    rightBound = 50 * screenWidth;
    leftBound = -3 * screenWidth;
    topBound = 5 * screenHeight;
    bottomBound = -900;
    // Replaces the right bound set above with one 200 past the first marker.
    CollectGoMarkers();
    autoScroll = false;
    shakeCount = 0;
    shakeDirection = kNone;
    frozen = false;
    player = FindObject<PlayerClass>("Player");
    if (!player) ReportInTitle("ERROR Camera player");
    else SetPosition(player->GetPosition());
    const Wendle* game = GetWendle();
    bottomBound = BottomBoundOfLevel(game ? game->currentLevel : 0);
}

void CameraClass::CollectGoMarkers() {
    Ludora::GameObjectList markers;
    Ludora::GameObject::GetGameObjectsByName("Go", markers);
    goMarkers.clear();
    for (const Ludora::GameObjectPtr& marker : markers) goMarkers.push_back(marker->GetPosition());
    // The end marker, which the player never passes.
    goMarkers.emplace_back(static_cast<float>(100 * screenWidth), 0.0f);
    markerIndex = 0;
    // The end marker guarantees an element 0 even when no object is named "Go".
    rightBound = static_cast<int32_t>(goMarkers[0].x + 200.0f);
}

void CameraClass::Update(float dt) {
    if (frozen) return;
    Checkgo();
    updateCamPos();
    m_shakescreenSM->Update(dt);
    // With a bottom bound of -450 the player dies below y -300. The test repeats on each unfrozen
    // update, so PlayerSetDead is called again while the player is still down there.
    if (player && player->GetPositionY() - static_cast<float>(bottomBound) < kFallMargin) {
        player->SetVelocity(Math::Vector2D(0.0f, 0.0f));
        player->PlayerSetDead();
    }
}

void CameraClass::Shake(int32_t count) {
    shakeDirection = kUp;
    shakeCount = count;
}

void CameraClass::Checkgo() {
    if (markerIndex < 0) return;
    const PlayerClass* found = FindObject<PlayerClass>("Player");
    if (!found) {
        ReportInTitle("ERROR Camera updateCamPos");
        return;
    }
    // The end marker has no marker after it: it is never passed.
    if (static_cast<size_t>(markerIndex) + 1 >= goMarkers.size()) return;
    const Math::Vector2D& marker = goMarkers[static_cast<size_t>(markerIndex)];
    // The player must be more than 10 to the right of the marker and also below its y; passing
    // above it does not count.
    if (found->GetPositionX() - marker.x > 10.0f && marker.y - found->GetPositionY() > 0.0f) {
        // The list holds copied positions, so destroying the text leaves the markers usable.
        if (Ludora::Text* text = FindObject<Ludora::Text>("Go")) text->Destroy();
        else ReportInTitle("ERROR in Camera Checkgo()");
        markerIndex += 1;
        rightBound = static_cast<int32_t>(goMarkers[static_cast<size_t>(markerIndex)].x + 200.0f);
        autoScroll = true;
    }
}

void CameraClass::updateCamPos() {
    const PlayerClass* found = FindObject<PlayerClass>("Player");
    if (!found) {
        ReportInTitle("ERROR Camera updateCamPos");
        return;
    }
    target = found->GetPosition();
    if (autoScroll) {
        // Scrolling ends once the camera's x has reached the player's; this return also skips the
        // vertical follow for that frame.
        if (!(target.x > GetPositionX())) {
            autoScroll = false;
            return;
        }
        SetPositionX(GetPositionX() + kAutoScrollStep);
    } else {
        const float hw = static_cast<float>((screenWidth - deadZoneWidth) / 2);
        const float dw = static_cast<float>(deadZoneWidth / 2);
        // target.x - hw is where the view's left edge would lie after the move: with a width of
        // 1920, dw is 60 and hw 900, and a camera at target.x + 60 sees 960 to its left. A move
        // that would cross the bound is skipped whole, not shortened.
        if (target.x - hw >= static_cast<float>(leftBound) && GetPositionX() - dw > target.x)
            SetPositionX(target.x + dw);
        else if (target.x + hw <= static_cast<float>(rightBound) && GetPositionX() + dw < target.x)
            SetPositionX(target.x - dw);
    }
    const float hh = static_cast<float>((screenHeight - deadZoneHeight) / 2);
    const float dh = static_cast<float>(deadZoneHeight / 2);
    if (target.y - hh >= static_cast<float>(bottomBound) && GetPositionY() - dh > target.y)
        SetPositionY(target.y + dh);
    else if (target.y + hh <= static_cast<float>(topBound) && GetPositionY() + dh < target.y)
        SetPositionY(target.y - dh);
}
