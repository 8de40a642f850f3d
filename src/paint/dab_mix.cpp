/*
 * Samples a colour for the dab and mixes it with the foreground colour, not with the previous mix;
 * when mixing is off, held back or has no sample, the engine keeps its colours.
 */
#include "paint/dab_mix.h"

#include "paint/dab.h"

namespace colvaro {

void MixingStep(BrushEngine& g, const PaintSurface& surface, const StrokeSettings& s, const DabPoint& at) {
  if (g.viscosityCounter > 0 || !s.mixEnabled || surface.sampler == nullptr) return;
  Color c = 0;
  if (!surface.sampler->Sample(at, c)) return;
  g.sampledRed = static_cast<std::uint8_t>(Red(c));
  g.sampledGreen = static_cast<std::uint8_t>(Green(c));
  g.sampledBlue = static_cast<std::uint8_t>(Blue(c));
  g.sampledColor = RGB(Red(c), Green(c), Blue(c));
  g.mixedColor = MixColor(s.colorFG, g.sampledColor, s.mixFactor);
}

}  // namespace colvaro
