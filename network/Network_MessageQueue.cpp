#include "network/Network_MessageQueue.h"

#include "core/Core_Runtime.h"

namespace Network {

struct MessageQueue::WorkerJob {
    SocketMessage message;
    MessageQueue* queue;
};

MessageQueue::~MessageQueue() {
    Stop();
}

bool MessageQueue::Start(DeliverFunction deliver, bool threaded, int32_t maxWorkers, int32_t priority,
                         int32_t idleMs) {
    if (!deliver || m_started) return false;
    m_deliver = deliver;
    m_idleSleepMs = idleMs > 0 ? idleMs : 0;
    if (!threaded) {
        m_mode = CallerThread;
        m_started = true;
        return true;
    }
    m_maxWorkers = maxWorkers;
    m_dispatcherRunning = true;
    m_dispatchThread = m_threads.CreateThread(maxWorkers != 0 ? &RunPerMessageDispatchThread : &RunDispatchThread,
                                              nullptr, this, priority, false);
    if (!m_dispatchThread) {
        m_dispatcherRunning = false;
        m_deliver = nullptr;
        return false;
    }
    m_mode = maxWorkers != 0 ? WorkerPerMessage : DispatchThread;
    m_started = true;
    return true;
}

namespace {

bool HeldBackWhenFull(int32_t kind) { return kind == Received || kind == Sent || kind == Accepted; }

}  // namespace

void MessageQueue::SetLimits(std::size_t messages, std::size_t bytes) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_limitMessages = messages;
    m_limitBytes = bytes;
}

MessageQueue::PushResult MessageQueue::AppendLocked(SocketMessage&& message) {
    if (HeldBackWhenFull(message.kind) &&
        (m_messages.size() >= m_limitMessages || m_frameBytes + message.frame.size() > m_limitBytes)) {
        m_dropped.fetch_add(1);
        return PushResult::Full;
    }
    m_frameBytes += message.frame.size();
    m_messages.push_back(std::move(message));
    return PushResult::Queued;
}

MessageQueue::PushResult MessageQueue::Offer(SocketMessage&& message, PAL::Thread* pushingThread) {
    if (!PAL::Thread::IsRunning(pushingThread)) return PushResult::Refused;
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_started || m_stopping.load() || !PAL::Thread::IsRunning(pushingThread)) return PushResult::Refused;
    return AppendLocked(std::move(message));
}

bool MessageQueue::Append(SocketMessage&& message) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_started || m_stopping.load()) return false;
    return AppendLocked(std::move(message)) == PushResult::Queued;
}

bool MessageQueue::TakeOldest(SocketMessage& message, std::size_t* left) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_messages.empty()) return false;
    message = std::move(m_messages.front());
    m_messages.pop_front();
    m_frameBytes -= message.frame.size();
    if (left) *left = m_messages.size();
    return true;
}

std::size_t MessageQueue::GetCount() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_messages.size();
}

std::deque<SocketMessage> MessageQueue::TakeAll() {
    std::lock_guard<std::mutex> guard(m_lock);
    std::deque<SocketMessage> all;
    all.swap(m_messages);
    m_frameBytes = 0;
    return all;
}

void MessageQueue::Dispatch(int32_t maxMs, int32_t idleMs, int32_t& delivered, int32_t& remaining) {
    delivered = 0;
    if (!m_deliver) return;
    Core::Timer budget;
    budget.Start();
    // Sleeping the idle time at a stretch oversleeps; the excess is made up with yields.
    Core::Timer idle;
    idle.Start();
    double oversleep = 0.0;
    do {
        SocketMessage message;
        std::size_t left = 0;
        if (TakeOldest(message, &left)) {
            remaining = static_cast<int32_t>(left);
            m_deliver(message);
            ++delivered;
            continue;
        }
        if (budget.GetElapsed() >= idleMs) return;
        if (idle.GetElapsed() > oversleep) {
            idle.Reset();
            idle.Start();
            PAL::Sleep(static_cast<unsigned>(m_idleSleepMs), nullptr);
            oversleep = idle.GetElapsed() - m_idleSleepMs;
            idle.Reset();
            idle.Start();
        } else {
            PAL::Sleep(0, nullptr);
        }
    } while (budget.GetElapsed() < maxMs);
}

void MessageQueue::Stop() {
    if (m_stopping.load() || !m_dispatchThread) return;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_stopping.store(true);
    }
    m_threads.StopAllThreads(false);
    std::unique_lock<std::mutex> lock(m_stopMutex);
    m_stopCondition.wait(lock, [this] { return !m_dispatcherRunning && m_activeWorkers == 0; });
    m_dispatchThread = nullptr;
}

void MessageQueue::DispatcherDone() {
    std::lock_guard<std::mutex> guard(m_stopMutex);
    m_dispatcherRunning = false;
    m_stopCondition.notify_all();
}

void MessageQueue::WorkerDone() {
    std::lock_guard<std::mutex> guard(m_stopMutex);
    --m_activeWorkers;
    m_stopCondition.notify_all();
}

void MessageQueue::RunDispatchThread(PAL::Thread* thread) {
    auto* queue = static_cast<MessageQueue*>(thread->userData);
    while (PAL::Thread::IsRunning(thread)) {
        SocketMessage message;
        if (queue->TakeOldest(message, nullptr)) {
            queue->m_deliver(message);
            continue;
        }
        PAL::Sleep(static_cast<unsigned>(queue->m_idleSleepMs), thread);
    }
    queue->DispatcherDone();
}

void MessageQueue::RunPerMessageDispatchThread(PAL::Thread* thread) {
    auto* queue = static_cast<MessageQueue*>(thread->userData);
    while (PAL::Thread::IsRunning(thread)) {
        bool room = false;
        {
            std::lock_guard<std::mutex> guard(queue->m_stopMutex);
            room = queue->m_activeWorkers < queue->m_maxWorkers;
            if (room) ++queue->m_activeWorkers;
        }
        auto* job = room ? new WorkerJob{SocketMessage(), queue} : nullptr;
        if (!job || !queue->TakeOldest(job->message, nullptr)) {
            if (job) {
                delete job;
                queue->WorkerDone();
            }
            PAL::Sleep(static_cast<unsigned>(queue->m_idleSleepMs), thread);
            continue;
        }
        if (!queue->m_threads.CreateThread(&RunWorker, &FinishWorker, job, 0, false)) {
            // No thread for it: the dispatcher delivers the message itself.
            queue->m_deliver(job->message);
            delete job;
            queue->WorkerDone();
        }
    }
    queue->DispatcherDone();
}

void MessageQueue::RunWorker(PAL::Thread* thread) {
    auto* job = static_cast<WorkerJob*>(thread->userData);
    job->queue->m_deliver(job->message);
}

void MessageQueue::FinishWorker(PAL::Thread* thread) {
    auto* job = static_cast<WorkerJob*>(thread->userData);
    MessageQueue* queue = job->queue;
    delete job;
    thread->userData = nullptr;
    queue->WorkerDone();
}

}  // namespace Network
