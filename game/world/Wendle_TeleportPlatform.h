#pragma once
// TeleportPlatform: a pad that sends the player to a fixed destination. Once the player has stood on
// it for 0.1 s the player fades out with a sound; then it is put at the destination, frozen and
// invisible, while the camera pans there in fixed steps, vertically first; then it fades in with
// another sound and gets control back. Fades count frames at 60 per second, whatever the frame time.
// The sequence is the machine "TeleSM", run while the pad is not paused.

#include <cstdint>
#include <vector>

#include "game/base/Wendle_MachineBuilder.h"
#include "game/base/Wendle_ObjectClass.h"
#include "math/Math_Vector2D.h"

class CameraClass;
class PlayerClass;

class TeleportPlatform : public ObjectClass {
    LUD_CLASS(TeleportPlatform)
public:
    TeleportPlatform();
    explicit TeleportPlatform(const std::vector<Ludora::SpriteAnimationPtr>& animations);
    // The sprite and the machine, working for the copy; no destination.
    TeleportPlatform(const TeleportPlatform& other);

    TeleportPlatform* Clone() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    // Also activates the pad, with or without Init.
    void OnStart() override;
    void Update(float dt) override;

    void Init(const Math::Vector2D& position, const Math::Vector2D& destinationPoint, float fadeSeconds,
              float cameraStepPerFrame);

    const MachinePtr<TeleportPlatform>& GetTeleSM() const { return m_teleSM; }

    Math::Vector2D destination;
    float fadeTime = 0.0f;  // seconds of each fade, counted as fadeTime x 60 frames
    int32_t fadeFrames = 0;
    float cameraStep = 0.0f;  // camera move per frame during the pan
    PlayerClass* player = nullptr;
    CameraClass* camera = nullptr;
    Ludora::Sound* fadeInSound = nullptr;   // owned by the layer
    Ludora::Sound* fadeOutSound = nullptr;  // owned by the layer

private:
    void SetPlayerOpacity(float opacity);
    void LockPlayer(bool locked);
    float FadeFraction();

    // ---- TeleSM (Wendle_TeleportPlatform_TeleSM_StateMachine.cpp).
    void BuildTeleSM();
    void ShowPlayer(float dt);
    void StartFadeIn(float dt);
    void FadeIn(float dt);
    void EndFadeIn(float dt);
    void StartFadeOut(float dt);
    void FadeOut(float dt);
    void EndFadeOut(float dt);
    void SendPlayer(float dt);
    void PanCamera(float dt);
    void ReleaseCamera(float dt);
    bool PlayerReadyOnPad(float dt);
    bool PlayerShown(float dt);
    bool PlayerOffPad(float dt);
    bool PlayerGone(float dt);
    bool CameraArrived(float dt);

    MachinePtr<TeleportPlatform> m_teleSM;
};
