#include "tools/resgen/Gen_Gui.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tools/resgen/Resgen_Canvas.h"
#include "tools/resgen/Resgen_Png.h"
#include "tools/resgen/Resgen_Registry.h"

namespace Resgen
{
namespace
{

// ---- Skin files ------------------------------------------------------------------------------

// One cell as the ".gui" file holds it: texture pixels from the lower-left corner.
struct Cell
{
    float x, y, w, h, innerLeft, innerRight, innerBottom, innerTop;
};

void PutFloat(std::vector<uint8_t>& out, float value)
{
    uint8_t bytes[4];
    std::memcpy(bytes, &value, 4);
    out.insert(out.end(), bytes, bytes + 4);
}

std::vector<uint8_t> EncodeCells(const std::vector<Cell>& cells)
{
    const uint32_t count = static_cast<uint32_t>(cells.size());
    std::vector<uint8_t> out(sizeof(count));
    std::memcpy(out.data(), &count, sizeof(count));
    for (const Cell& c : cells)
        for (float v : {c.x, c.y, c.w, c.h, c.innerLeft, c.innerRight, c.innerBottom, c.innerTop})
            PutFloat(out, v);
    return out;
}

// An atlas is drawn top row first; its cells are placed by their top-left pixel and stored with
// their lower-left corner counted from the bottom row, as the skin file wants.
struct Atlas
{
    Image image;
    std::vector<Cell> cells;

    Atlas(int32_t width, int32_t height)
    {
        image.width = width;
        image.height = height;
        image.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    }

    // Draws the picture into the cell whose top-left pixel is (left, top); the borders are the
    // cell's stretchable rectangle (inner left/right from its left edge, inner bottom/top from its
    // bottom edge).
    void Add(const Picture& picture, int32_t left, int32_t top, int32_t width, int32_t height, float innerLeft,
             float innerRight, float innerBottom, float innerTop)
    {
        const Image cell = Render(picture, width, height);
        for (int32_t y = 0; y < height; ++y)
            std::memcpy(&image.rgba[(static_cast<size_t>(top + y) * image.width + left) * 4], cell.Pixel(0, y),
                        static_cast<size_t>(width) * 4);
        cells.push_back(Cell{static_cast<float>(left), static_cast<float>(image.height - top - height),
                             static_cast<float>(width), static_cast<float>(height), innerLeft, innerRight, innerBottom,
                             innerTop});
    }
};

bool WriteSkin(const Output& output, const std::string& base, const Atlas& atlas)
{
    return WritePng(output, base + ".png", atlas.image, kDefaultDeflate) && output.Write(base + ".gui", EncodeCells(atlas.cells));
}

// ---- Drawing helpers (unit coordinates of one cell: u right, v down) ------------------------------

Rgba Gray(float level, float alpha = 1.0f) { return Rgba{level, level, level, alpha}; }

Rgba Mix(const Rgba& a, const Rgba& b, float t)
{
    return Rgba{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A rounded box filling the cell with a border: fill from top to bottom colour, border colour.
Picture Panel(int32_t width, int32_t height, float radius, float border, Rgba top, Rgba bottom, Rgba edge)
{
    return [=](float u, float v) {
        const float x = u * width, y = v * height;
        const float d = RoundedBoxDistance(x, y, width / 2.0f, height / 2.0f, width / 2.0f, height / 2.0f, radius);
        if (d > 0.0f)
            return Rgba{};
        const Rgba fill = Mix(top, bottom, v);
        return d > -border ? edge : fill;
    };
}

float SegmentDistance(float px, float py, float ax, float ay, float bx, float by)
{
    const float dx = bx - ax, dy = by - ay;
    const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// Even-odd test and distance to the outline of a polygon in pixel coordinates.
struct Polygon
{
    std::vector<float> xy;
    bool Contains(float x, float y) const
    {
        bool in = false;
        const size_t n = xy.size() / 2;
        for (size_t i = 0, j = n - 1; i < n; j = i++)
        {
            const float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
                in = !in;
        }
        return in;
    }
    float EdgeDistance(float x, float y) const
    {
        float best = 1e9f;
        const size_t n = xy.size() / 2;
        for (size_t i = 0, j = n - 1; i < n; j = i++)
            best = std::min(best, SegmentDistance(x, y, xy[2 * j], xy[2 * j + 1], xy[2 * i], xy[2 * i + 1]));
        return best;
    }
};

// ---- The pictures ---------------------------------------------------------------------------

Image Flat(int32_t width, int32_t height, Rgba top, Rgba bottom)
{
    return Render([=](float, float v) { return Mix(top, bottom, v); }, width, height, 1);
}

Image ArrowCursor()
{
    // Tip at the top-left pixel: the cursor's hot spot (0, 32) puts it on the mouse position.
    const Polygon arrow{{0.5f, 0.5f, 0.5f, 23.0f, 6.0f, 18.0f, 10.5f, 27.5f, 14.0f, 26.0f, 9.5f, 16.5f, 16.5f, 16.5f}};
    return Render(
        [arrow](float u, float v) {
            const float x = u * 32.0f, y = v * 32.0f;
            const bool in = arrow.Contains(x, y);
            const float edge = arrow.EdgeDistance(x, y);
            if (edge < 1.1f)
                return Gray(0.0f);
            return in ? Gray(1.0f) : Rgba{};
        },
        32, 32);
}

Image DownArrow(Rgba colour)
{
    const Polygon triangle{{3.0f, 5.0f, 13.0f, 5.0f, 8.0f, 11.5f}};
    return Render([=](float u, float v) { return triangle.Contains(u * 16.0f, v * 16.0f) ? colour : Rgba{}; }, 16, 16);
}

// The form skin is drawn in grays: the form tints it with its modulation colour.
Atlas FormSkin()
{
    Atlas atlas(128, 64);
    // 0 caption: a light bar with rounded top corners and a dark rule at its foot.
    atlas.Add(
        [](float u, float v) {
            const float x = u * 32.0f, y = v * 32.0f;
            const float d = RoundedBoxDistance(x, y, 16.0f, 20.0f, 16.0f, 20.0f, 7.0f);
            if (d > 0.0f)
                return Rgba{};
            if (y > 30.5f)
                return Gray(0.35f);
            if (d > -1.0f)
                return Gray(0.45f);
            if (y < 3.0f)
                return Gray(1.0f);
            return Mix(Gray(0.98f), Gray(0.72f), v);
        },
        0, 0, 32, 32, 8, 24, 8, 24);
    // 1 left and 2 right border: a dark outer edge, a lighter inner band.
    auto side = [](bool left) {
        return [left](float u, float) {
            const float x = (left ? u : 1.0f - u) * 8.0f;
            return x < 1.5f ? Gray(0.4f) : Mix(Gray(0.78f), Gray(0.62f), x / 8.0f);
        };
    };
    atlas.Add(side(true), 32, 0, 8, 32, 0, 8, 4, 28);
    atlas.Add(side(false), 40, 0, 8, 32, 0, 8, 4, 28);
    // 3 bottom border: rounded lower corners.
    atlas.Add(
        [](float u, float v) {
            const float x = u * 32.0f, y = v * 8.0f;
            const float d = RoundedBoxDistance(x, y, 16.0f, -4.0f, 16.0f, 12.0f, 6.0f);
            if (d > 0.0f)
                return Rgba{};
            return d > -1.5f ? Gray(0.4f) : Mix(Gray(0.7f), Gray(0.55f), v);
        },
        48, 0, 32, 8, 8, 24, 0, 8);
    // 4 close button, 5 pressed, 6 hover: a red square with a white cross.
    auto close = [](Rgba top, Rgba bottom, float shift) {
        return [=](float u, float v) {
            const float x = u * 20.0f, y = v * 20.0f;
            const float d = RoundedBoxDistance(x, y, 10.0f, 10.0f, 10.0f, 10.0f, 4.0f);
            if (d > 0.0f)
                return Rgba{};
            if (d > -1.2f)
                return Rgba{0.3f, 0.05f, 0.05f, 1.0f};
            const float cx = x - shift, cy = y - shift;
            const float cross = std::min(SegmentDistance(cx, cy, 6, 6, 14, 14), SegmentDistance(cx, cy, 14, 6, 6, 14));
            if (cross < 1.6f)
                return Gray(1.0f);
            return Mix(top, bottom, v);
        };
    };
    atlas.Add(close(Rgba{0.9f, 0.35f, 0.3f, 1}, Rgba{0.7f, 0.12f, 0.1f, 1}, 0.0f), 0, 32, 20, 20, 4, 16, 4, 16);
    atlas.Add(close(Rgba{0.45f, 0.06f, 0.05f, 1}, Rgba{0.6f, 0.1f, 0.08f, 1}, 1.0f), 20, 32, 20, 20, 4, 16, 4, 16);
    atlas.Add(close(Rgba{1.0f, 0.6f, 0.5f, 1}, Rgba{0.95f, 0.25f, 0.2f, 1}, 0.0f), 40, 32, 20, 20, 4, 16, 4, 16);
    return atlas;
}

// Cells 0 normal, 1 pressed, 2 hover, 3 focused, 4 disabled.
Atlas ButtonSkin()
{
    Atlas atlas(256, 32);
    const Rgba blue{0.15f, 0.4f, 0.9f, 1};
    const Picture looks[5] = {
        Panel(32, 32, 5, 1.2f, Gray(0.97f), Gray(0.78f), Gray(0.35f)),
        Panel(32, 32, 5, 1.5f, Gray(0.6f), Gray(0.78f), Gray(0.15f)),
        Panel(32, 32, 5, 1.2f, Rgba{0.88f, 0.95f, 1.0f, 1}, Rgba{0.62f, 0.8f, 0.98f, 1}, Rgba{0.2f, 0.45f, 0.85f, 1}),
        Panel(32, 32, 5, 2.5f, Gray(0.97f), Gray(0.78f), blue),
        Panel(32, 32, 5, 1.0f, Gray(0.9f, 0.8f), Gray(0.86f, 0.8f), Gray(0.68f, 0.8f)),
    };
    for (int i = 0; i < 5; ++i)
        atlas.Add(looks[i], 32 * i, 0, 32, 32, 8, 24, 8, 24);
    return atlas;
}

// Cells: unchecked focused 0, normal 1, disabled 2, hover 3, pressed 4; the same checked 5 to 9.
Atlas RadioButtonSkin()
{
    Atlas atlas(256, 16);
    struct Look
    {
        Rgba fill, ring;
    };
    const Look looks[5] = {
        {Gray(1.0f), Rgba{0.15f, 0.4f, 0.9f, 1}},         // focused
        {Gray(1.0f), Gray(0.3f)},                         // normal
        {Gray(0.85f), Gray(0.62f)},                       // disabled
        {Rgba{0.85f, 0.93f, 1.0f, 1}, Rgba{0.2f, 0.45f, 0.85f, 1}}, // hover
        {Gray(0.68f), Gray(0.15f)},                       // pressed
    };
    for (int checked = 0; checked < 2; ++checked)
    {
        for (int i = 0; i < 5; ++i)
        {
            const Look look = looks[i];
            const bool dot = checked == 1;
            const Rgba mark = i == 2 ? Gray(0.55f) : Rgba{0.08f, 0.2f, 0.55f, 1};
            atlas.Add(
                [=](float u, float v) {
                    const float d = CircleDistance(u * 13.0f, v * 13.0f, 6.5f, 6.5f, 6.0f);
                    if (d > 0.0f)
                        return Rgba{};
                    if (d > (i == 0 ? -2.0f : -1.2f))
                        return look.ring;
                    if (dot && CircleDistance(u * 13.0f, v * 13.0f, 6.5f, 6.5f, 3.0f) <= 0.0f)
                        return mark;
                    return look.fill;
                },
                13 * (5 * checked + i), 0, 13, 13, 6, 7, 6, 7);
        }
    }
    return atlas;
}

bool WriteOverlay(const Output& output, const std::string& name, const Image& image)
{
    const std::vector<Cell> cell = {Cell{0, 0, 16, 16, 4, 12, 4, 12}};
    const std::string base = "Skins\\Overlays\\" + name;
    return WritePng(output, base + ".png", image, kDefaultDeflate) && output.Write(base + ".gui", EncodeCells(cell));
}

} // namespace

bool GenerateGui(const Output& output)
{
    bool ok = WritePng(output, "Skins\\White.png", Flat(8, 8, Gray(1.0f), Gray(1.0f)), kDefaultDeflate);
    ok = WritePng(output, "Skins\\Gray.png", Flat(64, 64, Gray(0.86f), Gray(0.76f)), kDefaultDeflate) && ok;
    ok = WritePng(output, "Cursors\\Arrow.png", ArrowCursor(), kDefaultDeflate) && ok;
    ok = WriteOverlay(output, "ComboDown", DownArrow(Gray(0.1f))) && ok;
    ok = WriteOverlay(output, "ComboDownDisabled", DownArrow(Gray(0.6f))) && ok;
    ok = WriteSkin(output, "Skins\\DefaultFormSkin\\DefaultFormSkin", FormSkin()) && ok;
    ok = WriteSkin(output, "Skins\\DefaultButtonSkin\\DefaultButtonSkin", ButtonSkin()) && ok;
    ok = WriteSkin(output, "Skins\\DefaultRadioButtonSkin\\DefaultRadioButtonSkin", RadioButtonSkin()) && ok;
    return ok;
}

bool WriteGuiResources(const std::filesystem::path& resourcesFolder)
{
    return GenerateGui(Output(resourcesFolder));
}

} // namespace Resgen

LUD_RESGEN_FAMILY("Gui", Resgen::GenerateGui);
