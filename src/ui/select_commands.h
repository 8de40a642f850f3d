// The Select menu: Select All, Deselect, Invert, Feather, Grow and Shrink,
// and what fills and clears the selected pixels of the active layer. Each
// is one undo step; the selection's outline follows.
#pragma once

#include "platform/toolkit.h"

namespace colvaro {

constexpr MenuItemNumber kCommandSelectAll = 240;
constexpr MenuItemNumber kCommandDeselect = 241;
constexpr MenuItemNumber kCommandInvertSelection = 242;
constexpr MenuItemNumber kCommandFeather = 243;
constexpr MenuItemNumber kCommandGrow = 244;
constexpr MenuItemNumber kCommandShrink = 245;
constexpr MenuItemNumber kCommandFillSelection = 246;
constexpr MenuItemNumber kCommandClearSelection = 247;

// Runs one of the commands above; false for any other number.
bool RunSelectCommand(MenuItemNumber n);

// The selected pixels of the active layer (all of it without a selection)
// filled with `colour` or made transparent, blended by the coverage; a locked
// or hidden layer is refused with a message.
void FillSelected(Color colour);
void ClearSelected();

}  // namespace colvaro
