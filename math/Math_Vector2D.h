// The engine's 2D float pair. Points and vectors are one type: "point" and "vector" only name
// how the caller uses the pair. Every intermediate is rounded to float.
#pragma once

#include <cmath>

#include "math/Math_Common.h"

namespace Core { class File; }

namespace Math {

class Circle2D;
class Ray2D;
class Line2D;

struct Vector2D {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2D() = default;
    constexpr Vector2D(float px, float py) : x(px), y(py) {}
    constexpr Vector2D(const Vector2D&) = default;
    constexpr Vector2D& operator=(const Vector2D&) = default;

    void SetZero() { x = 0.0f; y = 0.0f; }

    Vector2D operator-() const { return Vector2D(-x, -y); }
    Vector2D operator+(const Vector2D& o) const { return Vector2D(x + o.x, y + o.y); }
    Vector2D operator-(const Vector2D& o) const { return Vector2D(x - o.x, y - o.y); }
    Vector2D operator*(float s) const { return Vector2D(x * s, y * s); }
    Vector2D& operator+=(const Vector2D& o) { x += o.x; y += o.y; return *this; }
    Vector2D& operator-=(const Vector2D& o) { x -= o.x; y -= o.y; return *this; }
    Vector2D& operator*=(float s) { x *= s; y *= s; return *this; }

    // Exact comparisons: no tolerance.
    bool operator==(const Vector2D& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vector2D& o) const { return x != o.x || y != o.y; }

    // Defined here: the collision sweeps and the solver call these for every point of every step.
    float Dot(const Vector2D& o) const { return x * o.x + y * o.y; }
    float Length() const
    {
        const float squares = x * x + y * y;
        return std::sqrt(squares);
    }
    // In place; a vector shorter than kEpsilon is left unchanged.
    void Normalize()
    {
        const float length = Length();
        if (length >= kEpsilon) {
            x = x / length;
            y = y / length;
        }
    }

    // Point forms.
    float Distance(const Vector2D& other) const;
    // 2 outside, 3 inside, 0 on the rim (exact comparisons).
    int ClassifyToCircle(const Circle2D& circle) const;
    // Projects this point on the line through linePoint along direction; no guard on a zero direction.
    float DistanceToLine(const Vector2D& linePoint, const Vector2D& direction, Vector2D& foot) const;
    // The same projection; with an exactly zero direction the foot is left as passed.
    float DistanceToRay(const Ray2D& ray, Vector2D& foot) const;
    float DistanceToRay(const Line2D& line, Vector2D& foot) const;

    // x then y, 4 bytes each.
    void Save(Core::File& file) const;
    void Load(Core::File& file);
};

using Point2D = Vector2D;

inline Vector2D operator*(float s, const Vector2D& v) { return Vector2D(v.x * s, v.y * s); }
// No zero check: a zero divisor gives infinities or NaNs.
inline Vector2D operator/(const Vector2D& v, float s) { return Vector2D(v.x / s, v.y / s); }

inline float Dot(const Vector2D& a, const Vector2D& b) { return a.x * b.x + a.y * b.y; }
// a.x b.y - a.y b.x. Inline: the physics rows call it with every value in registers.
inline float Cross(const Vector2D& a, const Vector2D& b) { return a.x * b.y - a.y * b.x; }
// dst = src / |src| unless |src| is exactly 0 (then dst = (0, 0)); returns dst.
Vector2D& Normalized(Vector2D& dst, const Vector2D& src);

Core::File& WriteVector2D(Core::File& file, const Vector2D& v);
Core::File& ReadVector2D(Core::File& file, Vector2D& v);

} // namespace Math
