#pragma once
// The GUI's resources: the white and gray textures of the skins folder, the arrow cursor, the
// drop-down overlays and the three skins (a ".gui" cell file and a ".png" each) of forms, buttons
// and radio buttons, every state drawn so that it reads apart from the others at a glance.

#include <filesystem>

namespace Resgen
{

class Output;

// Writes Skins\White.png, Skins\Gray.png, Cursors\Arrow.png, Skins\Overlays\ComboDown(.png, .gui),
// Skins\Overlays\ComboDownDisabled(.png, .gui) and Skins\<S>\<S>(.gui, .png) for DefaultFormSkin,
// DefaultButtonSkin and DefaultRadioButtonSkin under the Resources folder; false when a file
// cannot be written.
bool WriteGuiResources(const std::filesystem::path& resourcesFolder);
bool GenerateGui(const Output& output);

} // namespace Resgen
