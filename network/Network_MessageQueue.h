#pragma once
// Network::MessageQueue: the receive queue of a session. The session's threads push their events onto
// it; they reach the session's callback either on the thread that calls Dispatch, within a time budget
// (the engine's way: every callback runs on the main thread), or on dispatch threads of the queue. It
// owns the thread manager that makes every thread of its session.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "core/Core_Runtime.h"
#include "core/PAL_ThreadManager.h"
#include "network/Network_SocketMessage.h"

namespace Network {

using DeliverFunction = void (*)(SocketMessage& message);

class MessageQueue {
public:
    // What the queue holds at most, in messages and bytes of their frames, of each kind of message a
    // session can make any number of, each kind apart so that none crowds out another: frames received
    // on streams, datagrams received, and the socket layer's reports (sends finished, accepts). Opened,
    // connected and closed events are as many as the sockets and always go in.
    static constexpr std::size_t kDefaultLimitMessages = 8192;
    static constexpr std::size_t kDefaultLimitBytes = 16 * kMaximumFrameBytes;

    enum class PushResult { Queued, Refused, Full };

    enum Mode : int32_t {
        // Delivered by Dispatch on the caller's thread.
        CallerThread = 0,
        // Delivered one after another by one dispatch thread.
        DispatchThread = 1,
        // A dispatcher starts a worker thread per message, at most maxWorkers at once.
        WorkerPerMessage = 2,
    };

    // The clock a dispatch's budget and idle time are measured by. A session's queue keeps the steady
    // one whatever its session decides by: the budget is how long the calling thread (a frame) may be
    // held, which is real time.
    explicit MessageQueue(const Core::Clock& clock = Core::SteadyClock()) : m_clock(clock) {}
    ~MessageQueue();
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    // False for a null deliver function or a dispatch thread that cannot be started.
    bool Start(DeliverFunction deliver, bool threaded, int32_t maxWorkers, int32_t priority, int32_t idleMs);
    // From a thread of the session: refused (the message dropped) while the queue is stopping, before
    // it was started, or when the pushing thread is missing or has been asked to stop; full (dropped
    // and counted) when its kind is at its bound.
    PushResult Offer(SocketMessage&& message, PAL::Thread* pushingThread);
    // A frame received on the stream its socket id names. At the bound the stream with the most
    // waiting (of what is at its limit) is the offender, to be closed by the caller (its id is added to
    // `offenders`): its frames cannot be dropped without losing reliable messages, so its stream goes.
    // When that is this stream the frame is dropped (Full); otherwise that stream's newest waiting
    // frames are dropped to make room and this one goes in. What a stream delivers is always a gapless
    // beginning of what it sent. Dropped frames are counted.
    PushResult OfferStreamFrame(SocketMessage&& message, PAL::Thread* pushingThread, std::vector<uint32_t>& offenders);
    bool Push(SocketMessage&& message, PAL::Thread* pushingThread) {
        return Offer(std::move(message), pushingThread) == PushResult::Queued;
    }
    // From the closing thread: refused only while stopping or before the start.
    bool Append(SocketMessage&& message);
    // Delivers messages on this thread for up to maxMs (the message being delivered is finished
    // first); when the queue runs dry it returns once idleMs have passed since the call began and
    // keeps yielding and delivering newly arrived messages until then. `remaining` is written only
    // when a message was delivered: the count still queued after the last one was taken off.
    void Dispatch(int32_t maxMs, int32_t idleMs, int32_t& delivered, int32_t& remaining);
    // Threaded modes: stops the dispatch threads and waits for them and for every worker. The caller's
    // mode has no thread and nothing to stop.
    void Stop();
    // Every message still queued, oldest first.
    std::deque<SocketMessage> TakeAll();

    void SetLimits(std::size_t messages, std::size_t bytes);
    // Messages dropped so far because the queue was full (and those a pusher dropped with them).
    uint64_t GetDroppedCount() const { return m_dropped.load(); }
    void CountDropped(uint64_t count) { m_dropped.fetch_add(count); }

    bool IsStopping() const { return m_stopping.load(); }
    Mode GetMode() const { return m_mode; }
    std::size_t GetCount();
    PAL::ThreadManager& GetThreadManager() { return m_threads; }

private:
    struct WorkerJob;
    static void RunDispatchThread(PAL::Thread* thread);
    static void RunPerMessageDispatchThread(PAL::Thread* thread);
    static void RunWorker(PAL::Thread* thread);
    static void FinishWorker(PAL::Thread* thread);

    // The kinds the bound counts apart; the first is not counted.
    enum class Share : uint8_t { Kept, Streams, Datagrams, Reports };
    struct Entry {
        SocketMessage message;
        Share share;
    };
    struct Held {
        std::size_t messages = 0;
        std::size_t bytes = 0;
    };

    bool TakeOldest(SocketMessage& message, std::size_t* left);
    static Share ShareOf(const SocketMessage& message);
    // With the queue lock held.
    bool FitsLocked(Share share, std::size_t frameBytes) const;
    void AppendLocked(SocketMessage&& message, Share share);
    void Count(const Entry& entry, bool added);
    // The stream with the most waiting of what is at its limit (0: none has any).
    uint32_t OffenderLocked() const;
    // Drops that stream's newest waiting frames until a frame of that size fits, or none is left.
    void DropNewestOfLocked(uint32_t socketId, std::size_t frameBytes);
    void WorkerDone();
    void DispatcherDone();

    PAL::ThreadManager m_threads;
    std::mutex m_lock;
    std::deque<Entry> m_messages;
    Held m_held[4];
    // What each stream has waiting.
    std::unordered_map<uint32_t, Held> m_streams;
    std::size_t m_limitMessages = kDefaultLimitMessages;
    std::size_t m_limitBytes = kDefaultLimitBytes;
    std::atomic<uint64_t> m_dropped{0};
    const Core::Clock& m_clock;
    DeliverFunction m_deliver = nullptr;
    Mode m_mode = CallerThread;
    std::atomic<bool> m_stopping{false};
    bool m_started = false;
    int32_t m_maxWorkers = 0;
    int32_t m_activeWorkers = 0;
    int32_t m_idleSleepMs = 0;
    PAL::Thread* m_dispatchThread = nullptr;
    // The stop handshake: dispatcher gone and no worker running.
    std::mutex m_stopMutex;
    std::condition_variable m_stopCondition;
    bool m_dispatcherRunning = false;
};

}  // namespace Network
