/*
 * Re-runs the calling program under unshare and uses an environment variable to tell the second
 * run that it is already inside. The first run tries the namespace out with a harmless command,
 * then replaces itself through execvp, so control comes back to the caller just when that failed.
 * The second run finds the variable and raises the loopback instead of starting another program.
 * An empty result means success; other text is the reason for the failure.
 */
#include "network/tests/Network_Namespace.h"

#include <fcntl.h>
#include <linux/limits.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace NetTest {

namespace {

// Set in the program that runs inside the namespace.
constexpr const char* kInsideVariable = "LUD_NET_NAMESPACE";

// Runs a program and waits for it; its exit status, -1 when it could not run.
int RunAndWait(std::vector<std::string> arguments) {
    std::vector<char*> argv = Pointers(arguments);
    pid_t pid = -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The probe's output is dropped, so a refused namespace does not clutter the test's own
    // output.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    // A child ended by a signal has no exit status and counts as not run.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

std::vector<std::string> UnshareCommand() { return {"unshare", "--user", "--map-root-user", "--net", "--"}; }

bool BringLoopbackUp() {
    const int handle = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (handle < 0) return false;
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool up = ::ioctl(handle, SIOCGIFFLAGS, &request) == 0;
    // The flags read above are kept and IFF_UP is added, because SIOCSIFFLAGS writes the whole
    // set.
    request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
    up = up && ::ioctl(handle, SIOCSIFFLAGS, &request) == 0;
    ::close(handle);
    return up;
}

}  // namespace

std::vector<char*> Pointers(std::vector<std::string>& arguments) {
    std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    return pointers;
}

std::string SelfPath() {
    char path[PATH_MAX] = {};
    // readlink adds no terminating null, so the string is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

std::string EnterNetworkNamespace(int argc, char** argv) {
    if (std::getenv(kInsideVariable)) {
        if (!BringLoopbackUp()) return "the loopback of the network namespace cannot be brought up";
        return std::string();
    }
    std::vector<std::string> probe = UnshareCommand();
    probe.push_back("true");
    // Tried in a child first: once execvp has replaced this process, a failing unshare could no
    // longer be reported to the caller.
    if (RunAndWait(probe) == 0) {
        std::vector<std::string> command = UnshareCommand();
        command.push_back(SelfPath());
        for (int i = 1; i < argc; ++i) command.push_back(argv[i]);
        // Set before the exec so that the new program inherits it, and taken back below if execvp
        // returns.
        setenv(kInsideVariable, "1", 1);
        std::vector<char*> pointers = Pointers(command);
        execvp(pointers[0], pointers.data());
        unsetenv(kInsideVariable);
    }
    return "no network namespace can be made here (unshare --user --map-root-user --net failed)";
}

}  // namespace NetTest
