/*
 * Stores recorded input as a binary stream and reads it back. Writing and reading walk the same
 * field order: a frame count, then for each frame a keyboard flag and block, a mouse flag and
 * block, the mouse x and y, and dt. A change to one side needs the same change on the other.
 * Reading collects into a local list, so the caller's list changes only after the last frame has
 * been accepted.
 */
#include "engine/Ludora_Replay.h"

namespace Ludora {

namespace {

// uint8 present, uint8 present, int32 x, int32 y, float32 dt: the least a stored frame takes.
constexpr int64_t kMinimumFrameBytes = 1 + 1 + 4 + 4 + 4;
constexpr int64_t kRecordBytes = 5;

void WriteBlock(Core::File& file, const ReplayInputBlock& block) {
    file.WriteValue<int32_t>(static_cast<int32_t>(block.indices.size()));
    if (!block.indices.empty()) file.Write(block.indices.data(), static_cast<int32_t>(block.indices.size()));
    file.WriteValue<int32_t>(static_cast<int32_t>(block.records.size()));
    for (const Input::KeyRecord& record : block.records) file.Write(&record, static_cast<int32_t>(kRecordBytes));
}

// The record count must equal the index count; every index must be below indexLimit.
bool ReadBlock(Core::File& file, ReplayInputBlock& block, int32_t maximum, int indexLimit) {
    int32_t n = 0;
    if (!file.ReadCount(n, maximum)) return false;
    block.indices.resize(static_cast<size_t>(n));
    if (n > 0 && !file.Read(block.indices.data(), n)) return false;
    // Keyboard blocks pass 256, which a uint8_t cannot reach, so this refuses nothing there; for
    // mouse blocks the limit is 3 and an index of 3 fails.
    for (uint8_t index : block.indices)
        if (index >= indexLimit) return false;
    int32_t m = 0;
    if (!file.ReadCount(m, maximum, kRecordBytes) || m != n) return false;
    block.records.resize(static_cast<size_t>(m));
    for (Input::KeyRecord& record : block.records)
        if (!file.Read(&record, static_cast<int32_t>(kRecordBytes))) return false;
    return true;
}

}  // namespace

void WriteReplayData(Core::File& file, const ReplayFrameList& frames) {
    // The last recorded frame is not stored; a recording with no frame stores none.
    const int32_t count = frames.empty() ? 0 : static_cast<int32_t>(frames.size() - 1);
    file.WriteValue<int32_t>(count);
    for (int32_t i = 0; i < count; ++i) {
        const ReplayFrame& frame = frames[static_cast<size_t>(i)];
        // A frame flagged present but without a block is stored as absent, since a flag of 1 makes
        // the reader expect a block. A frame with one key and no mouse block takes 14 + 4 + 1 + 4
        // + 5 = 28 bytes.
        const bool keyboard = frame.keyboardPresent && frame.keyboardBlock;
        const bool mouse = frame.mousePresent && frame.mouseBlock;
        file.WriteValue<uint8_t>(keyboard ? 1 : 0);
        if (keyboard) WriteBlock(file, *frame.keyboardBlock);
        file.WriteValue<uint8_t>(mouse ? 1 : 0);
        if (mouse) WriteBlock(file, *frame.mouseBlock);
        file.WriteValue<int32_t>(frame.mouseState[3]);
        file.WriteValue<int32_t>(frame.mouseState[4]);
        file.WriteValue<float>(frame.dt);
    }
}

bool ReadReplayData(Core::File& file, ReplayFrameList& frames) {
    ReplayFrameList read;
    int32_t count = 0;
    bool ok = file.ReadCount(count, kMaximumReplayFrames, kMinimumFrameBytes);
    if (ok) read.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; ok && i < count; ++i) {
        ReplayFrame frame;
        uint8_t present = 0;
        ok = file.ReadValue(present) && present <= 1;
        if (ok && present) {
            frame.keyboardPresent = true;
            frame.keyboardBlock = std::make_unique<ReplayInputBlock>();
            ok = ReadBlock(file, *frame.keyboardBlock, kMaximumReplayKeys, 256);
        }
        // The flag variable is reused; after a failed keyboard block nothing more is read, and the
        // test of ok below keeps its old value from counting.
        ok = ok && file.ReadValue(present) && present <= 1;
        if (ok && present) {
            frame.mousePresent = true;
            frame.mouseBlock = std::make_unique<ReplayInputBlock>();
            ok = ReadBlock(file, *frame.mouseBlock, kMaximumReplayButtons, kMaximumReplayButtons);
        }
        ok = ok && file.ReadValue(frame.mouseState[3]) && file.ReadValue(frame.mouseState[4]) &&
             file.ReadValue(frame.dt);
        if (ok) read.push_back(std::move(frame));
    }
    // A bad flag or index is refused here without the stream itself having failed, so the file is
    // marked failed explicitly.
    if (!ok || file.Failed()) {
        file.SetFailed();
        return false;
    }
    // Frames own their blocks through unique_ptr and can only be moved.
    for (ReplayFrame& frame : read) frames.push_back(std::move(frame));
    return true;
}

}  // namespace Ludora
