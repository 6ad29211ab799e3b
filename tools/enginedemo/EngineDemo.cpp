// A small level run through the engine main: a camera and a viewport, a few objects drawn as circles
// on two layers, the static collision of one layer read from its file. It stops itself after 600
// frames and reports what it ran; any shortfall ends the process with a non-zero code.
#include <cstdio>
#include <cstdlib>

#include "collision/Collision_Engine.h"
#include "core/app/Engine_Main.h"
#include "engine/Ludora_Camera.h"
#include "engine/Ludora_Game.h"
#include "engine/Ludora_GameObject.h"
#include "engine/Ludora_Layer.h"
#include "engine/Ludora_Level.h"
#include "engine/Ludora_LevelFactory.h"
#include "engine/Ludora_Random.h"
#include "engine/Ludora_Viewport.h"
#include "scene/Engine_Circle.h"

namespace {

// The run length, and the shape counts the static collision file has to yield; ~DemoGame compares
// the results with these.
constexpr int kFrames = 600;
constexpr int kExpectedSegments = 3;
constexpr int kExpectedCircles = 2;

// Circles above the ground, turning and drifting.
class Orbiter : public Ludora::GameObject {
public:
    // A local smart pointer holds the circle while it is coloured and until the object's node has
    // it as a child.
    Orbiter(float radius, const Math::Color& color, float speed) : m_speed(speed) {
        Core::SmartPointer<Engine::Circle> circle(LUD_NEW Engine::Circle(radius, 10));
        circle->SetColor(color);
        GetNode()->AddChild(Engine::NodePtr(circle.Get()));
    }
    void Update(float dt) override {
        // One speed drives both motions: at 50, the angle grows by 50 per second and x by 10 (50 *
        // 0.2).
        SetRotationAngle(GetRotationAngle() + m_speed * dt);
        SetPosition(GetPositionX() + m_speed * 0.2f * dt, GetPositionY());
        // Only the right edge needs a wrap, since CreateLevel draws speeds from 30 to 90 and x
        // therefore never falls.
        if (GetPositionX() > 500.0f) SetPositionX(-500.0f);
    }

private:
    float m_speed;
};

class DemoFactory : public Ludora::LevelFactory {
public:
    unsigned GetLevelCount() override { return 1; }
    bool GetLevelIndex(const Core::String& name, unsigned& index) override {
        // Written even when the name does not match, so callers have to go by the return value.
        index = 0;
        return name == "Demo";
    }
    // The index is ignored because there is one level. GetGame() supplies the resolution and
    // directory, so the game has to exist by now.
    Ludora::Level* CreateLevel(unsigned) override {
        Ludora::Game* game = Ludora::GetGame();
        auto* level = LUD_NEW Ludora::Level();
        level->SetName("Demo");
        level->SetClearBackBuffer(true);
        level->SetClearColor(Math::Color(0.1f, 0.1f, 0.2f, 1.0f));
        auto* back = LUD_NEW Ludora::Layer(-100.0f);
        back->SetName("layer1");
        auto* front = LUD_NEW Ludora::Layer(0.0f);
        front->SetName("layer2");
        // The back layer goes in first: OnGameEnd looks up the collision through layer 0.
        level->AddLayer(back);
        level->AddLayer(front);
        // Even numbers go to the back layer and odd ones to the front, three each. With the camera
        // that makes the 7 objects the destructor expects.
        for (int i = 0; i < 6; ++i) {
            // One statement per draw: the order of a call's arguments is the compiler's own.
            const float radius = Ludora::RandomFloat(20.0f, 60.0f);
            const Math::Color color =
                Ludora::RandomColor(Math::Color(0.3f, 0.3f, 0.3f, 1.0f), Math::Color(1.0f, 1.0f, 0.5f, 1.0f));
            const float speed = Ludora::RandomFloat(30.0f, 90.0f);
            auto* orbiter = LUD_NEW Orbiter(radius, color, speed);
            const float x = Ludora::RandomFloat(-500.0f, 500.0f);
            const float y = Ludora::RandomFloat(-200.0f, 250.0f);
            orbiter->SetPosition(x, y);
            (i % 2 ? front : back)->AddGameObject(orbiter);
        }
        auto* camera = LUD_NEW Ludora::Camera(45.0f);
        camera->SetName("camera0");
        camera->SetZOrder(900.0f);
        front->AddGameObject(camera);
        auto* viewport = LUD_NEW Ludora::Viewport(0, 0, game->GetResolutionWidth(), game->GetResolutionHeight());
        viewport->SetCamera(camera);
        viewport->SetClearColor(Math::Color(1.0f, 1.0f, 1.0f, 1.0f));
        level->AddViewport(viewport);
        // A file that gives other than three segments and two circles makes the run fail at its
        // end.
        back->ReadInformation_StaticCollision(game->GetDirectory() + "\\EngineDemo\\enginedemo_layer1.txt");
        return level;
    }
};

class DemoGame : public Ludora::Game {
public:
    using Game::Game;
    void OnGameStart() override { SetTitle("Engine demo"); }
    void OnUpdate(float) override {
        // Exit is asked for at update 599, and the report adds one to reach 600. An extra update
        // would make it 601 and fail the check.
        if (++m_steps >= kFrames - 1) Engine::Application::Exit();
    }
    // Takes the numbers while the level can still be reached; the destructor only prints and
    // compares the stored values.
    void OnGameEnd() override {
        Ludora::Level* level = GetCurrentLevel();
        const Collision2D::CollisionLayer* collision =
            GetCollisionEngine()->GetLayer(level->GetLayer(0)->GetCollisionId());
        // One is taken off what the layer reports, so 4 reported segments count as the expected 3.
        // Without a collision layer both counts are 0, which fails the run.
        m_segments = collision ? collision->GetLineSegmentsNumber() - 1 : 0;
        m_circles = collision ? collision->GetCirclesNumber() - 1 : 0;
        Ludora::GameObjectList objects;
        level->GetGameObjects(objects);
        m_objects = static_cast<int>(objects.size());
    }
    ~DemoGame() override {
        std::printf("enginedemo: %d frames, %d objects, %d static segments, %d static circles\n", m_steps + 1,
                    m_objects, m_segments, m_circles);
        // A destructor has no return value to pass on, so a mismatch ends the process here with
        // code 2, skipping static destructors and atexit handlers.
        if (m_steps + 1 != kFrames || m_segments != kExpectedSegments || m_circles != kExpectedCircles ||
            m_objects != 7)
            std::_Exit(2);
    }

private:
    int m_steps = 0;
    // These three stay 0 if OnGameEnd never runs, and the checks then fail.
    int m_segments = 0;
    int m_circles = 0;
    int m_objects = 0;
};

}  // namespace

// Fills the caller's pointer and returns that same reference; the command line is ignored. At a
// locked 60 frames per second the 600 frames take about ten seconds.
Core::SmartPointer<Engine::Application>& CreateGame(Core::SmartPointer<Engine::Application>& game, const char*) {
    Engine::ApplicationParameters parameters;
    parameters.fullScreen = false;
    auto* demo = LUD_NEW DemoGame(LUD_NEW DemoFactory(), parameters, 0);
    demo->SetDesiredFrameRate(60.0);
    demo->LockFrameRate(true);
    game = demo;
    return game;
}
