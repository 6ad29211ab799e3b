#pragma once
// Sprite sheets: each sheet of the manifest has a painter that draws one frame into one cell. The
// sheet family cuts the picture into the manifest's grid, calls the painter once per shown frame
// with the cell's origin at (0, 0) and its edges clipped, and writes "Animations\<name>.png".

#include <cairo.h>

#include <cstdint>
#include <string>

namespace Resgen
{

struct Cell
{
    cairo_t* cr;
    int32_t frame;   // 0 .. frames - 1
    int32_t frames;
    double w;        // cell size in pixels; y grows downwards
    double h;
    // 0 at the first frame, 1 at the last: the phase of a looping animation.
    double Phase() const { return frames > 1 ? static_cast<double>(frame) / frames : 0.0; }
};

using Painter = void (*)(const Cell&);

struct PainterRegistration
{
    PainterRegistration(const char* sheet, Painter painter);
};

// Null when no painter is registered for the sheet.
Painter FindPainter(const std::string& sheet);

} // namespace Resgen

#define LUD_RESGEN_SHEET_CONCAT2(a, b) a##b
#define LUD_RESGEN_SHEET_CONCAT(a, b) LUD_RESGEN_SHEET_CONCAT2(a, b)
#define LUD_RESGEN_SHEET(name, painter) \
    static const ::Resgen::PainterRegistration LUD_RESGEN_SHEET_CONCAT(s_resgenSheet, __COUNTER__)(name, painter)
