// The event dispatcher.
#pragma once

#include "platform/toolkit.h"

namespace colvaro {

// Acts on one event (the main loop stores it and calls this).
void HandleEvent(const Event& event);

// Is the window's pointer in the eye column of the layer row? Where the
// toolkit places the row, its own x in the window counts; otherwise the row
// is taken to start where the right panel does.
bool PointerInEyeColumn(ControlNumber rowControl);
// The window pointer's x inside the layer row, placed as above; -1 outside the window.
int PointerXInRow(ControlNumber rowControl);

}  // namespace colvaro
