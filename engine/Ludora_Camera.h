#pragma once
// Ludora::Camera: a game object carrying a perspective camera node, placed in a layer like any object.
// One camera at a time is the active sound listener: the first one made while none is active, or the
// one made active; the level puts the sound listener at it every frame.

#include "core/Core_File.h"
#include "engine/Ludora_GameObject.h"
#include "math/Math_Frustum.h"
#include "scene/Engine_Camera.h"

namespace Ludora {

class Camera : public GameObject {
    LUD_CLASS(Camera)
public:
    explicit Camera(float fieldOfView = 45.0f);
    Camera(const Camera& other);
    ~Camera() override;

    Camera* Clone() const override;
    void PushToLua(lua_State* state) override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    // Also gives up the sound listener.
    void OnRemoved() override;

    void SetFOV(float degrees);
    float GetFOV() const { return m_fieldOfView; }
    const Engine::CameraPtr& GetCameraNode() const { return m_camera; }
    bool IsCameraRemoved() const { return m_cameraRemoved; }

    static Camera* GetActiveListener() { return s_activeListener; }
    void MakeActiveListener() { s_activeListener = this; }
    bool IsActiveListener() const { return s_activeListener == this; }
    static void SaveActiveListener(Core::File& file);
    static void LoadActiveListener(Core::File& file);

    // The camera's view volume for a viewport of that size.
    void ApplyProjection(Math::Frustum& frustum, int width, int height) const;
    // Flies one process-wide free camera with the keyboard (4 units and 4 degrees per call).
    void UpdateFromKeyboard();

    // The camera's own methods of the script class "Camera" (arguments from stack position 1 on).
    int ScriptSetFOV(lua_State* state);
    int ScriptGetFOV(lua_State* state);
    int ScriptUpdateFromKeyboard(lua_State* state);
    int ScriptMakeActiveListener(lua_State* state);
    int ScriptIsActiveListener(lua_State* state);

private:
    // The stored fields after the game object's, in stream order, walked by Save, Load and the copy
    // constructor (core/Core_StoredFields.h).
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk) {
        return walk(o.m_cameraRemoved) && walk(o.m_fieldOfView);
    }

    Engine::CameraPtr m_camera;
    float m_fieldOfView;
    bool m_cameraRemoved = false;

    static Camera* s_activeListener;
};

using CameraPtr = Core::SmartPointer<Camera>;

}  // namespace Ludora
