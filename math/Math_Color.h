// Four floats r, g, b, a. Defaults to (0, 0, 0, 0): objects that start white set White() explicitly.
// The same record carries plane coefficients (a, b, c, d) and the 4-vector of Matrix4's product.
#pragma once

namespace Core { class File; }

namespace Math {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float pr, float pg, float pb, float pa) : r(pr), g(pg), b(pb), a(pa) {}
    constexpr Color(const Color&) = default;
    constexpr Color& operator=(const Color&) = default;

    bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color& o) const { return !(*this == o); }

    static constexpr Color White() { return Color(1.0f, 1.0f, 1.0f, 1.0f); }
};

// r, g, b, a as four 4-byte floats.
Core::File& WriteColor(Core::File& file, const Color& c);
Core::File& ReadColor(Core::File& file, Color& c);

} // namespace Math
