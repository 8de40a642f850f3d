// The tool panel's Dyn and Coul tabs and the Options tab of the information
// panel: the dynamics (minimum size, spacing, smoothing, pressure), the front
// colour as hue, saturation and value with a picker the program draws, the
// random colour's amounts, the viscosity, and the program's own settings
// (undo memory, the recovery interval, the pressure curve, the language from
// the next start).
#pragma once

#include "platform/toolkit.h"

namespace colvaro {

// Each in the panel tab the layout has just added.
void BuildDynamicsTab();
void BuildColourTab();
void BuildOptionsTab();

// The tabs' controls show the settings in force; ShowColourControls only the
// colour's (after the front colour changed).
void ShowSettingsTabs();
void ShowColourControls();

// A control of the tabs: false when it is none of theirs.
bool OnSettingsTabControl(const Event& e);

// The drawn pressure curve: pressure across, what it gives up, a side each.
inline constexpr int kCurveSide = 48;

// The picker: a saturation (across) and value (down) square of the hue,
// kPickerSquare a side, and the hue strip beside it.
inline constexpr int kPickerSquare = 100;
inline constexpr int kPickerStripX = 104;
inline constexpr int kPickerWidth = 120;

}  // namespace colvaro
