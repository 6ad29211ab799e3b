#pragma once
// The GUI's two area types: NRectangle, a float rectangle given by its lower-left corner and size
// (y grows upwards), and TRectangle, the same with a texture coordinate at each corner for the
// textured quads the GUI draws. Both reach scripts under the class name "NRectangle".

#include "math/Math_Vector2D.h"

struct lua_State;
class LuaScript;

namespace Core {
class File;
}

namespace GUI {

class NRectangle {
public:
    NRectangle() = default;
    NRectangle(float left, float bottom, float width, float height)
        : m_left(left), m_bottom(bottom), m_width(width), m_height(height) {}
    NRectangle(const NRectangle&) = default;
    NRectangle& operator=(const NRectangle&) = default;
    virtual ~NRectangle() = default;

    virtual LuaScript* GetScript() { return nullptr; }
    // Pushes a reference to this very rectangle (not a copy) with the script class "NRectangle".
    virtual void PushToLua(lua_State* state);

    void SetPosition(const Math::Point2D& p) { m_left = p.x; m_bottom = p.y; }
    Math::Point2D GetPosition() const { return Math::Point2D(m_left, m_bottom); }
    void SetLeft(float v) { m_left = v; }
    void SetBottom(float v) { m_bottom = v; }
    void SetWidth(float v) { m_width = v; }
    void SetHeight(float v) { m_height = v; }
    float GetLeft() const { return m_left; }
    float GetBottom() const { return m_bottom; }
    float GetWidth() const { return m_width; }
    float GetHeight() const { return m_height; }
    float GetRight() const { return m_left + m_width; }
    float GetTop() const { return m_bottom + m_height; }

    // All four edges are inside.
    bool IsInside(float x, float y) const {
        return m_left <= x && x <= m_left + m_width && m_bottom <= y && y <= m_bottom + m_height;
    }
    // At least one unit in both directions: a rectangle 0.5 wide is not valid.
    bool IsValid() const { return m_width >= 1.0f && m_height >= 1.0f; }

    // Writes the overlap of a and b into out (even when it is empty) and returns whether it is valid.
    static bool Intersect(NRectangle& out, const NRectangle& a, const NRectangle& b);

    // The four fields compared exactly (texture coordinates are not looked at).
    bool SameArea(const NRectangle& o) const {
        return m_left == o.m_left && m_bottom == o.m_bottom && m_width == o.m_width && m_height == o.m_height;
    }

protected:
    float m_left = 0.0f;
    float m_bottom = 0.0f;
    float m_width = 0.0f;
    float m_height = 0.0f;
};

// A rectangle with a (u, v) pair per corner: 0 lower left, 1 lower right, 2 upper right, 3 upper left.
class TRectangle : public NRectangle {
public:
    TRectangle() { SetDefaultCoordinates(); }
    TRectangle(float left, float bottom, float width, float height) : NRectangle(left, bottom, width, height) {
        SetDefaultCoordinates();
    }
    explicit TRectangle(const NRectangle& r) : NRectangle(r) { SetDefaultCoordinates(); }
    TRectangle(const TRectangle&) = default;
    TRectangle& operator=(const TRectangle&) = default;

    // Corners outside 0..3 are ignored (set) or answer corner 0 (get).
    void SetTextureCoordinate(int corner, const Math::Vector2D& uv);
    Math::Vector2D& GetTextureCoordinate(int corner);
    const Math::Vector2D& GetTextureCoordinate(int corner) const;

    // Clips t by clip with its texture coordinates cut in proportion; false (out unchanged) when the
    // clipped area is not valid.
    static bool ClipTextured(TRectangle& out, const TRectangle& t, const NRectangle& clip);

private:
    void SetDefaultCoordinates();
    Math::Vector2D m_uv[4];
};

// Left, bottom, width, height as four 4-byte floats.
Core::File& operator<<(Core::File& file, const NRectangle& r);
Core::File& operator>>(Core::File& file, NRectangle& r);
// The four fields, then u and v of corners 0..3: twelve floats.
Core::File& operator<<(Core::File& file, const TRectangle& r);
Core::File& operator>>(Core::File& file, TRectangle& r);

// Sizes cross into scripts as tables {Width, Height}.
void ToSize(lua_State* state, int index, float& width, float& height);
// Calls the global "CreateSize", fills its table and leaves it on the stack (a nil when the global
// fails, so the caller's count of results stays right).
void PushSize(lua_State* state, float width, float height);

}  // namespace GUI
