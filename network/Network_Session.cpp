/*
 * Runs a session's sockets: it opens, connects, listens on and closes them, sends frames, reads
 * them on request, and passes every event to the session's callback through DeliverMessage.
 * Records live in two lists under m_listLock, own sockets and connections. A method finds its
 * record under that lock, takes a use of it, and releases the lock before slow socket work; the
 * use keeps the record from being erased meanwhile. Each record's sendMutex and receiveMutex then
 * serialise the traffic on it. Closing only marks a record and queues a request for the I/O
 * thread, while Close stops the threads first and then clears everything itself.
 */
#include "network/Network_Session.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "core/Core_Runtime.h"
#include "network/Network_Frame.h"

namespace Network {

namespace {

// The largest datagram IPv4 carries fits.
constexpr std::size_t kDatagramBufferBytes = 64 * 1024;

// This machine's first IPv4 address: that of the first interface that is up and not the loopback,
// else the loopback's; 0 when there is neither. Read from the interfaces, so that finding it sends
// nothing (a host-name lookup may ask a name server).
uint32_t FirstInterfaceAddress() {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return 0;
    uint32_t lan = 0;
    uint32_t loopback = 0;
    // Ends at the first address that is not the loopback's. With lo listed before eth0, lo's
    // address is remembered, the loop goes on, and eth0's is returned.
    for (const ifaddrs* entry = interfaces; entry && lan == 0; entry = entry->ifa_next) {
        // An interface without an address has a null ifa_addr, so that is tested before the family
        // is read.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !(entry->ifa_flags & IFF_UP)) continue;
        const uint32_t address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr;
        if (entry->ifa_flags & IFF_LOOPBACK) {
            if (loopback == 0) loopback = address;
        } else {
            lan = address;
        }
    }
    freeifaddrs(interfaces);
    return lan != 0 ? lan : loopback;
}

}  // namespace

Lud_Session::Lud_Session(const Core::Clock& clock) : m_clock(clock) {}

// How long one poll may block. It is capped at a slice because the deadline is measured by the
// session's clock, which need not run at the pace of poll's own timeout. With 2.3 ms left it gives
// 3, or the slice if that is shorter; a deadline of -HUGE_VAL gives 0, a single look.
int Lud_Session::WaitSliceMs(double deadlineAtMs) const {
    const double left = deadlineAtMs - m_clock.Now();
    if (left <= 0.0) return 0;
    // Rounded up: a wait never ends before its deadline for want of a millisecond.
    return left >= kWaitSliceMs ? kWaitSliceMs : static_cast<int>(std::ceil(left));
}

// Returns poll's result: above 0 when something is ready, 0 when the deadline passed, below 0 on
// an error. `lastLook` tells the caller that the deadline was already due at this look, so looking
// again would not wait any longer.
int Lud_Session::PollUntil(pollfd* fds, nfds_t count, double deadlineAtMs, bool* lastLook) const {
    for (;;) {
        const int slice = WaitSliceMs(deadlineAtMs);
        const int ready = ::poll(fds, count, slice);
        // A signal is no answer: the slice is worked out afresh, so interruptions do not push the
        // deadline back.
        if (ready < 0 && errno == EINTR) continue;
        if (ready != 0 || slice == 0) {
            if (lastLook) *lastLook = slice == 0;
            return ready;
        }
        // Nothing yet, the deadline not due: the clock is looked at again.
    }
}

// Makes the socket non-blocking for the attempt, so that the session's deadline bounds it and not
// the system's own connect timeout, then puts the flags back whether or not it connected.
bool Lud_Session::ConnectWithin(int handle, const Address& address, double deadlineAtMs) const {
    const int flags = ::fcntl(handle, F_GETFL, 0);
    if (flags < 0 || ::fcntl(handle, F_SETFL, flags | O_NONBLOCK) != 0) return false;
    bool connected = ::connect(handle, address.GetSockAddr(), sizeof(sockaddr_in)) == 0;
    // An interrupted connect goes on in the background just like one in progress, so both are
    // waited for.
    if (!connected && (errno == EINPROGRESS || errno == EINTR)) {
        pollfd writable{handle, POLLOUT, 0};
        if (PollUntil(&writable, 1, deadlineAtMs) > 0) {
            // A socket turns writable when the attempt has failed as well; SO_ERROR tells which it
            // was.
            int error = 0;
            socklen_t length = sizeof(error);
            connected = ::getsockopt(handle, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
        }
    }
    ::fcntl(handle, F_SETFL, flags);
    return connected;
}

Lud_Session::~Lud_Session() {
    Close();
    std::fill(m_password.begin(), m_password.end(), '\0');
}

bool Lud_Session::ResolveLocalHost() {
    char name[256] = {};
    // One byte is held back, so the name stays terminated even if the system cuts it short.
    if (gethostname(name, sizeof(name) - 1) != 0) return false;
    m_hostName = name;
    // On Linux the host name usually resolves to a loopback address only, which says nothing about the
    // LAN: the interfaces tell this machine's address there.
    const uint32_t address = FirstInterfaceAddress();
    if (address == 0) return false;
    m_localAddress = Address();
    m_localAddress.SetIPv4(address);
    m_localIpText = DottedText(address);
    return true;
}

// Brings the session up in the order its parts depend on each other: the local address, the queue,
// then the I/O thread, which is made by the queue's thread manager. A failure on the way returns
// false with m_open still clear.
bool Lud_Session::Open(const Core::String& name, const Core::String& password, bool hasPassword, Callback callback,
                       const SessionSettings& settings) {
    if (m_open.load() || m_ioThread) return false;
    if (!ResolveLocalHost()) return false;
    if (!m_queue.Start(&Lud_Session::DeliverMessage, settings.threadedDispatch, settings.maxWorkers, settings.priority,
                       settings.idleSleepMs))
        return false;
    m_callback = std::move(callback);
    m_name = name;
    m_password = password;
    m_hasPassword = hasPassword;
    m_pollMs = settings.pollMs > 0 ? settings.pollMs : 0;
    {
        // Raised before the thread is created, so that StopThreads cannot take a thread that has
        // yet to run for one that has ended.
        std::lock_guard<std::mutex> guard(m_stopMutex);
        m_ioRunning = true;
    }
    m_ioThread = m_queue.GetThreadManager().CreateThread(&Lud_Session::IoThread, nullptr, this, settings.priority, true);
    if (!m_ioThread) {
        m_ioRunning = false;
        m_queue.Stop();
        return false;
    }
    // Set before the callback hears of the opening, so the callback can already open sockets and
    // send.
    m_open.store(true);
    // Delivered directly on the opening thread in every mode. Slot -1 and id 0 mark an event of
    // the session that belongs to no socket.
    SocketMessage opened(SessionOpened, this, -1, 0, Address());
    DeliverMessage(opened);
    return true;
}

// Asks each thread to stop, then waits until its running flag is cleared. The wait lets go of
// m_stopMutex, which the thread needs to clear the flag.
void Lud_Session::StopThreads() {
    PAL::ThreadManager& threads = m_queue.GetThreadManager();
    std::unique_lock<std::mutex> lock(m_stopMutex);
    if (m_broadcastThread) {
        threads.StopThread(m_broadcastThread, false);
        m_stopCondition.wait(lock, [this] { return !m_broadcastRunning; });
        m_broadcastThread = nullptr;
    }
    if (m_ioThread) {
        threads.StopThread(m_ioThread, false);
        m_stopCondition.wait(lock, [this] { return !m_ioRunning; });
        m_ioThread = nullptr;
    }
    lock.unlock();
    // The broadcast gives back its use of slot 0 with its record.
    m_broadcast.reset();
}

// The exchange lets one caller through; a second one, or a close before the opening, gets false.
// The steps follow in a fixed order: threads stopped, uses ended, records released, queue stopped,
// leftover messages delivered, and the session's own closed event last.
bool Lud_Session::Close() {
    if (!m_open.exchange(false)) return false;
    StopThreads();
    // Threads of the session's owner (dispatch threads) may still be inside Send or ReceiveNow: wait,
    // without the list lock, until each record's uses have ended. The I/O thread, the one that erases
    // records, has stopped, and the lists hold their records in place, so the record stays valid.
    for (;;) {
        Socket* used = nullptr;
        int32_t uses = 0;
        {
            std::shared_lock<std::shared_mutex> lock(m_listLock);
            for (std::list<Socket>* list : {&m_sockets, &m_connections}) {
                for (Socket& record : *list) {
                    if (!used && (uses = record.useCount.load()) > 0) used = &record;
                }
            }
        }
        if (!used) break;
        // Returns once the count differs from the value seen, not only at zero, so the lists are
        // searched again. With two uses it waits on 2, then on 1, then finds nothing in use.
        used->useCount.wait(uses);
    }
    {
        std::unique_lock<std::shared_mutex> lock(m_listLock);
        // What the streams still hold goes as far as their sockets take it at once.
        const auto release = [this](Socket& record, MessageKind kind) {
            {
                std::lock_guard<std::mutex> guard(record.sendMutex);
                int reported = 0;
                record.outgoing.Write(record.handle, OutgoingStream::kLimitBytes, reported);
                record.outgoing.Discard();
            }
            record.CloseHandle();
            // Append is used because no session thread is pushing here. It must come before
            // m_queue.Stop, after which the queue refuses messages in the threaded modes.
            m_queue.Append(SocketMessage(kind, this, record.slot, record.id, record.remoteAddress));
        };
        for (Socket& record : m_sockets) release(record, SocketClosed);
        for (Socket& record : m_connections) release(record, ConnectionClosed);
        m_sockets.clear();
        m_connections.clear();
        // Callers waiting in CloseSocket or CloseConnection are woken here; the I/O thread that
        // would have served their requests is gone.
        for (CloseRequest& request : m_closeRequests) {
            if (request.done) request.done->Set();
        }
        m_closeRequests.clear();
        m_connectRequests.clear();
    }
    {
        std::lock_guard<std::mutex> guard(m_sendInboxLock);
        m_sendInbox.clear();
    }
    m_listening = false;
    m_queue.Stop();
    // What the dispatch threads left, or in the caller's mode whatever no Dispatch took, is
    // delivered on the closing thread, oldest first.
    for (SocketMessage& message : m_queue.TakeAll()) DeliverMessage(message);
    SocketMessage closed(SessionClosed, this, -1, 0, Address());
    DeliverMessage(closed);
    return true;
}

// Call with m_listLock held. A closing record is passed over, so its slot can be opened again at
// once, while the old record still waits to be erased.
Socket* Lud_Session::FindSlot(int32_t slot) {
    for (Socket& record : m_sockets) {
        if (record.slot == slot && !record.closing) return &record;
    }
    return nullptr;
}

// Connections share the slot of the socket they belong to, so the remote endpoint is needed to
// tell them apart.
Socket* Lud_Session::FindConnection(int32_t slot, const Address& address) {
    for (Socket& record : m_connections) {
        if (record.slot == slot && !record.closing && record.remoteAddress.SameEndpoint(address)) return &record;
    }
    return nullptr;
}

// Unlike the searches by slot, this one also finds closing records, because a close request names
// its record by id.
Socket* Lud_Session::FindRecord(uint32_t id) {
    for (Socket& record : m_sockets) {
        if (record.id == id) return &record;
    }
    for (Socket& record : m_connections) {
        if (record.id == id) return &record;
    }
    return nullptr;
}

std::size_t Lud_Session::GetSocketCount() {
    std::shared_lock<std::shared_mutex> lock(m_listLock);
    return m_sockets.size();
}

std::size_t Lud_Session::GetConnectionCount() {
    std::shared_lock<std::shared_mutex> lock(m_listLock);
    return m_connections.size();
}

bool Lud_Session::OpenSocket(int32_t slot, int32_t type, const Address& address, int32_t mode, int32_t options) {
    uint32_t id = 0;
    {
        std::unique_lock<std::shared_mutex> lock(m_listLock);
        // m_open is read under the list lock, which Close takes to clear the lists after resetting
        // m_open. A socket is therefore either added in time to be released there, or refused.
        if (!m_open.load() || FindSlot(slot)) return false;
        Socket& record = m_sockets.emplace_back();
        if (!record.Open(type, address, options)) {
            // The exclusive lock has been held since the record was added, so the last one is
            // still this one.
            m_sockets.pop_back();
            return false;
        }
        record.slot = slot;
        record.id = id = ++m_nextSocketId;
        record.mode.store(mode);
        record.options = options;
    }
    // Delivered after the lock is released: the callback may call back into the session, whose
    // methods take the same lock. For that reason the id was copied out first.
    SocketMessage opened(SocketOpened, this, slot, id, Address());
    DeliverMessage(opened);
    return true;
}

// Call with the exclusive list lock held. The mark hides the record from the searches by slot at
// once; the closing itself is left to the I/O thread, which m_listWork tells of the request.
bool Lud_Session::QueueClose(Socket* record, CloseDone* done) {
    if (!record || record->closing) return false;
    record->closing = true;
    m_closeRequests.push_back({record->id, done});
    m_listWork.store(true);
    return true;
}

bool Lud_Session::CloseSocket(int32_t slot, bool wait) {
    CloseDone done;
    {
        std::unique_lock<std::shared_mutex> lock(m_listLock);
        Socket* record = FindSlot(slot);
        if (!record) return false;
        // The broadcast thread sends on slot 0 until the session closes.
        if (slot == kBroadcastSenderSlot && m_broadcast) return false;
        // FindSlot never returns a closing record, so the request is always accepted and the wait
        // below has something to end it.
        QueueClose(record, wait ? &done : nullptr);
    }
    // Waits without the list lock, which the I/O thread needs to erase the record. `done` lives on
    // this stack, so the function must not return before it is set.
    if (wait) done.Wait();
    return true;
}

bool Lud_Session::CloseConnection(int32_t slot, const Address& address, bool wait) {
    CloseDone done;
    {
        std::unique_lock<std::shared_mutex> lock(m_listLock);
        Socket* record = FindConnection(slot, address);
        if (!record) return false;
        QueueClose(record, wait ? &done : nullptr);
    }
    if (wait) done.Wait();
    return true;
}

// For a non-blocking slot, true means only that the attempt was queued, at most one per slot. For
// the others the call itself waits, up to kConnectDeadlineMs, and returns the outcome.
bool Lud_Session::Connect(int32_t slot, const Address& address) {
    if (!m_open.load()) return false;
    std::unique_lock<std::shared_mutex> lock(m_listLock);
    Socket* record = FindSlot(slot);
    if (!record || record->handle == -1) return false;
    if (record->options & OptionNonBlocking) {
        for (const ConnectRequest& request : m_connectRequests) {
            if (request.slot == slot) return false;
        }
        m_connectRequests.push_back({slot, address});
        m_listWork.store(true);
        return true;
    }
    // Keeps the record and its handle in place while the list lock is released for the wait.
    SocketUse use(record);
    const int handle = record->handle;
    const bool stream = record->IsStream();
    lock.unlock();
    {
        // A datagram socket's connect changes which peer its reads take, and the I/O thread may be
        // reading it: the receive lock puts the change between two reads, never inside one. (It
        // returns at once; a stream socket, not read until connected, may wait out the deadline.)
        std::unique_lock<std::mutex> receiving(record->receiveMutex, std::defer_lock);
        if (!stream) receiving.lock();
        if (!ConnectWithin(handle, address, m_clock.Now() + kConnectDeadlineMs)) return false;
    }
    // The lock is taken again because other threads read these two fields under it.
    lock.lock();
    record->connected = true;
    record->remoteAddress = address;
    return true;
}

bool Lud_Session::Listen(const Address& address, int32_t backlog) {
    if (m_listening) return false;
    if (!OpenSocket(kListeningSlot, kStreamSocket, address, kModeReadByIoThread, kListeningSocketOptions)) return false;
    if (!ListenSlot(kListeningSlot, backlog)) {
        // The slot must not stay taken by a socket that does not listen. Nobody waits for the
        // closing, and the slot is free for another Listen right away.
        CloseSocket(kListeningSlot, false);
        return false;
    }
    m_listening = true;
    return true;
}

bool Lud_Session::ListenSlot(int32_t slot, int32_t backlog) {
    std::unique_lock<std::shared_mutex> lock(m_listLock);
    Socket* record = FindSlot(slot);
    if (!record || record->handle == -1 || ::listen(record->handle, backlog) != 0) return false;
    record->listening = true;
    return true;
}

bool Lud_Session::StopListening(bool wait) {
    if (!CloseSocket(kListeningSlot, wait)) return false;
    m_listening = false;
    return true;
}

void Lud_Session::SetConnectionPolicy(const ConnectionPolicy& policy) {
    std::unique_lock<std::shared_mutex> lock(m_listLock);
    m_policy = policy;
}

bool Lud_Session::ConfirmConnection(int32_t slot, const Address& address) {
    std::unique_lock<std::shared_mutex> lock(m_listLock);
    Socket* record = FindConnection(slot, address);
    if (!record) return false;
    record->confirmed = true;
    return true;
}

// Starts from the address the socket was opened with and replaces it by what the system reports. A
// socket bound to port 0 thus gives the port it was really assigned. If the system cannot tell,
// the stored address stands and the call still succeeds.
bool Lud_Session::GetLocalAddress(int32_t slot, Address& out) {
    std::shared_lock<std::shared_mutex> lock(m_listLock);
    Socket* record = FindSlot(slot);
    if (!record) return false;
    out = record->localAddress;
    if (record->handle == -1) return true;
    sockaddr_in bound{};
    socklen_t length = sizeof(bound);
    if (::getsockname(record->handle, reinterpret_cast<sockaddr*>(&bound), &length) == 0) {
        out.SetIPv4(bound.sin_addr.s_addr);
        out.SetPort(ntohs(bound.sin_port));
        out.UpdateText();
    }
    return true;
}

bool Lud_Session::GetRemoteAddress(int32_t slot, Address& out) {
    std::shared_lock<std::shared_mutex> lock(m_listLock);
    Socket* record = FindSlot(slot);
    if (!record) return false;
    out = record->remoteAddress;
    return true;
}

bool Lud_Session::SetSocketMode(int32_t slot, int32_t mode) {
    // The shared lock is enough: the list does not change, and the mode is atomic.
    std::shared_lock<std::shared_mutex> lock(m_listLock);
    Socket* record = FindSlot(slot);
    if (!record) return false;
    record->mode.store(mode);
    return true;
}

bool Lud_Session::PasswordMatches(const uint8_t* bytes, std::size_t length) const {
    const std::size_t stored = m_password.size();
    // Every byte of the candidate is looked at whatever the earlier ones were.
    unsigned difference = length != stored ? 1u : 0u;
    for (std::size_t i = 0; i < length; ++i) {
        const uint8_t expected = i < stored ? static_cast<uint8_t>(m_password[i]) : 0;
        difference |= static_cast<unsigned>(bytes[i] ^ expected);
    }
    return difference == 0;
}

// Static, because the queue takes a plain function; the session comes from the message. When the
// callback returns true for a received message, its frame is freed here, otherwise it stays in the
// message for whoever holds it.
void Lud_Session::DeliverMessage(SocketMessage& message) {
    Lud_Session* session = message.session;
    if (!session || !session->m_callback) return;
    const bool taken = session->m_callback(message);
    if (message.kind == Received && taken) {
        message.frame.clear();
        message.frame.shrink_to_fit();
    }
}

void Lud_Session::DeliverAll(std::vector<SocketMessage>& messages) {
    for (SocketMessage& message : messages) DeliverMessage(message);
}

void Lud_Session::Dispatch(int32_t maxMs, int32_t idleMs, int32_t& delivered, int32_t& remaining) {
    m_queue.Dispatch(maxMs, idleMs, delivered, remaining);
}

void Lud_Session::Post(SocketMessage&& message, PAL::Thread* thread) {
    // A refused message (the thread is being stopped) is dropped with its frame.
    m_queue.Push(std::move(message), thread);
}

// ---- Sending.

bool Lud_Session::Send(int32_t slot, int32_t type, const void* data, uint32_t length, const Address& destination,
                       int32_t* sentBytes) {
    // Picks one of three ways by the slot's mode and type: a direct datagram, the inbox for the
    // I/O thread, or a stream's outgoing buffer. An empty payload may come with a null pointer.
    if (!m_open.load() || length > kMaximumPayloadBytes || (length != 0 && !data)) return false;
    std::shared_lock<std::shared_mutex> lock(m_listLock);
    Socket* record = FindSlot(slot);
    if (!record) return false;
    const bool queued = (record->mode.load() & kModeQueuedSends) != 0;
    if (!queued && !record->IsStream()) {
        SocketUse use(record);
        lock.unlock();
        return SendDatagram(record, type, data, length, destination, sentBytes);
    }
    // Queued and stream sends keep their frame past the call.
    std::vector<uint8_t> frame;
    BuildFrame(frame, type, data, length);
    if (queued) {
        // Into the inbox, which the I/O thread empties at its next pass.
        std::lock_guard<std::mutex> guard(m_sendInboxLock);
        // The entry names the slot and not the record, so it needs no use. True here means queued,
        // and sentBytes is left unwritten.
        m_sendInbox.push_back({slot, destination, std::move(frame)});
        return true;
    }
    // A connected stream sends only to its own peer. One that is not connected, such as a
    // listening socket, stands for its connections, and the destination picks which of them gets
    // the frame.
    Socket* target = record;
    if (!record->connected) {
        target = FindConnection(slot, destination);
        if (!target) return false;
    } else if (!record->remoteAddress.SameEndpoint(destination)) {
        return false;
    }
    SocketUse use(target);
    lock.unlock();
    return SendStream(target, std::move(frame), sentBytes);
}

bool Lud_Session::SendDatagram(Socket* record, int32_t type, const void* data, uint32_t length,
                               const Address& destination, int32_t* sentBytes) {
    // Held over building and sending, since every sender on this socket shares the one buffer.
    std::lock_guard<std::mutex> guard(record->sendMutex);
    // Built in the socket's own buffer, kept between sends: a game sends its state every frame.
    std::vector<uint8_t>& frame = record->sendBuffer;
    BuildFrame(frame, type, data, length);
    // Does not wait: if the socket cannot take the datagram now, the send fails and nothing is
    // kept for later. The count returned covers the frame's header as well as the payload.
    const ssize_t sent = ::sendto(record->handle, frame.data(), frame.size(), MSG_NOSIGNAL | MSG_DONTWAIT,
                                  destination.GetSockAddr(), sizeof(sockaddr_in));
    if (sent < 0) return false;
    if (sentBytes) *sentBytes = static_cast<int32_t>(sent);
    return true;
}

bool Lud_Session::SendStream(Socket* record, std::vector<uint8_t> frame, int32_t* sentBytes) {
    // Read before the frame is moved away. It is reported in full even when part of the frame
    // still waits to be written.
    const auto size = static_cast<int32_t>(frame.size());
    bool kept = false;
    {
        // Queueing and writing under one lock keeps the bytes of frames from different threads
        // from mixing.
        std::lock_guard<std::mutex> guard(record->sendMutex);
        int reported = 0;
        // Written at once as far as the socket takes it; the rest waits for the I/O thread.
        kept = record->outgoing.Queue(std::move(frame), false) &&
               record->outgoing.Write(record->handle, OutgoingStream::kLimitBytes, reported) !=
                   OutgoingStream::Result::Broken;
    }
    if (!kept) {
        // A peer that is gone, or that does not read what it is sent: the stream goes.
        CloseBroken(record->id);
        return false;
    }
    if (sentBytes) *sentBytes = size;
    return true;
}

// ---- Synchronous receive.

bool Lud_Session::ReceiveNow(int32_t slot, std::vector<SocketMessage>& out) {
    return ReceiveNow(slot, out, m_clock.Now());
}

bool Lud_Session::ReceiveNow(int32_t slot, std::vector<SocketMessage>& out, double waitFromMs) {
    if (!m_open.load()) return false;
    std::shared_lock<std::shared_mutex> lock(m_listLock);
    Socket* record = FindSlot(slot);
    // A slot read by the I/O thread is refused: two readers of one stream would each get pieces of
    // the same frames.
    if (!record || (record->mode.load() & kModeReadByIoThread) || record->handle == -1) return false;
    // A non-blocking slot looks once: its deadline is already due.
    const double deadlineAtMs = (record->options & OptionNonBlocking) ? -HUGE_VAL : waitFromMs + kReceiveNowDeadlineMs;
    if (record->IsStream() && !record->connected) {
        // ReceiveConnectionsNow takes the list lock itself, and a thread may not take a
        // shared_mutex it already holds.
        lock.unlock();
        return ReceiveConnectionsNow(slot, deadlineAtMs, out);
    }
    SocketUse use(record);
    // Copied under the lock, as Connect may write the record's address once the lock is released.
    const Address remote = record->remoteAddress;
    const bool stream = record->IsStream();
    lock.unlock();
    return stream ? ReceiveStreamNow(record, remote, deadlineAtMs, out)
                  : ReceiveDatagramsNow(record, deadlineAtMs, out);
}

// Reads until at least one frame has come and no partial one is left. If one frame and half of
// another arrive, it waits for the other half and returns both. False on the deadline or a closed
// stream does not mean `out` is empty: frames read before that stay in it.
bool Lud_Session::ReceiveStreamNow(Socket* record, const Address& remote, double deadlineAtMs,
                                   std::vector<SocketMessage>& out) {
    std::lock_guard<std::mutex> guard(record->receiveMutex);
    bool any = false;
    for (;;) {
        pollfd readable{record->handle, POLLIN, 0};
        if (PollUntil(&readable, 1, deadlineAtMs) <= 0) return false;
        std::vector<std::vector<uint8_t>> frames;
        const StreamBuffer::Result result = record->stream.ReceiveFrames(record->handle, frames);
        for (std::vector<uint8_t>& frame : frames) {
            SocketMessage& message = out.emplace_back(Received, this, record->slot, record->id, remote);
            message.frame = std::move(frame);
            any = true;
        }
        if (result == StreamBuffer::Result::Closed) return false;
        // Whole frames only: the stream is handed on at a frame boundary.
        if (any && record->stream.GetPendingBytes() == 0) return true;
    }
}

bool Lud_Session::ReadDatagram(Socket* record, SocketMessage& message) {
    std::lock_guard<std::mutex> guard(record->receiveMutex);
    record->receiveBuffer.resize(kDatagramBufferBytes);
    sockaddr_in sender{};
    socklen_t length = sizeof(sender);
    // Poll may have reported a datagram that another reader has taken since; MSG_DONTWAIT keeps
    // that from blocking with the mutex held.
    const ssize_t received = ::recvfrom(record->handle, record->receiveBuffer.data(), record->receiveBuffer.size(),
                                        MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&sender), &length);
    // A datagram socket has no end of stream: empty datagrams and reported errors are not reasons to
    // close it.
    if (received < static_cast<ssize_t>(kFrameHeaderBytes)) return false;
    const uint32_t total = ReadUint32(record->receiveBuffer.data() + 4);
    // The length the sender wrote must fit what arrived. Of 100 bytes received, a total of 80
    // gives a frame of 80 and the rest is ignored; a total of 120 is rejected.
    if (total < kFrameHeaderBytes || total > static_cast<uint32_t>(received)) return false;
    message = SocketMessage(Received, this, record->slot, record->id, Address());
    message.address.SetIPv4(sender.sin_addr.s_addr);
    message.address.SetPort(ntohs(sender.sin_port));
    message.address.UpdateText();
    message.frame.assign(record->receiveBuffer.begin(), record->receiveBuffer.begin() + total);
    return true;
}

// Waits for the first usable datagram, then takes the others already there without waiting. An
// unusable one before the deadline does not end the wait, and one among later datagrams is
// skipped. True means at least one message was added.
bool Lud_Session::ReceiveDatagramsNow(Socket* record, double deadlineAtMs, std::vector<SocketMessage>& out) {
    bool any = false;
    for (;;) {
        pollfd readable{record->handle, POLLIN, 0};
        bool lastLook = false;
        // Once one came, only those already waiting are taken.
        if (PollUntil(&readable, 1, any ? -HUGE_VAL : deadlineAtMs, &lastLook) <= 0) return any;
        SocketMessage message;
        if (ReadDatagram(record, message)) {
            out.push_back(std::move(message));
            any = true;
        } else if (!any && lastLook) {
            // Nothing usable by the deadline (a non-blocking slot looks once).
            return false;
        }
    }
}

// Reads all connections of a slot together, for a socket that is not itself connected. Without any
// connection it returns false at once, whatever the deadline. As with a single stream, frames
// already read stay in `out` when it returns false.
bool Lud_Session::ReceiveConnectionsNow(int32_t slot, double deadlineAtMs, std::vector<SocketMessage>& out) {
    struct Held {
        Socket* record;
        Address remote;
    };
    std::vector<Held> held;
    {
        std::shared_lock<std::shared_mutex> lock(m_listLock);
        for (Socket& record : m_connections) {
            if (record.slot != slot || record.closing || record.handle == -1) continue;
            // The use is counted by hand, as there are many records; each is given back at the
            // end, so nothing in between may return early.
            record.useCount.fetch_add(1);
            held.push_back({&record, record.remoteAddress});
        }
    }
    bool result = false;
    if (!held.empty()) {
        std::vector<pollfd> fds(held.size());
        for (std::size_t i = 0; i < held.size(); ++i) fds[i] = {held[i].record->handle, POLLIN, 0};
        while (PollUntil(fds.data(), fds.size(), deadlineAtMs) > 0) {
            bool any = false;
            bool broken = false;
            bool boundary = true;
            for (std::size_t i = 0; i < held.size(); ++i) {
                // An error or hang-up also sets revents, and the read that follows then finds out
                // that the stream is closed.
                if (fds[i].revents == 0) continue;
                Socket* record = held[i].record;
                std::lock_guard<std::mutex> guard(record->receiveMutex);
                std::vector<std::vector<uint8_t>> frames;
                // The read stands before `|| broken` on purpose: the other way round, one broken
                // connection would keep the ones after it in this pass from being read.
                broken = record->stream.ReceiveFrames(record->handle, frames) == StreamBuffer::Result::Closed || broken;
                for (std::vector<uint8_t>& frame : frames) {
                    SocketMessage& message = out.emplace_back(Received, this, slot, record->id, held[i].remote);
                    message.frame = std::move(frame);
                    any = true;
                }
                boundary = boundary && record->stream.GetPendingBytes() == 0;
            }
            if (broken) break;
            if (any && boundary) {
                result = true;
                break;
            }
        }
    }
    // Reached on every way out. A use left behind would make Close wait forever.
    for (Held& entry : held) entry.record->EndUse();
    return result;
}

}  // namespace Network
