/*
 * Looks for faults on a screen and reports each as a line of text; an empty list means that none
 * was found. The evidence comes from two places, the pixels of a picture and the objects of the
 * live level, so the level must still stand as it did when the picture was taken. ScreenFaults
 * chooses the checks by the shot's name and the level's index and gathers their lines. Positions
 * are compared in window pixels from the bottom left: HudBox and ToWindow bring heads-up display
 * objects there, WorldToWindow brings world points there through the level's camera. BedFaults and
 * BackdropGaps compare in world units instead.
 */
#include "game/testing/Wendle_ScreenChecks.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "engine/Ludora_Camera.h"
#include "engine/Ludora_Level.h"
#include "engine/Ludora_Sprite.h"
#include "engine/Ludora_Text.h"
#include "engine/Ludora_Viewport.h"
#include "game/world/Wendle_DisplayText.h"
#include "game/Wendle_FindObject.h"
#include "game/levels/Wendle_LevelContent.h"
#include "math/Math_Box.h"

namespace WendleTesting::ScreenChecks {

namespace {

// Texts whose first text is what they show.
constexpr std::string_view kShownAsBuilt[] = {"CheatEnabled"};

// Where the beds may stand off their floor's top, in pixels.
constexpr float kFloorSlack = 3.0f;

// The share of the picture at which the clear colour becomes a fault: in 1280 by 720 pixels, about
// 9216 of them.
constexpr double kMostClearColour = 0.01;
// World sprites this far behind the playfield (or further) are the backdrop.
constexpr float kBackdropZ = -100.0f;
// Counts as Placeholders does, from 0 in the list GameLevels returns.
constexpr unsigned kHubIndex = 2;

// The texts of a screen that must not lie on each other, and the pieces a page holds.
constexpr const char* kScoreScreenTexts[] = {"dayLabel",   "timeLabel",  "TimeText",  "starsLabel",
                                             "StarsText",  "deathLabel", "DeathText", "scoreLabel",
                                             "ScoreText",  "gradeLabel", "anyKeyLabel"};
constexpr const char* kOptionTexts[] = {"optControls", "optControlsTxt", "optMute", "chkboxMute", "optFS", "chkboxFS"};
// The three arrows belong to the page, so AbovePage must know them, but they are not among the
// texts tested for overlap.
constexpr const char* kOptionPieces[] = {"optControls", "optControlsTxt", "optMute",  "chkboxMute", "optFS",
                                         "chkboxFS",    "arrowControls",  "arrowMute", "arrowFS"};
constexpr const char* kHelpPieces[] = {"HowLock1", "HowLock2", "HowLock3"};

// The hub's ground line: the bottom of its lowest floor (the platforms at y -280, 26 units high).
constexpr float kHubGroundY = -293.0f;
// SkyBelowGround takes the depth of the ground line from a floor of this name.
constexpr const char* kHubLowestFloor = "LargePlatform1";
// Pixels of other pictures' edges that happen to be dark blue: far fewer than a band of sky.
constexpr double kMostSkyBelowGround = 0.002;
// On the scale of Contrast, where 1 is no difference and 21 is white against black.
constexpr double kLeastCaptionContrast = 4.5;
// While one of these is shown, the checks that read the hub's ground and captions from the picture
// are skipped, since the page may cover them.
constexpr const char* kHubPages[] = {"OptionsPage", "HowPage", "CreditsPage"};
constexpr float kDegrees = 3.14159265f / 180.0f;

std::string Describe(const Box& box) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.0f, %.0f)-(%.0f, %.0f)", box.left, box.bottom, box.right, box.top);
    return text;
}

// Tells only of the object's own flag and opacity. It may still lie outside the view or behind
// something else.
bool Shown(const Ludora::GameObject& object) {
    return object.GetVisible() && object.GetOpacity() > 0.0f;
}

// The heads-up display draws through a perspective whose plane z = 0 maps one unit to one pixel,
// origin at the window's centre.
Box ToWindow(float minX, float minY, float maxX, float maxY, float z, int32_t width, int32_t height) {
    // The angle is an eighth of pi, half of a 45 degree view. For a height of 720 the distance is
    // about 869, so a piece at z 0 keeps its size and one at z -869 is drawn at half of it. z must
    // stay below the distance, where the scale would divide by zero.
    const float distance = static_cast<float>(height / (2.0 * std::tan(0.39269908169872414)));
    const float scale = distance / (distance - z);
    const float cx = static_cast<float>(width) / 2.0f;
    const float cy = static_cast<float>(height) / 2.0f;
    return {cx + minX * scale, cy + minY * scale, cx + maxX * scale, cy + maxY * scale};
}

// A world box's extent in x and y, and its middle depth.
void Extent(const Math::Box& box, float& minX, float& minY, float& maxX, float& maxY, float& z) {
    // Starts inside out, so that the first corner replaces all four values.
    minX = minY = FLT_MAX;
    maxX = maxY = -FLT_MAX;
    for (const Math::Vector3D& corner : box.corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    z = box.centre.z;
}

// False when the sprite has no engine sprite; out is then left as it was.
bool WorldBox(Ludora::Sprite& sprite, Box& out) {
    const Engine::SpritePtr& node = sprite.GetEngineSprite();
    if (!node) return false;
    Math::Box box;
    node->GetWorldBoundingVolume(box);
    float z = 0.0f;
    Extent(box, out.left, out.bottom, out.right, out.top, z);
    return true;
}

// Elements 12, 13 and 14 of a world matrix hold the position, so this is the depth after all
// parents have been applied.
float WorldZ(const Ludora::GameObject& object) {
    return object.GetNode()->GetWorldMatrix()[14];
}

Ludora::GameObjectList ObjectsOf(const Ludora::Level& level) {
    Ludora::GameObjectList objects;
    level.GetGameObjects(objects);
    return objects;
}

// Where a world point at depth z lands in the window (origin at the bottom left, y up), through the
// level's camera, which looks straight down its z axis.
bool WorldToWindow(const Ludora::Level& level, float x, float y, float z, int32_t width, int32_t height, float& outX,
                   float& outY) {
    const Ludora::Viewport* view = level.GetViewport(0);
    const Ludora::Camera* camera = view ? view->GetCamera() : nullptr;
    // A window without height would leave no scale to work with.
    if (!camera || height <= 0) return false;
    const Math::Matrix4& eye = camera->GetNode()->GetWorldMatrix();
    // Half the height of the world seen at depth z. The camera's angle is in degrees and spans the
    // full height of the view.
    const float halfHeight = (eye[14] - z) * std::tan(camera->GetFOV() * 0.5f * kDegrees);
    // Zero or less means that the point is level with the camera or behind it. Written as a
    // negation so that a NaN is turned away too.
    if (!(halfHeight > 0.0f)) return false;
    // Window pixels for one world unit. With the camera 500 in front of the point and a 90 degree
    // view, half the height is 500 units; in a window 720 high that gives 0.72, so a point 100
    // units right of the camera lands 72 pixels right of the centre.
    const float pixels = static_cast<float>(height) / 2.0f / halfHeight;
    outX = static_cast<float>(width) / 2.0f + (x - eye[12]) * pixels;
    outY = static_cast<float>(height) / 2.0f + (y - eye[13]) * pixels;
    return true;
}

// The night sky's colours: dark, with blue well above red and green. Earth, wood and stone are not.
bool IsNightSky(const uint8_t* rgb) {
    // For example (20, 30, 60) is sky, since 60 reaches both 34 and 38, while (60, 50, 40) is not
    // and a bright (100, 150, 235) fails the upper limit.
    const int r = rgb[0], g = rgb[1], b = rgb[2];
    return b <= 150 && b >= r + 14 && b >= g + 8;
}

// The relative luminance of an sRGB pixel (0 black to 1 white).
double Luminance(const uint8_t* rgb) {
    // The bytes are made linear before they are weighted: a grey of 128 has a luminance of about
    // 0.22, not 0.5.
    const auto linear = [](uint8_t c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(rgb[0]) + 0.7152 * linear(rgb[1]) + 0.0722 * linear(rgb[2]);
}

// The arguments may come in either order. The 0.05 keeps black from dividing by zero and bounds
// the result: white on black is 1.05 / 0.05 = 21.
double Contrast(double lighter, double darker) {
    return (std::max(lighter, darker) + 0.05) / (std::min(lighter, darker) + 0.05);
}

// A page that is not found counts as not shown.
bool HubPageShown() {
    for (const char* page : kHubPages) {
        const Ludora::GameObject* shown = FindObject<Ludora::GameObject>(page);
        if (shown && Shown(*shown)) return true;
    }
    return false;
}

}  // namespace

// Boxes that only share an edge do not overlap: one ending at 100 and one starting at 100 are
// apart.
bool Overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

// Counts exact matches only, so a pixel one step off in one channel is not counted.
double ShareOfColour(const ScreenTour::Picture& picture, const Math::Color& colour) {
    const size_t pixels = picture.rgb.size() / 3;
    if (pixels == 0) return 0.0;
    // Rounds to the nearest byte, so 0.5 becomes 128. The clamp comes first because a value
    // outside 0 to 1 would not fit a byte.
    const auto channel = [](float c) { return static_cast<uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
    const uint8_t r = channel(colour.r), g = channel(colour.g), b = channel(colour.b);
    size_t same = 0;
    for (size_t i = 0; i < picture.rgb.size(); i += 3)
        if (picture.rgb[i] == r && picture.rgb[i + 1] == g && picture.rgb[i + 2] == b) ++same;
    return static_cast<double>(same) / static_cast<double>(pixels);
}

// Gives the object's box in window pixels. False means that there is nothing to measure, as for a
// text without font or letters or an object that is neither text nor sprite, and callers pass over
// it.
bool HudBox(Ludora::GameObject& object, int32_t width, int32_t height, Box& out) {
    if (auto* text = dynamic_cast<Ludora::Text*>(&object)) {
        const Engine::TextPtr& node = text->GetTextNode();
        if (!node || !node->GetFont() || node->GetText().empty()) return false;
        float minX, minY, maxX, maxY;
        // Layout measures in the text's own units; the world matrix then moves and scales the two
        // opposite corners, which are enough while the text is not rotated.
        node->Layout(minX, minY, maxX, maxY);
        const Math::Matrix4& world = object.GetNode()->GetWorldMatrix();
        const Math::Vector3D low = world * Math::Vector3D(minX, minY, 0.0f);
        const Math::Vector3D high = world * Math::Vector3D(maxX, maxY, 0.0f);
        // Sorted again after the transform, because a negative scale swaps the corners.
        out = ToWindow(std::min(low.x, high.x), std::min(low.y, high.y), std::max(low.x, high.x),
                       std::max(low.y, high.y), low.z, width, height);
        return true;
    }
    if (auto* sprite = dynamic_cast<Ludora::Sprite*>(&object)) {
        const Engine::SpritePtr& node = sprite->GetEngineSprite();
        if (!node) return false;
        Math::Box box;
        node->GetWorldBoundingVolume(box);
        float minX, minY, maxX, maxY, z;
        Extent(box, minX, minY, maxX, maxY, z);
        out = ToWindow(minX, minY, maxX, maxY, z, width, height);
        return true;
    }
    return false;
}

// Goes back to the rows the level was built from and reports the shown texts that still read as
// their row does, which means that nothing has filled them in.
std::vector<std::string> Placeholders(const Ludora::Level& level, unsigned levelIndex) {
    std::vector<std::string> found;
    const std::span<const LevelPlan> plans = GameLevels();
    // An index beyond the table gives no faults, not an error.
    if (levelIndex >= plans.size()) return found;
    for (const LayerContent* content : plans[levelIndex].content) {
        if (!content) continue;
        for (const ObjectRow& row : content->rows) {
            if (row.form != BuilderForm::D || !row.text[0]) continue;
            if (std::find(std::begin(kShownAsBuilt), std::end(kShownAsBuilt), row.name) != std::end(kShownAsBuilt))
                continue;
            Ludora::GameObjectList named;
            level.GetGameObjectsByName(row.name, named);
            // Several objects can share a row's name, and each one that still shows the built text
            // is reported.
            for (const Ludora::GameObjectPtr& object : named) {
                const auto* text = dynamic_cast<const Ludora::Text*>(object.Get());
                if (text && Shown(*text) && text->GetText() == row.text)
                    found.push_back(std::string(row.name) + " shows \"" + row.text + "\"");
            }
        }
    }
    return found;
}

// A text that sticks out by a fraction of a pixel is reported; one that just touches the window's
// edge is not.
std::vector<std::string> HudTextsOutside(const Ludora::Level& level, int32_t width, int32_t height) {
    std::vector<std::string> found;
    const Box window{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
    for (const Ludora::GameObjectPtr& object : ObjectsOf(level)) {
        auto* text = dynamic_cast<Ludora::Text*>(object.Get());
        if (!text || !text->IsHUDObject() || !Shown(*text)) continue;
        Box box;
        if (!HudBox(*text, width, height, box)) continue;
        if (box.left < window.left || box.bottom < window.bottom || box.right > window.right || box.top > window.top)
            found.push_back(std::string(text->GetName().c_str()) + " \"" + text->GetText().c_str() + "\" at " +
                            Describe(box));
    }
    return found;
}

// Names that are missing, hidden or without a box drop out first, so a screen that shows only some
// of its texts is compared on those alone.
std::vector<std::string> Overlapping(std::span<const char* const> names, int32_t width, int32_t height) {
    struct Placed {
        const char* name;
        Box box;
    };
    std::vector<Placed> placed;
    for (const char* name : names) {
        Ludora::GameObject* object = FindObject<Ludora::GameObject>(name);
        Box box;
        if (object && Shown(*object) && HudBox(*object, width, height, box)) placed.push_back({name, box});
    }
    std::vector<std::string> found;
    // Takes each pair once: the eleven texts of the score screen make at most 55 pairs.
    for (size_t i = 0; i < placed.size(); ++i)
        for (size_t j = i + 1; j < placed.size(); ++j)
            if (Overlap(placed[i].box, placed[j].box))
                found.push_back(std::string(placed[i].name) + " " + Describe(placed[i].box) + " on " + placed[j].name +
                                " " + Describe(placed[j].box));
    return found;
}

// Checks the page from both sides: display objects that show through it though they are not its
// own, and its own pieces that have slipped behind it.
std::vector<std::string> AbovePage(const Ludora::Level& level, const char* page, std::span<const char* const> pieces) {
    std::vector<std::string> found;
    const Ludora::GameObject* shown = FindObject<Ludora::GameObject>(page);
    // Without a shown page there is no depth to compare with, so this is the only fault returned.
    if (!shown || !Shown(*shown)) return {std::string(page) + " is not shown"};
    const float z = WorldZ(*shown);
    for (const Ludora::GameObjectPtr& object : ObjectsOf(level)) {
        // A larger z is nearer. A foreign object at exactly the page's depth is still tested,
        // while a piece at that depth does not count as under the page.
        if (object.Get() == shown || !Shown(*object) || WorldZ(*object) < z) continue;
        const auto* text = dynamic_cast<const Ludora::Text*>(object.Get());
        const auto* sprite = dynamic_cast<const Ludora::Sprite*>(object.Get());
        // A sprite is asked whether it belongs to the display only once it has its engine sprite.
        const bool hud =
            (text && text->IsHUDObject()) || (sprite && sprite->GetEngineSprite() && sprite->IsHUDObject());
        if (!hud) continue;
        const std::string name = object->GetName().c_str();
        if (std::find(pieces.begin(), pieces.end(), name) == pieces.end())
            found.push_back(name + " over " + page);
    }
    for (const char* name : pieces) {
        const Ludora::GameObject* piece = FindObject<Ludora::GameObject>(name);
        if (piece && Shown(*piece) && WorldZ(*piece) < z) found.push_back(std::string(name) + " under " + page);
    }
    return found;
}

// Measures in world units how much of the camera's view the backdrop leaves bare on each side and
// between its pictures.
std::vector<Gap> BackdropGaps(const Ludora::Level& level, int32_t width, int32_t height) {
    const Ludora::Viewport* view = level.GetViewport(0);
    const Ludora::Camera* camera = view ? view->GetCamera() : nullptr;
    if (!camera || height <= 0) return {};
    const Math::Matrix4& eye = camera->GetNode()->GetWorldMatrix();
    // The backdrop's pictures by depth; levels keep a row of copies at one depth.
    std::vector<Box> pictures;
    float depth = 0.0f;
    for (const Ludora::GameObjectPtr& object : ObjectsOf(level)) {
        auto* sprite = dynamic_cast<Ludora::Sprite*>(object.Get());
        if (!sprite || sprite->IsHUDObject() || !Shown(*sprite) || sprite->GetZOrder() > kBackdropZ) continue;
        Box box;
        if (!WorldBox(*sprite, box)) continue;
        pictures.push_back(box);
        // The last picture found sets the depth for all of them, so pictures at different depths
        // would be measured against the wrong view.
        depth = WorldZ(*sprite);
    }
    // A level without backdrop pictures has no gaps to report.
    if (pictures.empty()) return {};
    // The size of the view at the backdrop's depth, not at the playfield's, since the view widens
    // with distance.
    const float halfHeight =
        (eye[14] - depth) * std::tan(camera->GetFOV() * 0.5f * 3.14159265f / 180.0f);
    const float halfWidth = halfHeight * static_cast<float>(width) / static_cast<float>(height);
    const Box seen{eye[12] - halfWidth, eye[13] - halfHeight, eye[12] + halfWidth, eye[13] + halfHeight};
    // The pictures that span the view's height, joined left to right from the view's left edge.
    std::sort(pictures.begin(), pictures.end(), [](const Box& a, const Box& b) { return a.left < b.left; });
    std::vector<Gap> gaps;
    // bottom and top close in to the strip that every picture in view covers: one picture that is
    // too short is enough for a gap there. reached is how far right the row is joined up.
    float bottom = -FLT_MAX, top = FLT_MAX, reached = seen.left;
    bool started = false;
    for (const Box& picture : pictures) {
        // Pictures wholly left or right of the view must not narrow that strip.
        if (picture.right <= seen.left || picture.left >= seen.right) continue;
        bottom = std::max(bottom, picture.bottom);
        top = std::min(top, picture.top);
        if (!started) {
            if (picture.left > seen.left) gaps.push_back({"left", picture.left - seen.left});
            started = true;
        } else if (picture.left > reached + 1.0f) {
            gaps.push_back({"between", picture.left - reached});
        }
        // The maximum matters when a picture ends inside an earlier one. In a view from 0 to 1000,
        // pictures over 0 to 400 and 410 to 900 give a gap of 10 between them and one of 100 at
        // the right.
        reached = std::max(reached, picture.right);
    }
    // There are pictures, but none reaches into the view, so the gap is the view's whole width.
    if (!started) return {{"everywhere", seen.right - seen.left}};
    if (reached < seen.right) gaps.push_back({"right", seen.right - reached});
    if (bottom > seen.bottom) gaps.push_back({"bottom", bottom - seen.bottom});
    if (top < seen.top) gaps.push_back({"top", seen.top - top});
    return gaps;
}

// Counts the pixels coloured like the night sky in the part of the picture below the hub's ground
// line.
std::vector<std::string> SkyBelowGround(const Ludora::Level& hub, const ScreenTour::Picture& picture) {
    if (HubPageShown()) return {};
    Ludora::GameObjectList floors;
    hub.GetGameObjectsByName(kHubLowestFloor, floors);
    if (floors.empty()) return {"the hub's lowest floor is missing"};
    float x = 0.0f, line = 0.0f;
    // Only the height of the projected point is used; its x of 0 is arbitrary.
    if (!WorldToWindow(hub, 0.0f, kHubGroundY, WorldZ(*floors.front()), picture.width, picture.height, x, line))
        return {};
    // The picture's rows run from the bottom up, so this many rows from its start lie below the
    // line. A line above the window takes in the whole picture, one below it leaves nothing to
    // check.
    const int32_t rows = std::clamp(static_cast<int32_t>(std::floor(line)), 0, picture.height);
    // The size is tested before the loop, which indexes the pixels directly.
    if (rows == 0 || picture.rgb.size() < static_cast<size_t>(picture.width) * picture.height * 3) return {};
    size_t sky = 0;
    for (size_t i = 0; i < static_cast<size_t>(rows) * picture.width * 3; i += 3) sky += IsNightSky(&picture.rgb[i]);
    const double share = static_cast<double>(sky) / (static_cast<double>(rows) * picture.width);
    // With 100 rows of 1280 pixels, 256 sky pixels still pass and 257 do not.
    if (share <= kMostSkyBelowGround) return {};
    char text[128];
    std::snprintf(text, sizeof text, "%.1f%% of the %d rows under the lowest floor show the night sky", share * 100.0,
                  rows);
    return {text};
}

// Estimates how well bright letters stand out without knowing their shape: the median luminance
// stands for the wall and the 97th percentile for the letters. That holds while the letters fill
// less than half of the box but more than about 3% of it. The picture must hold three bytes for
// each of its pixels.
double ContrastIn(const ScreenTour::Picture& picture, const Box& box) {
    std::vector<double> light;
    // The box is cut to the picture, so that the index below stays inside it.
    const int32_t left = std::max(0, static_cast<int32_t>(box.left));
    const int32_t right = std::min(picture.width, static_cast<int32_t>(box.right));
    const int32_t bottom = std::max(0, static_cast<int32_t>(box.bottom));
    const int32_t top = std::min(picture.height, static_cast<int32_t>(box.top));
    for (int32_t y = bottom; y < top; ++y)
        for (int32_t x = left; x < right; ++x)
            light.push_back(Luminance(&picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3]));
    // Too few pixels to judge count as no contrast at all, which CaptionContrast reports as a
    // fault.
    if (light.size() < 20) return 1.0;
    std::sort(light.begin(), light.end());
    // Among 1000 sorted values 0.97 picks index 969 and 0.5 picks index 499.
    const auto at = [&light](double share) { return light[static_cast<size_t>(share * (light.size() - 1))]; };
    return Contrast(at(0.97), at(0.5));
}

std::vector<std::string> CaptionContrast(const Ludora::Level& hub, const ScreenTour::Picture& picture) {
    std::vector<std::string> found;
    if (HubPageShown()) return found;
    for (int32_t day = 1; day <= 7; ++day) {
        const std::string number = std::to_string(day);
        auto* caption = FindObject<Ludora::Sprite>(("Day" + number).c_str());
        const auto* light = FindObject<Ludora::Sprite>(("Light" + number).c_str());
        // A caption that is still fading is left out, since its contrast is not yet the final one.
        if (!caption || !Shown(*caption) || caption->GetOpacity() < 0.99f) continue;
        if (light && Shown(*light) && light->GetOpacity() > 0.05f) continue;  // a locked room, dark by design
        Box world, box;
        if (!WorldBox(*caption, world)) continue;
        const float z = WorldZ(*caption);
        // Both corners are projected at the caption's own depth, which gives its box in the
        // picture's pixels.
        if (!WorldToWindow(hub, world.left, world.bottom, z, picture.width, picture.height, box.left, box.bottom) ||
            !WorldToWindow(hub, world.right, world.top, z, picture.width, picture.height, box.right, box.top))
            continue;
        if (box.left < 0.0f || box.bottom < 0.0f || box.right > static_cast<float>(picture.width) ||
            box.top > static_cast<float>(picture.height))
            continue;  // partly out of the view
        const double ratio = ContrastIn(picture, box);
        if (ratio < kLeastCaptionContrast) {
            char text[96];
            std::snprintf(text, sizeof text, "Day%d's caption reads at %.1f : 1 against its wall at ", day, ratio);
            found.push_back(text + Describe(box));
        }
    }
    return found;
}

// The list starts with the clear colour, then the checks made on every screen, then those that
// depend on the shot's name or on the hub.
std::vector<std::string> ScreenFaults(const Ludora::Level& level, unsigned levelIndex, const ScreenTour::Shot& shot) {
    // The checks below need the picture's size or pixels, so nothing else is tried.
    if (!shot.picture) return {"no picture"};
    const ScreenTour::Picture& picture = *shot.picture;
    std::vector<std::string> found;
    // Puts the kind of check before each line, so that lines from different checks can be told
    // apart.
    const auto add = [&found](const char* what, const std::vector<std::string>& faults) {
        for (const std::string& fault : faults) found.push_back(std::string(what) + ": " + fault);
    };
    if (const Ludora::Viewport* view = level.GetViewport(0)) {
        const double clear = ShareOfColour(picture, view->GetClearColor());
        if (clear >= kMostClearColour) {
            char text[64];
            std::snprintf(text, sizeof text, "the clear colour covers %.1f%%", clear * 100.0);
            found.push_back(text);
        }
    }
    add("placeholder", Placeholders(level, levelIndex));
    add("outside the window", HudTextsOutside(level, picture.width, picture.height));
    // Finds the part anywhere in the name, so numbered shots match too, whereas the options checks
    // want the name to end in "-options".
    const auto named = [&shot](std::string_view part) { return shot.name.find(part) != std::string::npos; };
    if (named("-score")) add("overlap", Overlapping(kScoreScreenTexts, picture.width, picture.height));
    if (shot.name.ends_with("-options")) {
        add("overlap", Overlapping(kOptionTexts, picture.width, picture.height));
        add("through the page", AbovePage(level, "OptionsPage", kOptionPieces));
    }
    if (named("-help-0")) add("through the page", AbovePage(level, "HowPage", kHelpPieces));
    if (levelIndex == kHubIndex) {
        add("bed", BedFaults(level));
        add("ground", SkyBelowGround(level, picture));
        add("caption", CaptionContrast(level, picture));
    }
    return found;
}

// Checks for each of the seven days that its bed is shown, drawn in front of its room, inside the
// room's box and standing on a floor.
std::vector<std::string> BedFaults(const Ludora::Level& hub) {
    std::vector<std::string> found;
    Ludora::GameObjectList floors;
    // Platforms of all three names are gathered once, since any of them may lie under a bed.
    for (const char* name : {"LargePlatform", "LargePlatform1", "SmallPlatform"}) {
        Ludora::GameObjectList named;
        hub.GetGameObjectsByName(name, named);
        floors.insert(floors.end(), named.begin(), named.end());
    }
    for (int32_t day = 1; day <= 7; ++day) {
        const std::string number = std::to_string(day);
        const std::string bedName = "Day" + number + "Bed";
        auto* bed = FindObject<DisplayText>(bedName.c_str());
        auto* room = FindObject<DisplayText>(("Day" + number + "BG").c_str());
        auto* caption = FindObject<Ludora::Sprite>(("Day" + number).c_str());
        // One line covers all three, and the checks below can then use the pointers without
        // testing them.
        if (!bed || !room || !caption) {
            found.push_back(bedName + ": its bed, room or caption is missing");
            continue;
        }
        if (!bed->GetVisible() || bed->GetOpacity() < 1.0f) found.push_back(bedName + " is not shown");
        // Equal depths are a fault too, as the order would then not be settled by depth.
        if (!(WorldZ(*bed) > WorldZ(*room))) found.push_back(bedName + " is not drawn over its room");
        if (!(WorldZ(*caption) > WorldZ(*room))) found.push_back(bedName + "'s caption is not drawn over its room");
        Box bedBox, roomBox;
        if (!WorldBox(*bed, bedBox) || !WorldBox(*room, roomBox)) continue;
        if (bedBox.left < roomBox.left || bedBox.right > roomBox.right || bedBox.bottom < roomBox.bottom ||
            bedBox.top > roomBox.top)
            found.push_back(bedName + " " + Describe(bedBox) + " reaches out of its room " + Describe(roomBox));
        // The floor: the highest platform top under the bed's middle that is no higher than the bed's top.
        const float middle = (bedBox.left + bedBox.right) / 2.0f;
        // Stays this low when no platform lies under the bed's middle, and the distance below is
        // then large enough to be reported.
        float floor = -FLT_MAX;
        for (const Ludora::GameObjectPtr& object : floors) {
            auto* platform = dynamic_cast<Ludora::Sprite*>(object.Get());
            Box box;
            if (!platform || !WorldBox(*platform, box) || middle < box.left || middle > box.right) continue;
            // Compared with the bed's top and not its bottom, so that a bed sunk into its floor
            // still finds that floor. A bed from 96 to 130 over a floor at 100 is reported as 4
            // off; one from 97 is 3 off and passes.
            if (box.top <= bedBox.top && box.top > floor) floor = box.top;
        }
        if (std::fabs(bedBox.bottom - floor) > kFloorSlack) {
            char text[96];
            std::snprintf(text, sizeof text, " stands at %.0f, its floor at %.0f", bedBox.bottom, floor);
            found.push_back(bedName + text);
        }
    }
    return found;
}

}  // namespace WendleTesting::ScreenChecks
