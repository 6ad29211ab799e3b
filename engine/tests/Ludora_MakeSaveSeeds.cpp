// Writes seeds of the save-game fuzz target: saves of a furnished game (a level sound and a jukebox
// track playing, a HUD form open, a level script with its managed object), one of them with objects
// riding on each other, and one of a level holding each drawable object of the engine with its
// settings away from their defaults. Usage: lud_make_save_seeds <fuzz/corpus folder> (under a display).
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "collision/Collision_Actor.h"
#include "collision/Collision_DynamicObject.h"
#include "core/testing/Core_StoredForm.h"
#include "core/Core_File.h"
#include "engine/Ludora_Circle.h"
#include "engine/Ludora_GameObject.h"
#include "engine/Ludora_Layer.h"
#include "engine/Ludora_Level.h"
#include "engine/Ludora_Line.h"
#include "engine/Ludora_ParticleSystem.h"
#include "engine/Ludora_Sprite.h"
#include "engine/Ludora_Text.h"
#include "engine/tests/Ludora_FurnishedGame.h"
#include "platform/PAL_FileSystem.h"

namespace {

bool Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool WriteFurnished(const std::string& folder) {
    Ludora::Testing::FurnishedGame game;
    game.Harness().Step(3);
    bool written = Write(folder + "furnished", game.Store());

    Ludora::Layer* layer = game.GetGame().GetCurrentLevel()->GetLayer(0);
    Ludora::GameObject* riders[3];
    for (Ludora::GameObject*& rider : riders) {
        rider = LUD_NEW Ludora::GameObject();
        layer->AddGameObject(rider);
    }
    riders[0]->Mount(riders[1]);
    riders[1]->Mount(riders[2]);
    game.Harness().Step();
    return Write(folder + "furnished-mounts", game.Store()) && written;
}

// A collision actor of one animation and one frame: two segments and a circle.
Collision2D::CollisionActor* MakeActor() {
    auto* frame = LUD_NEW Collision2D::CollisionFrame();
    frame->SetBoundingRectangle(Collision2D::LudRect(12.0f, -10.0f, 10.0f, -12.0f), true);
    frame->AddLineSegment(Math::Point2D(-10.0f, -12.0f), Math::Point2D(10.0f, -12.0f), 3, true);
    frame->AddLineSegment(Math::Point2D(10.0f, -12.0f), Math::Point2D(10.0f, 12.0f), 4, true);
    frame->AddCircle(Math::Point2D(0.0f, 4.0f), 6.0f, 5, true);
    auto* animation = LUD_NEW Collision2D::CollisionAnimation();
    animation->AddCollisionFrame(frame);
    auto* actor = LUD_NEW Collision2D::CollisionActor();
    actor->AddCollisionAnimation(animation);
    return actor;
}

// A sprite of two animations that shows its collision shapes and bounding rectangle.
Ludora::Sprite* MakeSprite(Ludora::Game& game, Ludora::Layer& layer) {
    const Core::String folder = PAL::GetDirectory() + "\\Resources\\Animations\\";
    Ludora::SpriteAnimationPtr walk(LUD_NEW Ludora::SpriteAnimation(folder + "Arrow.png", 2, 1, {0.1f, 0.2f}));
    Ludora::SpriteAnimationPtr jump(LUD_NEW Ludora::SpriteAnimation(folder + "AnyKey.png", 1, 2, {0.3f, 0.4f}));
    walk->SetName("walk");
    jump->SetName("jump");
    auto* sprite = LUD_NEW Ludora::Sprite({walk, jump});
    sprite->SetName("sprite");
    sprite->SetPosition(120.0f, 80.0f);
    sprite->SetLoop(false);
    sprite->SetAnimationSpeed(2.5f);
    sprite->Play(true);
    sprite->SetCurrentAnimationIndex(1, true);
    sprite->SetCurrentFrameIndex(1, true);
    sprite->SetFlipHorizontal(true);
    sprite->SetCollisionActorIndex(0);
    sprite->SetCollisionDataColor(Math::Color(1.0f, 0.5f, 0.25f, 0.75f));
    sprite->SetBoundingRectangleColor(Math::Color(0.0f, 1.0f, 0.0f, 1.0f));
    sprite->SetVisibleCollisionData(true);
    sprite->SetVisibleBoundingRectangle(true);
    layer.AddGameObject(sprite);
    game.AddCollisionAssets(MakeActor());
    sprite->AddCollision(LUD_NEW Collision2D::DynamicObject(), layer.GetCollisionId());
    sprite->GetCollisionObject()->AddCollisionData(game.GetCollisionAssets()[0], 1, 1);
    return sprite;
}

Ludora::ParticleSystem* MakeParticles() {
    auto* system = LUD_NEW Ludora::ParticleSystem(
        PAL::GetDirectory() + "\\Resources\\ParticleSystems\\Particle_Texture.png", 5, 24.0f,
        Math::Vector2D(0.5f, -3.0f));
    system->SetName("particles");
    system->SetPosition(-40.0f, 30.0f);
    system->SetSrcBlendFactor(2);
    system->SetDstBlendFactor(3);
    system->SetUseLocalCoordinates(false);
    system->SetEmitter(LUD_NEW Ludora::DiskEmitter(Math::Point2D(2.0f, 3.0f), 7.0f));
    system->SetEmissionRate(4.0f, 9.0f);
    system->SetRecycleParticles(false);
    system->SetDestroyIfNotRecycling(false);
    system->SetParticleStartingColor(Math::Color(1.0f, 0.0f, 0.0f, 1.0f), Math::Color(0.0f, 1.0f, 0.0f, 0.5f));
    system->SetParticleEndingColor(Math::Color(0.0f, 0.0f, 1.0f, 0.25f), Math::Color(1.0f, 1.0f, 0.0f, 0.0f));
    system->SetParticleLifeTime(0.5f, 2.0f);
    system->SetParticleRotationSpeed(10.0f, 20.0f);
    system->SetParticleSpeed(3.0f, 6.0f);
    system->SetParticleStartingScale(Math::Vector2D(1.0f, 2.0f), Math::Vector2D(3.0f, 4.0f));
    system->SetParticleEndingScale(Math::Vector2D(0.5f, 0.25f), Math::Vector2D(0.125f, 2.0f));
    system->SetParticleDirection(2);
    return system;
}

// The harness game with a sprite, a particle system, a text, a circle and a line in its first layer,
// a few frames on.
bool WriteDrawables(const std::string& path) {
    auto* factory = LUD_NEW Ludora::Testing::TestLevelFactory();
    factory->AddLevel("drawables", [](unsigned) { return Ludora::Testing::MakeBasicLevel("drawables", 2); });
    Ludora::Testing::GameHarness harness(factory);
    harness.GetGame().SetDrawingEnabled(false);
    harness.Step();
    Ludora::Layer& layer = *harness.GetGame().GetCurrentLevel()->GetLayer(0);
    MakeSprite(harness.GetGame(), layer);
    layer.AddGameObject(MakeParticles());
    auto* text = LUD_NEW Ludora::Text("stored text", PAL::GetDirectory() + "\\Resources\\Fonts\\Font1\\Font1");
    text->SetName("text");
    text->SetHUDObject(true);
    text->SetPosition(5.0f, 6.0f);
    layer.AddGameObject(text);
    auto* circle = LUD_NEW Ludora::Circle(9.5f);
    circle->SetName("circle");
    circle->SetPosition(-7.0f, 8.0f);
    layer.AddGameObject(circle);
    auto* line = LUD_NEW Ludora::Line(Math::Point2D(1.0f, 2.0f), Math::Point2D(-3.0f, 4.5f));
    line->SetName("line");
    layer.AddGameObject(line);
    harness.Step(4);
    return Write(path, CoreTesting::StoredForm(harness.GetGame()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/fuzz_save_game/";
    // One harness game at a time: each stands for the running game.
    const bool written = WriteFurnished(folder) && WriteDrawables(folder + "drawables");
    if (!written) std::fprintf(stderr, "%s: could not write into %s\n", argv[0], folder.c_str());
    return written ? 0 : 1;
}
