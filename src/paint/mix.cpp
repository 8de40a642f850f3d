// Colour mixing, the viscosity countdown and the colour swatches.
#include "paint/mix.h"

#include <algorithm>

#include "paint/brush_images.h"
#include "platform/drawing.h"
#include "platform/random.h"

namespace colvaro {

namespace {

// False when the swatch has no image.
bool DrawSwatch(ImageNumber n, Color colour) {
  Image* swatch = GetImage(n);
  if (swatch == nullptr) return false;
  Drawing drawing(*swatch);
  drawing.Box(0, 0, 30, 30, RGB(255, 255, 255));
  drawing.Box(1, 1, 28, 28, colour);
  return true;
}

}  // namespace

void TickViscosity(BrushEngine& engine, int viscosity) {
  if (viscosity <= 0) return;
  if (engine.viscosityCounter < 0) {
    engine.viscosityCounter = viscosity;
  } else {
    --engine.viscosityCounter;
  }
}

// Only f is a single-precision value: the mix itself is computed in double,
// where a_c * f + b_c * (1 - f) is exact, so that it is not rounded onto a half
// before the final rounding (halves to even).
Color MixColor(Color a, Color b, float f) {
  const double weight = f;
  Color mixed = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const double value =
        static_cast<double>((a >> shift) & 255u) * weight + static_cast<double>((b >> shift) & 255u) * (1.0 - weight);
    mixed |= static_cast<Color>(std::clamp(RoundHalfEven(value), 0, 255)) << shift;
  }
  return mixed;
}

int DrawColorPreviews(Color paint, Color next) {
  int missing = 0;
  if (!DrawSwatch(img::kFrontSwatch, paint)) ++missing;
  if (!DrawSwatch(img::kBackSwatch, next)) ++missing;
  return missing;
}

}  // namespace colvaro
