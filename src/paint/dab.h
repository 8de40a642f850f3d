// The paint dab and colour mixing.
#pragma once

#include "paint/stroke.h"
#include "platform/image.h"

namespace colvaro {

// The brush tool's one dab: the dab image sized (one random draw) and turned
// (a second draw), the colour mix sampled through the target's sampler, and
// the stamp blended on the target layer with the brush opacity, centred on the
// dab's pixel. Re-preparing the brush for the mixed colour, the canvas and
// the document's modified mark are the caller's (Stroke::Dab, the dispatcher).
DabChange PaintDab(const DabTarget& target, const StrokeSettings& settings, const DabSpec& dab);

void TickViscosity();
Color MixColor(Color a, Color b, float f);
void UpdateColorPreviews();
// The paint colour chosen (colour chooser, Ctrl pick, roughboard, the saved
// colour at start-up): colorFG, and the brush colour of the next stamps
// (mixedColor), from which a mix goes on; the brush is prepared anew and the
// swatches show it.
void SetPaintColor(Color color);

}  // namespace colvaro
