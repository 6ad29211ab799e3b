#pragma once
// Where the GUI finds its files: skins, button overlays, fonts and cursors, all under the
// "Resources" folder beside the executable. Paths are built with backslashes as everywhere in the
// engine; the file layer turns them into native paths.

#include "core/Core_String.h"

namespace GUI {

Core::String GetResourcesName();   // "Resources"
Core::String GetSkinsFolder();     // <exe>\Resources\Skins
Core::String GetOverlaysFolder();  // <skins>\Overlays
Core::String GetFontsFolder();     // <exe>\Resources\Fonts
Core::String GetCursorsFolder();   // <exe>\Resources\Cursors
// <skins>\S\S: the base of S.gui and S.png.
Core::String GetSkinPath(const Core::String& name);
// <fonts>\F\F: the base of the font's files.
Core::String GetFontPath(const Core::String& name);
Core::String GetOverlayPath(const Core::String& name);
Core::String GetSkinFile(const Core::String& name);
Core::String GetCursorPath(const Core::String& name);

}  // namespace GUI
