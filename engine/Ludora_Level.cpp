#include "engine/Ludora_Level.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "core/Core_ClassRegistry.h"
#include "engine/Ludora_CollisionInfo.h"
#include "engine/Ludora_Game.h"
#include "engine/Ludora_Sprite.h"
#include "engine/Ludora_StoredCodec.h"
#include "math/Math_Vector3D.h"
#include "script/Lua_Script.h"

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

bool Level::HasActiveScript() const {
    return m_script && !m_script->IsInactive();
}

void Level::CallScriptHook(const char* name) {
    if (HasActiveScript()) m_script->CallHook(name);
}

void Level::OnStart() {
    CallScriptHook("OnStart");
}

void Level::OnEnd() {
    CallScriptHook("OnEnd");
}

void Level::Update(float dt) {
    if (HasActiveScript()) m_script->CallHook("Update", static_cast<double>(dt));
}

bool Level::RunScript() {
    if (m_scriptName.empty()) return false;
    if (!m_script) m_script = LuaScript::Create();
    if (!m_script) return false;
    // The name came from a script or a save: a failure is reported and the level goes on. Start
    // refuses names that are not bare.
    if (!m_script->Start(m_scriptName, this, ScriptOrigin::Outside)) return false;
    for (size_t i = 0; i < m_managedObjects.size(); ++i)
        m_script->SetObjectGlobal(m_managedObjectNames[i], m_managedObjects[i]);
    m_script->CallHook("Constructor");
    return true;
}

bool Level::AddManagedObject(Core::Object* object, const Core::String& name) {
    // Only an object no one holds: one owned elsewhere would be freed twice.
    if (!object || object == this || object->GetReferenceCount() != 0) return false;
    return TakeManagedObject(object, name);
}

bool Level::TakeManagedObject(Core::Object* object, const Core::String& name) {
    if (!AppendManagedObject(m_managedObjects, m_managedObjectNames, object, name)) return false;
    if (HasActiveScript()) m_script->SetObjectGlobal(name, object);
    return true;
}

void Level::StartLoadedScript(StoredManagedObjects& stored) {
    if (m_cleanedUp) return;
    if (!RunScript()) return;
    HandOverManagedObjects(stored, m_managedObjects, m_managedObjectNames, m_script);
    m_script->CallHook("Load");
}

void Level::TakeLayer(Layer* layer) {
    layer->SetIndex(GetLayersCount());
    m_layers.push_back(LayerPtr(layer));
}

void Level::AddLayer(Layer* layer) {
    if (!layer) return;
    TakeLayer(layer);
    Game* game = Game::GetInstance();
    if (game && game->GetSceneGraph()) game->GetSceneGraph()->AddChild(Engine::NodePtr(layer->GetNode().Get()));
}

void Level::LinkLayersToScene() {
    Game* game = Game::GetInstance();
    if (!game || !game->GetSceneGraph()) return;
    for (const LayerPtr& layer : m_layers) game->GetSceneGraph()->AddChild(Engine::NodePtr(layer->GetNode().Get()));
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
    const std::vector<LayerPtr> layers = std::move(m_layers);
    m_layers.clear();
    m_viewports.clear();
    if (m_jukebox) {
        m_jukebox->StopMusic();
        m_jukebox = nullptr;
    }
    Game* game = Game::GetInstance();
    Engine::SceneGraph* scene = game ? game->GetSceneGraph() : nullptr;
    // Only the running level owns the scene graph; any other (one read from a file that was refused)
    // takes just its own groups out, leaving the running level drawn.
    if (scene && game->GetCurrentLevel() == this) {
        scene->RemoveAllChildren();
    } else if (scene) {
        for (const LayerPtr& layer : layers) scene->RemoveChild(Engine::NodePtr(layer->GetNode().Get()));
    }
    LuaScript::Destroy(m_script);
    m_script = nullptr;
    ReleaseManagedObjects(m_managedObjects, m_managedObjectNames);
    m_cleanedUp = true;
}

// What the stored form holds beyond the level's fields: its layers, which a loaded level takes one by
// one, and its script's name when it has a script.
struct Level::StoredLevel {
    std::vector<LayerPtr> layers;
    Core::String scriptName;
};

template <class Self, class Walker>
bool Level::WalkStored(Self& o, Walker& walk, StoredLevel& level) {
    using Core::CountedList;
    return walk(CountedList(level.layers, kMaximumStoredLayers)) &&
           walk(CountedList(o.m_viewports, kMaximumStoredViewports)) && walk(o.m_clearColor) && walk(o.m_name) &&
           walk(o.m_jukebox) && walk(o.m_cleanedUp) && walk(o.m_clearBackBuffer) && walk(level.scriptName);
}

void Level::Save(Core::File& file) {
    // A level with a script stores its name and then always the managed block, so that a reader
    // knows what follows from the name alone.
    const bool scripted = m_script && !m_scriptName.empty();
    StoredLevel level{m_layers, scripted ? m_scriptName : Core::String()};
    Core::FieldWriter<StoredCodec> writer(file);
    WalkStored(*this, writer, level);
    SaveContactPartners(file);
    if (!scripted) return;
    const bool active = HasActiveScript();
    static const std::vector<Core::Object*> kNone;
    WriteManagedObjects(file, active ? m_managedObjects : kNone, m_managedObjectNames);
    if (active) m_script->CallHook("Save");
}

void Level::Load(Core::File& file) {
    StoredLevel level;
    Core::FieldStager<StoredCodec> staged(file);
    if (!WalkStored(*this, staged, level)) return;
    // The contact partners are read against the stored layers: the level takes them in place of its
    // own first, and gives its own back if the rest is refused.
    const std::vector<LayerPtr> before = std::move(m_layers);
    m_layers.clear();
    for (const LayerPtr& layer : staged[level.layers]) TakeLayer(layer.Get());
    const std::unordered_map<GameObject*, Layer*> held = GetHeldObjects();
    // The links are plain pointers: one to an object that goes with the file, or one whose other end
    // does not name this object, would be followed after its object is gone.
    if (!MountLinksAgree(held)) file.SetFailed();
    StoredManagedObjects stored;
    if (!file.Failed()) {
        RelinkLoadedObjects(held);
        LoadContactPartners(file);
        if (!staged[level.scriptName].empty() && !ReadManagedObjects(file, stored)) file.SetFailed();
    }
    if (file.Failed()) {
        m_layers = before;
        return;
    }
    staged.Commit();
    m_scriptName = level.scriptName;
    // Read outside a load, the jukebox has attached its music itself and no script starts.
    if (!LoadedForm::IsOpen()) return;
    // Its music plays only once the whole form has been taken.
    if (m_jukebox) {
        LoadedForm::Link(this, [](Level& self) {
            if (!self.m_cleanedUp && self.m_jukebox) self.m_jukebox->AttachStoredMusic();
        });
    }
    // The script runs only once the whole form has been taken; its name came from the form.
    if (!m_scriptName.empty())
        LoadedForm::Start(this, [stored](Level& self) mutable { self.StartLoadedScript(stored); });
}

namespace {

// The sprites of the layers, layer by layer in id order: the order both directions of the contact
// partners walk.
std::vector<Sprite*> SpritesOf(const std::vector<LayerPtr>& layers) {
    std::vector<Sprite*> sprites;
    GameObjectList objects;
    for (const LayerPtr& layer : layers) {
        layer->GetGameObjects(objects);
        for (const GameObjectPtr& object : objects)
            if (auto* sprite = dynamic_cast<Sprite*>(object.Get())) sprites.push_back(sprite);
    }
    return sprites;
}

Sprite* SpriteInLayer(const Layer* layer, int32_t id) {
    return layer ? dynamic_cast<Sprite*>(layer->FindGameObject(id)) : nullptr;
}

}  // namespace

Sprite* Level::FindSprite(int32_t id) const {
    for (const LayerPtr& layer : m_layers)
        if (Sprite* sprite = SpriteInLayer(layer.Get(), id)) return sprite;
    return nullptr;
}

void Level::SaveContactPartners(Core::File& file) const {
    for (Sprite* sprite : SpritesOf(m_layers)) {
        const CollisionInfo info = sprite->GetCollisionInfo();
        for (const bool detailed : {false, true}) {
            for (int32_t i = 0; i < info.GetNumberOfCollidedSprites(detailed); ++i) {
                const GameObject* partner = info.GetCollidedSprite(i, detailed);
                file.WriteValue<int32_t>(partner ? partner->GetID() : kNoContactPartner);
            }
        }
    }
}

void Level::LoadContactPartners(Core::File& file) {
    // One id per record the collision engine read just before this level, counted as the save counted
    // them: the file holds no count of its own.
    for (Sprite* sprite : SpritesOf(m_layers)) {
        const CollisionInfo info = sprite->GetCollisionInfo();
        // The records themselves: the info only reads them.
        auto* results = const_cast<Collision2D::CollisionResults*>(info.GetResults());
        if (!results) continue;
        auto readId = [&file] {
            int32_t id = kNoContactPartner;
            file.ReadValue(id);
            return id;
        };
        for (int32_t i = 0; i < info.GetNumberOfCollidedSprites(false) && !file.Failed(); ++i) {
            const int32_t id = readId();
            results->SetBRECTOwner(i, id == kNoContactPartner ? nullptr : FindSprite(id));
        }
        for (int32_t i = 0; i < info.GetNumberOfCollidedSprites(true) && !file.Failed(); ++i) {
            const int32_t id = readId();
            results->SetDGEOOwner(i, id == kNoContactPartner ? nullptr : SpriteInLayer(sprite->GetLayer(), id));
        }
    }
}

std::unordered_map<GameObject*, Layer*> Level::GetHeldObjects() const {
    std::unordered_map<GameObject*, Layer*> holder;
    std::vector<GameObject*> objects;
    for (const LayerPtr& layer : m_layers) {
        layer->CollectHeldObjects(objects);
        for (GameObject* object : objects) holder.emplace(object, layer.Get());
    }
    return holder;
}

bool Level::MountLinksAgree(const std::unordered_map<GameObject*, Layer*>& held) {
    for (const auto& entry : held) {
        const GameObject* object = entry.first;
        const std::vector<GameObject*>& mounts = object->GetMounts();
        for (GameObject* mounted : mounts) {
            if (!held.count(mounted) || mounted->GetMountSupport() != object) return false;
            if (std::count(mounts.begin(), mounts.end(), mounted) != 1) return false;
        }
        GameObject* support = object->GetMountSupport();
        if (!support) continue;
        const std::vector<GameObject*>& carried = support->GetMounts();
        if (!held.count(support) || std::find(carried.begin(), carried.end(), object) == carried.end()) return false;
    }
    // Each object has one support: a walk up from any object either ends or runs into a ring. Walks
    // stop at objects already known to end.
    std::unordered_set<const GameObject*> ends;
    for (const auto& entry : held) {
        std::unordered_set<const GameObject*> walked;
        const GameObject* at = entry.first;
        while (at && !ends.count(at)) {
            if (!walked.insert(at).second) return false;
            at = at->GetMountSupport();
        }
        ends.insert(walked.begin(), walked.end());
    }
    return true;
}

void Level::RelinkLoadedObjects(const std::unordered_map<GameObject*, Layer*>& held) {
    // The stored form names each object's layer by reference: it may be one that only the file
    // holds, gone once the file is.
    for (const auto& [object, layer] : held) object->SetLayer(layer);
}

}  // namespace Ludora
