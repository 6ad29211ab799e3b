// Hostile peers against a hosting server, each beside an honest member that keeps playing. The game
// runs at 60 frames a second and sends every frame. Per peer the table shows the calls to the network
// outside the dispatch's own budget (Update less its delivery, and every send): the longest, the
// longest the system did not preempt and how many of those took over 1 ms, the longest time a send
// spent on the processor and how many sends waited for another thread; then the longest dispatch,
// whether the honest member's messages kept coming both ways, a control (a fixed bit of arithmetic
// timed the same way, to show what the machine itself adds), and what became of the hostile peer. A
// last set of runs prints the share of a core the session's I/O thread uses: in an idle session,
// while the game sends as a game does, and so with the open-file limit lowered to the descriptors in
// use while connections wait to be accepted. Runs in a network namespace of its own (the server
// announces its session on the LAN). Build it in a release build for the figures, and in the
// sanitizer build for the leaks.
//   bench_network_hostile [seconds per peer]
#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Core_File.h"
#include "core/Core_Runtime.h"
#include "network/Ludora_LudNet.h"
#include "network/Ludora_NetProtocol.h"
#include "network/Ludora_NetworkFile.h"
#include "network/Network_Frame.h"
#include "network/Network_Session.h"
#include "network/tests/Network_Namespace.h"
#include "network/tests/Network_TestSupport.h"
#include "network/tests/Network_TestWorld.h"

namespace {

using Bytes = std::vector<uint8_t>;
namespace Protocol = Ludora::NetProtocol;

constexpr double kFrameMs = 1000.0 / 60.0;
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr const char* kPassword = "sesame";
// Reliable 8-byte messages the game sends every frame, to every player; more while a peer that
// never reads is there, to fill what it is owed sooner.
constexpr int kGameSendsPerFrame = 100;
constexpr int kFloodingGameSendsPerFrame = 1000;
// What a game sends while descriptors run out.
constexpr int kPlainGameSendsPerFrame = 10;
// The tag of the game's own data messages.
constexpr int32_t kGameTag = 7;
// Networked objects the server keeps in step on its clients.
constexpr int kNetworkedObjects = 16;

Bytes FrameOf(int32_t type, const Bytes& payload) {
    Bytes frame;
    Network::BuildFrame(frame, type, payload.data(), static_cast<uint32_t>(payload.size()));
    return frame;
}

Bytes Int32(int32_t value) {
    Bytes bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

Bytes TextOf(const char* text) {
    Bytes bytes(text, text + std::strlen(text) + 1);
    return bytes;
}

// A peer played by raw sockets on the main thread; it never waits.
class Peer {
public:
    Peer() = default;
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;
    ~Peer() { Close(); }

    // Without `wait` the connect goes on while the game runs: what is queued is written once it is done.
    bool Connect(const Network::Address& server, const char* ip = "127.0.0.1", bool wait = true) {
        tcp = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | (wait ? 0 : SOCK_NONBLOCK), 0);
        if (tcp < 0) return false;
        const Network::Address from(ip, 0);
        const int on = 1;
        ::setsockopt(tcp, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
        if (::bind(tcp, from.GetSockAddr(), sizeof(sockaddr_in)) != 0) return false;
        if (::connect(tcp, server.GetSockAddr(), sizeof(sockaddr_in)) != 0 && (wait || errno != EINPROGRESS))
            return false;
        ::fcntl(tcp, F_SETFL, ::fcntl(tcp, F_GETFL) | O_NONBLOCK);
        sockaddr_in bound{};
        socklen_t length = sizeof(bound);
        ::getsockname(tcp, reinterpret_cast<sockaddr*>(&bound), &length);
        local.SetIPv4(bound.sin_addr.s_addr);
        local.SetPort(ntohs(bound.sin_port));
        local.UpdateText();
        // The server's datagrams go to the endpoint the stream came from.
        udp = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (udp < 0 || ::bind(udp, local.GetSockAddr(), sizeof(sockaddr_in)) != 0) return false;
        this->server = server;
        return true;
    }

    void AskToJoin(const char* password, const char* name) {
        Protocol::PlayerRecord record;
        record.address = local;
        record.name = name;
        Queue(FrameOf(Protocol::MsgJoinRequest, Protocol::BuildJoinRequest(password, record)));
    }

    // Queues the bytes behind what the stream has not taken yet and writes what it takes now.
    void Queue(const Bytes& bytes) {
        pending.insert(pending.end(), bytes.begin(), bytes.end());
        Flush();
    }
    void Flush() {
        while (!pending.empty() && tcp >= 0) {
            const ssize_t sent = ::send(tcp, pending.data(), pending.size(), MSG_NOSIGNAL);
            if (sent <= 0) break;
            pending.erase(pending.begin(), pending.begin() + sent);
        }
    }
    // Writes what the stream takes now and forgets the rest; the bytes written.
    std::size_t WriteWhatFits(const uint8_t* bytes, std::size_t count) {
        std::size_t done = 0;
        while (done < count && tcp >= 0) {
            const ssize_t sent = ::send(tcp, bytes + done, count - done, MSG_NOSIGNAL);
            if (sent <= 0) break;
            done += static_cast<std::size_t>(sent);
        }
        return done;
    }
    bool Datagram(const Bytes& bytes) {
        return ::sendto(udp, bytes.data(), bytes.size(), MSG_NOSIGNAL, server.GetSockAddr(), sizeof(sockaddr_in)) ==
               static_cast<ssize_t>(bytes.size());
    }

    // Reads what came on the stream and by datagram, and counts the whole frames by type.
    void Read() {
        Flush();
        uint8_t chunk[65536];
        while (tcp >= 0 && !ended) {
            const ssize_t got = ::recv(tcp, chunk, sizeof(chunk), 0);
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) ended = true;
            if (got <= 0) break;
            in.insert(in.end(), chunk, chunk + got);
        }
        std::size_t at = 0;
        while (in.size() - at >= Network::kFrameHeaderBytes) {
            const int32_t type = Network::ReadInt32(in.data() + at);
            const uint32_t total = Network::ReadUint32(in.data() + at + 4);
            if (!Network::IsValidFrameLength(total)) {
                ended = true;
                break;
            }
            if (in.size() - at < total) break;
            Count(type, in.data() + at + Network::kFrameHeaderBytes, total - Network::kFrameHeaderBytes);
            at += total;
        }
        in.erase(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(at));
        while (udp >= 0) {
            const ssize_t got = ::recv(udp, chunk, sizeof(chunk), 0);
            if (got < static_cast<ssize_t>(Network::kFrameHeaderBytes)) break;
            const int32_t type = Network::ReadInt32(chunk);
            ++datagrams;
            // An honest member answers the server's pings.
            if (type == Protocol::MsgPing && answersPings && id > 0)
                Datagram(FrameOf(Protocol::MsgPingReply, Int32(id)));
        }
    }

    void Close() {
        if (tcp >= 0) ::close(tcp);
        if (udp >= 0) ::close(udp);
        tcp = udp = -1;
    }

    int tcp = -1;
    int udp = -1;
    Network::Address local;
    Network::Address server;
    int32_t id = 0;
    bool ended = false;
    bool answersPings = true;
    std::vector<int32_t> replies;
    uint64_t dataFrames = 0;
    uint64_t textFrames = 0;
    uint64_t datagrams = 0;

private:
    void Count(int32_t type, const uint8_t* payload, uint32_t length) {
        if (type == Protocol::MsgJoinReply && length >= 4) {
            const int32_t reply = Network::ReadInt32(payload);
            replies.push_back(reply);
            if (reply > 0 && id == 0) id = reply;
        }
        if (type == Protocol::MsgData && length >= 16 && Network::ReadInt32(payload + 8) == kGameTag) ++dataFrames;
        if (type == Protocol::MsgText) ++textFrames;
    }

    Bytes in;
    Bytes pending;
};

// The thread's context switches so far: those it made waiting, and those the system made it take.
struct Switches {
    static Switches Now() {
        rusage usage{};
        ::getrusage(RUSAGE_THREAD, &usage);
        return {usage.ru_nvcsw, usage.ru_nivcsw};
    }
    Switches Since(const Switches& before) const { return {waited - before.waited, preempted - before.preempted}; }
    long waited;
    long preempted;
};

double ThreadCpuMs() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

// What calls took: the longest, and the longest and the count over 1 ms of those the system did not
// preempt (on a busy machine a preempted call measures the machine, not the call); of the sends, the
// longest time on the processor and how many waited for another thread (a lock it held).
struct Timing {
    void Add(double ms, const char* what, const Switches& switches) {
        longest = std::max(longest, ms);
        ++calls;
        if (switches.preempted != 0) {
            ++preemptedCalls;
            return;
        }
        if (ms > longestKept) longestCall = what;
        longestKept = std::max(longestKept, ms);
        over += ms > 1.0 ? 1 : 0;
    }
    void AddSend(double cpuMs, const Switches& switches) {
        longestSendCpu = std::max(longestSendCpu, cpuMs);
        sendsWaited += switches.waited != 0 ? 1 : 0;
    }
    double longest = 0.0;
    double longestKept = 0.0;
    const char* longestCall = "-";
    uint64_t over = 0;
    uint64_t calls = 0;
    uint64_t preemptedCalls = 0;
    double longestSendCpu = 0.0;
    uint64_t sendsWaited = 0;
};

// What the game heard.
struct Heard {
    std::vector<int32_t> left;
    uint64_t textsFromHonest = 0;
    int32_t honestId = -1;
};
Heard g_heard;

bool OnNetMessage(Ludora::NetMessage* message) {
    if (message->GetKind() == Ludora::NetMessage::PlayerLeft) {
        if (Ludora::LudPlayer* player = static_cast<Ludora::NetPlayerMessage*>(message)->GetPlayer())
            g_heard.left.push_back(player->GetID());
    } else if (message->GetKind() == Ludora::NetMessage::Text) {
        Ludora::LudPlayer* sender = static_cast<Ludora::NetTextMessage*>(message)->GetSender();
        if (sender && sender->GetID() == g_heard.honestId) ++g_heard.textsFromHonest;
    }
    return true;
}

bool Left(int32_t id) { return std::find(g_heard.left.begin(), g_heard.left.end(), id) != g_heard.left.end(); }

// The hosting game: its world, its session and what its calls to the network took.
class Server {
public:
    bool Open() {
        g_heard = Heard();
        world.objects.clear();
        net.SetGameLink(&world);
        if (!net.Start(true, &OnNetMessage, "Den", kPassword, 5, 3, 60, 3000, 0)) return false;
        if (!net.Host("Host", 8, 1, 0.05f)) return false;
        net.AddBaseNetObject(LUD_NEW NetTest::TestNetObject(), "Box");
        for (int i = 0; i < kNetworkedObjects; ++i) {
            NetTest::TestNetObject* object = world.Make("Crate", static_cast<float>(i), 0.0f, 1);
            object->SetNetworkTemplateName("Box");
            net.AddNetObject(object, 1, nullptr);
        }
        address = net.GetSessionAddress();
        ResetTimings();
        sent = 0;
        return true;
    }
    void Close() {
        net.NetworkShutdown();
        world.objects.clear();
    }

    // One frame of the game: the network's per-frame calls, then the game's sends.
    void Frame(bool gameSends = true) {
        world.keyboard->Update();
        Timed("UpdatePlayerInputs", false, [&] { net.UpdatePlayerInputs(kFrameSeconds); });
        const Switches before = Switches::Now();
        const double start = Core::GetTime();
        net.Update(kFrameSeconds);
        const double took = Core::GetTime() - start;
        const Switches switches = Switches::Now().Since(before);
        const double dispatchMs = net.GetLastDispatchMs();
        dispatch.Add(dispatchMs, "dispatch", switches);
        outside.Add(took - dispatchMs, "Update", switches);
        if (!gameSends || !net.GetLocalPlayer()) return;
        const uint8_t word[8] = {'m', 'o', 'v', 'e', '0', '0', '0', '0'};
        const Protocol::Bytes data = Protocol::BuildData(net.GetLocalPlayer()->GetID(), 1, kGameTag, word, 8);
        for (int i = 0; i < sendsPerFrame; ++i) {
            Timed("SendMessage", true, [&] { net.SendMessage(Protocol::MsgData, data.data(), static_cast<int32_t>(data.size()), nullptr, true); });
            ++sent;
        }
        Timed("SendTextMessage", true, [&] { net.SendTextMessage(false, "frame", false); });
        for (int i = 0; i < sendsPerFrame; ++i) {
            const Switches before = Switches::Now();
            const double start = Core::GetTime();
            volatile uint32_t mix = 0;
            for (uint32_t k = 0; k < 2000; ++k) mix = mix * 2654435761u + k;
            control.Add(Core::GetTime() - start, "control", Switches::Now().Since(before));
        }
    }

    template <typename Call>
    void Timed(const char* what, bool send, Call call) {
        const Switches before = Switches::Now();
        const double cpuStart = ThreadCpuMs();
        const double start = Core::GetTime();
        call();
        const double took = Core::GetTime() - start;
        const double cpu = ThreadCpuMs() - cpuStart;
        const Switches switches = Switches::Now().Since(before);
        outside.Add(took, what, switches);
        if (send) outside.AddSend(cpu, switches);
    }

    void ResetTimings() {
        outside = Timing();
        dispatch = Timing();
        control = Timing();
    }

    NetTest::TestWorld world;
    Ludora::LudNet net;
    Network::Address address;
    Timing outside;
    Timing dispatch;
    // A fixed piece of arithmetic timed like each send, beside it: what the machine itself adds.
    Timing control;
    // Reliable game messages sent (to every player each).
    uint64_t sent = 0;
    int sendsPerFrame = kGameSendsPerFrame;
};

// Runs frames at 60 a second for that long, with the work of the peers after each.
// Stops early once `done` holds.
void RunFor(Server& server, double ms, const std::function<void()>& peers, bool gameSends = true,
            const std::function<bool()>& done = nullptr) {
    const double start = Core::GetTime();
    double next = start;
    while (Core::GetTime() - start < ms && !(done && done())) {
        server.Frame(gameSends);
        peers();
        next += kFrameMs;
        const double wait = next - Core::GetTime();
        if (wait > 0) {
            timespec pause{0, static_cast<long>(wait * 1.0e6)};
            ::nanosleep(&pause, nullptr);
        }
    }
}

// A member that joins with the right password, reads everything and says something every frame.
bool JoinHonest(Server& server, Peer& peer, const char* ip, const char* name) {
    if (!peer.Connect(server.address, ip)) return false;
    peer.AskToJoin(kPassword, name);
    const double start = Core::GetTime();
    while (peer.id == 0 && Core::GetTime() - start < 3000) {
        server.Frame(false);
        peer.Read();
    }
    return peer.id > 0;
}

void SayHello(Peer& honest) {
    honest.Read();
    const Protocol::Bytes text = Protocol::BuildText({honest.id, 1, "hello"});
    honest.Queue(FrameOf(Protocol::MsgText, text));
}

void PrintHeader() {
    std::printf("%-32s %8s %9s %-16s %6s %9s %9s %7s %9s %11s %15s %9s %8s\n", "peer", "longest", "unpreempt",
                "(that call)", "> 1 ms", "preempted", "send cpu", "waited", "dispatch", "honest said", "honest got",
                "control", "> 1 ms");
}

// Figures of the calls outside the dispatch: the longest of all, the longest the system did not
// preempt and which call it was, how many of those took over 1 ms, how many were preempted; of the
// sends, the longest time on the processor and how many waited for another thread; the longest
// dispatch the system did not preempt; what the honest member said and got of what was sent; and the
// longest unpreempted run of the control and how many of its runs took over 1 ms. The hostile peer's
// fate on a line of its own.
void PrintRow(const char* peer, const Server& server, uint64_t said, uint64_t honestData, const std::string& outcome) {
    char got[40];
    std::snprintf(got, sizeof(got), "%llu/%llu", static_cast<unsigned long long>(honestData),
                  static_cast<unsigned long long>(server.sent));
    char heard[40];
    std::snprintf(heard, sizeof(heard), "%llu/%llu", static_cast<unsigned long long>(g_heard.textsFromHonest),
                  static_cast<unsigned long long>(said));
    const Timing& t = server.outside;
    std::printf("%-32s %8.3f %9.3f %-16s %6llu %9llu %9.3f %7llu %9.3f %11s %15s %9.3f %8llu\n", peer, t.longest,
                t.longestKept, t.longestCall, static_cast<unsigned long long>(t.over),
                static_cast<unsigned long long>(t.preemptedCalls), t.longestSendCpu,
                static_cast<unsigned long long>(t.sendsWaited), server.dispatch.longestKept, heard, got,
                server.control.longestKept, static_cast<unsigned long long>(server.control.over));
    std::printf("%-32s   %s\n", "", outcome.c_str());
}

// One peer against a fresh session: the honest member joins, the hostile peer does its part for
// `ms`, then the game runs a little longer for the honest member to catch up.
template <typename Setup, typename Act, typename Outcome>
bool RunPeer(Server& server, const char* name, double ms, Setup setup, Act act, Outcome outcome,
             const std::function<bool()>& done = nullptr) {
    if (!server.Open()) return false;
    Peer honest;
    if (!JoinHonest(server, honest, "127.0.0.1", "Honest")) {
        std::printf("%-34s the honest member could not join\n", name);
        server.Close();
        return false;
    }
    g_heard.honestId = honest.id;
    setup(honest);
    server.ResetTimings();
    server.sent = 0;
    const uint64_t dataBefore = honest.dataFrames;
    uint64_t said = 0;
    RunFor(
        server, ms,
        [&] {
            SayHello(honest);
            ++said;
            act();
        },
        true, done);
    // The honest member reads what is still on its way.
    RunFor(server, 500, [&] { honest.Read(); }, false);
    const uint64_t got = honest.dataFrames - dataBefore;
    const std::string fate = outcome(honest);
    PrintRow(name, server, said, got, fate);
    server.Close();
    return true;
}

// The payload of each type a peer may send, whole, naming `self` where its type names a sender.
std::vector<std::pair<int32_t, Bytes>> EveryType(int32_t self, const Network::Address& at) {
    Protocol::PlayerRecord record;
    record.id = self;
    record.address = at;
    record.name = "Raw";
    Protocol::SessionInfo info;
    info.hostAddress = at;
    info.maxPlayers = 8;
    info.players = 2;
    info.name = "Fake";
    info.networkId = "net";
    Bytes box;
    {
        Ludora::NetworkFile file;
        file.WriteValue<int32_t>(1);
        Core::WriteString(file, "Box");
        Core::WriteString(file, "Raw");
        file.WriteValue<float>(1.0f);
        file.WriteValue<float>(2.0f);
        file.WriteValue<uint8_t>(1);
        file.WriteValue<int32_t>(self);
        file.WriteValue<int32_t>(99);
        box.assign(file.GetData(), file.GetData() + file.GetSize());
    }
    Bytes key(12, 0);
    key[0] = 1;
    key[8] = 30;
    const Bytes mouse(28, 1);
    const uint8_t abc[3] = {'a', 'b', 'c'};
    return {
        {Protocol::MsgSessionInfo, Protocol::BuildSessionInfo(info)},
        {Protocol::MsgJoinRequest, Protocol::BuildJoinRequest(kPassword, record)},
        {Protocol::MsgJoinReply, Int32(self)},
        {Protocol::MsgPlayerInfo, Protocol::BuildPlayerRecord(record)},
        {Protocol::MsgPlayerLeft, Protocol::BuildPlayerRecord(record)},
        {Protocol::MsgGroupCreate, Protocol::BuildGroupCreate({self, 40, "team", {1, self}})},
        {Protocol::MsgGroupDestroy, Protocol::BuildIdPair(self, 40)},
        {Protocol::MsgObjectCreate, box},
        {Protocol::MsgObjectRemove, Protocol::BuildIdPair(self, 99)},
        {Protocol::MsgObjectSync, NetTest::Join({Int32(1), Int32(self), Int32(99), Int32(0), Int32(0)})},
        {Protocol::MsgText, Protocol::BuildText({self, 1, "cut"})},
        {Protocol::MsgData, Protocol::BuildData(self, 1, 3, abc, 3)},
        {Protocol::MsgLevelName, TextOf("Level2")},
        {Protocol::MsgObjectList, NetTest::Join({Int32(1), box})},
        {Protocol::MsgKeyboard, NetTest::Join({Int32(self), key, key})},
        {Protocol::MsgMouse, NetTest::Join({Int32(self), mouse})},
        {Protocol::MsgClientReady, Int32(self)},
        {Protocol::MsgPing, Int32(5)},
        {Protocol::MsgPingReply, Int32(self)},
    };
}

// Connections from one address that never say anything; each one the host ends is opened again at
// the next frame, so that it holds as many as the host lets it.
class SilentCrowd {
public:
    SilentCrowd(const Network::Address& server, const char* ip, int count) : m_server(server), m_from(ip, 0) {
        m_handles.assign(static_cast<std::size_t>(count), -1);
        for (int& handle : m_handles) handle = Open();
    }
    ~SilentCrowd() {
        for (int handle : m_handles)
            if (handle >= 0) ::close(handle);
    }
    SilentCrowd(const SilentCrowd&) = delete;
    SilentCrowd& operator=(const SilentCrowd&) = delete;

    // Opens again each connection the host ended (or refused).
    void Tick() {
        for (int& handle : m_handles) {
            uint8_t byte = 0;
            const ssize_t got = handle < 0 ? 0 : ::recv(handle, &byte, 1, 0);
            if (got > 0 || (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))) continue;
            if (handle >= 0) ::close(handle);
            ++reopened;
            handle = Open();
        }
    }

    uint64_t reopened = 0;

private:
    int Open() const {
        const int handle = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (handle < 0) return -1;
        if (::bind(handle, m_from.GetSockAddr(), sizeof(sockaddr_in)) != 0 ||
            (::connect(handle, m_server.GetSockAddr(), sizeof(sockaddr_in)) != 0 && errno != EINPROGRESS)) {
            ::close(handle);
            return -1;
        }
        return handle;
    }

    Network::Address m_server;
    Network::Address m_from;
    std::vector<int> m_handles;
};

std::string Fate(const Peer& hostile) {
    if (Left(hostile.id)) return "left the session";
    return hostile.ended ? "its connection ended" : "still a member";
}

// The processor time of the threads of one name. Their stat files are opened at once and read again
// later, so that it keeps working while no descriptor can be had.
class ThreadClock {
public:
    explicit ThreadClock(const char* name) {
        DIR* tasks = ::opendir("/proc/self/task");
        if (!tasks) return;
        while (dirent* task = ::readdir(tasks)) {
            if (task->d_name[0] == '.') continue;
            const std::string folder = std::string("/proc/self/task/") + task->d_name;
            char comm[64] = {};
            const int commFile = ::open((folder + "/comm").c_str(), O_RDONLY | O_CLOEXEC);
            if (commFile < 0) continue;
            const ssize_t got = ::read(commFile, comm, sizeof(comm) - 1);
            ::close(commFile);
            if (got <= 0) continue;
            comm[std::strcspn(comm, "\n")] = 0;
            if (std::strcmp(comm, name) != 0) continue;
            const int stat = ::open((folder + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
            if (stat >= 0) m_stats.push_back(stat);
        }
        ::closedir(tasks);
    }
    ~ThreadClock() {
        for (int stat : m_stats) ::close(stat);
    }
    ThreadClock(const ThreadClock&) = delete;
    ThreadClock& operator=(const ThreadClock&) = delete;

    // Milliseconds used so far.
    double Ms() const {
        double ms = 0.0;
        const double tick = 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
        for (int stat : m_stats) {
            char text[1024] = {};
            if (::pread(stat, text, sizeof(text) - 1, 0) <= 0) continue;
            // After the name in parentheses: the state, then utime and stime as the 12th and 13th
            // numbers.
            const char* after = std::strrchr(text, ')');
            unsigned long long utime = 0, stime = 0;
            if (after && std::sscanf(after + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime,
                                     &stime) == 2)
                ms += static_cast<double>(utime + stime) * tick;
        }
        return ms;
    }

private:
    std::vector<int> m_stats;
};

// The process's resident memory in MB.
double ResidentMb() {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return 0.0;
    char line[256];
    double kb = 0.0;
    while (std::fgets(line, sizeof(line), status)) {
        if (std::strncmp(line, "VmRSS:", 6) == 0) kb = std::atof(line + 6);
    }
    std::fclose(status);
    return kb / 1024.0;
}

// The I/O thread's share of one core while the honest member plays and the game sends as a game does
// (a few reliable messages a frame), or, `idle`, while neither says anything; with `shortage`, the
// open-file limit is lowered to the descriptors in use while connections wait to be accepted.
bool RunDescriptorShortage(Server& server, double ms, bool idle, bool shortage) {
    if (!server.Open()) return false;
    Peer honest;
    if (!JoinHonest(server, honest, "127.0.0.1", "Honest")) return false;
    g_heard.honestId = honest.id;
    server.sendsPerFrame = kPlainGameSendsPerFrame;
    Network::Lud_Session* session = server.net.GetSession();
    const std::size_t connections = session->GetConnectionCount();
    // The sockets of the peers that will wait, and the clocks, are made while descriptors can still
    // be had.
    const ThreadClock io(Network::kIoThreadName);
    const ThreadClock announcing(Network::kBroadcastThreadName);
    // From four addresses: the connections one address may keep waiting are fewer.
    std::vector<int> waiting;
    for (int i = 0; i < 4; ++i) {
        waiting.push_back(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        const Network::Address from(("127.0.1." + std::to_string(i + 1)).c_str(), 0);
        ::bind(waiting.back(), from.GetSockAddr(), sizeof(sockaddr_in));
    }
    rlimit saved{};
    ::getrlimit(RLIMIT_NOFILE, &saved);
    bool lowered = false;
    if (shortage) {
        int lowestFree = 0;
        while (::fcntl(lowestFree, F_GETFD) != -1) ++lowestFree;
        rlimit low = saved;
        low.rlim_cur = static_cast<rlim_t>(lowestFree);
        lowered = ::setrlimit(RLIMIT_NOFILE, &low) == 0;
        for (int handle : waiting) ::connect(handle, server.address.GetSockAddr(), sizeof(sockaddr_in));
    }
    server.ResetTimings();
    server.sent = 0;
    const uint64_t dataBefore = honest.dataFrames;
    uint64_t said = 0;
    const double wallStart = Core::GetTime();
    const double ioStart = io.Ms();
    const double announceStart = announcing.Ms();
    RunFor(
        server, ms,
        [&] {
            if (idle) return honest.Read();
            SayHello(honest);
            ++said;
        },
        !idle);
    const double wall = Core::GetTime() - wallStart;
    const double share = (io.Ms() - ioStart) / wall;
    const double announceShare = (announcing.Ms() - announceStart) / wall;
    const std::size_t acceptedDuring = session->GetConnectionCount() - connections;
    if (lowered) ::setrlimit(RLIMIT_NOFILE, &saved);
    RunFor(server, 500, [&] { honest.Read(); }, false);
    const std::size_t acceptedAfter = session->GetConnectionCount() - connections;
    char outcome[200];
    if (!shortage) {
        std::snprintf(outcome, sizeof(outcome), "I/O thread: %.2f%% of a core (announcing thread %.2f%%)",
                      share * 100.0, announceShare * 100.0);
    } else {
        std::snprintf(outcome, sizeof(outcome),
                      "I/O thread: %.2f%% of a core (announcing thread %.2f%%); of 4 waiting connections %zu "
                      "accepted during the shortage, %zu after it%s",
                      share * 100.0, announceShare * 100.0, acceptedDuring, acceptedAfter,
                      lowered ? "" : " (the limit could not be lowered)");
    }
    PrintRow(idle ? "(idle session)" : shortage ? "open-file limit reached" : "(no shortage)", server, said,
             honest.dataFrames - dataBefore, outcome);
    for (int handle : waiting) ::close(handle);
    server.sendsPerFrame = kGameSendsPerFrame;
    server.Close();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string reason = NetTest::EnterNetworkNamespace(argc, argv);
    if (!reason.empty()) {
        std::fprintf(stderr, "bench_network_hostile: %s\n", reason.c_str());
        return 1;
    }
    const double ms = (argc > 1 ? std::max(1.0, std::atof(argv[1])) : 3.0) * 1000.0;
    std::printf("A hosting server at 60 frames a second sends %d reliable 8-byte messages (%d while a peer that never\n"
                "reads is there) and a datagram text to every player each frame; an honest member says something\n"
                "every frame. Calls outside the dispatch: Update less its delivery, and each send. Figures in\n"
                "milliseconds. unpreempt: the longest of the calls the system did not preempt, \"> 1 ms\" of\n"
                "those; send cpu: a send's longest time on the processor; waited: sends that waited for another\n"
                "thread; dispatch: the longest unpreempted delivery (a 5 ms budget and its last message);\n"
                "\"said\" and \"got\": heard of sent; control: a fixed bit of arithmetic timed like each send,\n"
                "what the machine itself adds.\n\n",
                kGameSendsPerFrame, kFloodingGameSendsPerFrame);
    PrintHeader();
    Server server;
    bool ran = true;

    ran &= RunPeer(server, "(none)", ms, [](Peer&) {}, [] {}, [](Peer&) { return std::string("-"); });

    {
        // It reads nothing once it joined: the game's messages pile up for it until its buffer is full.
        auto hostile = std::make_unique<Peer>();
        double joinedAt = 0.0;
        double leftAt = 0.0;
        ran &= RunPeer(
            server, "never reads", std::max(ms, 20000.0),
            [&](Peer&) {
                server.sendsPerFrame = kFloodingGameSendsPerFrame;
                hostile->answersPings = false;
                if (JoinHonest(server, *hostile, "127.0.0.1", "Deaf")) joinedAt = Core::GetTime();
            },
            [&] {
                if (leftAt == 0.0 && Left(hostile->id)) leftAt = Core::GetTime();
            },
            [&](Peer&) {
                char text[96];
                if (leftAt > 0.0) {
                    std::snprintf(text, sizeof(text), "left the session %.2f s after it stopped reading",
                                  (leftAt - joinedAt) / 1000.0);
                } else {
                    std::snprintf(text, sizeof(text), "%s", Fate(*hostile).c_str());
                }
                return std::string(text);
            },
            [&] { return leftAt > 0.0; });
        server.sendsPerFrame = kGameSendsPerFrame;
    }

    {
        std::vector<std::unique_ptr<Peer>> stuck;
        double residentBefore = 0.0;
        ran &= RunPeer(
            server, "largest length, then stops (x4)", ms,
            [&](Peer&) {
                residentBefore = ResidentMb();
                for (int i = 0; i < 4; ++i) {
                    auto peer = std::make_unique<Peer>();
                    if (!JoinHonest(server, *peer, "127.0.0.1", "Stuck")) return;
                    // A data message of the largest length, of which half comes.
                    Bytes frame(Network::kMaximumFrameBytes / 2);
                    Network::WriteInt32(frame.data(), Protocol::MsgData);
                    const uint32_t total = Network::kMaximumFrameBytes;
                    std::memcpy(frame.data() + 4, &total, 4);
                    Network::WriteInt32(frame.data() + 8, peer->id);
                    peer->Queue(frame);
                    stuck.push_back(std::move(peer));
                }
            },
            [&] {
                for (auto& peer : stuck) peer->Read();
            },
            [&](Peer&) {
                int members = 0;
                for (auto& peer : stuck) members += Left(peer->id) || peer->ended ? 0 : 1;
                char text[120];
                std::snprintf(text, sizeof(text), "%d of 4 still members; the process grew by %.1f MB meanwhile",
                              members, ResidentMb() - residentBefore);
                return std::string(text);
            });
    }

    {
        auto flooder = std::make_unique<Peer>();
        uint64_t streamBytes = 0;
        uint64_t datagrams = 0;
        Bytes texts;
        ran &= RunPeer(
            server, "floods the stream and datagrams", ms,
            [&](Peer&) {
                if (!JoinHonest(server, *flooder, "127.0.0.1", "Flood")) return;
                const Bytes one = FrameOf(Protocol::MsgText, Protocol::BuildText({flooder->id, 1, "flood"}));
                for (int i = 0; i < 4096; ++i) texts.insert(texts.end(), one.begin(), one.end());
            },
            [&] {
                flooder->Read();
                if (flooder->ended || Left(flooder->id)) return;
                for (int round = 0; round < 16; ++round) {
                    const std::size_t wrote = flooder->WriteWhatFits(texts.data(), texts.size());
                    streamBytes += wrote;
                    if (wrote < texts.size()) break;
                }
                const Bytes reply = FrameOf(Protocol::MsgPingReply, Int32(flooder->id));
                for (int i = 0; i < 2000; ++i) datagrams += flooder->Datagram(reply) ? 1 : 0;
            },
            [&](Peer&) {
                char text[160];
                std::snprintf(text, sizeof(text), "%s; wrote %.1f MB and %llu datagrams, %llu messages dropped",
                              Fate(*flooder).c_str(), static_cast<double>(streamBytes) / 1.0e6,
                              static_cast<unsigned long long>(datagrams),
                              static_cast<unsigned long long>(server.net.GetSession()
                                                                  ? server.net.GetSession()->GetDroppedCount()
                                                                  : 0));
                return std::string(text);
            });
    }

    {
        // A new connection every frame that asks to join with a wrong password; once its address is
        // paused, the right password from it is refused too while a player from another address gets
        // in; after the last guess, the right password from it until it gets in.
        std::unique_ptr<Peer> guess;
        std::unique_ptr<Peer> neighbour;
        std::unique_ptr<Peer> owner;
        uint64_t guesses = 0;
        uint64_t refused = 0;
        std::string ownerInPause = "-";
        double lastGuess = 0.0;
        double inAfter = -1.0;
        ran &= RunPeer(
            server, "guesses passwords", ms, [&](Peer&) {},
            [&] {
                if (guess) {
                    guess->Read();
                    if (guess->replies.empty() && !guess->ended) return;
                    ++guesses;
                    refused += !guess->replies.empty() && guess->replies.front() == Ludora::JoinWrongPassword ? 1 : 0;
                    lastGuess = Core::GetTime();
                }
                guess = std::make_unique<Peer>();
                if (guess->Connect(server.address, "127.0.0.1")) guess->AskToJoin("guess", "Guesser");
                if (guesses == 6 && !neighbour) {
                    neighbour = std::make_unique<Peer>();
                    if (neighbour->Connect(server.address, "127.0.0.2")) neighbour->AskToJoin(kPassword, "Neighbour");
                    owner = std::make_unique<Peer>();
                    if (owner->Connect(server.address, "127.0.0.1")) owner->AskToJoin(kPassword, "Owner");
                }
                if (neighbour) neighbour->Read();
                if (owner) {
                    owner->Read();
                    if (!owner->replies.empty() && ownerInPause == "-")
                        ownerInPause = owner->replies.front() == Ludora::JoinWrongPassword ? "refused" : "let in";
                }
            },
            [&](Peer&) {
                guess.reset();
                const double deadline = Core::GetTime() + 70000.0;
                while (inAfter < 0.0 && Core::GetTime() < deadline) {
                    Peer again;
                    if (!again.Connect(server.address, "127.0.0.1")) break;
                    again.AskToJoin(kPassword, "Owner");
                    RunFor(server, 3000, [&] { again.Read(); }, false, [&] { return !again.replies.empty() || again.ended; });
                    if (again.id > 0) inAfter = Core::GetTime() - lastGuess;
                    RunFor(server, 100, [] {}, false);
                }
                char text[200];
                std::snprintf(text, sizeof(text),
                              "%llu guesses, %llu refused; paused, the right password %s, another address %s; "
                              "in %.1f s after the last guess",
                              static_cast<unsigned long long>(guesses), static_cast<unsigned long long>(refused),
                              ownerInPause.c_str(), neighbour && neighbour->id > 0 ? "let in" : "not let in",
                              inAfter / 1000.0);
                return std::string(text);
            });
    }

    // Connections that never ask to join, each one the host ends opened again: 200 from one address,
    // or their share from each of four, more than the host keeps; beside them guests from another
    // address ask to join one after another, each every 0.5 s on a connection of its own until it is
    // in, until all but the last place are taken.
    const struct {
        const char* name;
        std::vector<const char*> addresses;
        int perAddress;
    } crowds[] = {
        {"holds 200 silent connections", {"127.0.0.2"}, 200},
        {"4 addresses, their share silent", {"127.0.1.1", "127.0.1.2", "127.0.1.3", "127.0.1.4"},
         Ludora::LudNet::kUnjoinedPerAddress},
    };
    for (const auto& crowdKind : crowds) {
        constexpr int kGuests = 5;
        constexpr double kRetryMs = 500.0;
        std::vector<std::unique_ptr<SilentCrowd>> crowd;
        const auto tick = [&] {
            for (auto& one : crowd) one->Tick();
        };
        std::unique_ptr<Peer> guest;
        std::vector<std::unique_ptr<Peer>> inside;
        double firstTry = 0.0;
        double lastTry = 0.0;
        double slowest = 0.0;
        int tries = 0;
        int mostTries = 0;
        int closedTries = 0;
        std::size_t heldMost = 0;
        // Connections the host holds that have not joined.
        const auto unjoined = [&] {
            const auto members = static_cast<std::size_t>(server.net.GetSessionPlayersNumber() - 1);
            const std::size_t connections = server.net.GetSession() ? server.net.GetSession()->GetConnectionCount() : 0;
            return connections > members ? connections - members : 0;
        };
        double crowdSince = 0.0;
        ran &= RunPeer(
            server, crowdKind.name, std::max(ms, 15000.0),
            [&](Peer&) {
                for (const char* from : crowdKind.addresses)
                    crowd.push_back(std::make_unique<SilentCrowd>(server.address, from, crowdKind.perAddress));
                // The crowd is in before the first guest's first try.
                RunFor(server, 200, tick, false);
                crowdSince = Core::GetTime();
            },
            [&] {
                tick();
                heldMost = std::max(heldMost, unjoined());
                for (auto& member : inside) member->Read();
                if (static_cast<int>(inside.size()) == kGuests) return;
                if (guest) {
                    guest->Read();
                    if (guest->id > 0) {
                        slowest = std::max(slowest, Core::GetTime() - firstTry);
                        mostTries = std::max(mostTries, tries);
                        inside.push_back(std::move(guest));
                        tries = 0;
                    } else if (Core::GetTime() - lastTry < kRetryMs) {
                        return;
                    } else {
                        closedTries += guest->ended ? 1 : 0;
                    }
                }
                if (static_cast<int>(inside.size()) == kGuests) return;
                guest = std::make_unique<Peer>();
                lastTry = Core::GetTime();
                if (tries++ == 0) firstTry = lastTry;
                if (guest->Connect(server.address, "127.0.0.3", false)) guest->AskToJoin(kPassword, "Guest");
            },
            [&](Peer&) {
                char guests[160];
                if (static_cast<int>(inside.size()) == kGuests) {
                    std::snprintf(guests, sizeof(guests), "%d of %d guests got in, the slowest %.2f s after its first try, "
                                  "at most %d tries", kGuests, kGuests, slowest / 1000.0, mostTries);
                } else {
                    std::snprintf(guests, sizeof(guests), "%zu of %d guests got in, the next still out after %d tries",
                                  inside.size(), kGuests, tries);
                }
                uint64_t reopened = 0;
                for (const auto& one : crowd) reopened += one->reopened;
                char text[320];
                std::snprintf(text, sizeof(text),
                              "%s (%d tries ended by the host); the host held at most %zu unjoined connections; the "
                              "crowd opened %llu again",
                              guests, closedTries, heldMost, static_cast<unsigned long long>(reopened));
                crowd.clear();
                guest.reset();
                inside.clear();
                return std::string(text);
            },
            // Every guest in, and the crowd kept up for as long as the other peers play.
            [&] { return static_cast<int>(inside.size()) == kGuests && Core::GetTime() - crowdSince >= ms; });
    }

    {
        auto cutter = std::make_unique<Peer>();
        std::vector<Bytes> frames;
        std::size_t next = 0;
        ran &= RunPeer(
            server, "every type cut at every byte", ms,
            [&](Peer&) {
                if (!JoinHonest(server, *cutter, "127.0.0.1", "Cutter")) return;
                for (const auto& [type, payload] : EveryType(cutter->id, cutter->local)) {
                    for (std::size_t cut = 0; cut <= payload.size(); ++cut) {
                        Bytes frame;
                        Network::BuildFrame(frame, type, payload.data(), static_cast<uint32_t>(cut));
                        frames.push_back(frame);
                    }
                }
            },
            [&] {
                cutter->Read();
                // A few dozen a frame, each on the stream and as a datagram.
                for (int i = 0; i < 40 && next < frames.size(); ++i, ++next) {
                    cutter->Queue(frames[next]);
                    cutter->Datagram(frames[next]);
                }
            },
            [&](Peer&) {
                return Fate(*cutter) + " after " + std::to_string(next) + " cut frames each way";
            });
    }

    std::printf("\n");
    ran &= RunDescriptorShortage(server, ms, true, false);
    ran &= RunDescriptorShortage(server, ms, false, false);
    ran &= RunDescriptorShortage(server, ms, false, true);
    return ran ? 0 : 1;
}
