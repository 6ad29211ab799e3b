/*
 * Wraps cairo and FreeType in helpers that draw pictures and hand them back as straight RGBA
 * bytes. A drawing starts with a Canvas, whose context goes to the path helpers and then to the
 * paint helpers, and ToImage converts the finished pixels. Words go through Prepare, which picks
 * the face and fits the size, before DrawText lays the letters out as a path. Faces are the shared
 * state: they load on first use into one set per thread, and a single locked list owns the sets so
 * that ReleaseFaces can free them after drawing has ended.
 */
#include "tools/resgen/Resgen_Cairo.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

namespace Resgen
{

// Alpha is kept. For a channel at 0.2, t = 0.5 gives 0.2 + 0.8 * 0.5 = 0.6 and t = -0.5 gives 0.1.
Colour Colour::Shade(double t) const
{
    const double target = t >= 0 ? 1.0 : 0.0;
    const double k = std::fabs(t);
    return Colour{r + (target - r) * k, g + (target - g) * k, b + (target - b) * k, a};
}

// Blends alpha along with the channels; t = 0 gives this colour and t = 1 gives the other. Nothing
// is clamped.
Colour Colour::Mix(const Colour& o, double t) const
{
    return Colour{r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}

// The context is made from the surface, so m_surface must stay declared before m_context: members
// initialise in declaration order.
Canvas::Canvas(int32_t width, int32_t height)
    : m_width(width), m_height(height), m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      m_context(cairo_create(m_surface))
{
    cairo_set_antialias(m_context, CAIRO_ANTIALIAS_GOOD);
}

Canvas::~Canvas()
{
    cairo_destroy(m_context);
    cairo_surface_destroy(m_surface);
}

Image Canvas::ToImage() const
{
    // Pending drawing must reach the pixel memory before it is read directly.
    cairo_surface_flush(m_surface);
    Image image;
    image.width = m_width;
    image.height = m_height;
    image.rgba.resize(static_cast<size_t>(m_width) * m_height * 4);
    const unsigned char* data = cairo_image_surface_get_data(m_surface);
    // Rows may be padded, so step by cairo's stride rather than by width * 4.
    const int stride = cairo_image_surface_get_stride(m_surface);
    for (int32_t y = 0; y < m_height; ++y)
    {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(stride) * y);
        uint8_t* out = &image.rgba[static_cast<size_t>(y) * m_width * 4];
        for (int32_t x = 0; x < m_width; ++x, out += 4)
        {
            // Cairo keeps premultiplied native-endian ARGB words.
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            // Undoes the premultiplication, rounding to nearest: c = 64 at a = 128 gives (16320 +
            // 64) / 128 = 128. Zero alpha gives 0 instead of dividing by zero, and the cap keeps
            // the result within a byte.
            auto straight = [a](uint32_t c) { return static_cast<uint8_t>(a ? std::min(255u, (c * 255 + a / 2) / a) : 0); };
            out[0] = straight((p >> 16) & 0xFF);
            out[1] = straight((p >> 8) & 0xFF);
            out[2] = straight(p & 0xFF);
            out[3] = static_cast<uint8_t>(a);
        }
    }
    return image;
}

// ---- Faces ------------------------------------------------------------------------------------

namespace
{

// Indexed by the value of Face, so the order must match that enum.
constexpr const char* kFaceFiles[] = {
    "DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansCondensed-Bold.ttf", "DejaVuSerif-Bold.ttf",
    "DejaVuSansMono-Bold.ttf",
};
constexpr int kFaceCount = static_cast<int>(sizeof(kFaceFiles) / sizeof(kFaceFiles[0]));

// Each drawing thread has its own FreeType library and faces: cairo serialises all use of one face,
// and nearly every picture has words on it.
struct Faces
{
    FT_Library library = nullptr;
    cairo_font_face_t* faces[kFaceCount] = {};
    // Remembers a failed load, so a thread tries each face, and reports it, only once.
    bool failed[kFaceCount] = {};
};

// Owns the set of every thread. The sets sit behind unique_ptr so that the pointers held by
// threads stay valid when the vector grows.
struct AllFaces
{
    std::mutex lock;
    std::vector<std::unique_ptr<Faces>> sets;
};

AllFaces& TheFaces()
{
    static AllFaces all;
    return all;
}

// Only a thread's first call takes the lock, to register its set; later calls use the cached
// pointer without locking.
Faces& ThreadFaces()
{
    thread_local Faces* mine = nullptr;
    if (!mine)
    {
        AllFaces& all = TheFaces();
        std::lock_guard<std::mutex> guard(all.lock);
        all.sets.push_back(std::make_unique<Faces>());
        mine = all.sets.back().get();
    }
    return *mine;
}

// Cairo tells user data apart by the key's address, so the contents do not matter.
const cairo_user_data_key_t kFaceKey{};

void DoneFace(void* face)
{
    FT_Done_Face(static_cast<FT_Face>(face));
}

// Returns a borrowed reference, or null on failure; the set keeps ownership until ReleaseFaces.
cairo_font_face_t* GetFace(Face which)
{
    Faces& all = ThreadFaces();
    const int index = static_cast<int>(which);
    if (all.faces[index] || all.failed[index])
        return all.faces[index];
    if (!all.library && FT_Init_FreeType(&all.library) != 0)
    {
        all.library = nullptr;
        all.failed[index] = true;
        return nullptr;
    }
    const std::string path = std::string("/usr/share/fonts/truetype/dejavu/") + kFaceFiles[index];
    FT_Face face = nullptr;
    if (FT_New_Face(all.library, path.c_str(), 0, &face) != 0)
    {
        std::fprintf(stderr, "resgen: cannot read the face %s\n", path.c_str());
        all.failed[index] = true;
        return nullptr;
    }
    cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
    // Cairo may keep the face in its caches after we let go: it closes the FreeType face itself.
    cairo_font_face_set_user_data(cairoFace, &kFaceKey, face, DoneFace);
    all.faces[index] = cairoFace;
    return cairoFace;
}

} // namespace

bool UseFace(cairo_t* cr, Face face, double size)
{
    cairo_font_face_t* f = GetFace(face);
    if (!f)
        return false;
    cairo_set_font_face(cr, f);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    // With hinting and metric rounding off, advances scale in proportion to the size, which the
    // single shrinking step in Prepare relies on.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    return true;
}

bool LoadFaces()
{
    bool ok = true;
    // GetFace stands before "&& ok" so that the remaining faces are still tried after a failure.
    // This fills only the calling thread's set.
    for (int i = 0; i < kFaceCount; ++i)
        ok = GetFace(static_cast<Face>(i)) != nullptr && ok;
    return ok;
}

// The order matters: drop our references, empty cairo's caches, then close the libraries the faces
// came from. The lock guards only the list, and the threads' cached pointers are not reset, so
// drawing must have finished on every thread.
void ReleaseFaces()
{
    AllFaces& all = TheFaces();
    std::lock_guard<std::mutex> guard(all.lock);
    for (const auto& set : all.sets)
        for (cairo_font_face_t*& face : set->faces)
        {
            if (face)
                cairo_font_face_destroy(face);
            face = nullptr;
        }
    // Cairo's caches let go of the faces here, closing them before their libraries.
    cairo_debug_reset_static_data();
    for (const auto& set : all.sets)
        if (set->library)
            FT_Done_FreeType(set->library);
    all.sets.clear();
}

// ---- Text ------------------------------------------------------------------------------------

namespace
{

double RawWidth(cairo_t* cr, const std::string& text, double tracking)
{
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    const double letters = static_cast<double>(text.size());
    // Tracking counts only between letters: four letters at tracking 2 add 6. The max keeps empty
    // text from getting a negative width.
    return e.x_advance + tracking * std::max(0.0, letters - 1);
}

// Sets the face at the style's size, shrunk to the width limit; returns the line's width.
double Prepare(cairo_t* cr, const std::string& text, const TextStyle& style)
{
    UseFace(cr, style.face, style.size);
    double width = RawWidth(cr, text, style.tracking);
    if (style.maxWidth > 0 && width > style.maxWidth)
    {
        // Size and tracking shrink by the same ratio. At size 32 with tracking 2, a width of 400
        // and a limit of 300 give size 24 and tracking 1.5.
        const double size = style.size * style.maxWidth / width;
        UseFace(cr, style.face, size);
        width = RawWidth(cr, text, style.tracking * size / style.size);
    }
    return width;
}

} // namespace

double TextWidth(cairo_t* cr, const std::string& text, const TextStyle& style)
{
    // Saving and restoring keeps the caller's font settings as they were while measuring.
    cairo_save(cr);
    const double width = Prepare(cr, text, style);
    cairo_restore(cr);
    return width;
}

double DrawText(cairo_t* cr, const std::string& text, double x, double y, const TextStyle& style)
{
    cairo_save(cr);
    const double width = Prepare(cr, text, style);
    cairo_matrix_t m;
    cairo_get_font_matrix(cr, &m);
    // The font matrix holds the size Prepare really set, so this recovers the shrunken tracking.
    const double tracking = style.tracking * m.xx / style.size;
    cairo_text_extents_t cap;
    cairo_text_extents(cr, "H", &cap);
    double left = x;
    if (style.align == Align::Centre)
        left = x - width / 2;
    else if (style.align == Align::Right)
        left = x - width;
    // y_bearing is negative for a letter above the baseline: with -24 and y = 100 the baseline
    // lands at 112, centring the capitals on y.
    const double baseline = y - cap.y_bearing / 2;
    // The path is not covered by cairo_save, so any path the caller had pending is dropped here.
    cairo_new_path(cr);
    if (tracking == 0)
    {
        cairo_move_to(cr, left, baseline);
        cairo_text_path(cr, text.c_str());
    }
    else
    {
        double pen = left;
        char letter[2] = {0, 0};
        for (char c : text)
        {
            letter[0] = c;
            cairo_move_to(cr, pen, baseline);
            cairo_text_path(cr, letter);
            cairo_text_extents_t e;
            cairo_text_extents(cr, letter, &e);
            pen += e.x_advance + tracking;
        }
    }
    if (style.outlineWidth > 0 && style.outline.a > 0)
    {
        SetColour(cr, style.outline);
        // A stroke is centred on the letter's edge, so doubling the width leaves outlineWidth
        // showing outside; an opaque fill then covers the inner half. The path is preserved for
        // that fill.
        cairo_set_line_width(cr, style.outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    SetColour(cr, style.fill);
    cairo_fill(cr);
    cairo_restore(cr);
    return width;
}

// ---- Paths and paints ------------------------------------------------------------------------

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius)
{
    // Limits the radius so that opposite corners cannot overlap: a 100 by 20 box with radius 16
    // gets 10. Cairo joins the four arcs with the straight sides.
    const double r = std::min({radius, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Alternates outer and inner vertices, starting straight up; five points give ten vertices 36
// degrees apart. A positive turn, in radians, rotates clockwise on the y-down canvas.
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn)
{
    cairo_new_sub_path(cr);
    for (int i = 0; i < 2 * points; ++i)
    {
        const double angle = -M_PI / 2 + turn + M_PI * i / points;
        const double r = i % 2 == 0 ? outer : inner;
        const double px = cx + r * std::cos(angle), py = cy + r * std::sin(angle);
        if (i == 0)
            cairo_move_to(cr, px, py);
        else
            cairo_line_to(cr, px, py);
    }
    cairo_close_path(cr);
}

void PolygonPath(cairo_t* cr, std::initializer_list<double> xy)
{
    cairo_new_sub_path(cr);
    bool first = true;
    // Takes the numbers as x, y pairs; a leftover odd number at the end is ignored.
    for (auto it = xy.begin(); it + 1 < xy.end(); it += 2)
    {
        if (first)
            cairo_move_to(cr, it[0], it[1]);
        else
            cairo_line_to(cr, it[0], it[1]);
        first = false;
    }
    cairo_close_path(cr);
}

void SetColour(cairo_t* cr, const Colour& c)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void FillWith(cairo_t* cr, const Colour& c)
{
    SetColour(cr, c);
    cairo_fill_preserve(cr);
}

void StrokeWith(cairo_t* cr, const Colour& c, double width)
{
    SetColour(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// y0 and y1 are user-space coordinates, not relative to the path; beyond them the end colours
// continue.
void VerticalGradient(cairo_t* cr, double y0, double y1, const Colour& top, const Colour& bottom)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    // The context holds its own reference to the source, so ours can go at once.
    cairo_pattern_destroy(p);
}

void RadialGradient(cairo_t* cr, double cx, double cy, double r, const Colour& inner, const Colour& outer)
{
    // Both circles share a centre and the first has radius 0, so the colour depends only on the
    // distance from (cx, cy).
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void FillAndOutline(cairo_t* cr, double y0, double y1, const Colour& top, const Colour& bottom, const Colour& outline,
                    double width)
{
    VerticalGradient(cr, y0, y1, top, bottom);
    // The path must survive the fill because the stroke uses it next; stroking last puts the inner
    // half of the outline over the gradient.
    cairo_fill_preserve(cr);
    StrokeWith(cr, outline, width);
}

} // namespace Resgen
