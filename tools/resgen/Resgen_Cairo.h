#pragma once
// Pictures drawn with cairo: an RGBA canvas, the DejaVu faces for words, and the few path, paint
// and text helpers that every picture of the game is made of.

#include <cairo.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "tools/resgen/Resgen_Canvas.h"

namespace Resgen
{

struct Colour
{
    double r = 0, g = 0, b = 0, a = 1;

    // Towards white (t > 0) or black (t < 0) by |t|.
    Colour Shade(double t) const;
    Colour Alpha(double alpha) const { return Colour{r, g, b, alpha}; }
    Colour Mix(const Colour& other, double t) const;
};

// 0xRRGGBB.
constexpr Colour Hex(uint32_t rgb, double alpha = 1.0)
{
    return Colour{((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

// An ARGB surface and its drawing context, cleared to transparent.
class Canvas
{
public:
    Canvas(int32_t width, int32_t height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* Context() const { return m_context; }
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    // Straight RGBA, top row first.
    Image ToImage() const;

private:
    int32_t m_width;
    int32_t m_height;
    cairo_surface_t* m_surface;
    cairo_t* m_context;
};

// The faces of the words drawn in pictures; the same DejaVu files the bitmap fonts are made from.
enum class Face
{
    Sans,
    SansBold,
    CondensedBold,
    SerifBold,
    MonoBold,
};

// False when a face file cannot be read (the generator then fails).
bool UseFace(cairo_t* cr, Face face, double size);
// Opens every face; false (with a message) when one cannot be read.
bool LoadFaces();
// Releases the faces and cairo's caches; called once when nothing is drawn any more.
void ReleaseFaces();

enum class Align
{
    Left,
    Centre,
    Right,
};

struct TextStyle
{
    Face face = Face::SansBold;
    double size = 32;
    Colour fill{1, 1, 1, 1};
    Colour outline{0, 0, 0, 0};
    double outlineWidth = 0;  // drawn under the fill, so the letters keep their weight
    Align align = Align::Centre;
    double tracking = 0;      // extra space after every letter, pixels
    double maxWidth = 0;      // when above 0 the size shrinks until the words fit
};

// Draws one line of words; x is the left edge, centre or right edge by the alignment and y the
// middle of the capital letters. Returns the width drawn.
double DrawText(cairo_t* cr, const std::string& text, double x, double y, const TextStyle& style);
double TextWidth(cairo_t* cr, const std::string& text, const TextStyle& style);

// Paths (they start a new sub-path; nothing is painted).
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn = 0);
void PolygonPath(cairo_t* cr, std::initializer_list<double> xy);

// Paints.
void SetColour(cairo_t* cr, const Colour& c);
void FillWith(cairo_t* cr, const Colour& c);         // fill, keeps the path
void StrokeWith(cairo_t* cr, const Colour& c, double width);  // stroke, clears the path
// A vertical gradient from (top at y0) to (bottom at y1) as the source.
void VerticalGradient(cairo_t* cr, double y0, double y1, const Colour& top, const Colour& bottom);
void RadialGradient(cairo_t* cr, double cx, double cy, double r, const Colour& inner, const Colour& outer);
// Fills the current path with a vertical gradient, then strokes it; clears the path.
void FillAndOutline(cairo_t* cr, double y0, double y1, const Colour& top, const Colour& bottom, const Colour& outline,
                    double width);

} // namespace Resgen
