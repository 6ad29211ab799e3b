// Peers that do not play by the rules, played by raw sockets of the test, against a server (this
// process) with an honest client peer beside them, and against a client (this process) joined to a
// server the test plays by hand. Each message is ignored or costs its sender the connection, and the
// honest machines keep running with their state intact. The layer of this process decides by a
// clock that stands still until the test moves it; what a case must not do is checked once a
// marker sent after it on the same socket has been handled.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <thread>

#include "core/Core_Runtime.h"
#include "core/testing/Core_ManualClock.h"
#include "network/Ludora_LudNet.h"
#include "network/Ludora_NetProtocol.h"
#include "network/Ludora_NetworkFile.h"
#include "network/tests/Network_LanNamespace.h"
#include "network/tests/Network_TestSupport.h"
#include "network/tests/Network_TestWorld.h"

namespace {

using namespace NetTest;
using Ludora::LudNet;
using Ludora::NetMessage;
namespace Protocol = Ludora::NetProtocol;

constexpr float kFrame = 1.0f / 60.0f;

std::vector<std::string> g_events;

bool Record(NetMessage* message) {
    if (message->GetKind() == NetMessage::Text) {
        const auto* text = static_cast<Ludora::NetTextMessage*>(message);
        g_events.push_back("Text " + text->GetText().ToStd());
    } else if (message->GetKind() == NetMessage::Data) {
        g_events.push_back("Data");
    } else {
        g_events.push_back("Kind " + std::to_string(message->GetKind()));
    }
    return true;
}

bool Seen(const std::string& event) { return std::find(g_events.begin(), g_events.end(), event) != g_events.end(); }

Bytes FrameOf(int32_t type, const Protocol::Bytes& payload) {
    return Frame(type, std::string(payload.begin(), payload.end()));
}

Bytes KeyEntry(int32_t key) {
    Bytes entry(12, 0);
    entry[0] = 1;  // pressed
    std::memcpy(entry.data() + 8, &key, 4);
    return entry;
}

// A client that joins by hand and then sends whatever the test asks, from the endpoint it joined from.
class RawClient {
public:
    // False when the server did not take it.
    bool Join(const Network::Address& server, const std::function<void()>& frame) {
        if (!BindOnOnePort(tcp, udp) || !tcp.Connect(server)) return false;
        local = tcp.LocalAddress();
        Protocol::PlayerRecord record;
        record.address = local;
        record.name = "Raw";
        record.host = true;  // what it claims is not what it gets
        tcp.Write(FrameOf(Protocol::MsgJoinRequest, Protocol::BuildJoinRequest("", record)));
        Bytes reply;
        Until([&] { return reply.size() >= 12; },
              [&] {
                  frame();
                  const Bytes more = tcp.Read(12 - reply.size(), 5);
                  reply.insert(reply.end(), more.begin(), more.end());
              });
        if (reply.size() < 12 || Network::ReadInt32(reply.data()) != Protocol::MsgJoinReply) return false;
        id = Network::ReadInt32(reply.data() + 8);
        return id > 0;
    }
    void Stream(const Bytes& bytes) { tcp.Write(bytes); }
    void Datagram(const Bytes& bytes, const Network::Address& to) { udp.SendTo(bytes, to); }
    // A text of its own to every player, over the stream or as a datagram: a marker that a server
    // shows it handled.
    Bytes Marker(const std::string& mark) const {
        return FrameOf(Protocol::MsgText, Protocol::BuildText({id, Ludora::kAllPlayersGroupId, mark.c_str()}));
    }

    RawSocket tcp{SOCK_STREAM};
    RawSocket udp{SOCK_DGRAM};
    Network::Address local;
    int32_t id = 0;
};

class HostileToServer : public LanTest {
protected:
    void SetUp() override {
        LanTest::SetUp();
        if (IsSkipped()) return;
        g_events.clear();
        world.onRemoveFromLayer = [this](TestNetObject* object) { net.RemoveNetObject(object); };
        net.SetGameLink(&world);
        ASSERT_TRUE(net.Start(true, &Record, "Den", "", 5, 3, 60, 3000, 0));
        ASSERT_TRUE(net.Host("Host", 8, 1, 0.05f));
        auto* prototype = LUD_NEW TestNetObject();
        ASSERT_TRUE(net.AddBaseNetObject(prototype, "Box"));
        server = net.GetSessionAddress();
    }
    void Frame() {
        world.keyboard->Update();
        net.UpdatePlayerInputs(kFrame);
        net.Update(kFrame);
        if (afterFrame) afterFrame();
    }
    // Runs frames until the condition holds (false at the hang limit).
    bool PumpUntil(const std::function<bool()>& condition) {
        return Until(condition, [this] { Frame(); });
    }
    // Runs frames until the server has handled a marker the client sends now, on its stream or as a
    // datagram: what came before it on the same socket has been handled too.
    bool Handled(RawClient& raw, bool datagram) {
        const std::string mark = "mark" + std::to_string(++marks);
        const Bytes marker = raw.Marker(mark);
        if (datagram) {
            raw.udp.SendTo(marker, server);
        } else {
            raw.tcp.Write(marker);
        }
        return PumpUntil([&] { return Seen("Text " + mark); });
    }

    TestWorld world;
    CoreTesting::ManualClock clock;
    LudNet net{clock};
    Network::Address server;
    std::function<void()> afterFrame;
    int marks = 0;
};

TEST_F(HostileToServer, EveryHostileMessageIsIgnoredOrClosesItsConnectionAndTheSessionGoesOn) {
    PeerProcess honest({"client"});
    honest.Send("join Honest -");
    std::string joined;
    ASSERT_TRUE(PumpUntil([&] { return honest.FindLine("join 1 ", joined); })) << honest.Output();
    const int32_t honestId = std::stoi(joined.substr(7));
    RawClient raw;
    ASSERT_TRUE(raw.Join(server, [this] { Frame(); }));
    Ludora::LudPlayer* rawPlayer = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (rawPlayer = net.GetPlayer(raw.id)) != nullptr; }));
    EXPECT_FALSE(rawPlayer->IsHost()) << "only the server's own player is the host";
    EXPECT_TRUE(rawPlayer->GetAddress().SameEndpoint(raw.local));
    TestNetObject* hosts = world.Make("HostsCrate", 1, 1, 1);
    hosts->SetNetworkTemplateName("Box");
    ASSERT_TRUE(net.AddNetObject(hosts, 1, nullptr));
    Input::Keyboard* rawKeyboard = net.GetPlayerKeyboard(*rawPlayer);
    ASSERT_NE(rawKeyboard, nullptr);
    RawSocket stranger(SOCK_DGRAM);
    ASSERT_TRUE(stranger.Bind());
    // Keys last a frame: one the stranger's record pressed would show after some frame.
    bool strangersKeyPressed = false;
    afterFrame = [&] { strangersKeyPressed = strangersKeyPressed || rawKeyboard->IsPressed(Input::Key_A + 1); };

    constexpr bool kStream = false, kDatagram = true;
    const struct {
        const char* name;
        // The socket of the server it reaches: the marker follows it there.
        bool datagram;
        std::function<void()> send;
        // Holds when the message was ignored; checked once the marker after it was handled.
        std::function<bool()> ignored;
    } cases[] = {
        {"a text naming another player as its sender", kStream,
         [&] { raw.Stream(FrameOf(Protocol::MsgText, Protocol::BuildText({honestId, 1, "spoofed"}))); },
         [&] { return !Seen("Text spoofed"); }},
        {"a keyboard record from an endpoint that is not the player's", kDatagram,
         [&] { stranger.SendTo(FrameOf(Protocol::MsgKeyboard, Protocol::BuildInputRecord(raw.id, KeyEntry(66).data(), 12)), server); },
         [&] { return !strangersKeyPressed; }},
        {"a data message whose length exceeds its payload", kStream,
         [&] {
             Protocol::Bytes data = Protocol::BuildData(raw.id, 1, 7, "abcd", 4);
             const int32_t claimed = 1000;
             std::memcpy(data.data() + 12, &claimed, 4);
             raw.Stream(FrameOf(Protocol::MsgData, data));
         },
         [&] { return !Seen("Data"); }},
        {"the removal of an object it does not own", kStream,
         [&] {
             const Ludora::NetObjectID* id = hosts->GetNetObjectId();
             raw.Stream(FrameOf(Protocol::MsgObjectRemove, Protocol::BuildIdPair(id->GetOwner(), id->GetObjectID())));
         },
         [&] { return !hosts->removalQueued && net.GetNetObjects().size() == 1u; }},
        {"a second join over its own connection", kStream,
         [&] {
             Protocol::PlayerRecord again;
             again.name = "Again";
             raw.Stream(FrameOf(Protocol::MsgJoinRequest, Protocol::BuildJoinRequest("", again)));
         },
         [&] { return net.GetSessionPlayersNumber() == 3; }},
        // An answer would have been sent while the join was handled: it would be there now.
        {"a join over UDP", kDatagram,
         [&] {
             Protocol::PlayerRecord sneaky;
             sneaky.name = "Sneaky";
             stranger.SendTo(FrameOf(Protocol::MsgJoinRequest, Protocol::BuildJoinRequest("", sneaky)), server);
         },
         [&] { return net.GetSessionPlayersNumber() == 3 && stranger.Read(1, 0).empty(); }},
        {"a group that would destroy the session's own", kStream,
         [&] { raw.Stream(FrameOf(Protocol::MsgGroupDestroy, Protocol::BuildIdPair(raw.id, net.GetAllPlayers()->GetID()))); },
         [&] { return net.QueryGroup(net.GetAllPlayers()->GetID()) == net.GetAllPlayers(); }},
        {"more groups than one client may have", kStream,
         [&] {
             for (int32_t group = 100; group < 100 + 2 * LudNet::kMaximumGroupsPerOwner; ++group)
                 raw.Stream(FrameOf(Protocol::MsgGroupCreate, Protocol::BuildGroupCreate({raw.id, group, "g", {raw.id}})));
         },
         [&] {
             return std::count_if(net.GetGroups().begin(), net.GetGroups().end(), [&](const auto& g) {
                        return g->GetOwner() == rawPlayer;
                    }) == LudNet::kMaximumGroupsPerOwner;
         }},
        {"types 19 and -1", kStream, [&] { raw.Stream(Join({NetTest::Frame(19, "x"), NetTest::Frame(-1, "y")})); },
         [&] { return true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.send();
        ASSERT_TRUE(Handled(raw, c.datagram));
        EXPECT_TRUE(c.ignored());
    }
    afterFrame = nullptr;

    // A frame whose length cannot be: that connection goes, nothing else.
    RawSocket breaker(SOCK_STREAM);
    ASSERT_TRUE(breaker.Connect(server));
    breaker.Write(Header(Protocol::MsgText, 0xFFFFFFFFu));
    ASSERT_TRUE(PumpUntil([&] { return breaker.SeesEnd(5); }));

    EXPECT_EQ(net.GetSessionPlayersNumber(), 3);
    EXPECT_TRUE(net.IsNetworkGame());
    ASSERT_TRUE(net.SendTextMessage(true, "still here", false));
    ASSERT_TRUE(PumpUntil([&] { return honest.HasLine("event Text " + std::to_string(net.GetLocalPlayer()->GetID()) + " still here"); }))
        << honest.Output();
    honest.Send("quit");
    EXPECT_EQ(honest.Wait(), 0);
}

TEST_F(HostileToServer, AMemberThatNeverReadsLosesItsPlaceAndTheOthersPlayOn) {
    PeerProcess honest({"client"});
    honest.Send("join Honest -");
    std::string joined;
    ASSERT_TRUE(PumpUntil([&] { return honest.FindLine("join 1 ", joined); })) << honest.Output();
    RawClient sleeper;
    ASSERT_TRUE(sleeper.Join(server, [this] { Frame(); }));
    ASSERT_TRUE(PumpUntil([&] { return net.GetPlayer(sleeper.id) != nullptr; }));
    Core::SmartPointer<Ludora::LudGroup> itsGroup(LUD_NEW Ludora::LudGroup("sleepers", nullptr));
    itsGroup->AddPlayer(net.GetPlayer(sleeper.id));
    const std::string data(60000, 'd');
    const Protocol::Bytes message = Protocol::BuildData(net.GetLocalPlayer()->GetID(), 1, 0, data.data(), 60000);
    // Reliable messages it never reads, every frame: sending them never waits for it, and once its
    // buffer is full it is gone like a player whose connection was lost.
    ASSERT_TRUE(PumpUntil([&] {
        net.SendMessage(Protocol::MsgData, message.data(), static_cast<int32_t>(message.size()), itsGroup.Get(), true);
        return net.GetPlayer(sleeper.id) == nullptr;
    }));
    EXPECT_TRUE(Seen("Kind " + std::to_string(NetMessage::PlayerLeft)));
    EXPECT_TRUE(sleeper.tcp.SeesEnd()) << "its connection is closed";
    ASSERT_TRUE(net.SendTextMessage(true, "still here", false));
    ASSERT_TRUE(PumpUntil([&] { return honest.HasLine("event Text " + std::to_string(net.GetLocalPlayer()->GetID()) + " still here"); }))
        << honest.Output();
    honest.Send("quit");
    EXPECT_EQ(honest.Wait(), 0);
}

TEST_F(HostileToServer, AKeyboardRecordTakesItsWholeEntriesAndDropsTheRest) {
    RawClient raw;
    ASSERT_TRUE(raw.Join(server, [this] { Frame(); }));
    Ludora::LudPlayer* player = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (player = net.GetPlayer(raw.id)) != nullptr; }));
    Input::Keyboard* keyboard = net.GetPlayerKeyboard(*player);
    const Bytes entries = Join({KeyEntry(1000), KeyEntry(-5), KeyEntry(65), Bytes(5, 0xFF)});
    const Bytes record = FrameOf(Protocol::MsgKeyboard,
                                 Protocol::BuildInputRecord(raw.id, entries.data(), static_cast<int32_t>(entries.size())));
    // The server resets remote keys every frame: send until a frame shows the key.
    ASSERT_TRUE(PumpUntil([&] {
        raw.Datagram(record, server);
        return keyboard->IsPressed(Input::Key_A);
    }));
}

TEST_F(HostileToServer, AServerAtHalfTheSendRateSendsLevelAndStatesOncePerFrame) {
    RawClient raw;
    ASSERT_TRUE(raw.Join(server, [this] { Frame(); }));
    ASSERT_TRUE(PumpUntil([&] { return net.GetPlayer(raw.id) != nullptr; }));
    TestNetObject* crate = world.Make("Crate", 0, 0, 1);
    crate->SetNetworkTemplateName("Box");
    ASSERT_TRUE(net.AddNetObject(crate, 1, nullptr));
    // The types of the datagrams the client has had, up to one of the last type, which the server
    // sends now: sent after all before it, to the same endpoint.
    const auto datagramsUpTo = [&](int32_t last) {
        std::map<int32_t, int> counts;
        if (!net.SendToPlayer(last, nullptr, 0, net.GetPlayer(raw.id), false)) return counts;
        for (const int32_t type : raw.udp.TypesUpTo(last)) ++counts[type];
        return counts;
    };
    constexpr int32_t kBefore = 98, kAfter = 99;  // datagrams of no message type
    ASSERT_EQ(datagramsUpTo(kBefore)[kBefore], 1) << "what was sent before";
    // 60 sends per second, 30 frames per second.
    for (int frame = 0; frame < 10; ++frame) net.Update(1.0f / 30.0f);
    std::map<int32_t, int> counts = datagramsUpTo(kAfter);
    ASSERT_EQ(counts[kAfter], 1);
    EXPECT_EQ(counts[Protocol::MsgLevelName], 10);
    EXPECT_EQ(counts[Protocol::MsgObjectSync], 10);
    EXPECT_EQ(counts[Protocol::MsgPing], 10);
}

// A server with a password, and peers that ask to join by hand.
class PasswordGuesses : public HostileToServer {
protected:
    void SetUp() override {
        LanTest::SetUp();
        if (IsSkipped()) return;
        g_events.clear();
        net.SetGameLink(&world);
        ASSERT_TRUE(net.Start(true, &Record, "Den", "sesame", 5, 3, 60, 3000, 0));
        ASSERT_TRUE(net.Host("Host", 8, 1, 0.05f));
        server = net.GetSessionAddress();
    }
    // A connection from that loopback address (the loopback answers to every 127.x.y.z).
    bool ConnectFrom(RawSocket& tcp, const char* from) {
        const Network::Address local(from, 0);
        return ::bind(tcp.Handle(), local.GetSockAddr(), sizeof(sockaddr_in)) == 0 && tcp.Connect(server);
    }
    // The server's answer to a join request with that password.
    int32_t Ask(RawSocket& tcp, const char* password) {
        Protocol::PlayerRecord record;
        record.address = tcp.LocalAddress();
        record.name = "Guesser";
        tcp.Write(FrameOf(Protocol::MsgJoinRequest, Protocol::BuildJoinRequest(password, record)));
        Bytes reply;
        PumpUntil([&] {
            const Bytes more = tcp.Read(12 - reply.size(), 1);
            reply.insert(reply.end(), more.begin(), more.end());
            return reply.size() >= 12;
        });
        return reply.size() >= 12 ? Network::ReadInt32(reply.data() + 8) : 0;
    }
};

TEST_F(PasswordGuesses, AnAddressThatKeepsGuessingIsPausedAndGetsInOnceThePauseIsOver) {
    RawSocket guesser(SOCK_STREAM), neighbour(SOCK_STREAM);
    ASSERT_TRUE(ConnectFrom(guesser, "127.0.0.1"));
    ASSERT_TRUE(ConnectFrom(neighbour, "127.0.0.2"));
    for (int i = 0; i < LudNet::kPasswordTries; ++i) EXPECT_EQ(Ask(guesser, "open"), Ludora::JoinWrongPassword) << i;
    EXPECT_EQ(Ask(guesser, "sesame"), Ludora::JoinWrongPassword) << "paused: not even the right one is looked at";
    EXPECT_EQ(net.GetSessionPlayersNumber(), 1);
    EXPECT_GT(Ask(neighbour, "sesame"), 0) << "another address is not paused";
    clock.Advance(LudNet::kPasswordPauseFirstMs - 1);
    EXPECT_EQ(Ask(guesser, "sesame"), Ludora::JoinWrongPassword) << "the last millisecond of the pause";
    clock.Advance(1);
    EXPECT_GT(Ask(guesser, "sesame"), 0) << "once the pause is over";
    EXPECT_EQ(net.GetSessionPlayersNumber(), 3);
}

// ---- Against a client joined to a server the test plays.

class HostileToClient : public LanTest {
protected:
    void SetUp() override {
        LanTest::SetUp();
        if (IsSkipped()) return;
        g_events.clear();
        world.onGoToLevel = [this](const Core::String& name) { world.level = name; };
        net.SetGameLink(&world);
        ASSERT_TRUE(net.Start(false, &Record, "", "", 5, 3, 60, 3000, 0));
        ASSERT_TRUE(BindOnOnePort(listener, serverDatagrams));
        ASSERT_TRUE(listener.Listen());
        serverAddress = listener.LocalAddress();
        auto* prototype = LUD_NEW TestNetObject();
        ASSERT_TRUE(net.AddBaseNetObject(prototype, "Box"));
    }

    // What the server played on another thread does with the client's join request.
    enum class Answer { AtOnce, InTheLastMillisecondOfTheWait, HalfAndHangsUp, Never };
    // Accepts the client's connection on another thread while it joins; the server answers `code`
    // as told. The client's wait has begun once its request came: moving the clock then moves it
    // through the wait.
    bool JoinAnswered(int32_t code, Answer answer = Answer::AtOnce) {
        std::thread server([&] {
            connection = ::accept(listener.Handle(), nullptr, nullptr);
            if (connection < 0) return;
            uint8_t request[512];
            ::recv(connection, request, sizeof(request), 0);
            if (answer == Answer::Never) {
                clock.Advance(Network::kReceiveNowDeadlineMs);
                return;
            }
            if (answer == Answer::InTheLastMillisecondOfTheWait) clock.Advance(Network::kReceiveNowDeadlineMs - 1);
            const bool cut = answer == Answer::HalfAndHangsUp;
            const Bytes reply = FrameOf(Protocol::MsgJoinReply, Protocol::BuildInt32(code));
            ::send(connection, reply.data(), cut ? 10 : reply.size(), MSG_NOSIGNAL);
            if (cut) {
                ::close(connection);
                connection = -1;
            }
        });
        const bool joined = net.JoinNetworkGame("Client", serverAddress, "");
        server.join();
        return joined;
    }
    void ToClient(const Bytes& frame) { ::send(connection, frame.data(), frame.size(), MSG_NOSIGNAL); }
    // Runs frames until the condition holds (false at the hang limit).
    bool PumpUntil(const std::function<bool()>& condition) {
        return Until(condition, [this] { net.Update(kFrame); });
    }
    // Runs frames until the client has handled a player record the server sends now on its stream:
    // what came before it there has been handled too.
    bool Handled() {
        Protocol::PlayerRecord marker;
        marker.id = 1000 + ++marks;
        marker.name = "Marker";
        ToClient(FrameOf(Protocol::MsgPlayerInfo, Protocol::BuildPlayerRecord(marker)));
        return PumpUntil([&] { return net.GetPlayer(marker.id) != nullptr; });
    }
    void TearDown() override {
        if (connection >= 0) ::close(connection);
    }

    TestWorld world;
    CoreTesting::ManualClock clock;
    LudNet net{clock};
    RawSocket listener{SOCK_STREAM};
    RawSocket serverDatagrams{SOCK_DGRAM};
    Network::Address serverAddress;
    int connection = -1;
    int marks = 0;
};

// A client waits for the server's answer until its deadline, to the millisecond: a server that hangs
// up or never answers does not hold it longer, and nothing of the attempt stays.
TEST_F(HostileToClient, AServerThatHangsUpOrNeverAnswersDoesNotHoldTheClient) {
    const struct {
        const char* name;
        Answer answer;
    } cases[] = {
        {"hangs up in the middle of its answer", Answer::HalfAndHangsUp},
        {"never answers: the client gives up at its deadline", Answer::Never},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(JoinAnswered(7, c.answer));
        EXPECT_EQ(net.GetLocalPlayer(), nullptr) << "nothing of the attempt stays";
        EXPECT_EQ(net.GetSessionPlayersNumber(), 0);
        EXPECT_FALSE(net.IsNetworkGame());
        if (connection >= 0) ::close(connection);
        connection = -1;
    }
    ASSERT_TRUE(JoinAnswered(7, Answer::InTheLastMillisecondOfTheWait))
        << "the next join can succeed, answered in the last millisecond of its wait";
    EXPECT_EQ(net.GetLocalPlayer()->GetID(), 7);
}

TEST_F(HostileToClient, RecordsTheClientCannotTrustBuildNothingAndTheSessionGoesOn) {
    ASSERT_TRUE(JoinAnswered(7));
    // The server's answer to the client's ready message: an empty list makes it ready.
    NetworkFileBytes list;
    list.Int(0);
    ToClient(FrameOf(Protocol::MsgObjectList, list.bytes));
    ASSERT_TRUE(PumpUntil([&] { return net.GetLocalPlayer()->IsReady(); }));

    auto creation = [](const char* className, int32_t objectId, bool truncated) {
        NetworkFileBytes file;
        file.Int(1);
        file.Text(className);
        file.Text("Thing");
        file.Float(1);
        file.Float(2);
        file.Byte(1);
        file.Int(9);
        file.Int(objectId);
        if (truncated) file.bytes.resize(file.bytes.size() - 6);
        return FrameOf(Protocol::MsgObjectCreate, file.bytes);
    };
    ToClient(creation("TestLocalObject", 1, false));
    ToClient(creation("NoSuchClass", 2, false));
    ToClient(creation("Box", 3, true));
    NetworkFileBytes lying;
    lying.Int(1);
    lying.Int(0x7FFFFFFF);  // a class name longer than the payload
    ToClient(FrameOf(Protocol::MsgObjectCreate, lying.bytes));
    ASSERT_TRUE(Handled());
    EXPECT_TRUE(world.objects.empty()) << "no class but a registered prototype is made, and no cut record";
    ToClient(creation("Box", 4, false));
    ASSERT_TRUE(PumpUntil([&] { return net.FindNetObject(9, 4) != nullptr; }));
    ASSERT_EQ(world.objects.size(), 1u);
    EXPECT_EQ(world.objects[0]->name, "Thing");
    // The same record again builds no second copy; the next object, after it on the stream, is built.
    ToClient(creation("Box", 4, false));
    ToClient(creation("Box", 5, false));
    ASSERT_TRUE(PumpUntil([&] { return net.FindNetObject(9, 5) != nullptr; }));
    EXPECT_EQ(world.objects.size(), 2u) << "one copy of object 4 and one of object 5";

    // Removals come reliably from the server: a datagram carrying one, even from the server, is not one.
    const Bytes removal = FrameOf(Protocol::MsgObjectRemove, Protocol::BuildIdPair(9, 4));
    serverDatagrams.SendTo(removal, net.GetLocalPlayer()->GetAddress());
    // Datagrams count only from the server's endpoint.
    RawSocket stranger(SOCK_DGRAM);
    ASSERT_TRUE(stranger.Bind());
    stranger.SendTo(FrameOf(Protocol::MsgLevelName, Protocol::BuildLevelName("Elsewhere")), net.GetLocalPlayer()->GetAddress());
    // The server's own level, after both to the same socket: once it is taken, they were handled.
    serverDatagrams.SendTo(FrameOf(Protocol::MsgLevelName, Protocol::BuildLevelName("Level9")), net.GetLocalPlayer()->GetAddress());
    ASSERT_TRUE(PumpUntil([&] { return !world.requestedLevels.empty(); }));
    EXPECT_EQ(world.requestedLevels, (std::vector<Core::String>{"Level9"}));
    EXPECT_FALSE(world.objects[0]->removalQueued);
    ToClient(removal);
    ASSERT_TRUE(PumpUntil([&] { return world.objects[0]->removalQueued; }));
    EXPECT_TRUE(net.IsNetworkGame());
}

// A client that ends its session itself lets go of the server's copies as it does when the server
// ends it: left in the world, nothing would ever move or remove them, and joining again would show
// each of the server's objects twice.
TEST_F(HostileToClient, AClientEndingItsSessionTakesTheServersCopiesOutOfItsWorld) {
    const auto announce = [this] {
        NetworkFileBytes list;
        list.Int(0);
        ToClient(FrameOf(Protocol::MsgObjectList, list.bytes));
        NetworkFileBytes file;
        file.Int(1);
        file.Text("Box");
        file.Text("Thing");
        file.Float(1);
        file.Float(2);
        file.Byte(1);
        file.Int(9);
        file.Int(4);
        ToClient(FrameOf(Protocol::MsgObjectCreate, file.bytes));
        ASSERT_TRUE(PumpUntil([&] { return net.FindNetObject(9, 4) != nullptr; }));
    };
    const auto live = [this] {
        return std::count_if(world.objects.begin(), world.objects.end(),
                             [](const auto& object) { return object->name == "Thing" && !object->removalQueued; });
    };
    ASSERT_TRUE(JoinAnswered(7));
    announce();
    ASSERT_EQ(live(), 1);
    ASSERT_TRUE(net.NetworkShutdown());
    EXPECT_EQ(live(), 0);
    EXPECT_TRUE(net.GetNetObjects().empty());

    ::close(connection);
    connection = -1;
    ASSERT_TRUE(net.Start(false, &Record, "", "", 5, 3, 60, 3000, 0));
    ASSERT_TRUE(net.AddBaseNetObject(LUD_NEW TestNetObject(), "Box"));
    ASSERT_TRUE(JoinAnswered(7));
    announce();
    EXPECT_EQ(live(), 1) << "the server's object once";
    EXPECT_EQ(net.GetNetObjects().size(), 1u);
}

class HostileAnnouncement : public LanTest {};

TEST_F(HostileAnnouncement, AnAnnouncementWhoseNameRunsPastItsEndIsIgnored) {
    LudNet client;
    ASSERT_TRUE(client.Start(false, nullptr, "", "", 5, 3, 60, 3000, 0));
    Protocol::SessionInfo info;
    info.hostAddress = Loopback(4000);
    info.name = "Honest";
    const Protocol::Bytes honest = Protocol::BuildSessionInfo(info);
    Protocol::Bytes hostile = honest;
    const uint32_t huge = 0x7FFFFFFF;
    std::memcpy(hostile.data() + 25, &huge, 4);
    hostile[2] = 0x20;  // another port: another session
    RawSocket sender(SOCK_DGRAM);
    ASSERT_TRUE(sender.Bind());
    const Network::Address discovery = Loopback(3000);
    Until([&] { return !client.GetBroadcasts().empty(); },
          [&] {
              sender.SendTo(FrameOf(Protocol::MsgSessionInfo, hostile), discovery);
              sender.SendTo(FrameOf(Protocol::MsgSessionInfo, honest), discovery);
              client.Update(0.0f);
          });
    ASSERT_EQ(client.GetBroadcasts().size(), 1u);
    EXPECT_EQ(client.GetBroadcasts()[0].GetHostName(), "Honest");
}

}  // namespace
