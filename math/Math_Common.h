// Constants and small helpers shared by every math type: one tolerance, one degree factor.
#pragma once

namespace Math {

// General tolerance of the math types.
inline constexpr float kEpsilon = 0.0005f;
// Tolerance for a point's distance to a plane's reference point.
inline constexpr float kPointEpsilon = 0.05f;
inline constexpr float kDegToRad = 0.017453292f;
inline constexpr float kHalfDegToRad = 0.008726646f;
inline constexpr float kRadToDeg = 57.29578f;

// True when centre - tolerance <= value <= centre + tolerance (both ends included).
inline bool InRange(float value, float centre, float tolerance)
{
    const float low = centre - tolerance;
    const float high = centre + tolerance;
    return low <= value && value <= high;
}

// True when -kEpsilon <= value <= kEpsilon.
inline bool NearZero(float value) { return value >= -kEpsilon && value <= kEpsilon; }

} // namespace Math
