#include "platform/PAL_Error.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace PAL
{
namespace
{
struct ErrorContext
{
    Core::String api;
    Core::String function;
    Core::String file;
    int32_t line = 0;
};

ErrorContext& Context()
{
    static ErrorContext context;
    return context;
}

struct LastError
{
    int32_t code = 0;
    Core::String text;
};

LastError& Last()
{
    static LastError last;
    return last;
}

MessageBoxHook g_Hook = nullptr;

bool IsSet(const char* variable)
{
    const char* value = std::getenv(variable);
    return value && *value;
}

// Whether a compositor listens on the Wayland socket the environment names (a name under
// XDG_RUNTIME_DIR, or a path of its own).
bool WaylandAnswers()
{
    const char* name = std::getenv("WAYLAND_DISPLAY");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!name || !*name || (name[0] != '/' && (!runtime || !*runtime)))
        return false;
    const std::string path = name[0] == '/' ? std::string(name) : std::string(runtime) + "/" + name;
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool answered = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return answered;
}

bool XServerAnswers()
{
    if (!IsSet("DISPLAY"))
        return false;
    Display* display = XOpenDisplay(nullptr);
    if (display)
        XCloseDisplay(display);
    return display != nullptr;
}

// Shows the box, or the tests' stand-in for it, and sets the index of the button chosen; false
// when it could not be shown.
bool ShowBox(const char* caption, const char* text, int32_t iconKind, const int32_t* buttons, int32_t count,
             int32_t& chosen)
{
    if (g_Hook)
    {
        chosen = g_Hook(caption, text, iconKind, buttons, count);
        return true;
    }
    // Where no display answers, SDL still starts the desktop's dialog program (zenity), which
    // prints its own complaint for want of one: it is not asked at all.
    if (!XServerAnswers() && !WaylandAnswers())
        return false;

    static const char* const kNames[] = {"Abort", "Cancel", "Continue", "Ignore", "No", "OK", "Retry", "Try Again", "Yes"};
    auto nameOf = [](int32_t flag) -> const char* {
        switch (flag)
        {
        case MB_Abort: return kNames[0];
        case MB_Cancel: return kNames[1];
        case MB_Continue: return kNames[2];
        case MB_Ignore: return kNames[3];
        case MB_No: return kNames[4];
        case MB_Retry: return kNames[6];
        case MB_TryAgain: return kNames[7];
        case MB_Yes: return kNames[8];
        default: return kNames[5];
        }
    };

    SDL_MessageBoxButtonData data[3] = {};
    for (int32_t i = 0; i < count; ++i)
    {
        data[i].buttonid = i;
        data[i].text = nameOf(buttons[i]);
    }
    data[0].flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    SDL_MessageBoxData box = {};
    box.flags = iconKind == 3 ? SDL_MESSAGEBOX_ERROR
              : iconKind == 2 ? SDL_MESSAGEBOX_WARNING
              : iconKind == 1 || iconKind == 4 ? SDL_MESSAGEBOX_INFORMATION
                                              : 0;
    box.title = caption;
    box.message = text;
    box.numbuttons = count;
    box.buttons = data;
    int shown = -1;
    // SDL takes a dialog program that ended without naming a button (one that could not show
    // itself) for an answer of no button: that box was not shown, and its text would be lost.
    if (SDL_ShowMessageBox(&box, &shown) != 0 || shown < 0)
        return false;
    chosen = shown;
    return true;
}

void WriteToStderr(const char* caption, const char* text)
{
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);
}

// The report goes to standard error before the box, so that it is kept where the program was
// started from (a terminal, a log) also when the box is shown and closed.
[[noreturn]] void Report(int32_t code, const char* text)
{
    const ErrorContext& c = Context();
    const Core::String report =
        FormatFailureReport(c.api.c_str(), code, text, c.function.c_str(), c.file.c_str(), c.line);
    WriteToStderr("Error", report.c_str());
    const int32_t ok = MB_OK;
    int32_t chosen = 0;
    ShowBox("Error", report.c_str(), 3, &ok, 1, chosen);
    std::exit(ExitStatusFor(code));
}
} // namespace

void SetErrorContext(const char* api, const char* function, int32_t line, const char* file)
{
    ErrorContext& c = Context();
    c.api = api ? api : "";
    c.function = function ? function : "";
    c.file = file ? file : "";
    c.line = line + 1;
    SetLastError(0);
}

void SetLastError(int32_t code, const Core::String& text)
{
    Last().code = code;
    Last().text = text;
}

int32_t GetLastError()
{
    return Last().code;
}

Core::String GetLastErrorText()
{
    const LastError& last = Last();
    if (!last.text.empty() || last.code == 0)
        return last.text;
    return Core::String(std::strerror(last.code));
}

Core::String GetPlatformErrorText()
{
    const char* text = SDL_GetError();
    return Core::String(text ? text : "");
}

void CheckLastError(bool failed)
{
    if (!failed || GetLastError() == 0)
        return;
    Report(GetLastError(), GetLastErrorText().c_str());
}

void ReportFailure()
{
    Report(GetLastError(), GetLastErrorText().c_str());
}

void ReportFailure(const Core::String& platformText)
{
    Report(GetLastError(), platformText.c_str());
}

Core::String FormatFailureReport(const char* api, int32_t code, const char* text, const char* function,
                                 const char* file, int32_t line)
{
    const char* const format = "The \"%s\" function failed with error %d: %s\nEnclosing Function: %s\nFile: %s\nLine: %d";
    const int needed = std::snprintf(nullptr, 0, format, api, code, text, function, file, line);
    if (needed <= 0)
        return Core::String();
    Core::String out(static_cast<size_t>(needed), '\0');
    std::snprintf(out.data(), out.size() + 1, format, api, code, text, function, file, line);
    return out;
}

int ExitStatusFor(int32_t code)
{
    const int status = code & 0xFF;
    return status == 0 ? 1 : status;
}

int32_t MessageBoxButtons(int32_t buttonFlags, int32_t out[3])
{
    struct Set
    {
        int32_t flags;
        int32_t count;
        int32_t buttons[3];
    };
    static const Set kSets[] = {
        {MB_OK | MB_Cancel, 2, {MB_OK, MB_Cancel, 0}},
        {MB_Retry | MB_Cancel, 2, {MB_Retry, MB_Cancel, 0}},
        {MB_Abort | MB_Retry | MB_Ignore, 3, {MB_Abort, MB_Retry, MB_Ignore}},
        {MB_Yes | MB_No, 2, {MB_Yes, MB_No, 0}},
        {MB_Yes | MB_No | MB_Cancel, 3, {MB_Yes, MB_No, MB_Cancel}},
        {MB_Cancel | MB_TryAgain | MB_Continue, 3, {MB_Cancel, MB_TryAgain, MB_Continue}},
    };
    for (const Set& set : kSets)
    {
        if (set.flags == buttonFlags)
        {
            for (int32_t i = 0; i < set.count; ++i)
                out[i] = set.buttons[i];
            return set.count;
        }
    }
    out[0] = MB_OK;
    return 1;
}

int32_t MessageBoxAnswer(int32_t buttonFlags, int32_t chosenIndex)
{
    int32_t buttons[3];
    const int32_t count = MessageBoxButtons(buttonFlags, buttons);
    if (chosenIndex < 0 || chosenIndex >= count)
        return MB_OK;
    return buttons[chosenIndex];
}

int32_t MessageBox(const Core::String& caption, const Core::String& text, int32_t iconKind, int32_t buttonFlags)
{
    int32_t buttons[3];
    const int32_t count = MessageBoxButtons(buttonFlags, buttons);
    int32_t chosen = 0;
    // A box that could not be shown: the text goes to stderr and the first button answers.
    if (!ShowBox(caption.c_str(), text.c_str(), iconKind, buttons, count, chosen))
    {
        WriteToStderr(caption.c_str(), text.c_str());
        chosen = 0;
    }
    return MessageBoxAnswer(buttonFlags, chosen);
}

void SetMessageBoxHook(MessageBoxHook hook)
{
    g_Hook = hook;
}

} // namespace PAL
