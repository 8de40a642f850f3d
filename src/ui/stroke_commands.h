// The commands and switches of the stroke settings: spacing, scatter and the
// random switches of the tool panel, pen pressure and smoothing.
#pragma once

#include "platform/toolkit.h"

namespace colvaro {

// The Parameters menu's entries after its first ones.
constexpr MenuItemNumber kCommandPressureSize = 250;
constexpr MenuItemNumber kCommandPressureOpacity = 251;
constexpr MenuItemNumber kCommandSmoothing = 252;

// Runs a stroke command (102, 103, 104, 250, 251, 252); false for any other number.
bool RunStrokeCommand(MenuItemNumber command);

// The tool panel's random boxes (44 scatter, 45 opacity, 46 colour): the
// setting follows the box; false for any other control.
bool OnRandomBox(ControlNumber box);

}  // namespace colvaro
