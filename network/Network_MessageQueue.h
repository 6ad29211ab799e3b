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

#include "network/Network_SocketMessage.h"
#include "platform/PAL_ThreadManager.h"

namespace Network {

using DeliverFunction = void (*)(SocketMessage& message);

class MessageQueue {
public:
    // What the queue holds at most: messages, and bytes of their frames. Only the messages of which a
    // session can make any number are refused beyond it (frames received, sends finished, failed
    // accepts); opened, connected and closed events are as many as the sockets and always go in.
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

    MessageQueue() = default;
    ~MessageQueue();
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    // False for a null deliver function or a dispatch thread that cannot be started.
    bool Start(DeliverFunction deliver, bool threaded, int32_t maxWorkers, int32_t priority, int32_t idleMs);
    // From a thread of the session: refused (the message dropped) while the queue is stopping, before
    // it was started, or when the pushing thread is missing or has been asked to stop; full (dropped
    // and counted) when the queue is at its bound. A message of a stream that finds the queue full
    // costs the pusher that stream: its frames cannot be dropped without losing reliable messages.
    PushResult Offer(SocketMessage&& message, PAL::Thread* pushingThread);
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

    bool TakeOldest(SocketMessage& message, std::size_t* left);
    // With the queue lock held: appends, unless the message is of a kind the bound holds back and the
    // queue is at it.
    PushResult AppendLocked(SocketMessage&& message);
    void WorkerDone();
    void DispatcherDone();

    PAL::ThreadManager m_threads;
    std::mutex m_lock;
    std::deque<SocketMessage> m_messages;
    std::size_t m_frameBytes = 0;
    std::size_t m_limitMessages = kDefaultLimitMessages;
    std::size_t m_limitBytes = kDefaultLimitBytes;
    std::atomic<uint64_t> m_dropped{0};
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
