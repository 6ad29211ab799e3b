// Axis-aligned box held as its centre, eight corners and six outward face planes: the bounding
// volume of every scene node and mesh.
#pragma once

#include <cstddef>

#include "math/Math_Plane.h"
#include "math/Math_Vector3D.h"

namespace Math {

class Box {
public:
    // Corner order: 0 (max, max, max), 1 (min, max, max), 2 (min, max, min), 3 (max, max, min),
    //               4 (max, min, max), 5 (min, min, max), 6 (min, min, min), 7 (max, min, min).
    // Plane order: 0 max-y, 1 min-y, 2 max-z, 3 min-z, 4 max-x, 5 min-x (outward, not unit).
    Vector3D centre;
    Vector3D corners[8];
    Plane planes[6];

    Box() = default;

    // out = the box around every corner of boxes[0..count), widened by margin (negative counts
    // as 0); the centre comes from the unwidened extremes. An empty list gives a default box.
    static void Enclose(Box& out, const Box* boxes, std::size_t count, float margin);
    // Enclose over the two boxes a and b, through the scratch list when it exists.
    static void Merge(Box& out, const Box& a, const Box& b, float margin);
    // Axis-aligned box from its extremes (no margin); corners and planes as Enclose builds them.
    static Box FromExtremes(const Vector3D& min, const Vector3D& max);
};

// The engine main's two-box scratch list used by Box::Merge (main thread only).
void CreateScratchBoxes();
void DestroyScratchBoxes();

} // namespace Math
