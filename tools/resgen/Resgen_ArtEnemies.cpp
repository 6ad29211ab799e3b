// The characters and objects no level places: the hopping bunny and its boss, the sheep and the
// charging ram, the zombie, the turret, and the bridge puzzle's sliding platform, floor button and
// carrot marker. Each is drawn filling its collision rectangle, feet on the cell's bottom edge.
#include <cmath>
#include <string>

#include "tools/resgen/Resgen_Art.h"
#include "tools/resgen/Resgen_Sheets.h"

namespace Resgen
{
namespace
{

// Paints each character or object with cairo vector shapes, one sprite-sheet cell per call. Thin
// wrappers turn the cell's frame or phase into a pose for a shared figure function, which builds
// the body from small helpers such as Blob and Eye. Shapes are laid down back to front, so the
// order of calls decides what covers what. The figures measure in units of s, the cell's width
// over a design width of 48 or 64, and count heights upward from a base line near the bottom, so a
// wider cell needs proportionally more height. The helpers hand shapes on through the context's
// current path, so leftovers must be cleared between them.
const Colour kFur = Hex(0xF2EEE6);
const Colour kFurShade = Hex(0xC9C0B4);
const Colour kPink = Hex(0xF4A3B4);
const Colour kWool = Hex(0xFAFAF5);
const Colour kWoolShade = Hex(0xD8D8CE);
// Also the ink of the eyes and the bunny's chewing mouth, besides the sheep's head and legs, so
// changing it alters all the creatures here.
const Colour kFace = Hex(0x3A3440);
const Colour kRot = Hex(0x7FB069);
const Colour kRotDark = Hex(0x4F7A3E);
const Colour kRag = Hex(0x6B5B8C);
const Colour kGun = Hex(0x6F7787);
const Colour kGunDark = Hex(0x454B59);
const Colour kCarrot = Hex(0xF28C28);
const Colour kLeaf = Hex(0x5DBB46);

// Leaves the ellipse as the current path for the caller to fill or stroke. Both radii must be
// non-zero, since cairo cannot use a scale of 0.
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry)
{
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // Restoring drops the scale but keeps the path, so a later outline has an even width instead
    // of being stretched with the ellipse.
    cairo_restore(cr);
}

// The gradient runs exactly from the ellipse's top to its bottom, so the full shade range shows at
// any size.
void Blob(cairo_t* cr, double cx, double cy, double rx, double ry, const Colour& top, const Colour& bottom)
{
    Ellipse(cr, cx, cy, rx, ry);
    FillAndOutline(cr, cy - ry, cy + ry, top, bottom, Ink::kOutline, 2);
}

void Eye(cairo_t* cr, double x, double y, double r, bool shut)
{
    if (shut)
    {
        cairo_move_to(cr, x - r, y);
        cairo_line_to(cr, x + r, y);
        StrokeWith(cr, kFace, 2);
        return;
    }
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    FillWith(cr, kFace);
    cairo_new_path(cr);
    // The glint's centre is about 0.5 r from the eye's centre and its radius is 0.35 r, so it
    // reaches about 0.85 r and stays inside the eye.
    cairo_arc(cr, x + r * 0.35, y - r * 0.35, r * 0.35, 0, 2 * M_PI);
    FillWith(cr, Hex(0xFFFFFF));
    cairo_new_path(cr);
}

// Swirls over the head: stunned or dizzy.
void Dazed(cairo_t* cr, double cx, double cy, double r)
{
    for (int i = 0; i < 3; ++i)
    {
        // The stars stand 120 degrees apart on a ring flattened to 0.4 of its width, so it looks
        // tilted: with r = 10 they sit at (10, 0), (-5, 3.5) and (-5, -3.5) from the centre. Their
        // own size does not grow with r.
        const double a = i * 2 * M_PI / 3;
        StarPath(cr, cx + r * std::cos(a), cy + r * 0.4 * std::sin(a), 5, 2, 5);
        FillWith(cr, Ink::kGold);
        cairo_new_path(cr);
    }
}

// A bunny sitting (lift 0) or in the air (lift up to 1), facing right; the sprite is mirrored to
// face left.
void BunnyFigure(const Cell& c, double lift, int mouth)
{
    cairo_t* cr = c.cr;
    // Full lift raises everything 6 units. In a cell 48 wide, s is 1 and the ears then reach 2 + 6
    // + 45 = 53 px above the bottom, so the cell must be taller than that.
    const double s = c.w / 48.0, base = c.h - 2 - lift * 6 * s;
    Blob(cr, c.w * 0.45, base - 13 * s, 15 * s, 11 * s, kFur, kFurShade);     // body
    Blob(cr, c.w * 0.22, base - 12 * s, 5 * s, 5 * s, kFur, kFurShade);       // tail
    for (double dx : {-4.0, 3.0})                                              // ears
    {
        Ellipse(cr, c.w * 0.62 + dx * s, base - 36 * s, 3.5 * s, 9 * s);
        FillAndOutline(cr, base - 45 * s, base - 27 * s, kFur, kFurShade, Ink::kOutline, 2);
        Ellipse(cr, c.w * 0.62 + dx * s, base - 36 * s, 1.6 * s, 6 * s);
        FillWith(cr, kPink);
        cairo_new_path(cr);
    }
    // Painted after the ears to hide their roots: the head's top is at 33 units and the ears start
    // at 27.
    Blob(cr, c.w * 0.64, base - 24 * s, 10 * s, 9 * s, kFur, kFurShade);      // head
    Eye(cr, c.w * 0.68, base - 26 * s, 1.8 * s, false);
    cairo_new_path(cr);
    cairo_arc(cr, c.w * 0.83, base - 22 * s, 1.6 * s, 0, 2 * M_PI);
    FillWith(cr, kPink);
    cairo_new_path(cr);
    if (mouth == 1) // chewing
    {
        Ellipse(cr, c.w * 0.8, base - 18 * s, 2.5 * s, 1.5 * s);
        FillWith(cr, kFace);
        cairo_new_path(cr);
    }
    // Feet, stretched out while hopping.
    Ellipse(cr, c.w * (0.5 - lift * 0.08), base - 2 * s, 7 * s, 2.5 * s);
    FillAndOutline(cr, base - 5 * s, base, kFur, kFurShade, Ink::kOutline, 1.5);
}

void BunnyRest(const Cell& c) { BunnyFigure(c, 0, 0); }

// The sine makes one smooth arc: lift is 0 at phase 0, 1 at phase 0.5 and back to 0 at phase 1.
void BunnyHop(const Cell& c) { BunnyFigure(c, std::sin(c.Phase() * M_PI), 0); }

// Frames: standing, eating, flinching, hit (flashing red).
void BunnyBoss(const Cell& c)
{
    cairo_t* cr = c.cr;
    BunnyFigure(c, 0, c.frame == 1 ? 1 : 0);
    // A crown marks the boss.
    const double s = c.w / 48.0, x = c.w * 0.64, y = c.h - 2 - 34 * s;
    // The crown's x and y repeat BunnyFigure's head position for lift 0 (centre 0.64 of the width,
    // top at 33 units), so moving the head there means moving the crown here.
    PolygonPath(cr, {x - 7 * s, y, x - 7 * s, y - 6 * s, x - 3.5 * s, y - 3 * s, x, y - 7 * s, x + 3.5 * s, y - 3 * s,
                     x + 7 * s, y - 6 * s, x + 7 * s, y});
    FillAndOutline(cr, y - 7 * s, y, Ink::kGold, Ink::kGoldDeep, Ink::kOutline, 1.5);
    if (c.frame >= 2)
        Dazed(cr, x, y - 10 * s, 10 * s);
    // Painted last, so the tint also covers the crown and the stars.
    if (c.frame == 3)
    {
        cairo_rectangle(cr, 0, 0, c.w, c.h);
        SetColour(cr, Hex(0xFF2020, 0.25));
        cairo_fill(cr);
    }
}

// A sheep facing right; step 0..3 moves the legs.
void SheepFigure(const Cell& c, int step, bool ram)
{
    cairo_t* cr = c.cr;
    const double s = c.w / 64.0, base = c.h - 1;
    for (int i = 0; i < 4; ++i) // legs
    {
        // Neighbouring legs shift 2 units in opposite directions, and the next step swaps them.
        // Only the parity of step counts, so steps 1 and 3 look the same. The factor (step > 0) is
        // 0 for a standing sheep, which keeps its legs evenly spaced.
        const double x = c.w * (0.28 + i * 0.15) + ((i + step) % 2 == 0 ? 2 : -2) * s * (step > 0);
        cairo_rectangle(cr, x - 2.5 * s, base - 14 * s, 5 * s, 14 * s);
        FillWith(cr, kFace);
        cairo_new_path(cr);
    }
    // The seed depends on the animal and not on the frame, so the wool keeps its shape from frame
    // to frame instead of flickering.
    Rng rng(ram ? 7 : 3);
    for (int i = 0; i < 9; ++i) // woolly body of puffs
    {
        // Integer arithmetic lays the puffs out in a lower row of five and an upper row of four: i
        // = 7 gives column 2, row 1, which is 16 units right and 8 units up from the first puff.
        const double x = c.w * 0.22 + i % 5 * 8 * s, y = base - 22 * s - i / 5 * 8 * s;
        Blob(cr, x + rng.Range(-1, 1) * s, y, 8 * s, 7 * s, kWool, kWoolShade);
    }
    Blob(cr, c.w * 0.82, base - 26 * s, 8 * s, 9 * s, kFace.Shade(0.2), kFace); // head
    Eye(cr, c.w * 0.86, base - 28 * s, 1.6 * s, false);
    if (ram) // curled horns
    {
        cairo_new_path(cr);
        // Angles grow clockwise on screen, so this sweeps 288 degrees over the top and leaves the
        // curl open at the bottom.
        cairo_arc(cr, c.w * 0.78, base - 30 * s, 6 * s, M_PI * 0.8, M_PI * 2.4);
        StrokeWith(cr, Hex(0xC9A36A), 3.5 * s);
    }
}

void SheepStand(const Cell& c) { SheepFigure(c, 0, false); }

// Frame 0 must already be a stride, and step 0 means standing, hence the 1 added.
void SheepWalk(const Cell& c) { SheepFigure(c, c.frame + 1, false); }

// Frames: standing, the countdown digits 1 to 3, stunned or dizzy.
void SheepBoss(const Cell& c)
{
    cairo_t* cr = c.cr;
    SheepFigure(c, 0, true);
    // The frame number is itself the digit shown; frames 0 and 4 get none.
    if (c.frame >= 1 && c.frame <= 3)
        DrawText(cr, std::to_string(c.frame), c.w * 0.5, c.h * 0.2, Caption(c.h * 0.28, Ink::kGold));
    if (c.frame == 4)
        Dazed(cr, c.w * 0.8, c.h * 0.15, c.w * 0.1);
}

// A shambling zombie facing right; step 0 stands, 1..4 shamble.
void ZombieFigure(const Cell& c, int step)
{
    cairo_t* cr = c.cr;
    // Sway goes 2, 0, -2, 0 units over steps 1 to 4, so the last step leads back smoothly into the
    // first.
    const double s = c.w / 48.0, base = c.h - 1, sway = step > 0 ? std::sin(step * M_PI / 2) * 2 * s : 0;
    for (double dx : {-5.0, 5.0}) // legs
    {
        // The legs move against each other: their centres are 14 units apart at step 1 and 6 at
        // step 3, where the 6-unit-wide legs just touch. The upper body follows the sway as a
        // whole.
        cairo_rectangle(cr, c.w / 2 + dx * s - 3 * s + (dx > 0 ? sway : -sway), base - 26 * s, 6 * s, 26 * s);
        FillAndOutline(cr, base - 26 * s, base, kRag.Shade(-0.2), kRag.Shade(-0.4), Ink::kOutline, 1.5);
    }
    RoundedRect(cr, c.w / 2 - 11 * s + sway, base - 56 * s, 22 * s, 32 * s, 4 * s); // body
    FillAndOutline(cr, base - 56 * s, base - 24 * s, kRag, kRag.Shade(-0.3), Ink::kOutline, 2);
    RoundedRect(cr, c.w / 2 + sway, base - 50 * s, 22 * s, 6 * s, 3 * s); // arms held out
    FillAndOutline(cr, base - 50 * s, base - 44 * s, kRot, kRotDark, Ink::kOutline, 1.5);
    Blob(cr, c.w / 2 + 2 * s + sway, base - 66 * s, 10 * s, 10 * s, kRot, kRotDark); // head
    Eye(cr, c.w / 2 + 6 * s + sway, base - 68 * s, 2 * s, false);
    Eye(cr, c.w / 2 - 1 * s + sway, base - 68 * s, 2 * s, true);
}

void ZombieIdle(const Cell& c) { ZombieFigure(c, 0); }

void ZombieMove(const Cell& c) { ZombieFigure(c, c.frame + 1); }

// A squat turret facing right; the attack frames flash at the muzzle.
void TurretFigure(const Cell& c, int flash)
{
    cairo_t* cr = c.cr;
    const double s = c.w / 64.0, base = c.h - 1;
    RoundedRect(cr, 8 * s, base - 18 * s, 48 * s, 18 * s, 4 * s); // base
    FillAndOutline(cr, base - 18 * s, base, kGun, kGunDark, Ink::kOutline, 2);
    cairo_new_path(cr);
    // From pi to 2 pi is the upper half of the circle, because y grows downwards; closing the path
    // adds the flat underside.
    cairo_arc(cr, 32 * s, base - 24 * s, 16 * s, M_PI, 2 * M_PI); // dome
    cairo_close_path(cr);
    FillAndOutline(cr, base - 40 * s, base - 24 * s, kGun.Shade(0.2), kGun, Ink::kOutline, 2);
    cairo_rectangle(cr, 36 * s, base - 34 * s, 26 * s, 8 * s); // barrel
    FillAndOutline(cr, base - 34 * s, base - 26 * s, kGunDark.Shade(0.2), kGunDark, Ink::kOutline, 2);
    if (flash > 0)
    {
        // Centred on the barrel's tip, halfway up its height. The first flash is large and later
        // ones smaller.
        StarPath(cr, 62 * s, base - 30 * s, (flash == 1 ? 9 : 6) * s, 3 * s, 6);
        FillWith(cr, Ink::kGold);
        cairo_new_path(cr);
    }
}

void TurretIdle(const Cell& c) { TurretFigure(c, 0); }

// The added 1 makes every attack frame flash, since flash 0 means none.
void TurretAttack(const Cell& c) { TurretFigure(c, c.frame + 1); }

// A telescoping steel bridge with a striped leading edge.
void ExpandPlatform(const Cell& c)
{
    cairo_t* cr = c.cr;
    RoundedRect(cr, 1.5, 1.5, c.w - 3, c.h - 3, 3);
    FillAndOutline(cr, 0, c.h, Hex(0x9FB7D0), Hex(0x5A7898), Ink::kOutline, 2.5);
    // Seams are a fixed 30 px apart, so a longer platform gets more of them rather than wider
    // plates: a width of 100 gives 20, 50 and 80. They gather in one path, which is stroked once
    // after the loop.
    for (double x = 20; x < c.w - 10; x += 30)
    {
        cairo_move_to(cr, x, 5);
        cairo_line_to(cr, x, c.h - 5);
    }
    StrokeWith(cr, Hex(0x44607E), 2);
    for (int i = 0; i < 3; ++i)
    {
        PolygonPath(cr, {c.w - 14.0 + i * 4, 3, c.w - 10.0 + i * 4, 3, c.w - 16.0 + i * 4, c.h - 3, c.w - 20.0 + i * 4,
                         c.h - 3});
        FillWith(cr, Ink::kGold);
        cairo_new_path(cr);
    }
}

// Frames: released (a raised red cap), pressed (sunk and lit green).
void ExpandPressSwitch(const Cell& c)
{
    cairo_t* cr = c.cr;
    const bool pressed = c.frame == 1;
    RoundedRect(cr, 3, c.h - 12, c.w - 6, 10, 3);
    FillAndOutline(cr, c.h - 12, c.h - 2, Hex(0x80889A), Hex(0x4C5262), Ink::kOutline, 2);
    // The cap's lower edge stays on the plate, so pressing shortens it from 14 px to 5 px instead
    // of moving it down.
    const double top = pressed ? c.h - 17 : c.h - 26;
    RoundedRect(cr, 9, top, c.w - 18, c.h - 12 - top, 4);
    const Colour cap = pressed ? Hex(0x5BD65B) : Hex(0xE04848);
    FillAndOutline(cr, top, c.h - 12, cap.Shade(0.2), cap.Shade(-0.2), Ink::kOutline, 2);
}

// A carrot, leaves up and tip down.
void Carrot(const Cell& c)
{
    cairo_t* cr = c.cr;
    PolygonPath(cr, {c.w * 0.2, c.h * 0.3, c.w * 0.8, c.h * 0.3, c.w * 0.5, c.h - 2});
    FillAndOutline(cr, c.h * 0.3, c.h, kCarrot.Shade(0.15), kCarrot.Shade(-0.2), Ink::kOutline, 2);
    for (double y : {0.45, 0.6, 0.75})
    {
        // The factor (1 - y) shortens the creases towards the tip to follow the taper: they start
        // at about 0.31 of the width for y = 0.45 and 0.41 for y = 0.75, and end at the middle.
        cairo_move_to(cr, c.w * (0.5 - (1 - y) * 0.35), c.h * y);
        cairo_line_to(cr, c.w * 0.5, c.h * y);
    }
    StrokeWith(cr, kCarrot.Shade(-0.35), 1.5);
    for (double dx : {-0.15, 0.0, 0.15})
    {
        // Doubling dx at the tip fans the leaves out: the left one is centred on 0.35 of the width
        // at its foot and points to 0.2, while the middle one stands upright.
        PolygonPath(cr, {c.w * (0.47 + dx), c.h * 0.3, c.w * (0.5 + dx * 2), c.h * 0.04, c.w * (0.53 + dx), c.h * 0.3});
        FillAndOutline(cr, 0, c.h * 0.3, kLeaf.Shade(0.2), kLeaf.Shade(-0.2), Ink::kOutline, 1.5);
    }
}

} // namespace
} // namespace Resgen

// The drawing functions are in an unnamed namespace and can be named only within this source file,
// so their registrations have to stay here too.
LUD_RESGEN_SHEET("BunnyRest", Resgen::BunnyRest);
LUD_RESGEN_SHEET("BunnyHop", Resgen::BunnyHop);
LUD_RESGEN_SHEET("BunnyBoss", Resgen::BunnyBoss);
LUD_RESGEN_SHEET("SheepStand", Resgen::SheepStand);
LUD_RESGEN_SHEET("SheepWalk", Resgen::SheepWalk);
LUD_RESGEN_SHEET("SheepBoss", Resgen::SheepBoss);
LUD_RESGEN_SHEET("ZombieIdle", Resgen::ZombieIdle);
LUD_RESGEN_SHEET("ZombieMove", Resgen::ZombieMove);
LUD_RESGEN_SHEET("TurretIdle", Resgen::TurretIdle);
LUD_RESGEN_SHEET("TurretAttack", Resgen::TurretAttack);
LUD_RESGEN_SHEET("ExpandPlatform", Resgen::ExpandPlatform);
LUD_RESGEN_SHEET("ExpandPressSwitch", Resgen::ExpandPressSwitch);
LUD_RESGEN_SHEET("Carrot", Resgen::Carrot);
