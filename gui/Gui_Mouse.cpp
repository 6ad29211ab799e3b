#include "gui/Gui_Mouse.h"

#include <cstdint>

#include "platform/Input_Mouse.h"

namespace GUI {

Math::Point2D GetMousePosition() {
    Input::Mouse* mouse = Input::Mouse::GetInstance();
    if (!mouse) return Math::Point2D();
    int32_t x = 0, y = 0;
    mouse->GetClientPosition(x, y);
    return Math::Point2D(static_cast<float>(x), static_cast<float>(y));
}

namespace {
// A position can come from a stored form: out-of-range and NaN coordinates must not reach the int.
int32_t ToPixel(float value) {
    if (!(value == value)) return 0;
    if (value <= -2147483648.0f) return INT32_MIN;
    if (value >= 2147483520.0f) return 2147483520;
    return static_cast<int32_t>(value);
}
}  // namespace

void SetMousePosition(const Math::Point2D& point) {
    if (Input::Mouse* mouse = Input::Mouse::GetInstance()) mouse->SetPosition(ToPixel(point.x), ToPixel(point.y));
}

}  // namespace GUI
