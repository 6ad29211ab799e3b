// The demo stands in for the game: the engine main creates it through CreateGame.
#include "core/app/Engine_Main.h"
#include "tools/demo/Demo_Game.h"

Core::SmartPointer<Engine::Application>& CreateGame(Core::SmartPointer<Engine::Application>& game,
                                                   const char* commandLine)
{
    const Demo::Options options = Demo::ParseOptions(commandLine);
    Engine::ApplicationParameters parameters; // 1280 x 720, 85 Hz, no multisampling, v-sync
    parameters.fullScreen = options.fullScreen;
    game = LUD_NEW Demo::Game(parameters, options);
    return game;
}
