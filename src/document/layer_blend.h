// The active layer's blend mode, as the blend-mode pop-up menu sets it.
#pragma once

#include "document/blend_modes.h"

namespace colvaro {

// The pop-up menu's entries carry the commands 270 .. 287 for the blend modes
// in the menu's order (270 Normal), and 370 on for the compositing operators.
constexpr int kFirstBlendModeCommand = 270;
constexpr int kFirstOperatorCommand = 370;
constexpr int BlendModeCommand(int mode) {
  return mode < kBlendSrcIn ? kFirstBlendModeCommand + mode : kFirstOperatorCommand + (mode - kBlendSrcIn);
}
// The mode of a pop-up entry's command, -1 for another command.
constexpr int BlendModeOfCommand(int command) {
  if (command >= kFirstBlendModeCommand && command < kFirstBlendModeCommand + kBlendSrcIn)
    return command - kFirstBlendModeCommand;
  if (command >= kFirstOperatorCommand && command < kFirstOperatorCommand + (kBlendModeCount - kBlendSrcIn))
    return kBlendSrcIn + (command - kFirstOperatorCommand);
  return -1;
}
constexpr bool IsBlendModeCommand(int command) { return BlendModeOfCommand(command) >= 0; }

// Gives the active layer the mode (another number is Normal) and
// recomposes the canvas. No layer active: nothing, and false.
bool SetActiveLayerBlendMode(int mode);

}  // namespace colvaro
