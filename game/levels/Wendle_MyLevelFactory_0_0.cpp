// Level 0 "Intro", heads-up-display layer: its objects in creation order.
// This table is the level's source: edit it here, then run the level's content tests and read
// `leveldump 0` against it.
#include "game/levels/Wendle_LevelContent.h"

namespace {

constexpr ObjectRow kRows[] = {
    {.builder = "CreateIntro_BlackScreen", .form = BuilderForm::B, .className = "Ludora::Sprite", .typeId = 0,
         .name = "BlackScreen", .z = -0.1f, .scale = {41.0f, 23.0f}},
    {.builder = "CreateIntro_Ludora", .form = BuilderForm::B, .className = "Ludora::Sprite", .typeId = 1,
         .name = "Ludora", .opacity = 0.0f},
    {.builder = "CreateIntro_Moraine", .form = BuilderForm::B, .className = "Ludora::Sprite", .typeId = 2,
         .name = "Moraine", .opacity = 0.0f},
    {.builder = "CreateIntro_Corvath", .form = BuilderForm::B, .className = "Ludora::Sprite", .typeId = 3,
         .name = "Corvath"},
};

}  // namespace

const LayerContent kIntroHUD{"Wendle_MyLevelFactory_0_0", kRows};
