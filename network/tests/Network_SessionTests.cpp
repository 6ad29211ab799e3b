// Sessions, slots, framing and the I/O thread, on 127.0.0.1 with ephemeral ports: the far end of every
// socket is a raw socket of the test.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "core/testing/Core_ManualClock.h"
#include "network/Network_Engine.h"
#include "network/Network_Frame.h"
#include "network/Network_Session.h"
#include "network/tests/Network_TestSupport.h"

namespace {

using namespace NetTest;
using Network::Lud_Session;

constexpr int32_t kTcpSlot = 3;
constexpr int32_t kUdpSlot = 5;

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Frames of type 1 whose payloads count from 0, back to back.
Bytes NumberedFrames(int count) {
    Bytes stream;
    for (int i = 0; i < count; ++i) {
        const Bytes frame = Frame(1, std::to_string(i));
        stream.insert(stream.end(), frame.begin(), frame.end());
    }
    return stream;
}

// A clock that moves only when the test moves it, and whose reads on threads other than the test's
// wait while the test holds them: the I/O thread reads it first in each pass, so a test can hold it
// before a pass and have what that pass's poll must find all done.
class GateClock final : public Core::Clock {
public:
    double Now() const override {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_holding && std::this_thread::get_id() != m_tester) {
            ++m_waiting;
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return !m_holding; });
            --m_waiting;
        }
        return m_clock.Now();
    }
    void Advance(double ms) { m_clock.Advance(ms); }

    // Holds the reads of the other threads while it lives.
    class Hold {
    public:
        explicit Hold(GateClock& clock) : m_gate(clock) { m_gate.SetHolding(true); }
        ~Hold() { m_gate.SetHolding(false); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        // Until another thread's read waits (false at the hang limit).
        bool WaitForHeldRead() {
            std::unique_lock<std::mutex> lock(m_gate.m_mutex);
            return m_gate.m_changed.wait_for(lock, std::chrono::duration<double, std::milli>(kHangMs),
                                             [this] { return m_gate.m_waiting > 0; });
        }

    private:
        GateClock& m_gate;
    };

private:
    void SetHolding(bool holding) {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_holding = holding;
        m_changed.notify_all();
    }

    CoreTesting::ManualClock m_clock;
    // The thread that makes the clock, the test's, is never held.
    const std::thread::id m_tester = std::this_thread::get_id();
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    bool m_holding = false;
    mutable int m_waiting = 0;
};

// A listening session on a clock that moves only when the test moves it.
class ListeningSession : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(OpenRecordedSession(session, recorder));
        ASSERT_TRUE(session.Listen(Loopback(0), 8));
        ASSERT_TRUE(session.GetLocalAddress(Network::kListeningSlot, listening));
    }

    // Connects a raw client and waits until the session has accepted it; the connection's id.
    uint32_t Accept(RawSocket& client) {
        const std::size_t before = recorder.Count(Network::Accepted);
        EXPECT_TRUE(client.Connect(listening));
        EXPECT_TRUE(recorder.WaitForCount(session, Network::Accepted, before + 1));
        const std::vector<Event> accepted = recorder.Of(Network::Accepted);
        return accepted.size() > before ? accepted.back().socketId : 0;
    }

    std::vector<Event> ReceivedOn(uint32_t id) const {
        std::vector<Event> found;
        for (const Event& e : recorder.Of(Network::Received))
            if (e.socketId == id) found.push_back(e);
        return found;
    }
    bool ClosedConnection(uint32_t id) const {
        for (const Event& e : recorder.Of(Network::ConnectionClosed))
            if (e.socketId == id) return true;
        return false;
    }

    Recorder recorder;
    GateClock clock;
    Lud_Session session{clock};
    Network::Address listening;
};

struct FramingCase {
    const char* name;
    std::vector<Bytes> segments;
    std::vector<std::pair<int32_t, std::string>> frames;
    // The framing breaks: the session must drop the connection.
    bool breaks;
    // The test's end closes its socket after the segments.
    bool peerCloses;
};

TEST_F(ListeningSession, StreamsAreCutIntoWholeFramesAndBrokenOnesAreDropped) {
    const Bytes hello = Frame(7, "hello");
    const std::string largest(Network::kMaximumPayloadBytes, 'x');
    const FramingCase cases[] = {
        {"a frame split over three segments",
         {Bytes(hello.begin(), hello.begin() + 3), Bytes(hello.begin() + 3, hello.begin() + 10),
          Bytes(hello.begin() + 10, hello.end())},
         {{7, "hello"}}, false, false},
        {"two frames in one segment", {Join({Frame(1, "one"), Frame(2, "two")})}, {{1, "one"}, {2, "two"}}, false, false},
        {"an 8-byte frame", {Header(9, 8)}, {{9, ""}}, false, false},
        {"the largest frame", {Frame(4, largest)}, {{4, largest}}, false, false},
        {"a header below 8", {Header(1, 7)}, {}, true, false},
        {"a header above the largest frame", {Header(1, Network::kMaximumFrameBytes + 1)}, {}, true, false},
        {"a frame length of 0xFFFFFFFF", {Header(1, 0xFFFFFFFFu)}, {}, true, false},
        {"a good frame, then a broken header", {Join({Frame(3, "ok"), Header(1, 3)})}, {{3, "ok"}}, true, false},
        {"a peer that stops mid-frame", {Join({Header(5, 20), Bytes(5, 'a')})}, {}, true, true},
    };
    for (const FramingCase& c : cases) {
        SCOPED_TRACE(c.name);
        RawSocket client(SOCK_STREAM);
        const uint32_t id = Accept(client);
        ASSERT_NE(id, 0u);
        for (const Bytes& segment : c.segments) {
            ASSERT_TRUE(client.Write(segment));
            Pause(15);
        }
        if (c.peerCloses) client.Close();
        if (c.breaks) {
            ASSERT_TRUE(recorder.WaitFor(session, [&] { return ClosedConnection(id); }));
            if (!c.peerCloses) {
                EXPECT_TRUE(client.SeesEnd()) << "the session closes its end";
            }
        } else {
            ASSERT_TRUE(recorder.WaitFor(session, [&] { return ReceivedOn(id).size() >= c.frames.size(); }));
        }
        const std::vector<Event> received = ReceivedOn(id);
        ASSERT_EQ(received.size(), c.frames.size());
        for (std::size_t i = 0; i < received.size(); ++i) {
            EXPECT_EQ(received[i].type, c.frames[i].first);
            EXPECT_TRUE(received[i].payload == c.frames[i].second) << "frame " << i;
            EXPECT_TRUE(received[i].address.SameEndpoint(client.LocalAddress()) || c.peerCloses);
        }
        if (!c.breaks) {
            EXPECT_FALSE(ClosedConnection(id));
        }
    }
}

TEST_F(ListeningSession, ASendReachesOnlyTheConnectionItNames) {
    RawSocket a(SOCK_STREAM), b(SOCK_STREAM);
    const uint32_t idA = Accept(a);
    const uint32_t idB = Accept(b);
    ASSERT_NE(idA, idB);
    const std::vector<Event> accepted = recorder.Of(Network::Accepted);
    EXPECT_TRUE(accepted[0].address.SameEndpoint(a.LocalAddress()));
    EXPECT_TRUE(accepted[1].address.SameEndpoint(b.LocalAddress()));

    ASSERT_TRUE(session.Send(Network::kListeningSlot, 7, "for b", 5, b.LocalAddress()));
    EXPECT_EQ(b.Read(13), Frame(7, "for b"));
    ASSERT_TRUE(session.Send(Network::kListeningSlot, 8, "for a", 5, a.LocalAddress()));
    EXPECT_EQ(a.Read(13), Frame(8, "for a")) << "the first a gets is its own";
    EXPECT_FALSE(session.Send(Network::kListeningSlot, 7, "x", 1, Loopback(1))) << "no connection with that peer";
}

TEST_F(ListeningSession, AFrameTheSocketTakesInPartIsFinished) {
    RawSocket client(SOCK_STREAM);
    const int small = 4096;
    ::setsockopt(client.Handle(), SOL_SOCKET, SO_RCVBUF, &small, sizeof(small));
    Accept(client);
    const std::string payload(Network::kMaximumPayloadBytes, 'p');
    Bytes read;
    // The reader starts late: the session's socket fills up long before the frame is out.
    std::thread reader([&] {
        Pause(100);
        read = client.Read(Network::kMaximumFrameBytes);
    });
    const bool sent = session.Send(Network::kListeningSlot, 2, payload.data(), static_cast<uint32_t>(payload.size()),
                                   client.LocalAddress());
    reader.join();
    EXPECT_TRUE(sent);
    EXPECT_TRUE(read == Frame(2, payload));
}

// A send takes a payload up to the largest a frame can carry; one byte more is refused whole:
// nothing of it reaches the peer, which reads the largest frame and the one after it.
TEST_F(ListeningSession, APayloadUpToTheLargestIsSentAndOneBytePastIsRefused) {
    RawSocket client(SOCK_STREAM);
    Accept(client);
    const std::string payload(Network::kMaximumPayloadBytes + 1, 'p');
    Bytes read;
    std::thread reader([&] { read = client.Read(Network::kMaximumFrameBytes + Frame(3, "after").size()); });
    EXPECT_FALSE(session.Send(Network::kListeningSlot, 2, payload.data(), Network::kMaximumPayloadBytes + 1,
                              client.LocalAddress()));
    EXPECT_TRUE(session.Send(Network::kListeningSlot, 2, payload.data(), Network::kMaximumPayloadBytes,
                             client.LocalAddress()));
    EXPECT_TRUE(session.Send(Network::kListeningSlot, 3, "after", 5, client.LocalAddress()));
    reader.join();
    EXPECT_TRUE(read == Join({Frame(2, payload.substr(1)), Frame(3, "after")}));
}

// Writes everything the stream holds into one end of a connected pair, reading the other end as it
// goes; false when the stream breaks.
bool WriteOut(Network::OutgoingStream& stream) {
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pair) != 0) return false;
    Network::OutgoingStream::Result result = Network::OutgoingStream::Result::Pending;
    int reported = 0;
    while (result == Network::OutgoingStream::Result::Pending) {
        result = stream.Write(pair[0], Network::OutgoingStream::kLimitBytes, reported);
        uint8_t chunk[65536];
        while (::recv(pair[1], chunk, sizeof(chunk), 0) > 0) {
        }
    }
    ::close(pair[0]);
    ::close(pair[1]);
    return result == Network::OutgoingStream::Result::Done;
}

// What a stream holds unsent is bounded by the charge of its frames: frames filling the bound to
// the byte are taken, a byte more is not, an empty stream takes one frame of any size, and frames
// written out give back all they counted.
TEST(OutgoingStreamBound, FramesUpToTheBoundAreQueuedAndOneBytePastIsRefused) {
    using Network::OutgoingStream;
    constexpr std::size_t kShare = OutgoingStream::kFrameShareBytes;
    constexpr std::size_t kHalf = OutgoingStream::kLimitBytes / 2 - kShare;
    const struct {
        const char* name;
        std::vector<std::size_t> frames;
        // Whether the last frame is queued.
        bool lastQueued;
        // The frames before this one are written out before it is queued (0: none).
        std::size_t writtenBefore = 0;
    } cases[] = {
        {"two frames filling the bound after two written out", {kHalf, kHalf, kHalf, kHalf}, true, 2},
        {"two frames a byte past the bound after two written out", {kHalf, kHalf, kHalf, kHalf + 1}, false, 2},
        {"two frames filling the bound", {kHalf, kHalf}, true},
        {"two frames a byte past the bound", {kHalf, kHalf + 1}, false},
        {"many small frames filling the bound", std::vector<std::size_t>(OutgoingStream::kLimitBytes / (2 * kShare), kShare), true},
        {"a frame past the bound into an empty stream", {OutgoingStream::kLimitBytes + 1}, true},
        {"a byte frame after one filling the bound", {OutgoingStream::kLimitBytes - kShare, 1}, false},
        {"an empty frame after one a share short of the bound", {OutgoingStream::kLimitBytes - 2 * kShare, 0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(OutgoingStream::kLimitBytes % (2 * kShare), 0u) << "the small frames fill the bound exactly";
        OutgoingStream stream;
        for (std::size_t i = 0; i + 1 < c.frames.size(); ++i) {
            if (i == c.writtenBefore && i != 0) {
                ASSERT_TRUE(WriteOut(stream));
            }
            ASSERT_TRUE(stream.Queue(Bytes(c.frames[i]), false)) << i;
        }
        EXPECT_EQ(stream.Queue(Bytes(c.frames.back()), true), c.lastQueued);
        EXPECT_EQ(stream.Discard(), c.lastQueued ? 1 : 0) << "a refused frame is not held";
    }
}

TEST_F(ListeningSession, APeerThatStopsReadingLosesItsConnectionInsteadOfGettingACutFrame) {
    RawSocket client(SOCK_STREAM);
    const int small = 4096;
    ::setsockopt(client.Handle(), SOL_SOCKET, SO_RCVBUF, &small, sizeof(small));
    const uint32_t id = Accept(client);
    const std::string payload(Network::kMaximumPayloadBytes, 'p');
    // However much the sockets buffer, a peer that never reads fills them: the frame that no longer
    // fits is cut, and the connection with it.
    int frames = 0;
    while (frames < 64 && session.Send(Network::kListeningSlot, 2, payload.data(),
                                       static_cast<uint32_t>(payload.size()), client.LocalAddress()))
        ++frames;
    ASSERT_LT(frames, 64);
    ASSERT_TRUE(recorder.WaitFor(session, [&] { return ClosedConnection(id); }));
    EXPECT_TRUE(client.SeesEnd());
}

TEST_F(ListeningSession, APeerThatNeverReadsCostsNoWaitAndLosesItsConnectionOnceItsBufferIsFull) {
    const struct {
        const char* name;
        int32_t mode;
    } cases[] = {
        {"sends made at once", Network::kModeReadByIoThread},
        {"sends queued for the I/O thread", Network::kModeReadByIoThread | Network::kModeQueuedSends},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(session.SetSocketMode(Network::kListeningSlot, c.mode));
        RawSocket sleeper(SOCK_STREAM), reader(SOCK_STREAM);
        const uint32_t sleeperId = Accept(sleeper);
        Accept(reader);
        // Far more frames than any buffer holds: a send that waited for the peer would never get
        // through them.
        const std::string payload(1000, 'n');
        bool refused = false;
        for (int batch = 0; batch < 1000 && !refused && !ClosedConnection(sleeperId); ++batch) {
            for (int i = 0; i < 256 && !refused; ++i)
                refused = !session.Send(Network::kListeningSlot, 1, payload.data(), 1000, sleeper.LocalAddress());
            recorder.DeliverQueued(session);
        }
        ASSERT_TRUE(recorder.WaitFor(session, [&] { return ClosedConnection(sleeperId); }));
        EXPECT_TRUE(session.Send(Network::kListeningSlot, 2, "still", 5, reader.LocalAddress()));
        EXPECT_EQ(reader.Read(13), Frame(2, "still")) << "the other connection goes on";
    }
    const std::vector<Event> sent = recorder.Of(Network::Sent);
    EXPECT_TRUE(std::any_of(sent.begin(), sent.end(), [](const Event& e) { return e.failed; }))
        << "queued sends that never left are reported as failed";
}

TEST_F(ListeningSession, AStreamThatFloodsAFullQueueLosesItsConnectionAndTheOthersGoOn) {
    session.GetQueue().SetLimits(64, Network::MessageQueue::kDefaultLimitBytes);
    RawSocket flooder(SOCK_STREAM), polite(SOCK_STREAM);
    const uint32_t flooderId = Accept(flooder);
    const uint32_t politeId = Accept(polite);
    ASSERT_TRUE(flooder.Write(NumberedFrames(1000)));
    // Nothing is delivered until the flood has filled the queue.
    Until([&] { return session.GetDroppedCount() != 0; }, [] { Pause(1); });
    ASSERT_GT(session.GetDroppedCount(), 0u);
    ASSERT_TRUE(recorder.WaitFor(session, [&] { return ClosedConnection(flooderId); }));
    const std::vector<Event> flooded = ReceivedOn(flooderId);
    ASSERT_LE(flooded.size(), 64u);
    for (std::size_t i = 0; i < flooded.size(); ++i) EXPECT_EQ(flooded[i].payload, std::to_string(i)) << "no gap";
    ASSERT_TRUE(polite.Write(Frame(2, "hello")));
    ASSERT_TRUE(recorder.WaitFor(session, [&] { return ReceivedOn(politeId).size() == 1; }));
    EXPECT_FALSE(ClosedConnection(politeId));
}

TEST_F(ListeningSession, AQueueOneStreamFilledCostsThatStreamItsConnectionNotTheNextOneToSend) {
    session.GetQueue().SetLimits(64, Network::MessageQueue::kDefaultLimitBytes);
    RawSocket flooder(SOCK_STREAM), polite(SOCK_STREAM);
    const uint32_t flooderId = Accept(flooder);
    const uint32_t politeId = Accept(polite);
    // Just enough to fill the queue: the flood itself meets no bound.
    ASSERT_TRUE(flooder.Write(NumberedFrames(64)));
    Until([&] { return session.GetQueue().GetCount() >= 64; }, [] { Pause(1); });
    ASSERT_EQ(session.GetQueue().GetCount(), 64u);
    ASSERT_TRUE(polite.Write(Frame(2, "hello")));
    // Nothing is delivered until the polite frame has met the full queue.
    Until([&] { return session.GetDroppedCount() != 0; }, [] { Pause(1); });
    ASSERT_GT(session.GetDroppedCount(), 0u);
    ASSERT_TRUE(recorder.WaitFor(session, [&] { return ClosedConnection(flooderId); }));
    ASSERT_TRUE(recorder.WaitFor(session, [&] { return ReceivedOn(politeId).size() == 1; }));
    EXPECT_FALSE(ClosedConnection(politeId));
    const std::vector<Event> flooded = ReceivedOn(flooderId);
    EXPECT_LT(flooded.size(), 64u) << "its newest frames made room";
    for (std::size_t i = 0; i < flooded.size(); ++i) EXPECT_EQ(flooded[i].payload, std::to_string(i)) << "no gap";
}

// Lowers the open-file limit to the descriptors in use, so that the next one cannot be had, for as
// long as it lives.
class DescriptorShortage {
public:
    DescriptorShortage() {
        ::getrlimit(RLIMIT_NOFILE, &m_saved);
        int lowestFree = 0;
        while (::fcntl(lowestFree, F_GETFD) != -1) ++lowestFree;
        rlimit lowered = m_saved;
        lowered.rlim_cur = static_cast<rlim_t>(lowestFree);
        m_lowered = ::setrlimit(RLIMIT_NOFILE, &lowered) == 0;
    }
    ~DescriptorShortage() { ::setrlimit(RLIMIT_NOFILE, &m_saved); }
    bool Lowered() const { return m_lowered; }

private:
    rlimit m_saved{};
    bool m_lowered = false;
};

// Each accept the system refuses for want of descriptors pauses accepting, 10 ms, then twice as long
// each time up to a second; the open connections go on meanwhile, and the connection waiting is
// taken at the end of the pause after descriptors are there again.
TEST_F(ListeningSession, AcceptingWithoutDescriptorsPausesForATimeThatDoublesWhileTheOpenConnectionsGoOn) {
    RawSocket kept(SOCK_STREAM), waiting(SOCK_STREAM);
    const uint32_t keptId = Accept(kept);
    const auto failedAccepts = [&] {
        std::size_t failed = 0;
        for (const Event& e : recorder.Of(Network::Accepted)) failed += e.failed ? 1 : 0;
        return failed;
    };
    // The pauses written out: each ends where the next try fails and starts the next.
    constexpr int32_t kPauses[] = {10, 20, 40, 80, 160, 320, 640, 1000, 1000};
    {
        DescriptorShortage shortage;
        ASSERT_TRUE(shortage.Lowered());
        // The system completes the connection; the session cannot take it.
        ASSERT_TRUE(waiting.Connect(listening));
        ASSERT_TRUE(recorder.WaitFor(session, [&] { return failedAccepts() == 1; }));
        for (std::size_t i = 0; i < std::size(kPauses); ++i) {
            // A string, not a testing::Message: with no descriptor free, the sanitizer's check of a
            // stream's virtual calls (it probes memory through a pipe) would fail.
            SCOPED_TRACE("a pause of " + std::to_string(kPauses[i]) + " ms");
            const std::string word = "ping" + std::to_string(i);
            ASSERT_TRUE(kept.Write(Frame(1, word)));
            ASSERT_TRUE(recorder.WaitFor(session, [&] { return ReceivedOn(keptId).size() == i + 1; }));
            ASSERT_TRUE(session.Send(Network::kListeningSlot, 2, word.data(), static_cast<uint32_t>(word.size()),
                                     kept.LocalAddress()));
            EXPECT_EQ(kept.Read(8 + word.size()), Frame(2, word)) << "the open connection goes on";
            clock.Advance(kPauses[i] - 1);
            ASSERT_TRUE(recorder.Settle(session));
            EXPECT_EQ(failedAccepts(), i + 1) << "its last millisecond: no try";
            clock.Advance(1);
            ASSERT_TRUE(recorder.WaitFor(session, [&] { return failedAccepts() == i + 2; })) << "its end: a try";
        }
    }
    clock.Advance(1000);
    ASSERT_TRUE(recorder.WaitFor(session, [&] { return recorder.Count(Network::Accepted) - failedAccepts() == 2; }))
        << "taken at the end of the pause once descriptors are there again";
    EXPECT_EQ(failedAccepts(), std::size(kPauses) + 1);
    EXPECT_FALSE(ClosedConnection(keptId));
}

TEST_F(ListeningSession, ConnectionsBeyondTheLimitAreClosedAtOnce) {
    session.SetConnectionPolicy({.maxConnections = 1});
    RawSocket kept(SOCK_STREAM), extra(SOCK_STREAM);
    Accept(kept);
    ASSERT_TRUE(extra.Connect(listening));
    EXPECT_TRUE(extra.SeesEnd());
    EXPECT_EQ(recorder.Count(Network::Accepted), 1u);
    EXPECT_EQ(session.GetConnectionCount(), 1u);
    EXPECT_TRUE(session.Send(Network::kListeningSlot, 1, "still", 5, kept.LocalAddress()));
    EXPECT_EQ(kept.Read(13), Frame(1, "still"));
}

// An address keeps unconfirmed connections up to its share and one past it is closed at once, while
// its confirmed connections and another address's count apart; one of its own that closes makes room.
TEST_F(ListeningSession, AnAddressKeepsUnconfirmedConnectionsUpToItsShare) {
    session.SetConnectionPolicy({.maxConnections = 16, .unconfirmedPerAddress = 3});
    const struct {
        const char* name;
        const char* from;
        bool confirmed;
        bool kept;
    } steps[] = {
        {"a1, confirmed", "127.0.0.2", true, true},
        {"a2", "127.0.0.2", false, true},
        {"a3", "127.0.0.2", false, true},
        {"a4: three waiting beside a1, the share met exactly", "127.0.0.2", false, true},
        {"a5: one past the share", "127.0.0.2", false, false},
        {"b1: another address's first", "127.0.0.1", false, true},
    };
    std::vector<std::unique_ptr<RawSocket>> peers;
    std::vector<uint32_t> ids;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        peers.push_back(std::make_unique<RawSocket>(SOCK_STREAM));
        RawSocket& peer = *peers.back();
        ASSERT_TRUE(peer.Bind(0, step.from));
        if (!step.kept) {
            ASSERT_TRUE(peer.Connect(listening));
            EXPECT_TRUE(peer.SeesEnd()) << "closed at once";
            continue;
        }
        ids.push_back(Accept(peer));
        ASSERT_NE(ids.back(), 0u);
        if (step.confirmed) {
            ASSERT_TRUE(session.ConfirmConnection(Network::kListeningSlot, peer.LocalAddress()));
        }
    }
    peers[1]->Close();
    ASSERT_TRUE(recorder.WaitFor(session, [&] { return ClosedConnection(ids[1]); }));
    RawSocket again(SOCK_STREAM);
    ASSERT_TRUE(again.Bind(0, "127.0.0.2"));
    EXPECT_NE(Accept(again), 0u) << "a2 gone, a6 takes its place";
    EXPECT_EQ(recorder.Count(Network::Accepted), 6u) << "a5 never reached the owner";
    EXPECT_EQ(recorder.Count(Network::ConnectionClosed), 1u);
}

// A connection may be confirmed until its time is up, to the millisecond; one past, an unconfirmed
// one is closed, and a confirmed one is kept however long it lasts.
TEST_F(ListeningSession, AConnectionNotConfirmedInTimeIsClosed) {
    constexpr int32_t kWithinMs = 100;
    session.SetConnectionPolicy({.maxConnections = 8, .confirmWithinMs = kWithinMs});
    RawSocket silent(SOCK_STREAM), confirmed(SOCK_STREAM), atTheLimit(SOCK_STREAM);
    const uint32_t silentId = Accept(silent);
    const uint32_t confirmedId = Accept(confirmed);
    const uint32_t atTheLimitId = Accept(atTheLimit);
    ASSERT_TRUE(session.ConfirmConnection(Network::kListeningSlot, confirmed.LocalAddress()));
    clock.Advance(kWithinMs);
    ASSERT_TRUE(recorder.Settle(session));
    EXPECT_FALSE(ClosedConnection(silentId)) << "its time is up, not past";
    ASSERT_TRUE(session.ConfirmConnection(Network::kListeningSlot, atTheLimit.LocalAddress())) << "confirmed in time";
    clock.Advance(1);
    ASSERT_TRUE(recorder.WaitFor(session, [&] { return ClosedConnection(silentId); })) << "a millisecond past";
    EXPECT_TRUE(silent.SeesEnd());
    clock.Advance(1.0e6);
    ASSERT_TRUE(recorder.Settle(session));
    EXPECT_FALSE(ClosedConnection(confirmedId));
    EXPECT_FALSE(ClosedConnection(atTheLimitId));
}

// Full, a slot whose silent connections may make room closes its oldest unconfirmed connection that
// has sent no whole frame for each newcomer; confirmed ones and ones that sent a frame stay, and when
// only such ones are left the newcomer is closed instead.
TEST_F(ListeningSession, ANewcomerToAFullSlotTakesThePlaceOfItsOldestSilentConnection) {
    session.SetConnectionPolicy({.maxConnections = 4, .unconfirmedPerAddress = 8, .silentMakeRoom = true});
    std::vector<std::unique_ptr<RawSocket>> peers;
    std::vector<uint32_t> ids;
    const auto connect = [&](const char* name) {
        SCOPED_TRACE(name);
        peers.push_back(std::make_unique<RawSocket>(SOCK_STREAM));
        ids.push_back(Accept(*peers.back()));
        EXPECT_NE(ids.back(), 0u);
        return peers.size() - 1;
    };
    const auto speak = [&](std::size_t peer) {
        ASSERT_TRUE(peers[peer]->Write(Frame(1, "hello")));
        ASSERT_TRUE(recorder.WaitFor(session, [&] { return ReceivedOn(ids[peer]).size() == 1; }));
    };
    const std::size_t confirmed = connect("confirmed, the oldest");
    ASSERT_TRUE(session.ConfirmConnection(Network::kListeningSlot, peers[confirmed]->LocalAddress()));
    const std::size_t silent1 = connect("silent 1");
    const std::size_t spoke = connect("one that sent a frame");
    speak(spoke);
    const std::size_t silent2 = connect("silent 2: the slot is full");
    const std::size_t newcomer1 = connect("newcomer 1");
    ASSERT_TRUE(recorder.WaitFor(session, [&] { return ClosedConnection(ids[silent1]); }));
    EXPECT_TRUE(peers[silent1]->SeesEnd()) << "the oldest silent one made room";
    const std::size_t newcomer2 = connect("newcomer 2");
    ASSERT_TRUE(recorder.WaitFor(session, [&] { return ClosedConnection(ids[silent2]); }));
    speak(newcomer1);
    speak(newcomer2);
    RawSocket refused(SOCK_STREAM);
    ASSERT_TRUE(refused.Connect(listening));
    EXPECT_TRUE(refused.SeesEnd()) << "none silent left: the newcomer is closed";
    ASSERT_TRUE(recorder.Settle(session));
    for (const std::size_t kept : {confirmed, spoke, newcomer1, newcomer2}) EXPECT_FALSE(ClosedConnection(ids[kept])) << kept;
    EXPECT_EQ(recorder.Count(Network::ConnectionClosed), 2u);
    EXPECT_EQ(session.GetConnectionCount(), 4u);
}

// A connection's first frame and a newcomer to its full slot that come before the same poll: the
// pass reads the frame before it accepts the newcomer, so the connection, no longer silent, keeps its
// place, and the newcomer, finding only ones that are confirmed or asked, is closed. The I/O thread is
// held before that pass while both come.
TEST_F(ListeningSession, AFrameThatCameWithANewcomerIsReadBeforeTheNewcomerIsLetIn) {
    session.SetConnectionPolicy({.maxConnections = 2, .silentMakeRoom = true});
    RawSocket confirmed(SOCK_STREAM), asking(SOCK_STREAM), newcomer(SOCK_STREAM);
    ASSERT_NE(Accept(confirmed), 0u);
    ASSERT_TRUE(session.ConfirmConnection(Network::kListeningSlot, confirmed.LocalAddress()));
    const uint32_t askingId = Accept(asking);
    ASSERT_NE(askingId, 0u);
    {
        GateClock::Hold hold(clock);
        ASSERT_TRUE(hold.WaitForHeldRead()) << "the I/O thread waits at the start of its next pass";
        ASSERT_TRUE(asking.Write(Frame(1, "join")));
        ASSERT_TRUE(newcomer.Connect(listening));
        ASSERT_TRUE(newcomer.Write(Frame(1, "join too")));
        // Acknowledged, the frame waits in its connection and the newcomer to be accepted.
        ASSERT_TRUE(asking.Delivered());
        ASSERT_TRUE(newcomer.Delivered());
    }
    ASSERT_TRUE(recorder.WaitFor(session, [&] { return ReceivedOn(askingId).size() == 1; }));
    ASSERT_TRUE(recorder.Settle(session));
    ASSERT_FALSE(ClosedConnection(askingId)) << "it asked before the newcomer was let in";
    EXPECT_TRUE(newcomer.SeesEnd()) << "none silent: the newcomer is closed";
    EXPECT_EQ(recorder.Count(Network::Accepted), 2u);
    EXPECT_EQ(session.GetConnectionCount(), 2u);
}

TEST_F(ListeningSession, QueuedSendsGoToTheirPeerOrFail) {
    RawSocket client(SOCK_STREAM);
    Accept(client);
    ASSERT_TRUE(session.SetSocketMode(Network::kListeningSlot, Network::kModeReadByIoThread | Network::kModeQueuedSends));
    ASSERT_TRUE(session.Send(Network::kListeningSlot, 3, "queued", 6, client.LocalAddress()));
    ASSERT_TRUE(session.Send(Network::kListeningSlot, 3, "lost", 4, Loopback(1)));
    ASSERT_TRUE(recorder.WaitForCount(session, Network::Sent, 2));
    const std::vector<Event> sent = recorder.Of(Network::Sent);
    std::size_t failed = 0;
    for (const Event& e : sent) failed += e.failed ? 1 : 0;
    EXPECT_EQ(failed, 1u);
    EXPECT_EQ(client.Read(14), Frame(3, "queued"));
}

TEST_F(ListeningSession, ListeningAgainNeedsTheFirstListenerStopped) {
    EXPECT_FALSE(session.Listen(Loopback(0), 8));
    EXPECT_TRUE(session.StopListening(true));
    EXPECT_FALSE(session.IsListening());
    EXPECT_TRUE(session.Listen(Loopback(0), 8));
}

struct DatagramCase {
    const char* name;
    Bytes datagram;
    // The frame the session reports, if any.
    std::vector<std::string> delivered;
};

TEST(DatagramSlot, EachDatagramGivesAtMostItsFirstWholeFrameAndNothingClosesTheSocket) {
    Recorder recorder;
    Lud_Session session;
    ASSERT_TRUE(OpenRecordedSession(session, recorder));
    ASSERT_TRUE(session.OpenSocket(kUdpSlot, Network::kDatagramSocket, Loopback(0), Network::kModeReadByIoThread,
                                   Network::OptionNonBlocking));
    Network::Address slot;
    ASSERT_TRUE(session.GetLocalAddress(kUdpSlot, slot));
    RawSocket peer(SOCK_DGRAM);
    ASSERT_TRUE(peer.Bind());
    const DatagramCase cases[] = {
        {"shorter than a header", {1, 2, 3}, {}},
        {"shorter than its header says", Join({Header(1, 20), Bytes{'a', 'b', 'c'}}), {}},
        {"a header below 8", Join({Header(1, 4), Bytes(8, 'z')}), {}},
        {"two frames", Join({Frame(2, "first"), Frame(3, "second")}), {"first"}},
        {"more bytes than its frame", Join({Frame(4, "kept"), Bytes{'j', 'u', 'n', 'k'}}), {"kept"}},
        {"an empty datagram", {}, {}},
        {"seven bytes", Bytes(7, 'h'), {}},
        {"a header alone, of eight bytes", Header(6, 8), {""}},
        {"a header of seven", Join({Header(1, 7), Bytes(4, 'z')}), {}},
        {"a frame ending where the datagram ends", Join({Header(5, 11), Bytes{'a', 'b', 'c'}}), {"abc"}},
        {"a frame one byte longer than the datagram", Join({Header(5, 12), Bytes{'a', 'b', 'c'}}), {}},
    };
    std::size_t seen = 0;
    int sentinel = 0;
    for (const DatagramCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(peer.SendTo(c.datagram, slot));
        const std::string mark = "sentinel" + std::to_string(++sentinel);
        ASSERT_TRUE(peer.SendTo(Frame(99, mark), slot));
        ASSERT_TRUE(recorder.WaitFor(session, [&] {
            const std::vector<Event> r = recorder.Of(Network::Received);
            return !r.empty() && r.back().payload == mark;
        }));
        const std::vector<Event> received = recorder.Of(Network::Received);
        ASSERT_EQ(received.size() - seen, c.delivered.size() + 1);
        for (std::size_t i = 0; i < c.delivered.size(); ++i) {
            EXPECT_EQ(received[seen + i].payload, c.delivered[i]);
            EXPECT_TRUE(received[seen + i].address.SameEndpoint(peer.LocalAddress()));
        }
        seen = received.size();
    }
    EXPECT_EQ(recorder.Count(Network::SocketClosed), 0u);
}

TEST(DatagramSlot, ARefusedDatagramDoesNotCloseTheSocket) {
    Recorder recorder;
    Lud_Session session;
    ASSERT_TRUE(OpenRecordedSession(session, recorder));
    ASSERT_TRUE(session.OpenSocket(kUdpSlot, Network::kDatagramSocket, Loopback(0), Network::kModeReadByIoThread, 0));
    Network::Address closedPort;
    {
        RawSocket gone(SOCK_DGRAM);
        ASSERT_TRUE(gone.Bind());
        closedPort = gone.LocalAddress();
    }
    // Connected to a port where nothing listens: the refusal comes back as an error on the socket.
    ASSERT_TRUE(session.Connect(kUdpSlot, closedPort));
    ASSERT_TRUE(session.Send(kUdpSlot, 1, "anyone?", 7, closedPort));
    // The refusal is there by the time the send returns; the I/O thread's next pass reads it.
    ASSERT_TRUE(recorder.Settle(session));
    EXPECT_EQ(recorder.Count(Network::SocketClosed), 0u);
    // Something listens there now, and the slot still hears it.
    RawSocket back(SOCK_DGRAM);
    ASSERT_TRUE(back.Bind(closedPort.GetPort()));
    Network::Address slot;
    ASSERT_TRUE(session.GetLocalAddress(kUdpSlot, slot));
    ASSERT_TRUE(back.SendTo(Frame(2, "here"), slot));
    ASSERT_TRUE(recorder.WaitForCount(session, Network::Received, 1));
    EXPECT_EQ(recorder.Of(Network::Received)[0].payload, "here");
}

TEST(StreamSlot, ARefusedQueuedConnectIsReportedAsFailed) {
    Recorder recorder;
    Lud_Session session;
    ASSERT_TRUE(OpenRecordedSession(session, recorder));
    // Bound but not listening: connections to it are refused.
    RawSocket nobody(SOCK_STREAM);
    ASSERT_TRUE(nobody.Bind());
    ASSERT_TRUE(session.OpenSocket(kTcpSlot, Network::kStreamSocket, Loopback(0), 0, Network::OptionNonBlocking));
    ASSERT_TRUE(session.Connect(kTcpSlot, nobody.LocalAddress()));
    ASSERT_TRUE(recorder.WaitForCount(session, Network::Connected, 1));
    const Event connected = recorder.Of(Network::Connected)[0];
    EXPECT_TRUE(connected.failed);
    EXPECT_EQ(connected.slot, kTcpSlot);
    EXPECT_EQ(connected.socketId, 0u);
    EXPECT_FALSE(session.Send(kTcpSlot, 1, "x", 1, nobody.LocalAddress())) << "not connected";
}

TEST(StreamSlot, AQueuedConnectReportsItsPeerAndTheSlotThenSends) {
    Recorder recorder;
    Lud_Session session;
    ASSERT_TRUE(OpenRecordedSession(session, recorder));
    RawSocket server(SOCK_STREAM);
    ASSERT_TRUE(server.Bind());
    ASSERT_TRUE(server.Listen());
    ASSERT_TRUE(session.OpenSocket(kTcpSlot, Network::kStreamSocket, Loopback(0), Network::kModeReadByIoThread,
                                   Network::OptionNonBlocking));
    ASSERT_TRUE(session.Connect(kTcpSlot, server.LocalAddress()));
    ASSERT_TRUE(recorder.WaitForCount(session, Network::Connected, 1));
    const Event connected = recorder.Of(Network::Connected)[0];
    ASSERT_FALSE(connected.failed);
    EXPECT_TRUE(connected.address.SameEndpoint(server.LocalAddress()));
    const int accepted = ::accept(server.Handle(), nullptr, nullptr);
    ASSERT_GE(accepted, 0);
    EXPECT_FALSE(session.Send(kTcpSlot, 1, "x", 1, Loopback(1))) << "a stream sends only to its peer";
    EXPECT_TRUE(session.Send(kTcpSlot, 6, "peer", 4, server.LocalAddress()));
    uint8_t bytes[12] = {};
    EXPECT_EQ(::recv(accepted, bytes, sizeof(bytes), MSG_WAITALL), 12);
    EXPECT_TRUE(Bytes(bytes, bytes + 12) == Frame(6, "peer"));
    ::close(accepted);
    ASSERT_TRUE(recorder.WaitForCount(session, Network::SocketClosed, 1)) << "the peer's end closes the slot";
}

// The descriptor of this process's socket bound to `local`; -1 when there is none.
int HandleBoundTo(const Network::Address& local) {
    for (int handle = 0; handle < 1024; ++handle) {
        sockaddr_in bound{};
        socklen_t length = sizeof(bound);
        if (::getsockname(handle, reinterpret_cast<sockaddr*>(&bound), &length) == 0 && bound.sin_family == AF_INET &&
            bound.sin_port == htons(local.GetPort()) && bound.sin_addr.s_addr == local.GetIPv4())
            return handle;
    }
    return -1;
}

// A stream slot of a session on a clock that stands still, connected to a raw server socket of the
// test that has accepted it.
struct ConnectedStream {
    ~ConnectedStream() { CloseAccepted(); }

    // Opens and connects the slot with the options (called under ASSERT_NO_FATAL_FAILURE).
    void Open(int32_t options) {
        ASSERT_TRUE(OpenRecordedSession(session, recorder));
        ASSERT_TRUE(server.Bind());
        ASSERT_TRUE(server.Listen());
        ASSERT_TRUE(session.OpenSocket(kTcpSlot, Network::kStreamSocket, Loopback(0), 0, options));
        ASSERT_TRUE(session.Connect(kTcpSlot, server.LocalAddress()));
        accepted = ::accept(server.Handle(), nullptr, nullptr);
        ASSERT_GE(accepted, 0);
    }
    // Sends two frames of the largest payload, types 5 and 6, and queues the slot's close. The socket
    // buffers of both ends are small: most of it still waits in the session when it closes.
    void QueueMoreThanTheBuffersHoldAndClose() {
        Network::Address local;
        ASSERT_TRUE(session.GetLocalAddress(kTcpSlot, local));
        const int handle = HandleBoundTo(local);
        ASSERT_GE(handle, 0);
        const int small = 16384;
        ::setsockopt(handle, SOL_SOCKET, SO_SNDBUF, &small, sizeof(small));
        ::setsockopt(accepted, SOL_SOCKET, SO_RCVBUF, &small, sizeof(small));
        for (int32_t type : {5, 6})
            ASSERT_TRUE(session.Send(kTcpSlot, type, payload.data(), static_cast<uint32_t>(payload.size()),
                                     server.LocalAddress()));
        ASSERT_TRUE(session.CloseSocket(kTcpSlot, false));
    }
    void CloseAccepted() {
        if (accepted >= 0) ::close(accepted);
        accepted = -1;
    }

    // Before the session: what it is given outlives it.
    Recorder recorder;
    CoreTesting::ManualClock clock;
    Lud_Session session{clock};
    RawSocket server{SOCK_STREAM};
    int accepted = -1;
    const std::string payload = std::string(Network::kMaximumPayloadBytes, 'q');
};

TEST(StreamSlot, WhatWasQueuedJustBeforeACloseReachesThePeerBeforeItsEnd) {
    // With and without "don't linger" off: both close gracefully. The clock stands still: the close
    // waits for its output for as long as the peer takes to read it.
    for (const int32_t options : {0, static_cast<int32_t>(Network::OptionDontLinger)}) {
        SCOPED_TRACE(options);
        ConnectedStream stream;
        ASSERT_NO_FATAL_FAILURE(stream.Open(options));
        ASSERT_NO_FATAL_FAILURE(stream.QueueMoreThanTheBuffersHoldAndClose());
        Bytes read;
        uint8_t chunk[65536];
        ssize_t got = 0;
        while ((got = ::recv(stream.accepted, chunk, sizeof(chunk), 0)) > 0) read.insert(read.end(), chunk, chunk + got);
        EXPECT_EQ(got, 0) << "an orderly end, not a reset";
        EXPECT_TRUE(read == Join({Frame(5, stream.payload), Frame(6, stream.payload)})) << read.size() << " bytes";
    }
}

// A stream closed with output its peer does not read waits for it until the flush time is up, to the
// millisecond, and then goes.
TEST(StreamSlot, AClosedStreamWhosePeerDoesNotReadGoesWhenItsFlushTimeIsUp) {
    ConnectedStream stream;
    ASSERT_NO_FATAL_FAILURE(stream.Open(0));
    ASSERT_NO_FATAL_FAILURE(stream.QueueMoreThanTheBuffersHoldAndClose());
    ASSERT_TRUE(stream.recorder.Settle(stream.session));
    stream.clock.Advance(Network::kCloseFlushMs - 1);
    ASSERT_TRUE(stream.recorder.Settle(stream.session));
    EXPECT_EQ(stream.recorder.Count(Network::SocketClosed), 0u) << "the last millisecond of its flush";
    stream.clock.Advance(1);
    ASSERT_TRUE(stream.recorder.WaitForCount(stream.session, Network::SocketClosed, 1)) << "its end";
}

// The synchronous receive of an answer waits for whole frames up to its deadline, counted from the
// time it is given: in its last millisecond it still takes the frames coming, at the deadline it
// gives up; a cut frame fails it.
TEST(StreamSlot, ASynchronousReceiveWaitsForWholeFramesUntilItsDeadlineAndFailsOnACutOne) {
    ConnectedStream stream;
    ASSERT_NO_FATAL_FAILURE(stream.Open(0));
    const double askedAtMs = stream.clock.Now();
    stream.clock.Advance(Network::kReceiveNowDeadlineMs - 1);
    // Five bytes at a time, so that the receive waits between them.
    const Bytes answer = Join({Frame(2, "answer"), Frame(3, "then this")});
    std::thread writer([&] {
        for (std::size_t at = 0; at < answer.size(); at += 5) {
            ::send(stream.accepted, answer.data() + at, std::min<std::size_t>(5, answer.size() - at), MSG_NOSIGNAL);
            Pause(5);
        }
    });
    std::vector<Network::SocketMessage> messages;
    const bool received = stream.session.ReceiveNow(kTcpSlot, messages, askedAtMs);
    writer.join();
    ASSERT_TRUE(received);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0].GetFrameType(), 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(messages[0].GetPayload()), messages[0].GetPayloadLength()),
              "answer");
    // What did not come with the first read comes with the next, whole.
    if (messages.size() == 1) {
        ASSERT_TRUE(stream.session.ReceiveNow(kTcpSlot, messages));
    }
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].GetFrameType(), 3);

    stream.clock.Advance(1);
    std::vector<Network::SocketMessage> more;
    EXPECT_FALSE(stream.session.ReceiveNow(kTcpSlot, more, askedAtMs)) << "at its deadline, with nothing come";
    EXPECT_TRUE(more.empty());

    const Bytes cut = Join({Header(4, 30), Bytes(3, 'c')});
    ::send(stream.accepted, cut.data(), cut.size(), MSG_NOSIGNAL);
    stream.CloseAccepted();
    EXPECT_FALSE(stream.session.ReceiveNow(kTcpSlot, more));
    EXPECT_TRUE(more.empty());

    ASSERT_TRUE(stream.session.SetSocketMode(kTcpSlot, Network::kModeReadByIoThread));
    EXPECT_FALSE(stream.session.ReceiveNow(kTcpSlot, more)) << "the I/O thread reads the slot now";
}

TEST(SessionSlots, ASlotOpensOnceAndAgainRightAfterAWaitedClose) {
    Recorder recorder;
    Lud_Session session;
    ASSERT_TRUE(OpenRecordedSession(session, recorder));
    ASSERT_TRUE(session.OpenSocket(4, Network::kDatagramSocket, Loopback(0), Network::kModeReadByIoThread, 0));
    EXPECT_EQ(recorder.Count(Network::SocketOpened), 1u) << "delivered at once";
    EXPECT_FALSE(session.OpenSocket(4, Network::kDatagramSocket, Loopback(0), 0, 0));
    ASSERT_TRUE(session.CloseSocket(4, true));
    EXPECT_GE(session.GetQueue().GetCount(), 1u) << "SocketClosed is queued by the time the close returns";
    EXPECT_TRUE(session.OpenSocket(4, Network::kDatagramSocket, Loopback(0), 0, 0));
    ASSERT_TRUE(recorder.WaitForCount(session, Network::SocketClosed, 1));
    EXPECT_EQ(recorder.Of(Network::SocketClosed)[0].slot, 4);
    EXPECT_FALSE(session.CloseSocket(9, false)) << "no such slot";
}

TEST(SessionSlots, OptionsThatDoNotSuitADatagramSocketFailTheOpenOrAreSkipped) {
    Recorder recorder;
    Lud_Session session;
    ASSERT_TRUE(OpenRecordedSession(session, recorder));
    EXPECT_FALSE(session.OpenSocket(6, Network::kDatagramSocket, Loopback(0), 0, Network::OptionNoDelay));
    EXPECT_EQ(session.GetSocketCount(), 0u) << "nothing is left behind";
    EXPECT_TRUE(session.OpenSocket(6, Network::kDatagramSocket, Loopback(0), 0, Network::OptionDontLinger));
}

TEST(SessionClose, ReleasesEverySlotAndConnectionThenEndsWithSessionClosed) {
    Recorder recorder;
    Lud_Session session;
    ASSERT_TRUE(OpenRecordedSession(session, recorder));
    EXPECT_EQ(recorder.events.front().kind, Network::SessionOpened);
    ASSERT_TRUE(session.OpenSocket(4, Network::kDatagramSocket, Loopback(0), Network::kModeReadByIoThread, 0));
    ASSERT_TRUE(session.Listen(Loopback(0), 4));
    Network::Address listening;
    ASSERT_TRUE(session.GetLocalAddress(Network::kListeningSlot, listening));
    RawSocket client(SOCK_STREAM);
    ASSERT_TRUE(client.Connect(listening));
    ASSERT_TRUE(recorder.WaitForCount(session, Network::Accepted, 1));
    const std::size_t before = recorder.events.size();

    ASSERT_TRUE(session.Close());
    const std::vector<Event> closing(recorder.events.begin() + static_cast<std::ptrdiff_t>(before), recorder.events.end());
    ASSERT_EQ(closing.size(), 4u);
    EXPECT_EQ(closing[0].kind, Network::SocketClosed);
    EXPECT_EQ(closing[0].slot, 4);
    EXPECT_EQ(closing[1].kind, Network::SocketClosed);
    EXPECT_EQ(closing[1].slot, Network::kListeningSlot);
    EXPECT_EQ(closing[2].kind, Network::ConnectionClosed);
    EXPECT_TRUE(closing[2].address.SameEndpoint(client.LocalAddress()));
    EXPECT_EQ(closing[3].kind, Network::SessionClosed);
    EXPECT_TRUE(client.SeesEnd());

    EXPECT_FALSE(session.Close());
    EXPECT_EQ(recorder.events.size(), before + 4) << "a closed session delivers nothing";
    EXPECT_FALSE(session.OpenSocket(4, Network::kDatagramSocket, Loopback(0), 0, 0));
    EXPECT_FALSE(session.Send(4, 1, "x", 1, Loopback(1)));
    EXPECT_FALSE(session.Connect(4, Loopback(1)));
    EXPECT_FALSE(session.StartBroadcast(0, 1, 10, 0, "x", 1, 0));
}

TEST(BroadcastDestination, KindsKeepTheLeadingBytesOfTheLocalAddress) {
    const Network::Address local("10.1.2.3", 0);
    const struct {
        int32_t kind;
        const char* destination;
    } cases[] = {{1, "10.1.2.255"}, {2, "10.1.255.255"}, {3, "10.255.255.255"}, {0, "255.255.255.255"}, {4, "255.255.255.255"}};
    for (const auto& c : cases) {
        const Network::Address destination = Lud_Session::BroadcastDestination(local, c.kind, 3000);
        EXPECT_EQ(Network::DottedText(destination.GetIPv4()), c.destination) << "kind " << c.kind;
        EXPECT_EQ(destination.GetPort(), 3000);
    }
}

TEST(NetworkManager, StartsOnceAndDestroysOnlyItsOwnSessions) {
    Recorder recorder;
    Network::Lud_Network_Manager manager, other;
    EXPECT_TRUE(manager.Initialize());
    EXPECT_FALSE(manager.Initialize());
    Network::Lud_Session* mine = manager.CreateSession("a", "", false, recorder.Callback(), {.pollMs = 1});
    Network::Lud_Session* theirs = other.CreateSession("b", "", false, recorder.Callback(), {.pollMs = 1});
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(theirs, nullptr);
    EXPECT_FALSE(manager.DestroySession(nullptr));
    EXPECT_FALSE(manager.DestroySession(theirs));
    EXPECT_EQ(other.GetSessionCount(), 1u);
    EXPECT_TRUE(manager.DestroySession(mine));
    EXPECT_EQ(manager.GetSessionCount(), 0u);
}

TEST(NetworkManager, DestructionClosesItsSessionsInCreationOrder) {
    std::vector<std::string> closed;
    auto noting = [&closed](const char* name) {
        return [&closed, name](Network::SocketMessage& m) {
            if (m.kind == Network::SessionClosed) closed.push_back(name);
            return true;
        };
    };
    {
        Network::Lud_Network_Manager manager;
        ASSERT_NE(manager.CreateSession("first", "", false, noting("first"), {.pollMs = 1}), nullptr);
        ASSERT_NE(manager.CreateSession("second", "", false, noting("second"), {.pollMs = 1}), nullptr);
    }
    EXPECT_EQ(closed, (std::vector<std::string>{"first", "second"}));
}

TEST(SessionPassword, IsComparedWholeAndNeverByPrefix) {
    Recorder recorder;
    Lud_Session session;
    ASSERT_TRUE(session.Open("s", "secret", true, recorder.Callback(), {.pollMs = 1}));
    const auto matches = [&](const std::string& candidate) {
        return session.PasswordMatches(reinterpret_cast<const uint8_t*>(candidate.data()), candidate.size());
    };
    EXPECT_TRUE(matches("secret"));
    EXPECT_FALSE(matches("secre"));
    EXPECT_FALSE(matches("secrets"));
    EXPECT_FALSE(matches("Secret"));
    EXPECT_FALSE(matches(""));
    EXPECT_TRUE(session.HasPassword());
}

}  // namespace
