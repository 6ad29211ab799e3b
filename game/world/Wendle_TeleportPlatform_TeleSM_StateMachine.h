#pragma once
// The teleport machine of TeleportPlatform, "TeleSM": waiting in "UNCOLLIDED" (the initial state),
// fading the player out in "FADEOUTPLAYER", panning the camera to the destination in "MOVECAMERA" and
// fading the player in there in "FADEINPLAYER".

#include <cstdint>

namespace TeleSM {
enum State : int32_t { UNCOLLIDED, FADEINPLAYER, FADEOUTPLAYER, MOVECAMERA };
}
