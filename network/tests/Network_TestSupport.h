// Helpers of the network tests: the one loop that waits for a condition, raw sockets on 127.0.0.1
// that play the other end by hand, frames written byte by byte, and a recorder of a session's events
// that waits for them. A wait here waits for what it expects; its limit only catches a hang, and no
// verdict depends on how fast the machine is: what the tested code decides by time it decides by a
// clock the test moves.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/Core_Runtime.h"
#include "network/Network_Address.h"
#include "network/Network_Frame.h"
#include "network/Network_Session.h"
#include "network/Network_SocketMessage.h"

namespace NetTest {

using Bytes = std::vector<uint8_t>;

// The limit of every wait for another thread or process: long enough for the sanitizer build on a
// machine whose core several busier programs share, so that reaching it means a hang.
constexpr double kHangMs = 120000.0;

// Takes steps until `done` holds, looking before each one (false at the hang limit). A caller whose
// step must come before each look takes it inside `done`.
inline bool Until(const std::function<bool()>& done,
                  const std::function<void()>& step = [] { std::this_thread::yield(); }) {
    const double start = Core::GetTime();
    while (!done()) {
        if (Core::GetTime() - start > kHangMs) return false;
        step();
    }
    return true;
}

inline Bytes Header(int32_t type, uint32_t total) {
    Bytes bytes(8);
    std::memcpy(bytes.data(), &type, 4);
    std::memcpy(bytes.data() + 4, &total, 4);
    return bytes;
}

inline Bytes Frame(int32_t type, const std::string& payload) {
    // Sized once and filled: gcc 12 misreads an insert after the header as writing past it.
    Bytes bytes(8 + payload.size());
    const Bytes header = Header(type, static_cast<uint32_t>(payload.size() + 8));
    std::copy(header.begin(), header.end(), bytes.begin());
    std::copy(payload.begin(), payload.end(), bytes.begin() + 8);
    return bytes;
}

inline Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A structured payload written field by field: int32s, floats, bytes and strings (an int32 length and
// the bytes), for records a test builds by hand.
struct NetworkFileBytes {
    void Int(int32_t value) { Append(&value, 4); }
    void Float(float value) { Append(&value, 4); }
    void Byte(uint8_t value) { bytes.push_back(value); }
    void Text(const std::string& text) {
        Int(static_cast<int32_t>(text.size()));
        Append(text.data(), text.size());
    }
    void Append(const void* data, std::size_t count) {
        const auto* from = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), from, from + count);
    }
    Bytes bytes;
};

inline Network::Address Loopback(uint16_t port) { return Network::Address("127.0.0.1", port); }

// One event as the test looks at it.
struct Event {
    int32_t kind;
    int32_t slot;
    uint32_t socketId;
    Network::Address address;
    bool failed;
    int32_t type;
    std::string payload;
};

// Collects a session's events; they arrive on the thread that dispatches.
class Recorder {
public:
    Network::Lud_Session::Callback Callback() {
        return [this](Network::SocketMessage& m) {
            const char* payload = reinterpret_cast<const char*>(m.GetPayload());
            events.push_back({m.kind, m.slot, m.socketId, m.address, m.failed, m.GetFrameType(),
                              payload ? std::string(payload, m.GetPayloadLength()) : std::string()});
            return true;
        };
    }

    std::vector<Event> Of(int32_t kind) const {
        std::vector<Event> found;
        for (const Event& e : events)
            if (e.kind == kind) found.push_back(e);
        return found;
    }
    std::size_t Count(int32_t kind) const { return Of(kind).size(); }

    // Dispatches until the condition holds (false at the hang limit).
    bool WaitFor(Network::Lud_Session& session, const std::function<bool()>& condition) {
        return Until([&] {
            int32_t delivered = 0, remaining = 0;
            session.Dispatch(2, 0, delivered, remaining);
            return condition();
        });
    }
    bool WaitForCount(Network::Lud_Session& session, int32_t kind, std::size_t count) {
        return WaitFor(session, [&] { return Count(kind) >= count; });
    }
    // Delivers what is queued now.
    void DeliverQueued(Network::Lud_Session& session) {
        int32_t delivered = 0, remaining = 0;
        session.Dispatch(0x7FFFFFFF, 0, delivered, remaining);
    }
    // For checks that something does not come: lets the I/O thread run a whole pass begun after this
    // call, one that has seen everything done before it (the clock moved, say), and the pass after
    // it, which closes what that one found expired, then delivers what they posted (all queued once
    // a third pass begins).
    bool Settle(Network::Lud_Session& session) {
        const uint64_t begun = session.GetIoPassCount();
        if (!WaitFor(session, [&] { return session.GetIoPassCount() >= begun + 3; })) return false;
        DeliverQueued(session);
        return true;
    }

    std::vector<Event> events;
};

// A session on this machine with the engine's settings and a recorder behind it.
inline bool OpenRecordedSession(Network::Lud_Session& session, Recorder& recorder) {
    return session.Open("test", "", false, recorder.Callback(), {.pollMs = 1});
}

// A raw socket descriptor that closes itself.
class RawSocket {
public:
    explicit RawSocket(int type) : m_type(type), m_handle(::socket(AF_INET, type | SOCK_CLOEXEC, 0)) {}
    ~RawSocket() { Close(); }
    RawSocket(const RawSocket&) = delete;
    RawSocket& operator=(const RawSocket&) = delete;

    int Handle() const { return m_handle; }
    void Close() {
        if (m_handle != -1) ::close(m_handle);
        m_handle = -1;
    }
    // A new socket of the same type in place of this one.
    void Renew() {
        Close();
        m_handle = ::socket(AF_INET, m_type | SOCK_CLOEXEC, 0);
    }
    // On Linux every 127.x.y.z is the loopback: another one is another peer's address.
    bool Bind(uint16_t port = 0, const char* ip = "127.0.0.1") {
        const Network::Address address(ip, port);
        return ::bind(m_handle, address.GetSockAddr(), sizeof(sockaddr_in)) == 0;
    }
    bool Connect(const Network::Address& address) {
        const int on = 1;
        ::setsockopt(m_handle, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
        return ::connect(m_handle, address.GetSockAddr(), sizeof(sockaddr_in)) == 0;
    }
    bool Listen() { return ::listen(m_handle, 8) == 0; }
    Network::Address LocalAddress() const {
        sockaddr_in bound{};
        socklen_t length = sizeof(bound);
        ::getsockname(m_handle, reinterpret_cast<sockaddr*>(&bound), &length);
        Network::Address address;
        address.SetIPv4(bound.sin_addr.s_addr);
        address.SetPort(ntohs(bound.sin_port));
        address.UpdateText();
        return address;
    }
    bool Write(const Bytes& bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t sent = ::send(m_handle, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (sent <= 0) return false;
            done += static_cast<std::size_t>(sent);
        }
        return true;
    }
    // Until the peer's system has acknowledged every byte written to the stream, so that it waits
    // there for the peer's next poll (false at the hang limit).
    bool Delivered() const {
        return Until([this] {
            int unacknowledged = 0;
            return ::ioctl(m_handle, SIOCOUTQ, &unacknowledged) == 0 && unacknowledged == 0;
        });
    }
    bool SendTo(const Bytes& bytes, const Network::Address& to) {
        return ::sendto(m_handle, bytes.data(), bytes.size(), MSG_NOSIGNAL, to.GetSockAddr(), sizeof(sockaddr_in)) ==
               static_cast<ssize_t>(bytes.size());
    }
    // Reads until `count` bytes came, the peer ended the stream or the limit passed (0: what is
    // there now).
    Bytes Read(std::size_t count, int timeoutMs = static_cast<int>(kHangMs)) {
        Bytes bytes;
        const double start = Core::GetTime();
        while (bytes.size() < count) {
            const int left = timeoutMs - static_cast<int>(Core::GetTime() - start);
            pollfd readable{m_handle, POLLIN, 0};
            if (left < 0 || ::poll(&readable, 1, left) != 1) break;
            uint8_t chunk[65536];
            const ssize_t got = ::recv(m_handle, chunk, std::min(sizeof(chunk), count - bytes.size()), 0);
            if (got <= 0) break;
            bytes.insert(bytes.end(), chunk, chunk + got);
        }
        return bytes;
    }
    // The frame types of the datagrams that come, in order, up to one of the last type (what came
    // when none comes within the limit); shorter datagrams are passed over.
    std::vector<int32_t> TypesUpTo(int32_t last) {
        std::vector<int32_t> types;
        while (types.empty() || types.back() != last) {
            pollfd readable{m_handle, POLLIN, 0};
            if (::poll(&readable, 1, static_cast<int>(kHangMs)) != 1) break;
            uint8_t bytes[2048];
            if (::recv(m_handle, bytes, sizeof(bytes), 0) >= 8) types.push_back(Network::ReadInt32(bytes));
        }
        return types;
    }
    // True when the peer ended the stream (or reset it) within the limit.
    bool SeesEnd(int timeoutMs = static_cast<int>(kHangMs)) {
        const double start = Core::GetTime();
        for (;;) {
            const int left = timeoutMs - static_cast<int>(Core::GetTime() - start);
            pollfd readable{m_handle, POLLIN, 0};
            if (left < 0 || ::poll(&readable, 1, left) != 1) return false;
            uint8_t chunk[4096];
            const ssize_t got = ::recv(m_handle, chunk, sizeof(chunk), 0);
            if (got <= 0) return true;
        }
    }

private:
    int m_type;
    int m_handle;
};

// A stream and a datagram socket bound to one port of the address, as a peer of the game's sessions
// has them: the port the system gives the datagram socket, another one while a stream holds it (a
// port the system gives a stream may be held for datagrams).
inline bool BindOnOnePort(RawSocket& stream, RawSocket& datagram, const char* ip = "127.0.0.1") {
    for (int attempt = 0; attempt < 64; ++attempt) {
        if (attempt != 0) datagram.Renew();
        if (!datagram.Bind(0, ip)) return false;
        if (stream.Bind(datagram.LocalAddress().GetPort(), ip)) return true;
    }
    return false;
}

}  // namespace NetTest
