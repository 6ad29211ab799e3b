/*
 * Builds playable levels from the LevelPlan table held in m_levels. CreateLevel is the entry: it
 * rebuilds the collision actors, asks for the pictures GetImageFiles lists, and hands over to
 * BuildLevel, which makes the level, layers, camera and viewport before CreateLayerObjects turns
 * each content row into an object through BuildObject. The member handles are plain pointers
 * shared by these steps, so layers and actors have to be in place before rows are built. A build
 * that throws clears the handles before its level is released.
 */
#include "game/levels/Wendle_MyLevelFactory.h"

#include <cstdio>
#include <set>
#include <stdexcept>
#include <string>

#include "core/Core_ClassRegistry.h"
#include "engine/Ludora_Game.h"
#include "game/base/Wendle_BuilderClasses.h"
#include "game/levels/Wendle_CollisionActors.h"
#include "game/levels/Wendle_ObjectBuilders.h"
#include "render/Renderer_ImagePrefetch.h"

namespace {

constexpr const char* kTag = "Wendle_MyLevelFactory";
// Index of the layer whose objects get the heads-up-display flag. It has to match the place of
// plan.hud in BuildLevel's array of layers.
constexpr int kHudLayer = 0;
constexpr int32_t kViewportWidth = 1280;
constexpr int32_t kViewportHeight = 720;

// The cast gives null both for a missing object and for a registered class that is not a level, so
// both end in the same exception. Deleting null does nothing. BuildLevel calls this before its try
// block, so a failure here leaves the existing handles as they were.
Ludora::Level* MakeLevel(const LevelPlan& plan) {
    Core::Object* object = ClassRegistry::GetInstance().CreateObject(plan.levelClass);
    auto* level = dynamic_cast<Ludora::Level*>(object);
    if (!level) {
        delete object;
        throw BuilderClasses::UnknownClass(std::string(plan.name) + ": no level class \"" + plan.levelClass +
                                           "\" is registered");
    }
    return level;
}

// With placed false, scale and rotation keep what the Layer constructor gave them; BuildLevel
// passes false for the heads-up-display layer alone.
Ludora::Layer* MakeLayer(const char* name, const LayerPlan& plan, bool placed) {
    auto* layer = new (kTag, __LINE__) Ludora::Layer(plan.z);
    layer->SetName(name);
    if (placed) {
        layer->SetScale(1.0f, 1.0f);
        layer->SetRotation(0.0f);
    }
    layer->SetCollisionProperties(plan.area.origin, plan.area.width, plan.area.height, plan.area.cellSize);
    return layer;
}

}  // namespace

MyLevelFactory::MyLevelFactory() : MyLevelFactory(GameLevels()) {}

// The levels are viewed, not copied, so the caller's array must outlive the factory. Every handle
// list gets its full size here, one null per row and none for a layer without content: level 0's
// display layer has four rows and so four slots. The lists are not resized later, which lets
// builders write to a slot by reference.
MyLevelFactory::MyLevelFactory(std::span<const LevelPlan> levels)
    : m_levels(levels), m_cameras(levels.size(), nullptr), m_built(levels.size(), nullptr), m_objects(levels.size()) {
    for (size_t level = 0; level < levels.size(); ++level) {
        for (int layer = 0; layer < kLayerCount; ++layer) {
            const LayerContent* content = levels[level].content[static_cast<size_t>(layer)];
            m_objects[level][static_cast<size_t>(layer)].assign(content ? content->rows.size() : 0, nullptr);
        }
    }
}

// The comparison is exact and the first match wins. When no name matches, index is left untouched,
// so callers must check the result before using it.
bool MyLevelFactory::GetLevelIndex(const Core::String& name, unsigned& index) {
    for (size_t i = 0; i < m_levels.size(); ++i) {
        if (name == m_levels[i].name) {
            index = static_cast<unsigned>(i);
            return true;
        }
    }
    return false;
}

void MyLevelFactory::LoadCollisionActors() {
    Ludora::Game* game = Ludora::Game::GetInstance();
    // Ascending order matters: sprites pass their type id to SetCollisionActorIndex, so actors
    // must be handed over in type id order.
    for (int32_t typeId = 0; typeId < kArchetypeCount; ++typeId) {
        Collision2D::CollisionActor* actor = BuildCollisionActor(typeId);
        m_actors[static_cast<size_t>(typeId)] = actor;
        game->AddCollisionAssets(actor);
    }
}

Collision2D::CollisionActor* MyLevelFactory::GetCollisionActor(int32_t typeId) const {
    return typeId >= 0 && typeId < kArchetypeCount ? m_actors[static_cast<size_t>(typeId)] : nullptr;
}

Ludora::Level* MyLevelFactory::CreateLevel(unsigned index) {
    LoadCollisionActors();
    if (index >= m_levels.size()) return nullptr;
    // The pictures decode on the pixel workers a few ahead of the builders that load them; whatever
    // the build did not take goes when it ends, built or not.
    Renderer::PrefetchImages(GetImageFiles(index), true);  // sprites and particles are mipmapped
    struct DiscardAtEnd {
        ~DiscardAtEnd() { Renderer::DiscardPrefetchedImages(); }
    } discard;
    return BuildLevel(index);
}

// Layers and rows are walked in the order BuildLevel builds them, so the list follows the order of
// loading. The set only filters; the vector keeps first-seen order. In the LoadingScreen table
// type ids 70 and 69 each occur twice, and their second rows add nothing.
std::vector<Core::String> MyLevelFactory::GetImageFiles(unsigned index) const {
    std::vector<Core::String> files;
    if (index >= m_levels.size()) return files;
    const Core::String directory = Ludora::Game::GetInstance()->GetDirectory();
    std::set<Core::String> named;
    const auto add = [&](const Core::String& file) {
        if (named.insert(file).second) files.push_back(file);
    };
    for (const LayerContent* content : m_levels[index].content) {
        if (!content) continue;
        for (const ObjectRow& row : content->rows) {
            switch (row.form) {
                case BuilderForm::A:
                case BuilderForm::B:
                case BuilderForm::C:
                    // This break leaves only the switch, so later rows are still listed, and
                    // GetArchetype is not called with an id outside the range.
                    if (row.typeId < 0 || row.typeId >= kArchetypeCount) break;  // the builder refuses it
                    for (const ArchetypeAnimation& animation : GetArchetype(row.typeId).animations)
                        add(AnimationImagePath(directory, animation.image));
                    break;
                case BuilderForm::E:
                    add(ParticleTexturePath(directory, row.particle.texture));
                    break;
                // Text rows load a font and no picture.
                case BuilderForm::D: break;
            }
        }
    }
    return files;
}

// Slots are set to null rather than removed, because CreateLayerObjects indexes them by row
// position without checking the size. Nothing is deleted here, and the collision actors are kept.
void MyLevelFactory::ResetLevelGlobals() {
    for (auto& level : m_objects)
        for (auto& layer : level) std::fill(layer.begin(), layer.end(), nullptr);
    std::fill(m_cameras.begin(), m_cameras.end(), nullptr);
    std::fill(m_built.begin(), m_built.end(), nullptr);
    m_layers.fill(nullptr);
    m_viewport = nullptr;
}

Ludora::GameObject* MyLevelFactory::GetObjectHandle(unsigned level, int layer, size_t position) const {
    if (level >= m_objects.size() || layer < 0 || layer >= kLayerCount) return nullptr;
    const auto& handles = m_objects[level][static_cast<size_t>(layer)];
    return position < handles.size() ? handles[position] : nullptr;
}

Core::String MyLevelFactory::StaticCollisionPath(unsigned level, int layer) {
    char path[96];
    // Level 10, layer 0 gives "\Resources\Layers Collisions\level10_layer0.txt". With 32-bit
    // numbers the longest result is 65 characters, which fits the buffer.
    std::snprintf(path, sizeof path, "\\Resources\\Layers Collisions\\level%u_layer%d.txt", level, layer);
    return path;
}

// Expects an index already checked against m_levels, as CreateLevel does.
Ludora::Level* MyLevelFactory::BuildLevel(unsigned index) {
    const LevelPlan& plan = m_levels[index];
    Ludora::Level* level = MakeLevel(plan);
    try {
        m_built[index] = level;
        level->SetName(plan.name);
        level->SetClearBackBuffer(true);
        level->SetClearColor(plan.levelClearColour);

        // The smart pointers keep the layers alive until the level takes them, so an exception
        // before that point still releases them. The array order defines the layer indices 0, 1
        // and 2.
        const std::array<Ludora::LayerPtr, kLayerCount> layers = {MakeLayer(plan.hudLayerName, plan.hud, false),
                                                                  MakeLayer("layer1", plan.layer1, true),
                                                                  MakeLayer("layer2", plan.layer2, true)};
        for (int layer = 0; layer < kLayerCount; ++layer) m_layers[static_cast<size_t>(layer)] = layers[layer].Get();

        const BuilderClasses::CameraMaker makeCamera = BuilderClasses::RequireCamera(plan.cameraClass, plan.name);
        Ludora::Camera* camera = makeCamera(plan.fieldOfView, AllocationTag{kTag, __LINE__});
        m_cameras[index] = camera;
        camera->SetName("Camera");
        camera->SetPosition(Math::Point2D(0.0f, 0.0f));
        m_layers[2]->AddGameObject(camera, false, nullptr);

        const Ludora::ViewportPtr viewport(new (kTag, __LINE__) Ludora::Viewport(0, 0, kViewportWidth, kViewportHeight));
        m_viewport = viewport.Get();
        m_viewport->SetClearColor(plan.viewportClearColour);
        m_viewport->SetCamera(camera);

        // The layers join the level before any row is built, so the builders work on layers that
        // already belong to it.
        for (const Ludora::LayerPtr& layer : layers) level->AddLayer(layer.Get());
        level->AddViewport(m_viewport);

        for (int layer = 0; layer < kLayerCount; ++layer) CreateLayerObjects(index, layer);
        // Called inside the try block, so an exception from this hook also discards the level.
        OnLevelCreated(index);
    } catch (...) {
        // A builder's exception leaves the level: what was made so far goes with it.
        ResetLevelGlobals();
        // The holder releases the level as the exception leaves the block. The handles were
        // cleared just before, so none of them points at a released object.
        const Ludora::LevelPtr discarded(level);
        throw;
    }
    return level;
}

// A layer without a content table gets no objects, but its static-collision file is still read.
// Expects m_layers to be filled.
void MyLevelFactory::CreateLayerObjects(unsigned level, int layer) {
    const LevelPlan& plan = m_levels[level];
    if (const LayerContent* content = plan.content[static_cast<size_t>(layer)]) {
        const BuildContext context{*m_layers[static_cast<size_t>(layer)], layer == kHudLayer, plan.spriteSequence,
                                   m_actors, content->file};
        auto& handles = m_objects[level][static_cast<size_t>(layer)];
        for (size_t position = 0; position < content->rows.size(); ++position)
            BuildObject(context, content->rows[position], position, handles[position]);
    }
    LoadLayerCollision(level, layer);
}

void MyLevelFactory::LoadLayerCollision(unsigned level, int layer) {
    const Core::String path = Ludora::Game::GetInstance()->GetDirectory() + StaticCollisionPath(level, layer);
    m_layers[static_cast<size_t>(layer)]->ReadInformation_StaticCollision(path);
}
