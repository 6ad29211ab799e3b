// Writes contact sheets of a generated Resources folder:
//   contactsheet <Resources folder> <output folder> [name ...]
// sheets.png shows every sprite sheet of the manifest, labelled with its name, grid and size, its
// cells outlined and numbered, on a checkerboard so transparency shows; particles.png shows every
// particle texture enlarged; screens.png lays the full-window pictures out with the sprites the
// screens place on them. Names given after the folders limit sheets.png to those sheets, to look at
// a few closely.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/resgen/Resgen_Cairo.h"
#include "tools/resgen/Resgen_Manifest.h"

namespace
{

using namespace Resgen;

// A PNG held as a cairo surface; a null surface marks a failed load. Copies share the one surface
// and nothing frees it automatically, so whoever loaded it must destroy it once, after the last
// drawing from it.
struct Picture
{
    cairo_surface_t* surface = nullptr;
    int width = 0;
    int height = 0;
};

Picture Load(const std::filesystem::path& path)
{
    Picture p;
    p.surface = cairo_image_surface_create_from_png(path.c_str());
    // On failure cairo returns a surface in an error state, not null. It is replaced by null here
    // so that callers have a single pointer to test.
    if (cairo_surface_status(p.surface) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(p.surface);
        p.surface = nullptr;
        return p;
    }
    p.width = cairo_image_surface_get_width(p.surface);
    p.height = cairo_image_surface_get_height(p.surface);
    return p;
}

// Turns an engine path with backslashes into one below root: "Animations\\AnyKey.png" becomes
// root/Animations/AnyKey.png. The path is taken by value because it is edited in place.
std::filesystem::path Native(const std::filesystem::path& root, std::string enginePath)
{
    std::replace(enginePath.begin(), enginePath.end(), '\\', '/');
    return root / enginePath;
}

// Fills the area with the light grey, then adds the dark squares as one path and fills them
// together. The clip cuts off squares that reach past the right or bottom edge.
void Checkerboard(cairo_t* cr, double x, double y, double w, double h, double square)
{
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    SetColour(cr, Hex(0xB8B8B8));
    cairo_paint(cr);
    SetColour(cr, Hex(0x8C8C8C));
    // Odd rows start one square further right. With squares of 8, row 0 has dark squares at x, x +
    // 16 and so on, row 1 at x + 8, x + 24 and so on.
    for (double yy = y; yy < y + h; yy += square)
        for (double xx = x + (static_cast<int>((yy - y) / square) % 2) * square; xx < x + w; xx += 2 * square)
            cairo_rectangle(cr, xx, yy, square, square);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Draws a picture scaled by s at (x, y).
void Blit(cairo_t* cr, const Picture& p, double x, double y, double s, bool nearest)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, s, s);
    cairo_set_source_surface(cr, p.surface, 0, 0);
    // The filter belongs to the source pattern, so it has to be set after the source; setting a
    // new source would bring back the default filter.
    cairo_pattern_set_filter(cairo_get_source(cr), nearest ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

// One labelled picture on a contact sheet. The sheet pointer stays null for particle textures,
// which therefore get no grid; w and h must be set before Layout, which reads them to reserve
// space.
struct Tile
{
    std::string label;
    Picture picture;
    const SheetSpec* sheet = nullptr;
    double scale = 1;
    double w = 0, h = 0;  // drawn size of the picture
};

// Height reserved in each tile beyond its picture. The picture starts 22 below the tile's top,
// under the label, which leaves the other 12 below it.
constexpr double kLabel = 34;
constexpr double kGap = 16;

// Shelf layout of the tiles into rows of at most `width` pixels; returns the total height.
double Layout(std::vector<Tile>& tiles, double width, std::vector<std::pair<double, double>>& places)
{
    double x = kGap, y = kGap, rowHeight = 0;
    for (const Tile& t : tiles)
    {
        // Narrow pictures still take 150 pixels so that their label has room; WriteTiles gives the
        // label the same minimum width.
        const double tw = std::max(t.w, 150.0);
        // The second test keeps a tile wider than the whole sheet from wrapping when it already
        // stands first in its row. At width 1800, tiles of 150 advance by 166: the tenth starts at
        // 1510 and fits, the eleventh would start at 1676 and wraps.
        if (x + tw + kGap > width && x > kGap)
        {
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        // One place is added per tile, in the same order, so WriteTiles can look up both by the
        // same index.
        places.emplace_back(x, y);
        x += tw + kGap;
        rowHeight = std::max(rowHeight, t.h + kLabel);
    }
    return y + rowHeight + kGap;
}

// Draws the tiles on one canvas and saves it as a PNG. The result tells only whether that file was
// written; a tile without a picture does not make it false.
bool WriteTiles(std::vector<Tile>& tiles, double width, const std::filesystem::path& out, const char* title)
{
    std::vector<std::pair<double, double>> places;
    // The extra 60 pixels hold the heading. Layout knows nothing of them, so each tile's y is
    // moved down by the same amount below.
    const double height = Layout(tiles, width, places) + 60;
    Canvas canvas(static_cast<int32_t>(width), static_cast<int32_t>(height));
    cairo_t* cr = canvas.Context();
    SetColour(cr, Hex(0x202028));
    cairo_paint(cr);
    TextStyle heading;
    heading.size = 30;
    heading.align = Align::Left;
    DrawText(cr, title, kGap, 30, heading);
    for (size_t i = 0; i < tiles.size(); ++i)
    {
        const Tile& t = tiles[i];
        const double x = places[i].first, y = places[i].second + 60;
        TextStyle label;
        label.face = Face::Sans;
        label.size = 13;
        label.align = Align::Left;
        label.maxWidth = std::max(t.w, 150.0);
        DrawText(cr, t.label, x, y + 8, label);
        const double py = y + kLabel - 12;
        // A picture that did not load keeps its place and label, so the gap shows on the sheet.
        // Skipping the rest also keeps Blit from using a null surface.
        if (!t.picture.surface)
        {
            TextStyle missing = label;
            missing.fill = Hex(0xFF5050);
            DrawText(cr, "MISSING", x, py + 20, missing);
            continue;
        }
        Checkerboard(cr, x, py, t.w, t.h, 8);
        // Enlargements of 2 and more use the nearest pixel, so the texture's own pixels stay
        // sharp; smaller scales are smoothed.
        Blit(cr, t.picture, x, py, t.scale, t.scale >= 2);
        // A sheet of a single cell has no inner edges to draw and no frames to tell apart.
        if (t.sheet && t.sheet->cols * t.sheet->rows > 1)
        {
            // Cell edges, and the number of every shown frame.
            const double cw = t.w / t.sheet->cols, ch = t.h / t.sheet->rows;
            cairo_set_line_width(cr, 1);
            SetColour(cr, Hex(0x00E0FF, 0.7));
            // Starts at 1 because only the edges between cells are drawn. The half pixel centres a
            // line of width 1 on a pixel column when the edge falls on a whole coordinate; without
            // it the line would blur over two columns.
            for (int c = 1; c < t.sheet->cols; ++c)
            {
                cairo_move_to(cr, x + c * cw + 0.5, py);
                cairo_line_to(cr, x + c * cw + 0.5, py + t.h);
            }
            for (int r = 1; r < t.sheet->rows; ++r)
            {
                cairo_move_to(cr, x, py + r * ch + 0.5);
                cairo_line_to(cr, x + t.w, py + r * ch + 0.5);
            }
            cairo_stroke(cr);
            TextStyle number;
            number.face = Face::MonoBold;
            number.size = 11;
            number.align = Align::Left;
            number.fill = Hex(0xFFFF40);
            number.outline = Hex(0x000000);
            number.outlineWidth = 2;
            // Frames run left to right, then down: with 4 columns, frame 6 is in column 2 of row
            // 1. The count comes from the manifest, so cells beyond the last frame stay without a
            // number.
            for (int f = 0; f < t.sheet->frames; ++f)
                DrawText(cr, std::to_string(f), x + (f % t.sheet->cols) * cw + 2, py + (f / t.sheet->cols) * ch + 8, number);
        }
    }
    return cairo_surface_write_to_png(cairo_get_target(cr), out.c_str()) == CAIRO_STATUS_SUCCESS;
}

// Loads the chosen sheets, scales each to a readable size and hands them to WriteTiles. An empty
// list selects every sheet; a name that matches no sheet adds nothing.
bool WriteSheets(const std::filesystem::path& root, const std::filesystem::path& out, const std::vector<std::string>& only)
{
    std::vector<Tile> tiles;
    for (const SheetSpec& s : Sheets())
    {
        if (!only.empty() && std::find(only.begin(), only.end(), s.name) == only.end())
            continue;
        Tile t;
        t.sheet = &s;
        t.picture = Load(Native(root, std::string("Animations\\") + s.name + ".png"));
        const double w = t.picture.surface ? t.picture.width : 100, h = t.picture.surface ? t.picture.height : 40;
        // Big pictures shrink to 480 pixels across, small ones grow so their details show.
        const double longest = std::max(w, h);
        const double limit = only.empty() ? 480 : 1400;
        // In the full overview a side of 960 gives 0.5, a side of 64 gives floor(2.5) = 2, and
        // sides from 80 to 480 stay at 1.
        t.scale = longest > limit ? limit / longest : longest < 80 ? std::floor(160 / longest) : 1;
        // Named sheets are enlarged further, again by whole factors: a longest side of 200 gives
        // 3, and one of 300 gives 2.
        if (!only.empty() && longest <= 300)
            t.scale = std::max(1.0, std::floor(600 / longest));
        t.w = w * t.scale;
        t.h = h * t.scale;
        t.label = std::string(s.name) + "  " + std::to_string(s.cols) + "x" + std::to_string(s.rows) + ", " +
                  std::to_string(s.frames) + " fr, " + std::to_string(static_cast<int>(w)) + "x" +
                  std::to_string(static_cast<int>(h));
        tiles.push_back(t);
    }
    const bool ok = WriteTiles(tiles, only.empty() ? 2600 : 3000, out, "Sprite sheets");
    // The surfaces can go only now, because WriteTiles draws from them.
    for (Tile& t : tiles)
        if (t.picture.surface)
            cairo_surface_destroy(t.picture.surface);
    return ok;
}

bool WriteParticles(const std::filesystem::path& root, const std::filesystem::path& out)
{
    std::vector<Tile> tiles;
    for (const std::string& name : ParticleTextures())
    {
        Tile t;
        t.picture = Load(Native(root, "ParticleSystems\\" + name + ".png"));
        const double w = t.picture.surface ? t.picture.width : 32, h = t.picture.surface ? t.picture.height : 32;
        // Whole factors keep all enlarged pixels the same size. A 32 pixel texture is drawn at 4,
        // a 48 pixel one at 2, and one above 128 stays at 1 instead of shrinking to 0.
        t.scale = std::max(1.0, std::floor(128 / std::max(w, h)));
        t.w = w * t.scale;
        t.h = h * t.scale;
        t.label = name + "  " + std::to_string(static_cast<int>(w)) + "x" + std::to_string(static_cast<int>(h));
        tiles.push_back(t);
    }
    const bool ok = WriteTiles(tiles, 1800, out, "Particle textures (enlarged)");
    for (Tile& t : tiles)
        if (t.picture.surface)
            cairo_surface_destroy(t.picture.surface);
    return ok;
}

// ---- Screens as the game lays them out -----------------------------------------------------------

// A sprite placed on a screen: one frame of a sheet at a HUD position (window centre, y up).
struct Placed
{
    const char* sheet;
    int frame;
    // The position is that of the frame's centre, not of its corner.
    double x, y;
    double scale = 1;
};

// A number the screen writes with its font, drawn here in a similar face for the preview.
struct Number
{
    const char* text;
    double x, y;  // left end of the line, bottom of the font cell
};

// One screen to preview. Sprites are drawn in list order, later ones over earlier ones, so a
// background has to come first; the numbers go on top of all of them.
struct Screen
{
    const char* title;
    std::vector<Placed> sprites;
    std::vector<Number> numbers;
};

// Returns null for a name the manifest does not have.
const SheetSpec* FindSheet(const std::string& name)
{
    for (const SheetSpec& s : Sheets())
        if (name == s.name)
            return &s;
    return nullptr;
}

// Loads the sheet, draws one frame and frees the surface again, so a sheet placed twice is read
// twice. An unknown sheet or a missing picture is left out without a message. The caller must have
// set up a 1280 x 720 coordinate space.
void DrawPlaced(cairo_t* cr, const std::filesystem::path& root, const Placed& p)
{
    const SheetSpec* s = FindSheet(p.sheet);
    if (!s)
        return;
    Picture pic = Load(Native(root, std::string("Animations\\") + p.sheet + ".png"));
    if (!pic.surface)
        return;
    const double cw = pic.width / s->cols, ch = pic.height / s->rows;
    // From the centre with y up to the top left corner with y down: (-3, 205) becomes (637, 155).
    const double cx = 640 + p.x, cy = 360 - p.y;
    cairo_save(cr);
    cairo_translate(cr, cx - cw * p.scale / 2, cy - ch * p.scale / 2);
    cairo_scale(cr, p.scale, p.scale);
    cairo_rectangle(cr, 0, 0, cw, ch);
    cairo_clip(cr);
    // Slides the whole sheet up and left until the wanted frame lies at the origin; the clip of
    // one cell hides its neighbours. Frame 2 of a sheet with 3 columns moves it left by two cells.
    cairo_set_source_surface(cr, pic.surface, -(p.frame % s->cols) * cw, -(p.frame / s->cols) * ch);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(pic.surface);
}

// The preview data, in the order the screens appear on the picture. The frame number selects a
// sprite's state: on the pause menu the highlighted Options title uses frame 1 and the other
// titles frame 0.
std::vector<Screen> Screens()
{
    return {
        {"Intro", {{"Corvath", 0, 0, 0}}, {}},
        {"Jump choice, UP chosen", {{"BGChooseJump", 0, 0, 0}, {"CJSpace", 0, -307, -74}, {"CJUp", 1, 274, -73},
                                    {"CJConfirmation", 0, 27, 52}}, {}},
        {"Loading, to the hub", {{"LOADING", 0, 0, 0}, {"LoadingDisplay", 0, 27, -239}}, {}},
        {"Level card (day 3)",
         {{"LoadingLvlBG", 0, 0, 0}, {"DaysScore", 2, 18, 226}, {"ScoreLabel", 0, -390, 21}, {"TimeLabel", 0, -370, -41},
          {"ScoreLabel", 0, 229, 21}, {"TimeLabel", 0, 249, -41}, {"IchiniGO", 0, 1, -222}, {"AnyKey", 0, -13, -306}},
         {{"12500", -219, -3}, {"3:05", -220, -65}, {"44040", 400, -3}, {"2:40", 401, -65}}},
        {"Score screen",
         {{"ScoreScreen", 0, -2, 0}, {"StarsLabel", 0, -191, -9}, {"TimeLabel", 0, -190, 76}, {"ScoreLabel", 0, -189, -181},
          {"DeathLabel", 0, -191, -95}, {"DaysScore", 0, -294, 177}, {"Grades", 1, 226, 4}},
         {{"53", 89, -29}, {"05:16", 74, 58}, {"26500", 75, -200}, {"3", 83, -117}}},
        {"Pause menu, Options highlighted",
         {{"PauseScreen", 0, 0, 0}, {"ResumeTitle", 0, -3, 205}, {"RestartTitle", 0, -3, 91}, {"OptionsTitle", 1, -3, -22},
          {"HOWTITLE", 0, -3, -135}, {"QUITTITLE", 0, -3, -248}},
         {}},
        {"Options page, jump key being changed",
         {{"OptionsPage", 0, 0, 0}, {"ControlsText", 1, -121, 13}, {"UporSpace", 3, 188, 13}, {"ArrowsForUporSpace", 0, 188, 15},
          {"MuteText", 0, -121, -106}, {"Checkboxes", 0, 190, -104}, {"FullscreenText", 0, -119, -228},
          {"Checkboxes", 1, 190, -228}},
         {}},
    };
}

bool WriteScreens(const std::filesystem::path& root, const std::filesystem::path& out)
{
    const std::vector<Screen> screens = Screens();
    const int columns = 2;
    const double scale = 0.5;
    const double cellW = 1280 * scale + kGap, cellH = 720 * scale + kLabel + kGap;
    // Rounds up so that an odd last screen gets a row: 7 screens in 2 columns need 4 rows, which
    // makes the canvas 1328 x 1656.
    const int rows = static_cast<int>((screens.size() + columns - 1) / columns);
    Canvas canvas(static_cast<int32_t>(columns * cellW + kGap), static_cast<int32_t>(rows * cellH + kGap));
    cairo_t* cr = canvas.Context();
    SetColour(cr, Hex(0x202028));
    cairo_paint(cr);
    for (size_t i = 0; i < screens.size(); ++i)
    {
        // Screens fill the grid row by row: index 3 goes to column 1 of row 1, at (672, 426).
        const double x = kGap + (i % columns) * cellW, y = kGap + (i / columns) * cellH;
        TextStyle label;
        label.size = 18;
        label.align = Align::Left;
        DrawText(cr, screens[i].title, x, y + 10, label);
        cairo_save(cr);
        cairo_translate(cr, x, y + kLabel - 8);
        // From here to the restore, drawing uses full window coordinates and comes out at half
        // size. The clip that follows keeps sprites reaching past the window's edge out of the
        // neighbouring screens.
        cairo_scale(cr, scale, scale);
        cairo_rectangle(cr, 0, 0, 1280, 720);
        cairo_clip(cr);
        SetColour(cr, Hex(0x000000));
        cairo_paint(cr);
        for (const Placed& p : screens[i].sprites)
            DrawPlaced(cr, root, p);
        for (const Number& n : screens[i].numbers)
        {
            TextStyle digits;
            digits.size = 40;
            digits.align = Align::Left;
            // The same conversion as for sprites, but from the left end of the line, and raised by
            // 25 from the bottom of the font cell: (83, -117) is drawn at (723, 452).
            DrawText(cr, n.text, 640 + n.x, 360 - n.y - 25, digits);
        }
        cairo_restore(cr);
    }
    return cairo_surface_write_to_png(cairo_get_target(cr), out.c_str()) == CAIRO_STATUS_SUCCESS;
}

} // namespace

// Returns 0 when every requested picture was written, 1 when something failed and 2 for missing
// arguments.
int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: %s <Resources folder> <output folder> [sheet name ...]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1], out = argv[2];
    std::filesystem::create_directories(out);
    const std::vector<std::string> only(argv + 3, argv + argc);
    // The faces must be loaded before any text is drawn; if that fails, the sheets are skipped.
    bool ok = LoadFaces() && WriteSheets(root, out / "sheets.png", only);
    // The earlier result stands last so that a failure with the sheets does not stop the other two
    // pictures. The screens are tried only once the particles were written.
    if (only.empty())
        ok = WriteParticles(root, out / "particles.png") && WriteScreens(root, out / "screens.png") && ok;
    ReleaseFaces();
    if (!ok)
        std::fprintf(stderr, "contactsheet: could not write every picture\n");
    return ok ? 0 : 1;
}
