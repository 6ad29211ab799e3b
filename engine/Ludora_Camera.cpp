/*
 * A game object that carries an engine camera as a child of its node, so moving the node moves the
 * view. Scripts reach it through a method table, whose entries forward to the C++ methods or read
 * the stored state. One static pointer names the active listener, and one static flight state
 * drives whichever camera calls UpdateFromKeyboard. Copying, saving and loading all go through
 * WalkStored, so they agree on the fields.
 */
#include "engine/Ludora_Camera.h"

#include <vector>

#include <lua5.1/lua.hpp>

#include "core/Core_ClassRegistry.h"
#include "script/Lua_ScriptArguments.h"
#include "script/Lua_ScriptClass.h"
#include "engine/Ludora_GameObjectMethods.h"
#include "engine/Ludora_Game.h"
#include "math/Math_Matrix4.h"
#include "math/Math_Quaternion.h"
#include "math/Math_Vector3D.h"
#include "platform/Input_Keyboard.h"

namespace Ludora {

LUD_REGISTER_CLASS(Camera, "Ludora::Camera");

// Not owned here. OnRemoved clears it when the camera it names goes away, so it doesn't dangle.
Camera* Camera::s_activeListener = nullptr;

namespace {

using ScriptArgs::Args, ScriptArgs::Float, ScriptArgs::PushBool, ScriptArgs::PushNumber;

constexpr float kNear = 0.1f;
constexpr float kFar = 10000.0f;

// Engine keys of the free-flying control.
enum FlyKey : int32_t {
    Fly_Left = 32,
    Fly_Up = 33,
    Fly_Right = 34,
    Fly_Down = 35,
    Fly_A = 53,
    Fly_C = 55,
    Fly_Q = 69,
    Fly_R = 70,
    Fly_S = 71,
    Fly_V = 74,
    Fly_W = 75,
    Fly_X = 76,
    Fly_Z = 78,
};

// One position and orientation shared by every camera of the process.
struct FreeFlight {
    Math::Vector3D position{0.0f, 0.0f, 0.0f};
    Math::Quaternion orientation;
};

FreeFlight& Flight() {
    static FreeFlight flight;
    return flight;
}

// Turns a local direction into a unit world axis. Subtracting the transformed origin cancels the
// translation: a matrix that only moves by (5, 0, 0) sends (0, 1, 0) to (5, 1, 0), less (5, 0, 0)
// gives (0, 1, 0) again.
Math::Vector3D Axis(const Math::Matrix4& m, const Math::Vector3D& direction) {
    Math::Vector3D axis = (m * direction) - (m * Math::Vector3D(0.0f, 0.0f, 0.0f));
    axis.Normalize();
    return axis;
}

// Normalizes after each step, since repeated products would let rounding drift the quaternion away
// from unit length.
void Turn(Math::Quaternion& orientation, const Math::Vector3D& axis, float degrees) {
    Math::Quaternion step;
    step.FromAxisAngle(axis, degrees);
    orientation *= step;
    orientation.Normalize();
}

// The table is static because callers get a bare pointer into it, which must stay valid after the
// return.
const ScriptMethod<Camera>* CameraMethodTable() {
    static const std::vector<ScriptMethod<Camera>> table =
        GameObjectMethods::DerivedClassTable<Camera>({
            {"SetFOV", &Camera::ScriptSetFOV},
            {"GetFOV", &Camera::ScriptGetFOV},
            {"UpdateFromKeyboard", &Camera::ScriptUpdateFromKeyboard},
            {"MakeActiveListener", &Camera::ScriptMakeActiveListener},
            {"IsActiveListener", &Camera::ScriptIsActiveListener},
            {"Clone", &Camera::ScriptClone},
        });
    return table.data();
}

ScriptRegistration s_cameraScript([](lua_State* state) {
    RegisterScriptClass(state, "Camera", CameraMethodTable(), {"GameObject"});
});

}  // namespace

// The first camera built while there is no listener becomes the listener; later ones leave it
// alone.
Camera::Camera(float fieldOfView) : m_camera(LUD_NEW Engine::Camera(fieldOfView, kNear, kFar)), m_fieldOfView(fieldOfView) {
    m_node->AddChild(Engine::NodePtr(m_camera.Get()));
    if (!s_activeListener) s_activeListener = this;
}

// The copy gets its own engine camera and never claims the listener role. The clone hook runs
// last, when the fields and the child node are in place.
Camera::Camera(const Camera& other) : GameObject(other), m_camera(other.m_camera->Clone()) {
    Core::CopyWalkedFields(other, *this, [](auto& o, auto& walk) { return WalkStored(o, walk); });
    m_node->AddChild(Engine::NodePtr(m_camera.Get()));
    CallCloneHook(other);
}

Camera::~Camera() {
    // The flag keeps removal from running twice when the camera was already removed before its
    // destruction.
    if (!m_cameraRemoved) Camera::OnRemoved();
}

Camera* Camera::Clone() const {
    return LUD_NEW Camera(*this);
}

void Camera::PushToLua(lua_State* state) {
    Core::PushObjectToLua(state, this, "Camera");
}

void Camera::OnRemoved() {
    if (m_cameraRemoved) return;
    if (s_activeListener == this) s_activeListener = nullptr;
    // Set before the base call, so a nested call would return at once.
    m_cameraRemoved = true;
    GameObject::OnRemoved();
}

// The value is kept twice: m_fieldOfView answers GetFOV, the engine camera uses its own. Change
// both together.
void Camera::SetFOV(float degrees) {
    m_fieldOfView = degrees;
    m_camera->SetFOV(degrees);
}

void Camera::SaveActiveListener(Core::File& file) {
    file.WriteObject(s_activeListener);
}

void Camera::LoadActiveListener(Core::File& file) {
    Core::Object* object = file.ReadObject();
    auto* camera = dynamic_cast<Camera*>(object);
    // A null object passes this test and clears the listener below; an object of another class
    // leaves the current listener as it was.
    if (object && !camera) {
        // Not a camera: nobody else holds it.
        Core::SmartPointer<Core::Object> discard(object);
        return;
    }
    s_activeListener = camera;
}

void Camera::ApplyProjection(Math::Frustum& frustum, int width, int height) const {
    m_camera->ApplyProjection(frustum, width, height);
}

void Camera::UpdateFromKeyboard() {
    Game* game = Game::GetInstance();
    Input::Keyboard* keyboard = game ? game->GetKeyboard() : Input::Keyboard::GetInstance();
    // Without a keyboard the node keeps its last transformation.
    if (!keyboard) return;
    FreeFlight& flight = Flight();
    flight.orientation.Normalize();
    Math::Matrix4 m;
    flight.orientation.ToMatrix(m);
    // All three axes come from the orientation at the start of the call, so the turns below don't
    // affect the direction of this call's moves.
    const Math::Vector3D forward = Axis(m, Math::Vector3D(0.0f, 0.0f, -1.0f));
    const Math::Vector3D right = Axis(m, Math::Vector3D(1.0f, 0.0f, 0.0f));
    const Math::Vector3D up = Axis(m, Math::Vector3D(0.0f, 1.0f, 0.0f));
    const auto held = [keyboard](int32_t key) { return keyboard->IsPressed(key); };

    // Steps are 4 units or 4 degrees per call, not scaled by elapsed time, so speed follows the
    // call rate. Opposite keys held together cancel out for moves.
    if (held(Fly_Up)) flight.position += forward * 4.0f;
    if (held(Fly_Down)) flight.position += forward * -4.0f;
    if (held(Fly_Q)) flight.position += up * 4.0f;
    if (held(Fly_A)) flight.position += up * -4.0f;
    if (held(Fly_Z)) flight.position += right * -4.0f;
    if (held(Fly_X)) flight.position += right * 4.0f;

    if (held(Fly_W)) Turn(flight.orientation, right, -4.0f);
    if (held(Fly_S)) Turn(flight.orientation, right, 4.0f);
    if (held(Fly_Right)) Turn(flight.orientation, up, 4.0f);
    if (held(Fly_Left)) Turn(flight.orientation, up, -4.0f);
    if (held(Fly_V)) Turn(flight.orientation, forward, 4.0f);
    if (held(Fly_C)) Turn(flight.orientation, forward, -4.0f);

    // Comes after the moves and turns, so the reset wins over other held keys. The position is
    // back at the origin in this call, the orientation one call later.
    if (held(Fly_R)) {
        flight.position = Math::Vector3D(0.0f, 0.0f, 0.0f);
        flight.orientation = Math::Quaternion();
    }
    // The turn of this call shows from the next call on: m was taken before it.
    m_node->SetTransformation(
        Math::Matrix4::Translation(flight.position.x, flight.position.y, flight.position.z) * m);
}

int Camera::ScriptSetFOV(lua_State* state) {
    // A call without arguments leaves the field of view unchanged.
    if (Args(state) < 1) return 0;
    SetFOV(Float(state, 1));
    return 0;
}

int Camera::ScriptGetFOV(lua_State* state) { return PushNumber(state, m_fieldOfView); }

int Camera::ScriptUpdateFromKeyboard(lua_State*) {
    UpdateFromKeyboard();
    return 0;
}

int Camera::ScriptMakeActiveListener(lua_State*) {
    MakeActiveListener();
    return 0;
}

int Camera::ScriptIsActiveListener(lua_State* state) { return PushBool(state, IsActiveListener()); }

void Camera::Save(Core::File& file) {
    // The base part goes first, then this class's own fields.
    GameObject::Save(file);
    Core::FieldWriter<StoredCodec> writer(file);
    WalkStored(*this, writer);
}

void Camera::Load(Core::File& file) {
    using Stager = Core::FieldStager<StoredCodec>;
    // The engine camera isn't a stored field here, so it is given the loaded angle, and only when
    // the load succeeded.
    if (LoadStored<Stager>(file, [this](Stager& staged) { return WalkStored(*this, staged); }))
        m_camera->SetFOV(m_fieldOfView);
}

}  // namespace Ludora
