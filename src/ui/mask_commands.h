// The Layers menu's mask and adjustment-layer entries, the layer panel's Mask
// (82) and Adjustment layer (83) buttons: the change, or the box that says
// why there is none.
#pragma once

#include <vector>

#include "document/adjustments.h"
#include "ui/command_table.h"

namespace colvaro {

namespace mask_cmd {
constexpr MenuItemNumber kAddMask = 332;
constexpr MenuItemNumber kApplyMask = 333;
constexpr MenuItemNumber kDeleteMask = 334;
constexpr MenuItemNumber kDisableMask = 335;
// New Adjustment Layer's submenu: Level 336 .. Pixelisation 342, in the
// order of AdjustmentKind (the order of the Layers > adjustment entries).
constexpr MenuItemNumber kFirstAdjustmentLayer = 336;
constexpr MenuItemNumber kLastAdjustmentLayer = 342;
}  // namespace mask_cmd

// The pop-up of button 83: the seven kinds.
constexpr int kAdjustmentPopupMenu = 2;

// The entries above, appended to the command table.
void AddMaskEntries(std::vector<Command>& table);

void AddMaskCommand();
void ApplyMaskCommand();
void DeleteMaskCommand();
void DisableMaskCommand();
// A new adjustment layer of `kind` above the active entry, its settings
// chosen in its dialog (the canvas shows them as they change): "Ok" makes it
// (one undo step), "Annuler" makes none. Negative has no settings: made at once.
void NewAdjustmentLayerCommand(AdjustmentKind kind);
// Button 83: the pop-up of the seven kinds under the pointer.
void ShowAdjustmentLayerMenu();

}  // namespace colvaro
