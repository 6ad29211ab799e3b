#pragma once
// Core::BasicCodec with the math types a stored form holds: vectors and colours, written and read
// as Math::WriteVector2D / WriteColor do. A library's codec derives from it (core/Core_StoredFields.h).

#include "core/Core_StoredFields.h"
#include "math/Math_Color.h"
#include "math/Math_Vector2D.h"

namespace Math {

struct MathCodec : Core::BasicCodec {
    using BasicCodec::Read;
    using BasicCodec::Write;
    static void Write(Core::File& file, const Vector2D& v) { WriteVector2D(file, v); }
    static bool Read(Core::File& file, Vector2D& v) { return !ReadVector2D(file, v).Failed(); }
    static void Write(Core::File& file, const Color& c) { WriteColor(file, c); }
    static bool Read(Core::File& file, Color& c) { return !ReadColor(file, c).Failed(); }
};

}  // namespace Math
