#include "engine/Ludora_Random.h"

#include <cstdint>
#include <cstdlib>

#include "core/Core_Random.h"

namespace Ludora {
namespace {

// Computed in double precision and kept as a float: both ends of [0, 1] are reachable.
float DrawFactor() {
    return static_cast<float>(static_cast<double>(Core::Rand15()) / static_cast<double>(Core::kRandMax));
}

}  // namespace

int RandomInt(int n) {
    const float t = DrawFactor();
    const int sign = n < 0 ? -1 : 1;
    // |INT_MIN| does not fit an int; the magnitude is taken in 64 bits.
    const int64_t magnitude = std::llabs(static_cast<int64_t>(n));
    const float x = t * static_cast<float>(magnitude);
    int64_t k = static_cast<int64_t>(x);
    if (x - static_cast<float>(k) > 0.5f) ++k;
    if (k > magnitude) k = magnitude;
    return static_cast<int>(sign * k);
}

float RandomFloat(float a, float b) {
    const float t = DrawFactor();
    return a + t * (b - a);
}

Math::Point2D RandomPoint(const Math::Point2D& a, const Math::Point2D& b) {
    const float t = DrawFactor();
    return a + (b - a) * t;
}

Math::Color RandomColor(const Math::Color& a, const Math::Color& b) {
    const float t = DrawFactor();
    return Math::Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}

}  // namespace Ludora
