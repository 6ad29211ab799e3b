// The engine game's side of the network: what the network layer reaches of the game (its devices,
// its level and the layers that take the server's objects), the callback through which every network
// event reaches the game's hooks, and the game's network operations.
#include <cstring>

#include "engine/Ludora_Game.h"
#include "engine/Ludora_GameObject.h"
#include "engine/Ludora_Layer.h"
#include "engine/Ludora_Level.h"

namespace Ludora {

namespace {

constexpr int32_t kDispatchMs = 5;
constexpr int32_t kIdleDispatchMs = 3;
constexpr int32_t kSendsPerSecond = 60;
constexpr uint16_t kBroadcastPort = 3000;
constexpr uint16_t kTcpPort = 0;
constexpr int32_t kBroadcastKind = 1;
constexpr float kBroadcastInterval = 0.25f;

class GameNetworkLink final : public NetGameLink {
public:
    explicit GameNetworkLink(Game& game) : m_game(game) {}

    Input::Keyboard* GetLocalKeyboard() override { return m_game.GetKeyboard(); }
    Input::Mouse* GetLocalMouse() override { return m_game.GetMouse(); }
    Core::String GetLevelName() override {
        const Level* level = m_game.GetCurrentLevel();
        return level ? level->GetName() : Core::String();
    }
    void GoToLevel(const Core::String& name) override { m_game.GoToLevel(name); }
    bool InsertIntoLayer(NetObject* object, int32_t layerIndex) override {
        const Level* level = m_game.GetCurrentLevel();
        auto* gameObject = dynamic_cast<GameObject*>(object);
        Layer* layer = level ? level->GetLayer(layerIndex) : nullptr;
        if (!gameObject || !layer) return false;
        layer->InsertGameObject(gameObject);
        return true;
    }

private:
    Game& m_game;
};

}  // namespace

std::unique_ptr<NetGameLink> Game::MakeNetworkLink(Game& game) { return std::make_unique<GameNetworkLink>(game); }

bool Game::NetworkCallback(NetMessage* message) {
    Game* game = GetInstance();
    if (!game || !message) return false;
    const auto player = [message] { return static_cast<NetPlayerMessage*>(message)->GetPlayer(); };
    switch (message->GetKind()) {
        case NetMessage::Hosted: game->OnNetworkSessionHosted(); break;
        case NetMessage::Joined: game->OnNetworkSessionJoined(); break;
        case NetMessage::JoinRequest: return game->OnNetworkJoinRequest(player());
        case NetMessage::JoinReply: {
            // The hook hears a refusal's code, and 0 for an accepted join whatever id it gave.
            int32_t code = 0;
            if (const void* data = static_cast<NetDataMessage*>(message)->GetData()) std::memcpy(&code, data, 4);
            game->OnNetworkJoinResult(code < 1 ? code : 0);
            break;
        }
        case NetMessage::PlayerJoined: game->OnNetworkPlayerAdded(player()); break;
        case NetMessage::PlayerLeft: game->OnNetworkPlayerRemoved(player()); break;
        case NetMessage::Text: {
            const auto* text = static_cast<NetTextMessage*>(message);
            game->OnNetworkText(text->GetSender(), text->GetText());
            break;
        }
        case NetMessage::Data: {
            const auto* data = static_cast<NetDataMessage*>(message);
            game->OnNetworkData(data->GetSender(), data->GetTag(), data->GetLength(), data->GetData());
            break;
        }
        case NetMessage::SessionEnded: {
            // The session is over by now (IsNetworkGame already answers false); whether this machine
            // was its client is all that is left to tell the sides apart.
            LudNet* network = game->GetNetworkEngine();
            const bool client = network && !network->IsServer();
            if (client) network->RemoveAllNetObjects();
            game->OnNetworkSessionEnded();
            if (client) network->ListenForBroadcasts();
            break;
        }
        default: break;
    }
    return true;
}

bool Game::NetworkStart(const Core::String& networkId) {
    m_network->NetworkShutdown();
    const bool started = m_network->Start(false, &Game::NetworkCallback, Core::String(), Core::String(), kDispatchMs,
                                          kIdleDispatchMs, kSendsPerSecond, kBroadcastPort, kTcpPort);
    if (started) m_network->SetNetworkID(networkId);
    return started;
}

bool Game::HostNetworkGame(const Core::String& sessionName, const Core::String& playerName,
                           const Core::String& password, int32_t maxPlayers) {
    m_network->NetworkShutdown();
    return m_network->Start(true, &Game::NetworkCallback, sessionName, password, kDispatchMs, kIdleDispatchMs,
                            kSendsPerSecond, kBroadcastPort, kTcpPort) &&
           m_network->Host(playerName, maxPlayers, kBroadcastKind, kBroadcastInterval);
}

bool Game::JoinNetworkGame(const Core::String& playerName, const LudBroadcast& session, const Core::String& password) {
    return m_network->JoinNetworkGame(playerName, session.GetAddress(), password);
}

}  // namespace Ludora
