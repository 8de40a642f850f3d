// Renaming a layer: in its row (a field over the name, Return applies, Esc
// gives up) or through the Layers menu's prompt.
#pragma once

#include <cstddef>

#include "platform/toolkit.h"

namespace colvaro {

// A field over the name in the row of the layer at `index` (bottom first),
// holding the name, with the keyboard; nothing without such a layer.
void StartLayerRename(std::size_t index);
// True while a row's name is being edited.
bool LayerRenameOpen();
// The field's events: Return renames the layer (one undo step) and closes the
// field; Esc or the keyboard going elsewhere closes it and keeps the name.
void OnLayerNameField(const Event& e);
// Closes the field without renaming (the stack changed under it).
void CancelLayerRename();

// "Rename Layer...": a prompt holding the active layer's name; OK renames it.
void RenameLayerCommand();

}  // namespace colvaro
