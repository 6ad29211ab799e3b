#include "engine/Ludora_Viewport.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_Path.h"
#include "engine/Ludora_Camera.h"
#include "engine/Ludora_Game.h"
#include "engine/Ludora_Level.h"
#include "engine/Ludora_StoredCodec.h"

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

// What the stored form holds beyond the viewport's fields: the rectangle and clear colour of its
// scene viewport, the level it was stored in and its background's bare name.
struct Viewport::StoredView {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    Math::Color clearColor;
    Core::String levelName;
    Core::String background;
};

template <class Self, class Walker>
bool Viewport::WalkStored(Self& o, Walker& walk, StoredView& view) {
    return walk(o.m_name) && walk(o.m_camera) && walk(view.x) && walk(view.y) && walk(view.width) &&
           walk(view.height) && walk(view.clearColor) && walk(view.levelName) && walk(view.background);
}

void Viewport::Save(Core::File& file) {
    Game* game = Game::GetInstance();
    StoredView view{m_viewport->GetX(),
                    m_viewport->GetY(),
                    m_viewport->GetWidth(),
                    m_viewport->GetHeight(),
                    m_viewport->GetClearColor(),
                    game && game->GetCurrentLevel() ? game->GetCurrentLevel()->GetName() : Core::String(),
                    m_background.empty() ? Core::String() : Core::GetFileName(m_background)};
    Core::FieldWriter<StoredCodec> writer(file);
    WalkStored(*this, writer, view);
}

void Viewport::Load(Core::File& file) {
    StoredView view;
    Core::FieldStager<StoredCodec> staged(file);
    if (!WalkStored(*this, staged, view)) return;
    staged.Commit();
    Set(view.x, view.y, view.width, view.height);
    m_viewport->SetClearColor(view.clearColor);
    m_background = view.background;
    // Stored names come from outside: only bare names are resolved, under the level's own folder.
    if (!view.background.empty() && Core::IsBareName(view.background.View()) &&
        (view.levelName.empty() || Core::IsBareName(view.levelName.View()))) {
        Game* game = Game::GetInstance();
        const Core::String directory = game ? game->GetDirectory() : Core::String();
        SetBackground(directory + "\\Resources\\Viewports Backgrounds\\" + view.levelName + "\\" + view.background);
    }
}

}  // namespace Ludora
