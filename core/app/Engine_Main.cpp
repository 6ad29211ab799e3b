/*
 * Runs the engine with the CreateGame function that the game supplies.
 */
#include "core/app/Engine_Main.h"

namespace Engine
{

int Main(const char* commandLine)
{
    return RunMain(commandLine, &CreateGame);
}

} // namespace Engine
