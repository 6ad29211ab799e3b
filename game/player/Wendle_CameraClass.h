#pragma once
// CameraClass: the camera of the menu hub and of the levels. Every frame it keeps the player inside a
// dead zone in the middle of the view without showing anything beyond the level's bounds, scrolls on
// by itself once the player passes a "Go" marker, shakes on request, and kills the player who falls
// too far below the level. Its position is the centre of the view; y grows upwards.

#include <cstdint>
#include <vector>

#include "engine/Ludora_Camera.h"
#include "game/base/Wendle_MachineBuilder.h"
#include "math/Math_Vector2D.h"

class PlayerClass;

class CameraClass : public Ludora::Camera {
    LUD_CLASS(CameraClass)
public:
    // Shake directions.
    enum Direction : int32_t { kUp = 0, kDown = 1, kLeft = 2, kRight = 3, kNone = 4 };

    explicit CameraClass(float fieldOfView = 45.0f);
    // The camera and both machines (state and timers included); bounds and markers wait for the start.
    CameraClass(const CameraClass& other);
    ~CameraClass() override;

    CameraClass* Clone() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    // Bounds, markers and the player are taken here, once every object of the level exists.
    void OnStart() override;
    void OnEnd() override {}
    void Update(float dt) override;

    // Up and down count steps, starting upwards.
    void Shake(int32_t count);
    // While frozen the camera neither follows, scrolls, shakes nor tests for falls.
    void Freeze() { frozen = true; }
    void Unfreeze() { frozen = false; }

    void CollectGoMarkers();
    void Checkgo();
    void updateCamPos();

    const MachinePtr<CameraClass>& GetShakescreenSM() const { return m_shakescreenSM; }
    const MachinePtr<CameraClass>& GetCheckPlayerDeathSM() const { return m_checkPlayerDeathSM; }

    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    int32_t deadZoneWidth = 0;
    int32_t deadZoneHeight = 0;
    int32_t leftBound = 0;    // world x the view's left edge may not pass
    int32_t rightBound = 0;   // world x the view's right edge may not pass
    int32_t topBound = 0;     // world y the view's top edge may not pass
    int32_t bottomBound = 0;  // world y the view's bottom edge may not pass; the fall line is 150 above
    Math::Vector2D target;    // the player's position this frame
    int32_t markerIndex = -1;  // the next marker to pass; -1 for none
    std::vector<Math::Vector2D> goMarkers;  // the "Go" markers in lookup order, then the end marker
    bool autoScroll = false;
    int32_t shakeDirection = kNone;
    int32_t shakeCount = 0;
    bool frozen = false;
    PlayerClass* player = nullptr;

private:
    void BuildShakescreenSM();
    void BuildCheckPlayerDeathSM();
    // Shake steps: one move out on entering, one step of the count and the move back on leaving.
    void EnterUp(float dt);
    void ExitUp(float dt);
    void EnterDown(float dt);
    void ExitDown(float dt);
    void EnterLeft(float dt);
    void ExitLeft(float dt);
    void EnterRight(float dt);
    void ExitRight(float dt);
    template <int32_t D>
    bool ShakesTowards(float dt) {
        (void)dt;
        return shakeDirection == D;
    }
    bool Always(float dt);
    bool PlayerBelowFallLine(float dt);
    void MoveBy(float dx, float dy);

    MachinePtr<CameraClass> m_shakescreenSM;
    MachinePtr<CameraClass> m_checkPlayerDeathSM;
};
