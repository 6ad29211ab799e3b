#pragma once
// Cloud: the invisible controller of a level's tutorial hints, the sprites "Sign1", "Sign2" and so
// on. While the player is inside the fixed rectangle below a sign, that sign fades in and follows the
// player sideways; when the player leaves, it fades out where it is. One sign shows at a time, the
// lowest-numbered whose rectangle holds the player. It runs on its machine "CloudSM" while active.

#include <cstdint>
#include <vector>

#include "game/base/Wendle_MachineBuilder.h"
#include "game/base/Wendle_ObjectClass.h"
#include "math/Math_Vector2D.h"

class PlayerClass;

class Cloud : public ObjectClass {
    LUD_CLASS(Cloud)
public:
    Cloud();
    explicit Cloud(const std::vector<Ludora::SpriteAnimationPtr>& animations);
    // The sprite and the machine, working for the copy; no sign is recorded.
    Cloud(const Cloud& other);

    Cloud* Clone() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    void OnStart() override;
    // No view test: the cloud itself is never seen.
    void Update(float dt) override;

    // Records Sign1 to Sign<signCount> where they stand, hides them and activates the cloud.
    void Init(const Math::Vector2D& position, int32_t signCount);

    const MachinePtr<Cloud>& GetCloudSM() const { return m_cloudSM; }

    // A sign as Init found it; a sign missing then has no record, so it is never shown.
    struct SignRecord {
        int32_t number = 0;  // the n of "Sign<n>"
        Math::Vector2D position;
    };

    // A sign's rectangle, relative to its recorded position (bounds included).
    float xMin = 0.0f;
    float xMax = 0.0f;
    float yMin = 0.0f;
    float yMax = 0.0f;
    float fadeTime = 0.0f;
    PlayerClass* player = nullptr;
    std::vector<SignRecord> signPositions;  // in Init order
    Ludora::Sprite* activeSign = nullptr;   // shown or last shown; not owned
    Math::Vector2D activeSignPosition;

private:
    static Ludora::Sprite* FindSign(int32_t number);
    bool Holds(const Math::Vector2D& signPosition) const;

    // ---- CloudSM (Wendle_Cloud_CloudSM_StateMachine.cpp).
    void BuildCloudSM();
    void Show(float dt);
    void Hide(float dt);
    bool SelectSign(float dt);
    bool PlayerLeftSign(float dt);

    MachinePtr<Cloud> m_cloudSM;
};
