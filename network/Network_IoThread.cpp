// The I/O thread of a session: each pass carries out the queued closes and connects under the list
// lock (held for writing only when there are any) and the queued sends (held for reading), collects
// what to watch, then polls every watched socket once and turns what happened into events on the
// receive queue.
#include <arpa/inet.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "core/Core_Runtime.h"
#include "network/Network_Session.h"

namespace Network {

namespace {

// Datagrams one readable socket gives per pass at most, so that a flood cannot starve the others.
constexpr int kDatagramsPerPass = 64;

}  // namespace

void Lud_Session::AddWatch(std::vector<Watch>& watches, const Watch& watch) {
    for (Watch& existing : watches) {
        if (existing.record != watch.record) continue;
        existing.read = existing.read || watch.read;
        existing.write = existing.write || watch.write;
        existing.connecting = existing.connecting || watch.connecting;
        return;
    }
    watches.push_back(watch);
}

Lud_Session::Watch Lud_Session::WatchOf(Socket& record, Watch::Kind kind, bool read, bool write, bool connecting) {
    return {&record, record.handle, record.slot, record.id, record.remoteAddress, kind, read, write, connecting};
}

void Lud_Session::IoThread(PAL::Thread* thread) {
    auto* session = static_cast<Lud_Session*>(thread->userData);
    // Named so that tools (and the network benchmark) can tell it from the others.
    ::pthread_setname_np(::pthread_self(), kIoThreadName);
    PassState pass;
    while (session->RunIoPass(thread, pass)) {
    }
    std::lock_guard<std::mutex> guard(session->m_stopMutex);
    session->m_ioRunning = false;
    session->m_stopCondition.notify_all();
}

bool Lud_Session::RunIoPass(PAL::Thread* thread, PassState& pass) {
    m_ioPasses.fetch_add(1);
    // Read once the pass is counted: a pass counted after the clock moved decides by the new time.
    const double nowMs = m_clock.Now();
    std::vector<Watch>& watches = pass.watches;
    watches.clear();
    pass.handoffs.clear();
    if (m_listWork.load()) {
        std::unique_lock<std::shared_mutex> lock(m_listLock);
        if (!PAL::Thread::IsRunning(thread)) return false;
        m_listWork.store(false);
        // Expired connections are released with the other closes of the same pass.
        ExpireUnconfirmedConnections(nowMs);
        ProcessCloseRequests(pass, nowMs);
        ProcessConnectRequests(thread, watches);
        // Closes that wait for their output or their users, and connects under way, come again.
        if (!m_closeRequests.empty() || !m_connectRequests.empty()) m_listWork.store(true);
    }
    FinishReleases(thread, pass);
    {
        std::shared_lock<std::shared_mutex> lock(m_listLock);
        if (!PAL::Thread::IsRunning(thread)) return false;
        ProcessSendRequests(thread, pass);
        if (IsExpiryDue(nowMs)) m_listWork.store(true);
        WatchReaders(watches, nowMs);
        WatchWriters(watches);
    }
    HandOver(thread, pass);
    if (watches.empty()) {
        PAL::Sleep(static_cast<unsigned>(m_pollMs), thread);
        return true;
    }
    std::vector<pollfd>& fds = pass.fds;
    fds.resize(watches.size());
    for (std::size_t i = 0; i < watches.size(); ++i) {
        const short events = static_cast<short>((watches[i].read ? POLLIN : 0) | (watches[i].write ? POLLOUT : 0));
        fds[i] = {watches[i].handle, events, 0};
    }
    if (::poll(fds.data(), fds.size(), m_pollMs) <= 0) return true;
    ReadAndAccept(thread, pass);
    for (std::size_t i = 0; i < watches.size(); ++i) {
        const Watch& watch = watches[i];
        if (!watch.write || !(fds[i].revents & (POLLOUT | POLLERR | POLLHUP))) continue;
        if (watch.connecting) {
            int error = 0;
            socklen_t length = sizeof(error);
            const bool failed = ::getsockopt(watch.handle, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0 ||
                                !(fds[i].revents & POLLOUT);
            FinishConnect(thread, watch, failed);
        } else if (watch.kind == Watch::Stream) {
            WriteStream(thread, watch);
        } else {
            FinishDatagramSend(thread, watch, pass);
        }
    }
    return true;
}

// ---- Request phase (list lock held: for writing by closes, connects and expiries, for reading by the
// queued sends and what the pass watches).

void Lud_Session::ProcessCloseRequests(PassState& pass, double nowMs) {
    std::vector<Watch>& watches = pass.watches;
    for (auto request = m_closeRequests.begin(); request != m_closeRequests.end();) {
        Socket* record = FindRecord(request->socketId);
        if (!record) {
            if (request->done) request->done->Set();
            request = m_closeRequests.erase(request);
            continue;
        }
        // What its owner queued on a stream before closing it is written out first, for a while.
        if (record->IsStream() && !record->broken && record->outgoing.HasPending() && record->handle != -1) {
            if (record->flushUntilMs == 0.0) record->flushUntilMs = nowMs + kCloseFlushMs;
            if (nowMs < record->flushUntilMs) {
                AddWatch(watches, WatchOf(*record, Watch::Stream, false, true, false));
                ++request;
                continue;
            }
        }
        // Another thread still works on it: wake its calls, release it in a later pass. The handle
        // stays open until then so that its number cannot be reused under that thread.
        if (record->useCount.load() > 0) {
            if (record->handle != -1) ::shutdown(record->handle, SHUT_RDWR);
            ++request;
            continue;
        }
        const bool connection = record->isConnection;
        Released released{WatchOf(*record, Watch::Stream, false, false, false), std::make_unique<OutgoingStream>(),
                          SocketMessage(connection ? ConnectionClosed : SocketClosed, this, record->slot, record->id,
                                        record->remoteAddress),
                          request->done};
        {
            std::lock_guard<std::mutex> guard(record->sendMutex);
            record->outgoing.MoveTo(*released.unsent);
        }
        record->CloseHandle();
        std::list<Socket>& list = connection ? m_connections : m_sockets;
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (&*it != record) continue;
            list.erase(it);
            break;
        }
        pass.released.push_back(std::move(released));
        request = m_closeRequests.erase(request);
    }
}

bool Lud_Session::IsExpired(const Socket& record, double nowMs) const {
    return !record.closing && !record.confirmed && nowMs - record.acceptedAtMs > m_policy.confirmWithinMs;
}

void Lud_Session::ExpireUnconfirmedConnections(double nowMs) {
    if (m_policy.confirmWithinMs <= 0) return;
    for (Socket& record : m_connections) {
        if (IsExpired(record, nowMs)) QueueClose(&record, nullptr);
    }
}

bool Lud_Session::IsExpiryDue(double nowMs) const {
    if (m_policy.confirmWithinMs <= 0) return false;
    return std::any_of(m_connections.begin(), m_connections.end(),
                       [&](const Socket& record) { return IsExpired(record, nowMs); });
}

void Lud_Session::ProcessConnectRequests(PAL::Thread* thread, std::vector<Watch>& watches) {
    for (auto request = m_connectRequests.begin(); request != m_connectRequests.end();) {
        Socket* record = FindSlot(request->slot);
        bool failed = !record || record->handle == -1;
        if (!failed && !record->connectPending) {
            record->connectPending = true;
            const bool started = ::connect(record->handle, request->address.GetSockAddr(), sizeof(sockaddr_in)) == 0 ||
                                 errno == EINPROGRESS || errno == EINTR;
            if (!started) {
                record->connectPending = false;
                failed = true;
            }
        }
        if (failed) {
            Post(SocketMessage(Connected, this, request->slot, 0, request->address, true), thread);
            request = m_connectRequests.erase(request);
            continue;
        }
        AddWatch(watches, WatchOf(*record, Watch::Stream, false, true, true));
        ++request;
    }
}

void Lud_Session::ProcessSendRequests(PAL::Thread* thread, PassState& pass) {
    // Whether the request stays queued: a datagram waits for its socket to be writable, a stream
    // request for its connect to finish; the others are handed over or fail here.
    const auto stays = [&](SendRequest& request) {
        Socket* record = FindSlot(request.slot);
        Socket* target = nullptr;
        if (record && !record->IsStream()) {
            target = record;
        } else if (record && record->connected) {
            if (record->remoteAddress.SameEndpoint(request.address)) target = record;
        } else if (record && record->connectPending) {
            return true;
        } else if (record) {
            target = FindConnection(request.slot, request.address);
        }
        if (!target || target->handle == -1) {
            Post(SocketMessage(Sent, this, request.slot, 0, request.address, true), thread);
            return false;
        }
        if (target->IsStream()) {
            // Into the stream's own buffer, in order, once the lock is released.
            pass.handoffs.push_back({WatchOf(*target, Watch::Stream, false, true, false), std::move(request)});
            return false;
        }
        AddWatch(pass.watches, WatchOf(*target, Watch::Datagram, false, true, false));
        return true;
    };
    {
        std::lock_guard<std::mutex> guard(m_sendInboxLock);
        if (pass.waiting.empty()) {
            pass.waiting.swap(m_sendInbox);
        } else {
            std::move(m_sendInbox.begin(), m_sendInbox.end(), std::back_inserter(pass.waiting));
            m_sendInbox.clear();
        }
    }
    // In one walk, the ones that stay moved to the front: a game may queue thousands between two
    // passes.
    auto kept = pass.waiting.begin();
    for (auto request = pass.waiting.begin(); request != pass.waiting.end(); ++request) {
        if (!stays(*request)) continue;
        if (kept != request) *kept = std::move(*request);
        ++kept;
    }
    pass.waiting.erase(kept, pass.waiting.end());
}

void Lud_Session::WatchReaders(std::vector<Watch>& watches, double nowMs) {
    auto watchList = [&](std::list<Socket>& list) {
        for (Socket& record : list) {
            if (!(record.mode.load() & kModeReadByIoThread) || record.handle == -1 || record.closing) continue;
            if (!record.IsStream()) {
                AddWatch(watches, WatchOf(record, Watch::Datagram, true, false, false));
            } else if (record.listening) {
                if (nowMs >= record.acceptPausedUntilMs) AddWatch(watches, WatchOf(record, Watch::Listening, true, false, false));
            } else if (record.connected) {
                AddWatch(watches, WatchOf(record, Watch::Stream, true, false, false));
            }
        }
    };
    watchList(m_sockets);
    watchList(m_connections);
}

void Lud_Session::WatchWriters(std::vector<Watch>& watches) {
    auto watchList = [&](std::list<Socket>& list) {
        for (Socket& record : list) {
            if (record.IsStream() && record.handle != -1 && !record.broken && record.outgoing.HasPending())
                AddWatch(watches, WatchOf(record, Watch::Stream, false, true, false));
        }
    };
    watchList(m_sockets);
    watchList(m_connections);
}

// ---- Events (no list lock held).

void Lud_Session::FinishReleases(PAL::Thread* thread, PassState& pass) {
    // A stream that never read may leave thousands of frames: freeing and reporting them holds no lock
    // a sender waits for.
    for (Released& released : pass.released) {
        PostSent(thread, released.watch, released.unsent->Discard(), true);
        Post(std::move(released.closed), thread);
        if (released.done) released.done->Set();
    }
    pass.released.clear();
}

void Lud_Session::HandOver(PAL::Thread* thread, PassState& pass) {
    for (Handoff& handoff : pass.handoffs) {
        Socket* record = handoff.watch.record;
        bool queued = false;
        {
            std::lock_guard<std::mutex> guard(record->sendMutex);
            queued = record->outgoing.Queue(std::move(handoff.request.frame), true);
        }
        if (queued) {
            AddWatch(pass.watches, handoff.watch);
            continue;
        }
        // The peer does not read what it is sent: its stream goes rather than hold more.
        PostSent(thread, handoff.watch, 1, true);
        CloseBroken(handoff.watch.id);
    }
}

void Lud_Session::ReadAndAccept(PAL::Thread* thread, const PassState& pass) {
    const std::vector<Watch>& watches = pass.watches;
    const auto readable = [&](std::size_t i) {
        return watches[i].read && (pass.fds[i].revents & (POLLIN | POLLERR | POLLHUP)) != 0;
    };
    for (std::size_t i = 0; i < watches.size(); ++i) {
        if (!readable(i)) continue;
        if (watches[i].kind == Watch::Stream) ReadStream(thread, watches[i]);
        if (watches[i].kind == Watch::Datagram) ReadDatagrams(thread, watches[i]);
    }
    // Newcomers after the reads: a connection whose frame came before this poll has been heard by
    // the time a newcomer may push out a silent one.
    for (std::size_t i = 0; i < watches.size(); ++i) {
        if (readable(i) && watches[i].kind == Watch::Listening) Accept(thread, watches[i]);
    }
}

void Lud_Session::Accept(PAL::Thread* thread, const Watch& listener) {
    sockaddr_in peer{};
    socklen_t length = sizeof(peer);
    // Accepted sockets do not inherit the listener's non-blocking mode on Linux: set it here.
    const int handle = ::accept4(listener.handle, reinterpret_cast<sockaddr*>(&peer), &length,
                                 SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (handle < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ECONNABORTED) return;
        // Out of descriptors or memory: the connection stays pending and the listener readable, so
        // accepting again at once would only spin. It waits, longer while it goes on.
        {
            std::unique_lock<std::shared_mutex> lock(m_listLock);
            if (Socket* source = FindRecord(listener.id)) {
                source->acceptBackoffMs = std::clamp(source->acceptBackoffMs * 2, kAcceptPauseFirstMs, kAcceptPauseMostMs);
                source->acceptPausedUntilMs = m_clock.Now() + source->acceptBackoffMs;
            }
        }
        Post(SocketMessage(Accepted, this, listener.slot, 0, Address(), true), thread);
        return;
    }
    Address remote;
    remote.SetIPv4(peer.sin_addr.s_addr);
    remote.SetPort(ntohs(peer.sin_port));
    remote.UpdateText();
    std::unique_lock<std::shared_mutex> lock(m_listLock);
    Socket* source = FindRecord(listener.id);
    const Admission admission = source ? Admit(listener.slot, remote) : Admission{false, nullptr};
    if (!admission.keep) {
        // A peer that reconnects in a loop costs this and no more, the lock not held across the close.
        lock.unlock();
        ::close(handle);
        return;
    }
    // Released in a later pass, with ConnectionClosed: it asked for nothing, so nobody leaves.
    if (admission.pushedOut) QueueClose(admission.pushedOut, nullptr);
    source->acceptBackoffMs = 0;
    Socket& record = m_connections.emplace_back();
    record.handle = handle;
    record.type = kStreamSocket;
    record.slot = listener.slot;
    record.id = ++m_nextSocketId;
    record.mode.store(source->mode.load());
    record.options = source->options;
    record.localAddress = source->localAddress;
    record.remoteAddress = remote;
    record.isConnection = true;
    record.connected = true;
    record.acceptedAtMs = m_clock.Now();
    Post(SocketMessage(Accepted, this, listener.slot, record.id, remote), thread);
}

Lud_Session::Admission Lud_Session::Admit(int32_t slot, const Address& remote) {
    int32_t held = 0;
    int32_t waiting = 0;
    // The list is in the order of accepting: the first silent one is the oldest.
    Socket* oldestSilent = nullptr;
    for (Socket& record : m_connections) {
        if (record.slot != slot || record.closing) continue;
        ++held;
        if (record.confirmed) continue;
        waiting += record.remoteAddress.GetIPv4() == remote.GetIPv4() ? 1 : 0;
        if (!record.heard && !oldestSilent) oldestSilent = &record;
    }
    if (m_policy.unconfirmedPerAddress > 0 && waiting >= m_policy.unconfirmedPerAddress) return {false, nullptr};
    if (held < m_policy.maxConnections) return {true, nullptr};
    if (m_policy.silentMakeRoom && oldestSilent) return {true, oldestSilent};
    return {false, nullptr};
}

void Lud_Session::CloseBroken(uint32_t id) {
    std::unique_lock<std::shared_mutex> lock(m_listLock);
    Socket* record = FindRecord(id);
    if (!record) return;
    record->broken = true;
    QueueClose(record, nullptr);
}

void Lud_Session::ReadStream(PAL::Thread* thread, const Watch& watch) {
    std::vector<std::vector<uint8_t>> frames;
    StreamBuffer::Result result;
    {
        std::lock_guard<std::mutex> guard(watch.record->receiveMutex);
        result = watch.record->stream.ReceiveFrames(watch.handle, frames);
    }
    // No longer silent: a connection that asked is not pushed out for a newcomer.
    if (!frames.empty()) watch.record->heard = true;
    bool full = false;
    std::vector<uint32_t> offenders;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SocketMessage message(Received, this, watch.slot, watch.id, watch.remote);
        message.frame = std::move(frames[i]);
        if (m_queue.OfferStreamFrame(std::move(message), thread, offenders) != MessageQueue::PushResult::Full) continue;
        // Dropping a frame would leave a gap in what the stream delivers: the stream goes instead,
        // with what it sent after.
        m_queue.CountDropped(frames.size() - i - 1);
        full = true;
        break;
    }
    // Streams that send faster than this machine takes them in, this one or others that filled the
    // queue before it: their connections go.
    for (uint32_t offender : offenders) {
        if (offender != watch.id) CloseBroken(offender);
    }
    // The peer ended or reset the stream, or broke the framing.
    if (result == StreamBuffer::Result::Closed || full) CloseBroken(watch.id);
}

void Lud_Session::ReadDatagrams(PAL::Thread* thread, const Watch& watch) {
    for (int i = 0; i < kDatagramsPerPass; ++i) {
        pollfd readable{watch.handle, POLLIN, 0};
        if (i != 0 && ::poll(&readable, 1, 0) != 1) return;
        SocketMessage message;
        if (ReadDatagram(watch.record, message)) Post(std::move(message), thread);
    }
}

void Lud_Session::FinishConnect(PAL::Thread* thread, const Watch& watch, bool failed) {
    std::unique_lock<std::shared_mutex> lock(m_listLock);
    Socket* record = FindRecord(watch.id);
    if (!record) return;
    record->connectPending = false;
    record->connected = !failed;
    if (failed) {
        // Every connect queued for the slot is given up with it.
        std::erase_if(m_connectRequests, [&](const ConnectRequest& request) { return request.slot == watch.slot; });
        Post(SocketMessage(Connected, this, watch.slot, 0, record->remoteAddress, true), thread);
        return;
    }
    for (auto request = m_connectRequests.begin(); request != m_connectRequests.end(); ++request) {
        if (request->slot != watch.slot) continue;
        record->remoteAddress = request->address;
        m_connectRequests.erase(request);
        break;
    }
    Post(SocketMessage(Connected, this, watch.slot, watch.id, record->remoteAddress), thread);
}

void Lud_Session::FinishDatagramSend(PAL::Thread* thread, const Watch& watch, PassState& pass) {
    // The waiting requests are the I/O thread's own, and only it releases records.
    const auto found = std::find_if(pass.waiting.begin(), pass.waiting.end(),
                                    [&watch](const SendRequest& r) { return r.slot == watch.slot; });
    if (found == pass.waiting.end()) return;
    SendRequest request = std::move(*found);
    pass.waiting.erase(found);
    const bool sent = ::sendto(watch.handle, request.frame.data(), request.frame.size(), MSG_NOSIGNAL | MSG_DONTWAIT,
                               request.address.GetSockAddr(), sizeof(sockaddr_in)) >= 0;
    Post(SocketMessage(Sent, this, request.slot, 0, request.address, !sent), thread);
}

void Lud_Session::WriteStream(PAL::Thread* thread, const Watch& watch) {
    int reported = 0;
    OutgoingStream::Result result;
    {
        std::lock_guard<std::mutex> guard(watch.record->sendMutex);
        result = watch.record->outgoing.Write(watch.handle, OutgoingStream::kWriteBytesPerPass, reported);
    }
    PostSent(thread, watch, reported, false);
    if (result == OutgoingStream::Result::Broken) CloseBroken(watch.id);
}

void Lud_Session::PostSent(PAL::Thread* thread, const Watch& watch, int count, bool failed) {
    for (int i = 0; i < count; ++i) Post(SocketMessage(Sent, this, watch.slot, watch.id, watch.remote, failed), thread);
}

}  // namespace Network
