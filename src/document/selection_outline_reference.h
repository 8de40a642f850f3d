// The selection's outline traced the straightforward way: the twin that
// SelectionOutline is checked against, path for path and corner for corner.
#pragma once

#include <vector>

#include "document/selection.h"
#include "platform/canvas_overlay.h"

namespace colvaro {

std::vector<OverlayPath> SelectionOutlineReference(const Selection& s);

}  // namespace colvaro
