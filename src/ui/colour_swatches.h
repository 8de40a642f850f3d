// The two colour swatches of the tool panel: the paint colour and the brush
// colour the next stamps take.
#pragma once

#include "platform/image.h"

namespace colvaro {

// The swatch pictures drawn anew and shown; a swatch without its picture is
// reported in a box ("Erreur") and left as it is.
void UpdateColorPreviews();
// The paint colour chosen (colour chooser, Ctrl pick, roughboard, the saved
// colour at start-up) becomes the brush's, and the swatches show it.
void SetPaintColor(Color color);

}  // namespace colvaro
