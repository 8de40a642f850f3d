// The Preset tab: the painter's presets in a list to choose from, with Save
// (the settings in force under a name asked for), Rename, Delete, Up and Down;
// and Import a Brush Preset.
#pragma once

#include <string>

#include "platform/toolkit.h"

namespace colvaro {

// The tab's gadgets, inside its scroll area (the layout has opened none).
void BuildPresetTab();
// The list shown anew, preset `selected` chosen in it (-1: none).
void ShowPresetList(int selected);
// Preset `index` put in force, and every control shows it.
void ChoosePreset(std::size_t index);
// A control of the tab: false when it is none of them.
bool OnPresetControl(ControlNumber control);

// Import a Brush Preset: a preset file of this program adds its presets; a
// picture becomes a new brush in the user's brush folder and a preset that
// paints with it. The error text ("" when it went well).
std::string ImportBrushPresetFile(const std::string& path);
void ImportBrushPresetCommand();  // asks for the file

// The user's brush folder: "brushes" in the folder of colvaro.ini.
std::string UserBrushFolder();

}  // namespace colvaro
