/*
 * Builds every GUI path by joining backslashed strings onto the folder from PAL::GetDirectory(),
 * with no check that the result exists; renaming GetResourcesName() moves all of them at once.
 */
#include "gui/Gui_Resources.h"

#include "platform/PAL_FileSystem.h"

namespace GUI {

Core::String GetResourcesName() { return Core::String("Resources"); }

static Core::String ResourcesFolder() { return PAL::GetDirectory() + "\\" + GetResourcesName(); }

Core::String GetSkinsFolder() { return ResourcesFolder() + "\\Skins"; }
Core::String GetOverlaysFolder() { return GetSkinsFolder() + "\\Overlays"; }
Core::String GetFontsFolder() { return ResourcesFolder() + "\\Fonts"; }
Core::String GetCursorsFolder() { return ResourcesFolder() + "\\Cursors"; }
// The name serves as both folder and base name, without an extension: "Blue" gives
// Skins\Blue\Blue, where GetSkinFile gives Skins\Blue.
Core::String GetSkinPath(const Core::String& name) { return GetSkinsFolder() + "\\" + name + "\\" + name; }
Core::String GetFontPath(const Core::String& name) { return GetFontsFolder() + "\\" + name + "\\" + name; }
Core::String GetOverlayPath(const Core::String& name) { return GetOverlaysFolder() + "\\" + name; }
Core::String GetSkinFile(const Core::String& name) { return GetSkinsFolder() + "\\" + name; }
Core::String GetCursorPath(const Core::String& name) { return GetCursorsFolder() + "\\" + name; }

}  // namespace GUI
