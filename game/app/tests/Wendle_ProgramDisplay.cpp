/*
 * Lets tests run a program on an X server of their own, find its windows, photograph them, compare
 * the pictures and press keys. A PrivateXServer supplies the display name an XConnection opens,
 * and the window FindWindow returns is what Capture and the key functions work on. Waits for the
 * program go through Process::ReadUntil with kHangSeconds as the limit. Failed X and PNG reads
 * come back as empty pictures, 0 or false.
 */
#include "Wendle_ProgramDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <png.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "Wendle_ProgramProcess.h"

extern char** environ;

namespace ProgramTesting {

namespace {

constexpr const char* kFontName = "-lud-box-medium-r-normal--13-120-75-75-c-80-iso10646-1";

std::optional<long> ProcessOf(Display* display, ::Window window) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    std::optional<long> pid;
    // A property that is missing or of another type still gives Success, but with no items, so the
    // count is tested too. Xlib delivers format 32 data as an array of long, even where long has
    // 64 bits, hence the cast.
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data && count == 1 && format == 32)
        pid = *reinterpret_cast<long*>(data);
    if (data) XFree(data);
    return pid;
}

// The window's title: its WM_NAME, as text of any encoding (SDL's message box gives it as UTF-8,
// which XFetchName does not read).
std::string TitleOf(Display* display, ::Window window) {
    XTextProperty property{};
    if (!XGetWMName(display, window, &property) || !property.value) return {};
    std::string title(reinterpret_cast<const char*>(property.value), property.nitems);
    XFree(property.value);
    return title;
}

// A pid of 0 or less accepts a window of any process. With a positive pid, a window that carries
// no _NET_WM_PID is turned down, because an empty optional differs from every number.
bool IsShownWindow(Display* display, ::Window window, const char* title, pid_t pid) {
    if (pid > 0 && ProcessOf(display, window) != pid) return false;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return false;
    return TitleOf(display, window) == title;
}

// Xlib's default handler ends the process on an error. A window may vanish between being listed
// and being asked about, so errors are dropped here and callers go by the return values.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

void WriteCoreFontFolder(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    std::ofstream font(folder / "box.bdf");
    // CHARS must equal the number of glyphs the loop writes: codes 32 to 126, which is 95.
    font << "STARTFONT 2.1\nFONT " << kFontName << "\nSIZE 12 75 75\nFONTBOUNDINGBOX 8 13 0 -2\n"
         << "STARTPROPERTIES 2\nFONT_ASCENT 11\nFONT_DESCENT 2\nENDPROPERTIES\n"
         << "CHARS " << (127 - 32) << "\n";
    // Every printable ASCII letter an outlined box, the space blank.
    for (int code = 32; code < 127; ++code) {
        // A glyph 8 pixels wide takes one byte, two hex digits, per row: 7E sets the six middle
        // pixels, 42 only the two sides.
        font << "STARTCHAR C" << code << "\nENCODING " << code << "\nSWIDTH 640 0\nDWIDTH 8 0\nBBX 8 13 0 -2\nBITMAP\n";
        for (int row = 0; row < 13; ++row)
            font << (code == ' ' ? "00" : row == 1 || row == 11 ? "7E" : "42") << "\n";
        font << "ENDCHAR\n";
    }
    font << "ENDFONT\n";
    // The index holds the number of fonts, then file and name; the name must match the FONT line
    // in box.bdf.
    std::ofstream(folder / "fonts.dir") << "1\nbox.bdf " << kFontName << "\n";
}

PrivateXServer::PrivateXServer(const std::vector<std::string>& arguments) {
    int ready[2];
    if (pipe(ready) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The pipe's write end becomes descriptor 3 in the child, the one -displayfd names. The server
    // picks a free display and writes its number there with a newline, once it is ready for
    // connections.
    posix_spawn_file_actions_adddup2(&actions, ready[1], 3);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {"Xvfb", "-displayfd", "3", "-screen", "0", "1280x720x24", "-nolisten", "tcp"};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const bool spawned = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // Without closing the parent's copy, a server that dies early would give no end of file, and
    // the loop below would sit out its whole limit.
    close(ready[1]);
    std::string number;
    pollfd fd{ready[0], POLLIN, 0};
    char c = 0;
    // The limit holds for each wait for a byte, not for the whole number.
    const int limit = static_cast<int>(kHangSeconds * 1000);
    while (spawned && poll(&fd, 1, limit) > 0 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    // A failed spawn leaves the pid unspecified; -1 makes End do nothing.
    if (!spawned) m_pid = -1;
    if (!number.empty()) m_name = ":" + number;
}

// Waiting after the signal reaps the child, and resetting the pid makes a second call do nothing.
void PrivateXServer::End() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

XConnection::XConnection(const std::string& name) : m_display(XOpenDisplay(name.c_str())) {
    // The handler is process-wide, so it covers other connections too.
    XSetErrorHandler(&IgnoreErrors);
}

void XConnection::Close() {
    if (m_display) XCloseDisplay(m_display);
    m_display = nullptr;
}

::Window FindWindow(Display* display, ::Window under, const char* title, pid_t pid) {
    // The search is depth first and tests a window before its children, so an outer window wins
    // over a matching one inside it.
    if (IsShownWindow(display, under, title, pid)) return under;
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, under, &root, &parent, &children, &count)) return 0;
    ::Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) found = FindWindow(display, children[i], title, pid);
    if (children) XFree(children);
    return found;
}

Picture Capture(Display* display, ::Window window) {
    XWindowAttributes attributes{};
    // XGetImage fails on a window that is not viewable, so that case returns an empty picture
    // first.
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return {};
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) return {};
    Picture picture;
    picture.width = image->width;
    picture.height = image->height;
    picture.rgb.reserve(static_cast<std::size_t>(image->width) * image->height * 3);
    // Each channel's shift and top value, so that any true-colour visual reads as 8-bit RGB.
    struct Channel {
        unsigned long mask;
        int shift = 0;
        unsigned long top = 1;
        // For a mask of 0xF800 the shift is 11 and the top 31, so a full channel gives 31 * 255 /
        // 31 = 255 and a value of 16 gives 131. A zero mask keeps the top at 1, which avoids a
        // division by zero, and reads as 0.
        explicit Channel(unsigned long m) : mask(m) {
            while (mask && !((mask >> shift) & 1)) ++shift;
            if (mask) top = mask >> shift;
        }
        uint8_t Of(unsigned long pixel) const { return static_cast<uint8_t>(((pixel & mask) >> shift) * 255 / top); }
    };
    const Channel red(image->red_mask), green(image->green_mask), blue(image->blue_mask);
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            picture.rgb.insert(picture.rgb.end(), {red.Of(pixel), green.Of(pixel), blue.Of(pixel)});
        }
    XDestroyImage(image);
    return picture;
}

Picture ReadPicture(const std::filesystem::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return {};
    // The format must be set between the two read calls: beginning fills in the file's own, and
    // PNG_IMAGE_SIZE reckons with the one set here.
    image.format = PNG_FORMAT_RGB;
    Picture picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    return picture;
}

// Gives the share of pixels whose three channels all lie within the tolerance. With a tolerance of
// 10, differences of 3, 10 and 11 make a pixel unlike; three alike out of four give 0.75. Empty or
// differently sized pictures give 0, which also keeps the division and the indexing of b in range.
double Likeness(const Picture& a, const Picture& b, int tolerance) {
    if (a.Empty() || a.width != b.width || a.height != b.height) return 0.0;
    std::size_t alike = 0;
    for (std::size_t i = 0; i < a.rgb.size(); i += 3) {
        bool near = true;
        for (std::size_t c = 0; c < 3; ++c) near = near && std::abs(int(a.rgb[i + c]) - int(b.rgb[i + c])) <= tolerance;
        alike += near ? 1 : 0;
    }
    return static_cast<double>(alike) / static_cast<double>(a.rgb.size() / 3);
}

namespace {

// The event goes straight to the window, so no keyboard focus is needed. XSync returns only after
// the server has handled the request, which keeps a press ahead of its release.
void SendKey(Display* display, ::Window window, KeySym key, int type) {
    XKeyEvent event{};
    event.display = display;
    event.window = window;
    event.root = DefaultRootWindow(display);
    event.same_screen = True;
    event.keycode = XKeysymToKeycode(display, key);
    event.type = type;
    XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask,
               reinterpret_cast<XEvent*>(&event));
    XSync(display, False);
}

}  // namespace

void Tap(Display* display, ::Window window, KeySym key) {
    SendKey(display, window, key, KeyPress);
    SendKey(display, window, key, KeyRelease);
}

bool WaitUntil(Process& program, const std::function<bool()>& shown) {
    // The program's output is passed over here; shown alone decides.
    return program.ReadUntil([&](const std::string&) { return shown(); }, kHangSeconds);
}

// Unlike Tap, keeps the key down until taken holds, for a program that might miss a short press.
// The release is sent even when the wait fails, so no key stays down for later steps.
bool HoldUntil(Display* display, ::Window window, KeySym key, Process& program, const std::function<bool()>& taken) {
    SendKey(display, window, key, KeyPress);
    const bool held = WaitUntil(program, taken);
    SendKey(display, window, key, KeyRelease);
    return held;
}

}  // namespace ProgramTesting
