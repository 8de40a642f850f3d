// Edit > Undo and Edit > Redo, and their menu entries' state.
#pragma once

#include "platform/toolkit.h"

namespace colvaro {

constexpr MenuItemNumber kCommandUndo = 40;  // Ctrl+Z
constexpr MenuItemNumber kCommandRedo = 41;  // Ctrl+Y, Ctrl+Shift+Z

// One step back or forward; the layer panel and the canvas show the result at once.
void UndoCommand();
void RedoCommand();

// Enables each of the two entries only when there is something to undo or
// redo. The toolkit is told only when that changes, unless `force`.
void RefreshUndoMenu(bool force = false);

}  // namespace colvaro
