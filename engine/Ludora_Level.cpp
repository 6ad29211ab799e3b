#include "engine/Ludora_Level.h"

#include "core/Core_ClassRegistry.h"
#include "engine/Ludora_Game.h"
#include "math/Math_Vector3D.h"

namespace Ludora {

LUD_REGISTER_CLASS(Level, "Ludora::Level");

namespace {

constexpr int32_t kMaximumStoredLayers = 1 << 12;
constexpr int32_t kMaximumStoredViewports = 1 << 12;

}  // namespace

Level::Level() = default;

Level::~Level() {
    CleanUp();
}

void Level::PushToLua(lua_State* state) {
    Core::PushObjectToLua(state, this, "Level");
}

void Level::AddLayer(Layer* layer) {
    if (!layer) return;
    layer->SetIndex(GetLayersCount());
    m_layers.push_back(LayerPtr(layer));
    Game* game = Game::GetInstance();
    if (game && game->GetSceneGraph()) game->GetSceneGraph()->AddChild(Engine::NodePtr(layer->GetNode().Get()));
}

Layer* Level::GetLayer(int32_t index) const {
    return index >= 0 && index < GetLayersCount() ? m_layers[static_cast<size_t>(index)].Get() : nullptr;
}

Layer* Level::GetLayer(const Core::String& name) const {
    for (const LayerPtr& layer : m_layers) {
        if (layer->GetName() == name) return layer.Get();
    }
    return nullptr;
}

void Level::AddViewport(Viewport* viewport) {
    if (!viewport) return;
    for (const ViewportPtr& present : m_viewports) {
        if (present.Get() == viewport) return;
    }
    m_viewports.push_back(ViewportPtr(viewport));
}

void Level::RemoveViewport(Viewport* viewport) {
    for (auto it = m_viewports.begin(); it != m_viewports.end(); ++it) {
        if (it->Get() == viewport) {
            m_viewports.erase(it);
            return;
        }
    }
}

Viewport* Level::GetViewport(int32_t index) const {
    return index >= 0 && index < GetViewportsCount() ? m_viewports[static_cast<size_t>(index)].Get() : nullptr;
}

Viewport* Level::GetViewport(const Core::String& name) const {
    for (const ViewportPtr& viewport : m_viewports) {
        if (viewport->GetName() == name) return viewport.Get();
    }
    return nullptr;
}

void Level::GetGameObjects(GameObjectList& out) const {
    out.clear();
    GameObjectList layerObjects;
    for (const LayerPtr& layer : m_layers) {
        layer->GetGameObjects(layerObjects);
        out.insert(out.end(), layerObjects.begin(), layerObjects.end());
    }
}

void Level::GetGameObjectsByName(const Core::String& name, GameObjectList& out) const {
    out.clear();
    GameObjectList layerObjects;
    for (const LayerPtr& layer : m_layers) {
        layer->GetGameObjectsByName(name, layerObjects);
        out.insert(out.end(), layerObjects.begin(), layerObjects.end());
    }
}

void Level::UpdateLevel(float dt) {
    Update(dt);
    for (size_t i = 0; i < m_layers.size(); ++i) m_layers[i]->Update(dt);
    Camera* listener = Camera::GetActiveListener();
    Game* game = Game::GetInstance();
    if (listener && game && game->GetSoundEngine()) {
        const float z = listener->GetLayer() ? listener->GetLayer()->GetZOrder() : 0.0f;
        game->GetSoundEngine()->SetListenerPosition(
            Math::Vector3D(listener->GetPositionX(), listener->GetPositionY(), z));
    }
    if (m_jukebox) m_jukebox->Update(dt);
}

void Level::RunPrePhysicsHook1(float dt) {
    for (const LayerPtr& layer : m_layers) layer->RunPrePhysicsHook1(dt);
}

void Level::RunPrePhysicsHook2(float dt) {
    for (const LayerPtr& layer : m_layers) layer->RunPrePhysicsHook2(dt);
}

void Level::UpdateNodeMatrices() {
    for (const LayerPtr& layer : m_layers) layer->UpdateNodeMatrices();
}

void Level::RenderViewports(float dt) {
    Game* game = Game::GetInstance();
    Engine::SceneGraph* scene = game ? game->GetSceneGraph() : nullptr;
    if (!scene) return;
    scene->SetViewportCount(GetViewportsCount());
    for (int32_t i = 0; i < GetViewportsCount(); ++i) {
        scene->SetCurrentViewport(i);
        m_viewports[static_cast<size_t>(i)]->Render(dt);
    }
}

void Level::EndGameObjects() {
    for (const LayerPtr& layer : m_layers) layer->EndGameObjects();
}

void Level::CleanUp() {
    if (m_cleanedUp) return;
    for (const LayerPtr& layer : m_layers) layer->ReleaseGameObjects();
    m_layers.clear();
    m_viewports.clear();
    if (m_jukebox) {
        m_jukebox->StopMusic();
        m_jukebox = nullptr;
    }
    Game* game = Game::GetInstance();
    if (game && game->GetSceneGraph()) game->GetSceneGraph()->RemoveAllChildren();
    for (Core::Object* object : m_managedObjects) delete object;
    m_managedObjects.clear();
    m_managedObjectNames.clear();
    m_cleanedUp = true;
}

void Level::Save(Core::File& file) {
    file.WriteValue<int32_t>(GetLayersCount());
    for (const LayerPtr& layer : m_layers) file.WriteObject(layer.Get());
    file.WriteValue<int32_t>(GetViewportsCount());
    for (const ViewportPtr& viewport : m_viewports) file.WriteObject(viewport.Get());
    Math::WriteColor(file, m_clearColor);
    Core::WriteString(file, m_name);
    file.WriteObject(m_jukebox.Get());
    file.WriteValue<bool>(m_cleanedUp);
    file.WriteValue<bool>(m_clearBackBuffer);
    Core::WriteString(file, Core::String());
}

void Level::Load(Core::File& file) {
    std::vector<LayerPtr> layers;
    int32_t count = 0;
    if (!file.ReadCount(count, kMaximumStoredLayers)) return;
    for (int32_t i = 0; i < count && !file.Failed(); ++i) {
        Core::SmartPointer<Core::Object> object(file.ReadObject());
        if (auto* layer = dynamic_cast<Layer*>(object.Get())) layers.push_back(LayerPtr(layer));
    }
    std::vector<ViewportPtr> viewports;
    if (!file.ReadCount(count, kMaximumStoredViewports)) return;
    for (int32_t i = 0; i < count && !file.Failed(); ++i) {
        Core::SmartPointer<Core::Object> object(file.ReadObject());
        if (auto* viewport = dynamic_cast<Viewport*>(object.Get())) viewports.push_back(ViewportPtr(viewport));
    }
    Math::Color clearColor;
    Core::String name, scriptName;
    bool cleanedUp = false, clearBackBuffer = false;
    Math::ReadColor(file, clearColor);
    Core::ReadString(file, name);
    Core::SmartPointer<Core::Object> jukebox(file.ReadObject());
    file.ReadValue(cleanedUp);
    file.ReadValue(clearBackBuffer);
    Core::ReadString(file, scriptName);
    if (file.Failed()) return;
    for (const LayerPtr& layer : layers) AddLayer(layer.Get());
    // A stored object of another class is no jukebox.
    m_jukebox = dynamic_cast<JukeBox*>(jukebox.Get());
    m_viewports = std::move(viewports);
    m_clearColor = clearColor;
    m_name = name;
    m_cleanedUp = cleanedUp;
    m_clearBackBuffer = clearBackBuffer;
    m_scriptName = scriptName;
}

}  // namespace Ludora
