#pragma once
// Ludora::Level: one level of the game: its layers in order (each holding game objects), the viewports
// that draw it through cameras, a clear colour and its per-frame passes. The level factory builds it
// complete; the game owns it, updates it every step and cleans it up at a switch, a load or shutdown.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/Core_File.h"
#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "engine/Ludora_Camera.h"
#include "engine/Ludora_Viewport.h"
#include "engine/Ludora_GameObject.h"
#include "engine/Ludora_JukeBox.h"
#include "engine/Ludora_Layer.h"
#include "engine/Ludora_LoadedForm.h"
#include "math/Math_Color.h"

namespace Ludora {

class Sprite;

class Level : public Core::Object {
    LUD_CLASS(Level)
public:
    // Stored for a contact partner that no longer exists; no game object has this id.
    static constexpr int32_t kNoContactPartner = -1;

    Level();
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;
    ~Level() override;

    void PushToLua(lua_State* state) override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;

    LuaScript* GetScript() override { return m_script; }

    // The level's hooks: each calls the script function of its name while the level's script runs.
    virtual void OnStart();
    virtual void OnEnd();
    // The level's own per-frame hook, run before its layers update.
    virtual void Update(float dt);

    // The level's script: a bare file name under the scripts folder. RunScript makes the script when
    // the level has none, makes the level its "self", loads the file, makes each managed object the
    // global of its name and calls its "Constructor". A script that is missing or fails is reported
    // as a script error, and the level goes on without it; false then (and without a name).
    void SetScript(const Core::String& fileName) { m_scriptName = fileName; }
    const Core::String& GetScriptName() const { return m_scriptName; }
    bool RunScript();
    // The object is released at the clean-up and seen by the script under `name`; false when refused
    // (null, already held by anything, or the name is empty or taken). The script method takes only
    // objects made for the script (ScriptMadeObject), which the level then holds as well.
    bool AddManagedObject(Core::Object* object, const Core::String& name);
    const std::vector<Core::Object*>& GetManagedObjects() const { return m_managedObjects; }

    // For a level a stored form made that the game did not take: it goes with the form and cleans
    // nothing up on its way out, and its script does not start.
    void Orphan() { m_cleanedUp = true; }

    void SetName(const Core::String& name) { m_name = name; }
    const Core::String& GetName() const { return m_name; }

    // The layer's index becomes its place; its group goes under the scene-graph root.
    void AddLayer(Layer* layer);
    // Puts every layer's group under the scene-graph root. A loaded level is read aside and linked only
    // once it has replaced the running one.
    void LinkLayersToScene();
    // Every object the layers hold, with the first layer holding it.
    std::unordered_map<GameObject*, Layer*> GetHeldObjects() const;
    // True when every mount link of the held objects joins two of them and both ends name each other
    // (an object listed once by its support), and no support leads round to the object again.
    static bool MountLinksAgree(const std::unordered_map<GameObject*, Layer*>& held);
    int32_t GetLayersCount() const { return static_cast<int32_t>(m_layers.size()); }
    Layer* GetLayer(int32_t index) const;
    Layer* GetLayer(const Core::String& name) const;
    // The sprite of that id in this level's layers (in order), or null.
    Sprite* FindSprite(int32_t id) const;

    // Ignored when null or already present.
    void AddViewport(Viewport* viewport);
    void RemoveViewport(Viewport* viewport);
    int32_t GetViewportsCount() const { return static_cast<int32_t>(m_viewports.size()); }
    Viewport* GetViewport(int32_t index) const;
    Viewport* GetViewport(const Core::String& name) const;

    // The level's music: replaces (and releases) the previous jukebox.
    void CreateJukeBox(JukeBox* jukebox) { m_jukebox = jukebox; }
    JukeBox* GetJukeBox() const { return m_jukebox.Get(); }

    void SetClearBackBuffer(bool clear) { m_clearBackBuffer = clear; }
    bool GetClearBackBuffer() const { return m_clearBackBuffer; }
    void SetClearColor(const Math::Color& color) { m_clearColor = color; }
    const Math::Color& GetClearColor() const { return m_clearColor; }

    // Layer by layer, objects in id order.
    void GetGameObjects(GameObjectList& out) const;
    void GetGameObjectsByName(const Core::String& name, GameObjectList& out) const;

    // The passes of the frame step.
    void UpdateLevel(float dt);
    void RunPrePhysicsHook1(float dt);
    void RunPrePhysicsHook2(float dt);
    void UpdateNodeMatrices();
    void RenderViewports(float dt);
    // Every layer's end hooks, for a switch, a load or shutdown (before the level's own end hook).
    void EndGameObjects();

    // Releases the layers' objects, the layers and viewports and the scene graph's children. Runs once.
    void CleanUp();
    bool IsCleanedUp() const { return m_cleanedUp; }

    // The methods of the script class "Level" (arguments from stack position 1 on).
    int ScriptSetName(lua_State* state);
    int ScriptGetName(lua_State* state);
    int ScriptAddLayer(lua_State* state);
    int ScriptGetLayersCount(lua_State* state);
    int ScriptGetLayer(lua_State* state);
    int ScriptAddViewport(lua_State* state);
    int ScriptRemoveViewport(lua_State* state);
    int ScriptGetViewportsCount(lua_State* state);
    int ScriptGetViewport(lua_State* state);
    int ScriptCreateJukeBox(lua_State* state);
    int ScriptGetJukeBox(lua_State* state);
    int ScriptSetClearBackBuffer(lua_State* state);
    int ScriptGetClearBackBuffer(lua_State* state);
    int ScriptSetClearColor(lua_State* state);
    int ScriptGetClearColor(lua_State* state);
    int ScriptGetGameObjects(lua_State* state);
    int ScriptGetGameObjectsByName(lua_State* state);
    int ScriptSetScript(lua_State* state);
    int ScriptRunScript(lua_State* state);
    int ScriptObjectFunction(lua_State* state);
    int ScriptAddManagedObject(lua_State* state);

private:
    // The layer's index becomes its place; the scene graph is left alone.
    void TakeLayer(Layer* layer);
    // Every layer's objects point back at the layer holding them. Run while a loaded form's objects
    // still live.
    void RelinkLoadedObjects(const std::unordered_map<GameObject*, Layer*>& held);
    // The deferred part of Load: the script with its "Constructor", the stored managed objects, then
    // its "Load".
    void StartLoadedScript(StoredManagedObjects& stored);
    // Appends a managed object (with a reference of the level's) and makes it the script's global.
    bool TakeManagedObject(Core::Object* object, const Core::String& name);
    bool HasActiveScript() const;
    void CallScriptHook(const char* name);
    // The game object ids of each sprite's contact partners: bounding-rectangle records first, then
    // geometry records. A partner that no longer exists is stored as kNoContactPartner.
    void SaveContactPartners(Core::File& file) const;
    void LoadContactPartners(Core::File& file);
    struct StoredLevel;
    // The stored fields in stream order, walked by Save and Load (core/Core_StoredFields.h); the
    // contact partners and the managed objects follow them.
    template <class Self, class Walker>
    static bool WalkStored(Self& o, Walker& walk, StoredLevel& level);

    LuaScript* m_script = nullptr;
    std::vector<Core::Object*> m_managedObjects;
    std::vector<Core::String> m_managedObjectNames;
    Core::String m_scriptName;
    std::vector<LayerPtr> m_layers;
    std::vector<ViewportPtr> m_viewports;
    Math::Color m_clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    Core::String m_name;
    Core::SmartPointer<JukeBox> m_jukebox;
    bool m_cleanedUp = false;
    bool m_clearBackBuffer = false;
};

using LevelPtr = Core::SmartPointer<Level>;

}  // namespace Ludora
