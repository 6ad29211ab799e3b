#pragma once
// The fatal failure report of platform calls (context recorded before the call, checked after it;
// written to standard error, then shown in a box) and the platform message box with the engine's
// button flags.

#include <cstdint>

#include "core/Core_String.h"

namespace PAL
{

// Records the call about to be made (line is that of the SetErrorContext call; the report names
// the next one) and clears the last error.
void SetErrorContext(const char* api, const char* function, int32_t line, const char* file);

// The last error of the main thread: a code (0 = none) and the platform's own text for it.
// Wrappers of SDL and POSIX calls set it when a call fails; text may be empty (strerror is used).
void SetLastError(int32_t code, const Core::String& text = Core::String());
int32_t GetLastError();
Core::String GetLastErrorText();

// The platform's own text for its last failed call (SDL's error string).
Core::String GetPlatformErrorText();

// Reports and ends the process when failed is true and a last-error code is pending.
void CheckLastError(bool failed);
// Reports and ends the process unconditionally, code 0 allowed: for failures the program cannot
// survive although the platform gives no code (a GL context that cannot be made current).
[[noreturn]] void ReportFailure();
// Same, with the platform's text given directly (SDL_GetError() of the failed call).
[[noreturn]] void ReportFailure(const Core::String& platformText);

// The report's text for a context and an error.
Core::String FormatFailureReport(const char* api, int32_t code, const char* text, const char* function,
                                 const char* file, int32_t line);
// Linux keeps 8 bits of the exit status; a code whose low byte is 0 exits with 1.
int ExitStatusFor(int32_t code);

// Engine button flags of MessageBox.
enum MessageBoxButton : int32_t
{
    MB_Abort = 0,
    MB_Cancel = 2,
    MB_Continue = 4,
    MB_Ignore = 8,
    MB_No = 16,
    MB_OK = 32,
    MB_Retry = 64,
    MB_TryAgain = 128,
    MB_Yes = 256,
};
// Shows a box and waits for its button; icon kinds: 1 information, 2 warning, 3 error, 4 question,
// other none. Where no box can be shown (no display answers, or the box ended without naming a
// button) the text goes to standard error as "caption: text" and the first button answers.
int32_t MessageBox(const Core::String& caption, const Core::String& text, int32_t iconKind, int32_t buttonFlags);

// The buttons a flag set selects (the engine flag of each, in display order); unknown sets give OK.
int32_t MessageBoxButtons(int32_t buttonFlags, int32_t out[3]);
// The engine flag answered for the platform's choice (the index into MessageBoxButtons' list, -1
// when nothing was chosen): anything not in the list counts as OK.
int32_t MessageBoxAnswer(int32_t buttonFlags, int32_t chosenIndex);

// Tests replace the shown box (no display, no modal wait). The hook returns the chosen index.
using MessageBoxHook = int32_t (*)(const char* caption, const char* text, int32_t iconKind, const int32_t* buttons,
                                   int32_t buttonCount);
void SetMessageBoxHook(MessageBoxHook hook);

} // namespace PAL
