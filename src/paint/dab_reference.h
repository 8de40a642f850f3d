// The straightforward dab and erase, step by step as defined (a full turned
// image, the reference blend and filters). A stroke step through Stroke::Dab
// followed by the canvas redraw leaves the layers, the canvas and the state
// exactly as these do followed by the whole canvas composed by the formula.
#pragma once

#include "paint/stroke.h"

namespace colvaro {

// PaintDab, then the brush prepared afresh when mixing; `changed` is the
// surface's bounds (the caller recomposes it all).
DabChange PaintDabReference(BrushEngine& engine, const PaintSurface& surface, const StrokeSettings& settings,
                            const DabSpec& dab);
// EraseDab through the custom-filter drawing mode; `changed` as above.
DabChange EraseDabReference(BrushEngine& engine, const PaintSurface& surface, const StrokeSettings& settings,
                            const DabSpec& dab);

}  // namespace colvaro
