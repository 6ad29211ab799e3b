// Collision2D::LudRect: the axis-aligned rectangle of the collision engine (y up), with its flip
// variants and the overlap, intersection and union tests of the broad and narrow phases.
#pragma once

struct lua_State;
class LuaScript;
namespace Core { class File; }

namespace Collision2D {

// The four variants of every frame shape, always in this order.
enum FlipVariant : int { NoFlip = 0, HVFlip = 1, HFlip = 2, VFlip = 3, FlipVariantCount = 4 };

// Variant chosen by the flip flags of a dynamic object.
inline FlipVariant VariantOf(bool horizontalFlip, bool verticalFlip) {
    if (horizontalFlip) return verticalFlip ? HVFlip : HFlip;
    return verticalFlip ? VFlip : NoFlip;
}

struct LudRect {
    float top;
    float left;
    float right;
    float bottom;

    // Left without values on purpose: every user assigns all four first.
    LudRect() = default;
    constexpr LudRect(float t, float l, float r, float b) : top(t), left(l), right(r), bottom(b) {}
    LudRect(const LudRect&) = default;
    LudRect& operator=(const LudRect&) = default;
    virtual ~LudRect() = default;

    virtual LuaScript* GetScript() { return nullptr; }
    // A userdata holding this rectangle's address under the registry metatable "LudRect".
    virtual int PushToLua(lua_State* state);

    // top, left, right, bottom as 4-byte floats; a stream that does not hold all four leaves the
    // rectangle as it was.
    void Save(Core::File& file) const;
    void Load(Core::File& file);
    // The stored fields in stream order (core/Core_StoredFields.h).
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk) {
        return walk(o.top) && walk(o.left) && walk(o.right) && walk(o.bottom);
    }

    bool operator==(const LudRect& o) const {
        return top == o.top && left == o.left && right == o.right && bottom == o.bottom;
    }

    // The mirror of this rectangle about the local origin for one variant.
    LudRect Flipped(FlipVariant variant) const;
};

// Closed intervals: rectangles that share an edge or a corner overlap.
bool RectanglesOverlap(const LudRect& a, const LudRect& b);
// Always writes out; true only when the intersection is at least one whole unit wide and high.
bool RectangleIntersection(const LudRect& a, const LudRect& b, LudRect& out);
// Always writes out.
void RectangleUnion(const LudRect& a, const LudRect& b, LudRect& out);

// A plain table {top, left, right, bottom}; returns its stack index.
int PushLudRectTable(lua_State* state, const LudRect& rect);

// A "LudRect" userdata that holds its own copy of the rectangle (for temporaries the script keeps).
int PushLudRectCopy(lua_State* state, const LudRect& rect);

// Enters the "LudRect" property table into the registry of a script state.
void RegisterLudRectScriptClass(lua_State* state);

}  // namespace Collision2D
