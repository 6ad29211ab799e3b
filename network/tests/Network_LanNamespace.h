// The network tests that need the real discovery port, broadcasts or a second process run inside a
// network namespace of their own: the test program re-runs itself under `unshare` with only the
// loopback up, so nothing it sends can leave 127.0.0.0/8 and every test has port 3000 to itself.
// Where no namespace can be made the tests skip with the reason; under CI=true the program fails
// with it instead, so that CI cannot pass with these tests unrun.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace NetTest {

// Empty inside a working namespace; otherwise why the tests cannot run.
const std::string& LanSkipReason();

// The base of every test that needs the namespace.
class LanTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!LanSkipReason().empty()) GTEST_SKIP() << LanSkipReason();
    }
};

// Runs this test program again as a peer process (its `--lan-peer` mode) with the arguments; the
// peer's standard input takes commands, its standard output is collected. The peer shares the
// namespace.
class PeerProcess {
public:
    explicit PeerProcess(const std::vector<std::string>& arguments);
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    // Waits for the peer to end (killing it at the limit, which only catches a hang); its exit
    // status, -1 when killed.
    int Wait(int timeoutMs = 120000);
    // Everything the peer printed so far.
    const std::string& Output();
    // Writes one command line to the peer.
    void Send(const std::string& line);
    // Whether a whole line of what the peer printed so far equals `line` (reads what is there).
    bool HasLine(const std::string& line);
    // The first whole line that starts with `prefix`, when there is one.
    bool FindLine(const std::string& prefix, std::string& line);
    std::size_t CountLines(const std::string& line);

private:
    void ReadAvailable(int timeoutMs);
    std::vector<std::string> Lines();

    int m_pid = -1;
    int m_input = -1;
    int m_output = -1;
    int m_status = -1;
    std::string m_text;
};

// The peer roles, in the test program's own `--lan-peer <role> ...` mode; returns the exit status.
using PeerRole = int (*)(const std::vector<std::string>& arguments);
void RegisterPeerRole(const char* name, PeerRole role);

}  // namespace NetTest
