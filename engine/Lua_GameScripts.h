// The settings of the game's script state: script names resolved under the program's
// "\Resources\Scripts\" folder, a failing shipped script shown in the "Script Error" box before
// the program quits, and the script classes of the shapes, the keyboard and the mouse.
#pragma once

#include "script/Lua_ScriptEngine.h"

// `onOutsideFailure` receives the message of every refused or failing script from outside (the
// game shows it in its window title). Classes of other layers are added to `registrations`.
ScriptEngineSettings MakeGameScriptSettings(ScriptFailureReport onOutsideFailure);
