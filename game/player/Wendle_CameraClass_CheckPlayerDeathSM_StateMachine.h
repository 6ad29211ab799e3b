#pragma once
// The camera's second fall machine, "CheckPlayerDeathSM". It is built, copied and stored with the
// camera but never run: the fall test is part of the camera's update.

#include <cstdint>

namespace CheckPlayerDeathSM {
enum State : int32_t { ALIVE, DEAD };
}
