#pragma once
// Recorded input: one ReplayFrame per recorded step (the keys and buttons that changed, the mouse
// position and the step's dt) and the replay data file that stores a list of them.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Core_File.h"
#include "platform/Input_Keyboard.h"

namespace Ludora {

// The keys (virtual-key codes) or mouse buttons (0 left, 1 middle, 2 right) of one frame with the
// device's own record of each, in the same order.
struct ReplayInputBlock {
    std::vector<uint8_t> indices;
    std::vector<Input::KeyRecord> records;
};

struct ReplayFrame {
    bool keyboardPresent = false;
    bool mousePresent = false;
    // Previous x, previous y, moved flag, x, y; files keep only x and y.
    int32_t mouseState[5] = {0, 0, 0, 0, 0};
    std::unique_ptr<ReplayInputBlock> keyboardBlock;
    std::unique_ptr<ReplayInputBlock> mouseBlock;
    float dt = 0.0f;
};

using ReplayFrameList = std::vector<ReplayFrame>;

// Bounds of a replay data file read from outside.
constexpr int32_t kMaximumReplayFrames = 1 << 22;
constexpr int32_t kMaximumReplayKeys = 256;
constexpr int32_t kMaximumReplayButtons = 3;

// Every frame but the last recorded one (the count is 0 for a list of one frame or none).
void WriteReplayData(Core::File& file, const ReplayFrameList& frames);
// Appends the stored frames only when the whole file reads back and every key code and button
// index is valid; otherwise fails the file and leaves the list as it was.
bool ReadReplayData(Core::File& file, ReplayFrameList& frames);

}  // namespace Ludora
