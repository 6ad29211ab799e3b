#pragma once
// Ludora::Game: the engine's application object. It creates and owns the engines of the game layer
// (heads-up display, scene graph, collision, physics, sound, network), holds the level factory and the
// current level, performs level switches between frames and runs one step per frame in a fixed order.
// The game's own class derives from it and fills the hooks.

#include <cstdint>
#include <memory>
#include <vector>

#include "collision/Collision_Actor.h"
#include "collision/Collision_Engine.h"
#include "core/Core_Runtime.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "core/app/Engine_ApplicationParameters.h"
#include "core/app/Engine_RenderingApplication.h"
#include "engine/Ludora_LevelFactory.h"
#include "engine/Ludora_Replay.h"
#include "network/Ludora_LudNet.h"
#include "physics/Physics_Engine.h"
#include "scene/Engine_SceneGraph.h"
#include "sound/Sound_Engine.h"

class ScriptEngine;
struct ScriptEngineSettings;

#if LUD_ENGINE_HAS_HUD
namespace GUI {
class HUD;
}
#endif

namespace Ludora {

class Camera;
class GameObject;
class Level;

class Game : public Engine::RenderingApplication {
public:
    // The network layer decides by the clock (the join's wait, the expiry of connections that never
    // joined, the pauses of wrong passwords): the program's is the steady one, a test's may stand
    // still. It must outlive the game.
    Game(LevelFactory* factory, const Engine::ApplicationParameters& parameters, unsigned startingLevel,
         const Core::Clock& networkClock = Core::SteadyClock());
    ~Game() override;

    // The game being run, or null (before the constructor and after the destructor).
    static Game* GetInstance();

    // The frame update: creates the first level on the first frame, then runs one step per frame with
    // the duration of the previous frame as dt.
    void Update() override;
    void Shutdown() override;
    void PushToLua(lua_State* state) override;
    // The whole game state; the game's own class appends its state after it. Load parses the whole
    // stored form before it replaces anything: a bad file fails and leaves the game as it was.
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    // A stored game from memory (a whole file): true when it was loaded; a bad form leaves the game
    // as it was.
    bool LoadSavedGame(const void* data, int32_t size);

    virtual void OnGameStart() {}
    virtual void OnGameEnd() {}
    virtual void OnUpdate(float dt) { (void)dt; }
    // Whether and how a contact point between two objects responds.
    virtual bool ContactFilter(GameObject* object, GameObject* other, float& restitution, float& friction);
    virtual void OnPostCollision(float dt) { (void)dt; }
    virtual bool OnNetworkJoinRequest(LudPlayer* player) {
        (void)player;
        return true;
    }
    virtual void OnNetworkJoinResult(int32_t code) { (void)code; }
    virtual void OnNetworkSessionJoined() {}
    virtual void OnNetworkSessionHosted() {}
    virtual void OnNetworkSessionEnded() {}
    virtual void OnNetworkPlayerAdded(LudPlayer* player) { (void)player; }
    virtual void OnNetworkPlayerRemoved(LudPlayer* player) { (void)player; }
    virtual void OnNetworkText(LudPlayer* sender, const Core::String& text) { (void)sender, (void)text; }
    virtual void OnNetworkData(LudPlayer* sender, int32_t value1, int32_t value2, const void* data) {
        (void)sender, (void)value1, (void)value2, (void)data;
    }

    Collision2D::CollisionEngine* GetCollisionEngine() const { return m_collisionEngine.get(); }
    Physics2D::PhysicsEngine* GetPhysicsEngine() const { return m_physicsEngine.Get(); }
    ::Sound::SoundEngine* GetSoundEngine() const { return m_soundEngine.get(); }
    LudNet* GetNetworkEngine() const { return m_network.get(); }
    Engine::SceneGraph* GetSceneGraph() const { return m_sceneGraph.Get(); }
    Level* GetCurrentLevel() const { return m_level.Get(); }
    unsigned GetCurrentLevelIndex() const { return m_currentLevelIndex; }
    unsigned GetStartingLevelIndex() const { return m_startingLevelIndex; }
    LevelFactory* GetLevelFactory() const { return m_levelFactory.Get(); }
    unsigned GetLevelsCount() const;
    int32_t GetResolutionWidth() const { return m_resolutionWidth; }
    int32_t GetResolutionHeight() const { return m_resolutionHeight; }
    // The heard sessions of this game's network id, rebuilt every frame.
    const std::vector<LudBroadcast>& GetOnlineSessions() const { return m_sessions; }

    // The network operations of the game, with its fixed settings (message dispatch 5 ms, idle 3 ms,
    // 60 sends per second, discovery on port 3000, any TCP port; a host announces itself every 0.25 s
    // to its subnet). NetworkStart ends any session and listens, as a client, for the sessions of the
    // network id; HostNetworkGame ends any session and hosts a new one under the name (it is announced
    // with the network id of the last NetworkStart); JoinNetworkGame joins a heard session.
    bool NetworkStart(const Core::String& networkId);
    bool HostNetworkGame(const Core::String& sessionName, const Core::String& playerName, const Core::String& password,
                         int32_t maxPlayers);
    bool JoinNetworkGame(const Core::String& playerName, const LudBroadcast& session, const Core::String& password);
#if LUD_ENGINE_HAS_HUD
    GUI::HUD* GetHUD() const { return m_hud.get(); }
#endif

    // The keyboard and mouse the step polls: the application's, unless others were installed.
    Input::Keyboard* GetKeyboard() const;
    Input::Mouse* GetMouse() const;
    // Replaces the polled input devices (null restores the application's); used to script input.
    void SetInputDevices(const Core::SmartPointer<Input::Keyboard>& keyboard,
                         const Core::SmartPointer<Input::Mouse>& mouse);

    // The window title is where the game shows its diagnostics.
    void SetTitle(const Core::String& text);
    const Core::String& GetTitle();
    void SetIcon(const Core::String& path);
    const Core::String& GetIcon();
    Core::String GetDirectory() const;
    Core::String GetExecutableName() const;
    // Without a final ".exe" (case-sensitive).
    Core::String GetExecutableNameNoExtension() const;

    // Clamped to 0..10.
    void SetMasterVolume(float volume);
    float GetMasterVolume() const;

    // The game owns the actors from here on; they are freed at every level switch.
    void AddCollisionAssets(Collision2D::CollisionActor* actor);
    // The object is released at shutdown and listed under `name`; false when refused
    // (null, already held by anything, or the name is empty or taken). The script method takes only
    // objects made for the script (ScriptMadeObject), which the game then holds as well.
    bool AddManagedObject(Core::Object* object, const Core::String& name);
    const std::vector<Core::Object*>& GetManagedObjects() const { return m_managedObjects; }
    std::vector<Collision2D::CollisionActor*> GetCollisionAssets() const;

    // Level requests: each only records the target of the next switch (the last request wins) and does
    // nothing when its condition fails. A request for the current level rebuilds it.
    void GoToLevel(const Core::String& name);
    // The script form: truncated toward zero and read as unsigned (-1 names no level, 2.9 names 2).
    void GoToLevel(double number);
    void GoToNextLevel();
    void GoToPreviousLevel();
    void GoToLastLevel();
    void GoToFirstLevel();
    void GoToStartingLevel();
    void RestartLevel();
    bool IsSwitchRequested() const { return m_switchRequested; }
    unsigned GetRequestedLevelIndex() const { return m_requestedLevelIndex; }

    // With a positive value every step after the first frame gets this dt (seconds) instead of the
    // measured frame time: tests and tools step the game at a fixed rate, as fast as they like.
    void SetFixedStep(float seconds) { m_fixedStep = seconds; }
    float GetFixedStep() const { return m_fixedStep; }
    // Off: the step skips the back-buffer clear, the viewports and the heads-up display drawing.
    void SetDrawingEnabled(bool enabled) { m_drawingEnabled = enabled; }
    bool IsDrawingEnabled() const { return m_drawingEnabled; }

    // Save games and replays: each request is performed at the start of the next step. Names are
    // bare file names inside GetDirectory() + "\\Saves\\"; any other name is ignored.
    void RequestSave(const Core::String& name);
    void RequestLoad(const Core::String& name);
    void ReplayRecordingStart(const Core::String& name);
    void ReplayRecordingStop();
    void ReplayStart(const Core::String& name);
    void ReplayStop();
    bool IsRecording() const { return m_recording; }
    bool IsReplaying() const { return m_replaying; }
    int32_t GetPendingFileOperation() const { return m_pendingFileOperation; }
    const ReplayFrameList& GetReplayFrames() const { return m_replayFrames; }
    int32_t GetPlaybackIndex() const { return m_playbackIndex; }
    // The folder of the saves, without a trailing backslash.
    Core::String GetSavesDirectory() const;
    // Stored games (no replay parts), and replays by the name they were recorded under.
    std::vector<Core::String> GetSavedGames() const;
    std::vector<Core::String> GetReplayFiles() const;

    static void SetOneWayCollision(bool on) { s_oneWayCollision = on; }
    static bool GetOneWayCollision() { return s_oneWayCollision; }

    // The methods of the script class "Game": arguments from stack position 1 on, the result is the
    // count of values pushed.
    int ScriptSetTitle(lua_State* state);
    int ScriptGetTitle(lua_State* state);
    int ScriptSetIcon(lua_State* state);
    int ScriptGetIcon(lua_State* state);
    int ScriptGetDirectory(lua_State* state);
    int ScriptGetExecutableName(lua_State* state);
    int ScriptGetExecutableNameNoExtension(lua_State* state);
    int ScriptGetCurrentLevel(lua_State* state);
    int ScriptGetCurrentLevelIndex(lua_State* state);
    int ScriptGetLevelsCount(lua_State* state);
    int ScriptGoToLevel(lua_State* state);
    int ScriptGoToNextLevel(lua_State* state);
    int ScriptGoToPreviousLevel(lua_State* state);
    int ScriptGoToLastLevel(lua_State* state);
    int ScriptGoToFirstLevel(lua_State* state);
    int ScriptGoToStartingLevel(lua_State* state);
    int ScriptRestartLevel(lua_State* state);
    int ScriptGetCollisionEngine(lua_State* state);
    int ScriptGetPhysicsEngine(lua_State* state);
    int ScriptNothing(lua_State* state);
    int ScriptSetMasterVolume(lua_State* state);
    int ScriptGetMasterVolume(lua_State* state);
    int ScriptGetResolutionWidth(lua_State* state);
    int ScriptGetResolutionHeight(lua_State* state);
    int ScriptAddCollisionAssets(lua_State* state);
    int ScriptGetCollisionAssets(lua_State* state);
    int ScriptAddManagedObject(lua_State* state);
    int ScriptNetworkStart(lua_State* state);
    int ScriptNetworkShutdown(lua_State* state);
    int ScriptHostNetworkGame(lua_State* state);
    int ScriptJoinNetworkGame(lua_State* state);
    int ScriptIsNetworkGame(lua_State* state);
    int ScriptIsServer(lua_State* state);
    int ScriptGetOnlineSessionsCount(lua_State* state);
    int ScriptGetOnlineSession(lua_State* state);
    int ScriptGetNetworkEngine(lua_State* state);
    int ScriptSetDesiredFrameRate(lua_State* state);
    int ScriptLockFrameRate(lua_State* state);
    int ScriptIsFrameRateLocked(lua_State* state);
    int ScriptGetDesiredFrameRate(lua_State* state);
    int ScriptGetCurrentFrameRate(lua_State* state);
    int ScriptGetKeyboard(lua_State* state);
    int ScriptGetMouse(lua_State* state);
    int ScriptSetVSync(lua_State* state);
    int ScriptIsVSync(lua_State* state);
    int ScriptToggleFullScreen(lua_State* state);
    int ScriptIsFullScreen(lua_State* state);
    int ScriptAutoToggleFullScreen(lua_State* state);
    int ScriptExit(lua_State* state);
    int ScriptSetOneWayCollision(lua_State* state);
    int ScriptSave(lua_State* state);
    int ScriptLoad(lua_State* state);
    int ScriptReplayRecordingStart(lua_State* state);
    int ScriptReplayRecordingStop(lua_State* state);
    int ScriptReplayStart(lua_State* state);
    int ScriptReplayStop(lua_State* state);
    int ScriptGetReplayFiles(lua_State* state);
    int ScriptGetSavedGames(lua_State* state);

    // The physics engine's contact callback; the game passes itself as the user data.
    static void GenerateContacts(Physics2D::PhysicsEngine* engine, void* game);
    // The one network message callback of the program: each event reaches its hook of the game.
    static bool NetworkCallback(NetMessage* message);
    // What the network layer needs of this game (Ludora_GameNetwork.cpp).
    static std::unique_ptr<NetGameLink> MakeNetworkLink(Game& game);

    // The parts of a frame step, in the order Step runs them.
    enum class StepPhase : uint8_t {
        Update,          // input, the game's and the level's updates and the pre-physics hooks
        Physics,         // the physics step
        Collision,       // the collision update
        AfterCollision,  // the game's post-collision hook and the physics contact pass
        Network,         // the network inputs and session
        Scene,           // the node matrices and the scene graph's update
        Drawing,         // the screen cleared and drawn (skipped while drawing is off)
        End,             // the step is over
    };

protected:
    // One frame's work in its fixed order.
    virtual void Step(float dt);
    // Called as each part of a step begins, and with End as the step ends: what a benchmark times the
    // step's parts by, so that the step it times is the game's own. A level switch comes before Update.
    virtual void OnStepPhase(StepPhase phase) { (void)phase; }
    // The level switch, run by the step when one was requested.
    void SwitchLevel();
    // A newly built level's start hook (the first build and a switch alike).
    void StartLevel();
    // Gives the heaps' free memory back to the system once a switch has built its level.
    static void ReturnFreedMemory();
    // Every object's and the level's end hooks, the game's end hook (shutdown only), then the level's
    // clean-up and release.
    void EndCurrentLevel(bool runGameEnd);
    void FreeCollisionAssets();
    void Request(unsigned index);
    // The level switch's tear-down: hooks, clean-up, engines and input reset, assets freed.
    void TearDownLevel();
    // The file work a frame step begins with: replay data written or read, then a pending save, load
    // or replay start, so that the step runs on what they leave.
    void PerformFileOperations();
    // The pending save or the recorded replay written whole under its name, or the previous file of
    // that name left as it was and the failure said on standard error; false then.
    bool WriteSaveFile();
    bool WriteReplayFile();
    // The replay data file of the replay named by m_replayName.
    Core::String GetReplayDataPath() const;
    // Replaces the input with the next replay frame; returns the dt for the rest of the step.
    float PlayReplayFrame(float dt);
    void RecordReplayFrame(float dt);
    // After a failed Load, once its file is gone: objects read from a bad file are destroyed while
    // stand-in engines are installed, so they cannot reach the running ones; these come back here.
    void FinishFailedLoad();
    // Load in its two halves: the whole form read aside (false, and nothing running changed but
    // what the caller puts back, when it is refused), then the running level torn down and the form
    // taken in its place.
    struct StoredGame;
    bool ReadStoredGame(Core::File& file, StoredGame& stored);
    void TakeStoredGame(StoredGame& stored, Camera* runningListener);
    // After a load: every body gets the game objects' transform callbacks and the object of its id as
    // owner (neither is stored).
    void RelinkPhysicsBodies();
    // After a load: every collision object's owner is the loaded object of its id, or none.
    void RelinkCollisionOwners();
    // After a load: the loaded objects' scene nodes placed.
    void PlaceLoadedScene();

private:
    void DeleteManagedObjects();
    ScriptEngineSettings MakeScriptSettings();

    std::vector<Core::Object*> m_managedObjects;
    std::vector<Core::String> m_managedObjectNames;
    Core::SmartPointer<LevelFactory> m_levelFactory;
    std::vector<LudBroadcast> m_sessions;
    Engine::SceneGraphPtr m_sceneGraph;
    std::unique_ptr<Collision2D::CollisionEngine> m_collisionEngine;
    Core::SmartPointer<Physics2D::PhysicsEngine> m_physicsEngine;
    std::unique_ptr<::Sound::SoundEngine> m_soundEngine;
    // What the network layer reaches of the game; it outlives the layer.
    std::unique_ptr<NetGameLink> m_networkLink;
    std::unique_ptr<LudNet> m_network;
    Core::SmartPointer<Level> m_level;
    double m_frameMark = 0.0;
    double m_frameTime = 0.0;
    int32_t m_resolutionWidth = 0;
    int32_t m_resolutionHeight = 0;
    unsigned m_currentLevelIndex = 0;
    unsigned m_startingLevelIndex = 0;
    unsigned m_requestedLevelIndex = 0;
    bool m_switchRequested = false;
    int32_t m_pendingFileOperation = 0;
    std::vector<std::unique_ptr<Collision2D::CollisionActor>> m_collisionAssets;
    bool m_replaying = false;
    bool m_recording = false;
    Core::String m_savePath;
    Core::String m_loadPath;
    Core::File* m_fileInUse = nullptr;
    ReplayFrameList m_replayFrames;
    // The name of the replay being recorded or started, as given (its files add their suffixes).
    Core::String m_replayName;
    int32_t m_playbackIndex = 0;
    std::unique_ptr<Collision2D::CollisionEngine> m_stashedCollisionEngine;
    Core::SmartPointer<Physics2D::PhysicsEngine> m_stashedPhysicsEngine;
    Physics2D::RigidBody* m_stashedStaticBody = nullptr;
#if LUD_ENGINE_HAS_HUD
    std::unique_ptr<GUI::HUD> m_hud;
#endif
    Core::SmartPointer<Input::Keyboard> m_keyboardOverride;
    Core::SmartPointer<Input::Mouse> m_mouseOverride;
    float m_fixedStep = 0.0f;
    bool m_drawingEnabled = true;
    bool m_shutDown = false;
    bool m_gameStarted = false;
    // The one script state of the running game; refused or failing scripts from outside go to the
    // window title.
    std::unique_ptr<ScriptEngine> m_scriptEngine;

    static bool s_oneWayCollision;
};

// The game being run (the same as Game::GetInstance).
Game* GetGame();

}  // namespace Ludora
