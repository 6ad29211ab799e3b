// Level 1 "ChooseJump", heads-up-display layer: its objects in creation order.
// This table is the level's source: edit it here, then run the level's content tests and read
// `leveldump 1` against it.
#include "game/levels/Wendle_LevelContent.h"

namespace {

constexpr ObjectRow kRows[] = {
    {.builder = "CreateChooseJump_BG", .form = BuilderForm::B, .className = "Ludora::Sprite", .typeId = 4,
         .name = "BG", .z = -0.1f},
    {.builder = "CreateChooseJump_Space", .form = BuilderForm::A, .className = "Ludora::Sprite", .typeId = 5,
         .name = "Space", .x = -307.0f, .y = -74.0f, .mass = 1.0f},
    {.builder = "CreateChooseJump_Up", .form = BuilderForm::A, .className = "Ludora::Sprite", .typeId = 6,
         .name = "Up", .x = 274.0f, .y = -73.0f, .mass = 1.0f},
    {.builder = "CreateChooseJump_Confirm", .form = BuilderForm::B, .className = "Ludora::Sprite", .typeId = 7,
         .name = "Confirm", .x = 27.0f, .y = 52.0f, .z = 0.1f, .visible = false},
};

}  // namespace

const LayerContent kChooseJumpHUD{"Wendle_MyLevelFactory_1_0", kRows};
