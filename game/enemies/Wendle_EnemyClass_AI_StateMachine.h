#pragma once
// The enemy base's machine, "AI": a single "IDLE" state with no actions; subclasses run their own.

#include <cstdint>

namespace EnemyAI {
enum State : int32_t { IDLE };
}
