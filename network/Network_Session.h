#pragma once
// Network::Lud_Session: one networked game as this machine sees it. It holds numbered socket slots and
// the TCP connections accepted on a listening slot, runs the I/O thread that serves them all with poll,
// optionally advertises itself with a broadcast thread, and hands every event to its callback through
// its receive queue. Slots are chosen by the caller; the layer itself gives meaning to 0 (broadcast
// sender), 1 (broadcast listener) and 2 (the listening TCP socket of Listen).

#include <poll.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <vector>

#include "core/Core_Object.h"
#include "core/Core_Runtime.h"
#include "core/Core_String.h"
#include "network/Network_Address.h"
#include "network/Network_MessageQueue.h"
#include "network/Network_Socket.h"
#include "network/Network_SocketMessage.h"

namespace Network {

constexpr int32_t kBroadcastSenderSlot = 0;
constexpr int32_t kBroadcastListenerSlot = 1;
constexpr int32_t kListeningSlot = 2;

// Options of the discovery sockets (broadcast, reuse address, non-blocking) and of the listening one.
constexpr int32_t kBroadcastSocketOptions = OptionBroadcast | OptionReuseAddress | OptionNonBlocking;
constexpr int32_t kListeningSocketOptions = OptionNonBlocking;

// The names of a session's threads, as the system shows them (at most 15 characters).
constexpr const char* kIoThreadName = "lud-net-io";
constexpr const char* kBroadcastThreadName = "lud-net-bcast";

// How long the calling thread may be held by one operation on a stream: a blocking connect and the
// synchronous receive of an answer. Sends never wait. Measured by the session's clock: such a wait
// sleeps at most kWaitSliceMs at a time and looks at the clock again, so that it also ends when a
// test moves the clock past its deadline.
constexpr int kConnectDeadlineMs = 5000;
constexpr int kReceiveNowDeadlineMs = 5000;
constexpr int kWaitSliceMs = 10;
// How long a stream that its owner closes may take to write out what was queued on it.
constexpr int kCloseFlushMs = 1000;
// A listening socket whose connection the system refused for want of resources (descriptors, memory)
// stops accepting for a while: first this long, then twice as long each time up to the most, so that
// a lasting shortage costs the I/O thread next to nothing while the open connections go on.
constexpr int32_t kAcceptPauseFirstMs = 10;
constexpr int32_t kAcceptPauseMostMs = 1000;

// Accepted connections a listening slot keeps at most unless SetConnectionPolicy says otherwise.
constexpr int32_t kDefaultMaximumConnections = 64;

// What a listening slot keeps of the connections it accepts. A connection waits for its owner's
// confirmation (a join) from the time it is accepted.
struct ConnectionPolicy {
    // Connections of a listening slot at most: one past them is closed at once, unless it may take
    // the place of a silent one (below).
    int32_t maxConnections = kDefaultMaximumConnections;
    // Above 0: a connection not confirmed within that time is closed.
    int32_t confirmWithinMs = 0;
    // Above 0: unconfirmed connections from one IPv4 address at most; one past them is closed at once,
    // so that a peer that opens connections without end holds only a few of the places, and each
    // further one costs no more than its accept.
    int32_t unconfirmedPerAddress = 0;
    // A new connection that finds the slot full takes the place of the oldest unconfirmed one that
    // has not sent a whole frame, which is closed; only when there is none is the new one closed. A
    // peer that connects and asks goes in however many addresses hold silent connections: the one
    // it pushes out only held a place, and its own, the newest, would go only after every older
    // silent one, and only to a newcomer accepted in a pass that polled before its request came: a
    // pass reads what its poll found on the connections before it accepts (one newcomer a pass).
    bool silentMakeRoom = false;
};

class Lud_Broadcast_Data;

// How an opened session runs its threads.
struct SessionSettings {
    int32_t priority = 0;           // of the I/O thread and the queue's dispatch threads
    bool threadedDispatch = false;  // events reach the callback on dispatch threads, not through Dispatch
    int32_t maxWorkers = 0;         // worker threads of a threaded dispatch at once
    int32_t idleSleepMs = 0;        // a dispatch thread's sleep when the queue is empty
    int32_t pollMs = 0;             // the I/O thread's poll timeout; negative counts as 0
};

// A queued close's end, told by the thread that releases the record to the thread that asked for it.
class CloseDone {
public:
    void Set() {
        // Notified under the lock: the waiter, whose object this is, cannot return before it is done.
        std::lock_guard<std::mutex> guard(m_mutex);
        m_done = true;
        m_condition.notify_all();
    }
    void Wait() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_condition.wait(lock, [this] { return m_done; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_condition;
    bool m_done = false;
};

class Lud_Session : public Core::Object {
public:
    // Receives every event of the session. For Received, true lets the frame go; false keeps it with
    // the message.
    using Callback = std::function<bool(SocketMessage& message)>;

    // The clock is what the session decides by: the confirmation of connections, the pauses of
    // accepting, the flush of a closing stream and the deadlines of the waits above. The program's
    // is the steady clock; a test's may stand still. The I/O thread looks at it on every pass (it
    // polls for at most SessionSettings::pollMs), so a moved clock takes effect on its next pass. It
    // must outlive the session.
    explicit Lud_Session(const Core::Clock& clock = Core::SteadyClock());
    // Closes the session; every handle still open is closed with its record.
    ~Lud_Session() override;

    // Resolves this machine's address, starts the receive queue and the I/O thread and delivers
    // SessionOpened on this thread. A session is opened once.
    bool Open(const Core::String& name, const Core::String& password, bool hasPassword, Callback callback,
              const SessionSettings& settings);
    // Stops the broadcast and I/O threads and waits for both, releases every record (SocketClosed per
    // slot, ConnectionClosed per connection), delivers what the queue still holds on this thread and
    // then SessionClosed. False when the session is not open.
    bool Close();
    bool IsOpen() const { return m_open.load(); }

    // Opens a slot: makes the socket, applies the option bits and binds it. False when the session is
    // not open, the slot is in use, or a call fails (nothing is left behind). Delivers SocketOpened.
    bool OpenSocket(int32_t slot, int32_t type, const Address& address, int32_t mode, int32_t options);
    // Queues the close of a slot for the I/O thread (SocketClosed follows); with wait, returns once it
    // is done. The broadcast sender closes only with the session.
    bool CloseSocket(int32_t slot, bool wait);
    // The same for the connection of a listening slot whose peer is `address` (ConnectionClosed).
    bool CloseConnection(int32_t slot, const Address& address, bool wait);
    // A non-blocking slot queues the connect (Connected follows; false when one is already queued); a
    // blocking one connects now, waiting at most kConnectDeadlineMs.
    bool Connect(int32_t slot, const Address& address);
    // Opens slot 2 as a listening TCP socket read by the I/O thread.
    bool Listen(const Address& address, int32_t backlog);
    bool ListenSlot(int32_t slot, int32_t backlog);
    bool StopListening(bool wait);
    bool IsListening() const { return m_listening; }
    void SetConnectionPolicy(const ConnectionPolicy& policy);
    bool ConfirmConnection(int32_t slot, const Address& address);

    // The bound address of a slot, read now.
    bool GetLocalAddress(int32_t slot, Address& out);
    bool GetRemoteAddress(int32_t slot, Address& out);
    bool SetSocketMode(int32_t slot, int32_t mode);

    // Sends one frame. Datagram slot: to the destination. Connected stream: the destination must be its
    // peer. Listening slot: to its connection with that peer. A slot with queued sends hands the frame
    // to the I/O thread (Sent follows). No send waits for a peer: what a stream does not take at once
    // stays in its bounded outgoing buffer, which the I/O thread writes out; a stream whose buffer
    // would overflow is closed (ConnectionClosed or SocketClosed follows). False when nothing could be
    // sent or queued.
    bool Send(int32_t slot, int32_t type, const void* data, uint32_t length, const Address& destination,
              int32_t* sentBytes = nullptr);
    // Reads, on this thread, a slot the I/O thread does not read, appending a Received message per frame.
    // A blocking stream waits up to kReceiveNowDeadlineMs for whole frames, counted from waitFromMs
    // of the session's clock (the time a request was sent, say) or from the call; end of stream, an
    // error, a bad frame or the deadline answer false (messages appended before stay in the list).
    bool ReceiveNow(int32_t slot, std::vector<SocketMessage>& out);
    bool ReceiveNow(int32_t slot, std::vector<SocketMessage>& out, double waitFromMs);

    // Delivers queued events on this thread (MessageQueue::Dispatch).
    void Dispatch(int32_t maxMs, int32_t idleMs, int32_t& delivered, int32_t& remaining);
    // Delivers every message of the list in order; the list keeps them.
    static void DeliverAll(std::vector<SocketMessage>& messages);
    // Empties the list, frames included.
    static void ClearMessages(std::vector<SocketMessage>& messages) { messages.clear(); }
    // The delivery rule: the callback of the message's session; a Received frame the callback took is
    // released.
    static void DeliverMessage(SocketMessage& message);

    // Starts the discovery broadcast: one frame of this type and payload every intervalMs to the
    // destination of the kind (BroadcastDestination) on the port, from slot 0. Once per session. The
    // interval is a pace of real time, not a rule anything decides by: the announcement goes on
    // while a test's clock stands still.
    bool StartBroadcast(uint16_t port, int32_t destinationKind, int32_t intervalMs, int32_t type, const void* data,
                        uint32_t length, int32_t priority);
    // Replaces the advertised payload; the type stays. False without a running broadcast.
    bool SetBroadcastData(const void* data, uint32_t length);
    bool IsBroadcasting() const { return m_broadcast != nullptr; }
    // Opens slot 1 on the port: every datagram arriving there becomes a Received message of slot 1.
    bool ListenForBroadcasts(uint16_t port);
    bool StopListeningForBroadcasts(bool wait);
    // Kind 1: the local address with its last byte 255; 2: last two bytes; 3: last three; any other
    // kind: 255.255.255.255.
    static Address BroadcastDestination(const Address& local, int32_t kind, uint16_t port);

    const Core::String& GetName() const { return m_name; }
    const Core::String& GetHostName() const { return m_hostName; }
    const Core::String& GetLocalIpText() const { return m_localIpText; }
    // This machine's address (port 0), as Open resolved it.
    const Address& GetLocalHostAddress() const { return m_localAddress; }
    bool HasPassword() const { return m_hasPassword; }
    // Compares the bytes with the session's password in time that does not depend on where they
    // differ. The password itself is never handed out.
    bool PasswordMatches(const uint8_t* bytes, std::size_t length) const;
    MessageQueue& GetQueue() { return m_queue; }
    // Events the receive queue dropped because it was full.
    uint64_t GetDroppedCount() const { return m_queue.GetDroppedCount(); }

    // Sockets and connections held now (tests).
    std::size_t GetSocketCount();
    std::size_t GetConnectionCount();
    // Passes the I/O thread has begun (tests): a pass begun after a change, of the clock say, has
    // seen it, and what it posts is queued once the next one begins.
    uint64_t GetIoPassCount() const { return m_ioPasses.load(); }

private:
    struct CloseRequest {
        uint32_t socketId;
        CloseDone* done;
    };
    struct ConnectRequest {
        int32_t slot;
        Address address;
    };
    struct SendRequest {
        int32_t slot;
        Address address;
        std::vector<uint8_t> frame;
    };
    // What one pass of the I/O thread watches on one record, copied under the list lock for the part
    // of the pass that runs without it. A stream watched for writing has output to write, or a queued
    // connect to finish.
    struct Watch {
        enum Kind { Listening, Stream, Datagram };
        Socket* record;
        int handle;
        int32_t slot;
        uint32_t id;
        Address remote;
        Kind kind;
        bool read;
        bool write;
        // Writable means a queued connect finished.
        bool connecting;
    };

    // Adds a record to the pass, merging what is watched when it is already in.
    static void AddWatch(std::vector<Watch>& watches, const Watch& watch);
    static Watch WatchOf(Socket& record, Watch::Kind kind, bool read, bool write, bool connecting);
    // A queued send to a stream, handed to the stream's outgoing buffer once the list lock is released.
    struct Handoff {
        Watch watch;
        SendRequest request;
    };
    struct Released {
        Watch watch;
        std::unique_ptr<OutgoingStream> unsent;
        SocketMessage closed;
        CloseDone* done;
    };
    struct PassState {
        std::vector<pollfd> fds;
        std::vector<Watch> watches;
        std::vector<Handoff> handoffs;
        // Queued sends taken from the inbox that wait, oldest first: datagrams for their socket to be
        // writable, stream sends for their connect to finish.
        std::vector<SendRequest> waiting;
        // Records released under the list lock whose unsent output is freed and reported after it.
        std::vector<Released> released;
    };

    friend class Lud_Broadcast_Data;
    static void IoThread(PAL::Thread* thread);
    static void BroadcastThread(PAL::Thread* thread);
    // One pass: requests under the list lock (for writing only when a close, a connect or an expiry
    // asks for it), then one poll and its events; false once stopped.
    bool RunIoPass(PAL::Thread* thread, PassState& pass);

    bool ResolveLocalHost();
    void StopThreads();
    Socket* FindSlot(int32_t slot);
    Socket* FindConnection(int32_t slot, const Address& address);
    Socket* FindRecord(uint32_t id);
    // With the list lock held for writing: marks the record closing and queues its close for the I/O
    // thread, which sets `done` (when given) once the record is released.
    bool QueueClose(Socket* record, CloseDone* done);
    void Post(SocketMessage&& message, PAL::Thread* thread);
    bool SendStream(Socket* record, std::vector<uint8_t> frame, int32_t* sentBytes);
    bool SendDatagram(Socket* record, int32_t type, const void* data, uint32_t length, const Address& destination,
                      int32_t* sentBytes);
    // The waits end at deadlineAtMs of the session's clock.
    bool ReceiveStreamNow(Socket* record, const Address& remote, double deadlineAtMs, std::vector<SocketMessage>& out);
    bool ReceiveDatagramsNow(Socket* record, double deadlineAtMs, std::vector<SocketMessage>& out);
    bool ReceiveConnectionsNow(int32_t slot, double deadlineAtMs, std::vector<SocketMessage>& out);
    // How long a wait for one of the handles may sleep now: what is left to its deadline, at most
    // kWaitSliceMs; 0 once it is due.
    int WaitSliceMs(double deadlineAtMs) const;
    // The one wait of those above: polls the handles a slice at a time, again when interrupted,
    // until one is ready (above 0), the deadline is due (0) or poll fails (below 0). `lastLook`, when
    // given, tells whether the poll that ended it was the one made with the deadline due.
    int PollUntil(pollfd* fds, nfds_t count, double deadlineAtMs, bool* lastLook = nullptr) const;
    // A connect on a blocking socket that gives up at the deadline; the socket stays blocking.
    bool ConnectWithin(int handle, const Address& address, double deadlineAtMs) const;
    // Reads one datagram into a Received message; false when nothing usable came.
    bool ReadDatagram(Socket* record, SocketMessage& message);

    // The I/O thread's request phase. With the list lock held for writing: closes, connects and
    // expiries.
    void ProcessCloseRequests(PassState& pass, double nowMs);
    void ProcessConnectRequests(PAL::Thread* thread, std::vector<Watch>& watches);
    void ExpireUnconfirmedConnections(double nowMs);
    // With the list lock held for reading: queued sends, and what the pass watches.
    void ProcessSendRequests(PAL::Thread* thread, PassState& pass);
    // Returns at once when the policy expires nothing, as ExpireUnconfirmedConnections does, so that
    // a pass then walks no connection for it.
    bool IsExpiryDue(double nowMs) const;
    // The one rule of both, for a policy that expires: an unconfirmed connection is closed once more
    // than the policy's confirmWithinMs have passed since it was accepted.
    bool IsExpired(const Socket& record, double nowMs) const;
    void WatchReaders(std::vector<Watch>& watches, double nowMs);
    void WatchWriters(std::vector<Watch>& watches);
    // The parts of a pass without the list lock: what the released records leave, the handing over
    // of queued stream sends, and the events after poll.
    void FinishReleases(PAL::Thread* thread, PassState& pass);
    void HandOver(PAL::Thread* thread, PassState& pass);
    // What the poll found readable: the streams and datagrams, then the newcomers of the listeners.
    void ReadAndAccept(PAL::Thread* thread, const PassState& pass);
    void Accept(PAL::Thread* thread, const Watch& listener);
    // With the list lock held: whether the slot may keep one more connection, from `remote`, and,
    // when it may only in the place of another, that one (null when no place needs to be made).
    struct Admission {
        bool keep;
        Socket* pushedOut;
    };
    Admission Admit(int32_t slot, const Address& remote);
    void ReadStream(PAL::Thread* thread, const Watch& watch);
    void ReadDatagrams(PAL::Thread* thread, const Watch& watch);
    void FinishConnect(PAL::Thread* thread, const Watch& watch, bool failed);
    void FinishDatagramSend(PAL::Thread* thread, const Watch& watch, PassState& pass);
    void WriteStream(PAL::Thread* thread, const Watch& watch);
    // Sent for each of `count` queued frames of a stream.
    void PostSent(PAL::Thread* thread, const Watch& watch, int count, bool failed);
    // Queues the close of a record the I/O thread found broken: its output is not waited for.
    void CloseBroken(uint32_t id);

    const Core::Clock& m_clock;
    MessageQueue m_queue;
    std::atomic<uint64_t> m_ioPasses{0};
    std::atomic<bool> m_open{false};
    bool m_hasPassword = false;
    bool m_listening = false;
    Core::String m_hostName;
    Core::String m_localIpText;
    Address m_localAddress;
    Core::String m_name;
    Core::String m_password;
    Callback m_callback;
    int32_t m_pollMs = 1;
    ConnectionPolicy m_policy;

    // Guards both record lists, the close and connect requests and the record fields the I/O thread
    // decides on.
    std::shared_mutex m_listLock;
    std::list<Socket> m_sockets;
    std::list<Socket> m_connections;
    std::vector<CloseRequest> m_closeRequests;
    std::vector<ConnectRequest> m_connectRequests;
    // Set when the I/O thread has list work to do (a close or connect queued or still going on, an
    // unconfirmed connection due to expire): only then does it take the lock for writing, so that the
    // senders, which take it for reading, seldom wait for it.
    std::atomic<bool> m_listWork{false};
    // Queued sends not yet taken by the I/O thread, oldest first. Its lock is held only to add one or
    // to take them all, never across anything else, so a send never waits on the I/O thread's work.
    std::mutex m_sendInboxLock;
    std::vector<SendRequest> m_sendInbox;
    uint32_t m_nextSocketId = 0;

    PAL::Thread* m_ioThread = nullptr;
    PAL::Thread* m_broadcastThread = nullptr;
    std::unique_ptr<Lud_Broadcast_Data> m_broadcast;
    // Each thread clears its flag under the mutex as its last act; Close waits for both.
    std::mutex m_stopMutex;
    std::condition_variable m_stopCondition;
    bool m_ioRunning = false;
    bool m_broadcastRunning = false;
};

// The advertisement of a session: the frame sent from slot 0 at a fixed interval.
class Lud_Broadcast_Data : public Core::Object {
public:
    Lud_Broadcast_Data(Lud_Session* session, Socket* socket, std::vector<uint8_t> frame, int32_t intervalMs);
    ~Lud_Broadcast_Data() override;

    // Replaces the payload, keeping the type.
    void SetPayload(const void* data, uint32_t length);
    // Sends the frame once (errors are ignored).
    void SendOnce();
    int32_t GetInterval() const { return m_intervalMs; }
    Lud_Session* GetSession() const { return m_session; }

private:
    Lud_Session* m_session;
    // Slot 0's record, held in use for as long as the broadcast runs.
    Socket* m_socket;
    std::mutex m_mutex;
    std::vector<uint8_t> m_frame;
    int32_t m_intervalMs;
};

}  // namespace Network
