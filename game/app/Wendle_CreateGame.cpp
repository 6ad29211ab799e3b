// The game's creation: the engine main calls CreateGame once and keeps the game for the life of the
// process.
#include <cstring>

#include "core/Core_Path.h"
#include "core/app/Engine_Main.h"
#include "game/Wendle_Wendle.h"
#include "game/levels/Wendle_MyLevelFactory.h"
#include "platform/PAL_Error.h"
#include "platform/PAL_FileSystem.h"

namespace {

// Every picture, sound, font and script comes from the Resources folder beside the program: without
// it the game would run on with nothing to show, so it ends with the report instead.
void RequireResourcesFolder() {
    const Core::String folder = PAL::GetDirectory() + "\\Resources";
    PAL::SetErrorContext("stat", "CreateGame", __LINE__, "Wendle_CreateGame");
    const int32_t error = PAL::DirectoryError(folder);
    if (error == 0) return;
    PAL::SetLastError(error);
    PAL::ReportFailure(Core::String("No Resources folder beside the program at \"") + Core::NativePath(folder.View()) +
                       "\" (" + std::strerror(error) + ")");
}

}  // namespace

Core::SmartPointer<Engine::Application>& CreateGame(Core::SmartPointer<Engine::Application>& game,
                                                   const char* commandLine) {
    (void)commandLine;
    RequireResourcesFolder();
    auto* factory = new ("Wendle_Wendle", __LINE__) MyLevelFactory();
    game = new ("Wendle_Wendle", __LINE__) Wendle(factory, Wendle::CreationRecord(), 0);
    return game;
}
