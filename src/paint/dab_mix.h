// The colour mix of a dab.
#pragma once

#include "paint/stroke.h"

namespace colvaro {

// The colour the surface's sampler gives for a dab at `at`, mixed into the
// brush colour (the engine's mixedColor, with the sampled colour kept for
// the readout),
// when mixing is on and the viscosity countdown lets it.
void MixingStep(BrushEngine& engine, const PaintSurface& surface, const StrokeSettings& settings, const DabPoint& at);

}  // namespace colvaro
