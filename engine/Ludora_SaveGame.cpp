// The game's save games and replays: the stored form of the whole game, the pending file operations
// of the frame step, input recording and playback, and the listings of the saves folder.
#include <lua5.1/lua.hpp>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "core/Core_Path.h"
#include "core/Core_Random.h"
#include "collision/Collision_Ids.h"
#include "collision/Collision_Layer.h"
#include "collision/Collision_TileMap.h"
#include "core/Core_Runtime.h"
#include "core/Core_StoredFields.h"
#include "engine/Ludora_Camera.h"
#include "engine/Ludora_Game.h"
#include "engine/Ludora_GameObject.h"
#include "engine/Ludora_Layer.h"
#include "engine/Ludora_Level.h"
#include "engine/Ludora_LoadedForm.h"
#include "engine/Ludora_Sound.h"
#include "physics/Physics_Globals.h"
#include "platform/Input_Mouse.h"
#include "platform/PAL_FileSystem.h"

#if LUD_ENGINE_HAS_HUD
#include "gui/Gui_HUD.h"
#endif

namespace Ludora {

namespace {

enum FileOperation : int32_t { kNone = 0, kSave = 1, kLoad = 2, kWriteReplay = 3, kStartReplay = 4 };

constexpr int32_t kMaximumCollisionAssets = 1 << 16;
// Leaves room for the suffixes the replays add.
constexpr size_t kMaximumSaveName = 200;
constexpr const char* kGameSavedSuffix = "_gameSaved";
constexpr const char* kReplayDataSuffix = "_replayData";
constexpr const char* kReplayStartSave = "gameSaved_OnReplayStart";

bool IsSaveName(const Core::String& name) {
    return Core::IsBareName(name, kMaximumSaveName);
}

}  // namespace

Core::String Game::GetSavesDirectory() const {
    return GetDirectory() + "\\Saves";
}

Core::String Game::GetReplayDataPath() const {
    return GetSavesDirectory() + "\\" + m_replayName + kReplayDataSuffix;
}

// ---- The stored form ----

namespace {

// The game's own values of its stored form in the order they are stored, between the level and the
// heads-up display (core/Core_StoredFields.h).
struct StoredGameValues {
    double frameTime = 0.0;
    int32_t resolutionWidth = 0;
    int32_t resolutionHeight = 0;
    int32_t currentLevelIndex = 0;
    int32_t startingLevelIndex = 0;
    int32_t requestedLevelIndex = 0;
    uint8_t switchRequested = 0;
    uint8_t oneWayCollision = 0;
    uint8_t recording = 0;

    template <class Walker>
    bool WalkStored(Walker& walk) {
        return walk(frameTime) && walk(resolutionWidth) && walk(resolutionHeight) && walk(currentLevelIndex) &&
               walk(startingLevelIndex) && walk(requestedLevelIndex) && walk(switchRequested) &&
               walk(oneWayCollision) && walk(recording);
    }
};

// The values stored after the active listener, before the physics engine.
struct StoredLinkValues {
    int32_t idCounter = 0;
    int32_t contactGenerator = 0;  // 1: the physics engine's contact callback is the game's generator
    int32_t gameAsUserData = 0;    // 1: the callback's user data is the game

    template <class Walker>
    bool WalkStored(Walker& walk) {
        return walk(idCounter) && walk(contactGenerator) && walk(gameAsUserData);
    }
};

template <class Values>
void WriteValues(Core::File& file, Values values) {
    Core::FieldWriter<Core::BasicCodec> writer(file);
    values.WalkStored(writer);
}

// False, with the file failed and the values as they were, when the stream ran out.
template <class Values>
bool ReadValues(Core::File& file, Values& values) {
    Core::FieldStager<Core::BasicCodec> staged(file);
    if (!values.WalkStored(staged)) return false;
    staged.Commit();
    return true;
}

// What reading a stored form touches of the running game, put back when the form turns out bad.
struct RunningStateGuard {
    explicit RunningStateGuard(Game* owner) : game(owner), title(owner->GetTitle()) {}
    Game* game;
    Core::String title;
    Camera* listener = Camera::GetActiveListener();
    // Objects built while reading take ids.
    int32_t idCounter = GameObject::GetIdCounter();
    // Reading collision layers sets the process-wide collision counters.
    Collision2D::CollisionGlobals collisionGlobals = Collision2D::CollisionGlobals::Capture();
    // Reading a physics engine sets the process-wide physics values.
    Physics2D::Globals::Snapshot physicsGlobals = Physics2D::Globals::Capture();
    // Objects built while reading draw from the engine generator (a scene sprite its box colour).
    uint32_t generator = Core::GetRand15State();
    bool committed = false;
    ~RunningStateGuard() {
        if (committed) return;
        physicsGlobals.Restore();
        Core::SetRand15State(generator);
        GameObject::SetIdCounter(idCounter);
        collisionGlobals.Restore();
        if (game->GetTitle() != title) game->SetTitle(title);
        // A camera read from the file that made itself the listener lets go when it is destroyed.
        if (listener) listener->MakeActiveListener();
        // The running engines come back once the file holding the objects read is gone
        // (FinishFailedLoad).
    }
};

// Objects the form made that the loaded game does not hold go with the file; the pointers they were
// read with are cut first, so that on their way out they reach nothing.
struct StrayOrphaner {
    Core::File& file;
    Game* game;
    bool done = false;
    void operator()() {
        done = true;
        Level* level = game->GetCurrentLevel();
        std::unordered_map<GameObject*, Layer*> held;
        std::unordered_set<const Core::Object*> kept;
        if (level) {
            held = level->GetHeldObjects();
            kept.insert(level);
            for (int32_t i = 0; i < level->GetLayersCount(); ++i) kept.insert(level->GetLayer(i));
        }
        for (const Core::SmartPointer<Core::Object>& object : file.GetReadObjects()) {
            if (auto* gameObject = dynamic_cast<GameObject*>(object.Get())) {
                if (!held.count(gameObject)) gameObject->Orphan();
            } else if (kept.count(object.Get())) {
                continue;
            } else if (auto* layer = dynamic_cast<Layer*>(object.Get())) {
                layer->Orphan();
            } else if (auto* loadedLevel = dynamic_cast<Level*>(object.Get())) {
                loadedLevel->Orphan();
            }
        }
    }
    ~StrayOrphaner() {
        // A refused form: the running level is not among what it read.
        if (!done) (*this)();
    }
};

}  // namespace

// A whole stored form read aside; the collision engine it read is the stand-in the game holds.
struct Game::StoredGame {
    std::vector<std::unique_ptr<Collision2D::CollisionActor>> assets;
    struct FreeUnused {
        std::vector<std::unique_ptr<Collision2D::CollisionActor>>& assets;
        // An actor does not free its animations by itself; taken ones have moved out.
        ~FreeUnused() {
            for (const auto& actor : assets)
                if (actor) actor->DeleteAnimationsAndFrames();
        }
    } freeUnused{assets};
    LevelPtr level;
    StoredGameValues values;
#if LUD_ENGINE_HAS_HUD
    std::unique_ptr<GUI::StoredHUD> hud;
#endif
    Core::String title;
    Core::SmartPointer<Camera> listener;
    StoredLinkValues links;
    Core::SmartPointer<Physics2D::PhysicsEngine> physics;
};

void Game::Save(Core::File& file) {
    file.WriteValue<int32_t>(static_cast<int32_t>(m_collisionAssets.size()));
    for (const auto& actor : m_collisionAssets) actor->Save(file);
    m_collisionEngine->Save(file);
    file.WriteObject(m_level.Get());
    StoredGameValues values;
    values.frameTime = m_frameTime;
    values.resolutionWidth = m_resolutionWidth;
    values.resolutionHeight = m_resolutionHeight;
    values.currentLevelIndex = static_cast<int32_t>(m_currentLevelIndex);
    values.startingLevelIndex = static_cast<int32_t>(m_startingLevelIndex);
    values.requestedLevelIndex = static_cast<int32_t>(m_requestedLevelIndex);
    values.switchRequested = m_switchRequested ? 1 : 0;
    values.oneWayCollision = s_oneWayCollision ? 1 : 0;
    values.recording = m_recording ? 1 : 0;
    WriteValues(file, values);
#if LUD_ENGINE_HAS_HUD
    m_hud->Save(file);
#endif
    Core::WriteString(file, GetTitle());
    Camera::SaveActiveListener(file);
    StoredLinkValues links;
    links.idCounter = GameObject::GetIdCounter();
    links.contactGenerator = m_physicsEngine->GetContactListUpdate() == &Game::GenerateContacts ? 1 : 0;
    links.gameAsUserData = m_physicsEngine->GetContactListUpdateData() == this ? 1 : 0;
    WriteValues(file, links);
    file.WriteObject(m_physicsEngine.Get());
}

void Game::Load(Core::File& file) {
    // Everything is read aside first, with stand-in engines installed so that objects being read
    // reach none of the running game's; the running game is torn down only once the whole form read.
    // What reading touches of the running game is put back when the form turns out bad. The sounds,
    // music and scripts the form names start only once it has been taken, so a refused form has
    // reached no sound engine and run no script code.
    FinishFailedLoad();
    LoadedForm form;
    RunningStateGuard restore(this);
    StrayOrphaner orphanStrays{file, this};
    m_stashedStaticBody = Physics2D::Globals::staticBody;
    m_stashedCollisionEngine = std::move(m_collisionEngine);
    m_collisionEngine = std::make_unique<Collision2D::CollisionEngine>();
    m_stashedPhysicsEngine = m_physicsEngine;
    m_physicsEngine = LUD_NEW Physics2D::PhysicsEngine();

    StoredGame stored;
    if (!ReadStoredGame(file, stored)) return;
    restore.committed = true;
    TakeStoredGame(stored, restore.listener);
    orphanStrays();
    form.Take();
}

bool Game::ReadStoredGame(Core::File& file, StoredGame& stored) {
    int32_t count = 0;
    if (!file.ReadCount(count, kMaximumCollisionAssets)) return false;
    for (int32_t i = 0; i < count && !file.Failed(); ++i) {
        stored.assets.push_back(std::make_unique<Collision2D::CollisionActor>());
        stored.assets.back()->Load(file);
    }
    if (file.Failed()) return false;
    m_collisionEngine->Load(file);
    if (file.Failed()) return false;
    const Core::SmartPointer<Core::Object> levelObject(file.ReadObject());
    stored.level = dynamic_cast<Level*>(levelObject.Get());
    if (!stored.level) {
        file.SetFailed();
        return false;
    }
    if (!ReadValues(file, stored.values)) return false;
    // The level indices reach the factory at the next switch: only indices of its levels are taken.
    const unsigned levels = GetLevelsCount();
    for (const int32_t index : {stored.values.currentLevelIndex, stored.values.startingLevelIndex,
                                stored.values.requestedLevelIndex}) {
        if (levels != 0 && (index < 0 || static_cast<unsigned>(index) >= levels)) {
            file.SetFailed();
            return false;
        }
    }
#if LUD_ENGINE_HAS_HUD
    // Read aside: the tear-down clears the running heads-up display, and a refused form must leave it
    // as it was.
    stored.hud = m_hud->Read(file);
    if (!stored.hud) return false;
#endif
    Core::ReadString(file, stored.title);
    if (file.Failed()) return false;
    Camera::LoadActiveListener(file);
    stored.listener = Camera::GetActiveListener();
    if (!ReadValues(file, stored.links)) return false;
    const Core::SmartPointer<Core::Object> physicsObject(file.ReadObject());
    stored.physics = dynamic_cast<Physics2D::PhysicsEngine*>(physicsObject.Get());
    if (!stored.physics) file.SetFailed();
    return !file.Failed();
}

void Game::TakeStoredGame(StoredGame& stored, Camera* runningListener) {
    // The stored counters outlive the running engine's reset below.
    const Collision2D::CollisionGlobals loadedCollisionGlobals = Collision2D::CollisionGlobals::Capture();
    // The running level's clean-up still sees its own listener and engines.
    std::unique_ptr<Collision2D::CollisionEngine> collision = std::move(m_collisionEngine);
    m_collisionEngine = std::move(m_stashedCollisionEngine);
    m_physicsEngine = m_stashedPhysicsEngine;
    m_stashedPhysicsEngine = nullptr;
    Physics2D::Globals::staticBody = m_stashedStaticBody;
    if (runningListener) runningListener->MakeActiveListener();

    TearDownLevel();
    if (m_levelFactory) m_levelFactory->ResetLevelGlobals();
    GameObject::ResetIdCounter();
    m_switchRequested = false;
#if LUD_ENGINE_HAS_HUD
    m_hud->Take(std::move(*stored.hud));
#endif

    m_collisionAssets = std::move(stored.assets);
    stored.assets.clear();
    m_collisionEngine = std::move(collision);
    loadedCollisionGlobals.Restore();
    m_level = stored.level;
    m_level->LinkLayersToScene();
    const StoredGameValues& values = stored.values;
    m_frameTime = values.frameTime;
    m_resolutionWidth = values.resolutionWidth;
    m_resolutionHeight = values.resolutionHeight;
    m_currentLevelIndex = static_cast<unsigned>(values.currentLevelIndex);
    m_startingLevelIndex = static_cast<unsigned>(values.startingLevelIndex);
    m_requestedLevelIndex = static_cast<unsigned>(values.requestedLevelIndex);
    m_switchRequested = values.switchRequested != 0;
    s_oneWayCollision = values.oneWayCollision != 0;
    m_recording = values.recording != 0;
    SetTitle(stored.title);
    if (stored.listener) stored.listener->MakeActiveListener();
    GameObject::SetIdCounter(stored.links.idCounter);
    m_physicsEngine = stored.physics;
    Physics2D::Globals::staticBody = m_physicsEngine->GetOwnStaticBody();
    if (stored.links.contactGenerator == 1) m_physicsEngine->SetContactListUpdate(&Game::GenerateContacts);
    if (stored.links.gameAsUserData == 1) m_physicsEngine->SetContactListUpdateData(this);
    RelinkPhysicsBodies();
    RelinkCollisionOwners();
    PlaceLoadedScene();
}

void Game::RelinkCollisionOwners() {
    // Collision objects do not store their owners, and a sprite sets its own while it is read even
    // when only the file held it: every owner comes from the objects the loaded level holds. Nor do
    // the moving objects and the tile maps store their centres, which are their owners' (a game
    // object's SetCenter sets both) and which their stored positions were made with: the owners give
    // those back too.
    for (int i = 0; i < m_collisionEngine->GetLayerCount(); ++i) {
        const Collision2D::CollisionLayer* layer = m_collisionEngine->GetLayer(i);
        for (int32_t slot = 0; slot < layer->GetDynamicObjectsNumber(); ++slot)
            if (Collision2D::DynamicObject* object = layer->GetDynamicObject(slot)) object->SetOwner(nullptr);
        for (int32_t slot = 0; slot < layer->GetTileMapsNumber(); ++slot)
            if (Collision2D::TileMap* map = layer->GetTileMap(slot)) map->SetOwner(nullptr);
    }
    if (!m_level) return;
    for (const auto& entry : m_level->GetHeldObjects()) {
        const auto id = static_cast<uint32_t>(entry.first->GetCollisionId());
        Collision2D::MainCollisionObject* shape = id != 0 ? m_collisionEngine->GetObject(id) : nullptr;
        if (!shape) continue;
        shape->SetOwner(entry.first);
        m_collisionEngine->TakeLoadedObjectCenter(id, entry.first->GetCenter());
    }
}

void Game::PlaceLoadedScene() {
    // The loaded objects' nodes are new, and no stored field holds their matrices: they are placed as
    // a frame's scene update places them, for what is asked before the next one (whether an object
    // lies in a viewport's view, which the camera's node and the object's give), the loaded scripts'
    // first hooks included.
    if (m_level) m_level->UpdateNodeMatrices();
    if (m_sceneGraph) m_sceneGraph->UpdateWorld();
}

void Game::RelinkPhysicsBodies() {
    // Bodies do not store their callbacks or owners: body k (from 1) belongs to the objects whose
    // physics id is k.
    const std::vector<Physics2D::PhysicsEngine::BodyHandle>& bodies = m_physicsEngine->GetRigidBodyList();
    GameObject::InstallPhysicsCallbacks(bodies);
    GameObjectList objects;
    if (m_level) m_level->GetGameObjects(objects);
    for (const GameObjectPtr& object : objects) {
        const int32_t id = object->GetPhysicsId();
        if (id >= 1 && static_cast<size_t>(id) <= bodies.size() && bodies[static_cast<size_t>(id) - 1])
            bodies[static_cast<size_t>(id) - 1]->SetOwner(object.Get());
    }
}

void Game::FinishFailedLoad() {
    if (!m_stashedCollisionEngine) return;
    // The stand-in's destruction resets the process-wide collision counters the running game uses.
    const Collision2D::CollisionGlobals globals = Collision2D::CollisionGlobals::Capture();
    m_collisionEngine = std::move(m_stashedCollisionEngine);
    globals.Restore();
    m_physicsEngine = m_stashedPhysicsEngine;
    m_stashedPhysicsEngine = nullptr;
    Physics2D::Globals::staticBody = m_stashedStaticBody;
}

bool Game::LoadSavedGame(const void* data, int32_t size) {
    bool loaded = false;
    {
        Core::MemoryFile file(data, size);
        Load(file);
        loaded = !file.Failed();
    }
    FinishFailedLoad();
    return loaded;
}

// ---- Requests ----

void Game::RequestSave(const Core::String& name) {
    if (m_network->IsNetworkGame() || !IsSaveName(name)) return;
    m_pendingFileOperation = kSave;
    m_savePath = GetSavesDirectory() + "\\" + name;
}

void Game::RequestLoad(const Core::String& name) {
    if (m_network->IsNetworkGame() || !IsSaveName(name)) return;
    m_pendingFileOperation = kLoad;
    m_loadPath = GetSavesDirectory() + "\\" + name;
}

void Game::ReplayRecordingStart(const Core::String& name) {
    if (m_replaying || !IsSaveName(name)) return;
    m_recording = true;
    m_replayFrames.clear();
    m_replayName = name;
    RequestSave(name + kGameSavedSuffix);
}

void Game::ReplayRecordingStop() {
    if (!m_recording || m_replaying) return;
    m_recording = false;
    if (m_network->IsNetworkGame()) return;
    m_pendingFileOperation = kWriteReplay;
}

void Game::ReplayStart(const Core::String& name) {
    if (!IsSaveName(name)) return;
    m_replaying = true;
    m_replayFrames.clear();
    RequestSave(kReplayStartSave);
    RequestLoad(name + kGameSavedSuffix);
    if (!m_network->IsNetworkGame()) {
        m_pendingFileOperation = kStartReplay;
        m_replayName = name;
    }
    m_playbackIndex = 0;
}

void Game::ReplayStop() {
    if (!m_replaying) return;
    m_replaying = false;
    RequestLoad(kReplayStartSave);
}

// ---- The pending operation ----

namespace {

// The saves folder is made when the first save is written.
bool MakeParentFolder(const Core::String& path, std::string& why) {
    std::error_code error;
    const std::filesystem::path native(Core::NativePath(path));
    std::filesystem::create_directories(native.parent_path(), error);
    if (error) why = "cannot make the folder " + native.parent_path().string() + ": " + error.message();
    return !error;
}

// A file that could not be written is said on standard error; the one it was to replace is left as it
// was (the stream writes a temporary file that replaces it only once complete on disk).
bool SayNotWritten(const char* what, const std::string& why) {
    std::fprintf(stderr, "Ludora: %s could not be written (%s); the previous file of that name is kept\n", what,
                 why.c_str());
    return false;
}

bool Finish(Core::DiskFile& file, const char* what) {
    if (file.Close()) return true;
    // A stream failed by its writer rather than by the disk has no reason of its own.
    const std::string why = file.GetError();
    return SayNotWritten(what, why.empty() ? "its stored form could not be made" : why);
}

}  // namespace

bool Game::WriteReplayFile() {
    const Core::String path = GetReplayDataPath();
    std::string why;
    if (!MakeParentFolder(path, why)) return SayNotWritten("the replay", why);
    Core::DiskFile file(path, Core::DiskFile::kWrite);
    if (!file.IsOpen()) return Finish(file, "the replay");
    WriteReplayData(file, m_replayFrames);
    return Finish(file, "the replay");
}

bool Game::WriteSaveFile() {
    std::string why;
    if (!MakeParentFolder(m_savePath, why)) return SayNotWritten("the saved game", why);
    Core::DiskFile file(m_savePath, Core::DiskFile::kWrite);
    if (!file.IsOpen()) return Finish(file, "the saved game");
    m_fileInUse = &file;
    Save(file);
    m_fileInUse = nullptr;
    return Finish(file, "the saved game");
}

void Game::PerformFileOperations() {
    FinishFailedLoad();
    if (m_pendingFileOperation == kWriteReplay) WriteReplayFile();
    if (m_pendingFileOperation == kStartReplay) {
        Core::DiskFile file(GetReplayDataPath(), Core::DiskFile::kRead);
        if (!file.IsOpen() || !ReadReplayData(file, m_replayFrames)) {
            m_pendingFileOperation = kNone;
            m_replaying = false;
        }
    }
    const int32_t operation = m_pendingFileOperation;
    m_pendingFileOperation = kNone;
    auto save = [this] { WriteSaveFile(); };
    // False when the file did not open or did not hold a whole game (the game is then unchanged).
    auto load = [this]() -> bool {
        bool loaded = false;
        {
            Core::DiskFile file(m_loadPath, Core::DiskFile::kRead);
            if (!file.IsOpen()) return false;
            m_fileInUse = &file;
            Load(file);
            m_fileInUse = nullptr;
            loaded = !file.Failed();
        }
        FinishFailedLoad();
        if (loaded) m_frameMark = GetClock().Now();
        return loaded;
    };
    switch (operation) {
        case kSave:
            save();
            m_savePath.clear();
            break;
        case kLoad:
            load();
            m_loadPath.clear();
            break;
        case kStartReplay:
            save();
            m_savePath.clear();
            if (load()) m_recording = false;
            else m_replaying = false;
            break;
        default: break;
    }
}

// ---- Recording and playback ----

void Game::RecordReplayFrame(float dt) {
    ReplayFrame frame;
    if (Input::Keyboard* keyboard = GetKeyboard()) {
        auto block = std::make_unique<ReplayInputBlock>();
        if (keyboard->GetChangedKeys(block->indices, block->records)) {
            frame.keyboardPresent = true;
            frame.keyboardBlock = std::move(block);
        }
    }
    if (Input::Mouse* mouse = GetMouse()) {
        Input::MouseChangeFrame change;
        auto block = std::make_unique<ReplayInputBlock>();
        const bool changed = mouse->GetChanges(change, block->indices, block->records);
        frame.mouseState[0] = change.lastX;
        frame.mouseState[1] = change.lastY;
        frame.mouseState[2] = change.moved ? 1 : 0;
        frame.mouseState[3] = change.x;
        frame.mouseState[4] = change.y;
        if (changed) {
            frame.mousePresent = true;
            frame.mouseBlock = std::move(block);
        }
    }
    frame.dt = dt;
    m_replayFrames.push_back(std::move(frame));
}

float Game::PlayReplayFrame(float dt) {
    Input::Keyboard* keyboard = GetKeyboard();
    if (keyboard && keyboard->IsTriggered(keyboard->GetStoredKey())) {
        m_replaying = false;
        RequestLoad(kReplayStartSave);
        keyboard->Reset();
        keyboard->CancelWait();
        return dt;
    }
    // A replay without frames (or past its end) ends at once.
    if (m_playbackIndex < 0 || static_cast<size_t>(m_playbackIndex) >= m_replayFrames.size()) {
        ReplayStop();
        return dt;
    }
    const ReplayFrame& frame = m_replayFrames[static_cast<size_t>(m_playbackIndex)];
    if (keyboard) {
        if (frame.keyboardBlock) {
            keyboard->SetKeyStates(frame.keyboardBlock->indices, frame.keyboardBlock->records);
        } else {
            keyboard->Reset();
            keyboard->CancelWait();
        }
    }
    if (Input::Mouse* mouse = GetMouse()) {
        Input::MouseChangeFrame change;
        change.x = frame.mouseState[3];
        change.y = frame.mouseState[4];
        static const ReplayInputBlock kEmpty;
        const ReplayInputBlock& block = frame.mouseBlock ? *frame.mouseBlock : kEmpty;
        mouse->SetChanges(change, block.indices, block.records);
    }
    const float frameDt = frame.dt;
    ++m_playbackIndex;
    if (static_cast<size_t>(m_playbackIndex) >= m_replayFrames.size()) ReplayStop();
    return frameDt;
}

// ---- Listings ----

namespace {

void ListSaves(const Core::String& folder, std::vector<Core::String>& names) {
    std::vector<Core::String> entries;
    PAL::ListDirectory(folder, entries);
    for (const Core::String& entry : entries) {
        const Core::String path = folder + "\\" + entry;
        if (PAL::IsDirectory(path) || PAL::IsSystemFile(path)) continue;
        names.push_back(entry);
    }
}

Core::String Upper(Core::String text) {
    text.ToUpper();
    return text;
}

}  // namespace

std::vector<Core::String> Game::GetSavedGames() const {
    std::vector<Core::String> entries, names;
    ListSaves(GetSavesDirectory(), entries);
    for (const Core::String& entry : entries) {
        const Core::String upper = Upper(entry);
        if (!upper.EndsWith("_GAMESAVED") && !upper.EndsWith("_REPLAYDATA")) names.push_back(entry);
    }
    return names;
}

std::vector<Core::String> Game::GetReplayFiles() const {
    std::vector<Core::String> entries, names;
    ListSaves(GetSavesDirectory(), entries);
    constexpr size_t kSuffixLength = 11;  // "_REPLAYDATA"
    for (const Core::String& entry : entries)
        if (Upper(entry).EndsWith("_REPLAYDATA")) names.push_back(Core::String(entry.substr(0, entry.size() - kSuffixLength)));
    return names;
}

}  // namespace Ludora

// ---- Script methods of class "Game" ----

namespace Ludora {

namespace {

// The name argument, or empty (which no request accepts) when it is not a string.
Core::String NameArgument(lua_State* state) {
    if (lua_type(state, 1) != LUA_TSTRING) return Core::String();
    size_t length = 0;
    const char* text = lua_tolstring(state, 1, &length);
    return Core::String(text, length);
}

// A table indexed from 1, or nothing for an empty list.
int PushNameList(lua_State* state, const std::vector<Core::String>& names) {
    if (names.empty()) return 0;
    lua_createtable(state, static_cast<int>(names.size()), 0);
    int key = 1;
    for (const Core::String& name : names) {
        lua_pushlstring(state, name.data(), name.size());
        lua_rawseti(state, -2, key++);
    }
    return 1;
}

}  // namespace

int Game::ScriptSave(lua_State* state) {
    RequestSave(NameArgument(state));
    return 0;
}

int Game::ScriptLoad(lua_State* state) {
    RequestLoad(NameArgument(state));
    return 0;
}

int Game::ScriptReplayRecordingStart(lua_State* state) {
    ReplayRecordingStart(NameArgument(state));
    return 0;
}

int Game::ScriptReplayRecordingStop(lua_State*) {
    ReplayRecordingStop();
    return 0;
}

int Game::ScriptReplayStart(lua_State* state) {
    ReplayStart(NameArgument(state));
    return 0;
}

int Game::ScriptReplayStop(lua_State*) {
    ReplayStop();
    return 0;
}

int Game::ScriptGetReplayFiles(lua_State* state) {
    return PushNameList(state, GetReplayFiles());
}

int Game::ScriptGetSavedGames(lua_State* state) {
    return PushNameList(state, GetSavedGames());
}

}  // namespace Ludora
