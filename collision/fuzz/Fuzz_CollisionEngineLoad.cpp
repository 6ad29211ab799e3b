// Feeds arbitrary bytes to the collision engine's Load: it must fail cleanly or load a world that
// saves, steps and frees without faults.
#include <cstddef>
#include <cstdint>

#include "collision/Collision_Engine.h"
#include "core/Core_File.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    Collision2D::CollisionEngine engine;
    Core::MemoryFile file(data, static_cast<int32_t>(size));
    engine.Load(file);
    if (!file.Failed()) {
        Core::MemoryFile saved;
        engine.Save(saved);
        engine.Update(1.0f / 60.0f);
    }
    engine.Reset();
    Collision2D::MaximumInterpolationValue = Collision2D::kDefaultMaximumInterpolationValue;
    return 0;
}
