// The client peer of the two-process tests: a network layer with a stand-in world in a process of its
// own, driven by commands on its standard input and reporting what happens on its standard output,
// one line per event.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/Core_Runtime.h"
#include "core/testing/Core_ManualClock.h"
#include "network/Ludora_LudNet.h"
#include "network/tests/Network_LanNamespace.h"
#include "network/tests/Network_TestSupport.h"
#include "network/tests/Network_TestWorld.h"

namespace NetTest {

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// A peer that nobody drives any more ends by itself (one whose input closes ends at once).
constexpr double kLifetimeMs = 5 * kHangMs;

// Standard output is a pipe here and so fully buffered. Without the flush a line would stay in
// this process, and the parent polling for it would not see it in time.
void Say(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::string Name(const Ludora::LudPlayer* player) { return player ? player->GetName().ToStd() : std::string("?"); }
std::string Id(const Ludora::LudPlayer* player) { return player ? std::to_string(player->GetID()) : std::string("?"); }

bool ReportEvent(Ludora::NetMessage* message) {
    using Ludora::NetMessage;
    switch (message->GetKind()) {
        case NetMessage::Joined: Say("event Joined"); break;
        case NetMessage::JoinReply: {
            const auto* reply = static_cast<Ludora::NetDataMessage*>(message);
            int32_t code = 0;
            // The reply's first four bytes are the code, so its data must hold at least that many.
            // Copying them avoids a read through a possibly misaligned pointer.
            std::memcpy(&code, reply->GetData(), 4);
            Say("event JoinReply " + std::to_string(code));
            break;
        }
        case NetMessage::PlayerJoined:
        case NetMessage::PlayerLeft: {
            const auto* player = static_cast<Ludora::NetPlayerMessage*>(message)->GetPlayer();
            // The line reads kind, id, name and host flag, such as "event PlayerLeft 2 Anna 0". A
            // null player gives "?" for both id and name and 0 for the flag.
            Say(std::string("event ") + (message->GetKind() == NetMessage::PlayerJoined ? "PlayerJoined " : "PlayerLeft ") +
                Id(player) + " " + Name(player) + " " + (player && player->IsHost() ? "1" : "0"));
            break;
        }
        case NetMessage::Text: {
            const auto* text = static_cast<Ludora::NetTextMessage*>(message);
            Say("event Text " + Id(text->GetSender()) + " " + text->GetText().ToStd());
            break;
        }
        case NetMessage::Data: {
            const auto* data = static_cast<Ludora::NetDataMessage*>(message);
            // Reports the sender, the tag and the length, not the bytes themselves.
            Say("event Data " + Id(data->GetSender()) + " " + std::to_string(data->GetTag()) + " " +
                std::to_string(data->GetLength()));
            break;
        }
        case NetMessage::SessionEnded: Say("event SessionEnded"); break;
        default: break;
    }
    return true;
}

// Takes what the numbers read before it have left. In "text 1 hi there" the stream stands on the
// space after 1, so one character is dropped and "hi there" remains, with its inner spaces kept.
std::string Rest(std::istringstream& words) {
    std::string rest;
    std::getline(words, rest);
    return rest.empty() ? rest : rest.substr(1);
}

class ClientPeer {
public:
    // The result becomes the process's exit status: 0 when a command ends the peer or its input
    // closes, 3 when the session cannot start, 4 when the lifetime runs out. Each turn updates the
    // network, reports what changed and then runs commands, so a key held by a command takes
    // effect in the next turn.
    int Run() {
        m_world.onGoToLevel = [this](const Core::String& name) {
            Say("goto " + name.ToStd());
            m_world.level = name;
        };
        m_net.SetGameLink(&m_world);
        if (!StartSession()) return 3;
        ::fcntl(STDIN_FILENO, F_SETFL, ::fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
        // Standard input is non-blocking from here on; a blocking read would stop the network
        // updates until the next command. The lifetime is measured on the real clock, as m_clock
        // is not moved by this loop.
        const double start = Core::GetTime();
        while (Core::GetTime() - start < kLifetimeMs) {
            m_world.keyboard->Update();
            m_net.UpdatePlayerInputs(kFrame);
            m_net.Update(kFrame);
            ReportWorld();
            std::string line;
            // Runs every whole line already received before the closed input is looked at, so
            // commands sent just before the parent closes the pipe are still carried out.
            while (NextCommand(line)) {
                if (!Execute(line)) return 0;
            }
            if (m_inputClosed) return 0;
        }
        return 4;
    }

private:
    // Also used by the restart command, so each new session gets a prototype of its own registered
    // under "Box".
    bool StartSession() {
        if (!m_net.Start(false, &ReportEvent, "", "", 5, 3, 60, 3000, 0)) {
            Say("start failed");
            return false;
        }
        auto* prototype = LUD_NEW TestNetObject();
        prototype->name = "prototype";
        m_net.AddBaseNetObject(prototype, "Box");
        return true;
    }

    // Reads at most 512 bytes per call and keeps the surplus in m_input. After "hold 5\nsta" it
    // returns "hold 5", and "sta" waits for its newline. A read of -1, nothing there yet, adds
    // nothing and does not count as closed; only 0 does.
    bool NextCommand(std::string& line) {
        char chunk[512];
        const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof(chunk));
        if (got > 0) m_input.append(chunk, static_cast<std::size_t>(got));
        if (got == 0) m_inputClosed = true;
        const std::size_t end = m_input.find('\n');
        if (end == std::string::npos) return false;
        line = m_input.substr(0, end);
        m_input.erase(0, end + 1);
        return true;
    }

    // Prints differences since the last call, not the whole state, so that running it each frame
    // does not flood the parent's pipe.
    void ReportWorld() {
        for (const auto& heard : m_net.GetBroadcasts()) {
            const std::string line = "heard " + heard.GetHostName().ToStd() + " " +
                                     std::to_string(heard.GetSessionPlayersNumber()) + " " +
                                     std::to_string(heard.GetSessionMaxPlayers()) + " " +
                                     (heard.IsPasswordProtected() ? "1" : "0");
            // The assignment inside the call stores the line while saying it. A broadcast repeated
            // unchanged is therefore said once, and a new player count makes it said again.
            if (line != m_lastHeard) Say(m_lastHeard = line);
        }
        // m_created is the object count at the previous report, so this loop covers what was
        // appended since then. It relies on new objects going to the end of the list.
        for (std::size_t i = m_created; i < m_world.objects.size(); ++i) {
            const TestNetObject& object = *m_world.objects[i];
            Say("created " + object.name.ToStd() + " " + Number(object.x) + " " + Number(object.y) + " " +
                std::to_string(object.layer));
        }
        m_created = m_world.objects.size();
        for (const auto& object : m_world.objects) {
            const std::string line = "synced " + object->name.ToStd() + " " + Number(object->x) + " " + Number(object->y);
            // An object that was created but not yet synced is passed over. A name not met before
            // maps to an empty string, which differs from the line, so its first sync is reported.
            // The map outlives a restart: the same name at the same position is not said again.
            if (object->syncs > 0 && m_synced[object->name.ToStd()] != line) Say(m_synced[object->name.ToStd()] = line);
        }
        for (std::size_t i = m_removed; i < m_world.removed.size(); ++i) Say("removed " + m_world.removed[i].ToStd());
        m_removed = m_world.removed.size();
    }

    // A stream prints 2 as "2" and 1.5 as "1.5", where std::to_string would give "2.000000". The
    // parent compares whole lines, so this format is part of what the tests expect.
    static std::string Number(float value) {
        std::ostringstream text;
        text << value;
        return text.str();
    }

    // False to end the peer.
    bool Execute(const std::string& line) {
        // An empty or unknown command changes nothing, prints nothing and keeps the peer running.
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command == "join") {
            std::string name, password;
            words >> name >> password;
            // A word read with >> cannot be empty, so "join Anna -" is how a join without a
            // password is written.
            if (password == "-") password.clear();
            JoinFirstHeard(name, password);
        } else if (command == "text") {
            int notify = 0;
            words >> notify;
            Say(std::string("sent ") + (m_net.SendTextMessage(true, Rest(words), notify != 0) ? "1" : "0"));
        } else if (command == "group") {
            std::string name;
            words >> name;
            Core::SmartPointer<Ludora::LudGroup> group(LUD_NEW Ludora::LudGroup(name, nullptr));
            int32_t member = 0;
            while (words >> member) group->AddPlayer(m_net.GetPlayer(member));
            Say(std::string("group ") + (m_net.CreateGroup(group.Get()) ? "1 " : "0 ") + std::to_string(group->GetID()));
        } else if (command == "gtext") {
            int32_t id = 0;
            words >> id;
            Say(std::string("sent ") + (m_net.SendTextMessage(true, Rest(words), m_net.QueryGroup(id), false) ? "1" : "0"));
        } else if (command == "ungroup") {
            int32_t id = 0;
            words >> id;
            Say(std::string("ungrouped ") + (m_net.DestroyGroup(m_net.QueryGroup(id)) ? "1" : "0"));
        } else if (command == "hold" || command == "release") {
            int key = 0;
            words >> key;
            // The range check keeps a bad key number from writing outside the key table. A held
            // key stays down until its release command.
            if (key >= 0 && key < 256) m_world.keys.held[key] = command == "hold" ? 1 : 0;
        } else if (command == "status") {
            Say(std::string("status ") + (m_net.IsNetworkGame() ? "joined " : "alone ") +
                std::to_string(m_net.GetSessionPlayersNumber()) + " " + std::to_string(m_net.GetNetObjects().size()));
        } else if (command == "restart") {
            // Leaves the session the way a game does and starts afresh, ready to hear and join again.
            m_net.NetworkShutdown();
            if (!StartSession()) return false;
            Say("restarted");
        } else if (command == "live") {
            // The mark is echoed so that the parent can tell this answer from earlier ones, as its
            // searches cover everything the peer has printed.
            std::string mark;
            words >> mark;
            Say("live " + mark + " " + std::to_string(Ludora::LudPlayer::GetLiveCount()) + " " +
                std::to_string(Ludora::LudGroup::GetLiveCount()));
        } else if (command == "quit") {
            // The shutdown comes before the line, so a parent that reads "bye" knows the call has
            // returned.
            m_net.NetworkShutdown();
            Say("bye");
            return false;
        }
        return true;
    }

    // Keeps updating the network until a broadcast is heard or the wait gives up. No other command
    // runs and ReportWorld is not called meanwhile; what changed is reported in the next turn of
    // Run.
    void JoinFirstHeard(const std::string& name, const std::string& password) {
        Until([this] { return !m_net.GetBroadcasts().empty(); }, [this] { m_net.Update(0.0f); });
        if (m_net.GetBroadcasts().empty()) {
            Say("join 0 unheard");
            return;
        }
        // A copy of the address, so the join does not depend on the broadcast list staying as it
        // is.
        const Network::Address server = m_net.GetBroadcasts()[0].GetAddress();
        const bool joined = m_net.JoinNetworkGame(name, server, password);
        Say(std::string("join ") + (joined ? "1 " : "0 ") + Id(m_net.GetLocalPlayer()));
        if (!joined) return;
        // What the engine game does once its level is built: asks for the server's objects.
        const int32_t self = m_net.GetLocalPlayer()->GetID();
        m_net.SendMessage(Ludora::NetProtocol::MsgClientReady, &self, 4, nullptr, true);
    }

    TestWorld m_world;
    // Nothing the peer does waits on the time: its join waits for the server's answer however long
    // the server, on a busy machine, takes.
    CoreTesting::ManualClock m_clock;
    // Declared after the world and the clock it refers to: members are destroyed in reverse order,
    // so both are still there while the network layer is torn down.
    Ludora::LudNet m_net{m_clock};
    std::string m_input;
    bool m_inputClosed = false;
    std::string m_lastHeard;
    std::size_t m_created = 0;
    std::size_t m_removed = 0;
    std::map<std::string, std::string> m_synced;
};

int ClientRole(const std::vector<std::string>&) {
    ClientPeer peer;
    return peer.Run();
}

// The constructor runs during static initialisation, so the role is in the map before main looks
// for it.
struct Registration {
    Registration() { RegisterPeerRole("client", &ClientRole); }
} s_registration;

}  // namespace

}  // namespace NetTest
