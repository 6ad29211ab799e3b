// Helpers of the network tests: raw sockets on 127.0.0.1 that play the other end by hand, frames
// written byte by byte, and a recorder of a session's events that waits for them with a deadline.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/Core_Runtime.h"
#include "network/Network_Address.h"
#include "network/Network_Session.h"
#include "network/Network_SocketMessage.h"

namespace NetTest {

using Bytes = std::vector<uint8_t>;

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

    // Dispatches until the condition holds or the deadline passes.
    bool WaitFor(Network::Lud_Session& session, const std::function<bool()>& condition, double timeoutMs = 3000.0) {
        const double start = Core::GetTime();
        for (;;) {
            int32_t delivered = 0, remaining = 0;
            session.Dispatch(2, 0, delivered, remaining);
            if (condition()) return true;
            if (Core::GetTime() - start > timeoutMs) return false;
        }
    }
    bool WaitForCount(Network::Lud_Session& session, int32_t kind, std::size_t count, double timeoutMs = 3000.0) {
        return WaitFor(session, [&] { return Count(kind) >= count; }, timeoutMs);
    }
    // Dispatches for a while, for checks that something does not come.
    void Settle(Network::Lud_Session& session, double ms) {
        WaitFor(session, [] { return false; }, ms);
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
    explicit RawSocket(int type) : m_handle(::socket(AF_INET, type | SOCK_CLOEXEC, 0)) {}
    ~RawSocket() { Close(); }
    RawSocket(const RawSocket&) = delete;
    RawSocket& operator=(const RawSocket&) = delete;

    int Handle() const { return m_handle; }
    void Close() {
        if (m_handle != -1) ::close(m_handle);
        m_handle = -1;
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
    bool SendTo(const Bytes& bytes, const Network::Address& to) {
        return ::sendto(m_handle, bytes.data(), bytes.size(), MSG_NOSIGNAL, to.GetSockAddr(), sizeof(sockaddr_in)) ==
               static_cast<ssize_t>(bytes.size());
    }
    // Reads until `count` bytes came, the peer ended the stream or the deadline passed.
    Bytes Read(std::size_t count, int timeoutMs = 3000) {
        Bytes bytes;
        const double start = Core::GetTime();
        while (bytes.size() < count) {
            const int left = timeoutMs - static_cast<int>(Core::GetTime() - start);
            pollfd readable{m_handle, POLLIN, 0};
            if (left <= 0 || ::poll(&readable, 1, left) != 1) break;
            uint8_t chunk[65536];
            const ssize_t got = ::recv(m_handle, chunk, std::min(sizeof(chunk), count - bytes.size()), 0);
            if (got <= 0) break;
            bytes.insert(bytes.end(), chunk, chunk + got);
        }
        return bytes;
    }
    // True when the peer ended the stream (or reset it) within the deadline.
    bool SeesEnd(int timeoutMs = 3000) {
        const double start = Core::GetTime();
        for (;;) {
            const int left = timeoutMs - static_cast<int>(Core::GetTime() - start);
            pollfd readable{m_handle, POLLIN, 0};
            if (left <= 0 || ::poll(&readable, 1, left) != 1) return false;
            uint8_t chunk[4096];
            const ssize_t got = ::recv(m_handle, chunk, sizeof(chunk), 0);
            if (got <= 0) return true;
        }
    }

private:
    int m_handle;
};

}  // namespace NetTest
