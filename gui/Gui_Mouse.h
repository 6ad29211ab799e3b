#pragma once
// The GUI's mouse: the application mouse's client position as floats, y counted from the bottom.

#include "math/Math_Vector2D.h"

namespace GUI {

// (0, 0) while there is no mouse.
Math::Point2D GetMousePosition();
// Moves the mouse to the point truncated to integers.
void SetMousePosition(const Math::Point2D& point);

}  // namespace GUI
