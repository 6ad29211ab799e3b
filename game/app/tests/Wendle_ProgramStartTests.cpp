// The program `game` started as a player or packager would, in set-ups where it cannot run: each
// must end soon with a non-zero status and a report that says why, never run on with nothing to see;
// the report reaches standard error also when a box shows it. A damaged picture does not stop it:
// the file is named on standard error.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Wendle_ProgramDisplay.h"
#include "Wendle_ProgramProcess.h"
#include "core/testing/Core_TemporaryFolder.h"

#include <X11/keysym.h>

namespace fs = std::filesystem;

namespace {

using ProgramTesting::Count;
using ProgramTesting::EnvChanges;
using ProgramTesting::ProgramRun;
using ProgramTesting::RunProgram;

// A display number with no X server, as the display itself answers: a connection to it fails. A
// missing socket file is not enough: a server with a /tmp of its own listens on its abstract socket
// alone.
std::string DeadDisplay() {
    for (int n = 97; n < 400; ++n) {
        // In two steps: g++ 12 takes ":" + std::to_string(n), inlined, for an overlapping copy (-Wrestrict).
        std::string name = ":";
        name += std::to_string(n);
        if (!ProgramTesting::XConnection(name).Get()) return name;
    }
    return ":399";
}

bool HasDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

// The running case's name as one file name (a parameterised case's name holds a slash).
std::string TestName() {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    return name;
}

// A folder of its own beside the build's programs, with the program linked into it (a copy where
// a link cannot be made): the program finds its Resources folder beside itself.
class ProgramFolder {
public:
    ProgramFolder() {
        const fs::path built(LUD_GAME_PROGRAM);
        m_folder = built.parent_path().parent_path() /
                   ("program-start-" + std::to_string(getpid()) + "-" + TestName());
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        Link(built, Program());
    }
    ~ProgramFolder() { fs::remove_all(m_folder); }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    fs::path Program() const { return m_folder / "game"; }
    fs::path Resources() const { return m_folder / "Resources"; }

    // The build's Resources folder, every file linked, so that a few can be replaced here alone.
    void LinkResources() const {
        const fs::path from = fs::path(LUD_GAME_PROGRAM).parent_path() / "Resources";
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from)) {
            const fs::path to = Resources() / fs::relative(entry.path(), from);
            if (entry.is_directory()) fs::create_directories(to);
            else Link(entry.path(), to);
        }
    }

    // Replaces one linked file with bytes of its own.
    void Replace(const fs::path& relative, const std::string& bytes) const {
        const fs::path file = Resources() / relative;
        fs::remove(file);
        std::ofstream(file, std::ios::binary) << bytes;
    }

private:
    static void Link(const fs::path& from, const fs::path& to) {
        std::error_code error;
        fs::create_hard_link(from, to, error);
        if (error) fs::copy_file(from, to);
    }

    fs::path m_folder;
};

// What "ends at once" allows: a bound that only catches a program that runs on.
constexpr double kLimitSeconds = ProgramTesting::kHangSeconds;

// Only the drivers whose display the environment names are tried, each once: with none named the
// program's report is the first line a user reads, and a driver tried prints its complaint at
// most once.
TEST(ProgramStart, WithoutADisplayItEndsAndNamesTheDisplay) {
    const std::string dead = DeadDisplay();
    const std::string complaint = "XDG_RUNTIME_DIR is invalid or not set";
    const struct {
        const char* what;
        EnvChanges env;
        std::string named;
        bool reportFirst;  // else a library's complaint for the one driver tried may come first
    } cases[] = {
        {"no display at all",
         {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt},
          {"XDG_RUNTIME_DIR", std::nullopt}},
         "No display could be opened (neither DISPLAY nor WAYLAND_DISPLAY is set)\n", true},
        {"a display with no server",
         {{"DISPLAY", dead}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt},
          {"XDG_RUNTIME_DIR", std::nullopt}},
         "No display could be opened (DISPLAY is \"" + dead + "\"; WAYLAND_DISPLAY is not set): x11 not available\n",
         true},
        {"a display driver named that is not there",
         {{"DISPLAY", dead}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", "x11"}},
         "No display could be opened (DISPLAY is \"" + dead + "\"; WAYLAND_DISPLAY is not set): x11 not available\n",
         true},
        {"a Wayland display that cannot be reached",
         {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", "wayland-none"}, {"SDL_VIDEODRIVER", std::nullopt},
          {"XDG_RUNTIME_DIR", std::nullopt}},
         "No display could be opened (DISPLAY is not set; WAYLAND_DISPLAY is \"wayland-none\"): wayland not available\n",
         false},
    };
    for (const auto& c : cases) {
        const ProgramRun run = RunProgram(LUD_GAME_PROGRAM, c.env, kLimitSeconds);
        ASSERT_TRUE(run.ended) << c.what << ": still running after " << kLimitSeconds << " s\n" << run.output;
        EXPECT_NE(run.status, 0) << c.what;
        EXPECT_EQ(Count(run.output, c.named), 1) << c.what << "\n" << run.output;
        const std::string report = "Error: The \"SDL_InitSubSystem\" function failed with error 0: " + c.named;
        const std::size_t at = run.output.find(report);
        EXPECT_NE(at, std::string::npos) << c.what << "\n" << run.output;
        if (c.reportFirst) {
            EXPECT_EQ(at, 0u) << c.what << ": not the first line\n" << run.output;
        }
        EXPECT_LE(Count(run.output, complaint), 1) << c.what << "\n" << run.output;
        // The window's own failure is the report, not a later one on no window.
        EXPECT_EQ(run.output.find("SDL_GL_CreateContext"), std::string::npos) << run.output;
    }
}

// A driver that shows nothing is the user's to choose: named, it is taken and the program runs.
TEST(ProgramStart, AnOffscreenDriverNamedByTheUserIsTaken) {
    const ProgramRun run = RunProgram(LUD_GAME_PROGRAM, {{"SDL_VIDEODRIVER", "offscreen"}}, 3.0);
    EXPECT_FALSE(run.ended) << "status " << run.status << "\n" << run.output;
    EXPECT_EQ(run.output.find("No display could be opened"), std::string::npos) << run.output;
}

TEST(ProgramStart, WithoutItsResourcesFolderItEndsAndNamesTheFolder) {
    const struct {
        const char* what;
        bool fileInItsPlace;
        const char* reason;
        int status;
    } cases[] = {
        {"no Resources folder", false, "No such file or directory", ENOENT},
        {"a file in its place", true, "Not a directory", ENOTDIR},
    };
    for (const auto& c : cases) {
        ProgramFolder folder;
        if (c.fileInItsPlace) std::ofstream(folder.Resources()) << "not a folder";
        // Without a display the report goes to standard error instead of a box that waits for a click.
        const ProgramRun run =
            RunProgram(folder.Program(), {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}}, kLimitSeconds);
        ASSERT_TRUE(run.ended) << c.what << ": still running\n" << run.output;
        EXPECT_LT(run.seconds, kLimitSeconds);
        EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.output;
        const std::string named = "No Resources folder beside the program at \"" + folder.Resources().string() +
                                  "\" (" + c.reason + ")";
        EXPECT_EQ(Count(run.output, named), 1) << c.what << "\n" << run.output;
    }
}

// Under a file-size limit (ulimit -f) below the size of the progress file, the save at the exit fails
// and says why, where the limit's signal would end the program in the middle of it (status 153,
// nothing said, a temporary file of the limit's size left): the previous file stays whole and no
// temporary file is left. The file found at the start holds a value the game refuses, so the start
// tells of it (the program is up) and the exit keeps it as a copy, which is within the limit.
TEST(ProgramStart, UnderAFileSizeLimitTheSaveAtTheExitFailsAndSaysSo) {
    if (!HasDisplay()) GTEST_SKIP() << "needs a display (the test suite runs under Xvfb)";
    const CoreTesting::TemporaryFolder folder("program-limit");
    const fs::path& home = folder.Path();
    fs::create_directories(home / "Documents");
    const std::string path = (home / "Documents" / "Vyx_save.txt").string();
    const std::string previous = "9\r\n5\r\n";
    std::ofstream(path, std::ios::binary) << previous;
    constexpr rlim_t kLimitBytes = 64;  // the written file has 30 lines, more than twice that
    bool stopped = false;
    pid_t game = -1;
    const ProgramRun run = RunProgram(
        LUD_GAME_PROGRAM, {{"HOME", home.string()}, {"XDG_CONFIG_HOME", (home / ".config").string()}},
        ProgramTesting::kHangSeconds,
        [&](const std::string& output) {
            // Up and running: the window's close as a user asks for it (SIGTERM is taken as a quit).
            if (!stopped && output.find(" could not be read whole") != std::string::npos) {
                stopped = true;
                kill(game, SIGTERM);
            }
            return false;
        },
        [&](pid_t child) {
            game = child;
            const rlimit limit{kLimitBytes, kLimitBytes};
            EXPECT_EQ(prlimit(child, RLIMIT_FSIZE, &limit, nullptr), 0) << std::strerror(errno);
        });
    ASSERT_TRUE(stopped) << "the start never told of the file\n" << run.output;
    ASSERT_TRUE(run.ended) << "still running after the quit\n" << run.output;
    EXPECT_NE(run.status, 128 + SIGXFSZ) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Count(run.output, "Vyx: the progress could not be saved to " + path + " (cannot write " + path +
                                    ": the file is larger than this process may write); the file there is left as "
                                    "it was\n"),
              1)
        << run.output;
    std::vector<std::string> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(home / "Documents"))
        entries.push_back(entry.path().filename());
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"Vyx_save.txt", "Vyx_save.txt.unreadable"}))
        << "no temporary file is left";
    std::ifstream kept(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), previous);
}

// With a display the report reaches standard error too, before its box, and the box waits for its
// button; where no box can be shown the program ends at once. Which box a desktop shows depends on
// what it has: SDL draws its own where the X server has core fonts, and otherwise asks the desktop's
// dialog program (zenity). Each case has an X server of its own, with a font of the test's own or
// none, and a PATH with a stand-in zenity or none.
struct BoxCase {
    const char* name;
    bool fonts;
    bool zenity;
};

void PrintTo(const BoxCase& c, std::ostream* out) { *out << c.name; }

class ProgramStartBox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(ProgramStartBox, TheReportReachesStandardErrorBeforeItsBox) {
    const BoxCase& c = GetParam();
    ProgramFolder folder;
    const fs::path fonts = folder.Program().parent_path() / "fonts";
    ProgramTesting::WriteCoreFontFolder(fonts);
    const ProgramTesting::PrivateXServer server({"-fp", c.fonts ? fonts.string() : "built-ins"});
    ASSERT_FALSE(server.Name().empty()) << "no X server of the test's own could be started (Xvfb)";

    const fs::path dialogs = folder.Program().parent_path() / "dialogs";
    const fs::path pressed = dialogs / "pressed";
    fs::create_directories(dialogs);
    if (c.zenity) {
        std::ofstream(dialogs / "zenity") << "#!/bin/sh\n"
                                             "echo '[zenity is asked]' >&2\n"
                                             "i=0\n"
                                             "while [ ! -e '" << pressed.string() << "' ] && [ $i -lt 1200 ]; do\n"
                                             "  sleep 0.05; i=$((i + 1))\n"
                                             "done\n"
                                             "echo OK\n";
        fs::permissions(dialogs / "zenity", fs::perms::owner_all);
    }
    // The stand-in's sleep comes from the system's folders, which hold no zenity of theirs first.
    const std::string path = c.zenity ? dialogs.string() + ":/usr/bin:/bin" : dialogs.string();
    ProgramTesting::Process program(folder.Program(), {{"DISPLAY", server.Name()},
                                                       {"WAYLAND_DISPLAY", std::nullopt},
                                                       {"PATH", path},
                                                       {"LC_ALL", "C.UTF-8"}});
    ASSERT_TRUE(program.Started());
    const std::string report = "Error: The \"stat\" function failed with error 2: No Resources folder beside the "
                               "program at \"" + folder.Resources().string() +
                               "\" (No such file or directory)\nEnclosing Function: CreateGame\n"
                               "File: Wendle_CreateGame\nLine: ";
    const std::string asked = "[zenity is asked]";
    ASSERT_TRUE(program.ReadUntil([&](const std::string& output) { return Count(output, report) > 0; },
                                  ProgramTesting::kHangSeconds))
        << "no report\n" << program.Output();
    EXPECT_EQ(program.Output().rfind(report, 0), 0u) << "the report is the first line\n" << program.Output();

    ProgramTesting::XConnection x(server.Name());
    ASSERT_NE(x.Get(), nullptr) << "cannot open " << server.Name();
    ::Window box = 0;
    const bool found = program.ReadUntil(
        [&](const std::string& output) {
            box = ProgramTesting::FindWindow(x.Get(), DefaultRootWindow(x.Get()), "Error");
            return box != 0 || Count(output, asked) > 0;
        },
        ProgramTesting::kHangSeconds);
    if (c.fonts) {
        ASSERT_NE(box, 0u) << "SDL's own box was not shown\n" << program.Output();
        EXPECT_EQ(Count(program.Output(), asked), 0) << program.Output();
        EXPECT_FALSE(program.ReadUntil({}, 1.0)) << "the box waits for its button\n" << program.Output();
        // SDL's box reads each key event from its own loop, and closes as Return is let go.
        ProgramTesting::Tap(x.Get(), box, XK_Return);
        EXPECT_TRUE(ProgramTesting::WaitUntil(program, [&] {
            return ProgramTesting::FindWindow(x.Get(), DefaultRootWindow(x.Get()), "Error") == 0;
        })) << "the box stayed\n" << program.Output();
    } else if (c.zenity) {
        ASSERT_TRUE(found) << "zenity was not asked\n" << program.Output();
        EXPECT_LT(program.Output().find(report), program.Output().find(asked));
        EXPECT_FALSE(program.ReadUntil({}, 1.0)) << "the box waits for its button\n" << program.Output();
        std::ofstream(pressed) << "";
    } else {
        EXPECT_FALSE(found) << "no box can be shown\n" << program.Output();
    }
    ASSERT_TRUE(program.WaitForEnd(kLimitSeconds)) << program.Output();
    EXPECT_EQ(program.ExitStatus(), ENOENT);
    EXPECT_EQ(Count(program.Output(), report), 1) << program.Output();
}

INSTANTIATE_TEST_SUITE_P(Desktops, ProgramStartBox,
                         ::testing::Values(BoxCase{"FontsAndZenity", true, true}, BoxCase{"FontsOnly", true, false},
                                           BoxCase{"ZenityOnly", false, true}, BoxCase{"Neither", false, false}),
                         [](const ::testing::TestParamInfo<BoxCase>& info) { return info.param.name; });

// A picture of the first screen damaged: the program runs on with its fallback and names the file
// once, with the reason, and nothing else about it reaches standard error (no decoder's line of its
// own). How often one file is named is the notice's own test.
TEST(ProgramStart, AnUnreadablePictureIsNamedAndTheProgramRunsOn) {
    if (!HasDisplay()) GTEST_SKIP() << "needs a display (the test suite runs under Xvfb)";
    const fs::path built = fs::path(LUD_GAME_PROGRAM).parent_path() / "Resources";
    std::ifstream whole(built / "Animations" / "BGChooseJump.png", std::ios::binary);
    std::string first(100, '\0');
    ASSERT_TRUE(whole.read(first.data(), static_cast<std::streamsize>(first.size()))) << "no BGChooseJump.png to cut";
    const struct {
        const char* what;
        fs::path picture;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"a signature and then nothing a decoder can use", fs::path("Animations") / "Corvath.png",
         "\x89PNG\r\n\x1a\n and then nothing a decoder can use", "it is a damaged PNG picture: its header cannot be read"},
        {"cut to its first 100 bytes, inside its pixels", fs::path("Animations") / "BGChooseJump.png", first,
         "it is a damaged PNG picture: the file ends before its picture does"},
    };
    for (const auto& c : cases) {
        ProgramFolder folder;
        folder.LinkResources();
        folder.Replace(c.picture, c.bytes);
        const std::string named = "Cannot read the picture \"" + (folder.Resources() / c.picture).string() + "\": ";
        const ProgramRun run = RunProgram(folder.Program(), {}, 60.0,
                                          [&](const std::string& output) { return Count(output, named) > 0; });
        EXPECT_FALSE(run.ended) << c.what << ": status " << run.status << "\n" << run.output;
        EXPECT_EQ(Count(run.output, named + c.why + "\n"), 1) << c.what << "\n" << run.output;
        EXPECT_EQ(Count(run.output, "Cannot read"), 1) << c.what << ": nothing else is named\n" << run.output;
        EXPECT_EQ(Count(run.output, "libpng"), 0) << c.what << ": the decoder's words are the notice's reason\n"
                                                  << run.output;
        EXPECT_EQ(Count(run.output, "IDAT"), 0) << c.what << "\n" << run.output;
    }
}

}  // namespace
