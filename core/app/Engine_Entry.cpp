// The process entry of every program built on the engine.
#include "core/app/Engine_Main.h"

int main(int argc, char** argv)
{
    const Core::String commandLine = Engine::JoinCommandLine(argc, argv);
    return Engine::Main(commandLine.c_str());
}
