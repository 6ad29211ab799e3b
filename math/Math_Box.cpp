/*
 * Builds axis-aligned boxes, either from two extremes or around the corners of other boxes.
 * Enclose and FromExtremes both finish in BuildFromExtremes, which fixes the corner and plane
 * order for both. Merge copies its two inputs into a pair and hands that to Enclose; the pair is
 * shared storage between CreateScratchBoxes and DestroyScratchBoxes, and a local one otherwise.
 */
#include "math/Math_Box.h"

#include <array>
#include <memory>

namespace Math {

namespace {

std::unique_ptr<std::array<Box, 2>> g_scratchBoxes;

// Each plane takes a corner of its face and the cross product of two edges leaving it, ordered so
// that the normal points outward. The normal's length is the face area: a box 2 long in x and 3 in
// z gets (0, 6, 0) for plane 0.
void BuildFromExtremes(Box& out, const Vector3D& min, const Vector3D& max)
{
    Vector3D* c = out.corners;
    c[0] = Vector3D(max.x, max.y, max.z);
    c[1] = Vector3D(min.x, max.y, max.z);
    c[2] = Vector3D(min.x, max.y, min.z);
    c[3] = Vector3D(max.x, max.y, min.z);
    c[4] = Vector3D(max.x, min.y, max.z);
    c[5] = Vector3D(min.x, min.y, max.z);
    c[6] = Vector3D(min.x, min.y, min.z);
    c[7] = Vector3D(max.x, min.y, min.z);
    out.planes[0] = Plane(c[0], Cross(c[3] - c[0], c[1] - c[0]));
    out.planes[1] = Plane(c[4], Cross(c[5] - c[4], c[7] - c[4]));
    out.planes[2] = Plane(c[4], Cross(c[0] - c[4], c[5] - c[4]));
    out.planes[3] = Plane(c[6], Cross(c[2] - c[6], c[7] - c[6]));
    out.planes[4] = Plane(c[4], Cross(c[7] - c[4], c[0] - c[4]));
    out.planes[5] = Plane(c[5], Cross(c[1] - c[5], c[6] - c[5]));
}

inline void Widen(float v, float& low, float& high)
{
    if (v > high) high = v;
    else if (v < low) low = v;
}

} // namespace

void Box::Enclose(Box& out, const Box* boxes, std::size_t count, float margin)
{
    if (margin < 0.0f) margin = 0.0f;
    // out is cleared before boxes is read, so it must not be an element of that list. Merge passes
    // copies, so its own out may be a or b.
    out = Box();
    if (count == 0) return;

    Vector3D min = boxes[0].corners[0];
    Vector3D max = min;
    for (std::size_t i = 0; i < count; ++i) {
        for (const Vector3D& corner : boxes[i].corners) {
            Widen(corner.x, min.x, max.x);
            Widen(corner.y, min.y, max.y);
            Widen(corner.z, min.z, max.z);
        }
    }
    out.centre = Vector3D((min.x + max.x) / 2.0f, (min.y + max.y) / 2.0f, (min.z + max.z) / 2.0f);
    const Vector3D widen(margin, margin, margin);
    BuildFromExtremes(out, min - widen, max + widen);
}

void Box::Merge(Box& out, const Box& a, const Box& b, float margin)
{
    if (!g_scratchBoxes) {
        // Outside the engine main's span: work on a local pair instead of failing.
        const Box pair[2] = {a, b};
        Enclose(out, pair, 2, margin);
        return;
    }
    std::array<Box, 2>& scratch = *g_scratchBoxes;
    scratch[0] = a;
    scratch[1] = b;
    Enclose(out, scratch.data(), scratch.size(), margin);
}

Box Box::FromExtremes(const Vector3D& min, const Vector3D& max)
{
    Box box;
    box.centre = Vector3D((min.x + max.x) / 2.0f, (min.y + max.y) / 2.0f, (min.z + max.z) / 2.0f);
    BuildFromExtremes(box, min, max);
    return box;
}

void CreateScratchBoxes()
{
    if (!g_scratchBoxes) g_scratchBoxes = std::make_unique<std::array<Box, 2>>();
}

void DestroyScratchBoxes() { g_scratchBoxes.reset(); }

} // namespace Math
