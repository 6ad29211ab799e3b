/*
 * Runs the game frame by frame and carries it through its levels. Update turns the time of the
 * previous frame into a dt and passes it to Step, which does pending file work, then a pending
 * level switch, then input, physics, collision, network, scene and drawing. The GoTo methods only
 * store an index and a flag through Request; SwitchLevel acts on them at the start of a later
 * step, so a level is not replaced in the middle of one. Shutdown takes the parts down in an order
 * that keeps the engines alive while the level ends.
 */
#include "engine/Ludora_Game.h"

#include <cmath>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "core/Core_Memory.h"
#include "core/Core_Runtime.h"
#include "engine/Ludora_GameObject.h"
#include "engine/Ludora_Level.h"
#include "engine/Lua_GameScripts.h"
#include "script/Lua_ScriptEngine.h"
#include "collision/Collision_ScriptMethods.h"
#include "network/Ludora_NetProtocol.h"
#include "platform/PAL_FileSystem.h"

#if LUD_ENGINE_HAS_HUD
#include "gui/Gui_HUD.h"
#include "gui/Gui_Script.h"
#endif

namespace Ludora {

// Static, so one value serves all Game objects and outlives each of them.
bool Game::s_oneWayCollision = false;

namespace {

// Does not own the game: the constructor sets it and the destructor clears it.
Game* g_game = nullptr;

// Settings the game hands to the sound engine.
constexpr int kDefaultSoundDevice = -1;
constexpr int kStreamingPeriodMs = 30;
constexpr int kDistanceModel = 2;
constexpr float kMaximumMasterVolume = 10.0f;

}  // namespace

Game* GetGame() {
    return g_game;
}

Game* Game::GetInstance() {
    return g_game;
}

Game::Game(LevelFactory* factory, const Engine::ApplicationParameters& parameters, unsigned startingLevel,
           const Core::Clock& networkClock)
    : Engine::RenderingApplication(parameters) {
#if LUD_ENGINE_HAS_HUD
    m_hud = std::make_unique<GUI::HUD>();
#endif
    // Replaces any earlier instance, so GetGame() names the game constructed last.
    g_game = this;
    m_levelFactory = factory;
    m_frameMark = GetClock().Now();
    m_frameTime = 0.0;
    m_sceneGraph = LUD_NEW Engine::SceneGraph(GetRenderer());
    // Needs m_levelFactory set above. A starting index outside the list falls back to 0: with 3
    // levels, 5 becomes 0 and 2 stays 2.
    const unsigned count = GetLevelsCount();
    m_startingLevelIndex = startingLevel < count ? startingLevel : 0;
    m_currentLevelIndex = m_startingLevelIndex;
    m_collisionEngine = std::make_unique<Collision2D::CollisionEngine>();
    m_physicsEngine = LUD_NEW Physics2D::PhysicsEngine();
    m_physicsEngine->SetContactListUpdate(&Game::GenerateContacts);
    m_physicsEngine->SetContactListUpdateData(this);
    m_soundEngine = std::make_unique<Sound::SoundEngine>();
    // Without a sound device the game runs silent.
    if (m_soundEngine->Initialize(kDefaultSoundDevice, kStreamingPeriodMs)) m_soundEngine->SetDistanceModel(kDistanceModel);
    // The network layer gets only a raw pointer to the link, so the link is made first and must
    // stay until m_network is gone.
    m_networkLink = MakeNetworkLink(*this);
    m_network = std::make_unique<LudNet>(networkClock);
    m_network->SetGameLink(m_networkLink.get());
    m_scriptEngine = std::make_unique<ScriptEngine>(MakeScriptSettings());
    m_resolutionWidth = parameters.width;
    m_resolutionHeight = parameters.height;
}

Game::~Game() {
    // By now the derived class is already destroyed, so its OnGameEnd and other overrides no
    // longer run. They take part only if Shutdown was called before destruction.
    if (!m_shutDown) Game::Shutdown();
    m_sceneGraph.Reset();
    // Objects that outlive the game must not reach its engines.
    if (g_game == this) g_game = nullptr;
}

// Without a factory the count is 0, so the range checks of the level requests refuse every index,
// also after Shutdown has released the factory.
unsigned Game::GetLevelsCount() const {
    return m_levelFactory ? m_levelFactory->GetLevelCount() : 0;
}

// The engine's script state: every class of the layers below has its method table in it, and a
// script from outside that fails is shown in the window title instead of ending the game.
ScriptEngineSettings Game::MakeScriptSettings() {
    // The callback keeps a raw this, so the script engine must not outlive the game.
    ScriptEngineSettings settings = MakeGameScriptSettings([this](const Core::String& message) { SetTitle(message); });
    settings.registrations.push_back(&Collision2D::RegisterCollisionScriptClasses);
#if LUD_ENGINE_HAS_HUD
    settings.registrations.push_back(&GUI::RegisterGuiScriptClasses);
#endif
    return settings;
}

void Game::Update() {
    // Only the first frame builds the level this way; a factory that failed a switch leaves no level.
    if (!m_level && m_levelFactory && !m_gameStarted) {
        m_gameStarted = true;
        m_level = m_levelFactory->CreateLevel(m_currentLevelIndex);
        // The game's start hook runs with the level already built but not yet started, and also
        // when the factory returned none; StartLevel then does nothing.
        OnGameStart();
        StartLevel();
        m_frameMark = GetClock().Now();
    }
    // The step of a frame gets the duration of the previous frame; the first frame has none.
    const float dt = (m_fixedStep > 0.0f && m_frameTime != 0.0) ? m_fixedStep : static_cast<float>(m_frameTime / 1000.0);
    // A zero dt skips the whole step, so pending file work and level requests wait for the next
    // frame. A measured frame of 16 ms gives the next step 0.016; with a fixed step of 0.02,
    // m_frameTime becomes 20 and the next dt is 0.02.
    if (dt != 0.0f) Step(dt);
    const double now = GetClock().Now();
    m_frameTime = m_fixedStep > 0.0f ? static_cast<double>(m_fixedStep) * 1000.0 : now - m_frameMark;
    m_frameMark = now;
}

void Game::Step(float dt) {
    PerformFileOperations();
    if (m_switchRequested) SwitchLevel();

    OnStepPhase(StepPhase::Update);
    if (Input::Mouse* mouse = GetMouse(); mouse && !m_replaying) mouse->Update();
    if (Input::Keyboard* keyboard = GetKeyboard()) keyboard->Update();
    // Must follow the polling: the replayed input then replaces what the keyboard just read, and
    // the returned dt serves the rest of the step.
    if (m_replaying) dt = PlayReplayFrame(dt);
#if LUD_ENGINE_HAS_HUD
    if (m_hud) m_hud->Update(dt);
#endif
    if (m_recording && !m_replaying) RecordReplayFrame(dt);
    OnUpdate(dt);

    // Requests made by the hooks wait for the next step: the level stays the same until then.
    const LevelPtr level = m_level;
    if (level) {
        level->UpdateLevel(dt);
        level->RunPrePhysicsHook1(dt);
        level->RunPrePhysicsHook2(dt);
    }
    OnStepPhase(StepPhase::Physics);
    m_physicsEngine->Update(dt);
    OnStepPhase(StepPhase::Collision);
    m_collisionEngine->Update(dt);
    OnStepPhase(StepPhase::AfterCollision);
    OnPostCollision(dt);
    m_physicsEngine->PostCollisionUpdate(dt);

    OnStepPhase(StepPhase::Network);
    m_network->UpdatePlayerInputs(dt);
    m_network->Update(dt);
    // The list is rebuilt from copies, so references taken from GetOnlineSessions() do not survive
    // this point of the next step.
    m_sessions.clear();
    for (const LudBroadcast& broadcast : m_network->GetBroadcasts()) {
        if (broadcast.GetNetworkID() == m_network->GetNetworkID()) m_sessions.push_back(broadcast);
    }

    OnStepPhase(StepPhase::Scene);
    // Runs with drawing off too, so node positions stay current for game code.
    if (level) level->UpdateNodeMatrices();
    m_sceneGraph->UpdateScene(dt);
    if (m_drawingEnabled) {
        OnStepPhase(StepPhase::Drawing);
        if (level && level->GetClearBackBuffer()) m_sceneGraph->ClearScreen(level->GetClearColor());
        if (level) level->RenderViewports(dt);
#if LUD_ENGINE_HAS_HUD
        if (m_hud) m_hud->Render();
#endif
    }
    OnStepPhase(StepPhase::End);
}

void Game::StartLevel() {
    if (!m_level) return;
    m_level->OnStart();
}

// The end hooks run while m_level is still set, so GetCurrentLevel() works inside them; clean-up
// and release come last. Without a level nothing runs, not even OnGameEnd.
void Game::EndCurrentLevel(bool runGameEnd) {
    if (!m_level) return;
    m_level->EndGameObjects();
    m_level->OnEnd();
    if (runGameEnd) OnGameEnd();
    m_level->CleanUp();
    m_level = nullptr;
}

void Game::FreeCollisionAssets() {
    // An actor does not free its animations by itself.
    for (const auto& actor : m_collisionAssets) actor->DeleteAnimationsAndFrames();
    m_collisionAssets.clear();
}

// The level ends before the engines are reset, so its end hooks still find collision, physics and
// sound in working state. The actors are freed only after the level and the collision engine have
// let go.
void Game::TearDownLevel() {
#if LUD_ENGINE_HAS_HUD
    if (m_hud) m_hud->Clear();
#endif
    EndCurrentLevel(false);
    m_collisionEngine->Reset();
    m_physicsEngine->Reset();
    m_soundEngine->StopAll();
    if (Input::Keyboard* keyboard = GetKeyboard()) keyboard->Reset();
    if (Input::Mouse* mouse = GetMouse()) mouse->Reset();
    FreeCollisionAssets();
}

void Game::SwitchLevel() {
    TearDownLevel();
    // Read after the tear-down, so a request made by an end hook still changes the target of this
    // switch.
    m_currentLevelIndex = m_requestedLevelIndex;
    m_levelFactory->ResetLevelGlobals();
    if (m_network->IsNetworkGame()) m_network->ClearBaseNetObjects();
    // Must come before CreateLevel, so that the new level's objects take their ids from the reset
    // counter.
    GameObject::ResetIdCounter();
    m_level = m_levelFactory->CreateLevel(m_currentLevelIndex);
    StartLevel();
    ReturnFreedMemory();
    m_switchRequested = false;
    // A client reports ready only once its level is built and started, with its player's id as a
    // four-byte payload; a server skips this.
    if (m_network->IsNetworkGame() && !m_network->IsServer()) {
        const int32_t localPlayer = m_network->GetLocalPlayer()->GetID();
        m_network->SendMessage(NetProtocol::MsgClientReady, &localPlayer, static_cast<int32_t>(sizeof localPlayer), nullptr, true);
    }
    // Keeps loading time out of the next dt: after a switch of 2 s and 10 ms for the rest of the
    // step, the next measured dt is 0.01, not 2.01.
    m_frameMark = GetClock().Now();
}

// A switch frees the old level's pictures and objects and builds the new one's: what the C heaps
// keep free after that is mostly the old level's, which the new one will not ask for again, and they
// give back their free pages. The small-object pool keeps its blocks until the process exits.
void Game::ReturnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void Game::Shutdown() {
    if (m_shutDown) return;
    // Set before any work, so a second call, even one made from an end hook below, returns at
    // once.
    m_shutDown = true;
#if LUD_ENGINE_HAS_HUD
    // The end hooks run after this, so GetHUD() returns null in them.
    m_hud.reset();
#endif
    // Only the session closes here; the network object stays until the level has ended, so end
    // hooks can still reach it.
    if (m_network) m_network->NetworkShutdown();
    EndCurrentLevel(true);
    FreeCollisionAssets();
    m_levelFactory = nullptr;
    m_network.reset();
    m_soundEngine.reset();
    m_physicsEngine = nullptr;
    m_collisionEngine.reset();
    m_replayFrames.clear();
    DeleteManagedObjects();
    // Last: the level's objects ran their end hooks above; scripts still held elsewhere go inactive.
    m_scriptEngine.reset();
}

void Game::DeleteManagedObjects() {
    ReleaseManagedObjects(m_managedObjects, m_managedObjectNames);
}

bool Game::AddManagedObject(Core::Object* object, const Core::String& name) {
    return AdoptManagedObject(m_managedObjects, m_managedObjectNames, this, object, name);
}

bool Game::ContactFilter(GameObject* object, GameObject* other, float& restitution, float& friction) {
    (void)object, (void)other;
    // Both references are outputs: the default overwrites whatever the caller passed and accepts
    // every contact.
    restitution = 0.3f;
    friction = 0.5f;
    return true;
}

Input::Keyboard* Game::GetKeyboard() const {
    // The base class must be named, since a plain GetKeyboard() would call this method again. The
    // result may be null, which Step and TearDownLevel test for.
    return m_keyboardOverride ? m_keyboardOverride.Get() : RenderingApplication::GetKeyboard();
}

Input::Mouse* Game::GetMouse() const {
    return m_mouseOverride ? m_mouseOverride.Get() : RenderingApplication::GetMouse();
}

void Game::SetInputDevices(const Core::SmartPointer<Input::Keyboard>& keyboard,
                           const Core::SmartPointer<Input::Mouse>& mouse) {
    m_keyboardOverride = keyboard;
    m_mouseOverride = mouse;
}

void Game::SetTitle(const Core::String& text) {
    GetWindow().SetTitle(text);
}

const Core::String& Game::GetTitle() {
    return GetWindow().GetTitle();
}

void Game::SetIcon(const Core::String& path) {
    GetWindow().SetIcon(path);
}

const Core::String& Game::GetIcon() {
    return GetWindow().GetIcon();
}

Core::String Game::GetDirectory() const {
    return PAL::GetDirectory();
}

Core::String Game::GetExecutableName() const {
    return PAL::GetExecutableName();
}

Core::String Game::GetExecutableNameNoExtension() const {
    Core::String name = GetExecutableName();
    // "Game.exe" has 8 characters, so erasing from position 4 leaves "Game".
    if (name.EndsWith(".exe")) name.erase(name.size() - 4);
    return name;
}

void Game::SetMasterVolume(float volume) {
    // -2 becomes 0 and 12 becomes 10.
    const float clamped = volume < 0.0f ? 0.0f : (volume > kMaximumMasterVolume ? kMaximumMasterVolume : volume);
    if (m_soundEngine) m_soundEngine->SetMasterVolume(clamped);
}

float Game::GetMasterVolume() const {
    return m_soundEngine ? m_soundEngine->GetMasterVolume() : 0.0f;
}

void Game::AddCollisionAssets(Collision2D::CollisionActor* actor) {
    // The pointer goes into a unique_ptr, so the actor must come from new and be added only once;
    // a second entry would delete it twice.
    if (actor) m_collisionAssets.emplace_back(actor);
}

// The returned pointers are borrowed and dangle after the next level switch or shutdown.
std::vector<Collision2D::CollisionActor*> Game::GetCollisionAssets() const {
    std::vector<Collision2D::CollisionActor*> assets;
    assets.reserve(m_collisionAssets.size());
    for (const auto& actor : m_collisionAssets) assets.push_back(actor.get());
    return assets;
}

// Does no range check: each caller must have tested the index, because SwitchLevel passes it to
// the factory as it is.
void Game::Request(unsigned index) {
    m_requestedLevelIndex = index;
    m_switchRequested = true;
}

void Game::GoToLevel(const Core::String& name) {
    unsigned index = 0;
    if (m_levelFactory && m_levelFactory->GetLevelIndex(name, index) && index < GetLevelsCount()) Request(index);
}

void Game::GoToLevel(double number) {
    // NaN and infinities must go first, since converting them to unsigned is undefined.
    if (!std::isfinite(number)) return;
    const double truncated = std::trunc(number);
    // A negative number read as unsigned lies beyond every level count.
    if (truncated < 0.0 || truncated >= static_cast<double>(GetLevelsCount())) return;
    // With 3 levels, 2.9 gives 2 and 3.0 is refused; -0.5 truncates to zero and gives level 0.
    Request(static_cast<unsigned>(truncated));
}

void Game::GoToNextLevel() {
    // Counts from the running level, not from a pending request, so two calls before the switch
    // still advance by one.
    const unsigned index = m_currentLevelIndex + 1;
    if (index < GetLevelsCount()) Request(index);
}

void Game::GoToPreviousLevel() {
    // At level 0 the subtraction would wrap to the largest unsigned value, so it is tested first.
    if (m_currentLevelIndex != 0 && m_currentLevelIndex - 1 < GetLevelsCount()) Request(m_currentLevelIndex - 1);
}

void Game::GoToLastLevel() {
    const unsigned count = GetLevelsCount();
    // The test for 0 keeps count - 1 from wrapping when there are no levels.
    if (count != 0) Request(count - 1);
}

void Game::GoToFirstLevel() {
    if (GetLevelsCount() != 0) Request(0);
}

void Game::GoToStartingLevel() {
    if (m_startingLevelIndex < GetLevelsCount()) Request(m_startingLevelIndex);
}

void Game::RestartLevel() {
    if (m_currentLevelIndex < GetLevelsCount()) Request(m_currentLevelIndex);
}

}  // namespace Ludora
