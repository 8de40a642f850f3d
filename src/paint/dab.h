// Strokes: dabs and colour mixing.
#pragma once

#include <cstdint>

#include "platform/image.h"

namespace colvaro {

void PaintDab(std::int32_t x, std::int32_t y);
void TickViscosity();
Color MixColor(Color a, Color b, float f);
void UpdateColorPreviews();

}  // namespace colvaro
