/*
 * Computes overlaps of GUI rectangles, cuts texture coordinates to match a clipped area, and reads
 * and writes both rectangle types as raw floats. ClipTextured builds on Intersect, whose validity
 * test decides whether there is anything left to draw. The textured stream form starts with the
 * plain one.
 */
#include "gui/Gui_Rectangle.h"

#include <algorithm>

#include "core/Core_File.h"

namespace GUI {

// All edges are computed before out is written, so out may be a or b. Rectangles that do not meet
// give a negative size: spans 0 to 10 and 20 to 30 yield left 20 and width -10, which is not
// valid.
bool NRectangle::Intersect(NRectangle& out, const NRectangle& a, const NRectangle& b) {
    const float left = std::max(a.m_left, b.m_left);
    const float bottom = std::max(a.m_bottom, b.m_bottom);
    const float right = std::min(a.m_left + a.m_width, b.m_left + b.m_width);
    const float top = std::min(a.m_bottom + a.m_height, b.m_bottom + b.m_height);
    out.m_left = left;
    out.m_bottom = bottom;
    out.m_width = right - left;
    out.m_height = top - bottom;
    return out.IsValid();
}

void TRectangle::SetDefaultCoordinates() {
    m_uv[0] = Math::Vector2D(0.0f, 0.0f);
    m_uv[1] = Math::Vector2D(1.0f, 0.0f);
    m_uv[2] = Math::Vector2D(1.0f, 1.0f);
    m_uv[3] = Math::Vector2D(0.0f, 1.0f);
}

void TRectangle::SetTextureCoordinate(int corner, const Math::Vector2D& uv) {
    if (corner >= 0 && corner < 4) m_uv[corner] = uv;
}

// The result is a reference, so writing through it with a corner out of range changes corner 0.
Math::Vector2D& TRectangle::GetTextureCoordinate(int corner) { return m_uv[corner >= 0 && corner < 4 ? corner : 0]; }

const Math::Vector2D& TRectangle::GetTextureCoordinate(int corner) const {
    return m_uv[corner >= 0 && corner < 4 ? corner : 0];
}

bool TRectangle::ClipTextured(TRectangle& out, const TRectangle& t, const NRectangle& clip) {
    NRectangle r;
    if (!Intersect(r, t, clip)) return false;
    // The bottom edge's u range serves both horizontal edges, the left edge's v range both
    // vertical ones: every quad the GUI builds varies linearly along the axes.
    const float du = t.m_uv[1].x - t.m_uv[0].x;
    const float dv = t.m_uv[3].y - t.m_uv[0].y;
    // A valid overlap is at least one unit wide and high, so t has no zero size to divide by here.
    // With t from 0 to 100, u from 0 to 1 and a clip from 25 to 75, cl and cr are both 0.25 and u
    // runs from 0.25 to 0.75.
    const float cl = ((r.GetLeft() - t.m_left) / t.m_width) * du;
    const float cr = ((t.m_left + t.m_width - (r.GetLeft() + r.GetWidth())) / t.m_width) * du;
    const float cb = ((r.GetBottom() - t.m_bottom) / t.m_height) * dv;
    const float ct = ((t.m_bottom + t.m_height - (r.GetBottom() + r.GetHeight())) / t.m_height) * dv;
    // Built aside because out may be the same object as t.
    TRectangle result(r);
    result.m_uv[0] = Math::Vector2D(t.m_uv[0].x + cl, t.m_uv[0].y + cb);
    result.m_uv[1] = Math::Vector2D(t.m_uv[1].x - cr, t.m_uv[1].y + cb);
    result.m_uv[2] = Math::Vector2D(t.m_uv[2].x - cr, t.m_uv[2].y - ct);
    result.m_uv[3] = Math::Vector2D(t.m_uv[3].x + cl, t.m_uv[3].y - ct);
    out = result;
    return true;
}

Core::File& operator<<(Core::File& file, const NRectangle& r) {
    file.WriteValue(r.GetLeft());
    file.WriteValue(r.GetBottom());
    file.WriteValue(r.GetWidth());
    file.WriteValue(r.GetHeight());
    return file;
}

Core::File& operator>>(Core::File& file, NRectangle& r) {
    float v[4];
    // Reading into a local array first leaves r as it was when the read fails.
    if (!file.Read(v, sizeof v)) return file;
    r = NRectangle(v[0], v[1], v[2], v[3]);
    return file;
}

Core::File& operator<<(Core::File& file, const TRectangle& r) {
    file << static_cast<const NRectangle&>(r);
    for (int corner = 0; corner < 4; ++corner) {
        file.WriteValue(r.GetTextureCoordinate(corner).x);
        file.WriteValue(r.GetTextureCoordinate(corner).y);
    }
    return file;
}

Core::File& operator>>(Core::File& file, TRectangle& r) {
    float v[12];
    if (!file.Read(v, sizeof v)) return file;
    TRectangle read(v[0], v[1], v[2], v[3]);
    for (int corner = 0; corner < 4; ++corner)
        read.SetTextureCoordinate(corner, Math::Vector2D(v[4 + 2 * corner], v[5 + 2 * corner]));
    r = read;
    return file;
}

}  // namespace GUI
