// Full-window screens of the start of the game and between levels: the three logo splashes and the
// black cover behind them, the jump-key choice, the loading picture and the level card with its
// captions.
#include <cmath>
#include <string>

#include "tools/resgen/Resgen_Art.h"
#include "tools/resgen/Resgen_Sheets.h"

namespace Resgen
{
namespace
{

// Window pixels of a HUD position (origin at the window centre, y up).
constexpr double WX(double x) { return 640 + x; }
constexpr double WY(double y) { return 360 - y; }

void Black(const Cell& c)
{
    cairo_rectangle(c.cr, 0, 0, c.w, c.h);
    SetColour(c.cr, Hex(0x000000));
    cairo_fill(c.cr);
}

// ---- Logo splashes ---------------------------------------------------------------------------

// A wing of layered gold feathers over a crimson night: the first splash.
void Corvath(const Cell& c)
{
    cairo_t* cr = c.cr;
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    RadialGradient(cr, 640, 330, 760, Hex(0x4A0E1C), Hex(0x0A0205));
    cairo_fill(cr);
    const double cx = 640, cy = 250;
    // Five feathers fanned upwards from one root.
    for (int i = 0; i < 5; ++i)
    {
        const double angle = (-60 + i * 30) * M_PI / 180;
        cairo_save(cr);
        cairo_translate(cr, cx, cy + 70);
        cairo_rotate(cr, angle);
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, -34, -40, -30, -120, 0, -150 + std::abs(i - 2) * 18);
        cairo_curve_to(cr, 30, -120, 34, -40, 0, 0);
        cairo_close_path(cr);
        FillAndOutline(cr, -150, 0, Hex(0xFFE08A), Hex(0xC77A12), Hex(0x2A0608), 3);
        cairo_move_to(cr, 0, -8);
        cairo_line_to(cr, 0, -128 + std::abs(i - 2) * 18);
        StrokeWith(cr, Hex(0x7A3A06, 0.8), 2.5);
        cairo_restore(cr);
    }
    cairo_arc(cr, cx, cy + 70, 16, 0, 2 * M_PI);
    FillWith(cr, Ink::kGold);
    StrokeWith(cr, Hex(0x2A0608), 3);
    TextStyle word = Caption(120, Ink::kGold);
    word.face = Face::SerifBold;
    word.tracking = 16;
    word.outline = Hex(0x2A0608);
    DrawText(cr, "CORVATH", 640, 470, word);
    cairo_rectangle(cr, 330, 548, 620, 3);
    SetColour(cr, Ink::kGold.Alpha(0.7));
    cairo_fill(cr);
}

// A cut gem of six facets over deep blue: the engine's splash.
void Ludora(const Cell& c)
{
    cairo_t* cr = c.cr;
    FillSky(cr, c.w, c.h, Hex(0x0B1E3F), Hex(0x0D4D5C));
    const double cx = 640, cy = 250, r = 120;
    const Colour facets[6] = {Hex(0x9FF4FF), Hex(0x5CD9EC), Hex(0x2FA8C8), Hex(0x1E7FA6), Hex(0x3BBBD8), Hex(0x7BE8F6)};
    for (int i = 0; i < 6; ++i)
    {
        const double a0 = -M_PI / 2 + i * M_PI / 3, a1 = a0 + M_PI / 3;
        cairo_new_path(cr);
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + r * std::cos(a0), cy + r * std::sin(a0));
        cairo_line_to(cr, cx + r * std::cos(a1), cy + r * std::sin(a1));
        cairo_close_path(cr);
        FillWith(cr, facets[i]);
        StrokeWith(cr, Hex(0x06263A), 3);
    }
    cairo_arc(cr, cx, cy, r * 0.3, 0, 2 * M_PI);
    FillWith(cr, Hex(0xFFFFFF, 0.85));
    cairo_new_path(cr);
    // Play mark in the heart of the gem.
    PolygonPath(cr, {cx - 12, cy - 18, cx + 20, cy, cx - 12, cy + 18});
    SetColour(cr, Hex(0x1E7FA6));
    cairo_fill(cr);
    TextStyle word = Caption(124, Ink::kText);
    word.tracking = 22;
    word.outline = Hex(0x06263A);
    DrawText(cr, "LUDORA", 640, 480, word);
    TextStyle sub = Caption(34, Ink::kTeal);
    sub.tracking = 14;
    sub.outline = Hex(0x06263A);
    DrawText(cr, "ENGINE", 640, 560, sub);
}

// Snow-capped peaks at dawn: the studio's splash.
void Moraine(const Cell& c)
{
    cairo_t* cr = c.cr;
    FillSky(cr, c.w, c.h, Hex(0xBFE2F7), Hex(0xFCE3C8));
    cairo_arc(cr, 330, 150, 56, 0, 2 * M_PI);
    SetColour(cr, Hex(0xFFB86B, 0.85));
    cairo_fill(cr);
    struct Peak
    {
        double x, top, half;
        Colour rock;
    };
    const Peak peaks[] = {{470, 150, 210, Hex(0x6C7FA3)}, {820, 120, 240, Hex(0x566A92)}, {640, 80, 230, Hex(0x3F5079)}};
    for (const Peak& p : peaks)
    {
        const double base = 390;
        PolygonPath(cr, {p.x - p.half, base, p.x, p.top, p.x + p.half, base});
        FillWith(cr, p.rock);
        StrokeWith(cr, Hex(0x1F2A44), 3);
        // Snow cap with a ragged lower edge.
        const double k = 0.32;
        const double sx = p.half * k, sy = (base - p.top) * k;
        PolygonPath(cr, {p.x - sx, p.top + sy, p.x, p.top, p.x + sx, p.top + sy, p.x + sx * 0.4, p.top + sy * 0.8,
                         p.x, p.top + sy * 1.1, p.x - sx * 0.45, p.top + sy * 0.78});
        FillWith(cr, Hex(0xFFFFFF));
        StrokeWith(cr, Hex(0x1F2A44), 2);
    }
    cairo_rectangle(cr, 200, 388, 880, 6);
    SetColour(cr, Hex(0x1F2A44));
    cairo_fill(cr);
    TextStyle word = Caption(116, Hex(0x24304F));
    word.outline = Hex(0xFFFFFF, 0.9);
    word.tracking = 18;
    DrawText(cr, "MORAINE", 640, 500, word);
}

// ---- Jump-key choice ------------------------------------------------------------------------

void ChooseJumpBackground(const Cell& c)
{
    cairo_t* cr = c.cr;
    FillSky(cr, c.w, c.h, Hex(0x151846), Hex(0x4B2C6E));
    StarField(cr, c.w, c.h, 120, 7, 420);
    Hills(cr, c.w, 620, 30, 2.2, 0.4, Hex(0x2A1E52));
    Hills(cr, c.w, 680, 22, 3.1, 2.0, Hex(0x1A1338));
    DrawText(cr, "Choose your jump key", 640, 110, Caption(66));
    DrawText(cr, "Press UP or SPACE to choose", 640, 180, Caption(30, Hex(0xC9C3F2)));
}

void KeyCaption(cairo_t* cr, const std::string& text, double x, double y, bool chosen)
{
    DrawText(cr, text, x, y, Caption(30, chosen ? Ink::kGold : Hex(0xD0D4E4)));
}

// Cells of 380 x 170: frame 0 plain, frame 1 chosen (the key pressed down and glowing).
void ChooseSpace(const Cell& c)
{
    const bool chosen = c.frame == 1;
    Keycap(c.cr, 30, 22, 320, 80, chosen);
    TextStyle on = Caption(34, Hex(0x2B2F45));
    on.outlineWidth = 0;
    DrawText(c.cr, "SPACE", 190, 62 + (chosen ? 8 : 0), on);
    KeyCaption(c.cr, "Space bar", 190, 145, chosen);
}

void ArrowUp(cairo_t* cr, double cx, double cy, double size, const Colour& fill)
{
    PolygonPath(cr, {cx, cy - size, cx + size * 0.8, cy, cx + size * 0.3, cy, cx + size * 0.3, cy + size,
                     cx - size * 0.3, cy + size, cx - size * 0.3, cy, cx - size * 0.8, cy});
    SetColour(cr, fill);
    cairo_fill(cr);
}

void ChooseUp(const Cell& c)
{
    const bool chosen = c.frame == 1;
    Keycap(c.cr, 146, 16, 88, 88, chosen);
    ArrowUp(c.cr, 190, 60 + (chosen ? 8 : 0), 28, Hex(0x2B2F45));
    KeyCaption(c.cr, "Up arrow", 190, 145, chosen);
}

// The prompt's object stands 27 px right of the window's middle: the pill fills the cell's left 600 px,
// so it sits centred on the screen, and the cell's right 54 px stay clear.
void ChooseConfirm(const Cell& c)
{
    constexpr double kOffCentre = 27;
    const double w = c.w - 2 * kOffCentre;
    RoundedRect(c.cr, 4, 6, w - 8, c.h - 12, (c.h - 12) / 2);
    FillWith(c.cr, Hex(0x0A0A1E, 0.7));
    StrokeWith(c.cr, Ink::kGold, 3);
    DrawText(c.cr, "Press ENTER to confirm", w / 2, c.h / 2, Caption(36));
}

// ---- Loading screen and level card -----------------------------------------------------------

// The picture shown on the way to the menu hub: the night before a new day.
void LoadingPicture(const Cell& c)
{
    cairo_t* cr = c.cr;
    const Colour sky = Hex(0x10133A);
    FillSky(cr, c.w, c.h, sky, Hex(0x3A2D6B));
    StarField(cr, c.w, c.h, 160, 11, 500);
    Moon(cr, 1030, 170, 70, Hex(0xFFF2C2));
    Cloud(cr, 260, 250, 150, Hex(0xFFFFFF, 0.12));
    Cloud(cr, 760, 330, 110, Hex(0xFFFFFF, 0.1));
    Hills(cr, c.w, 600, 34, 1.7, 0.9, Hex(0x231B4A));
    Hills(cr, c.w, 665, 24, 2.6, 2.6, Hex(0x150F30));
}

void LoadingLabel(const Cell& c)
{
    DrawText(c.cr, "Loading...", c.w / 2, c.h / 2, Caption(44));
}

// The card before a level: the day's ribbon on top (the day number is drawn over it), the player's
// best and the score to beat side by side, the start caption and the prompt below.
void LevelCard(const Cell& c)
{
    cairo_t* cr = c.cr;
    FillSky(cr, c.w, c.h, Hex(0x202456), Hex(0x120F2C));
    // Slanted light stripes.
    for (int i = -8; i < 24; ++i)
    {
        const double x = i * 90.0;
        PolygonPath(cr, {x, 0, x + 40, 0, x + 40 - 300, 720, x - 300, 720});
        SetColour(cr, Hex(0xFFFFFF, 0.025));
        cairo_fill(cr);
    }
    // Ribbon behind the day number at (18, 226).
    const double ry = WY(226);
    PolygonPath(cr, {WX(18) - 300, ry - 52, WX(18) + 300, ry - 52, WX(18) + 270, ry, WX(18) + 300, ry + 52,
                     WX(18) - 300, ry + 52, WX(18) - 270, ry});
    FillAndOutline(cr, ry - 52, ry + 52, Hex(0x4C4FA8), Hex(0x2E2F78), Hex(0xFFFFFF, 0.35), 3);
    // The two record panels: captions at x -390 / 229, numbers from x -219 / 400.
    Panel(cr, 80, 215, 530, 230, 24);
    Panel(cr, 680, 215, 530, 230, 24);
    DrawText(cr, "YOUR BEST", 345, 258, Caption(34, Ink::kTeal));
    DrawText(cr, "TO BEAT", 945, 258, Caption(34, Ink::kGold));
    for (double x : {110.0, 710.0})
    {
        cairo_rectangle(cr, x, 285, 470, 2);
        SetColour(cr, Hex(0xFFFFFF, 0.2));
        cairo_fill(cr);
    }
}

void DayTitle(const Cell& c)
{
    const int day = c.frame + 1;
    TextStyle style = Caption(70, DayColour(day).Shade(0.35));
    style.outlineWidth = 6;
    DrawText(c.cr, "Day " + std::to_string(day), c.w / 2, c.h / 2, style);
}

// Captions of a number on their right: the words end near the cell's right edge.
void RecordCaption(const Cell& c, const char* word)
{
    DrawText(c.cr, word, c.w - 8, c.h / 2, Caption(36, Ink::kGold, Align::Right));
}

} // namespace
} // namespace Resgen

LUD_RESGEN_SHEET("Light", Resgen::Black);
LUD_RESGEN_SHEET("BlackScreen", Resgen::Black);
LUD_RESGEN_SHEET("Corvath", Resgen::Corvath);
LUD_RESGEN_SHEET("Ludora", Resgen::Ludora);
LUD_RESGEN_SHEET("Moraine", Resgen::Moraine);
LUD_RESGEN_SHEET("BGChooseJump", Resgen::ChooseJumpBackground);
LUD_RESGEN_SHEET("CJSpace", Resgen::ChooseSpace);
LUD_RESGEN_SHEET("CJUp", Resgen::ChooseUp);
LUD_RESGEN_SHEET("CJConfirmation", Resgen::ChooseConfirm);
LUD_RESGEN_SHEET("LOADING", Resgen::LoadingPicture);
LUD_RESGEN_SHEET("LoadingDisplay", Resgen::LoadingLabel);
LUD_RESGEN_SHEET("LoadingLvlBG", Resgen::LevelCard);
LUD_RESGEN_SHEET("DaysScore", Resgen::DayTitle);
LUD_RESGEN_SHEET("ScoreLabel", [](const Resgen::Cell& c) { Resgen::RecordCaption(c, "Score"); });
LUD_RESGEN_SHEET("TimeLabel", [](const Resgen::Cell& c) { Resgen::RecordCaption(c, "Time"); });
