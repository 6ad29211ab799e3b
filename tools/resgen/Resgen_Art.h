#pragma once
// The game's look, shared by every picture: the palette, the colour of each day (level), the
// caption styles and a few backdrop elements (skies, star fields, hills, panels, keycaps).

#include <cstdint>
#include <string>

#include "tools/resgen/Resgen_Cairo.h"

namespace Resgen
{

namespace Ink
{
constexpr Colour kOutline = Hex(0x1E1A2E);   // outlines of every object
constexpr Colour kText = Hex(0xFFFFFF);
constexpr Colour kGold = Hex(0xFFC940);
constexpr Colour kGoldDeep = Hex(0xE08A1E);
constexpr Colour kTeal = Hex(0x3FD0C9);
constexpr Colour kNight = Hex(0x1B1C3A);
constexpr Colour kNightLight = Hex(0x33366E);
constexpr Colour kPanel = Hex(0x0C0D22, 0.62);
} // namespace Ink

// The colour of day 1..7 (each level is a day and keeps its colour on every screen).
Colour DayColour(int day);

// The five shoes by index (running, jetstream, heavy, ice skates, winged): the colour of each and its
// key, the mark its stamina bar, its badge and its help page carry.
Colour ShoeColour(int shoe);
const char* ShoeKey(int shoe);

// A small deterministic generator, so every build draws the same pictures: draws are made one
// statement each (or one declarator each), since the order of a call's arguments is the compiler's.
class Rng
{
public:
    explicit Rng(uint32_t seed) : m_state(seed * 2654435761u + 1u) {}
    double Next();                               // 0 .. 1
    double Range(double low, double high) { return low + (high - low) * Next(); }

private:
    uint32_t m_state;
};

// Caption words: bold, white or coloured, with a dark outline that reads on any background.
TextStyle Caption(double size, const Colour& fill = Ink::kText, Align align = Align::Centre);

// Backdrop elements.
void FillSky(cairo_t* cr, double w, double h, const Colour& top, const Colour& bottom);
void StarField(cairo_t* cr, double w, double h, int count, uint32_t seed, double maxY);
// A band of rounded hills along the bottom: base line y, heights up to amplitude.
void Hills(cairo_t* cr, double w, double baseY, double amplitude, double waves, double phase, const Colour& fill);
void Cloud(cairo_t* cr, double cx, double cy, double size, const Colour& fill);
void Moon(cairo_t* cr, double cx, double cy, double r, const Colour& fill);
// A dark rounded panel with a light rim.
void Panel(cairo_t* cr, double x, double y, double w, double h, double radius, const Colour& fill = Ink::kPanel,
           const Colour& rim = Hex(0xFFFFFF, 0.25));
// A keyboard key seen from the front: top face at (x, y, w, h); pressed keys sit lower and glow.
void Keycap(cairo_t* cr, double x, double y, double w, double h, bool pressed);

} // namespace Resgen
