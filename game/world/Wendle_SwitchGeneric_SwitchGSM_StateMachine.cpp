#include "game/world/Wendle_SwitchGeneric_SwitchGSM_StateMachine.h"

#include "game/world/Wendle_LeverFlick.h"
#include "game/world/Wendle_SwitchGeneric.h"

void SwitchGeneric::BuildSwitchGSM() {
    using namespace SwitchGSM;
    m_switchGSM = BuildMachine<SwitchGeneric>(
        "SwitchGSM",
        {
            {.name = "FLICKRIGHT", .enter = &SwitchGeneric::FlickRight, .update = &SwitchGeneric::MoveOut},
            {.name = "FLICKLEFT", .enter = &SwitchGeneric::FlickLeft, .update = &SwitchGeneric::MoveBack},
        },
        {
            {FLICKRIGHT, FLICKLEFT, &SwitchGeneric::FlickedLeftOrReset},
            {FLICKLEFT, FLICKRIGHT, &SwitchGeneric::FlickedRight},
        },
        FLICKLEFT, this);
}

void SwitchGeneric::FlickRight(float dt) {
    (void)dt;
    on = true;
    PlayFromStart(clickOnSound);
    SetCurrentFrameIndex(kFrameRight, false);
}

void SwitchGeneric::FlickLeft(float dt) {
    (void)dt;
    on = false;
    PlayFromStart(clickOffSound);
    SetCurrentFrameIndex(kFrameLeft, false);
}

// Each object walks until it reaches start + offset, then is held there on every update. An offset's
// sign decides the test: any positive component (even with a negative other) arrives when both
// components have been reached from below, an offset with only negative or zero components when both
// have been reached from above; a zero offset leaves the object alone.
void SwitchGeneric::MoveOut(float dt) {
    (void)dt;
    WalkTargets([](ObjectClass& target, const Math::Vector2D& o, const Math::Vector2D& s) {
        const Math::Point2D& p = target.GetPosition();
        const Math::Vector2D& a = target.GetStartPosition();
        const float dx = p.x - a.x;
        const float dy = p.y - a.y;
        if (o.x > 0.0f || o.y > 0.0f) {
            if (o.x <= dx && o.y <= dy) target.SetPosition(a + o);
            else target.SetPosition(p + s);
        } else if (o.x < 0.0f || o.y < 0.0f) {
            if (o.x >= dx && o.y >= dy) target.SetPosition(a + o);
            else target.SetPosition(p + s);
        }
    });
}

// The way home, by the same steps, held at the start once there.
void SwitchGeneric::MoveBack(float dt) {
    (void)dt;
    WalkTargets([](ObjectClass& target, const Math::Vector2D& o, const Math::Vector2D& s) {
        const Math::Point2D& p = target.GetPosition();
        const Math::Vector2D& a = target.GetStartPosition();
        if (o.x > 0.0f || o.y > 0.0f) {
            if (a.x >= p.x && a.y >= p.y) target.SetPosition(a);
            else target.SetPosition(p - s);
        } else if (o.x < 0.0f || o.y < 0.0f) {
            if (p.x >= a.x && p.y >= a.y) target.SetPosition(a);
            else target.SetPosition(p - s);
        }
    });
}

bool SwitchGeneric::FlickedRight(float dt) {
    (void)dt;
    return FlickOf(*this, player) == Flick::kRight;
}

// ResetTargets clears the flag to send a lever resting right back left.
bool SwitchGeneric::FlickedLeftOrReset(float dt) {
    (void)dt;
    return FlickOf(*this, player) == Flick::kLeft || !on;
}
