/*
 * Holds a session's messages between the threads that push them and the one function that delivers
 * them, with a separate bound for each share. Offer, OfferStreamFrame and Append add at the back.
 * Dispatch, the single dispatch thread or the per-message dispatcher takes from the front through
 * TakeOldest. m_lock guards the messages together with their counts, which must change as one;
 * m_stopMutex guards the worker count and the dispatcher flag that Stop waits on. Start has to
 * succeed before anything is accepted.
 */
#include "network/Network_MessageQueue.h"

#include "core/Core_Runtime.h"

namespace Network {

// Carries one message to a worker thread. The dispatcher allocates it; once the worker thread is
// created, FinishWorker deletes it, otherwise the dispatcher does.
struct MessageQueue::WorkerJob {
    SocketMessage message;
    MessageQueue* queue;
};

MessageQueue::~MessageQueue() {
    Stop();
}

bool MessageQueue::Start(DeliverFunction deliver, bool threaded, int32_t maxWorkers, int32_t priority,
                         int32_t idleMs) {
    // Stop leaves m_started set, so a queue that has run cannot be started again. A failed thread
    // start leaves it clear and may be retried.
    if (!deliver || m_started) return false;
    m_deliver = deliver;
    m_idleSleepMs = idleMs > 0 ? idleMs : 0;
    if (!threaded) {
        m_mode = CallerThread;
        m_started = true;
        return true;
    }
    m_maxWorkers = maxWorkers;
    // Set before the thread exists: a dispatcher that ended at once would otherwise clear the flag
    // first, and Stop would wait for a thread already gone.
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

// The kind Received does not tell a stream's frame from a datagram, so here it counts as a
// datagram. Stream frames go through OfferStreamFrame, which names its share itself.
MessageQueue::Share MessageQueue::ShareOf(const SocketMessage& message) {
    switch (message.kind) {
        case Received: return Share::Datagrams;
        case Sent:
        case Accepted: return Share::Reports;
        default: return Share::Kept;
    }
}

void MessageQueue::SetLimits(std::size_t messages, std::size_t bytes) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_limitMessages = messages;
    m_limitBytes = bytes;
}

bool MessageQueue::FitsLocked(Share share, std::size_t frameBytes) const {
    if (share == Share::Kept) return true;
    const Held& held = m_held[static_cast<int>(share)];
    // Room for one more message is needed, hence the strict comparison, while the bytes may reach
    // the limit exactly: with 60 of 100 bytes held, a frame of 40 fits and one of 41 does not.
    return held.messages < m_limitMessages && held.bytes + frameBytes <= m_limitBytes;
}

// The frame's size is read from the entry, so an entry is counted after its frame is moved in and
// before it is moved out. A stream's total is erased with its last message, which keeps m_streams
// to streams that have something waiting.
void MessageQueue::Count(const Entry& entry, bool added) {
    const std::size_t bytes = entry.message.frame.size();
    Held& held = m_held[static_cast<int>(entry.share)];
    if (added) {
        ++held.messages;
        held.bytes += bytes;
    } else {
        --held.messages;
        held.bytes -= bytes;
    }
    if (entry.share != Share::Streams) return;
    Held& stream = m_streams[entry.message.socketId];
    if (added) {
        ++stream.messages;
        stream.bytes += bytes;
    } else {
        --stream.messages;
        stream.bytes -= bytes;
        if (stream.messages == 0) m_streams.erase(entry.message.socketId);
    }
}

void MessageQueue::AppendLocked(SocketMessage&& message, Share share) {
    m_messages.push_back({std::move(message), share});
    Count(m_messages.back(), true);
}

uint32_t MessageQueue::OffenderLocked() const {
    // Many small frames fill the count, a few large ones the bytes: the offender is the stream with
    // the most of what ran out.
    const bool byCount = m_held[static_cast<int>(Share::Streams)].messages >= m_limitMessages;
    uint32_t offender = 0;
    std::size_t most = 0;
    for (const auto& [id, held] : m_streams) {
        const std::size_t amount = byCount ? held.messages : held.bytes;
        // Strictly more, so on a tie the stream met first stays the offender, in whatever order
        // the map yields them.
        if (amount > most) {
            most = amount;
            offender = id;
        }
    }
    return offender;
}

// Walks from the back so that what remains of the stream is its beginning. With a limit of 4
// messages and A1 B1 A2 A3 waiting, a new B2 makes A the offender: A3 goes, the walk stops, and A1
// and A2 are still delivered.
void MessageQueue::DropNewestOfLocked(uint32_t socketId, std::size_t frameBytes) {
    for (auto entry = m_messages.end(); entry != m_messages.begin() && !FitsLocked(Share::Streams, frameBytes);) {
        --entry;
        if (entry->share != Share::Streams || entry->message.socketId != socketId) continue;
        Count(*entry, false);
        entry = m_messages.erase(entry);
        m_dropped.fetch_add(1);
    }
}

MessageQueue::PushResult MessageQueue::Offer(SocketMessage&& message, PAL::Thread* pushingThread) {
    if (!PAL::Thread::IsRunning(pushingThread)) return PushResult::Refused;
    std::lock_guard<std::mutex> guard(m_lock);
    // Checked again under the lock, because the thread may have been asked to stop while it waited
    // for it.
    if (!m_started || m_stopping.load() || !PAL::Thread::IsRunning(pushingThread)) return PushResult::Refused;
    const Share share = ShareOf(message);
    if (!FitsLocked(share, message.frame.size())) {
        m_dropped.fetch_add(1);
        return PushResult::Full;
    }
    AppendLocked(std::move(message), share);
    return PushResult::Queued;
}

MessageQueue::PushResult MessageQueue::OfferStreamFrame(SocketMessage&& message, PAL::Thread* pushingThread,
                                                        std::vector<uint32_t>& offenders) {
    if (!PAL::Thread::IsRunning(pushingThread)) return PushResult::Refused;
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_started || m_stopping.load() || !PAL::Thread::IsRunning(pushingThread)) return PushResult::Refused;
    const std::size_t bytes = message.frame.size();
    // One offender may not free enough. With a limit of 100 bytes, A holding one frame of 50 and B
    // one of 40, a frame of 70 from C first drops A's, still does not fit (40 + 70), then drops
    // B's. Both ids end up in `offenders`.
    while (!FitsLocked(Share::Streams, bytes)) {
        const uint32_t offender = OffenderLocked();
        if (offender == 0 || offender == message.socketId) {
            offenders.push_back(message.socketId);
            m_dropped.fetch_add(1);
            return PushResult::Full;
        }
        offenders.push_back(offender);
        DropNewestOfLocked(offender, bytes);
    }
    AppendLocked(std::move(message), Share::Streams);
    return PushResult::Queued;
}

bool MessageQueue::Append(SocketMessage&& message) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_started || m_stopping.load()) return false;
    const Share share = ShareOf(message);
    if (!FitsLocked(share, message.frame.size())) {
        m_dropped.fetch_add(1);
        return false;
    }
    AppendLocked(std::move(message), share);
    return true;
}

bool MessageQueue::TakeOldest(SocketMessage& message, std::size_t* left) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_messages.empty()) return false;
    Count(m_messages.front(), false);
    message = std::move(m_messages.front().message);
    m_messages.pop_front();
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
    for (Entry& entry : m_messages) all.push_back(std::move(entry.message));
    m_messages.clear();
    // Reset as a whole rather than through Count: the frames whose sizes it would read have been
    // moved out.
    for (Held& held : m_held) held = Held();
    m_streams.clear();
    return all;
}

void MessageQueue::Dispatch(int32_t maxMs, int32_t idleMs, int32_t& delivered, int32_t& remaining) {
    delivered = 0;
    if (!m_deliver) return;
    const double startMs = m_clock.Now();
    // Sleeping the idle time at a stretch oversleeps; the excess is made up with yields: after a
    // sleep that took longer than asked, it yields until that much more has passed.
    double yieldUntilMs = startMs;
    // The budget is looked at after each pass, so even a maxMs of 0 delivers one waiting message.
    // The `continue` below goes through that check too.
    do {
        SocketMessage message;
        std::size_t left = 0;
        if (TakeOldest(message, &left)) {
            remaining = static_cast<int32_t>(left);
            m_deliver(message);
            ++delivered;
            continue;
        }
        const double nowMs = m_clock.Now();
        if (nowMs - startMs >= idleMs) return;
        if (nowMs >= yieldUntilMs) {
            PAL::Sleep(static_cast<unsigned>(m_idleSleepMs), nullptr);
            const double wokeMs = m_clock.Now();
            // Asked for 5 ms at 100 and woken at 107, it overslept by 2, so it only yields until
            // 109 before it sleeps again.
            yieldUntilMs = wokeMs + (wokeMs - nowMs - m_idleSleepMs);
        } else {
            PAL::Sleep(0, nullptr);
        }
    } while (m_clock.Now() - startMs < maxMs);
}

// A second call returns at once. Calling it from a deliver function that runs on one of the
// queue's own threads would wait for that very thread and never return.
void MessageQueue::Stop() {
    if (m_stopping.load() || !m_dispatchThread) return;
    {
        // Setting the flag under m_lock splits the pushes cleanly: each has either gone in already
        // or will see the flag and be refused.
        std::lock_guard<std::mutex> guard(m_lock);
        m_stopping.store(true);
    }
    m_threads.StopAllThreads(false);
    std::unique_lock<std::mutex> lock(m_stopMutex);
    m_stopCondition.wait(lock, [this] { return !m_dispatcherRunning && m_activeWorkers == 0; });
    m_dispatchThread = nullptr;
}

void MessageQueue::DispatcherDone() {
    // Notifying with the mutex held keeps Stop from returning, and the queue from being destroyed,
    // before the notify is done.
    std::lock_guard<std::mutex> guard(m_stopMutex);
    m_dispatcherRunning = false;
    m_stopCondition.notify_all();
}

void MessageQueue::WorkerDone() {
    std::lock_guard<std::mutex> guard(m_stopMutex);
    --m_activeWorkers;
    m_stopCondition.notify_all();
}

// The stop request is seen between messages, so what is still queued then stays for TakeAll.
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
            // The worker's place is reserved before a message is taken. A message is thus never
            // taken off without a worker allowed for it, and Stop cannot miss one between the two
            // steps.
            std::lock_guard<std::mutex> guard(queue->m_stopMutex);
            room = queue->m_activeWorkers < queue->m_maxWorkers;
            if (room) ++queue->m_activeWorkers;
        }
        auto* job = room ? new WorkerJob{SocketMessage(), queue} : nullptr;
        if (!job || !queue->TakeOldest(job->message, nullptr)) {
            // The queue was empty: the reserved place has to be given back, or the workers would
            // run out and Stop would wait forever.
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

// The queue pointer is read before the job is deleted, and WorkerDone comes last, since after it
// Stop may return and the queue may go.
void MessageQueue::FinishWorker(PAL::Thread* thread) {
    auto* job = static_cast<WorkerJob*>(thread->userData);
    MessageQueue* queue = job->queue;
    delete job;
    thread->userData = nullptr;
    queue->WorkerDone();
}

}  // namespace Network
