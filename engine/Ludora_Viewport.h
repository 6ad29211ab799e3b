#pragma once
// Ludora::Viewport: a rectangle of the window that draws the scene through a camera, with a clear
// colour and an optional background picture. A level draws its viewports in order every frame.

#include <cstdint>

#include "core/Core_File.h"
#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "math/Math_Color.h"
#include "math/Math_Vector2D.h"
#include "scene/Engine_Viewport.h"

namespace Ludora {

class Camera;

class Viewport : public Core::Object {
    LUD_CLASS(Viewport)
public:
    // A negative width or height becomes 0.
    Viewport(int32_t x = 0, int32_t y = 0, int32_t width = 800, int32_t height = 600);
    ~Viewport() override;

    void PushToLua(lua_State* state) override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;

    // The viewport keeps the camera alive, and draws nothing once the camera has left its layer.
    void SetCamera(Camera* camera);
    Camera* GetCamera() const;
    void SetClearColor(const Math::Color& color);
    const Math::Color& GetClearColor() const;
    void SetBackground(const Core::String& path);
    const Core::String& GetBackground() const { return m_background; }
    void SetName(const Core::String& name) { m_name = name; }
    const Core::String& GetName() const { return m_name; }

    void Set(int32_t x, int32_t y, int32_t width, int32_t height);
    int32_t GetWidth() const { return m_viewport->GetWidth(); }
    int32_t GetHeight() const { return m_viewport->GetHeight(); }
    Math::Point2D GetPosition() const;
    const Engine::ViewportPtr& GetViewport() const { return m_viewport; }

    // Draws the scene through the camera into this rectangle; nothing without a live camera.
    void Render(float dt);

    // The methods of the script class "Viewport" (arguments from stack position 1 on).
    int ScriptGetWidth(lua_State* state);
    int ScriptGetHeight(lua_State* state);
    int ScriptSet(lua_State* state);
    int ScriptGet(lua_State* state);
    int ScriptSetWidth(lua_State* state);
    int ScriptSetHeight(lua_State* state);
    int ScriptSetPosition(lua_State* state);
    int ScriptSetPositionX(lua_State* state);
    int ScriptSetPositionY(lua_State* state);
    int ScriptGetPosition(lua_State* state);
    int ScriptGetPositionX(lua_State* state);
    int ScriptGetPositionY(lua_State* state);
    int ScriptSetClearColor(lua_State* state);
    int ScriptGetClearColor(lua_State* state);
    int ScriptSetCamera(lua_State* state);
    int ScriptGetCamera(lua_State* state);
    int ScriptSetName(lua_State* state);
    int ScriptGetName(lua_State* state);
    int ScriptSetBackground(lua_State* state);
    int ScriptGetBackground(lua_State* state);

private:
    struct StoredView;
    // The stored fields in stream order, walked by Save and Load (core/Core_StoredFields.h).
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk, StoredView& view);

    Engine::ViewportPtr m_viewport;
    Core::String m_name;
    Core::String m_background;
    Core::SmartPointer<Camera> m_camera;
};

using ViewportPtr = Core::SmartPointer<Viewport>;

}  // namespace Ludora
