/*
 * Starts a program with a changed environment and gathers its output and exit status without ever
 * blocking for long on either. The constructor joins the child's standard output and error in one
 * pipe; ReadUntil then alternates between draining that pipe and polling for the child's end, and
 * stops on a condition, the end or a time limit. WaitForEnd and RunProgram are built on that loop.
 * Output and status move on only while a caller is inside it.
 */
#include "Wendle_ProgramProcess.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <system_error>
#include <vector>

#include "core/testing/Core_TemporaryFolder.h"

extern char** environ;

namespace ProgramTesting {
namespace {

// Drops each inherited entry whose name is in the changes, then appends those with a value, so a
// changed name never appears twice and a nullopt simply stays dropped.
std::vector<std::string> ChangedEnvironment(const EnvChanges& changes) {
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text(*entry);
        if (changes.count(text.substr(0, text.find('='))) == 0) env.push_back(text);
    }
    for (const auto& [name, value] : changes)
        if (value) env.push_back(name + "=" + *value);
    return env;
}

// Runs from its construction on the steady clock, so a change of the system time cannot stretch or
// cut a limit.
class Stopwatch {
public:
    double Seconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
    }

private:
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

}  // namespace

Process::Process(const std::filesystem::path& program, const EnvChanges& given) {
    EnvChanges changes = given;
    if (changes.count("HOME") == 0) {
        m_home = CoreTesting::MakeTemporaryFolder("vyx-program-home");
        std::filesystem::create_directory(m_home / "Documents");
        changes["HOME"] = m_home.string();
        // emplace keeps an XDG_CONFIG_HOME the caller gave, even a nullopt that removes it.
        changes.emplace("XDG_CONFIG_HOME", (m_home / ".config").string());
    }
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int signal : {SIGXFSZ, SIGHUP, SIGINT, SIGQUIT, SIGTERM}) sigaddset(&defaults, signal);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    std::vector<std::string> env = ChangedEnvironment(changes);
    std::vector<char*> envp;
    // These pointers reach into the strings of env, which must stay unchanged until the spawn is
    // done.
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string path = program.string();
    char* argv[] = {path.data(), nullptr};
    pid_t child = -1;
    const int spawned = posix_spawn(&child, path.c_str(), &actions, &attributes, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // While the parent held this end open, a read would never report the end of the pipe.
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return;
    }
    m_pid = child;
    m_readEnd = pipeEnds[0];
}

Process::~Process() {
    // The child must be gone before its home folder is removed, or it could still write there.
    Kill();
    if (m_readEnd >= 0) close(m_readEnd);
    std::error_code ignored;
    if (!m_home.empty()) std::filesystem::remove_all(m_home, ignored);
}

void Process::Kill() {
    // kill with -1 would signal every process it may reach, and the id of a child already waited
    // for may belong to another process.
    if (m_pid <= 0 || m_ended) return;
    kill(m_pid, SIGKILL);
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_ended = true;
    m_status = 128 + SIGKILL;
}

// What is written so far, waiting up to the milliseconds for the first of it.
void Process::ReadFor(int milliseconds) {
    if (m_readEnd < 0) return;
    pollfd fd{m_readEnd, POLLIN, 0};
    while (poll(&fd, 1, milliseconds) > 0) {
        char buffer[4096];
        const ssize_t got = read(m_readEnd, buffer, sizeof buffer);
        if (got <= 0) {
            close(m_readEnd);
            m_readEnd = -1;
            return;
        }
        m_output.append(buffer, static_cast<std::size_t>(got));
        // Only the first poll waits; later rounds take what is already there.
        milliseconds = 0;
    }
}

// A process that ended may leave the pipe open in a child of its own: what is left is read
// without waiting for the pipe's end.
void Process::CheckEnded() {
    int status = 0;
    if (m_pid <= 0 || m_ended || waitpid(m_pid, &status, WNOHANG) != m_pid) return;
    m_ended = true;
    // An exit with 2 gives 2; an end by SIGTERM (15) gives 143.
    m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    ReadFor(0);
}

bool Process::ReadUntil(const Enough& enough, double seconds) {
    const Stopwatch watch;
    for (;;) {
        // Tested before the end is, so output drained as the child ended still counts.
        if (enough && enough(m_output)) return true;
        if (m_ended || !Started() || watch.Seconds() > seconds) return false;
        ReadFor(50);
        // With the pipe closed ReadFor returns at once; this pause keeps the loop from spinning.
        if (m_readEnd < 0) usleep(10000);
        CheckEnded();
    }
}

bool Process::WaitForEnd(double seconds) {
    ReadUntil({}, seconds);
    return m_ended;
}

ProgramRun RunProgram(const std::filesystem::path& program, const EnvChanges& changes, double limitSeconds,
                      const Enough& enough, const Started& started) {
    ProgramRun run;
    const Stopwatch watch;
    Process process(program, changes);
    if (!process.Started()) return run;
    if (started) started(process.Pid());
    // With a limit of 60 s and the output found at 3 s, the limit becomes 5 s, leaving 2 s to wait
    // below.
    if (enough && process.ReadUntil(enough, limitSeconds))
        limitSeconds = std::min(limitSeconds, watch.Seconds() + kSettleSeconds);
    run.ended = process.WaitForEnd(std::max(0.0, limitSeconds - watch.Seconds()));
    run.seconds = watch.Seconds();
    run.status = run.ended ? process.ExitStatus() : -1;
    run.output = process.Output();
    return run;
}

// Matches do not overlap: "aa" is counted twice in "aaaa".
int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

}  // namespace ProgramTesting
