// The straightforward dab and erase, step by step as defined (a full turned
// image, the reference blend and filters, the whole canvas recomposed). A
// stroke step through Stroke::Dab followed by the canvas redraw leaves the
// layers, the canvas and the state exactly as these do.
#pragma once

#include "paint/stroke.h"

namespace colvaro {

// PaintDab, then the brush prepared afresh when mixing, then the whole canvas
// recomposed; `changed` is the canvas's bounds.
DabChange PaintDabReference(const DabTarget& target, const StrokeSettings& settings, const DabSpec& dab);
// EraseDab through the custom-filter drawing mode, then the whole canvas recomposed.
DabChange EraseDabReference(const DabTarget& target, const StrokeSettings& settings, const DabSpec& dab);

}  // namespace colvaro
