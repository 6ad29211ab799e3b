#pragma once
// The player's "PlatformSM": tells ground from air by the player's contacts and runs the ground or
// the air machine accordingly.

#include <cstdint>

namespace PlatformSM {
enum State : int32_t { AIR, GROUND };
}
