// Colour mixing and the colour swatches (the viscosity countdown: brush_engine.h).
#pragma once

#include "paint/brush_engine.h"
#include "platform/image.h"

namespace colvaro {

Color MixColor(Color a, Color b, float f);
// The swatch pictures: the paint colour (image 24) and the brush colour of
// the next stamps (image 22), each in a white frame. The answer is how many
// of the two had no image to draw on.
int DrawColorPreviews(Color paint, Color next);

}  // namespace colvaro
