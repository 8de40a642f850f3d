// The tool panel's controls and the Parameters menu's check marks shown as
// the stroke settings are: after a typed value, a preset, a command.
#pragma once

namespace colvaro {

void ShowStrokeSettings();

}  // namespace colvaro
