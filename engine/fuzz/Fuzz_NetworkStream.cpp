// The cutter of TCP streams on arbitrary bytes, as a peer would send them: the input after its first
// byte is written into a local stream socket in pieces whose sizes the first byte seeds, and the
// session's reader cuts what arrives. What it delivers must be exactly the whole frames a plain walk of
// the bytes finds, in order, and it must report the stream broken exactly when the walk meets a header
// whose length cannot be; what it holds between reads is the frame still being assembled, no more.
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "network/Network_Frame.h"
#include "network/Network_Socket.h"

namespace {

using Frames = std::vector<std::vector<uint8_t>>;

struct Walk {
    Frames frames;
    bool broken = false;
    // Bytes after the last whole frame (when not broken).
    std::size_t tail = 0;
};

Walk WalkFrames(const uint8_t* data, std::size_t size) {
    Walk walk;
    std::size_t at = 0;
    while (size - at >= Network::kFrameHeaderBytes) {
        const uint32_t total = Network::ReadUint32(data + at + 4);
        if (!Network::IsValidFrameLength(total)) {
            walk.broken = true;
            return walk;
        }
        if (size - at < total) break;
        walk.frames.emplace_back(data + at, data + at + total);
        at += total;
    }
    walk.tail = size - at;
    return walk;
}

void Check(bool condition) {
    if (!condition) std::abort();
}

// A pair of connected local stream sockets, closed with it.
struct SocketPair {
    SocketPair() { Check(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) == 0); }
    ~SocketPair() {
        ::close(ends[0]);
        ::close(ends[1]);
    }
    int ends[2];
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 18)) return 0;
    uint32_t seed = data[0] * 2654435761u + 1;
    const uint8_t* stream = data + 1;
    const std::size_t length = size - 1;
    const Walk expected = WalkFrames(stream, length);

    SocketPair pair;
    Network::StreamBuffer buffer;
    Frames delivered;
    bool closed = false;
    for (std::size_t at = 0; at < length && !closed;) {
        seed = seed * 1103515245u + 12345u;
        // Pieces of 1 to 64 bytes mostly, now and then a large one.
        const std::size_t want = (seed >> 16) % 8 == 0 ? 1 + (seed >> 8) % 8192 : 1 + (seed >> 16) % 64;
        const std::size_t piece = want < length - at ? want : length - at;
        const ssize_t written = ::send(pair.ends[1], stream + at, piece, MSG_NOSIGNAL);
        Check(written > 0);
        at += static_cast<std::size_t>(written);
        // Everything written is read before the next piece.
        while (!closed) {
            const std::size_t before = delivered.size();
            const std::size_t held = buffer.GetPendingBytes();
            closed = buffer.ReceiveFrames(pair.ends[0], delivered) == Network::StreamBuffer::Result::Closed;
            if (delivered.size() == before && buffer.GetPendingBytes() == held) break;
        }
        Check(buffer.GetPendingBytes() < Network::kMaximumFrameBytes);
    }
    // Nothing more comes: a stream that is not broken stays open with its tail held.
    if (!closed) closed = buffer.ReceiveFrames(pair.ends[0], delivered) == Network::StreamBuffer::Result::Closed;

    Check(closed == expected.broken);
    Check(delivered == expected.frames);
    if (!expected.broken) {
        Check(buffer.GetPendingBytes() == expected.tail);
        const std::size_t tail = expected.tail;
        const std::size_t missing = tail < Network::kFrameHeaderBytes
                                        ? Network::kFrameHeaderBytes - tail
                                        : Network::ReadUint32(stream + length - tail + 4) - tail;
        Check(buffer.GetMissingBytes() == missing);
    } else {
        Check(buffer.GetPendingBytes() == 0);
    }
    return 0;
}
