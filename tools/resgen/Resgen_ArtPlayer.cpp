// The player and its five shoes. One pose per frame (a small skeleton of hip, torso, head, arms and
// legs) is shared by the player's sheets and the shoe overlays, so a shoe sits on its foot in every
// frame: the shoe's 64 x 28 cell lies 22 pixels below the centre of the player's 64 x 80 cell, its
// bottom edge on the player's feet line. The player faces right; the game flips it for the left.
#include <cmath>
#include <string>

#include "tools/resgen/Resgen_Art.h"
#include "tools/resgen/Resgen_Sheets.h"

namespace Resgen
{
namespace
{

constexpr double kFeetY = 76;         // the player's feet line in its cell
constexpr double kShoeTop = 48;       // the shoe cell's top edge in the player's cell
constexpr double kThigh = 9, kShin = 9, kUpperArm = 8, kForearm = 8, kTorso = 19;

struct Point
{
    double x, y;
};

Point Add(Point p, double length, double angle)  // angle from straight down, + turns forward (right)
{
    return Point{p.x + length * std::sin(angle), p.y + length * std::cos(angle)};
}

struct Pose
{
    Point hip{32, 58};
    double lean = 0;              // torso from upright, + forward
    double thighFront = 0, shinFront = 0, thighBack = 0, shinBack = 0;
    double footFront = 0, footBack = 0;  // sole tilt, + toes up
    double armFront = 0, foreFront = 0, armBack = 0, foreBack = 0;
    double turn = 0;              // the whole body turned about the hip (lying, tumbling)
    double squash = 1;            // < 1 flattens the body (landing)
    bool cap = true;
    enum class Eyes { Open, Closed, Crossed, Wide } eyes = Eyes::Open;
    bool mouthOpen = false;
};

struct Skeleton
{
    Point hip, neck, head, kneeF, ankleF, kneeB, ankleB, shoulder, elbowF, handF, elbowB, handB;
    double footF, footB, headAngle;
};

Point Turn(Point p, Point pivot, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    const double dx = p.x - pivot.x, dy = p.y - pivot.y;
    return Point{pivot.x + dx * c - dy * s, pivot.y + dx * s + dy * c};
}

Skeleton Solve(const Pose& p)
{
    Skeleton s;
    s.hip = p.hip;
    const double up = M_PI;  // "straight down" + pi points up
    s.neck = Add(p.hip, kTorso * p.squash, up - p.lean);
    s.head = Add(s.neck, 11 * p.squash, up - p.lean * 1.1);
    s.kneeF = Add(p.hip, kThigh, p.thighFront);
    s.ankleF = Add(s.kneeF, kShin, p.shinFront);
    s.kneeB = Add(p.hip, kThigh, p.thighBack);
    s.ankleB = Add(s.kneeB, kShin, p.shinBack);
    s.shoulder = Add(p.hip, (kTorso - 4) * p.squash, up - p.lean);
    s.elbowF = Add(s.shoulder, kUpperArm, p.armFront);
    s.handF = Add(s.elbowF, kForearm, p.foreFront);
    s.elbowB = Add(s.shoulder, kUpperArm, p.armBack);
    s.handB = Add(s.elbowB, kForearm, p.foreBack);
    s.footF = p.footFront + p.turn;
    s.footB = p.footBack + p.turn;
    s.headAngle = p.lean + p.turn;
    if (p.turn != 0)
        for (Point* q : {&s.neck, &s.head, &s.kneeF, &s.ankleF, &s.kneeB, &s.ankleB, &s.shoulder, &s.elbowF, &s.handF,
                         &s.elbowB, &s.handB})
            *q = Turn(*q, p.hip, p.turn);
    return s;
}

// Lifts the pose so its lower ankle stands `sole` above the feet line: standing poses touch ground.
Pose Grounded(Pose p, double sole = 6.5)
{
    const Skeleton s = Solve(p);
    const double lowest = std::max(s.ankleF.y, s.ankleB.y);
    p.hip.y += (kFeetY - sole) - lowest;
    return p;
}

const Colour kSkin = Hex(0xF6C59A);
const Colour kHoodie = Hex(0xF0642E);
const Colour kHoodieDark = Hex(0xB8431B);
const Colour kTrousers = Hex(0x2F4C8C);
const Colour kTrousersDark = Hex(0x22376A);
const Colour kCap = Hex(0x2D9CDB);
const Colour kCapDark = Hex(0x1B6FA3);
const Colour kHair = Hex(0x5A3620);

void Limb(cairo_t* cr, Point a, Point b, Point c, double width, const Colour& colour)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_line_to(cr, c.x, c.y);
    SetColour(cr, Ink::kOutline);
    cairo_set_line_width(cr, width + 3);
    cairo_stroke_preserve(cr);
    SetColour(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void DrawCap(cairo_t* cr, double x, double y, double angle, double size)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_scale(cr, size / 12, size / 12);
    // Crown and a visor pointing forward.
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 12, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    FillAndOutline(cr, -12, 0, kCap.Shade(0.2), kCapDark, Ink::kOutline, 2.5);
    RoundedRect(cr, 4, -3, 14, 5, 2.5);
    FillWith(cr, kCapDark);
    StrokeWith(cr, Ink::kOutline, 2.2);
    cairo_arc(cr, 0, -12, 2.5, 0, 2 * M_PI);
    FillWith(cr, Hex(0xFFFFFF));
    StrokeWith(cr, Ink::kOutline, 1.5);
    cairo_restore(cr);
}

void DrawHead(cairo_t* cr, const Skeleton& s, const Pose& p)
{
    const Point h = s.head;
    cairo_save(cr);
    cairo_translate(cr, h.x, h.y);
    cairo_rotate(cr, s.headAngle);
    // Hair at the back, then the face.
    cairo_arc(cr, -3, -2, 11, 0, 2 * M_PI);
    SetColour(cr, kHair);
    cairo_fill(cr);
    cairo_arc(cr, 0, 0, 11, 0, 2 * M_PI);
    FillWith(cr, kSkin);
    StrokeWith(cr, Ink::kOutline, 2.5);
    // Eye looking forward and a cheek.
    switch (p.eyes)
    {
    case Pose::Eyes::Open:
    case Pose::Eyes::Wide:
    {
        const double r = p.eyes == Pose::Eyes::Wide ? 3.4 : 2.8;
        cairo_arc(cr, 5, -1, r, 0, 2 * M_PI);
        FillWith(cr, Hex(0xFFFFFF));
        StrokeWith(cr, Ink::kOutline, 1.2);
        cairo_arc(cr, 6, -1, r * 0.5, 0, 2 * M_PI);
        SetColour(cr, Ink::kOutline);
        cairo_fill(cr);
        break;
    }
    case Pose::Eyes::Closed:
        cairo_move_to(cr, 2.5, -0.5);
        cairo_line_to(cr, 7.5, -0.5);
        StrokeWith(cr, Ink::kOutline, 1.6);
        break;
    case Pose::Eyes::Crossed:
        for (double d : {-1.0, 1.0})
        {
            cairo_move_to(cr, 3, -1 - 2.5 * d);
            cairo_line_to(cr, 8, -1 + 2.5 * d);
        }
        StrokeWith(cr, Ink::kOutline, 1.6);
        break;
    }
    cairo_arc(cr, 3, 5, 2, 0, 2 * M_PI);
    SetColour(cr, Hex(0xF08A80, 0.7));
    cairo_fill(cr);
    if (p.mouthOpen)
    {
        cairo_arc(cr, 7, 5.5, 1.8, 0, 2 * M_PI);
        SetColour(cr, Hex(0x7A2A2A));
        cairo_fill(cr);
    }
    else
    {
        cairo_move_to(cr, 5.5, 5.5);
        cairo_line_to(cr, 9, 5);
        StrokeWith(cr, Ink::kOutline, 1.3);
    }
    cairo_restore(cr);
    if (p.cap)
    {
        const Point top = Add(h, 4, M_PI - s.headAngle);
        DrawCap(cr, top.x, top.y, s.headAngle, 12);
    }
}

void DrawPlayer(cairo_t* cr, const Pose& p)
{
    const Skeleton s = Solve(p);
    // Back arm and leg first, darker.
    Limb(cr, s.shoulder, s.elbowB, s.handB, 4.5, kHoodieDark);
    Limb(cr, s.hip, s.kneeB, s.ankleB, 6, kTrousersDark);
    // Torso: a rounded hoodie from hip to neck.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, s.hip.x, s.hip.y - 2);
    cairo_line_to(cr, s.neck.x, s.neck.y + 3);
    SetColour(cr, Ink::kOutline);
    cairo_set_line_width(cr, 17);
    cairo_stroke_preserve(cr);
    SetColour(cr, kHoodie);
    cairo_set_line_width(cr, 14);
    cairo_stroke(cr);
    // The hoodie's pocket band.
    const Point band = Add(s.hip, 3, M_PI - p.lean);
    cairo_arc(cr, band.x, band.y, 4, 0, 2 * M_PI);
    SetColour(cr, kHoodieDark);
    cairo_fill(cr);
    Limb(cr, s.hip, s.kneeF, s.ankleF, 6, kTrousers);
    DrawHead(cr, s, p);
    Limb(cr, s.shoulder, s.elbowF, s.handF, 4.5, kHoodie);
    for (const Point hand : {s.handF})
    {
        cairo_arc(cr, hand.x, hand.y, 3, 0, 2 * M_PI);
        FillWith(cr, kSkin);
        StrokeWith(cr, Ink::kOutline, 1.5);
    }
}

// ---- Poses ----------------------------------------------------------------------------------

double Deg(double d) { return d * M_PI / 180; }

Pose Standing()
{
    Pose p;
    p.thighFront = Deg(6);
    p.shinFront = Deg(4);
    p.thighBack = Deg(-8);
    p.shinBack = Deg(-6);
    p.armFront = Deg(12);
    p.foreFront = Deg(24);
    p.armBack = Deg(-14);
    p.foreBack = Deg(-4);
    return p;
}

Pose Idle(int f, int n)
{
    Pose p = Standing();
    const double t = 2 * M_PI * f / n;
    p.squash = 1 - 0.035 * (0.5 + 0.5 * std::sin(t));
    p.armFront += Deg(4) * std::sin(t);
    p.foreFront += Deg(6) * std::sin(t);
    if (f == 7)
        p.eyes = Pose::Eyes::Closed;
    return Grounded(p);
}

// A stride: phase 0..1, swing of the thighs, knee bend, lean, arm swing.
Pose Stride(double phase, double swing, double knee, double lean, double arms, double bob)
{
    Pose p;
    const double t = 2 * M_PI * phase;
    p.lean = lean;
    p.thighFront = swing * std::sin(t);
    p.thighBack = -swing * std::sin(t);
    // The knee bends while the leg swings forward (its foot lifted off the ground).
    p.shinFront = p.thighFront - knee * std::max(0.0, std::cos(t));
    p.shinBack = p.thighBack - knee * std::max(0.0, -std::cos(t));
    p.footFront = 0.3 * (p.shinFront - p.thighFront) * -0.5;
    p.footBack = 0.3 * (p.shinBack - p.thighBack) * -0.5;
    p.armFront = -arms * std::sin(t);
    p.foreFront = p.armFront + Deg(50);
    p.armBack = arms * std::sin(t);
    p.foreBack = p.armBack + Deg(50);
    p = Grounded(p);
    p.hip.y -= bob * std::fabs(std::cos(t));
    return p;
}

Pose Walk(int f, int n) { return Stride(static_cast<double>(f) / n, Deg(26), Deg(30), Deg(4), Deg(22), 1.5); }
Pose Run(int f, int n) { return Stride(static_cast<double>(f) / n, Deg(46), Deg(75), Deg(16), Deg(55), 3); }

Pose Skate(int f, int n)
{
    // Long glides: a push with one leg reaching back, then the other.
    Pose p = Stride(static_cast<double>(f) / n, Deg(30), Deg(15), Deg(22), Deg(40), 1);
    p.armFront = Deg(70) * std::sin(2 * M_PI * f / n) + Deg(20);
    p.foreFront = p.armFront + Deg(20);
    p.armBack = -p.armFront + Deg(40);
    p.foreBack = p.armBack + Deg(20);
    p.footFront = p.footBack = 0;
    return Grounded(p);
}

Pose Jump(int f)
{
    Pose p;
    if (f == 0)
    {
        // Pushing off: crouched, arms swung back.
        p.lean = Deg(10);
        p.thighFront = Deg(55);
        p.shinFront = Deg(-20);
        p.thighBack = Deg(40);
        p.shinBack = Deg(-30);
        p.armFront = Deg(-40);
        p.foreFront = Deg(-20);
        p.armBack = Deg(-55);
        p.foreBack = Deg(-35);
        return Grounded(p);
    }
    // In the air: knees tucked, arms up.
    p.lean = Deg(-4);
    p.thighFront = Deg(70);
    p.shinFront = Deg(-10);
    p.thighBack = Deg(30);
    p.shinBack = Deg(-35);
    p.armFront = Deg(125);
    p.foreFront = Deg(150);
    p.armBack = Deg(-125);
    p.foreBack = Deg(-150);
    p.mouthOpen = true;
    p.hip.y = 52;
    return p;
}

Pose Fall(int f, int n)
{
    // Arms up and waving, legs dangling apart.
    Pose p;
    const double t = 2 * M_PI * f / n;
    p.lean = Deg(-6);
    p.thighFront = Deg(18) + Deg(6) * std::sin(t);
    p.shinFront = Deg(8);
    p.thighBack = Deg(-14) - Deg(6) * std::sin(t);
    p.shinBack = Deg(-24);
    p.footFront = Deg(-20);
    p.footBack = Deg(-25);
    p.armFront = Deg(115) + Deg(20) * std::sin(t);
    p.foreFront = Deg(140) + Deg(30) * std::sin(t);
    p.armBack = Deg(-115) - Deg(20) * std::sin(t + 1);
    p.foreBack = Deg(-140) - Deg(30) * std::sin(t + 1);
    p.eyes = Pose::Eyes::Wide;
    p.mouthOpen = true;
    p.hip.y = 54;
    return p;
}

Pose WallHang()
{
    // Pressed against a wall on the right: hands up on it, feet braced on it.
    Pose p;
    p.hip = {40, 56};
    p.lean = Deg(8);
    p.thighFront = Deg(60);
    p.shinFront = Deg(5);
    p.thighBack = Deg(40);
    p.shinBack = Deg(-5);
    p.footFront = Deg(70);
    p.footBack = Deg(65);
    p.armFront = Deg(140);
    p.foreFront = Deg(160);
    p.armBack = Deg(120);
    p.foreBack = Deg(150);
    return p;
}

Pose Death(int f)
{
    // Knocked backwards onto the ground; the cap has flown off.
    Pose p = Standing();
    p.cap = false;
    p.eyes = f == 0 ? Pose::Eyes::Wide : Pose::Eyes::Crossed;
    p.mouthOpen = f == 0;
    const double turns[] = {Deg(-15), Deg(-45), Deg(-80), Deg(-90)};
    p.turn = turns[f];
    p.armFront = Deg(120);
    p.foreFront = Deg(150);
    p.armBack = Deg(-120);
    p.foreBack = Deg(-150);
    p.thighFront = Deg(30);
    p.shinFront = Deg(10);
    p.thighBack = Deg(10);
    p.shinBack = Deg(0);
    p.hip = {f == 0 ? 34.0 : f == 1 ? 40.0 : 44.0, f == 0 ? 56.0 : f == 1 ? 62.0 : 68.0};
    return p;
}

Pose Kick(bool second)
{
    // A kick reaching forward to about (26, -18) from the centre of the cell: (58, 58).
    Pose p;
    p.lean = Deg(-14);
    p.thighBack = Deg(-6);
    p.shinBack = Deg(-4);
    p.thighFront = second ? Deg(110) : Deg(85);
    p.shinFront = second ? Deg(105) : Deg(88);
    p.footFront = second ? Deg(10) : 0;
    p.armFront = Deg(-60);
    p.foreFront = Deg(-10);
    p.armBack = Deg(-120);
    p.foreBack = Deg(-90);
    p.mouthOpen = true;
    p.hip = {30, 58};
    return p;
}

Pose Slide(int f)
{
    // Low on the ice, leaning back with the legs ahead along the ground.
    Pose p;
    const double down = std::min(f, 2) / 2.0;
    p.lean = Deg(-48) - Deg(14) * down;
    p.hip = {35 + 3 * down, 69.5};
    p.thighFront = Deg(80);
    p.shinFront = Deg(95);
    p.thighBack = Deg(70);
    p.shinBack = Deg(100);
    p.footFront = Deg(10);
    p.footBack = Deg(5);
    p.armFront = Deg(-60);
    p.foreFront = Deg(-95);
    p.armBack = Deg(-95);
    p.foreBack = Deg(-120);
    p.eyes = Pose::Eyes::Wide;
    return p;
}

Pose Stomp(int f)
{
    if (f < 6)
    {
        // Falling: tucking in, then legs straight down with fists up.
        Pose p;
        const double k = f / 5.0;
        p.lean = Deg(10) * (1 - k);
        p.thighFront = Deg(60) * (1 - k) + Deg(4) * k;
        p.shinFront = Deg(-20) * (1 - k) + Deg(2) * k;
        p.thighBack = Deg(50) * (1 - k) - Deg(4) * k;
        p.shinBack = Deg(-30) * (1 - k) - Deg(2) * k;
        p.armFront = Deg(160);
        p.foreFront = Deg(190);
        p.armBack = Deg(-160);
        p.foreBack = Deg(-190);
        p.eyes = Pose::Eyes::Wide;
        p.hip.y = 50 + 6 * k;
        return p;
    }
    // Landing: squashed on bent knees, arms thrown out.
    const double k = (f - 6) / 3.0;
    Pose p;
    p.squash = 0.8 + 0.2 * k;
    p.thighFront = Deg(60) * (1 - k) + Deg(8) * k;
    p.shinFront = Deg(-30) * (1 - k);
    p.thighBack = Deg(-50) * (1 - k) - Deg(8) * k;
    p.shinBack = Deg(20) * (1 - k);
    p.armFront = Deg(100) * (1 - k) + Deg(20) * k;
    p.foreFront = Deg(80) * (1 - k) + Deg(30) * k;
    p.armBack = Deg(-100) * (1 - k) - Deg(20) * k;
    p.foreBack = Deg(-80) * (1 - k);
    p.eyes = f == 6 ? Pose::Eyes::Closed : Pose::Eyes::Open;
    return Grounded(p);
}

enum class Move
{
    Idle,
    Walk,
    Run,
    Jump,
    Fall,
    WallHang,
    Death,
    Kick1,
    Kick2,
    Slide,
    Skate,
    Stomp,
};

Pose PoseOf(Move move, int f, int n)
{
    switch (move)
    {
    case Move::Idle: return Idle(f, n);
    case Move::Walk: return Walk(f, n);
    case Move::Run: return Run(f, n);
    case Move::Jump: return Jump(f);
    case Move::Fall: return Fall(f, n);
    case Move::WallHang: return WallHang();
    case Move::Death: return Death(f);
    case Move::Kick1: return Kick(false);
    case Move::Kick2: return Kick(true);
    case Move::Slide: return Slide(f);
    case Move::Skate: return Skate(f, n);
    case Move::Stomp: return Stomp(f);
    }
    return Standing();
}

// Speed lines and dust that tell the fast moves apart at a glance.
void Effects(cairo_t* cr, Move move, int f)
{
    auto line = [cr](double x0, double y0, double x1, double y1, double alpha) {
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        StrokeWith(cr, Hex(0xFFFFFF, alpha), 2);
    };
    if (move == Move::Run)
        for (int i = 0; i < 3; ++i)
            line(2, 30 + i * 9 + (f % 2) * 2, 12 - i * 2, 30 + i * 9 + (f % 2) * 2, 0.7);
    if (move == Move::Skate || move == Move::Slide)
        for (int i = 0; i < 3; ++i)
            line(0, 70 + i * 3, 10 + i * 3, 70 + i * 3, 0.6);
    if (move == Move::Stomp && f < 6)
        for (int i = 0; i < 3; ++i)
            line(22 + i * 10, 6, 22 + i * 10, 16 + (f % 2) * 3, 0.7);
    if (move == Move::Stomp && f >= 6)
    {
        // Shock rings on the ground.
        const double r = 10 + (f - 6) * 6;
        cairo_save(cr);
        cairo_translate(cr, 32, kFeetY);
        cairo_scale(cr, 1, 0.25);
        cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
        cairo_restore(cr);
        StrokeWith(cr, Hex(0xFFE9A0, 0.9 - (f - 6) * 0.2), 2.5);
    }
    if (move == Move::Kick1 || move == Move::Kick2)
    {
        const double y = move == Move::Kick1 ? 58 : 50;
        for (int i = -1; i <= 1; ++i)
            line(60, y + i * 5, 63, y + i * 7, 0.8);
    }
}

void PlayerSheet(const Cell& c, Move move)
{
    Effects(c.cr, move, c.frame);
    DrawPlayer(c.cr, PoseOf(move, c.frame, c.frames));
}

// ---- Shoes ----------------------------------------------------------------------------------

enum class Shoe
{
    Running,
    Jetstream,
    Heavy,
    IceSkate,
    Winged,
};

struct ShoeLook
{
    Colour upper, sole, trim;
    double height;  // of the shoe above the sole line
};

ShoeLook LookOf(Shoe shoe)
{
    switch (shoe)
    {
    case Shoe::Running: return {Hex(0xE8323C), Hex(0xFFFFFF), Hex(0xFFFFFF), 8};
    case Shoe::Jetstream: return {Hex(0x2F7DE1), Hex(0x1F2B4A), Hex(0xFF9A2E), 10};
    case Shoe::Heavy: return {Hex(0x6B7078), Hex(0x2E3136), Hex(0xC9CED6), 11};
    case Shoe::IceSkate: return {Hex(0xF4F7FB), Hex(0x9AA8BA), Hex(0x6FD3F5), 10};
    case Shoe::Winged: return {Hex(0x3DBB6B), Hex(0xC8902A), Hex(0xFFFFFF), 8};
    }
    return {};
}

// One shoe with its heel at the ankle (x, y), toes forward, the sole's bottom `drop` below the ankle,
// tilted by `angle` (+ toes up).
void DrawShoe(cairo_t* cr, Shoe shoe, double x, double y, double angle, bool back, double scale = 1)
{
    const ShoeLook look = LookOf(shoe);
    const Colour upper = back ? look.upper.Shade(-0.25) : look.upper;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, -angle);
    cairo_scale(cr, scale, scale);
    const double sole = shoe == Shoe::IceSkate ? 3.5 : 6.5;  // ankle to the sole's bottom
    const double h = look.height;
    const double len = shoe == Shoe::Heavy ? 17 : 15;
    // Upper: from the heel up around the ankle to the toe cap.
    cairo_new_path(cr);
    cairo_move_to(cr, -5, sole - 2);
    cairo_line_to(cr, -5, sole - h);
    cairo_curve_to(cr, -1, sole - h - 2, 3, sole - h + 1, 5, sole - h * 0.55);
    cairo_curve_to(cr, len - 3, sole - h * 0.5, len, sole - 4, len, sole - 2);
    cairo_close_path(cr);
    FillWith(cr, upper);
    StrokeWith(cr, Ink::kOutline, 1.8);
    // Sole.
    RoundedRect(cr, -6, sole - 2.5, len + 7, 2.8, 1.2);
    FillWith(cr, look.sole);
    StrokeWith(cr, Ink::kOutline, 1.4);
    switch (shoe)
    {
    case Shoe::Running:
        // Two white stripes.
        for (double s : {2.0, 6.0})
        {
            cairo_move_to(cr, s, sole - 3);
            cairo_line_to(cr, s + 3, sole - h * 0.6);
        }
        StrokeWith(cr, look.trim, 1.4);
        break;
    case Shoe::Jetstream:
        // A jet nozzle at the heel with a small flame.
        RoundedRect(cr, -9, sole - h + 2, 5, 5, 1.5);
        FillWith(cr, Hex(0xB8C2D6));
        StrokeWith(cr, Ink::kOutline, 1.2);
        PolygonPath(cr, {-9, sole - h + 3, -14, sole - h + 4.5, -9, sole - h + 6});
        FillWith(cr, look.trim);
        cairo_new_path(cr);
        break;
    case Shoe::Heavy:
        // Iron toe cap and rivets.
        cairo_arc(cr, len - 3, sole - 4.5, 3, 0, 2 * M_PI);
        FillWith(cr, Hex(0x4A4E55));
        StrokeWith(cr, Ink::kOutline, 1.2);
        for (double rx : {-2.0, 2.5})
        {
            cairo_arc(cr, rx, sole - h * 0.6, 1.1, 0, 2 * M_PI);
            SetColour(cr, look.trim);
            cairo_fill(cr);
        }
        break;
    case Shoe::IceSkate:
        // The blade under the boot.
        cairo_move_to(cr, -6, sole + 3);
        cairo_line_to(cr, len + 1, sole + 3);
        cairo_line_to(cr, len + 3, sole + 0.5);
        StrokeWith(cr, Hex(0xC8D3E0), 2);
        for (double bx : {-3.0, len - 4})
        {
            cairo_move_to(cr, bx, sole);
            cairo_line_to(cr, bx, sole + 3);
        }
        StrokeWith(cr, Hex(0x7F8C9E), 1.5);
        // Laces.
        cairo_move_to(cr, 1, sole - h + 3);
        cairo_line_to(cr, 5, sole - h + 6);
        StrokeWith(cr, look.trim, 1.3);
        break;
    case Shoe::Winged:
        // A small white wing at the heel.
        cairo_new_path(cr);
        cairo_move_to(cr, -4, sole - h + 2);
        cairo_curve_to(cr, -10, sole - h - 4, -15, sole - h - 2, -14, sole - h + 2);
        cairo_curve_to(cr, -11, sole - h + 1, -10, sole - h + 4, -4, sole - h + 5);
        cairo_close_path(cr);
        FillWith(cr, look.trim);
        StrokeWith(cr, Ink::kOutline, 1.2);
        break;
    }
    cairo_restore(cr);
}

// The shoes of a pose, drawn in the shoe cell (its origin kShoeTop lower than the player cell's).
void ShoesOfPose(cairo_t* cr, Shoe shoe, const Pose& pose)
{
    const Skeleton s = Solve(pose);
    cairo_save(cr);
    cairo_translate(cr, 0, -kShoeTop);
    DrawShoe(cr, shoe, s.ankleB.x, s.ankleB.y, s.footB, true);
    DrawShoe(cr, shoe, s.ankleF.x, s.ankleF.y, s.footF, false);
    cairo_restore(cr);
}

void ShoeSheet(const Cell& c, Shoe shoe, Move move, int frames)
{
    ShoesOfPose(c.cr, shoe, PoseOf(move, c.frame, frames));
}

// The shoe icon: one big shoe in side view on the 256 x 256 badge, and the shoe's key in a disc of its
// colour at the lower right, the mark its stamina bar carries too.
void ShoeIcon(const Cell& c, Shoe shoe)
{
    cairo_t* cr = c.cr;
    DrawShoe(cr, shoe, 122, 100, Deg(0), false, 7);
    const int index = static_cast<int>(shoe);
    cairo_arc(cr, 190, 190, 40, 0, 2 * M_PI);
    FillWith(cr, ShoeColour(index));
    StrokeWith(cr, Ink::kOutline, 7);
    TextStyle key = Caption(48, Ink::kText);
    key.outlineWidth = 5;
    DrawText(cr, ShoeKey(index), 190, 192, key);
}

// The player's face for the HUD: the head in a round frame.
void FaceIcon(const Cell& c)
{
    cairo_t* cr = c.cr;
    cairo_arc(cr, 128, 128, 120, 0, 2 * M_PI);
    FillWith(cr, Hex(0x8FD3F5));
    StrokeWith(cr, Ink::kOutline, 10);
    cairo_save(cr);
    cairo_arc(cr, 128, 128, 115, 0, 2 * M_PI);
    cairo_clip(cr);
    cairo_translate(cr, 128, 150);
    cairo_scale(cr, 6.5, 6.5);
    cairo_translate(cr, -32, -20);
    Pose p = Standing();
    DrawPlayer(cr, Grounded(p));
    cairo_restore(cr);
}

void CapPicture(const Cell& c)
{
    DrawCap(c.cr, 14, 20, Deg(-10), 11);
}

} // namespace
} // namespace Resgen

#define LUD_PLAYER_SHEET(file, move) \
    LUD_RESGEN_SHEET(file, [](const Resgen::Cell& c) { Resgen::PlayerSheet(c, Resgen::Move::move); })
LUD_PLAYER_SHEET("Idle", Idle);
LUD_PLAYER_SHEET("Walk", Walk);
LUD_PLAYER_SHEET("Run", Run);
LUD_PLAYER_SHEET("Jump", Jump);
LUD_PLAYER_SHEET("Fall", Fall);
LUD_PLAYER_SHEET("WallHang", WallHang);
LUD_PLAYER_SHEET("Death", Death);
LUD_PLAYER_SHEET("Kick1", Kick1);
LUD_PLAYER_SHEET("Kick2", Kick2);
LUD_PLAYER_SHEET("Sliding", Slide);
LUD_PLAYER_SHEET("SkatingRun", Skate);
LUD_PLAYER_SHEET("GroundStomp", Stomp);

// Each shoe's sheets follow the player's animation they are shown with; a shoe sheet of fewer
// frames than the player's (the idle shoe) holds the first pose.
#define LUD_SHOE_SHEET(file, shoe, move, frames)                                                            \
    LUD_RESGEN_SHEET(file, [](const Resgen::Cell& c) {                                                     \
        Resgen::ShoeSheet(c, Resgen::Shoe::shoe, Resgen::Move::move, frames);                             \
    })
#define LUD_SHOE_SET(prefix, shoe)                               \
    LUD_SHOE_SHEET(prefix "Idle", shoe, Idle, 10);               \
    LUD_SHOE_SHEET(prefix "Jump", shoe, Jump, 2);                \
    LUD_SHOE_SHEET(prefix "Drop", shoe, Fall, 4);                \
    LUD_SHOE_SHEET(prefix "Kick1", shoe, Kick1, 1);              \
    LUD_SHOE_SHEET(prefix "Kick2", shoe, Kick2, 1);              \
    LUD_SHOE_SHEET(prefix "Death", shoe, Death, 4)
LUD_SHOE_SET("RunningShoe", Running);
LUD_SHOE_SET("JetstreamShoe", Jetstream);
LUD_SHOE_SET("HeavyShoe", Heavy);
LUD_SHOE_SET("IceSkate", IceSkate);
LUD_SHOE_SET("WingedShoe", Winged);
LUD_SHOE_SHEET("RunningShoeWalk", Running, Walk, 8);
LUD_SHOE_SHEET("JetstreamShoeWalk", Jetstream, Walk, 8);
LUD_SHOE_SHEET("HeavyShoeWalk", Heavy, Walk, 8);
LUD_SHOE_SHEET("WingedShoeWalk", Winged, Walk, 8);
LUD_SHOE_SHEET("IceSkateWalk", IceSkate, Skate, 13);
LUD_SHOE_SHEET("RunningShoeRun", Running, Run, 14);
LUD_SHOE_SHEET("JetstreamShoeRun", Jetstream, Run, 14);
LUD_SHOE_SHEET("HeavyShoeRun", Heavy, Run, 14);
LUD_SHOE_SHEET("WingedShoeRun", Winged, Run, 14);
// The skates' run is shown at the skating player's frame.
LUD_SHOE_SHEET("IceSkateRun", IceSkate, Skate, 13);
LUD_SHOE_SHEET("JetstreamShoeSpecial", Jetstream, WallHang, 1);
LUD_SHOE_SHEET("HeavyShoeSpecial", Heavy, Stomp, 10);
LUD_SHOE_SHEET("IceSkateSpecial", IceSkate, Slide, 4);

LUD_RESGEN_SHEET("RunningShoeIcon", [](const Resgen::Cell& c) { Resgen::ShoeIcon(c, Resgen::Shoe::Running); });
LUD_RESGEN_SHEET("JetstreamShoeIcon", [](const Resgen::Cell& c) { Resgen::ShoeIcon(c, Resgen::Shoe::Jetstream); });
LUD_RESGEN_SHEET("HeavyShoeIcon", [](const Resgen::Cell& c) { Resgen::ShoeIcon(c, Resgen::Shoe::Heavy); });
LUD_RESGEN_SHEET("IceSkatesIcon", [](const Resgen::Cell& c) { Resgen::ShoeIcon(c, Resgen::Shoe::IceSkate); });
LUD_RESGEN_SHEET("WingedShoeIcon", [](const Resgen::Cell& c) { Resgen::ShoeIcon(c, Resgen::Shoe::Winged); });
LUD_RESGEN_SHEET("TadrelIcon", Resgen::FaceIcon);
LUD_RESGEN_SHEET("Cap", Resgen::CapPicture);
