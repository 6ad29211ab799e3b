// The game's creation: the engine main calls CreateGame once and keeps the game for the life of the
// process.
#include "core/app/Engine_Main.h"
#include "game/Wendle_Wendle.h"
#include "game/levels/Wendle_MyLevelFactory.h"

Core::SmartPointer<Engine::Application>& CreateGame(Core::SmartPointer<Engine::Application>& game,
                                                   const char* commandLine) {
    (void)commandLine;
    auto* factory = new ("Wendle_Wendle", __LINE__) MyLevelFactory();
    game = new ("Wendle_Wendle", __LINE__) Wendle(factory, Wendle::CreationRecord(), 0);
    return game;
}
