/*
 * Draws each manifest sheet that has a painter and writes it as a PNG below Animations. Painters
 * enter a shared map through PainterRegistration objects; GenerateSheets loads the faces, picks
 * the sheets with a painter and hands them to ParallelFor. WriteSheet then draws all frames of one
 * sheet on one canvas and encodes it. The map has to be complete before the parallel lookups
 * start, since nothing locks it.
 */
#include "tools/resgen/Resgen_Sheets.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tools/resgen/Resgen_Cairo.h"
#include "tools/resgen/Resgen_Manifest.h"
#include "tools/resgen/Resgen_Parallel.h"
#include "tools/resgen/Resgen_Png.h"
#include "tools/resgen/Resgen_Registry.h"

namespace Resgen
{
namespace
{

std::map<std::string, Painter>& Painters()
{
    static std::map<std::string, Painter> painters;
    return painters;
}

// The frame's number in the cell's top-left corner, white on a dark tag so it reads on any art.
void DrawFrameNumber(cairo_t* cr, int32_t frame, double w, double h)
{
    const std::string text = std::to_string(frame);
    TextStyle style;
    style.face = Face::MonoBold;
    // A 100x60 cell gives 60 * 0.35 = 21; a 16-pixel one would give 5.6 and is raised to 8.
    style.size = std::clamp(std::min(w, h) * 0.35, 8.0, 48.0);
    style.align = Align::Left;
    const double width = TextWidth(cr, text, style);
    RoundedRect(cr, 1, 1, width + style.size * 0.4, style.size * 1.2, style.size * 0.2);
    SetColour(cr, Hex(0x000000, 0.7));
    cairo_fill(cr);
    style.fill = Hex(0xFFFF40);
    DrawText(cr, text, 1 + style.size * 0.2, 1 + style.size * 0.6, style);
}

bool WriteSheet(const Output& output, const SheetSpec& sheet, Painter painter)
{
    Canvas canvas(sheet.cols * sheet.cellWidth, sheet.rows * sheet.cellHeight);
    cairo_t* cr = canvas.Context();
    for (int32_t frame = 0; frame < sheet.frames; ++frame)
    {
        cairo_save(cr);
        // Frames run row by row: with 4 columns of 64x64 cells, frame 6 goes to column 2, row 1,
        // at (128, 64).
        cairo_translate(cr, (frame % sheet.cols) * sheet.cellWidth, (frame / sheet.cols) * sheet.cellHeight);
        cairo_rectangle(cr, 0, 0, sheet.cellWidth, sheet.cellHeight);
        cairo_clip(cr);
        cairo_new_path(cr);
        // The inner save undoes whatever transform or source the painter sets, so the number is
        // placed from the cell's own corner.
        cairo_save(cr);
        painter(Cell{cr, frame, sheet.frames, static_cast<double>(sheet.cellWidth),
                     static_cast<double>(sheet.cellHeight)});
        cairo_restore(cr);
        if (output.FrameNumbers())
            DrawFrameNumber(cr, frame, sheet.cellWidth, sheet.cellHeight);
        cairo_restore(cr);
    }
    // A cairo context keeps its first error and ignores later drawing, so one check after the loop
    // covers all frames.
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS)
    {
        std::fprintf(stderr, "resgen: drawing %s failed: %s\n", sheet.name, cairo_status_to_string(cairo_status(cr)));
        return false;
    }
    return WritePng(output, std::string("Animations\\") + sheet.name + ".png", canvas.ToImage());
}

bool GenerateSheets(const Output& output)
{
    if (!LoadFaces())
        return false;
    // A sheet without a painter is left out and does not fail the run.
    std::vector<const SheetSpec*> work;
    for (const SheetSpec& sheet : Sheets())
        if (FindPainter(sheet.name))
            work.push_back(&sheet);
    // Largest pictures first, so no thread is left with a big one at the end.
    auto pixels = [](const SheetSpec* s) { return int64_t{s->cols} * s->cellWidth * s->rows * s->cellHeight; };
    std::stable_sort(work.begin(), work.end(), [&](const SheetSpec* a, const SheetSpec* b) { return pixels(a) > pixels(b); });
    return ParallelFor(work.size(), [&](size_t i) { return WriteSheet(output, *work[i], FindPainter(work[i]->name)); });
}

} // namespace

PainterRegistration::PainterRegistration(const char* sheet, Painter painter)
{
    // A second registration for the same sheet replaces the first.
    Painters()[sheet] = painter;
}

Painter FindPainter(const std::string& sheet)
{
    const auto found = Painters().find(sheet);
    return found == Painters().end() ? nullptr : found->second;
}

} // namespace Resgen

LUD_RESGEN_FAMILY("Animations", Resgen::GenerateSheets);
