#pragma once
// The cap's flight machine, "CapSM": hidden in "STOP", flying in "START" for one second.

#include <cstdint>

namespace CapSM {
enum State : int32_t { STOP, START };
}
