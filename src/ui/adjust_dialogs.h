// The adjustment commands of the Layers menu (182 .. 188).
#pragma once

#include "platform/toolkit.h"

namespace colvaro {

// Level (182), Light / contrast (183), Saturation (184), Color balance (185),
// Blur (186) and Pixelisation (188) open their dialog over the active layer;
// Negative (187) applies at once. A hidden or locked layer is refused.
void ShowAdjustmentDialog(MenuItemNumber command);

}  // namespace colvaro
