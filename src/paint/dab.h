// The paint dab (colour mixing and the swatches: mix.h).
#pragma once

#include "paint/mix.h"
#include "paint/stroke.h"
#include "platform/image.h"

namespace colvaro {

// The brush tool's one dab: the dab image sized (one random draw) and turned
// (a second draw), the colour mix (the engine's) sampled through the surface's sampler, and
// the stamp blended on the surface's pixels with the brush opacity, centred on the
// dab's pixel. Re-preparing the brush for the mixed colour, the canvas and
// the document's modified mark are the caller's (Stroke::Dab, the dispatcher).
DabChange PaintDab(BrushEngine& engine, const PaintSurface& surface, const StrokeSettings& settings,
                   const DabSpec& dab);

}  // namespace colvaro
