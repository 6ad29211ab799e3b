/*
 * Builds the script engine settings for the game: where scripts lie, what happens on each kind of
 * failure, and which class registrations to run.
 */
#include "engine/Lua_GameScripts.h"

#include <utility>

#include "math/Math_ShapesScript.h"
#include "platform/Input_Script.h"
#include "platform/PAL_Error.h"
#include "platform/PAL_FileSystem.h"
#include "platform/PAL_Window.h"

namespace {

constexpr int32_t kErrorIcon = 3;

void ShowScriptError(const Core::String& message)
{
    PAL::MessageBox("Script Error", message, kErrorIcon, PAL::MB_OK);
    PAL::PostQuit();
}

} // namespace

ScriptEngineSettings MakeGameScriptSettings(ScriptFailureReport onOutsideFailure)
{
    ScriptEngineSettings settings;
    settings.scriptsFolder = PAL::GetDirectory() + "\\Resources\\Scripts\\";
    settings.onShippedFailure = &ShowScriptError;
    // The callback was taken by value, so it can be moved on without a second copy.
    settings.onOutsideFailure = std::move(onOutsideFailure);
    settings.registrations = {&Math::RegisterShapeScriptClasses, &Input::RegisterInputScriptClasses};
    return settings;
}
