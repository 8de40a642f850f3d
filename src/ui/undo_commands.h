// Edit > Undo and Edit > Redo (the command table enables them when there is a step to take).
#pragma once

#include "platform/toolkit.h"

namespace colvaro {

constexpr MenuItemNumber kCommandUndo = 40;  // Ctrl+Z
constexpr MenuItemNumber kCommandRedo = 41;  // Ctrl+Y, Ctrl+Shift+Z

// One step back or forward; the layer panel and the canvas show the result at once.
void UndoCommand();
void RedoCommand();

}  // namespace colvaro
