// Colour mixing, the viscosity countdown, the paint colour and the colour swatches.
#pragma once

#include "platform/image.h"

namespace colvaro {

void TickViscosity();
Color MixColor(Color a, Color b, float f);
void UpdateColorPreviews();
// The paint colour chosen (colour chooser, Ctrl pick, roughboard, the saved
// colour at start-up): colorFG, and the brush colour of the next stamps
// (mixedColor), from which a mix goes on; the brush is prepared anew and the
// swatches show it.
void SetPaintColor(Color color);

}  // namespace colvaro
