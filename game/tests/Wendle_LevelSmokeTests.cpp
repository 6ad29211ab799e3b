// Every playable level as the game builds it holds the player up: put at the level's start and at each
// of its checkpoints and left alone for 120 frames of 0.02 s, the player stands on ground, alive, resting
// on what carries it (its centre 36 above that top). One started game visits the levels in turn; each
// level is built once for all its places.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Ludora_CollisionInfo.h"
#include "platform/Input_Keyboard.h"
#include "game/player/Wendle_CameraClass.h"
#include "game/player/Wendle_PlayerClass.h"
#include "game/levels/logic/Wendle_Level1.h"
#include "game/testing/Wendle_GameHarness.h"

namespace {

using WendleTesting::GameHarness;

constexpr int kRestFrames = 120;
constexpr float kStandHeight = 36.0f;  // the player's centre above the top it stands on
constexpr float kHeightTolerance = 2.0f;
constexpr float kDriftTolerance = 2.0f;  // sideways, without input
// Flags stand a little above their ground and the start a little above the floor; a place over a gap
// would let the player drop much further before anything holds it.
constexpr float kMostDrop = 80.0f;

struct LevelRow {
    int32_t number;  // the game's level number, as the hub's beds send it
    const char* name;
};

const LevelRow kLevels[] = {
    {1, "Level1"}, {2, "Level2"}, {3, "Level3"}, {4, "Level4"}, {5, "Level5"}, {6, "Level6"}, {7, "Level7"},
};

LevelCommon* CurrentLevel(const GameHarness& harness) { return dynamic_cast<LevelCommon*>(harness.GetLevel()); }

// The highest ground top the player touches below its centre this frame: ground segments and circles
// of the level and of the objects in it (user id 0 is ground). None when it touches no ground there.
std::optional<float> SupportingTop(const PlayerClass& player) {
    const Ludora::CollisionInfo info = player.GetCollisionInfo();
    std::optional<float> top;
    const float y = player.GetPositionY();
    const auto consider = [&](const Collision2D::ShapeContact_C& contact) {
        if (contact.userId != 0) return;
        for (int32_t p = 0; p < contact.numberOfIntersectedPoints && p < Collision2D::ShapeContact_C::kMaxPoints;
             ++p) {
            const float contactY = contact.contactPoint[p].y;
            if (contactY < y && (!top || contactY > *top)) top = contactY;
        }
    };
    for (int32_t i = 0; i < info.GetNumberOfCollidedLineSegments(); ++i)
        if (const auto* record = info.GetCollidedLineSegmentRecord(i)) consider(*record);
    for (int32_t i = 0; i < info.GetNumberOfCollidedCircles(); ++i)
        if (const auto* record = info.GetCollidedCircleRecord(i)) consider(*record);
    for (int32_t i = 0; i < info.GetNumberOfCollidedSprites(true); ++i) {
        const Collision2D::DGEO_C* record = info.GetCollidedSpriteRecord(i);
        if (!record) continue;
        for (int32_t s = 0; s < record->GetCurrentLineSegmentsNumber(); ++s) consider(record->GetLineSegment(s));
        for (int32_t c = 0; c < record->GetCurrentCirclesNumber(); ++c) consider(record->GetCircle(c));
    }
    return top;
}

// The level by the game's own road (the loading screen), past its start card into play; start receives
// where the level put the player.
LevelCommon* Enter(GameHarness& harness, const LevelRow& row, Math::Point2D& start) {
    harness.GetGame().SetNextLevel(row.number);
    const auto built = [&] {
        const LevelCommon* level = CurrentLevel(harness);
        return level && level->GetLevelNumber() == row.number && harness.GetGame().nextLevel == row.name;
    };
    if (!harness.StepUntil(built, 300)) return nullptr;
    if (const PlayerClass* player = harness.Find<PlayerClass>("Player")) start = player->GetPosition();
    harness.Step();
    harness.Tap(Input::Key_Return);
    LevelCommon* level = CurrentLevel(harness);
    if (!harness.StepUntil([&] { return level->GetStateName() == "LEVELUDPATE"; }, 60)) return nullptr;
    return level;
}

void CheckLevel(GameHarness& harness, const LevelRow& row) {
    Math::Point2D start;
    LevelCommon* level = Enter(harness, row, start);
    ASSERT_NE(level, nullptr) << "not built, or its start card did not end";
    PlayerClass* player = harness.Find<PlayerClass>("Player");
    ASSERT_NE(player, nullptr);
    CameraClass* camera = harness.Find<CameraClass>("Camera");

    struct Place {
        std::string what;
        Math::Point2D at;
    };
    std::vector<Place> places = {{"the start", start}};
    Ludora::GameObjectList flags;
    harness.GetLevel()->GetGameObjectsByName("Checkpoint", flags);
    ASSERT_FALSE(flags.empty()) << "no checkpoint";
    for (size_t i = 0; i < flags.size(); ++i)
        places.push_back({"checkpoint " + std::to_string(i), flags[i]->GetPosition()});

    const int32_t deathsBefore = level->GetDeaths();
    for (const Place& place : places) {
        SCOPED_TRACE(testing::Message() << place.what << " at (" << place.at.x << ", " << place.at.y << ")");
        // As the level puts the player back at a checkpoint.
        player->SetVelocity(Math::Vector2D(0.0f, 0.0f));
        player->SetOldPosition(place.at);
        player->SetPosition(place.at);
        if (camera) camera->SetPosition(place.at);
        harness.Step(kRestFrames);

        EXPECT_FALSE(player->IsRespawnPending()) << "died";
        EXPECT_GT(player->GetPlayerHealth(), 0.0);
        EXPECT_TRUE(player->IsPlayerOnGround());
        const std::optional<float> top = SupportingTop(*player);
        if (!top) {
            ADD_FAILURE() << "no ground under the player at (" << player->GetPositionX() << ", "
                          << player->GetPositionY() << ")";
            continue;
        }
        EXPECT_NEAR(player->GetPositionY(), *top + kStandHeight, kHeightTolerance)
            << "the player at x " << player->GetPositionX();
        EXPECT_LT(place.at.y - player->GetPositionY(), kMostDrop) << "it fell from where it was put";
        EXPECT_NEAR(player->GetPositionX(), place.at.x, kDriftTolerance) << "it moved without input";
    }
    EXPECT_EQ(level->GetDeaths(), deathsBefore);
}

// One game visits every level in turn (starting the game is the costly part).
TEST(LevelSmokeTest, ThePlayerRestsOnGroundAtTheStartAndAtEveryCheckpointOfEveryLevel) {
    WendleTesting::HarnessOptions options;
    options.dt = 0.02f;
    GameHarness harness(options);
    harness.Step();
    for (const LevelRow& row : kLevels) {
        SCOPED_TRACE(row.name);
        CheckLevel(harness, row);
    }
}

}  // namespace
