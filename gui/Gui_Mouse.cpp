#include "gui/Gui_Mouse.h"

#include "platform/Input_Mouse.h"

namespace GUI {

Math::Point2D GetMousePosition() {
    Input::Mouse* mouse = Input::Mouse::GetInstance();
    if (!mouse) return Math::Point2D();
    int32_t x = 0, y = 0;
    mouse->GetClientPosition(x, y);
    return Math::Point2D(static_cast<float>(x), static_cast<float>(y));
}

void SetMousePosition(const Math::Point2D& point) {
    if (Input::Mouse* mouse = Input::Mouse::GetInstance())
        mouse->SetPosition(static_cast<int32_t>(point.x), static_cast<int32_t>(point.y));
}

}  // namespace GUI
