// 3D vector and homogeneous 4-vector of the renderer and the culling math.
#pragma once

namespace Math {

class Plane;

struct Vector3D {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3D() = default;
    constexpr Vector3D(float px, float py, float pz) : x(px), y(py), z(pz) {}
    constexpr Vector3D(const Vector3D&) = default;
    constexpr Vector3D& operator=(const Vector3D&) = default;

    Vector3D operator-(const Vector3D& o) const { return Vector3D(x - o.x, y - o.y, z - o.z); }
    Vector3D operator+(const Vector3D& o) const { return Vector3D(x + o.x, y + o.y, z + o.z); }
    Vector3D& operator+=(const Vector3D& o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3D operator*(float s) const { return Vector3D(x * s, y * s, z * s); }
    bool operator==(const Vector3D& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const Vector3D& o) const { return !(*this == o); }

    float Length() const;
    // In place; unchanged when the length is exactly 0.
    void Normalize();
    // 0 on the plane (within kPointEpsilon of its stored point), 8 in front, 9 behind.
    int ClassifyToPlane(const Plane& plane) const;
};

float Dot(const Vector3D& u, const Vector3D& v);
Vector3D Cross(const Vector3D& u, const Vector3D& v);

struct Vector4D {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Vector4D() = default;
    constexpr Vector4D(float px, float py, float pz, float pw) : x(px), y(py), z(pz), w(pw) {}
    constexpr Vector4D(const Vector4D&) = default;
    constexpr Vector4D& operator=(const Vector4D&) = default;
};

} // namespace Math
