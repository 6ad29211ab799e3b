#pragma once
// The hint machine of Cloud, "CloudSM": showing a sign while the player is under it ("TRACKING"),
// fading the last sign out otherwise ("IDLE", the initial state).

#include <cstdint>

namespace CloudSM {
enum State : int32_t { TRACKING, IDLE };
}
