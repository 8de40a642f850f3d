// A group's pass-through switch, as the Layers menu sets it.
#pragma once

#include <cstddef>

#include "document/layer.h"

namespace colvaro {

// Whether the entry is a group that composes its contents straight onto what
// lies under it.
bool IsPassThroughGroup(const Layer& entry);

// Turns the group at `index` of the current document's layers between
// isolated and pass-through, in one undo step, and recomposes the canvas.
// Another entry (or none): nothing, and false.
bool TogglePassThrough(std::size_t index);

}  // namespace colvaro
