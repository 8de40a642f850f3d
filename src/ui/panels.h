// The brush and colour panels as the window's dispatcher meets them: their
// contents built with the window, their controls, keys and commands.
#pragma once

#include "platform/toolkit.h"

namespace colvaro {

// Reads the presets and the palette, and fills the Brush, Preset and Swatch
// tabs and the row of recent colours.
void BuildPanelContents();
// A control event of the panels: false when it is none of theirs.
bool OnPanelControl(const Event& e);
// A key or a pointer move in the main window (Delete on a swatch cell, the
// swatch hover text).
void OnPanelKey(const Event& e);
void OnPanelPointerMove();
// Import a Brush Preset (28), Import a Swatch (29), Export the Swatch: false
// for any other command.
bool RunPanelCommand(MenuItemNumber command);

constexpr int kVkDelete = 46;

}  // namespace colvaro
