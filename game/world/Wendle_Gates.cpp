#include "game/world/Wendle_Gates.h"

#include <utility>

#include "core/Core_ClassRegistry.h"
#include "game/base/Wendle_BuilderClasses.h"
#include "game/player/Wendle_PlayerClass.h"
#include "game/world/Wendle_Switches.h"

LUD_REGISTER_CLASS(Gates, "Gates");
WENDLE_SPRITE_CLASS(Gates, "Gates");

namespace {

// Segment ids of the gate's outline and of the platforms' top and bottom edges.
constexpr int32_t kDeadlyTop = ObjectClass::kTouchSegments;
constexpr int32_t kBottom = 5;
constexpr uint32_t kPlatformTop = 0;
constexpr uint32_t kPlatformBottom = 4;

}  // namespace

Gates* Gates::Clone() const { return LUD_NEW Gates(*this); }

void Gates::Init(const Math::Vector2D& position, const Math::Vector2D& stepPerUpdate, float liftHeight,
                 Core::String name) {
    SetPosition(position);
    m_startPosition = position;
    lift = liftHeight;
    openPosition = Math::Vector2D(m_startPosition.x, m_startPosition.y + lift);
    step = stepPerUpdate;
    switchName = std::move(name);
}

void Gates::OnStart() {
    player = FindOrReport<PlayerClass>("Player", "ERROR Gates player");
    m_startPosition = GetPosition();
    SetUpStandardCollision();
    m_paused = false;
}

// The top edge kills whether the gate moves or not and whatever its switch says.
void Gates::Update(float dt) {
    (void)dt;
    if (m_paused) return;
    Move();
    if (IsInView() && IsTouchingPlayer(kDeadlyTop) && CanKill()) player->PlayerSetDead();
}

// The gate stops at the first position at or beyond its target, never snapped to it; its motion is
// decided anew each update from where it is and what the switch says.
void Gates::Move() {
    if (switchName.empty()) return;
    const Switches* gateSwitch = FindObject<Switches>(switchName);
    if (!gateSwitch) {
        ReportInTitle("Error ASwitchGate " + switchName);
        return;
    }
    const float x = GetPositionX();
    const float y = GetPositionY();
    const bool opensDown = lift < 0.0f;
    if (gateSwitch->on) {
        if (opensDown ? openPosition.y < y : openPosition.y > y) SetPosition(x, y + step.y);
        return;
    }
    if (opensDown ? m_startPosition.y > y : m_startPosition.y < y) SetPosition(x, y - step.y);
    Crush();
}

// Only against a platform object: the player's own contacts show a platform's top or bottom edge.
// Static ground is no sprite and does not count.
void Gates::Crush() {
    if (!IsInView() || !IsTouchingPlayer(kBottom) || !CanKill()) return;
    const Ludora::CollisionInfo caught = player->GetCollisionInfo();
    if (caught.IsCollidedWithSpriteLineSegment(kPlatformTop) || caught.IsCollidedWithSpriteLineSegment(kPlatformBottom))
        player->PlayerSetDead();
}

bool Gates::CanKill() const {
    return player && player->actionCode != PlayerClass::kDead && player->GetVisible();
}
