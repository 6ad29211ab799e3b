// The receive queue: dispatch budgets on the caller's thread, refusals, and the threaded modes.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "core/Core_Runtime.h"
#include "core/testing/Core_ManualClock.h"
#include "network/Network_Frame.h"
#include "network/Network_MessageQueue.h"
#include "network/tests/Network_TestSupport.h"

namespace {

using Network::MessageQueue;
using Network::SocketMessage;

// Atomic because the threaded modes deliver on the queue's threads. g_mainThread can be plain:
// SetUp writes it before a test starts any thread.
std::atomic<int> g_delivered{0};
std::atomic<int> g_offMainThread{0};
std::thread::id g_mainThread;

void Count(SocketMessage&) {
    ++g_delivered;
    if (std::this_thread::get_id() != g_mainThread) ++g_offMainThread;
}

SocketMessage Message(int32_t slot) { return SocketMessage(Network::Received, nullptr, slot, 0, Network::Address()); }

// A clock that moves only when the test moves it and counts its reads, so that another thread knows
// when the dispatch has looked at it.
class WatchedClock final : public Core::Clock {
public:
    double Now() const override {
        // Counted before it is read: a read counted after a move sees it.
        m_reads.fetch_add(1);
        return m_clock.Now();
    }
    void Advance(double ms) { m_clock.Advance(ms); }
    uint64_t Reads() const { return m_reads.load(); }
    // Until `count` more reads than `since` were made (false at the hang limit).
    bool WaitForReads(uint64_t since, uint64_t count) const {
        // The count is relative: with since 5 and count 3 it waits for a total of 8 reads. Further
        // reads show that the dispatch is still looping.
        return NetTest::Until([&] { return m_reads.load() >= since + count; });
    }

private:
    CoreTesting::ManualClock m_clock;
    // Mutable because Now is const and still has to count.
    mutable std::atomic<uint64_t> m_reads{0};
};

class QueueTest : public ::testing::Test {
protected:
    // The counters are globals and outlive each test, so they are reset here.
    void SetUp() override {
        g_delivered = 0;
        g_offMainThread = 0;
        g_mainThread = std::this_thread::get_id();
    }
};

TEST_F(QueueTest, AnEmptyQueueReturnsOnceTheIdleTimeHasPassed) {
    WatchedClock clock;
    MessageQueue queue(clock);
    ASSERT_TRUE(queue.Start(&Count, false, 0, 0, 0));
    // Both start at values the call would not produce here: delivered must change to 0, while
    // remaining must still be 77 afterwards.
    int32_t delivered = -1, remaining = 77;
    std::atomic<bool> returned{false};
    bool waitedInItsLastMillisecond = false;
    std::thread mover([&] {
        // Once the dispatch has begun, to the idle time less a millisecond, and on once it has looked.
        const bool begun = clock.WaitForReads(0, 1);
        clock.Advance(9);
        // At 9 of 10 idle milliseconds three more clock reads prove that the dispatch is still
        // waiting. Had it returned early, the reads would stop and the wait would end false at the
        // hang limit.
        waitedInItsLastMillisecond = begun && clock.WaitForReads(clock.Reads(), 3) && !returned.load();
        // Runs whatever the check found, since the dispatch needs this last millisecond to return.
        // The 50 ms budget is far from used up, so it is the idle time that ends the call.
        clock.Advance(1);
    });
    queue.Dispatch(50, 10, delivered, remaining);
    returned.store(true);
    // The flag set by the mover is a plain bool, so it may be read only after the join.
    mover.join();
    EXPECT_TRUE(waitedInItsLastMillisecond);
    EXPECT_EQ(delivered, 0);
    EXPECT_EQ(remaining, 77) << "written only when a message was delivered";
}

// A zero budget still delivers one of the three messages and leaves 2. The second call has time
// for the rest, and its delivered count is its own, 2, not the running total of 3.
TEST_F(QueueTest, ANoBudgetCallDeliversAtMostOneMessage) {
    MessageQueue queue;
    ASSERT_TRUE(queue.Start(&Count, false, 0, 0, 0));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(queue.Append(Message(i)));
    int32_t delivered = 0, remaining = 0;
    queue.Dispatch(0, 0, delivered, remaining);
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(remaining, 2);
    queue.Dispatch(50, 0, delivered, remaining);
    EXPECT_EQ(delivered, 2);
    EXPECT_EQ(remaining, 0);
    EXPECT_EQ(g_offMainThread, 0);
}

// The flags start at the values that fail the tests, pushed false and afterStop true, so a push
// that was not attempted cannot pass for a right result. The clock stays null in the stop test,
// whose thread does not use it.
struct Pusher {
    MessageQueue* queue;
    WatchedClock* clock = nullptr;
    std::atomic<bool> pushed{false};
    std::atomic<bool> afterStop{true};
    std::atomic<bool> done{false};
};

// Pushes once the dispatch waits idle (it has looked at the clock a few times with nothing queued),
// and ends its idle time once the message is delivered.
void PushWhileDispatchWaits(PAL::Thread* thread) {
    auto* pusher = static_cast<Pusher*>(thread->userData);
    if (pusher->clock->WaitForReads(0, 3)) pusher->pushed = pusher->queue->Push(Message(1), thread);
    // Time must not move before the delivery, or the idle time could run out first. The advance
    // that follows is made even when a wait fails, because otherwise the dispatch would have
    // nothing to end it.
    NetTest::Until([] { return g_delivered.load() != 0; });
    pusher->clock->Advance(300);
    pusher->done = true;
}

void PushOnceAskedToStop(PAL::Thread* thread) {
    auto* pusher = static_cast<Pusher*>(thread->userData);
    while (PAL::Thread::IsRunning(thread)) PAL::Sleep(1, nullptr);
    pusher->afterStop = pusher->queue->Push(Message(2), thread);
    pusher->done = true;
}

TEST_F(QueueTest, AMessagePushedWhileDispatchWaitsIdleIsDeliveredInTheSameCall) {
    WatchedClock clock;
    MessageQueue queue(clock);
    ASSERT_TRUE(queue.Start(&Count, false, 0, 0, 0));
    Pusher pusher{&queue, &clock};
    PAL::ThreadManager threads;
    ASSERT_NE(threads.CreateThread(&PushWhileDispatchWaits, nullptr, &pusher, 0, true), nullptr);
    int32_t delivered = 0, remaining = -1;
    // Test time stands still until the message has arrived, so a slow start of the pushing thread
    // cannot use up the 300 ms idle time or the 500 ms budget.
    queue.Dispatch(500, 300, delivered, remaining);
    EXPECT_TRUE(pusher.pushed);
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(remaining, 0);
}

// Covers three refusals: a push from a thread already asked to stop, a push that names no thread,
// and an append after Stop. The last one leaves nothing in the queue.
TEST_F(QueueTest, PushesAreRefusedFromAThreadAskedToStopAndWhileStopping) {
    MessageQueue queue;
    ASSERT_TRUE(queue.Start(&Count, true, 0, 0, 1));
    Pusher pusher{&queue};
    PAL::ThreadManager threads;
    PAL::Thread* thread = threads.CreateThread(&PushOnceAskedToStop, nullptr, &pusher, 0, true);
    ASSERT_NE(thread, nullptr);
    // The thread sees the request through IsRunning and only then pushes. The wait on done below
    // makes sure afterStop holds the result of that push before it is checked.
    threads.StopThread(thread, false);
    while (!pusher.done) PAL::Sleep(1, nullptr);
    EXPECT_FALSE(pusher.afterStop);
    EXPECT_FALSE(queue.Push(Message(3), nullptr)) << "no pushing thread";
    queue.Stop();
    EXPECT_TRUE(queue.IsStopping());
    EXPECT_FALSE(queue.Append(Message(4)));
    EXPECT_EQ(queue.GetCount(), 0u);
}

TEST_F(QueueTest, ThreadedModesDeliverOnTheQueuesThreadsAndStopWaitsForThem) {
    const struct {
        int32_t maxWorkers;
        MessageQueue::Mode mode;
    } cases[] = {{0, MessageQueue::DispatchThread}, {3, MessageQueue::WorkerPerMessage}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxWorkers);
        // SetUp runs once per test, not per case, so the second case has to clear the counters
        // itself.
        g_delivered = 0;
        g_offMainThread = 0;
        MessageQueue queue;
        ASSERT_TRUE(queue.Start(&Count, true, c.maxWorkers, 0, 1));
        EXPECT_EQ(queue.GetMode(), c.mode);
        for (int i = 0; i < 20; ++i) ASSERT_TRUE(queue.Append(Message(i)));
        NetTest::Until([] { return g_delivered >= 20; }, [] { PAL::Sleep(1, nullptr); });
        // Count raises g_delivered before g_offMainThread, so 20 deliveries seen above do not yet
        // mean 20 in the other counter. Stop waits for the threads, and only after it are both
        // final.
        queue.Stop();
        EXPECT_EQ(g_delivered, 20);
        EXPECT_EQ(g_offMainThread, 20);
    }
}

// Makes a message whose frame carries the given number of bytes. The temporary string lives until
// BuildFrame has returned.
SocketMessage WithFrame(uint32_t payload, Network::MessageKind kind = Network::Received, uint32_t socketId = 0) {
    SocketMessage message(kind, nullptr, 1, socketId, Network::Address());
    Network::BuildFrame(message.frame, 1, std::string(payload, 'x').data(), payload);
    return message;
}

TEST_F(QueueTest, AFullQueueDropsAndCountsWhatAPeerCanMultiplyEachKindApartButKeepsEveryClose) {
    MessageQueue queue;
    ASSERT_TRUE(queue.Start(&Count, false, 0, 0, 0));
    // Two messages and 20 bytes. Frames cost more than their payload: payloads of 4 and 8 add up
    // to only 12, yet the second is refused.
    queue.SetLimits(2, 20);
    // The rows run in order against one queue, and each depends on those before it. The send's
    // outcome and the failed accept share one allowance of 2, which is why the next outcome is
    // refused although it is only the second of its kind. Two datagrams, these two and two closes
    // make the 6 queued; the other 3 are the dropped ones.
    struct {
        const char* name;
        SocketMessage message;
        bool queued;
    } cases[] = {
        {"a datagram within both limits", WithFrame(4), true},
        {"a datagram past the byte limit", WithFrame(8), false},
        {"a second datagram", WithFrame(0), true},
        {"a datagram past the message limit", WithFrame(0), false},
        {"a send's outcome, counted apart", SocketMessage(Network::Sent, nullptr, 1, 0, Network::Address()), true},
        {"a failed accept", SocketMessage(Network::Accepted, nullptr, 2, 0, Network::Address(), true), true},
        {"a send's outcome past the limit", SocketMessage(Network::Sent, nullptr, 1, 0, Network::Address()), false},
        {"a closed connection", SocketMessage(Network::ConnectionClosed, nullptr, 2, 7, Network::Address()), true},
        {"a closed socket", SocketMessage(Network::SocketClosed, nullptr, 4, 8, Network::Address()), true},
    };
    for (auto& c : cases) EXPECT_EQ(queue.Append(std::move(c.message)), c.queued) << c.name;
    EXPECT_EQ(queue.GetCount(), 6u);
    EXPECT_EQ(queue.GetDroppedCount(), 3u);
    int32_t delivered = 0, remaining = 0;
    queue.Dispatch(50, 0, delivered, remaining);
    EXPECT_EQ(delivered, 6);
    // A payload of 12 fits in 20 bytes only because the dispatch gave back the room of the
    // delivered frames.
    EXPECT_TRUE(queue.Append(WithFrame(12))) << "room again once delivered";
}

// Frames of streams offered as the I/O thread offers them, from a thread of the queue's own.
struct StreamOffer {
    const char* name;
    uint32_t stream;
    uint32_t payload;
    MessageQueue::PushResult result;
    std::vector<uint32_t> offenders;
};
// The offering thread fills the plain vectors and sets done last. The test reads them only after
// it has seen done, so they need no lock.
struct StreamOffers {
    MessageQueue* queue;
    std::vector<StreamOffer>* offers;
    std::vector<MessageQueue::PushResult> results;
    std::vector<std::vector<uint32_t>> offenders;
    std::atomic<bool> done{false};
};

void OfferAll(PAL::Thread* thread) {
    auto* run = static_cast<StreamOffers*>(thread->userData);
    for (const StreamOffer& offer : *run->offers) {
        // A fresh list for each offer, so that a stream named by one offer does not show up in the
        // result of the next.
        std::vector<uint32_t> offenders;
        run->results.push_back(
            run->queue->OfferStreamFrame(WithFrame(offer.payload, Network::Received, offer.stream), thread, offenders));
        run->offenders.push_back(offenders);
    }
    run->done = true;
}

std::vector<uint32_t> g_streamsDelivered;
// Packs stream and length into one number: stream 2 with 3 bytes gives 203. Payloads must stay
// below 100 to remain readable this way. The queue under test delivers on the dispatching thread,
// so the vector needs no lock.
void RecordStream(SocketMessage& message) { g_streamsDelivered.push_back(message.socketId * 100 + message.GetPayloadLength()); }

// In the first case the limit is 3 frames and 101, 102 and 203 wait. Offering 204 removes 102, the
// newest of stream 1, and names stream 1 as offender. For 205 stream 2 itself holds the most, so
// the new frame is refused as Full. Removing only the newest frame keeps what is left of a stream
// without gaps.
TEST_F(QueueTest, AStreamMeetingAFullQueueCostsTheStreamWithTheMostWaitingItsConnection) {
    using Result = MessageQueue::PushResult;
    const struct {
        const char* name;
        std::size_t limitMessages;
        std::size_t limitBytes;
        // Queued together with an offender means that the offered frame went in and a frame of the
        // named stream was given up for it.
        std::vector<StreamOffer> offers;
        // Socket id * 100 + payload length of each frame delivered, in order.
        std::vector<uint32_t> delivered;
    } cases[] = {
        {"out of room by count: the stream with the most frames waiting",
         3,
         1000,
         {{"first of stream 1", 1, 1, Result::Queued, {}},
          {"second of stream 1", 1, 2, Result::Queued, {}},
          {"first of stream 2", 2, 3, Result::Queued, {}},
          {"stream 2 meets the full queue: stream 1 holds more, its newest goes", 2, 4, Result::Queued, {1}},
          {"stream 2 now holds the most itself", 2, 5, Result::Full, {2}}},
         {101, 203, 204}},
        {"out of room by count: the stream with the most frames waiting, not the most bytes",
         3,
         1000,
         {{"a large frame of stream 1", 1, 50, Result::Queued, {}},
          {"a small frame of stream 2", 2, 0, Result::Queued, {}},
          {"another small frame of stream 2: the count met exactly", 2, 0, Result::Queued, {}},
          {"stream 1 meets the full queue: stream 2 holds more frames, its newest goes", 1, 1, Result::Queued, {2}}},
         {150, 200, 101}},
        {"out of room by bytes: the stream with the most bytes waiting, not the most frames",
         100,
         40,
         {{"a large frame of stream 1", 1, 20, Result::Queued, {}},
          {"a small frame of stream 2", 2, 0, Result::Queued, {}},
          {"another small frame of stream 2", 2, 0, Result::Queued, {1}}},
         {200, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MessageQueue queue;
        ASSERT_TRUE(queue.Start(&RecordStream, false, 0, 0, 0));
        queue.SetLimits(c.limitMessages, c.limitBytes);
        // The cases are const and the thread takes a pointer to a changeable list, so it gets a
        // copy. That copy and run live on this stack, hence the wait for done before going on.
        std::vector<StreamOffer> offers = c.offers;
        StreamOffers run{&queue, &offers, {}, {}};
        ASSERT_NE(queue.GetThreadManager().CreateThread(&OfferAll, nullptr, &run, 0, false), nullptr);
        while (!run.done) std::this_thread::yield();
        for (std::size_t i = 0; i < offers.size(); ++i) {
            EXPECT_EQ(run.results[i], offers[i].result) << offers[i].name;
            EXPECT_EQ(run.offenders[i], offers[i].offenders) << offers[i].name;
        }
        // A datagram is counted apart and still goes in.
        EXPECT_TRUE(queue.Append(WithFrame(0, Network::Received, 9)));
        g_streamsDelivered.clear();
        int32_t delivered = 0, remaining = 0;
        queue.Dispatch(50, 0, delivered, remaining);
        std::vector<uint32_t> expected = c.delivered;
        // The datagram of socket 9 with no payload, 9 * 100 + 0. It was appended last and so must
        // be delivered last.
        expected.push_back(900);
        EXPECT_EQ(g_streamsDelivered, expected) << "what each stream delivers is a gapless beginning of what it sent";
    }
}

}  // namespace
