#pragma once
// The program `game` as the program tests run it: a process of its own with the environment of the
// case, whose standard output and error are read together while it runs.

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace ProgramTesting {

// The present environment with some variables set or (nullopt) removed.
using EnvChanges = std::map<std::string, std::optional<std::string>>;
using Enough = std::function<bool(const std::string& output)>;

class Process {
public:
    // Started as a shell in a terminal starts it: a signal the test runner ignores (SIGXFSZ, or
    // SIGHUP and SIGINT under nohup or in the background) has its default action again. Unless the
    // changes set HOME, it gets a home folder of its own (an empty Documents folder, no desktop
    // configuration), so that no test reads or writes the progress file of whoever runs it; the
    // folder goes with the Process.
    Process(const std::filesystem::path& program, const EnvChanges& changes);
    // Kills the process when it still runs.
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool Started() const { return m_pid > 0; }
    // The home folder made for it (empty when the changes set HOME).
    const std::filesystem::path& Home() const { return m_home; }
    pid_t Pid() const { return m_pid; }
    const std::string& Output() const { return m_output; }
    bool Ended() const { return m_ended; }
    // The exit status, or 128 + the signal that ended it.
    int ExitStatus() const { return m_status; }

    // Reads what it writes until enough holds of the output, it ends or the seconds are up; true
    // when enough held.
    bool ReadUntil(const Enough& enough, double seconds);
    // Reads until it ends or the seconds are up; true when it ended by itself.
    bool WaitForEnd(double seconds);
    void Kill();

private:
    void ReadFor(int milliseconds);
    void CheckEnded();

    std::filesystem::path m_home;
    pid_t m_pid = -1;
    int m_readEnd = -1;
    std::string m_output;
    bool m_ended = false;
    int m_status = -1;
};

// What a run of the program did within its time.
struct ProgramRun {
    bool ended = false;  // false: still running at the limit (then killed)
    int status = -1;     // exit status when it ended by itself
    double seconds = 0.0;
    std::string output;  // standard output and error together
};

// Once the output holds what a run waits for, the program is watched this much longer, then ended.
constexpr double kSettleSeconds = 2.0;

// Called with the child's id as soon as it was started (a test sets the child's limits there).
using Started = std::function<void(pid_t child)>;

// Runs the program until it ends or the limit is up.
ProgramRun RunProgram(const std::filesystem::path& program, const EnvChanges& changes, double limitSeconds,
                      const Enough& enough = {}, const Started& started = {});

int Count(const std::string& text, const std::string& part);

}  // namespace ProgramTesting
