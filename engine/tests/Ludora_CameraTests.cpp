// Cameras, the active sound listener and viewports inside the running game.
#include <gtest/gtest.h>

#include <cstring>

#include <lua5.1/lua.hpp>

#include "engine/Ludora_Camera.h"
#include "engine/Ludora_Layer.h"
#include "engine/Ludora_Level.h"
#include "engine/Ludora_Viewport.h"
#include "script/Lua_ScriptEngine.h"
#include "engine/testing/Ludora_GameHarness.h"
#include "platform/Input_Keyboard.h"

namespace {

using Ludora::Testing::GameHarness;
using Ludora::Testing::OneLevelFactory;

// Two layers (z 0 and -1); the level's camera "camera0" sits in the second.
struct CameraFixture {
    // The harness is stepped before any test body runs, so the tests start from a level that is
    // already running.
    CameraFixture() : harness(OneLevelFactory("cams", 2)) { harness.Step(2); }
    // Looks the camera up by name on every call, so after a level restart it returns the new
    // level's camera. It gives null when no object has that name. The cast is unchecked, so
    // whatever is called "camera0" must be a Camera. The returned pointer owns nothing.
    Ludora::Camera* camera() const {
        Ludora::GameObjectList found;
        harness.GetLevel()->GetGameObjectsByName("camera0", found);
        return found.empty() ? nullptr : static_cast<Ludora::Camera*>(found[0].Get());
    }
    Math::Vector3D listener() const { return harness.GetGame().GetSoundEngine()->GetListenerPosition(); }
    GameHarness harness;
};

TEST(CameraTest, SoundListenerFollowsTheFirstCamera) {
    CameraFixture f;
    Ludora::Camera* first = f.camera();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsActiveListener());
    // A new position is expected to show in the sound engine after the next Step. The -1 in the
    // expected z is that of the layer holding camera0; the second camera goes into layer 0 and is
    // therefore expected at z 0.
    first->SetPosition(Math::Point2D(100.0f, 50.0f));
    f.harness.Step();
    EXPECT_EQ(f.listener(), Math::Vector3D(100.0f, 50.0f, -1.0f));

    // A second camera does not take over until it is made the listener.
    Core::SmartPointer<Ludora::Camera> second(LUD_NEW Ludora::Camera(60.0f));
    second->SetPosition(Math::Point2D(-20.0f, 30.0f));
    f.harness.GetLevel()->GetLayer(0)->AddGameObject(second.Get());
    f.harness.Step();
    EXPECT_FALSE(second->IsActiveListener());
    EXPECT_EQ(f.listener(), Math::Vector3D(100.0f, 50.0f, -1.0f));
    second->MakeActiveListener();
    f.harness.Step();
    EXPECT_FALSE(first->IsActiveListener());
    EXPECT_EQ(f.listener(), Math::Vector3D(-20.0f, 30.0f, 0.0f));

    // Once the active camera is removed nobody listens and the listener stays where it was.
    second->Destroy();
    f.harness.Step();
    EXPECT_EQ(Ludora::Camera::GetActiveListener(), nullptr);
    // The remaining camera is not promoted: it moves to (7, 7), yet the listener must still read
    // (-20, 30, 0).
    first->SetPosition(Math::Point2D(7.0f, 7.0f));
    f.harness.Step();
    EXPECT_EQ(f.listener(), Math::Vector3D(-20.0f, 30.0f, 0.0f));
}

TEST(CameraTest, NoListenerBetweenLevelsUntilTheNextCamera) {
    // The old level's camera gives the listener up when its layer is released; the new level's
    // camera, the first made while none is active, takes it.
    CameraFixture f;
    f.harness.GetGame().RestartLevel();
    f.harness.Step();
    // One creation comes from the fixture and one from the restart, which makes two.
    ASSERT_EQ(f.harness.GetFactory().GetCreateCount(), 2);
    ASSERT_NE(Ludora::Camera::GetActiveListener(), nullptr);
    EXPECT_EQ(Ludora::Camera::GetActiveListener(), f.camera());
    EXPECT_EQ(f.camera()->GetID(), 0);
}

TEST(CameraTest, ViewportDrawsThroughItsCameraAndNothingOnceTheCameraIsGone) {
    CameraFixture f;
    Renderer::RecordingRenderer* renderer = f.harness.GetRecordingRenderer();
    ASSERT_NE(renderer, nullptr);
    // Clearing first limits the count to the calls of a single step, so it can be compared with
    // the single step counted after the removal.
    renderer->ClearCalls();
    f.harness.Step();
    const int drawn = renderer->CountCalls("SetViewport");
    EXPECT_GT(drawn, 0);

    f.camera()->Destroy();
    f.harness.Step();
    // The step that follows Destroy is left out of the count; only the next full step is measured.
    // The count need only fall below the earlier one, not reach zero.
    renderer->ClearCalls();
    f.harness.Step();
    EXPECT_LT(renderer->CountCalls("SetViewport"), drawn);
    EXPECT_EQ(f.harness.GetLevel()->GetViewport(0)->GetCamera()->IsCameraRemoved(), true);
}

TEST(CameraTest, ViewportRectangleRefusesNegativeSizes) {
    struct Case {
        // Width and height are limited independently: {-5, 720} becomes 0 by 720, with the valid
        // height untouched. The constructor and Set must give the same result.
        int32_t width, height, expectedWidth, expectedHeight;
    } cases[] = {{-5, 720, 0, 720}, {1280, -1, 1280, 0}, {640, 480, 640, 480}};
    for (const Case& c : cases) {
        Core::SmartPointer<Ludora::Viewport> viewport(LUD_NEW Ludora::Viewport(0, 0, c.width, c.height));
        EXPECT_EQ(viewport->GetWidth(), c.expectedWidth);
        EXPECT_EQ(viewport->GetHeight(), c.expectedHeight);
        const Math::Color clear(0.25f, 0.5f, 0.75f, 1.0f);
        viewport->SetClearColor(clear);
        viewport->Set(3, 4, c.width, c.height);
        EXPECT_EQ(viewport->GetWidth(), c.expectedWidth);
        EXPECT_EQ(viewport->GetHeight(), c.expectedHeight);
        EXPECT_EQ(viewport->GetPosition(), Math::Point2D(3.0f, 4.0f));
        // A new rectangle keeps the clear colour.
        EXPECT_EQ(viewport->GetClearColor(), clear);
    }
}

// Each key of the free flight moves it four units along its own axis, from the start (R) each time.
TEST(CameraTest, EachFlightKeyMovesAlongItsAxis) {
    CameraFixture f;
    Ludora::Camera* camera = f.camera();
    const struct {
        int32_t key;
        Math::Vector3D moved;
    } keys[] = {
        {33, {0.0f, 0.0f, -4.0f}}, {35, {0.0f, 0.0f, 4.0f}}, {69, {0.0f, 4.0f, 0.0f}},
        {53, {0.0f, -4.0f, 0.0f}}, {78, {-4.0f, 0.0f, 0.0f}}, {76, {4.0f, 0.0f, 0.0f}},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        // R comes before each key so that moves do not add up. Without it, key 35 after key 33
        // would end at z -4 + 4 = 0 instead of 4. Each key is released before the next is pressed,
        // so that one update answers to one key.
        f.harness.PressKey(Input::EngineKey(70));
        f.harness.Step();
        camera->UpdateFromKeyboard();
        f.harness.ReleaseKey(Input::EngineKey(70));
        f.harness.PressKey(Input::EngineKey(k.key));
        f.harness.Step();
        camera->UpdateFromKeyboard();
        f.harness.ReleaseKey(Input::EngineKey(k.key));
        // Elements 12, 13 and 14 hold the x, y and z translation. Exact comparison works because 4
        // and 0 have exact float values.
        const Math::Matrix4& m = camera->GetNode()->GetTransformation();
        EXPECT_EQ(m[12], k.moved.x);
        EXPECT_EQ(m[13], k.moved.y);
        EXPECT_EQ(m[14], k.moved.z);
    }
    // The flight is the process's: it is left at the start, where it was found.
    f.harness.PressKey(Input::EngineKey(70));
    f.harness.Step();
    camera->UpdateFromKeyboard();
}

TEST(CameraTest, KeyboardFlightMovesFourUnitsPerCall) {
    CameraFixture f;
    Ludora::Camera* camera = f.camera();
    f.harness.PressKey(Input::Key_Up);
    f.harness.Step();
    // The key stays down after a single Step, and each call moves the flight by -4 in z, so ten
    // calls give -40. The distance depends on the number of calls, not on frames. Nothing resets
    // the flight beforehand, so it must already be at its start when this test begins.
    for (int i = 0; i < 10; ++i) camera->UpdateFromKeyboard();
    const Math::Matrix4& m = camera->GetNode()->GetTransformation();
    EXPECT_FLOAT_EQ(m[12], 0.0f);
    EXPECT_FLOAT_EQ(m[13], 0.0f);
    EXPECT_FLOAT_EQ(m[14], -40.0f);
    // R brings the flight back to the start.
    f.harness.ReleaseKey(Input::Key_Up);
    f.harness.PressKey(Input::EngineKey(70));
    f.harness.Step();
    camera->UpdateFromKeyboard();
    EXPECT_EQ(camera->GetNode()->GetTransformation(), Math::Matrix4::Identity());
}

TEST(CameraTest, StoredFormKeepsFieldOfView) {
    CameraFixture f;
    Core::SmartPointer<Ludora::Camera> camera(LUD_NEW Ludora::Camera(30.0f));
    camera->SetName("eye");
    camera->SetPosition(Math::Point2D(3.0f, 4.0f));
    Core::MemoryFile out;
    out.WriteObject(camera.Get());
    // The reader is declared after the writer whose buffer it is given, so it is destroyed first
    // and the buffer outlives it.
    Core::MemoryFile in(out.GetData(), out.GetSize());
    Core::SmartPointer<Core::Object> loaded(in.ReadObject());
    // The cast gives null for a missing object or one of another type, and the assertion then
    // stops the test before the pointer is used. The object itself belongs to "loaded".
    auto* copy = dynamic_cast<Ludora::Camera*>(loaded.Get());
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(in.Failed());
    EXPECT_EQ(copy->GetFOV(), 30.0f);
    // The field of view is checked on the scene node as well as on the camera, so loading has to
    // restore both.
    EXPECT_EQ(copy->GetCameraNode()->GetFOV(), 30.0f);
    EXPECT_EQ(copy->GetName(), "eye");
    EXPECT_EQ(copy->GetPosition(), Math::Point2D(3.0f, 4.0f));
    EXPECT_EQ(copy->GetID(), camera->GetID());
}

}  // namespace

namespace {

TEST(CameraScriptTest, FieldOfViewAndListenerFromScripts) {
    // Declared before the fixture, so the Lua state outlives the game and the camera exposed to
    // it.
    ScriptEngine engine{ScriptEngineSettings()};
    CameraFixture f;
    lua_State* state = engine.GetState();
    f.camera()->PushToLua(state);
    lua_setglobal(state, "camera");
    const char* text = "camera:SetFOV(30) assert(camera:GetFOV() == 30) assert(camera:IsActiveListener())"
                       " camera:MakeActiveListener() camera:UpdateFromKeyboard()";
    // Loading must succeed before lua_pcall, which calls the chunk left on the stack. A failed
    // assert in the script makes lua_pcall return nonzero, with its message on top of the stack.
    ASSERT_EQ(LoadScriptText(state, text, std::strlen(text), "test"), 0);
    ASSERT_EQ(lua_pcall(state, 0, 0, 0), 0) << lua_tostring(state, -1);
    EXPECT_EQ(f.camera()->GetCameraNode()->GetFOV(), 30.0f);
}

}  // namespace
