#pragma once
// The engine main: starts the core runtime, asks the game to create itself, runs the frame loop
// until the quit message and tears everything down in reverse order.

#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "core/app/Engine_Application.h"

// Supplied by the game (or a stand-in): creates the game, stores the only handle to it in game and
// returns it.
Core::SmartPointer<Engine::Application>& CreateGame(Core::SmartPointer<Engine::Application>& game,
                                                   const char* commandLine);

namespace Engine
{

using GameFactory = Core::SmartPointer<Application>& (*)(Core::SmartPointer<Application>& game,
                                                         const char* commandLine);

// Runs the game that factory makes; returns 0 (1 when it made none). The process ignores SIGXFSZ and
// SIGPIPE from here on, so a write past the file-size limit or into a cut connection fails instead of
// ending it.
int RunMain(const char* commandLine, GameFactory factory);

// RunMain with the game's CreateGame (defined in the lud_app_main library).
int Main(const char* commandLine);

// The command line without the program name: the arguments joined by single spaces.
Core::String JoinCommandLine(int argc, const char* const* argv);

} // namespace Engine
