// The painter's brush presets: the list the Preset tab shows, kept in
// "presets.ini" beside colvaro.ini (paint/brush_preset.h gives its form); until
// the painter keeps one of their own, the shipped set "brush\presets.ini".
#pragma once

#include <string>
#include <vector>

#include "paint/brush_preset.h"

namespace colvaro {

// The presets in force (read by LoadBrushPresets).
std::vector<BrushPreset>& Presets();

// The user's presets file: "presets.ini" in the folder of AppSettingsPath().
std::string UserPresetsPath();
inline constexpr const char* kShippedPresetsPath = "brush\\presets.ini";

// Presets() from the user's file, or the shipped set when there is none.
void LoadBrushPresets();
// Presets() to the user's file (replaced atomically); false when it could not
// be written, `errorNumber` saying why (as WriteFileAtomically).
bool SaveBrushPresets(int* errorNumber = nullptr);

// The settings in force as a preset named `name`.
BrushPreset CurrentSettingsPreset(const std::string& name);
// Puts every setting of `preset` in force and loads its brush (the window
// shows them afterwards).
void ApplyPreset(const BrushPreset& preset);

}  // namespace colvaro
