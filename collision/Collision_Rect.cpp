/*
 * Mirrors, compares and combines axis-aligned rectangles, and stores their four edges through the
 * shared field walker.
 */
#include "collision/Collision_Rect.h"

#include <algorithm>

#include "core/Core_File.h"
#include "core/Core_StoredFields.h"

namespace Collision2D {

void LudRect::Save(Core::File& file) const { Core::SaveFields<Core::BasicCodec>(file, *this); }

void LudRect::Load(Core::File& file) { Core::LoadFields<Core::BasicCodec>(file, *this); }

// Negating an axis also swaps its two edges, so an ordered rectangle stays ordered: top 4, left 1,
// right 3, bottom 2 becomes 4, -3, -1, 2 under HFlip.
LudRect LudRect::Flipped(FlipVariant variant) const {
    switch (variant) {
        case HVFlip: return LudRect(-bottom, -right, -left, -top);
        case HFlip: return LudRect(top, -right, -left, bottom);
        case VFlip: return LudRect(-bottom, left, right, -top);
        default: return *this;
    }
}

bool RectanglesOverlap(const LudRect& a, const LudRect& b) {
    // The third clause covers a lying wholly inside b, where neither edge of b falls within a.
    const bool xTest = (b.right >= a.left && b.right <= a.right) || (b.left >= a.left && b.left <= a.right) ||
                       (a.left >= b.left && a.right <= b.right);
    const bool yTest = (b.bottom >= a.bottom && b.bottom <= a.top) || (b.top >= a.bottom && b.top <= a.top) ||
                       (a.top <= b.top && a.bottom >= b.bottom);
    return xTest && yTest;
}

namespace {
// Truncation toward zero, compared with 0 without a float-to-int conversion (no overflow).
bool AtLeastOneWholeUnit(float extent) { return extent >= 1.0f; }
}  // namespace

// Disjoint inputs leave a negative extent in out, which gives false.
bool RectangleIntersection(const LudRect& a, const LudRect& b, LudRect& out) {
    out.right = std::min(a.right, b.right);
    out.bottom = std::max(a.bottom, b.bottom);
    out.left = std::max(a.left, b.left);
    out.top = std::min(a.top, b.top);
    return AtLeastOneWholeUnit(out.right - out.left) && AtLeastOneWholeUnit(out.top - out.bottom);
}

// Each edge is read only by the line that replaces it, so out may be a or b itself.
void RectangleUnion(const LudRect& a, const LudRect& b, LudRect& out) {
    out.top = std::max(a.top, b.top);
    out.bottom = std::min(a.bottom, b.bottom);
    out.left = std::min(a.left, b.left);
    out.right = std::max(a.right, b.right);
}

}  // namespace Collision2D
