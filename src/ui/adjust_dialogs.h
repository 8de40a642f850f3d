// The adjustment commands of the Layers menu (182 .. 188).
#pragma once

#include "document/adjustments.h"
#include "platform/toolkit.h"

namespace colvaro {

// What an adjustment dialog works on: it shows each setting as it changes
// (the live preview), then keeps the last one ("Ok") or gives back what was
// there ("Annuler", the close box).
class AdjustmentTarget {
 public:
  virtual ~AdjustmentTarget() = default;
  virtual void Show(const Adjustment& adjustment) = 0;
  virtual void Apply(const Adjustment& adjustment) = 0;
  virtual void Cancel() = 0;
};

// The dialog of `start`'s kind over `target`, its controls set from `start`;
// Negative has no settings: it is applied at once.
void RunAdjustmentDialog(AdjustmentTarget& target, Adjustment start);
// What a dialog of `kind` starts from when nothing was chosen yet (Blur 5, Pixelisation 10).
Adjustment StartingAdjustment(AdjustmentKind kind);

// Level (182), Light / contrast (183), Saturation (184), Color balance (185),
// Blur (186) and Pixelisation (188) open their dialog over the active layer;
// Negative (187) applies at once. A hidden or locked layer is refused.
void ShowAdjustmentDialog(MenuItemNumber command);

}  // namespace colvaro
