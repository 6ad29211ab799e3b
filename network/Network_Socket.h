#pragma once
// Network::Socket: one open slot of a session, or one connection accepted on a listening slot, with
// the buffers, the stream reassembly and the counts that let the session's threads share it; and
// Network::StreamBuffer, which cuts a TCP stream into frames.

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "network/Network_Address.h"
#include "network/Network_Frame.h"

namespace Network {

// Socket types as the socket calls name them.
constexpr int32_t kStreamSocket = 1;
constexpr int32_t kDatagramSocket = 2;

// Mode bits of a record.
constexpr int32_t kModeReadByIoThread = 1;
constexpr int32_t kModeQueuedSends = 2;

// Option bits applied when a slot is opened, in this order.
enum SocketOption : int32_t {
    OptionBroadcast = 1,
    OptionDebug = 2,
    OptionDontRoute = 4,
    OptionKeepAlive = 8,
    OptionReuseAddress = 16,
    OptionNoDelay = 32,
    OptionNonBlocking = 64,
    OptionDontLinger = 128,
};

// Reassembly of one TCP stream. Every header is checked as soon as its eight bytes are in: a total
// length below the header or above the maximum frame breaks the stream, which cannot be resynchronised.
// The buffer holds at most one incomplete frame and never grows past the maximum frame.
class StreamBuffer {
public:
    enum class Result { Open, Closed };

    // Reads what the socket has (one receive, up to the room left) and appends every frame completed,
    // in stream order. Closed: the peer ended or reset the stream, or it broke; the buffer is then
    // emptied. A would-block or interrupted read is Open and adds nothing.
    Result ReceiveFrames(int handle, std::vector<std::vector<uint8_t>>& frames);
    // Cuts the frames already held; false when the stream is broken.
    bool CutFrames(std::vector<std::vector<uint8_t>>& frames);
    void Append(const uint8_t* bytes, std::size_t count) { m_bytes.insert(m_bytes.end(), bytes, bytes + count); }
    std::size_t GetPendingBytes() const { return m_bytes.size(); }
    // Bytes still wanted to complete the frame being assembled (8 while no header is in).
    std::size_t GetMissingBytes() const;
    void Clear() { m_bytes.clear(); m_bytes.shrink_to_fit(); }

private:
    std::vector<uint8_t> m_bytes;
};

// What a stream still has to write, oldest frame first, bounded. Writing never waits: what the socket
// does not take now stays for the I/O thread, which writes it as the peer reads. A peer that reads too
// slowly for the bound loses its connection instead of holding anyone up. Guarded by the record's
// send mutex, except HasPending, which the I/O thread asks without it.
class OutgoingStream {
public:
    // What a stream may hold unsent: two of the largest frames. Every frame counts with
    // kFrameShareBytes more for its bookkeeping, so that many small frames cannot hold much more memory
    // than the bound says.
    static constexpr std::size_t kFrameShareBytes = 64;
    static constexpr std::size_t kLimitBytes = 2 * (kMaximumFrameBytes + kFrameShareBytes);
    // Bytes the I/O thread writes on one stream per pass at most, so that one fast peer does not keep
    // it from the others.
    static constexpr std::size_t kWriteBytesPerPass = 256 * 1024;

    enum class Result { Done, Pending, Broken };

    OutgoingStream() = default;
    OutgoingStream(const OutgoingStream&) = delete;
    OutgoingStream& operator=(const OutgoingStream&) = delete;

    // Queues a whole frame; `report` asks for a count once it is written (queued sends report their
    // outcome). False, and nothing queued, when the frame would take the stream past its bound; an
    // empty stream always takes one frame.
    bool Queue(std::vector<uint8_t> frame, bool report);
    // Writes what the socket takes now, at most maxBytes; `reported` counts the frames finished that
    // asked for it. Pending: bytes are left (the socket is full or the share of the pass is used).
    // Broken: the peer is gone.
    Result Write(int handle, std::size_t maxBytes, int& reported);
    // Empties the stream; the count of the frames left unwritten that asked for a report.
    int Discard();
    // Moves everything queued into an empty stream at once, so that it can be discarded later, away
    // from the locks this one is under.
    void MoveTo(OutgoingStream& empty);
    bool HasPending() const { return m_pending.load(); }

private:
    struct Frame {
        std::vector<uint8_t> bytes;
        bool report;
    };
    std::deque<Frame> m_frames;
    // Bytes of the first frame already written.
    std::size_t m_offset = 0;
    // What the queued frames count against the bound.
    std::size_t m_charge = 0;
    std::atomic<bool> m_pending{false};
};

struct Socket {
    Socket() = default;
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket();

    // Makes the socket, applies the option bits (before the bind, so that address reuse takes effect)
    // and binds it, unless the record already has a handle; the local address is the bound one. On
    // failure nothing is left open.
    bool Open(int32_t socketType, const Address& address, int32_t optionBits);
    // Closes the handle if it has one; true when none is left. A stream's unread input is read and
    // dropped first: closing with input unread would reset the connection and could cost the peer
    // what was sent to it last.
    bool CloseHandle();
    // The bound address (with its dotted text); the stored one when there is no handle.
    const Address& RefreshLocalAddress();
    bool IsStream() const { return type == kStreamSocket; }

    int handle = -1;
    int32_t type = -1;
    int32_t slot = -1;
    // A unique id within the session; what messages name the record by.
    uint32_t id = 0;
    std::atomic<int32_t> mode{0};
    int32_t options = 0;
    Address localAddress;
    Address remoteAddress;
    // Threads working on the record outside the list lock; the record is released only at 0.
    std::atomic<int32_t> useCount{0};
    // Ends a use, waking a close that waits for the record's uses to end.
    void EndUse() {
        useCount.fetch_sub(1);
        useCount.notify_all();
    }
    bool isConnection = false;
    bool listening = false;
    bool connectPending = false;
    bool connected = false;
    bool closing = false;
    // The peer is gone or misbehaved: the close does not wait for unwritten output.
    bool broken = false;
    // Times are in milliseconds of the session's clock.
    // A close that waits for the output to be written gives up at this time (0: not waiting yet).
    double flushUntilMs = 0.0;
    // Accepted connections: when they were accepted, whether the owner of the session confirmed
    // them, and whether a whole frame came on them (read and written by the I/O thread alone).
    double acceptedAtMs = 0.0;
    bool confirmed = false;
    bool heard = false;
    // Listening sockets: accepting is paused until then after the system refused a connection for
    // want of resources, for a time that doubles while it goes on.
    double acceptPausedUntilMs = 0.0;
    int32_t acceptBackoffMs = 0;
    std::mutex sendMutex;
    std::mutex receiveMutex;
    // Guarded by sendMutex.
    OutgoingStream outgoing;
    std::vector<uint8_t> sendBuffer;
    std::vector<uint8_t> receiveBuffer;
    StreamBuffer stream;
};

// A use of a record held for a scope.
class SocketUse {
public:
    explicit SocketUse(Socket* socket) : m_socket(socket) {
        if (m_socket) m_socket->useCount.fetch_add(1);
    }
    ~SocketUse() {
        if (m_socket) m_socket->EndUse();
    }
    SocketUse(const SocketUse&) = delete;
    SocketUse& operator=(const SocketUse&) = delete;
    Socket* Get() const { return m_socket; }
    Socket* operator->() const { return m_socket; }
    explicit operator bool() const { return m_socket != nullptr; }

private:
    Socket* m_socket;
};

}  // namespace Network
