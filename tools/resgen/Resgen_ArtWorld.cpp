// The world's objects, each kind with its own shape and colour: grass-topped platforms, stone walls,
// crumbling sandstone, riveted moving steel, wooden crates, gold stars, silver spikes, red springs,
// hazard-striped gates, levers and pressure plates, the spinning portal, the checkpoint flag, the
// teleport pads, and the puff, cloud and backdrops around them.
#include <cmath>
#include <string>

#include "tools/resgen/Resgen_Art.h"
#include "tools/resgen/Resgen_Sheets.h"

namespace Resgen
{
namespace
{

const Colour kEarth = Hex(0x9A6233);
const Colour kEarthDark = Hex(0x6E4220);
const Colour kGrass = Hex(0x6CCB3C);
const Colour kGrassDark = Hex(0x3E8F22);
const Colour kStone = Hex(0x9AA0AE);
const Colour kStoneDark = Hex(0x646A7A);
const Colour kWood = Hex(0xC98A45);
const Colour kWoodDark = Hex(0x8A5524);
const Colour kSteel = Hex(0x7FA3C8);
const Colour kSteelDark = Hex(0x4A6C94);
const Colour kSilver = Hex(0xE3E8F0);

// ---- Platforms ------------------------------------------------------------------------------

// The outline of a platform body: rounded ends (radius in pixels, 0 = square) or bevelled top
// corners (bevel in pixels).
void PlatformPath(cairo_t* cr, double w, double h, double roundLeft, double roundRight, double bevelLeft,
                  double bevelRight)
{
    cairo_new_path(cr);
    const double top = 1.5, bottom = h - 1.5, left = 1.5, right = w - 1.5;
    if (roundLeft > 0)
    {
        cairo_arc(cr, left + roundLeft, h / 2, h / 2 - 1.5, M_PI / 2, 3 * M_PI / 2);
    }
    else
    {
        cairo_move_to(cr, left, bottom);
        cairo_line_to(cr, left, top + bevelLeft);
        cairo_line_to(cr, left + bevelLeft, top);
    }
    if (roundRight > 0)
    {
        cairo_arc(cr, right - roundRight, h / 2, h / 2 - 1.5, -M_PI / 2, M_PI / 2);
    }
    else
    {
        cairo_line_to(cr, right - bevelRight, top);
        cairo_line_to(cr, right, top + bevelRight);
        cairo_line_to(cr, right, bottom);
    }
    cairo_close_path(cr);
}

// Earth with a grass top, clipped to the body's outline.
void GrassPlatform(const Cell& c, double roundLeft, double roundRight, double bevelLeft, double bevelRight)
{
    cairo_t* cr = c.cr;
    PlatformPath(cr, c.w, c.h, roundLeft, roundRight, bevelLeft, bevelRight);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    VerticalGradient(cr, 0, c.h, kEarth, kEarthDark);
    cairo_fill(cr);
    // Pebbles.
    Rng rng(static_cast<uint32_t>(c.w * 7 + c.frame));
    for (int i = 0; i < static_cast<int>(c.w / 14); ++i)
    {
        const double x = rng.Range(4, c.w - 4), y = rng.Range(c.h * 0.55, c.h - 4), r = rng.Range(1.2, 2.4);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        SetColour(cr, kEarthDark.Shade(-0.2));
        cairo_fill(cr);
    }
    // Grass band with a wavy lower edge.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, c.w, 0);
    for (double x = c.w; x >= 0; x -= 6)
        cairo_line_to(cr, x, c.h * 0.36 + 2 * std::sin(x * 0.7));
    cairo_close_path(cr);
    VerticalGradient(cr, 0, c.h * 0.4, kGrass.Shade(0.2), kGrassDark);
    cairo_fill(cr);
    cairo_restore(cr);
    PlatformPath(cr, c.w, c.h, roundLeft, roundRight, bevelLeft, bevelRight);
    StrokeWith(cr, Ink::kOutline, 2.5);
}

void SmallPlatform(const Cell& c)
{
    // 0 plain, 1 rounded left end, 2 rounded right end, as the collision frames are.
    GrassPlatform(c, c.frame == 1 ? 12 : 0, c.frame == 2 ? 12 : 0, 0, 0);
}

void LargePlatform(const Cell& c)
{
    // 0 square top corners, 1 bevelled top left, 2 bevelled top right, 3 both.
    const double b = 10;
    GrassPlatform(c, 0, 0, c.frame == 1 || c.frame == 3 ? b : 0, c.frame == 2 || c.frame == 3 ? b : 0);
}

// Sandstone with cracks: the platform that crumbles once stood on.
void TempPlatform(const Cell& c)
{
    cairo_t* cr = c.cr;
    RoundedRect(cr, 1.5, 1.5, c.w - 3, c.h - 3, 4);
    FillAndOutline(cr, 0, c.h, Hex(0xF2C879), Hex(0xC8904A), Ink::kOutline, 2.5);
    cairo_move_to(cr, 18, 2);
    cairo_line_to(cr, 24, 11);
    cairo_line_to(cr, 20, 18);
    cairo_line_to(cr, 26, 24);
    cairo_move_to(cr, 52, 24);
    cairo_line_to(cr, 48, 14);
    cairo_line_to(cr, 56, 8);
    cairo_line_to(cr, 54, 2);
    cairo_move_to(cr, 24, 11);
    cairo_line_to(cr, 34, 12);
    StrokeWith(cr, Hex(0x7A4E1E), 1.8);
    for (double x : {8.0, 40.0, 68.0})
    {
        cairo_arc(cr, x, 8, 1.6, 0, 2 * M_PI);
        SetColour(cr, Hex(0xFFF1C8, 0.8));
        cairo_fill(cr);
    }
}

// Riveted blue steel with hazard chevrons at both ends: the platform that travels.
void MovingPlatform(const Cell& c)
{
    cairo_t* cr = c.cr;
    RoundedRect(cr, 1.5, 1.5, c.w - 3, c.h - 3, 5);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    VerticalGradient(cr, 0, c.h, kSteel.Shade(0.25), kSteelDark);
    cairo_fill(cr);
    for (double x0 : {0.0, c.w - 22})
    {
        for (int i = 0; i < 3; ++i)
        {
            const double x = x0 + i * 8;
            PolygonPath(cr, {x, c.h, x + 5, c.h, x + 10, 0, x + 5, 0});
            SetColour(cr, Hex(0xFFD23F));
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
    RoundedRect(cr, 1.5, 1.5, c.w - 3, c.h - 3, 5);
    StrokeWith(cr, Ink::kOutline, 2.5);
    for (double x = 34; x < c.w - 30; x += 23)
    {
        cairo_arc(cr, x, c.h / 2, 2.2, 0, 2 * M_PI);
        FillWith(cr, kSilver);
        StrokeWith(cr, Ink::kOutline, 1);
    }
    cairo_move_to(cr, 28, 6);
    cairo_line_to(cr, c.w - 28, 6);
    StrokeWith(cr, Hex(0xFFFFFF, 0.45), 2);
}

// A glowing violet pad: stepping on it carries the player to its partner.
void TeleportPad(const Cell& c)
{
    cairo_t* cr = c.cr;
    cairo_save(cr);
    cairo_translate(cr, c.w / 2, 12);
    cairo_scale(cr, 1, 0.28);
    cairo_arc(cr, 0, 0, 36, 0, 2 * M_PI);
    cairo_restore(cr);
    RadialGradient(cr, c.w / 2, 12, 36, Hex(0xF5C8FF, 0.95), Hex(0xB04CF0, 0.3));
    cairo_fill(cr);
    // Rising light beams.
    for (double x : {22.0, 40.0, 58.0})
    {
        cairo_rectangle(cr, x - 2, 0, 4, 12);
        VerticalGradient(cr, 0, 12, Hex(0xE8A6FF, 0), Hex(0xE8A6FF, 0.8));
        cairo_fill(cr);
    }
    PolygonPath(cr, {4, 14, c.w - 4, 14, c.w - 10, c.h - 3, 10, c.h - 3});
    FillAndOutline(cr, 14, c.h, Hex(0x6C3FA8), Hex(0x3A1E66), Ink::kOutline, 2.5);
    RoundedRect(cr, 4, 12, c.w - 8, 6, 3);
    FillWith(cr, Hex(0xD88CFF));
    StrokeWith(cr, Ink::kOutline, 2);
}

// Grey stone bricks, two columns offset row by row.
void BrickColumn(cairo_t* cr, double w, double h)
{
    cairo_rectangle(cr, 1.5, 1.5, w - 3, h - 3);
    FillAndOutline(cr, 0, h, kStone.Shade(0.1), kStoneDark, Ink::kOutline, 2.5);
    for (int row = 1; row < 6; ++row)
    {
        const double y = row * h / 6;
        cairo_move_to(cr, 2, y);
        cairo_line_to(cr, w - 2, y);
    }
    for (int row = 0; row < 6; ++row)
    {
        const double x = row % 2 == 0 ? w / 2 : w / 4;
        cairo_move_to(cr, x, row * h / 6 + 1);
        cairo_line_to(cr, x, (row + 1) * h / 6 - 1);
        if (row % 2 != 0)
        {
            cairo_move_to(cr, 3 * w / 4, row * h / 6 + 1);
            cairo_line_to(cr, 3 * w / 4, (row + 1) * h / 6 - 1);
        }
    }
    StrokeWith(cr, kStoneDark.Shade(-0.3), 1.3);
}

void BlockWall(const Cell& c) { BrickColumn(c.cr, c.w, c.h); }

// A wall piece whose climbing face (yellow grips) is on the right in frame 0 and on the left in
// frame 1: the side the player can hang on.
void VerticalPlatform(const Cell& c)
{
    cairo_t* cr = c.cr;
    BrickColumn(cr, c.w, c.h);
    const double x = c.frame == 0 ? c.w - 8 : 2;
    cairo_rectangle(cr, x, 2, 6, c.h - 4);
    FillWith(cr, Hex(0xFFC940));
    StrokeWith(cr, Ink::kOutline, 1.5);
    for (double y = 8; y < c.h - 4; y += 10)
    {
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 6, y + 4);
    }
    StrokeWith(cr, Hex(0x9A6A10), 1.5);
}

// ---- Pick-ups and hazards -------------------------------------------------------------------

void Crate(const Cell& c)
{
    cairo_t* cr = c.cr;
    // Six crates: three wood tones, braced with an X, with slats or with a star stamp.
    const Colour tones[3] = {kWood, Hex(0xB8763A), Hex(0xD9A05E)};
    const Colour wood = tones[c.frame % 3];
    cairo_rectangle(cr, 1.5, 1.5, c.w - 3, c.h - 3);
    FillAndOutline(cr, 0, c.h, wood.Shade(0.15), wood.Shade(-0.2), Ink::kOutline, 2.5);
    cairo_rectangle(cr, 5, 5, c.w - 10, c.h - 10);
    StrokeWith(cr, kWoodDark, 2);
    if (c.frame < 3)
    {
        cairo_move_to(cr, 6, 6);
        cairo_line_to(cr, c.w - 6, c.h - 6);
        cairo_move_to(cr, c.w - 6, 6);
        cairo_line_to(cr, 6, c.h - 6);
        StrokeWith(cr, kWoodDark, 3);
    }
    else if (c.frame < 5)
    {
        for (double y : {15.0, 25.0})
        {
            cairo_move_to(cr, 6, y);
            cairo_line_to(cr, c.w - 6, y);
        }
        StrokeWith(cr, kWoodDark, 2);
    }
    else
    {
        StarPath(cr, c.w / 2, c.h / 2, 9, 4, 5);
        SetColour(cr, kWoodDark);
        cairo_fill(cr);
    }
    for (double x : {3.5, c.w - 3.5})
        for (double y : {3.5, c.h - 3.5})
        {
            cairo_arc(cr, x, y, 1.5, 0, 2 * M_PI);
            SetColour(cr, Hex(0x3A2A1A));
            cairo_fill(cr);
        }
}

void GoldStar(cairo_t* cr, double cx, double cy, double r)
{
    cairo_arc(cr, cx, cy, r * 2.2, 0, 2 * M_PI);
    RadialGradient(cr, cx, cy, r * 2.2, Hex(0xFFF3A0, 0.55), Hex(0xFFF3A0, 0));
    cairo_fill(cr);
    StarPath(cr, cx, cy, r, r * 0.45, 5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    RadialGradient(cr, cx - r * 0.2, cy - r * 0.3, r * 1.2, Hex(0xFFF6B0), Hex(0xF2A516));
    cairo_fill_preserve(cr);
    StrokeWith(cr, Hex(0x7A4A06), 2.5);
    StarPath(cr, cx - r * 0.1, cy - r * 0.15, r * 0.45, r * 0.2, 5);
    SetColour(cr, Hex(0xFFFFFF, 0.6));
    cairo_fill(cr);
}

// A star about 30 pixels across (the part that is touched) in the middle of its 80 x 80 cell.
void Star(const Cell& c) { GoldStar(c.cr, c.w / 2, c.h / 2 + 1, 17); }

// A row of silver spikes along the cell's long side; `up` points them up, else left and right.
void SpikeRow(cairo_t* cr, double w, double h, bool horizontal)
{
    const int count = 4;
    if (horizontal)
    {
        cairo_rectangle(cr, 0.5, h - 5, w - 1, 4.5);
        FillWith(cr, Hex(0x4A4F5C));
        StrokeWith(cr, Ink::kOutline, 1.5);
        for (int i = 0; i < count; ++i)
        {
            const double x0 = i * w / count;
            PolygonPath(cr, {x0 + 1, h - 5, x0 + w / count / 2, 1, x0 + w / count - 1, h - 5});
            VerticalGradient(cr, 0, h, kSilver, Hex(0x8C93A3));
            cairo_fill_preserve(cr);
            StrokeWith(cr, Ink::kOutline, 1.5);
        }
        return;
    }
    cairo_rectangle(cr, w / 2 - 2.5, 0.5, 5, h - 1);
    FillWith(cr, Hex(0x4A4F5C));
    StrokeWith(cr, Ink::kOutline, 1.5);
    for (int i = 0; i < count; ++i)
    {
        const double y0 = i * h / count;
        for (int side : {-1, 1})
        {
            const double base = w / 2 + side * 2.5;
            PolygonPath(cr, {base, y0 + 1, w / 2 + side * (w / 2 - 0.5), y0 + h / count / 2, base, y0 + h / count - 1});
            SetColour(cr, kSilver);
            cairo_fill_preserve(cr);
            StrokeWith(cr, Ink::kOutline, 1.2);
        }
    }
}

void Spikes(const Cell& c) { SpikeRow(c.cr, c.w, c.h, true); }
void VSpikes(const Cell& c) { SpikeRow(c.cr, c.w, c.h, false); }

// Half of a closing spike wall: an iron block with its spiked face on the right; frame 1 glows red.
void ProxySpikes(const Cell& c)
{
    cairo_t* cr = c.cr;
    RoundedRect(cr, 1.5, 1.5, 26, c.h - 3, 3);
    FillAndOutline(cr, 0, c.h, Hex(0x6B6F7A), Hex(0x3D414B), Ink::kOutline, 2.5);
    if (c.frame == 1)
    {
        RoundedRect(cr, 6, 8, 16, c.h - 16, 3);
        SetColour(cr, Hex(0xFF4A3A, 0.8));
        cairo_fill(cr);
    }
    for (int i = 0; i < 3; ++i)
    {
        const double y0 = 2 + i * (c.h - 4) / 3;
        PolygonPath(cr, {27, y0 + 1, c.w - 1, y0 + (c.h - 4) / 6, 27, y0 + (c.h - 4) / 3 - 1});
        SetColour(cr, kSilver);
        cairo_fill_preserve(cr);
        StrokeWith(cr, Ink::kOutline, 1.5);
    }
}

// A red-topped coil spring on a base plate.
void Spring(const Cell& c)
{
    cairo_t* cr = c.cr;
    RoundedRect(cr, 4, c.h - 9, c.w - 8, 7, 2);
    FillAndOutline(cr, c.h - 9, c.h, Hex(0x80889A), Hex(0x4C5262), Ink::kOutline, 2);
    cairo_new_path(cr);
    const double top = 14, bottom = c.h - 9;
    cairo_move_to(cr, 10, bottom);
    for (int i = 0; i < 4; ++i)
    {
        const double y = bottom - (i + 0.5) * (bottom - top) / 4;
        cairo_line_to(cr, i % 2 == 0 ? 30 : 10, y);
    }
    cairo_line_to(cr, 20, top);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColour(cr, Ink::kOutline);
    cairo_set_line_width(cr, 5.5);
    cairo_stroke_preserve(cr);
    StrokeWith(cr, kSilver, 3);
    RoundedRect(cr, 3, 6, c.w - 6, 9, 4);
    FillAndOutline(cr, 6, 15, Hex(0xFF6B5E), Hex(0xC8241A), Ink::kOutline, 2.5);
}

// The pressure plate: a red button plate whose top stands at the actor's top (13 above its centre).
void PressPlate(const Cell& c)
{
    cairo_t* cr = c.cr;
    RoundedRect(cr, 2, 7, c.w - 4, 9, 3);
    FillAndOutline(cr, 7, 16, Hex(0xFF8A4A), Hex(0xD2461A), Ink::kOutline, 2.5);
    cairo_move_to(cr, 8, 10);
    cairo_line_to(cr, c.w - 8, 10);
    StrokeWith(cr, Hex(0xFFFFFF, 0.5), 1.5);
    cairo_rectangle(cr, 12, 16, c.w - 24, 6);
    FillWith(cr, Hex(0x5A5F6C));
    StrokeWith(cr, Ink::kOutline, 1.5);
}

// The housing the plate sinks into.
void PressBase(const Cell& c)
{
    cairo_t* cr = c.cr;
    PolygonPath(cr, {1.5, c.h - 1.5, 5, 18, c.w - 5, 18, c.w - 1.5, c.h - 1.5});
    FillAndOutline(cr, 18, c.h, Hex(0x8A91A2), Hex(0x555B69), Ink::kOutline, 2.5);
    for (double x : {10.0, 20.0, 30.0})
    {
        cairo_move_to(cr, x, 24);
        cairo_line_to(cr, x, c.h - 5);
    }
    StrokeWith(cr, Hex(0x3E4350), 1.5);
}

// A lever on a box: frame 0 leans left (off, red knob), frame 1 right (on, green knob).
void Lever(const Cell& c)
{
    cairo_t* cr = c.cr;
    const bool right = c.frame == 1;
    const double angle = right ? 0.6 : -0.6;
    const double px = c.w / 2, py = c.h - 12;
    const double kx = px + 20 * std::sin(angle), ky = py - 20 * std::cos(angle);
    cairo_move_to(cr, px, py);
    cairo_line_to(cr, kx, ky);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColour(cr, Ink::kOutline);
    cairo_set_line_width(cr, 6);
    cairo_stroke_preserve(cr);
    StrokeWith(cr, Hex(0xC8CED8), 3);
    cairo_arc(cr, kx, ky, 5.5, 0, 2 * M_PI);
    FillWith(cr, right ? Hex(0x4CD964) : Hex(0xFF4A3A));
    StrokeWith(cr, Ink::kOutline, 2);
    RoundedRect(cr, 5, c.h - 14, c.w - 10, 12, 3);
    FillAndOutline(cr, c.h - 14, c.h, Hex(0x8A6A4A), Hex(0x5A4028), Ink::kOutline, 2.5);
    cairo_arc(cr, px, py, 3, 0, 2 * M_PI);
    FillWith(cr, Hex(0xE0E4EA));
    StrokeWith(cr, Ink::kOutline, 1.2);
}

// A barred gate with hazard stripes at its foot (the edge that comes down).
// The gate hangs on a chain: the cell is the gate (40 x 280, its collision box) in the middle, the chain
// above it running up past the top of any view the gate is seen in, and clear below, so the gate never
// floats with nothing above it, raised or lowered.
void Gate(const Cell& c)
{
    constexpr double kGate = 280;
    cairo_t* cr = c.cr;
    const double top = (c.h - kGate) / 2;
    // Links alternate: one seen from the side (a bar), one face on (an oval); outline, then metal.
    const auto link = [&](double y, bool side) {
        if (side)
        {
            cairo_rectangle(cr, c.w / 2 - 1.5, y - 11, 3, 22);
            return;
        }
        cairo_save(cr);
        cairo_translate(cr, c.w / 2, y);
        cairo_scale(cr, 0.55, 1.0);
        cairo_arc(cr, 0, 0, 11, 0, 2 * M_PI);
        cairo_restore(cr);
    };
    for (double y = top - 10; y > -20; y -= 18)
    {
        const bool side = static_cast<int>((top - y) / 18) % 2 == 1;
        link(y, side);
        StrokeWith(cr, Ink::kOutline, 5);
        link(y, side);
        StrokeWith(cr, Hex(0xA7B0C2), 2.5);
    }
    // The shackle the chain holds, on the gate's top.
    PolygonPath(cr, {c.w / 2 - 9, top + 2, c.w / 2 - 5, top - 10, c.w / 2 + 5, top - 10, c.w / 2 + 9, top + 2});
    FillWith(cr, Hex(0x7A8496));
    StrokeWith(cr, Ink::kOutline, 2);
    cairo_translate(cr, 0, top);
    const double h = kGate;
    cairo_rectangle(cr, 1.5, 1.5, c.w - 3, h - 3);
    FillAndOutline(cr, 0, h, Hex(0x4D5566), Hex(0x2E3442), Ink::kOutline, 2.5);
    for (double x : {10.0, 20.0, 30.0})
    {
        cairo_rectangle(cr, x - 2.5, 6, 5, h - 30);
        FillWith(cr, Hex(0xA7B0C2));
        StrokeWith(cr, Ink::kOutline, 1.2);
    }
    for (double y = 40; y < h - 30; y += 60)
    {
        cairo_rectangle(cr, 3, y, c.w - 6, 5);
        FillWith(cr, Hex(0x7A8496));
        StrokeWith(cr, Ink::kOutline, 1.2);
    }
    cairo_save(cr);
    cairo_rectangle(cr, 2, h - 22, c.w - 4, 20);
    cairo_clip(cr);
    SetColour(cr, Hex(0xFFD23F));
    cairo_paint(cr);
    for (int i = -2; i < 8; ++i)
    {
        const double x = i * 10.0;
        PolygonPath(cr, {x, h, x + 5, h, x + 25, h - 22, x + 20, h - 22});
        SetColour(cr, Hex(0x1E1A2E));
        cairo_fill(cr);
    }
    cairo_restore(cr);
    cairo_rectangle(cr, 2, h - 22, c.w - 4, 20);
    StrokeWith(cr, Ink::kOutline, 2);
}

// ---- The portal, the checkpoint, the puff, the cloud -------------------------------------------

// A violet whirl turning once over its 23 frames. Its glow keeps within 40 px of the middle: the exits
// stand as close as 47 px to a wall.
void Portal(const Cell& c)
{
    constexpr double kRadius = 36;
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, cy = c.h / 2;
    const double turn = 2 * M_PI * c.frame / c.frames;
    cairo_arc(cr, cx, cy, kRadius + 4, 0, 2 * M_PI);
    RadialGradient(cr, cx, cy, kRadius + 4, Hex(0xFFFFFF, 0.95), Hex(0x8A2BE2, 0));
    cairo_fill(cr);
    for (int arm = 0; arm < 4; ++arm)
    {
        cairo_new_path(cr);
        const double a0 = turn + arm * M_PI / 2;
        for (int i = 0; i <= 30; ++i)
        {
            const double t = i / 30.0;
            const double r = 5 + (kRadius - 6) * t;
            const double a = a0 + t * 2.4;
            const double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
            if (i == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        SetColour(cr, arm % 2 == 0 ? Hex(0xE05CFF, 0.9) : Hex(0x6A4CFF, 0.9));
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    }
    cairo_arc(cr, cx, cy, 8, 0, 2 * M_PI);
    SetColour(cr, Hex(0xFFFFFF));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, kRadius, 0, 2 * M_PI);
    StrokeWith(cr, Hex(0xF0B8FF, 0.8), 3);
}

// The checkpoint: frame 0 a grey flag down the pole; once reached the flag runs up and waves green.
void Checkpoint(const Cell& c)
{
    cairo_t* cr = c.cr;
    const double poleX = 20;
    RoundedRect(cr, poleX - 12, c.h - 10, 24, 8, 3);
    FillAndOutline(cr, c.h - 10, c.h, Hex(0x9AA0AE), Hex(0x646A7A), Ink::kOutline, 2);
    cairo_rectangle(cr, poleX - 2.5, 10, 5, c.h - 20);
    FillWith(cr, Hex(0xE0E4EA));
    StrokeWith(cr, Ink::kOutline, 2);
    cairo_arc(cr, poleX, 9, 5, 0, 2 * M_PI);
    FillWith(cr, Ink::kGold);
    StrokeWith(cr, Ink::kOutline, 2);
    const bool reached = c.frame > 0;
    const double rise = reached ? std::min(1.0, c.frame / 8.0) : 0;
    const double top = 92 - 78 * rise;
    const double wave = reached ? c.frame * 0.9 : 0;
    cairo_new_path(cr);
    cairo_move_to(cr, poleX + 2, top);
    const double len = 52;
    for (int i = 0; i <= 12; ++i)
    {
        const double x = poleX + 2 + len * i / 12;
        cairo_line_to(cr, x, top + 3 * std::sin(i * 0.6 - wave) * i / 12);
    }
    for (int i = 12; i >= 0; --i)
    {
        const double x = poleX + 2 + len * i / 12;
        cairo_line_to(cr, x, top + 30 + 3 * std::sin(i * 0.6 - wave) * i / 12);
    }
    cairo_close_path(cr);
    if (reached)
        FillAndOutline(cr, top, top + 30, Hex(0x7CF08A), Hex(0x2FAE4A), Ink::kOutline, 2.5);
    else
        FillAndOutline(cr, top, top + 30, Hex(0xC8CCD6), Hex(0x8A90A0), Ink::kOutline, 2.5);
    StarPath(cr, poleX + 28, top + 15, 8, 3.5, 5);
    SetColour(cr, reached ? Hex(0xFFFFFF) : Hex(0xE8EAF0, 0.8));
    cairo_fill(cr);
}

// A puff of dust that swells and fades over its 17 frames.
void ShoePoof(const Cell& c)
{
    cairo_t* cr = c.cr;
    const double t = c.Phase();
    const double r = 8 + 20 * std::sqrt(t);
    const double alpha = 1 - t;
    for (int i = 0; i < 6; ++i)
    {
        const double a = i * M_PI / 3 + t * 0.8;
        const double x = c.w / 2 + r * 0.7 * std::cos(a), y = c.h / 2 + r * 0.7 * std::sin(a);
        cairo_arc(cr, x, y, r * 0.45, 0, 2 * M_PI);
        SetColour(cr, Hex(0xFFFFFF, 0.85 * alpha));
        cairo_fill_preserve(cr);
        StrokeWith(cr, Hex(0xB8C0D0, alpha), 1.5);
    }
    StarPath(cr, c.w / 2, c.h / 2, 8 * (1 - t), 3 * (1 - t), 4, t);
    SetColour(cr, Ink::kGold.Alpha(alpha));
    cairo_fill(cr);
}

void CloudPicture(const Cell& c) { Resgen::Cloud(c.cr, c.w / 2, c.h / 2 + 2, c.w * 0.42, Hex(0xFFFFFF, 0.95)); }

// ---- Level backdrops ------------------------------------------------------------------------

// A day's scenery: a 480-row band of sky, hills and the day's features across the middle of the
// cell, with more sky above it and more ground below, so that the picture covers every view the camera
// takes however high the player climbs or low the camera goes. The copies are mirrored in turn, so the
// left and right edges meet themselves.
void Backdrop(const Cell& c, int day)
{
    cairo_t* cr = c.cr;
    constexpr double kBand = 480;
    const double above = (c.h - kBand) / 2;
    struct Look
    {
        Colour skyTop, skyBottom, far, near, accent;
        bool night;
    };
    const Look looks[7] = {
        {Hex(0x6EC6FF), Hex(0xD8F3FF), Hex(0x8FD18A), Hex(0x5DB35A), Hex(0xFFF3A0), false},
        {Hex(0x3F8FE8), Hex(0xB8E2FF), Hex(0xA8C8F0), Hex(0x7AA8DA), Hex(0xFFFFFF), false},
        {Hex(0xF7A35C), Hex(0xFFE1A8), Hex(0xD98A5A), Hex(0xB86A3E), Hex(0xFFE08A), false},
        {Hex(0x4B3A8C), Hex(0xC89AE8), Hex(0x7A64B8), Hex(0x5A4894), Hex(0xFFD6F5), false},
        {Hex(0x7FD6E8), Hex(0xE8FBFF), Hex(0xC8ECF5), Hex(0x9AD3E6), Hex(0xFFFFFF), false},
        {Hex(0x3A1418), Hex(0xC8483A), Hex(0x6A2A2A), Hex(0x40181A), Hex(0xFF8A3A), true},
        {Hex(0x121A40), Hex(0x4A3A7A), Hex(0x2E2A5A), Hex(0x1E1A3E), Hex(0xFFE9A0), true},
    };
    const Look& l = looks[(day - 1) % 7];
    // The sky deepens above the band.
    cairo_rectangle(cr, 0, 0, c.w, above);
    VerticalGradient(cr, 0, above, l.skyTop.Shade(-0.25), l.skyTop);
    cairo_fill(cr);
    if (l.night)
        StarField(cr, c.w, above, 120, static_cast<uint32_t>(day + 50), above);
    cairo_save(cr);
    cairo_translate(cr, 0, above);
    FillSky(cr, c.w, kBand, l.skyTop, l.skyBottom);
    if (l.night)
        StarField(cr, c.w, kBand, 180, static_cast<uint32_t>(day), kBand * 0.6);
    // Sun or moon.
    cairo_arc(cr, 1400, 110, 46, 0, 2 * M_PI);
    RadialGradient(cr, 1400, 110, 46, l.accent, l.accent.Alpha(0.7));
    cairo_fill(cr);
    Rng rng(static_cast<uint32_t>(100 + day));
    for (int i = 0; i < 7; ++i)
    {
        const double x = rng.Range(80, c.w - 80), y = rng.Range(50, 190), size = rng.Range(50, 90);
        Cloud(cr, x, y, size, Hex(0xFFFFFF, l.night ? 0.08 : 0.55));
    }
    if (day == 4 || day == 6)
    {
        // Jagged mountains for the dusk and ember days.
        cairo_new_path(cr);
        cairo_move_to(cr, 0, kBand);
        for (int i = 0; i <= 20; ++i)
            cairo_line_to(cr, i * c.w / 20, 230 + (i % 2 == 0 ? 0 : -90) + rng.Range(-30, 30));
        cairo_line_to(cr, c.w, kBand);
        cairo_close_path(cr);
        SetColour(cr, l.far);
        cairo_fill(cr);
    }
    else
    {
        Hills(cr, c.w, 300, 40, 3.0, day * 0.7, l.far);
    }
    if (day == 5)
    {
        // Ice floes.
        for (int i = 0; i < 9; ++i)
        {
            const double x = 100 + i * 220;
            PolygonPath(cr, {x, 380, x + 40, 300, x + 90, 320, x + 130, 380});
            FillWith(cr, Hex(0xF4FCFF));
            StrokeWith(cr, Hex(0x9AD3E6), 3);
        }
    }
    Hills(cr, c.w, 400, 30, 5.0, day * 1.3, l.near);
    if (day == 1 || day == 2)
    {
        // Trees on the near hills.
        for (int i = 0; i < 14; ++i)
        {
            const double x = 60 + i * 140 + rng.Range(-30, 30), y = 390 + rng.Range(-10, 10);
            cairo_rectangle(cr, x - 4, y - 10, 8, 24);
            SetColour(cr, Hex(0x6E4A2A));
            cairo_fill(cr);
            cairo_arc(cr, x, y - 22, 22, 0, 2 * M_PI);
            SetColour(cr, l.near.Shade(-0.25));
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
    // The ground darkens below the band, from the near hills' own colour.
    cairo_rectangle(cr, 0, above + kBand, c.w, c.h - above - kBand);
    VerticalGradient(cr, above + kBand, c.h, l.near, l.near.Shade(-0.3));
    cairo_fill(cr);
}

// Pine trees along a hill line: trunks and three stacked triangles, in one colour.
void Pines(cairo_t* cr, double w, double baseY, int count, uint32_t seed, double size, const Colour& fill)
{
    Rng rng(seed);
    for (int i = 0; i < count; ++i)
    {
        const double x = (i + rng.Range(0.1, 0.9)) * w / count, h = size * rng.Range(0.7, 1.3);
        const double y = baseY + rng.Range(-4, 6);
        cairo_rectangle(cr, x - h * 0.05, y - h * 0.2, h * 0.1, h * 0.3);
        for (int tier = 0; tier < 3; ++tier)
        {
            const double top = y - h * (0.55 + 0.22 * tier), half = h * (0.32 - 0.07 * tier);
            PolygonPath(cr, {x, top - h * 0.3, x + half, top + h * 0.05, x - half, top + h * 0.05});
        }
        SetColour(cr, fill);
        cairo_fill(cr);
    }
}

// The menu hub's backdrop, seen behind and below the house: a night sky with the moon, far hills, a
// wooded ridge on the horizon and, below the horizon, the ground the house stands on (grass, then
// earth with stones and roots). Its sprite (five times its size, 200 units behind the playfield) puts
// the top of the ground, row 384, at the house's lowest floor or above it wherever the camera stands.
// Drawn at a fifth of the texel density and magnified by its sprite: a software rasteriser samples a
// magnified picture with one bilinear fetch, while one drawn at screen density pays for blending two
// mipmap levels on every pixel of the hub's idle frames.
void HubBackdrop(const Cell& c)
{
    constexpr double kGround = 384;
    cairo_t* cr = c.cr;
    FillSky(cr, c.w, kGround, Hex(0x10143A), Hex(0x2E3570));
    StarField(cr, c.w, kGround, 260, 52, 300);
    Moon(cr, 790, 86, 26, Hex(0xFFF2C2));
    Cloud(cr, 300, 150, 90, Hex(0xFFFFFF, 0.07));
    Cloud(cr, 640, 220, 70, Hex(0xFFFFFF, 0.06));
    Hills(cr, c.w, 330, 24, 2.2, 0.8, Hex(0x232A56));
    Pines(cr, c.w, 352, 26, 7, 34, Hex(0x1A3326));
    Hills(cr, c.w, 368, 12, 3.4, 2.1, Hex(0x1F3A26));
    Pines(cr, c.w, 376, 34, 9, 26, Hex(0x132A1B));
    // Grass along the horizon, then the earth down to the picture's bottom.
    cairo_rectangle(cr, 0, kGround, c.w, c.h - kGround);
    VerticalGradient(cr, kGround, c.h, Hex(0x5A3C26), Hex(0x2A1A10));
    cairo_fill(cr);
    cairo_rectangle(cr, 0, kGround - 2, c.w, 6);
    SetColour(cr, Hex(0x3F6A2E));
    cairo_fill(cr);
    Rng rng(31);
    for (int band = 0; band < 4; ++band)
    {
        const double y = kGround + 24 + band * 27;
        cairo_move_to(cr, 0, y);
        for (double x = 0; x <= c.w; x += 32)
            cairo_line_to(cr, x, y + rng.Range(-3, 3));
        StrokeWith(cr, Hex(0x000000, 0.16), 2);
    }
    for (int i = 0; i < 90; ++i)
    {
        const double x = rng.Range(0, c.w), y = rng.Range(kGround + 10, c.h - 4), r = rng.Range(2, 6);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, 1.4, 1.0);
        cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
        cairo_restore(cr);
        FillWith(cr, Hex(0x7A6656));
        StrokeWith(cr, Hex(0x2A1C12), 1);
    }
    for (int i = 0; i < 24; ++i)
    {
        const double x = rng.Range(0, c.w);
        cairo_move_to(cr, x, kGround + 3);
        const double x1 = x + rng.Range(-8, 8), x2 = x + rng.Range(-14, 14), x3 = x + rng.Range(-18, 18);
        const double y3 = kGround + rng.Range(22, 34);
        cairo_curve_to(cr, x1, kGround + 14, x2, kGround + 20, x3, y3);
        StrokeWith(cr, Hex(0x3A2616), 1.5);
    }
}

} // namespace
} // namespace Resgen

LUD_RESGEN_SHEET("SmallPlatform", Resgen::SmallPlatform);
LUD_RESGEN_SHEET("LargePlatform", Resgen::LargePlatform);
LUD_RESGEN_SHEET("TempPlatform", Resgen::TempPlatform);
LUD_RESGEN_SHEET("MOVINGPLATFORM", Resgen::MovingPlatform);
LUD_RESGEN_SHEET("TeleportPlatform", Resgen::TeleportPad);
LUD_RESGEN_SHEET("BlockWall", Resgen::BlockWall);
LUD_RESGEN_SHEET("VerticalPlatform", Resgen::VerticalPlatform);
LUD_RESGEN_SHEET("CRATE", Resgen::Crate);
LUD_RESGEN_SHEET("STARS", Resgen::Star);
LUD_RESGEN_SHEET("Spikes", Resgen::Spikes);
LUD_RESGEN_SHEET("VSpikes", Resgen::VSpikes);
LUD_RESGEN_SHEET("ProxySpikes", Resgen::ProxySpikes);
LUD_RESGEN_SHEET("Spring", Resgen::Spring);
LUD_RESGEN_SHEET("PressSwitch", Resgen::PressPlate);
LUD_RESGEN_SHEET("PressSwitchBase", Resgen::PressBase);
LUD_RESGEN_SHEET("Switch", Resgen::Lever);
LUD_RESGEN_SHEET("SWITCHGATE", Resgen::Gate);
LUD_RESGEN_SHEET("Portal", Resgen::Portal);
LUD_RESGEN_SHEET("Checkpoint", Resgen::Checkpoint);
LUD_RESGEN_SHEET("ShoePoof", Resgen::ShoePoof);
LUD_RESGEN_SHEET("Cloud", Resgen::CloudPicture);
LUD_RESGEN_SHEET("BGbtmR", Resgen::HubBackdrop);
LUD_RESGEN_SHEET("BGLvl1", [](const Resgen::Cell& c) { Resgen::Backdrop(c, 1); });
LUD_RESGEN_SHEET("BGLvl2", [](const Resgen::Cell& c) { Resgen::Backdrop(c, 2); });
LUD_RESGEN_SHEET("BGLvl3", [](const Resgen::Cell& c) { Resgen::Backdrop(c, 3); });
LUD_RESGEN_SHEET("BGLvl4", [](const Resgen::Cell& c) { Resgen::Backdrop(c, 4); });
LUD_RESGEN_SHEET("BGLvl5", [](const Resgen::Cell& c) { Resgen::Backdrop(c, 5); });
LUD_RESGEN_SHEET("BGLvl6", [](const Resgen::Cell& c) { Resgen::Backdrop(c, 6); });
LUD_RESGEN_SHEET("BGLvl7", [](const Resgen::Cell& c) { Resgen::Backdrop(c, 7); });
