// The particle textures: a soft white blob that the particle colours tint (jets, fireworks, the
// portal, the HUD sparks) and light-coloured planks, stars and feathers, drawn at their pixel size.
// Every level has its own copy of the crate, death, feather and star textures under its own name.
#include <cmath>
#include <string>

#include "tools/resgen/Resgen_Art.h"
#include "tools/resgen/Resgen_Manifest.h"
#include "tools/resgen/Resgen_Parallel.h"
#include "tools/resgen/Resgen_Png.h"
#include "tools/resgen/Resgen_Registry.h"

namespace Resgen
{
namespace
{

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

void Blob(cairo_t* cr, double size)
{
    cairo_arc(cr, size / 2, size / 2, size / 2, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_radial(size / 2, size / 2, 0, size / 2, size / 2, size / 2);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.4, 1, 1, 1, 0.6);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
    cairo_fill(cr);
}

// Plank splinters of three shapes (the family's digit after "Plank_" picks one).
void Plank(cairo_t* cr, int shape)
{
    const double w = shape == 1 ? 22 : shape == 3 ? 16 : 12, h = shape == 1 ? 7 : shape == 3 ? 6 : 9;
    cairo_save(cr);
    cairo_translate(cr, 12, 12);
    cairo_rotate(cr, shape * 0.5);
    PolygonPath(cr, {-w / 2, -h / 2, w / 2 - 2, -h / 2, w / 2, 0, w / 2 - 3, h / 2, -w / 2, h / 2});
    FillWith(cr, Hex(0xF4D7A8));
    StrokeWith(cr, Hex(0xB0824A), 1.2);
    cairo_move_to(cr, -w / 2 + 2, 0);
    cairo_line_to(cr, w / 2 - 4, 0);
    StrokeWith(cr, Hex(0xC89A5E, 0.8), 1);
    cairo_restore(cr);
}

void WhiteStar(cairo_t* cr, double size)
{
    StarPath(cr, size / 2, size / 2, size / 2 - 1, size / 5, 5);
    FillWith(cr, Hex(0xFFFFFF));
    StrokeWith(cr, Hex(0xFFF0C0, 0.8), 1);
}

void Feather(cairo_t* cr)
{
    cairo_save(cr);
    cairo_translate(cr, 12, 12);
    cairo_rotate(cr, -0.5);
    cairo_new_path(cr);
    cairo_move_to(cr, -10, 0);
    cairo_curve_to(cr, -4, -6, 6, -5, 10, 0);
    cairo_curve_to(cr, 6, 4, -4, 5, -10, 0);
    cairo_close_path(cr);
    FillWith(cr, Hex(0xFFFFFF));
    StrokeWith(cr, Hex(0xD8DCE8), 1);
    cairo_move_to(cr, -11, 0);
    cairo_line_to(cr, 9, 0);
    StrokeWith(cr, Hex(0xC8CCD8), 1);
    cairo_restore(cr);
}

bool WriteTexture(const Output& output, const std::string& name)
{
    const bool blob = name == "Particle_Texture";
    // The star pickup's sparks ("Star0...") are smaller than the death burst's stars.
    const bool spark = StartsWith(name, "Star0");
    const int size = blob ? 32 : spark ? 20 : 24;
    Canvas canvas(size, size);
    cairo_t* cr = canvas.Context();
    if (blob)
        Blob(cr, size);
    else if (StartsWith(name, "Plank_"))
        Plank(cr, name[6] - '0');
    else if (StartsWith(name, "Feather"))
        Feather(cr);
    else if (StartsWith(name, "Star"))
        WhiteStar(cr, size);
    else
        return false;
    return WritePng(output, "ParticleSystems\\" + name + ".png", canvas.ToImage());
}

bool Generate(const Output& output)
{
    const auto& names = ParticleTextures();
    return ParallelFor(names.size(), [&](size_t i) { return WriteTexture(output, names[i]); });
}

} // namespace
} // namespace Resgen

LUD_RESGEN_FAMILY("ParticleSystems", Resgen::Generate);
