/*
 * Holds the fixed palettes, a small seeded random generator and the cairo painters for skies,
 * stars, hills, clouds, a moon, panels and keycaps. Each painter draws straight onto the caller's
 * context, so backgrounds have to be painted before whatever stands over them. The painters do not
 * save and restore the context as a whole: the source colour, and after Cloud the fill rule, stay
 * changed for the next caller. Random placement depends on the seed alone, so equal arguments
 * repeat the same picture.
 */
#include "tools/resgen/Resgen_Art.h"

#include <cmath>

namespace Resgen
{

// Takes 0 to 4, the same index as ShoeKey, so both tables must keep one order.
Colour ShoeColour(int shoe)
{
    static constexpr Colour kShoes[5] = {Hex(0xE8323C), Hex(0x2F7DE1), Hex(0x8A909A), Hex(0x6FD3F5), Hex(0x3DBB6B)};
    return kShoes[shoe];
}

const char* ShoeKey(int shoe)
{
    static const char* kKeys[5] = {"A", "S", "Q", "D", "W"};
    return kKeys[shoe];
}

Colour DayColour(int day)
{
    static constexpr Colour kDays[7] = {
        Hex(0x5FCB4E),  // 1 meadow green
        Hex(0x4AA8F0),  // 2 sky blue
        Hex(0xF29B38),  // 3 sunset orange
        Hex(0xA46CE8),  // 4 violet
        Hex(0x58D8D0),  // 5 ice teal
        Hex(0xEE5A5A),  // 6 ember red
        Hex(0xF6D04D),  // 7 gold
    };
    // Days count from 1 and wrap: day 8 gives index 0 again, and the added 7 lets day 0 give 6
    // instead of a negative index.
    return kDays[(day - 1 + 7) % 7];
}

// A xorshift step; the low 24 bits over 2^24 give a value from 0 up to but excluding 1. A state of
// zero would stay zero.
double Rng::Next()
{
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return (m_state & 0xFFFFFF) / static_cast<double>(0x1000000);
}

TextStyle Caption(double size, const Colour& fill, Align align)
{
    TextStyle style;
    style.face = Face::SansBold;
    style.size = size;
    style.fill = fill;
    style.outline = Ink::kOutline;
    // Seven percent of the size, but at least 1.5: size 20 would give 1.4 and gets 1.5, size 100
    // gets 7.
    style.outlineWidth = std::max(1.5, size * 0.07);
    style.align = align;
    return style;
}

void FillSky(cairo_t* cr, double w, double h, const Colour& top, const Colour& bottom)
{
    cairo_rectangle(cr, 0, 0, w, h);
    VerticalGradient(cr, 0, h, top, bottom);
    cairo_fill(cr);
}

void StarField(cairo_t* cr, double w, double h, int count, uint32_t seed, double maxY)
{
    (void)h;
    Rng rng(seed);
    for (int i = 0; i < count; ++i)
    {
        // Each star draws x, y, radius and then alpha from the generator; reordering these changes
        // every picture made from a given seed.
        const double x = rng.Range(0, w), y = rng.Range(0, maxY), r = rng.Range(0.6, 2.2);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        SetColour(cr, Hex(0xFFFFFF, rng.Range(0.35, 0.95)));
        cairo_fill(cr);
    }
}

void Hills(cairo_t* cr, double w, double baseY, double amplitude, double waves, double phase, const Colour& fill)
{
    cairo_new_path(cr);
    cairo_move_to(cr, 0, baseY + amplitude * 4);
    const int steps = 96;
    for (int i = 0; i <= steps; ++i)
    {
        const double x = w * i / steps;
        const double t = x / w * waves * 2 * M_PI + phase;
        // The weights add up to 1, so the ridge stays within amplitude of baseY. The 2.3 factor
        // keeps successive waves from looking alike.
        const double y = baseY - amplitude * (0.6 * std::sin(t) + 0.4 * std::sin(2.3 * t + 1.1));
        cairo_line_to(cr, x, y);
    }
    // Closes the shape far below the ridge so that the fill reaches the bottom of the canvas.
    cairo_line_to(cr, w, baseY + amplitude * 4 + 2000);
    cairo_line_to(cr, 0, baseY + amplitude * 4 + 2000);
    cairo_close_path(cr);
    SetColour(cr, fill);
    cairo_fill(cr);
}

void Cloud(cairo_t* cr, double cx, double cy, double size, const Colour& fill)
{
    cairo_new_path(cr);
    const double puffs[][3] = {{-0.55, 0.1, 0.32}, {-0.2, -0.12, 0.42}, {0.25, -0.05, 0.38}, {0.6, 0.12, 0.28},
                               {0.05, 0.18, 0.36}};
    for (const auto& p : puffs)
    {
        // Without a new sub-path cairo would join each circle to the last with a line.
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + p[0] * size, cy + p[1] * size, p[2] * size, 0, 2 * M_PI);
    }
    // Winding keeps overlapping puffs solid, and the single fill keeps a translucent colour even
    // where they overlap.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    SetColour(cr, fill);
    cairo_fill(cr);
}

void Moon(cairo_t* cr, double cx, double cy, double r, const Colour& fill)
{
    cairo_arc(cr, cx, cy, r * 2.2, 0, 2 * M_PI);
    RadialGradient(cr, cx, cy, r * 2.2, fill.Alpha(0.25), fill.Alpha(0));
    cairo_fill(cr);
    // A crescent: the disc with a smaller disc cut out of it.
    cairo_push_group(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    SetColour(cr, fill);
    cairo_fill(cr);
    // Clearing inside the group cuts only the disc, not the sky behind it. Popping the group also
    // restores the operator for the paint.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_arc(cr, cx + r * 0.45, cy - r * 0.25, r * 0.85, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

void Panel(cairo_t* cr, double x, double y, double w, double h, double radius, const Colour& fill, const Colour& rim)
{
    RoundedRect(cr, x, y, w, h, radius);
    FillWith(cr, fill);
    StrokeWith(cr, rim, 3);
}

// A pressed key drops its face by 8 and shows 4 of its side instead of 12, so the foot stays at y
// + h + 12 either way.
void Keycap(cairo_t* cr, double x, double y, double w, double h, bool pressed)
{
    const double depth = pressed ? 4 : 12;
    const double lift = pressed ? 8 : 0;
    const double radius = std::min(w, h) * 0.18;
    if (pressed)
    {
        // The glow fades out before the edges of the key's cell.
        const double glow = std::min(std::max(w, h) * 0.85, w / 2 + 30);
        // On a 100 by 100 key the radius is 80, not 85, so the glow ends 30 past each side.
        cairo_arc(cr, x + w / 2, y + h / 2 + lift, glow, 0, 2 * M_PI);
        RadialGradient(cr, x + w / 2, y + h / 2 + lift, glow, Ink::kGold.Alpha(0.55), Ink::kGold.Alpha(0));
        cairo_fill(cr);
    }
    const Colour face = pressed ? Hex(0xFFE27A) : Hex(0xE4E7F0);
    const Colour foot = pressed ? Hex(0xF0A81E) : Hex(0xA9AFC4);
    const Colour side = pressed ? Hex(0xB0680E) : Hex(0x6D7390);
    // The key's body below its face.
    RoundedRect(cr, x, y + lift + depth, w, h, radius);
    SetColour(cr, side);
    cairo_fill_preserve(cr);
    StrokeWith(cr, Ink::kOutline, 3);
    // Drawn over the body, leaving just a strip of depth visible below the face.
    RoundedRect(cr, x, y + lift, w, h, radius);
    FillAndOutline(cr, y + lift, y + lift + h, face, foot, Ink::kOutline, 3);
    // A soft highlight along the top edge.
    RoundedRect(cr, x + 6, y + lift + 4, w - 12, h * 0.3, radius * 0.7);
    SetColour(cr, Hex(0xFFFFFF, 0.35));
    cairo_fill(cr);
}

} // namespace Resgen
