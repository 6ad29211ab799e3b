#include "engine/Ludora_Viewport.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_Path.h"
#include "engine/Ludora_Camera.h"
#include "engine/Ludora_Game.h"
#include "engine/Ludora_Level.h"

namespace Ludora {

LUD_REGISTER_CLASS(Viewport, "Ludora::Viewport");

namespace {

int32_t NotNegative(int32_t value) {
    return value < 0 ? 0 : value;
}

}  // namespace

Viewport::Viewport(int32_t x, int32_t y, int32_t width, int32_t height)
    : m_viewport(LUD_NEW Engine::Viewport(x, y, NotNegative(width), NotNegative(height), 0)) {}

Viewport::~Viewport() = default;

void Viewport::PushToLua(lua_State* state) {
    Core::PushObjectToLua(state, this, "Viewport");
}

void Viewport::SetCamera(Camera* camera) {
    m_camera = camera;
}

Camera* Viewport::GetCamera() const {
    return m_camera.Get();
}

void Viewport::SetClearColor(const Math::Color& color) {
    m_viewport->SetClearColor(color);
}

const Math::Color& Viewport::GetClearColor() const {
    return m_viewport->GetClearColor();
}

void Viewport::SetBackground(const Core::String& path) {
    m_background = path;
    m_viewport->SetBackground(path);
}

void Viewport::Set(int32_t x, int32_t y, int32_t width, int32_t height) {
    // The scene's viewport fixes its rectangle when made: a new one takes over colour and picture.
    Engine::ViewportPtr next(LUD_NEW Engine::Viewport(x, y, NotNegative(width), NotNegative(height), 0));
    next->SetClearColor(m_viewport->GetClearColor());
    next->SetBackgroundTexture(m_viewport->GetBackground());
    m_viewport = next;
}

Math::Point2D Viewport::GetPosition() const {
    return Math::Point2D(static_cast<float>(m_viewport->GetX()), static_cast<float>(m_viewport->GetY()));
}

void Viewport::Render(float dt) {
    (void)dt;
    Game* game = Game::GetInstance();
    // A camera that has left its layer no longer belongs to the level being drawn.
    if (!m_camera || m_camera->IsCameraRemoved() || !game || !game->GetSceneGraph()) return;
    game->GetSceneGraph()->Render(m_camera->GetCameraNode(), m_viewport);
}

void Viewport::Save(Core::File& file) {
    Core::WriteString(file, m_name);
    file.WriteObject(m_camera.Get());
    file.WriteValue<int32_t>(m_viewport->GetX());
    file.WriteValue<int32_t>(m_viewport->GetY());
    file.WriteValue<int32_t>(m_viewport->GetWidth());
    file.WriteValue<int32_t>(m_viewport->GetHeight());
    Math::WriteColor(file, m_viewport->GetClearColor());
    Game* game = Game::GetInstance();
    const Core::String levelName = game && game->GetCurrentLevel() ? game->GetCurrentLevel()->GetName() : Core::String();
    Core::WriteString(file, levelName);
    Core::WriteString(file, m_background.empty() ? Core::String() : Core::GetFileName(m_background));
}

void Viewport::Load(Core::File& file) {
    Core::String name;
    Core::ReadString(file, name);
    Core::SmartPointer<Core::Object> object(file.ReadObject());
    int32_t x = 0, y = 0, width = 0, height = 0;
    file.ReadValue(x);
    file.ReadValue(y);
    file.ReadValue(width);
    file.ReadValue(height);
    Math::Color color;
    Math::ReadColor(file, color);
    Core::String levelName, background;
    Core::ReadString(file, levelName);
    Core::ReadString(file, background);
    if (file.Failed()) return;
    m_name = name;
    m_camera = dynamic_cast<Camera*>(object.Get());
    Set(x, y, width, height);
    m_viewport->SetClearColor(color);
    m_background = background;
    // Stored names come from outside: only bare names are resolved, under the level's own folder.
    if (!background.empty() && Core::IsBareName(background.View()) &&
        (levelName.empty() || Core::IsBareName(levelName.View()))) {
        Game* game = Game::GetInstance();
        const Core::String directory = game ? game->GetDirectory() : Core::String();
        SetBackground(directory + "\\Resources\\Viewports Backgrounds\\" + levelName + "\\" + background);
    }
}

}  // namespace Ludora
