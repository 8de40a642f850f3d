/*
 * Makes a brush dab's random draws for size, place, opacity and colour, and applies the pen's
 * pressure, in the order that the look-ahead in dab_ahead.cpp replays.
 */
#include "paint/dab_look.h"

#include "paint/brush.h"
#include "paint/dab_variation.h"

namespace colvaro {

int DrawDabSize(const StrokeSettings& s, const DabSpec& spec) {
  const int d = DrawStampSize(s);
  return s.pressureSize ? PressedSize(d, s.sizeMinPercent, spec.pressure) : d;
}

DabLook DrawDabLook(const StrokeSettings& s, const DabSpec& spec, int d, Color brushColour) {
  DabLook look;
  look.at = spec.at;
  look.alpha = s.brushAlpha;
  if (s.randomScatter) {
    double dx = 0.0, dy = 0.0;
    DrawScatter(d, s.brushScatter, dx, dy);
    look.at = {static_cast<float>(spec.at.x + dx), static_cast<float>(spec.at.y + dy)};
  }
  if (s.randomOpacity) look.alpha = DrawOpacity(look.alpha);
  if (s.randomColor) {
    look.recolour = true;
    look.colour = DrawColour(brushColour, s.randomHue, s.randomValue);
  }
  // Pressure comes after the opacity draw, so the draw starts from brushAlpha alone, however hard
  // the pen is pressed.
  if (s.pressureOpacity) look.alpha = PressedAlpha(look.alpha, spec.pressure);
  return look;
}

}  // namespace colvaro
