/*
 * Opens, binds and closes IPv4 sockets, and converts between a stream's bytes and whole frames in
 * both directions. Incoming bytes collect in a StreamBuffer, which hands out a frame once its
 * announced length has arrived and keeps the rest for the next read. Outgoing frames wait in an
 * OutgoingStream, which writes as much as the socket takes and remembers where it stopped. Both
 * transfers pass MSG_DONTWAIT, so neither blocks even on a blocking socket. Closed or Broken tells
 * the caller that the stream cannot go on.
 */
#include "network/Network_Socket.h"

#include <utility>

#include <fcntl.h>
#include <netinet/tcp.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "network/Network_Frame.h"

namespace Network {

namespace {

// Bytes one receive takes off a stream at most: a busy peer cannot keep the I/O thread on one socket.
constexpr std::size_t kStreamReadChunk = 64 * 1024;

bool SetFlag(int handle, int level, int option, int value) {
    return ::setsockopt(handle, level, option, &value, sizeof(value)) == 0;
}

// The option bits in ascending order; the first call that fails fails the open.
bool ApplyOptions(int handle, int32_t socketType, int32_t options) {
    if ((options & OptionBroadcast) && !SetFlag(handle, SOL_SOCKET, SO_BROADCAST, 1)) return false;
    if ((options & OptionDebug) && !SetFlag(handle, SOL_SOCKET, SO_DEBUG, 1)) return false;
    if ((options & OptionDontRoute) && !SetFlag(handle, SOL_SOCKET, SO_DONTROUTE, 1)) return false;
    if ((options & OptionKeepAlive) && !SetFlag(handle, SOL_SOCKET, SO_KEEPALIVE, 1)) return false;
    if ((options & OptionReuseAddress) && !SetFlag(handle, SOL_SOCKET, SO_REUSEADDR, 1)) return false;
    // A datagram socket refuses it, and with it the open.
    if ((options & OptionNoDelay) && !SetFlag(handle, IPPROTO_TCP, TCP_NODELAY, 1)) return false;
    if (options & OptionNonBlocking) {
        // The present flags are read first because F_SETFL replaces the whole set.
        const int flags = ::fcntl(handle, F_GETFL, 0);
        if (flags < 0 || ::fcntl(handle, F_SETFL, flags | O_NONBLOCK) != 0) return false;
    }
    // "Don't linger" off, on the original platform, is an abortive close with the default linger time
    // of 0: queued data would be discarded and the peer reset. Here it keeps the graceful close, which
    // on Linux delivers what was queued after the close as well.
    if ((options & OptionDontLinger) && socketType == kStreamSocket) {
        const linger off{0, 0};
        if (::setsockopt(handle, SOL_SOCKET, SO_LINGER, &off, sizeof(off)) != 0) return false;
    }
    return true;
}

}  // namespace

Socket::~Socket() { CloseHandle(); }

// An open record answers true and ignores the arguments. The members are set only after the bind
// succeeded, so a failure leaves the record closed and ready for another try.
bool Socket::Open(int32_t socketType, const Address& address, int32_t optionBits) {
    if (handle != -1) return true;
    const int made = ::socket(AF_INET, socketType | SOCK_CLOEXEC, 0);
    if (made < 0) return false;
    // Options come before the bind because SO_REUSEADDR has to be set by then to affect it.
    if (!ApplyOptions(made, socketType, optionBits) || ::bind(made, address.GetSockAddr(), sizeof(sockaddr_in)) != 0) {
        ::close(made);
        return false;
    }
    handle = made;
    type = socketType;
    RefreshLocalAddress();
    return true;
}

bool Socket::CloseHandle() {
    if (handle == -1) return true;
    // Closing a TCP socket with unread input makes Linux reset the connection, which can cost the
    // peer the last data sent to it. The input is therefore drained first, for at most 64 reads of
    // 4096 bytes (256 KiB), so that a peer that keeps sending cannot hold up the close.
    if (type == kStreamSocket) {
        uint8_t scratch[4096];
        for (int i = 0; i < 64 && ::recv(handle, scratch, sizeof(scratch), MSG_DONTWAIT) > 0; ++i) {
        }
    }
    // Linux releases the descriptor even when close reports an error.
    ::close(handle);
    handle = -1;
    type = -1;
    return true;
}

// Asking the system gives the real port after a bind to port 0. If the call fails, the previous
// address stays.
const Address& Socket::RefreshLocalAddress() {
    if (handle == -1) return localAddress;
    sockaddr_in bound{};
    socklen_t length = sizeof(bound);
    if (::getsockname(handle, reinterpret_cast<sockaddr*>(&bound), &length) == 0) {
        localAddress.SetIPv4(bound.sin_addr.s_addr);
        localAddress.SetPort(ntohs(bound.sin_port));
        localAddress.UpdateText();
    }
    return localAddress;
}

std::size_t StreamBuffer::GetMissingBytes() const {
    if (m_bytes.size() < kFrameHeaderBytes) return kFrameHeaderBytes - m_bytes.size();
    // The length at offset 4 counts the header too: 100 announced with 40 held leaves 60 missing.
    const uint32_t total = ReadUint32(m_bytes.data() + 4);
    return total > m_bytes.size() ? total - m_bytes.size() : 0;
}

// With frames of 100, 100 and 120 bytes and 250 held, two are cut and the last 50 move to the
// front. An invalid length drops everything held, since the next frame's start can no longer be
// found; frames already cut stay in the list.
bool StreamBuffer::CutFrames(std::vector<std::vector<uint8_t>>& frames) {
    std::size_t start = 0;
    while (m_bytes.size() - start >= kFrameHeaderBytes) {
        const uint32_t total = ReadUint32(m_bytes.data() + start + 4);
        if (!IsValidFrameLength(total)) {
            Clear();
            return false;
        }
        if (m_bytes.size() - start < total) break;
        frames.emplace_back(m_bytes.begin() + static_cast<std::ptrdiff_t>(start),
                            m_bytes.begin() + static_cast<std::ptrdiff_t>(start + total));
        start += total;
    }
    m_bytes.erase(m_bytes.begin(), m_bytes.begin() + static_cast<std::ptrdiff_t>(start));
    return true;
}

StreamBuffer::Result StreamBuffer::ReceiveFrames(int handle, std::vector<std::vector<uint8_t>>& frames) {
    if (handle == -1) return Result::Closed;
    // The held bytes are less than one frame, so there is always room below the maximum.
    const std::size_t room = std::min(kStreamReadChunk, kMaximumFrameBytes - m_bytes.size());
    const std::size_t held = m_bytes.size();
    m_bytes.resize(held + room);
    const ssize_t received = ::recv(handle, m_bytes.data() + held, room, MSG_DONTWAIT);
    m_bytes.resize(held + (received > 0 ? static_cast<std::size_t>(received) : 0));
    // An orderly end of stream; a partly received frame is dropped.
    if (received == 0) {
        Clear();
        return Result::Closed;
    }
    if (received < 0) {
        // Nothing to read now is no end: the partial frame waits for the next call.
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return Result::Open;
        Clear();
        return Result::Closed;
    }
    return CutFrames(frames) ? Result::Open : Result::Closed;
}

// Each frame is charged a fixed share on top of its bytes, so many tiny frames also reach the
// limit. An empty buffer takes a frame of any size; a refusal changes nothing.
bool OutgoingStream::Queue(std::vector<uint8_t> frame, bool report) {
    const std::size_t charge = frame.size() + kFrameShareBytes;
    if (m_charge != 0 && m_charge + charge > kLimitBytes) return false;
    m_charge += charge;
    m_frames.push_back({std::move(frame), report});
    m_pending.store(true);
    return true;
}

// A 100-byte frame with maxBytes 60 sends 60 and returns Pending; the next call sends the other 40
// and removes it. `reported` is added to, not reset.
OutgoingStream::Result OutgoingStream::Write(int handle, std::size_t maxBytes, int& reported) {
    std::size_t written = 0;
    while (!m_frames.empty()) {
        if (written >= maxBytes) return Result::Pending;
        Frame& front = m_frames.front();
        const std::size_t want = std::min(front.bytes.size() - m_offset, maxBytes - written);
        const ssize_t sent = handle == -1 ? -1 : ::send(handle, front.bytes.data() + m_offset, want, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0) {
            if (errno == EINTR) continue;
            return errno == EAGAIN || errno == EWOULDBLOCK ? Result::Pending : Result::Broken;
        }
        written += static_cast<std::size_t>(sent);
        m_offset += static_cast<std::size_t>(sent);
        if (m_offset < front.bytes.size()) continue;
        reported += front.report ? 1 : 0;
        // Exactly what Queue added, so the charge is 0 again once the list is empty.
        m_charge -= front.bytes.size() + kFrameShareBytes;
        m_offset = 0;
        m_frames.pop_front();
    }
    m_pending.store(false);
    return Result::Done;
}

// A partly sent front frame is dropped and counted too, so the peer may be left with a truncated
// frame.
int OutgoingStream::Discard() {
    int reported = 0;
    for (const Frame& frame : m_frames) reported += frame.report ? 1 : 0;
    m_frames.clear();
    m_offset = 0;
    m_charge = 0;
    m_pending.store(false);
    return reported;
}

// The offset travels with the frames, so a partly sent front frame resumes at the right byte. The
// target must be empty, as its own frames would be swapped back here without their charge.
void OutgoingStream::MoveTo(OutgoingStream& empty) {
    empty.m_frames.swap(m_frames);
    empty.m_offset = std::exchange(m_offset, 0);
    empty.m_charge = std::exchange(m_charge, 0);
    empty.m_pending.store(m_pending.exchange(false));
}

}  // namespace Network
