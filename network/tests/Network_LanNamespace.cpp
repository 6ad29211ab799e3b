// The main of the namespace tests: outside a namespace it re-runs the program under `unshare`; inside
// it brings the loopback up and runs the tests, or a peer role when asked for one. Where no namespace
// can be made the tests skip, except under CI=true, where the program fails with the reason.
#include "network/tests/Network_LanNamespace.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "core/Core_Runtime.h"
#include "network/tests/Network_Namespace.h"

extern char** environ;

namespace NetTest {

namespace {

constexpr const char* kPeerFlag = "--lan-peer";

std::string g_skipReason;

// The map is a static inside the function because roles register themselves from static
// initialisers in other source files, whose order is not fixed. It is built on the first call,
// whichever initialiser comes first.
std::map<std::string, PeerRole>& Roles() {
    static std::map<std::string, PeerRole> roles;
    return roles;
}

}  // namespace

const std::string& LanSkipReason() { return g_skipReason; }

void RegisterPeerRole(const char* name, PeerRole role) { Roles()[name] = role; }

// The child's command line is this program, the flag, then the arguments, so the first argument is
// the role name that main looks up in argv[2]. When a pipe or the spawn fails, m_pid stays -1 and
// Wait returns -1 at once.
PeerProcess::PeerProcess(const std::vector<std::string>& arguments) {
    std::vector<std::string> all = {SelfPath(), kPeerFlag};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv = Pointers(all);
    int output[2], input[2];
    // Close-on-exec keeps the raw pipe ends out of spawned peers; the dup2 copies below lose the
    // flag and survive as standard input and output. A peer that inherited the write end of its
    // own input would not see it end when this side closes it.
    if (::pipe2(output, O_CLOEXEC) != 0) return;
    if (::pipe2(input, O_CLOEXEC) != 0) {
        ::close(output[0]);
        ::close(output[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) m_pid = pid;
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    ::close(input[0]);
    // The child's ends are closed on this side by now. With output[1] still open here, reading
    // would not reach end of file after the peer has gone.
    m_output = output[0];
    m_input = input[1];
}

PeerProcess::~PeerProcess() {
    if (m_input != -1) ::close(m_input);
    m_input = -1;
    if (m_pid > 0) Wait(2000);
    if (m_output != -1) ::close(m_output);
}

void PeerProcess::Send(const std::string& line) {
    if (m_input == -1) return;
    const std::string text = line + "\n";
    ssize_t written = ::write(m_input, text.data(), text.size());
    (void)written;
}

// Splits the whole text from its start on each call. An unfinished last line is left out until its
// newline arrives: "a\nb" gives just "a".
std::vector<std::string> PeerProcess::Lines() {
    Output();
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = m_text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(m_text.substr(start, end - start));
    return lines;
}

bool PeerProcess::HasLine(const std::string& line) { return CountLines(line) != 0; }

std::size_t PeerProcess::CountLines(const std::string& line) {
    std::size_t count = 0;
    for (const std::string& each : Lines()) count += each == line ? 1 : 0;
    return count;
}

bool PeerProcess::FindLine(const std::string& prefix, std::string& line) {
    for (const std::string& each : Lines()) {
        if (each.compare(0, prefix.size(), prefix) != 0) continue;
        line = each;
        return true;
    }
    return false;
}

// A timeout or a failed poll leaves everything as it was. A hang-up also makes poll return 1; the
// read then gets 0 and the descriptor is closed for good.
void PeerProcess::ReadAvailable(int timeoutMs) {
    if (m_output == -1) return;
    pollfd readable{m_output, POLLIN, 0};
    if (::poll(&readable, 1, timeoutMs) != 1) return;
    char chunk[4096];
    const ssize_t got = ::read(m_output, chunk, sizeof(chunk));
    if (got > 0) {
        m_text.append(chunk, static_cast<std::size_t>(got));
    } else {
        ::close(m_output);
        m_output = -1;
    }
}

const std::string& PeerProcess::Output() {
    while (m_output != -1) {
        const std::size_t before = m_text.size();
        ReadAvailable(0);
        if (m_text.size() == before) break;
    }
    return m_text;
}

int PeerProcess::Wait(int timeoutMs) {
    if (m_pid <= 0) return m_status;
    // A peer whose input ends stops by itself.
    if (m_input != -1) ::close(m_input);
    m_input = -1;
    const double start = Core::GetTime();
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(m_pid, &status, WNOHANG);
        // With WNOHANG waitpid returns 0 while the peer runs. A peer ended by a signal has no exit
        // status and yields -1.
        if (done == m_pid) {
            m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            break;
        }
        if (Core::GetTime() - start >= timeoutMs) {
            ::kill(m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
            m_status = -1;
            break;
        }
        // Draining the pipe while waiting matters: a peer blocked on a full pipe could not exit
        // and would be killed at the limit.
        ReadAvailable(5);
    }
    m_pid = -1;
    Output();
    return m_status;
}

}  // namespace NetTest

int main(int argc, char** argv) {
    using namespace NetTest;
    // Checked before the namespace and GoogleTest set-up, since a peer already shares its parent's
    // namespace and runs no tests.
    if (argc >= 3 && std::strcmp(argv[1], kPeerFlag) == 0) {
        const auto role = Roles().find(argv[2]);
        if (role == Roles().end()) return 2;
        return role->second(std::vector<std::string>(argv + 3, argv + argc));
    }
    bool listing = false;
    // Compares 18 characters, the length of the flag, so a form with a value after it matches too.
    // Listing needs no namespace, and its empty skip reason also passes the CI check below.
    for (int i = 1; i < argc; ++i) listing = listing || std::strncmp(argv[i], "--gtest_list_tests", 18) == 0;
    if (!listing) g_skipReason = EnterNetworkNamespace(argc, argv);
    // CI must never pass with these tests unrun.
    const char* ci = std::getenv("CI");
    if (!g_skipReason.empty() && ci && std::strcmp(ci, "true") == 0) {
        std::fprintf(stderr, "CI=true, and the LAN tests cannot run: %s\n", g_skipReason.c_str());
        return 1;
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
