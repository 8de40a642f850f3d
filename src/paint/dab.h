// Strokes: dabs and colour mixing.
#pragma once

#include <cstdint>

#include "platform/image.h"

namespace colvaro {

void PaintDab(std::int32_t x, std::int32_t y);
void TickViscosity();
Color MixColor(Color a, Color b, float f);
void UpdateColorPreviews();

// The straightforward dab, step by step as defined (a full rotated image, the
// reference blend, the whole canvas recomposed); PaintDab leaves the layers,
// the canvas and the state exactly as this does.
void PaintDabReference(std::int32_t x, std::int32_t y);

}  // namespace colvaro
