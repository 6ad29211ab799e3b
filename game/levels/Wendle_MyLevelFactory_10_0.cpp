// Level 10 "LoadingScreen", heads-up-display layer: its objects in creation order.
// This table is the level's source: edit it here, then run the level's content tests and read
// `leveldump 10` against it.
#include "game/levels/Wendle_LevelContent.h"

namespace {

constexpr ObjectRow kRows[] = {
    {.builder = "CreateLoadingScreen_personalHighscore", .form = BuilderForm::D, .className = "Ludora::Text",
         .name = "personalHighscore", .x = -219.0f, .y = -3.0f, .z = 0.1f, .text = "5620", .font = "BigGothic"},
    {.builder = "CreateLoadingScreen_devScore", .form = BuilderForm::D, .className = "Ludora::Text",
         .name = "devScore", .x = 400.0f, .y = -3.0f, .z = 0.1f, .text = "Loading", .font = "BigGothic"},
    {.builder = "CreateLoadingScreen_devTime", .form = BuilderForm::D, .className = "Ludora::Text",
         .name = "devTime", .x = 401.0f, .y = -65.0f, .z = 0.1f, .text = "5620", .font = "BigGothic"},
    {.builder = "CreateLoadingScreen_personalTiming", .form = BuilderForm::D, .className = "Ludora::Text",
         .name = "personalTiming", .x = -220.0f, .y = -65.0f, .z = 0.1f, .text = "5620", .font = "BigGothic"},
    {.builder = "CreateLoadingScreen_LoadingScreen", .form = BuilderForm::B, .className = "Ludora::Sprite",
         .typeId = 109, .name = "LoadingScreen"},
    {.builder = "CreateLoadingScreen_LoadingScreenLvl", .form = BuilderForm::B, .className = "Ludora::Sprite",
         .typeId = 73, .name = "LoadingScreenLvl"},
    {.builder = "CreateLoadingScreen_loadingLabel", .form = BuilderForm::B, .className = "Ludora::Sprite",
         .typeId = 110, .name = "loadingLabel", .x = 27.0f, .y = -239.0f, .z = 0.1f},
    {.builder = "CreateLoadingScreen_dayLabel", .form = BuilderForm::B, .className = "Ludora::Sprite", .typeId = 71,
         .name = "dayLabel", .x = 18.0f, .y = 226.0f, .z = 0.1f},
    {.builder = "CreateLoadingScreen_scoreL1", .form = BuilderForm::B, .className = "Ludora::Sprite", .typeId = 70,
         .name = "scoreL1", .x = -390.0f, .y = 21.0f, .z = 0.1f},
    {.builder = "CreateLoadingScreen_timeL1", .form = BuilderForm::B, .className = "Ludora::Sprite", .typeId = 69,
         .name = "timeL1", .x = -370.0f, .y = -41.0f, .z = 0.1f},
    {.builder = "CreateLoadingScreen_scoreL2", .form = BuilderForm::B, .className = "Ludora::Sprite", .typeId = 70,
         .name = "scoreL2", .x = 229.0f, .y = 21.0f, .z = 0.1f},
    {.builder = "CreateLoadingScreen_timeL2", .form = BuilderForm::B, .className = "Ludora::Sprite", .typeId = 69,
         .name = "timeL2", .x = 249.0f, .y = -41.0f, .z = 0.1f},
};

}  // namespace

// The string reaches BuildContext::file and tags the allocations made for these rows, so it should
// stay unique to this table.
const LayerContent kLoadingScreenHUD{"Wendle_MyLevelFactory_10_0", kRows};
