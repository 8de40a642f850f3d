// Colour mixing, the viscosity countdown, the paint colour and the colour swatches.
#pragma once

#include "platform/image.h"

namespace colvaro {

void TickViscosity();
Color MixColor(Color a, Color b, float f);
// The swatch pictures: the paint colour (image 24) and the brush colour of
// the next stamps (image 22), each in a white frame. The answer is how many
// of the two had no image to draw on.
int DrawColorPreviews();
// The paint colour chosen (colour chooser, Ctrl pick, roughboard, the saved
// colour at start-up): colorFG, and the brush colour of the next stamps
// (mixedColor), from which a mix goes on; the brush is prepared anew.
void UsePaintColor(Color color);

}  // namespace colvaro
