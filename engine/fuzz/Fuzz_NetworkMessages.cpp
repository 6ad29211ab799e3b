// The network layer's message handlers on arbitrary bytes, as a peer would send them: every message
// type, each way, with the event, slot, sender and connection a peer could make the socket layer
// report. The layer is put, before each input, in one of three states of a session with a password,
// without peers (sends find no socket and fail): a hosting server with one member, a client joined to
// its server, or a client waiting for its join's answer; a running session holds an object of the
// host's (id 11) and a server one of the member's (id 12). A stand-in world takes the objects a client
// is told to build; nothing of one input outlives it.
//
// Input: byte 0 picks the state (bits 0-1), whether the client's object list has come (bit 2) and
// whether the frame names the member as its sender where its type names one (bit 3); byte 1 the event
// kind; byte 2 the slot; byte 3 the peer's endpoint and connection; the rest is the frame, header
// included (its length field is made the frame's length, as the stream cutter guarantees).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/Core_Runtime.h"
#include "network/Ludora_LudNet.h"
#include "network/Ludora_NetProtocol.h"
#include "network/tests/Network_TestWorld.h"
#include "platform/Internal_Keyboard.h"
#include "platform/Internal_Mouse.h"

namespace Ludora {

class LudNetFuzzAccess {
public:
    static constexpr int32_t kHostId = 1;
    static constexpr int32_t kMemberId = 2;
    static constexpr uint32_t kMemberConnection = 9;
    static constexpr uint32_t kServerStream = 5;
    static constexpr int32_t kHostObject = 11;
    static constexpr int32_t kMemberObject = 12;

    enum class State { Hosting, Joined, Joining };

    static Network::Address ServerEndpoint() { return Network::Address("127.0.0.1", 4000); }
    static Network::Address MemberEndpoint() { return Network::Address("127.0.0.1", 5000); }

    static void Enter(LudNet& net, NetTest::TestWorld& world, State state, bool ready) {
        net.ResetSessionState();
        net.m_maxPlayers = 4;
        const bool server = state == State::Hosting;
        net.m_state.isServer = server;
        net.m_state.hosted = server;
        net.m_state.joined = state == State::Joined;
        Core::SmartPointer<LudPlayer> host(LUD_NEW LudPlayer("Host", server, true, ServerEndpoint()));
        host->SetID(kHostId);
        Core::SmartPointer<LudPlayer> member(LUD_NEW LudPlayer("Member", !server, false, MemberEndpoint()));
        member->SetID(state == State::Joining ? 0 : kMemberId);
        if (server) {
            member->SetConnectionId(kMemberConnection);
            member->SetDevices(Input::KeyboardImp::CreateRemote().Get(), Input::MouseImp::CreateRemote().Get());
        }
        member->SetReady(ready);
        net.m_state.localPlayer = server ? host : member;
        net.m_allPlayers->AddPlayer(member.Get());
        if (state != State::Joining) net.m_allPlayers->AddPlayer(host.Get());
        net.m_sessionAddress = ServerEndpoint();
        net.m_serverStreamId = kServerStream;
        // Objects the messages may name: one of the host's and, on a server, one of the member's.
        if (state == State::Joining) return;
        Hold(net, world, kHostId, kHostObject);
        if (server) Hold(net, world, kMemberId, kMemberObject);
    }

    static void Hold(LudNet& net, NetTest::TestWorld& world, int32_t owner, int32_t id) {
        NetTest::TestNetObject* object = world.Make("crate", 0.0f, 0.0f, 0);
        object->SetNetObjectId(LUD_NEW NetObjectID(owner, id));
        net.m_netObjects.emplace_back(object);
    }

    // The ids of the host and the member are the first two the process gives, so that a player who
    // joins gets another.
    static void ReserveIds() {
        if (LudNet::NextPlayerId() != kHostId || LudNet::NextPlayerId() != kMemberId) std::abort();
    }

    static void Deliver(LudNet& net, Network::SocketMessage& message) {
        if (net.m_state.isServer) {
            net.OnServerMessage(message);
        } else {
            net.OnClientMessage(message);
        }
    }
};

}  // namespace Ludora

namespace {

using Access = Ludora::LudNetFuzzAccess;

bool Accepting(Ludora::NetMessage*) { return true; }

struct Setup {
    NetTest::TestWorld world;
    Ludora::LudNet net;
};

Setup& Running() {
    // Never destroyed: the session runs up to the exit.
    static Setup& setup = *new Setup();
    static bool started = false;
    if (started) return setup;
    started = true;
    Access::ReserveIds();
    setup.net.SetGameLink(&setup.world);
    // A server's session opens no socket until it hosts: nothing is sent anywhere.
    if (!setup.net.Start(true, &Accepting, "Den", "sesame", 5, 3, 60, 0, 0)) std::abort();
    return setup;
}

Network::Address PeerOf(uint8_t choice) {
    switch (choice % 4) {
        case 0: return choice & 4 ? Access::ServerEndpoint() : Access::MemberEndpoint();
        case 1: return Access::ServerEndpoint();
        case 2: return Network::Address("127.0.0.1", 6000 + (choice >> 3));
        default: return Network::Address("127.0.0.2", 5000);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4 || size > (1u << 16)) return 0;
    Setup& setup = Running();
    const auto state = static_cast<Access::State>((data[0] & 3) % 3);
    Access::Enter(setup.net, setup.world, state, (data[0] & 4) != 0);
    if (!setup.net.FindBaseNetObject("Box")) setup.net.AddBaseNetObject(LUD_NEW NetTest::TestNetObject(), "Box");

    const bool server = state == Access::State::Hosting;
    Network::SocketMessage message(static_cast<Network::MessageKind>(data[1] % 9), setup.net.GetSession(), data[2] % 7,
                                   (data[3] & 0x80) ? data[3] & 0x0F : (server ? Access::kMemberConnection : Access::kServerStream),
                                   PeerOf(data[3]));
    message.frame.assign(data + 4, data + size);
    if (message.frame.size() >= Network::kFrameHeaderBytes) {
        const auto total = static_cast<uint32_t>(message.frame.size());
        std::memcpy(message.frame.data() + 4, &total, 4);
        const Ludora::NetProtocol::MessageRule* rule = Ludora::NetProtocol::RuleOf(message.GetFrameType());
        const uint32_t at = rule && rule->senderOffset >= 0 ? Network::kFrameHeaderBytes + rule->senderOffset : 0;
        if ((data[0] & 8) && at != 0 && at + 4 <= total) Network::WriteInt32(message.frame.data() + at, Access::kMemberId);
    } else {
        message.frame.clear();
    }
    Access::Deliver(setup.net, message);
    setup.world.objects.clear();
    setup.world.removed.clear();
    setup.world.requestedLevels.clear();
    return 0;
}
