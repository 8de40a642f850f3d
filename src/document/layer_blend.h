// The active layer's blend mode, as the blend-mode pop-up menu sets it.
#pragma once

#include "document/blend_modes.h"

namespace colvaro {

// The pop-up menu's entries carry the commands 270 .. 270 + kBlendModeCount - 1,
// one a mode in the menu's order (270 Normal).
constexpr int kFirstBlendModeCommand = 270;
constexpr bool IsBlendModeCommand(int command) {
  return command >= kFirstBlendModeCommand && command < kFirstBlendModeCommand + kBlendModeCount;
}

// Gives the active layer the mode (another number is Normal) and
// recomposes the canvas. No layer active: nothing, and false.
bool SetActiveLayerBlendMode(int mode);

}  // namespace colvaro
