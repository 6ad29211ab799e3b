#pragma once
// What a player must never see on a screen of the game, as checks over a drawn frame and the level
// that drew it: the clear colour showing through where no backdrop covers the view, a text still
// holding its table's first text, a heads-up-display text running out of the window, texts of one
// screen lying on each other, a hub bed that is hidden or floats. Each check returns what it found
// wrong, one line per fault, empty when the screen is sound.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/testing/Wendle_ScreenTour.h"
#include "math/Math_Color.h"

namespace Ludora {
class GameObject;
class Level;
}  // namespace Ludora

namespace WendleTesting::ScreenChecks {

// A rectangle in window pixels, origin at the bottom left, y up.
struct Box {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
};
bool Overlap(const Box& a, const Box& b);

// The share (0 to 1) of the picture's pixels that are exactly this colour.
double ShareOfColour(const ScreenTour::Picture& picture, const Math::Color& colour);

// Where a heads-up-display object lies in the window: a text's glyph cells, a sprite's picture.
bool HudBox(Ludora::GameObject& object, int32_t width, int32_t height, Box& out);

// Visible texts that still show the first text their level's table gave them (where the game writes
// the text itself). A value that happens to equal a table's first text reads as one.
std::vector<std::string> Placeholders(const Ludora::Level& level, unsigned levelIndex);

// Visible heads-up-display texts whose glyphs reach beyond the window.
std::vector<std::string> HudTextsOutside(const Ludora::Level& level, int32_t width, int32_t height);

// Pairs of the named heads-up-display objects (those visible) whose boxes overlap.
std::vector<std::string> Overlapping(std::span<const char* const> names, int32_t width, int32_t height);

// Heads-up-display objects visible above the page (a deeper z) that are not one of its own pieces, and
// pieces visible under it.
std::vector<std::string> AbovePage(const Ludora::Level& level, const char* page, std::span<const char* const> pieces);

// The hub's beds: each visible, drawn over its room's picture with its caption, inside the room and
// standing on the floor under it.
std::vector<std::string> BedFaults(const Ludora::Level& hub);

// Where the camera's view, at the depth of the level's backdrop (the world sprites far behind the
// playfield), reaches past the backdrop's pictures, by side: how far, in world units at that depth.
struct Gap {
    const char* side;  // "left", "right", "bottom" or "top"
    float by = 0.0f;
};
std::vector<Gap> BackdropGaps(const Ludora::Level& level, int32_t width, int32_t height);

// The hub stands on ground: the pixels of the view below the bottom of its lowest floor (each column
// under that line) that show the night sky, as a share of that part of the view; one line when the
// share is above what edges of other pictures explain. A page over the hub (options, help, credits)
// hides the hub, so nothing is found then.
std::vector<std::string> SkyBelowGround(const Ludora::Level& hub, const ScreenTour::Picture& picture);

// The contrast ratio (1 to 21) of light words against the ground they stand on, in a window box of the
// picture: its lightest few percent of pixels (the words' fill) against its median (the ground, which
// covers most of a caption's box), by relative luminance. A dark outline around the words does not count.
double ContrastIn(const ScreenTour::Picture& picture, const Box& box);

// The hub's room captions that are shown in full over a lit room: each must read against what lies
// behind it (a contrast ratio of at least 4.5 between its words and its ground).
std::vector<std::string> CaptionContrast(const Ludora::Level& hub, const ScreenTour::Picture& picture);

// Every check above that applies to the tour's screen, by what the shot's name says it shows: the clear
// colour (under 1%), placeholders and texts outside the window everywhere, overlapping texts on score
// screens and the options page, what lies through a page, the beds, the ground and the captions in the hub.
std::vector<std::string> ScreenFaults(const Ludora::Level& level, unsigned levelIndex, const ScreenTour::Shot& shot);

}  // namespace WendleTesting::ScreenChecks
