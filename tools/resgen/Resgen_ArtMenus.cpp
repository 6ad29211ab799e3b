// The menus and the heads-up display: pause entries, option rows, check boxes, the help pages and
// their locks, the credits, the score screen with its captions and grades, the start card's
// caption and prompt, the stamina bars, the icon badge and the console box; and the menu hub's
// rooms, doors, door words, beds, day labels, arrow and the signs of every level.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tools/resgen/Resgen_Art.h"
#include "tools/resgen/Resgen_Sheets.h"

namespace Resgen
{
namespace
{

// ---- Words ----------------------------------------------------------------------------------

// A menu entry: frame 0 white words on a dark pill, frame 1 dark words on gold with pointers.
void MenuEntry(const Cell& c, const char* words, double size)
{
    cairo_t* cr = c.cr;
    const bool lit = c.frame == 1;
    RoundedRect(cr, 6, 8, c.w - 12, c.h - 16, (c.h - 16) / 2);
    if (lit)
        FillAndOutline(cr, 8, c.h - 8, Hex(0xFFE27A), Hex(0xF0A81E), Ink::kOutline, 3);
    else
        FillAndOutline(cr, 8, c.h - 8, Hex(0x2C2F5E, 0.9), Hex(0x1A1C3E, 0.9), Hex(0xFFFFFF, 0.35), 2);
    TextStyle style = Caption(size, lit ? Hex(0x2B1A05) : Ink::kText);
    if (lit)
        style.outline = Hex(0xFFF4C8);
    style.maxWidth = c.w - 70;
    DrawText(cr, words, c.w / 2, c.h / 2, style);
    if (lit)
        for (int side : {-1, 1})
        {
            const double x = side < 0 ? 22 : c.w - 22;
            PolygonPath(cr, {x - side * 8, c.h / 2 - 9, x + side * 4, c.h / 2, x - side * 8, c.h / 2 + 9});
            SetColour(cr, Hex(0x2B1A05));
            cairo_fill(cr);
        }
}

// An option's name: frame 0 plain, frame 1 highlighted (gold, underlined).
void OptionName(const Cell& c, const char* words)
{
    const bool lit = c.frame % 2 == 1;
    TextStyle style = Caption(34, lit ? Ink::kGold : Ink::kText, Align::Right);
    style.maxWidth = c.w - 10;
    const double width = DrawText(c.cr, words, c.w - 6, c.h / 2, style);
    if (lit)
    {
        cairo_rectangle(c.cr, c.w - 6 - width, c.h - 8, width, 3);
        SetColour(c.cr, Ink::kGold);
        cairo_fill(c.cr);
    }
}

// The jump key's value: 0 UP, 1 UP being changed, 2 SPACE, 3 SPACE being changed.
void JumpKeyValue(const Cell& c)
{
    const bool changing = c.frame % 2 == 1;
    TextStyle style = Caption(34, changing ? Ink::kGold : Ink::kText);
    DrawText(c.cr, c.frame < 2 ? "UP" : "SPACE", c.w / 2, c.h / 2, style);
    if (changing)
    {
        RoundedRect(c.cr, 60, 6, c.w - 120, c.h - 12, 10);
        StrokeWith(c.cr, Ink::kGold, 2.5);
    }
}

void Checkbox(const Cell& c)
{
    cairo_t* cr = c.cr;
    RoundedRect(cr, 5, 5, c.w - 10, c.h - 10, 7);
    FillAndOutline(cr, 5, c.h - 5, Hex(0xFFFFFF), Hex(0xD8DCE8), Ink::kOutline, 3);
    if (c.frame == 1)
    {
        cairo_move_to(cr, 13, 24);
        cairo_line_to(cr, 21, 33);
        cairo_line_to(cr, 36, 13);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        StrokeWith(cr, Hex(0x2FAE4A), 6);
    }
}

// Pointers at both ends of a value being changed; the middle stays clear for the value.
void SidePointers(const Cell& c)
{
    for (int side : {-1, 1})
    {
        const double x = side < 0 ? 14 : c.w - 14;
        PolygonPath(c.cr, {x + side * 10, c.h / 2, x - side * 6, c.h / 2 - 12, x - side * 6, c.h / 2 + 12});
        FillWith(c.cr, Ink::kGold);
        StrokeWith(c.cr, Ink::kOutline, 2);
    }
}

void Words(const Cell& c, const char* words, double size, const Colour& fill = Ink::kText)
{
    TextStyle style = Caption(size, fill);
    style.maxWidth = c.w - 12;
    DrawText(c.cr, words, c.w / 2, c.h / 2, style);
}

// ---- Full-window pages ------------------------------------------------------------------------

// Opaque to its edges: a page hides whatever screen it opens over (the pause menu, the hub, the
// heads-up display).
// The page's panel runs from top down to 30 px above the bottom, its title just inside the top.
void PageBackground(cairo_t* cr, double w, double h, const char* title, double top = 30)
{
    FillSky(cr, w, h, Hex(0x1E2A5E), Hex(0x120F2C));
    StarField(cr, w, h, 90, 29, h);
    Panel(cr, 90, top, w - 180, h - 30 - top, 30, Hex(0x1C1E44), Hex(0xFFFFFF, 0.35));
    DrawText(cr, title, w / 2, top + 48, Caption(50, Ink::kGold));
}

// The page's key hints, midway between the last section's bottom (by 640) and the panel's, 30 px up.
void Footer(cairo_t* cr, double w, double h, const char* words)
{
    DrawText(cr, words, w / 2, h - 58, Caption(22, Hex(0xC9C3F2)));
}

void PauseBackdrop(const Cell& c)
{
    cairo_t* cr = c.cr;
    if (c.frame != 0)
        return;
    // Ends 40 px above the window's bottom, with the last entry (at y -248, about 110 px tall) inside it.
    RoundedRect(cr, 390, 80, 500, 600, 34);
    FillWith(cr, Hex(0x15173A, 0.9));
    StrokeWith(cr, Hex(0xFFFFFF, 0.35), 3);
    DrawText(cr, "PAUSED", 640, 42, Caption(40, Ink::kGold));
}

void OptionsBackdrop(const Cell& c)
{
    // The panel keeps the same margin above and below; the three rows sit in its lower part, so the
    // band between the title and the first row holds what the rows are about.
    constexpr double kMargin = 40;
    cairo_t* cr = c.cr;
    FillSky(cr, c.w, c.h, Hex(0x1E2A5E), Hex(0x120F2C));
    StarField(cr, c.w, c.h, 90, 29, c.h);
    Panel(cr, 90, kMargin, c.w - 180, c.h - 2 * kMargin, 30, Hex(0x1C1E44), Hex(0xFFFFFF, 0.35));
    DrawText(cr, "Options", c.w / 2, kMargin + 70, Caption(64, Ink::kGold));
    DrawText(cr, "Your jump key, the sound and the window", c.w / 2, kMargin + 150, Caption(28, Hex(0xC9C3F2)));
    cairo_rectangle(cr, 340, kMargin + 190, 600, 3);
    SetColour(cr, Hex(0xFFC940, 0.5));
    cairo_fill(cr);
    // Row guides under the three options (jump key, sound, full screen).
    for (double y : {13.0, -106.0, -228.0})
    {
        RoundedRect(cr, 240, 360 - y - 40, 800, 80, 18);
        SetColour(cr, Hex(0xFFFFFF, 0.05));
        cairo_fill(cr);
    }
    DrawText(cr, "UP / DOWN choose    ENTER change    ESC back", c.w / 2, c.h - kMargin - 26,
             Caption(22, Hex(0xC9C3F2)));
}

struct HelpLine
{
    const char* key;
    const char* words;
};

// The two sections of a help page, each with its title and up to three rows; a lock covers one.
constexpr double kSectionTops[2] = {112, 385};
constexpr double kSectionHeight = 240;

void HelpSection(cairo_t* cr, double y, const char* title, const Colour& colour, const std::vector<HelpLine>& lines)
{
    Panel(cr, 130, y, 1020, kSectionHeight, 22, Hex(0x0C0D22, 0.55));
    DrawText(cr, title, 170, y + 36, Caption(34, colour, Align::Left));
    double row = y + 88;
    for (const HelpLine& line : lines)
    {
        if (line.key[0] != 0)
        {
            TextStyle key = Caption(26, Hex(0x2B2F45));
            key.outlineWidth = 0;
            const double width = std::max(60.0, TextWidth(cr, line.key, key) + 24);
            RoundedRect(cr, 170, row - 20, width, 40, 8);
            FillAndOutline(cr, row - 20, row + 20, Hex(0xF0F2F8), Hex(0xB8BED0), Ink::kOutline, 2);
            DrawText(cr, line.key, 170 + width / 2, row, key);
        }
        DrawText(cr, line.words, 400, row, Caption(28, Ink::kText, Align::Left));
        row += 54;
    }
}

// Four pages: the controls, then the shoes two by two (pages 3 and 4 have locks for shoes that come
// later), then the world.
void HelpPages(const Cell& c)
{
    cairo_t* cr = c.cr;
    const std::string title = "How to play  " + std::to_string(c.frame + 1) + "/4";
    PageBackground(cr, c.w, c.h, title.c_str());
    switch (c.frame)
    {
    case 0:
        HelpSection(cr, kSectionTops[0], "Moving", Ink::kTeal,
                    {{"LEFT / RIGHT", "walk, and run when you keep going"}, {"UP or SPACE", "jump (your jump key)"},
                     {"SHIFT", "use your shoes' special move"}});
        HelpSection(cr, kSectionTops[1], "Shoes and menus", Ink::kTeal,
                    {{"A S D Q W", "change shoes"},
                     {"ESC", "pause, or the options in the hub"},
                     {"ENTER", "choose, start, go on"}});
        break;
    case 1:
        HelpSection(cr, kSectionTops[0], "Running shoes (A)", Hex(0xFF6B6B),
                    {{"SHIFT", "sprint while the bar lasts"}, {"", "the shoes you start every day with"}});
        HelpSection(cr, kSectionTops[1], "Jetstream shoes (S)", Hex(0x6FB2FF),
                    {{"", "jump at a yellow wall to hang on it"}, {"JUMP", "leap off the wall and climb"}});
        break;
    case 2:
        HelpSection(cr, kSectionTops[0], "Ice skates (D)", Hex(0x9FE8F8),
                    {{"", "glide fast along the ground"}, {"SHIFT", "slide under low gaps"}});
        HelpSection(cr, kSectionTops[1], "Heavy shoes (Q)", Hex(0xC9CED6),
                    {{"SHIFT", "stomp the ground from the air"}, {"", "heavy steps, strong landings"}});
        break;
    default:
        HelpSection(cr, kSectionTops[0], "Winged shoes (W)", Hex(0x7CF08A),
                    {{"JUMP", "jump again in the air"}, {"SHIFT", "hover for a moment"}});
        HelpSection(cr, kSectionTops[1], "The world", Ink::kGold,
                    {{"", "grab stars, mind the spikes"}, {"", "flags keep your place, portals end the day"}});
        break;
    }
    Footer(cr, c.w, c.h, "LEFT / RIGHT turn pages    ESC back");
}

// A lock over the upper (or lower) section of a help page until the day that brings the shoes. Its
// panel is opaque: the section's words would otherwise show through under the lock's own.
void HelpLock(const Cell& c, bool upper, int day)
{
    cairo_t* cr = c.cr;
    const double y = kSectionTops[upper ? 0 : 1];
    RoundedRect(cr, 130, y, 1020, kSectionHeight, 22);
    FillWith(cr, Hex(0x08081A));
    StrokeWith(cr, Hex(0xFFFFFF, 0.3), 3);
    // Padlock.
    const double cx = 400, cy = y + kSectionHeight / 2 + 12;
    cairo_arc(cr, cx, cy - 20, 26, M_PI, 2 * M_PI);
    cairo_line_to(cr, cx + 26, cy);
    cairo_move_to(cr, cx - 26, cy);
    cairo_line_to(cr, cx - 26, cy - 20);
    SetColour(cr, Ink::kOutline);
    cairo_set_line_width(cr, 14);
    cairo_stroke_preserve(cr);
    StrokeWith(cr, Hex(0xC9CED6), 9);
    RoundedRect(cr, cx - 40, cy - 6, 80, 64, 10);
    FillAndOutline(cr, cy - 6, cy + 58, Ink::kGold, Ink::kGoldDeep, Ink::kOutline, 3);
    cairo_arc(cr, cx, cy + 20, 7, 0, 2 * M_PI);
    SetColour(cr, Ink::kOutline);
    cairo_fill(cr);
    const std::string words = "Unlocks on Day " + std::to_string(day);
    DrawText(cr, words, 480, cy + 20, Caption(40, Ink::kText, Align::Left));
}

void Credits(const Cell& c)
{
    cairo_t* cr = c.cr;
    PageBackground(cr, c.w, c.h, c.frame == 0 ? "Credits  1/2" : "Credits  2/2");
    if (c.frame == 0)
    {
        double y = 190;
        for (const HelpLine& line : {HelpLine{"A game by", "MORAINE"}, HelpLine{"Published by", "CORVATH"},
                                     HelpLine{"Made with the", "LUDORA ENGINE"}})
        {
            DrawText(cr, line.key, 640, y, Caption(28, Hex(0xC9C3F2)));
            DrawText(cr, line.words, 640, y + 52, Caption(50, Ink::kGold));
            y += 150;
        }
    }
    else
    {
        DrawText(cr, "Thank you for playing!", 640, 300, Caption(56, Ink::kText));
        for (int i = 0; i < 7; ++i)
        {
            StarPath(cr, 340 + i * 100, 420, 26, 11, 5);
            FillWith(cr, DayColour(i + 1));
            StrokeWith(cr, Ink::kOutline, 3);
        }
    }
    Footer(cr, c.w, c.h, "LEFT / RIGHT turn pages    ESC back");
}

// The score screen: a panel whose rows hold the captions (left) and the counters (right of them, from
// one column), with the grade's medallion on the right, clear of the rows. The level lays its texts
// and medallion out on these places (the caption rows of its tables, the medallion at (340, -52)).
void ScoreBackdrop(const Cell& c)
{
    cairo_t* cr = c.cr;
    FillSky(cr, c.w, c.h, Hex(0x1E2A5E), Hex(0x120F2C));
    StarField(cr, c.w, c.h, 90, 23, 720);
    Panel(cr, 120, 100, 1040, 540, 30, Hex(0x0C0D22, 0.7));
    DrawText(cr, "Day complete!", 640, 60, Caption(48, Ink::kGold));
    for (double y : {76.0, -9.0, -95.0, -181.0})
    {
        RoundedRect(cr, 150, 360 - y - 34, 680, 68, 16);
        SetColour(cr, Hex(0xFFFFFF, 0.06));
        cairo_fill(cr);
    }
    const double gradeX = 640 + 340, gradeY = 360 + 52;
    cairo_arc(cr, gradeX, gradeY, 110, 0, 2 * M_PI);
    SetColour(cr, Hex(0xFFFFFF, 0.07));
    cairo_fill(cr);
    DrawText(cr, "GRADE", gradeX, gradeY - 134, Caption(30, Hex(0xC9C3F2)));
}

// Grades, frame 0 the best: S, A, B, C, D, E, F on medallions from gold to grey.
void Grade(const Cell& c)
{
    cairo_t* cr = c.cr;
    static const char* kLetters[7] = {"S", "A", "B", "C", "D", "E", "F"};
    static constexpr Colour kRims[7] = {Hex(0xFFD23F), Hex(0x7CF08A), Hex(0x6FB2FF), Hex(0xA46CE8),
                                        Hex(0xF29B38), Hex(0xEE5A5A), Hex(0x9AA0AE)};
    const Colour rim = kRims[c.frame];
    if (c.frame == 0)
    {
        StarPath(cr, c.w / 2, c.h / 2, 78, 58, 12);
        FillWith(cr, rim.Alpha(0.5));
        cairo_new_path(cr);
    }
    cairo_arc(cr, c.w / 2, c.h / 2, 62, 0, 2 * M_PI);
    FillAndOutline(cr, c.h / 2 - 62, c.h / 2 + 62, rim.Shade(0.35), rim.Shade(-0.3), Ink::kOutline, 5);
    cairo_arc(cr, c.w / 2, c.h / 2, 50, 0, 2 * M_PI);
    StrokeWith(cr, Hex(0xFFFFFF, 0.6), 3);
    TextStyle style = Caption(84, Ink::kText);
    style.outlineWidth = 7;
    DrawText(cr, kLetters[c.frame], c.w / 2, c.h / 2, style);
}

void LoadingEnd(const Cell& c)
{
    cairo_t* cr = c.cr;
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    SetColour(cr, Hex(0x000000, 0.6));
    cairo_fill(cr);
    DrawText(cr, "Press ENTER to continue", 640, 360, Caption(48));
}

// ---- HUD pieces -----------------------------------------------------------------------------

// A stamina bar in its shoe's colour, its shoe's key in a disc at the left end (the end that stays
// uncovered longest as the bar empties from the right): frame 0 dimmed (not worn), frame 1 bright (worn).
void StaminaBar(const Cell& c, int shoe)
{
    cairo_t* cr = c.cr;
    const bool worn = c.frame == 1;
    const Colour colour = worn ? ShoeColour(shoe) : ShoeColour(shoe).Mix(Hex(0x606070), 0.6);
    RoundedRect(cr, 1.5, 1.5, c.w - 3, c.h - 3, (c.h - 3) / 2);
    FillAndOutline(cr, 0, c.h, colour.Shade(0.35), colour.Shade(-0.15), worn ? Hex(0xFFFFFF) : Ink::kOutline, 2);
    cairo_rectangle(cr, 22, 4, c.w - 30, 2);
    SetColour(cr, Hex(0xFFFFFF, worn ? 0.55 : 0.25));
    cairo_fill(cr);
    cairo_arc(cr, c.h / 2, c.h / 2, c.h / 2 - 0.5, 0, 2 * M_PI);
    FillWith(cr, Hex(0x15162E));
    StrokeWith(cr, colour.Shade(0.2), 1.5);
    TextStyle key = Caption(11.5, worn ? Ink::kText : Hex(0xB8BCCC));
    key.outlineWidth = 0;
    DrawText(cr, ShoeKey(shoe), c.h / 2, c.h / 2 + 0.5, key);
}

// The used part of a bar: the left half is opaque dark, the right half clear (the game scales it).
void StaminaEmpty(const Cell& c)
{
    RoundedRect(c.cr, 0, 1.5, c.w / 2, c.h - 3, 3);
    SetColour(c.cr, Hex(0x24263A));
    cairo_fill(c.cr);
}

void IconBadge(const Cell& c)
{
    cairo_t* cr = c.cr;
    cairo_arc(cr, 128, 128, 118, 0, 2 * M_PI);
    FillAndOutline(cr, 10, 246, Ink::kGold, Ink::kGoldDeep, Ink::kOutline, 10);
    cairo_arc(cr, 128, 128, 96, 0, 2 * M_PI);
    RadialGradient(cr, 128, 110, 110, Hex(0x3A3E78), Hex(0x1A1C3E));
    cairo_fill(cr);
}

void ConsoleBox(const Cell& c)
{
    RoundedRect(c.cr, 2, 2, c.w - 4, c.h - 4, 10);
    FillWith(c.cr, Hex(0x000000, 0.75));
    StrokeWith(c.cr, Hex(0x3FD0C9), 2.5);
    DrawText(c.cr, ">", 22, c.h / 2, Caption(30, Hex(0x3FD0C9)));
}

// ---- The menu hub ---------------------------------------------------------------------------

// Frame f of the bed sheet shows day 1 at frame 0 and day d at frame 8 - d for the others.
int DayOfBedFrame(int frame) { return frame == 0 ? 1 : 8 - frame; }

// The bed stands at the bottom of its cell, which reaches from the floor of its room up to the room's
// middle, where the bed object stands.
void Bed(const Cell& c)
{
    cairo_t* cr = c.cr;
    const int day = DayOfBedFrame(c.frame);
    const Colour blanket = DayColour(day);
    cairo_translate(cr, 0, c.h - 100);
    // Frame, mattress, pillow, blanket, and the day's number on the headboard.
    RoundedRect(cr, 8, 18, 26, 78, 6);
    FillAndOutline(cr, 18, 96, Hex(0xA8703C), Hex(0x6E4220), Ink::kOutline, 3);
    RoundedRect(cr, 20, 58, 172, 26, 6);
    FillAndOutline(cr, 58, 84, Hex(0xFFFFFF), Hex(0xD8DCE8), Ink::kOutline, 2.5);
    RoundedRect(cr, 36, 46, 40, 18, 8);
    FillAndOutline(cr, 46, 64, Hex(0xFFFFFF), Hex(0xE0E4EE), Ink::kOutline, 2.5);
    RoundedRect(cr, 80, 50, 114, 30, 8);
    FillAndOutline(cr, 50, 80, blanket.Shade(0.25), blanket.Shade(-0.2), Ink::kOutline, 2.5);
    for (double x : {24.0, 180.0})
    {
        cairo_rectangle(cr, x, 84, 10, 14);
        FillWith(cr, Hex(0x6E4220));
        StrokeWith(cr, Ink::kOutline, 2);
    }
    cairo_arc(cr, 21, 34, 13, 0, 2 * M_PI);
    FillWith(cr, blanket);
    StrokeWith(cr, Ink::kOutline, 2.5);
    DrawText(cr, std::to_string(day), 21, 34, Caption(18));
}

// A room's caption: a dark plaque with a rim in the day's colour and white words, so it reads on
// any wall (the room's picture is light where the caption hangs).
void DayLabel(const Cell& c)
{
    cairo_t* cr = c.cr;
    const int day = c.frame + 1;
    RoundedRect(cr, 8, 3, c.w - 16, c.h - 6, (c.h - 6) / 2);
    FillWith(cr, Hex(0x15162E));
    StrokeWith(cr, DayColour(day), 3);
    TextStyle style = Caption(30, Ink::kText);
    style.outlineWidth = 0;
    DrawText(cr, "Day " + std::to_string(day), c.w / 2, c.h / 2, style);
}

// The room itself, in a cell of 528 x 262.
void RoomInterior(const Cell& c, int day)
{
    cairo_t* cr = c.cr;
    const Colour wall = DayColour(day).Mix(Hex(0x2A2F5A), 0.55);
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    FillAndOutline(cr, 0, c.h, wall.Shade(0.1), wall.Shade(-0.2), Ink::kOutline, 6);
    for (double x = 24; x < c.w; x += 48)
    {
        cairo_rectangle(cr, x, 4, 2, c.h - 50);
        SetColour(cr, Hex(0xFFFFFF, 0.05));
        cairo_fill(cr);
    }
    cairo_rectangle(cr, 3, c.h - 44, c.w - 6, 41);
    FillWith(cr, Hex(0x8A5A32));
    StrokeWith(cr, Ink::kOutline, 3);
    for (double x = 40; x < c.w; x += 70)
    {
        cairo_move_to(cr, x, c.h - 42);
        cairo_line_to(cr, x, c.h - 4);
    }
    StrokeWith(cr, Hex(0x5E3A1E), 2);
    // Window.
    RoundedRect(cr, 300, 40, 150, 110, 8);
    VerticalGradient(cr, 40, 150, DayColour(day).Shade(0.5), DayColour(day).Shade(-0.1));
    cairo_fill_preserve(cr);
    StrokeWith(cr, Hex(0xF2E2C4), 8);
    cairo_move_to(cr, 375, 40);
    cairo_line_to(cr, 375, 150);
    cairo_move_to(cr, 300, 95);
    cairo_line_to(cr, 450, 95);
    StrokeWith(cr, Hex(0xF2E2C4), 5);
    // A framed star with the day's number, below the room's caption and left of its bed.
    RoundedRect(cr, 70, 84, 80, 80, 6);
    FillWith(cr, Hex(0x1A1C3E));
    StrokeWith(cr, Hex(0xC8902A), 6);
    StarPath(cr, 110, 124, 26, 11, 5);
    FillWith(cr, DayColour(day));
    StrokeWith(cr, Ink::kOutline, 2);
    DrawText(cr, std::to_string(day), 110, 126, Caption(20));
}

// The hub is one house: each room's picture holds the room (528 x 262, under its light) in its middle
// and, around it, the part of the house the room stands in up to the next room, the outer walls or the
// roof, as a dark timbered interior; beyond the house the picture is clear. The house's shape is the
// hub's walls and floors, in world units.
struct HouseCell
{
    double x, y;  // the room's centre
    std::vector<std::array<double, 2>> outline;
};

const HouseCell& HouseCellOf(int day)
{
    // Outer walls' inner faces 80 and 1277 (1397 above the right wall's step), floors' middles -293,
    // -2, 276, 555, the middle post at 679, and the roof's underside meeting at the ridge (750, 1129).
    static const HouseCell kCells[7] = {
        {354, -143, {{80, -293}, {679, -293}, {679, -2}, {80, -2}}},
        {1004, -143, {{679, -293}, {1277, -293}, {1277, -2}, {679, -2}}},
        {354, 136, {{80, -2}, {679, -2}, {679, 276}, {80, 276}}},
        {1004, 135, {{679, -2}, {1277, -2}, {1277, 276}, {679, 276}}},
        {354, 414, {{80, 276}, {679, 276}, {679, 555}, {80, 555}}},
        {1004, 413, {{679, 276}, {1397, 276}, {1397, 555}, {679, 555}}},
        {610, 693, {{80, 555}, {1397, 555}, {1397, 826}, {750, 1129}, {80, 818}}},
    };
    return kCells[day - 1];
}

// The house around a room: dark boards, the timber frame along the cell's edges and a few beams.
void HouseInterior(cairo_t* cr, const Cell& c, int day)
{
    const HouseCell& cell = HouseCellOf(day);
    const auto px = [&](double x) { return c.w / 2 + (x - cell.x); };
    const auto py = [&](double y) { return c.h / 2 - (y - cell.y); };
    cairo_save(cr);
    cairo_new_path(cr);
    for (const auto& [x, y] : cell.outline)
        cairo_line_to(cr, px(x), py(y));
    cairo_close_path(cr);
    cairo_clip_preserve(cr);
    VerticalGradient(cr, 0, c.h, Hex(0x3A2A30), Hex(0x2A1E26));
    cairo_fill_preserve(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    StrokeWith(cr, Hex(0x5A3E2A), 18);
    for (double x = 12; x < c.w; x += 36)
    {
        cairo_rectangle(cr, x, 0, 2, c.h);
        SetColour(cr, Hex(0x000000, 0.18));
        cairo_fill(cr);
    }
    // Diagonal braces in the wide parts beside the room.
    const double left = (c.w - 528) / 2, right = left + 528;
    for (double x0 : {0.0, right})
    {
        const double x1 = x0 == 0 ? left : c.w;
        if (x1 - x0 < 40)
            continue;
        cairo_move_to(cr, x0 + 6, c.h / 2 + 120);
        cairo_line_to(cr, x1 - 6, c.h / 2 - 120);
        cairo_move_to(cr, x0 + 6, c.h / 2 - 120);
        cairo_line_to(cr, x1 - 6, c.h / 2 + 120);
        StrokeWith(cr, Hex(0x4A3222), 10);
    }
    cairo_restore(cr);
}

// A room of the hub: wall in its day's colour, wooden floor, a window with the day's sky.
void Room(const Cell& c, int day)
{
    cairo_t* cr = c.cr;
    HouseInterior(cr, c, day);
    cairo_translate(cr, (c.w - 528) / 2, (c.h - 262) / 2);
    const Cell room{cr, c.frame, c.frames, 528, 262};
    RoomInterior(room, day);
}

void Door(const Cell& c)
{
    cairo_t* cr = c.cr;
    cairo_new_path(cr);
    cairo_move_to(cr, 16, c.h - 2);
    cairo_line_to(cr, 16, 100);
    cairo_arc(cr, c.w / 2, 100, c.w / 2 - 16, M_PI, 2 * M_PI);
    cairo_line_to(cr, c.w - 16, c.h - 2);
    cairo_close_path(cr);
    FillAndOutline(cr, 0, c.h, Hex(0xB87A3E), Hex(0x7A4A22), Ink::kOutline, 5);
    for (double x : {60.0, 100.0, 140.0})
    {
        cairo_move_to(cr, x, 40);
        cairo_line_to(cr, x, c.h - 10);
    }
    StrokeWith(cr, Hex(0x6A3E1A), 3);
    cairo_arc(cr, c.w - 44, 190, 10, 0, 2 * M_PI);
    FillWith(cr, Ink::kGold);
    StrokeWith(cr, Ink::kOutline, 3);
}

void DoorWord(const Cell& c)
{
    static const char* kWords[4] = {"Exit", "Options", "How", "Credits"};
    RoundedRect(c.cr, 6, 8, c.w - 12, c.h - 16, 12);
    FillAndOutline(c.cr, 8, c.h - 8, Hex(0xF2E2C4), Hex(0xD4BE96), Ink::kOutline, 4);
    TextStyle style = Caption(46, Hex(0x3A2410));
    style.outline = Hex(0xFFF4DC);
    style.outlineWidth = 2;
    style.maxWidth = c.w - 30;
    DrawText(c.cr, kWords[c.frame], c.w / 2, c.h / 2, style);
}

void HubArrow(const Cell& c)
{
    PolygonPath(c.cr, {40, 10, 88, 10, 88, 62, 116, 62, 64, 120, 12, 62, 40, 62});
    cairo_set_line_join(c.cr, CAIRO_LINE_JOIN_ROUND);
    FillAndOutline(c.cr, 10, 120, Hex(0xFFE27A), Ink::kGoldDeep, Ink::kOutline, 5);
}

// ---- Signs ----------------------------------------------------------------------------------

// A wooden sign with up to three lines of advice.
void SignBoard(const Cell& c, const std::vector<std::string>& lines)
{
    cairo_t* cr = c.cr;
    RoundedRect(cr, 6, 6, c.w - 12, c.h - 12, 14);
    FillAndOutline(cr, 6, c.h - 6, Hex(0xE0B27A), Hex(0xB07A42), Ink::kOutline, 4);
    RoundedRect(cr, 14, 14, c.w - 28, c.h - 28, 9);
    StrokeWith(cr, Hex(0x8A5A2A, 0.7), 2);
    for (double x : {20.0, c.w - 20})
    {
        cairo_arc(cr, x, 20, 3, 0, 2 * M_PI);
        SetColour(cr, Hex(0x5A3A1A));
        cairo_fill(cr);
    }
    const double lineHeight = 36;
    double y = c.h / 2 - (static_cast<double>(lines.size()) - 1) * lineHeight / 2;
    for (const std::string& line : lines)
    {
        TextStyle style;
        style.face = Face::SansBold;
        style.size = 26;
        style.fill = Hex(0x3A2410);
        style.maxWidth = c.w - 44;
        DrawText(cr, line, c.w / 2, y, style);
        y += lineHeight;
    }
}

using SignText = std::vector<std::vector<std::string>>;

const SignText& Signs(int level)
{
    static const SignText kSigns[8] = {
        {{"Walk to a bed", "and press ENTER", "to start its day"}},
        {{"Use the arrow keys", "to walk"},
         {"Press your jump key", "to jump"},
         {"Keep walking", "to break into a run"},
         {"Grab the stars!"},
         {"Mind the spikes!"},
         {"Flags keep your place", "when you fall"},
         {"Springs throw you", "up high"},
         {"Stand on a plate", "to open its gate"},
         {"Pull a lever", "to open a gate"},
         {"Sandy platforms", "crumble: keep moving!"},
         {"Reach the portal", "to finish the day"}},
        {{"Press S for the", "jetstream shoes"},
         {"Jump at a yellow wall", "to hang on it"},
         {"Jump again to leap", "off the wall"},
         {"Climb the shaft", "wall to wall"},
         {"Moving platforms", "carry you along"},
         {"Violet pads", "teleport you"},
         {"Hanging uses", "stamina"},
         {"Reach the portal!"}},
        {{"Press D for the", "ice skates"},
         {"Skates glide fast", "along the ground"},
         {"Hold SHIFT", "to slide"},
         {"Slide under", "low spikes"},
         {"Reach the portal!"}},
        {{"Press Q for the", "heavy shoes"},
         {"Hold SHIFT in the air", "to stomp"},
         {"Change shoes", "at any time"},
         {"Watch your", "stamina bars"},
         {"Reach the portal!"}},
        {{"Press W for the", "winged shoes"},
         {"Winged shoes", "jump twice"},
         {"Hold SHIFT in the air", "to hover"},
         {"Hovering uses", "stamina"},
         {"Mix your shoes", "to get across"},
         {"Spike walls close in:", "be quick!"},
         {"Reach the portal!"}},
        {{"Use every pair", "of shoes!"}},
        {{"The last day:", "good luck!"}, {"A cake for you!", ""}},
    };
    return kSigns[level];
}

void Cake(cairo_t* cr, double cx, double bottom)
{
    cairo_save(cr);
    cairo_translate(cr, cx, bottom);
    cairo_scale(cr, 0.72, 0.72);
    cairo_translate(cr, -cx, -bottom);
    RoundedRect(cr, cx - 36, bottom - 36, 72, 36, 6);
    FillAndOutline(cr, bottom - 36, bottom, Hex(0xFFB6D0), Hex(0xE878A0), Ink::kOutline, 3);
    RoundedRect(cr, cx - 36, bottom - 40, 72, 12, 6);
    FillWith(cr, Hex(0xFFFFFF));
    StrokeWith(cr, Ink::kOutline, 2.5);
    cairo_rectangle(cr, cx - 3, bottom - 58, 6, 18);
    FillWith(cr, Hex(0x6FB2FF));
    StrokeWith(cr, Ink::kOutline, 2);
    cairo_arc(cr, cx, bottom - 64, 5, 0, 2 * M_PI);
    SetColour(cr, Hex(0xFFC940));
    cairo_fill(cr);
    cairo_restore(cr);
}

void LevelSign(const Cell& c, int level)
{
    const SignText& signs = Signs(level);
    SignBoard(c, signs[static_cast<size_t>(c.frame) % signs.size()]);
    if (level == 7 && c.frame == 1)
        Cake(c.cr, c.w / 2, c.h - 18);
}

} // namespace
} // namespace Resgen

using Resgen::Cell;
LUD_RESGEN_SHEET("ResumeTitle", [](const Cell& c) { Resgen::MenuEntry(c, "Resume", 46); });
LUD_RESGEN_SHEET("RestartTitle", [](const Cell& c) { Resgen::MenuEntry(c, "Restart", 46); });
LUD_RESGEN_SHEET("OptionsTitle", [](const Cell& c) { Resgen::MenuEntry(c, "Options", 46); });
LUD_RESGEN_SHEET("HOWTITLE", [](const Cell& c) { Resgen::MenuEntry(c, "How to play", 46); });
LUD_RESGEN_SHEET("QUITTITLE", [](const Cell& c) { Resgen::MenuEntry(c, "Quit", 46); });
LUD_RESGEN_SHEET("ControlsText", [](const Cell& c) { Resgen::OptionName(c, "Jump key"); });
LUD_RESGEN_SHEET("MuteText", [](const Cell& c) { Resgen::OptionName(c, "Mute sound"); });
LUD_RESGEN_SHEET("FullscreenText", [](const Cell& c) { Resgen::OptionName(c, "Full screen"); });
LUD_RESGEN_SHEET("UporSpace", Resgen::JumpKeyValue);
LUD_RESGEN_SHEET("Checkboxes", Resgen::Checkbox);
LUD_RESGEN_SHEET("ArrowsForOptions", Resgen::SidePointers);
LUD_RESGEN_SHEET("ArrowsForUporSpace", Resgen::SidePointers);
LUD_RESGEN_SHEET("PauseScreen", Resgen::PauseBackdrop);
LUD_RESGEN_SHEET("OptionsPage", Resgen::OptionsBackdrop);
LUD_RESGEN_SHEET("HowToPlayPage", Resgen::HelpPages);
LUD_RESGEN_SHEET("HowToPlayLock1", [](const Cell& c) { Resgen::HelpLock(c, true, 3); });
LUD_RESGEN_SHEET("HowToPlayLock2", [](const Cell& c) { Resgen::HelpLock(c, false, 4); });
LUD_RESGEN_SHEET("HowToPlayLock3", [](const Cell& c) { Resgen::HelpLock(c, true, 5); });
LUD_RESGEN_SHEET("CreditsPage", Resgen::Credits);
LUD_RESGEN_SHEET("ScoreScreen", Resgen::ScoreBackdrop);
LUD_RESGEN_SHEET("Grades", Resgen::Grade);
LUD_RESGEN_SHEET("StarsLabel", [](const Cell& c) { Resgen::Words(c, "Stars", 36, Resgen::Ink::kGold); });
LUD_RESGEN_SHEET("DeathLabel", [](const Cell& c) { Resgen::Words(c, "Deaths", 36, Resgen::Ink::kGold); });
LUD_RESGEN_SHEET("IchiniGO", [](const Cell& c) { Resgen::Words(c, "1, 2... GO!", 60, Resgen::Ink::kGold); });
LUD_RESGEN_SHEET("AnyKey", [](const Cell& c) { Resgen::Words(c, "Press ENTER", 34); });
LUD_RESGEN_SHEET("LOADINGEND", Resgen::LoadingEnd);
LUD_RESGEN_SHEET("RunningStaminaBar", [](const Cell& c) { Resgen::StaminaBar(c, 0); });
LUD_RESGEN_SHEET("JetstreamStaminaBar", [](const Cell& c) { Resgen::StaminaBar(c, 1); });
LUD_RESGEN_SHEET("HeavyStaminaBar", [](const Cell& c) { Resgen::StaminaBar(c, 2); });
LUD_RESGEN_SHEET("IceSkatesStaminaBar", [](const Cell& c) { Resgen::StaminaBar(c, 3); });
LUD_RESGEN_SHEET("WingedStaminaBar", [](const Cell& c) { Resgen::StaminaBar(c, 4); });
LUD_RESGEN_SHEET("StaminaBarEmpty", Resgen::StaminaEmpty);
LUD_RESGEN_SHEET("ShoeIconBackground", Resgen::IconBadge);
LUD_RESGEN_SHEET("CmdPromptBox", Resgen::ConsoleBox);
LUD_RESGEN_SHEET("Bed", Resgen::Bed);
LUD_RESGEN_SHEET("Days", Resgen::DayLabel);
LUD_RESGEN_SHEET("Doors", Resgen::Door);
LUD_RESGEN_SHEET("Words", Resgen::DoorWord);
LUD_RESGEN_SHEET("Arrow", Resgen::HubArrow);
LUD_RESGEN_SHEET("Room1", [](const Cell& c) { Resgen::Room(c, 1); });
LUD_RESGEN_SHEET("Room2", [](const Cell& c) { Resgen::Room(c, 2); });
LUD_RESGEN_SHEET("Room3", [](const Cell& c) { Resgen::Room(c, 3); });
LUD_RESGEN_SHEET("Room4", [](const Cell& c) { Resgen::Room(c, 4); });
LUD_RESGEN_SHEET("Room5", [](const Cell& c) { Resgen::Room(c, 5); });
LUD_RESGEN_SHEET("Room6", [](const Cell& c) { Resgen::Room(c, 6); });
LUD_RESGEN_SHEET("Room7", [](const Cell& c) { Resgen::Room(c, 7); });
LUD_RESGEN_SHEET("MenuInstructions", [](const Cell& c) { Resgen::LevelSign(c, 0); });
LUD_RESGEN_SHEET("Lvl1Instructions", [](const Cell& c) { Resgen::LevelSign(c, 1); });
LUD_RESGEN_SHEET("Lvl2Instructions", [](const Cell& c) { Resgen::LevelSign(c, 2); });
LUD_RESGEN_SHEET("Lvl3Instructions", [](const Cell& c) { Resgen::LevelSign(c, 3); });
LUD_RESGEN_SHEET("Lvl4Instructions", [](const Cell& c) { Resgen::LevelSign(c, 4); });
LUD_RESGEN_SHEET("Lvl5Instructions", [](const Cell& c) { Resgen::LevelSign(c, 5); });
LUD_RESGEN_SHEET("Lvl6Instructions", [](const Cell& c) { Resgen::LevelSign(c, 6); });
LUD_RESGEN_SHEET("Lvl7Instructions", [](const Cell& c) { Resgen::LevelSign(c, 7); });
