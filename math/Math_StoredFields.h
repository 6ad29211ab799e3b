#pragma once
// Core::BasicCodec with the math types a stored form holds: vectors, colours, 4x4 matrices, segments
// and circles, written and read as Math::WriteVector2D / WriteColor / WriteMatrix4 and the shapes'
// Save and Load do. A library's codec derives from it (core/Core_StoredFields.h).

#include "core/Core_StoredFields.h"
#include "math/Math_Color.h"
#include "math/Math_Matrix4.h"
#include "math/Math_Shapes2D.h"
#include "math/Math_Vector2D.h"

namespace Math {

struct MathCodec : Core::BasicCodec {
    using BasicCodec::Read;
    using BasicCodec::Write;
    static void Write(Core::File& file, const Vector2D& v) { WriteVector2D(file, v); }
    static bool Read(Core::File& file, Vector2D& v) { return !ReadVector2D(file, v).Failed(); }
    static void Write(Core::File& file, const Color& c) { WriteColor(file, c); }
    static bool Read(Core::File& file, Color& c) { return !ReadColor(file, c).Failed(); }
    static void Write(Core::File& file, const Matrix4& m) { WriteMatrix4(file, m); }
    static bool Read(Core::File& file, Matrix4& m) { return !ReadMatrix4(file, m).Failed(); }
    static void Write(Core::File& file, const LineSegment2D& s) { s.Save(file); }
    static bool Read(Core::File& file, LineSegment2D& s) {
        s.Load(file);
        return !file.Failed();
    }
    static void Write(Core::File& file, const Circle2D& c) { c.Save(file); }
    static bool Read(Core::File& file, Circle2D& c) {
        c.Load(file);
        return !file.Failed();
    }
};

// MathCodec with references to objects (Core::ObjectCodec), where a stored object of another class
// than its field's reads as none or fails the stream: the codec of the stored classes above math.
template <Core::OtherClass kOther>
struct ObjectMathCodec : MathCodec, Core::ObjectCodec<kOther> {
    using MathCodec::Read;
    using MathCodec::Write;
    using Core::ObjectCodec<kOther>::Read;
    using Core::ObjectCodec<kOther>::Write;
};

}  // namespace Math
