// The receive queue: dispatch budgets on the caller's thread, refusals, and the threaded modes.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "core/Core_Runtime.h"
#include "network/Network_Frame.h"
#include "network/Network_MessageQueue.h"

namespace {

using Network::MessageQueue;
using Network::SocketMessage;

std::atomic<int> g_delivered{0};
std::atomic<int> g_offMainThread{0};
std::thread::id g_mainThread;

void Count(SocketMessage&) {
    ++g_delivered;
    if (std::this_thread::get_id() != g_mainThread) ++g_offMainThread;
}

SocketMessage Message(int32_t slot) { return SocketMessage(Network::Received, nullptr, slot, 0, Network::Address()); }

class QueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_delivered = 0;
        g_offMainThread = 0;
        g_mainThread = std::this_thread::get_id();
    }
};

TEST_F(QueueTest, AnEmptyQueueReturnsOnceTheIdleTimeHasPassed) {
    MessageQueue queue;
    ASSERT_TRUE(queue.Start(&Count, false, 0, 0, 0));
    int32_t delivered = -1, remaining = 77;
    Core::Timer timer;
    timer.Start();
    queue.Dispatch(50, 10, delivered, remaining);
    EXPECT_GE(timer.GetElapsed(), 10.0);
    EXPECT_EQ(delivered, 0);
    EXPECT_EQ(remaining, 77) << "written only when a message was delivered";
}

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

struct Pusher {
    MessageQueue* queue;
    std::atomic<bool> pushed{false};
    std::atomic<bool> afterStop{true};
    std::atomic<bool> done{false};
};

void PushAfterAWhile(PAL::Thread* thread) {
    auto* pusher = static_cast<Pusher*>(thread->userData);
    PAL::Sleep(5, nullptr);
    pusher->pushed = pusher->queue->Push(Message(1), thread);
    pusher->done = true;
}

void PushOnceAskedToStop(PAL::Thread* thread) {
    auto* pusher = static_cast<Pusher*>(thread->userData);
    while (PAL::Thread::IsRunning(thread)) PAL::Sleep(1, nullptr);
    pusher->afterStop = pusher->queue->Push(Message(2), thread);
    pusher->done = true;
}

TEST_F(QueueTest, AMessagePushedWhileDispatchWaitsIdleIsDeliveredInTheSameCall) {
    MessageQueue queue;
    ASSERT_TRUE(queue.Start(&Count, false, 0, 0, 0));
    Pusher pusher{&queue};
    PAL::ThreadManager threads;
    ASSERT_NE(threads.CreateThread(&PushAfterAWhile, nullptr, &pusher, 0, true), nullptr);
    int32_t delivered = 0, remaining = -1;
    queue.Dispatch(500, 300, delivered, remaining);
    EXPECT_TRUE(pusher.pushed);
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(remaining, 0);
}

TEST_F(QueueTest, PushesAreRefusedFromAThreadAskedToStopAndWhileStopping) {
    MessageQueue queue;
    ASSERT_TRUE(queue.Start(&Count, true, 0, 0, 1));
    Pusher pusher{&queue};
    PAL::ThreadManager threads;
    PAL::Thread* thread = threads.CreateThread(&PushOnceAskedToStop, nullptr, &pusher, 0, true);
    ASSERT_NE(thread, nullptr);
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
        g_delivered = 0;
        g_offMainThread = 0;
        MessageQueue queue;
        ASSERT_TRUE(queue.Start(&Count, true, c.maxWorkers, 0, 1));
        EXPECT_EQ(queue.GetMode(), c.mode);
        for (int i = 0; i < 20; ++i) ASSERT_TRUE(queue.Append(Message(i)));
        const double start = Core::GetTime();
        while (g_delivered < 20 && Core::GetTime() - start < 3000) PAL::Sleep(1, nullptr);
        queue.Stop();
        EXPECT_EQ(g_delivered, 20);
        EXPECT_EQ(g_offMainThread, 20);
    }
}

TEST_F(QueueTest, AFullQueueDropsAndCountsWhatAPeerCanMultiplyButKeepsEveryClose) {
    MessageQueue queue;
    ASSERT_TRUE(queue.Start(&Count, false, 0, 0, 0));
    queue.SetLimits(3, 20);
    const auto withFrame = [](uint32_t payload) {
        SocketMessage message = Message(1);
        Network::BuildFrame(message.frame, 1, std::string(payload, 'x').data(), payload);
        return message;
    };
    struct {
        const char* name;
        SocketMessage message;
        bool queued;
    } cases[] = {
        {"a frame within both limits", withFrame(4), true},
        {"a frame past the byte limit", withFrame(8), false},
        {"a second frame", withFrame(0), true},
        {"a send's outcome", SocketMessage(Network::Sent, nullptr, 1, 0, Network::Address()), true},
        {"a frame past the message limit", withFrame(0), false},
        {"a failed accept", SocketMessage(Network::Accepted, nullptr, 2, 0, Network::Address(), true), false},
        {"a closed connection", SocketMessage(Network::ConnectionClosed, nullptr, 2, 7, Network::Address()), true},
        {"a closed socket", SocketMessage(Network::SocketClosed, nullptr, 4, 8, Network::Address()), true},
    };
    for (auto& c : cases) EXPECT_EQ(queue.Append(std::move(c.message)), c.queued) << c.name;
    EXPECT_EQ(queue.GetCount(), 5u);
    EXPECT_EQ(queue.GetDroppedCount(), 3u);
    int32_t delivered = 0, remaining = 0;
    queue.Dispatch(50, 0, delivered, remaining);
    EXPECT_EQ(delivered, 5);
    EXPECT_TRUE(queue.Append(withFrame(12))) << "room again once delivered";
}

}  // namespace
