/*
 * Works out what one dab takes from pen pressure and chance: its size, alpha, offset and colour.
 * The pressure functions are plain arithmetic, while the Draw functions each advance the program's
 * generator, so adding, dropping or reordering a draw changes every random value after it.
 * DrawColour makes its two draws and leaves the colour arithmetic to VaryColour, which goes from
 * RGB to hue, saturation and value and back. Nothing is remembered here between calls.
 */
#include "paint/dab_variation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/random.h"

namespace colvaro {

int PressedSize(int d, int sizeMinPercent, float p) {
  // Written as a negated comparison so that a NaN pressure also takes the full size. Below 1, d =
  // 50 with a minimum of 20 % at p = 0.5 gives 50 * (20 + 80 * 0.5) / 100 = 30.
  if (!(p < 1.0f)) return d;
  const double m = std::clamp(sizeMinPercent, 0, 100);
  const double q = std::clamp(static_cast<double>(p), 0.0, 1.0);
  return std::max(1, RoundHalfEven(static_cast<double>(d) * (m + (100.0 - m) * q) / 100.0));
}

int PressedAlpha(int k, float p) {
  if (!(p < 1.0f)) return k;
  const double q = std::clamp(static_cast<double>(p), 0.0, 1.0);
  return RoundHalfEven(static_cast<double>(k) * q);
}

void DrawScatter(int d, int scatterPercent, double& dx, double& dy) {
  const int degrees = Random(359);
  const int thousandths = Random(1000);
  const double reach = static_cast<double>(d) * static_cast<double>(scatterPercent) / 100.0;
  const double distance = reach * static_cast<double>(thousandths) / 1000.0;
  const double angle = static_cast<double>(degrees) * std::numbers::pi / 180.0;
  dx = distance * std::cos(angle);
  dy = distance * std::sin(angle);
}

// Halving rounds down, so the draw's limit is the remainder and not alpha / 2 again: 255 splits
// into 127 and 128, which still add up to 255.
int DrawOpacity(int alpha) { return alpha / 2 + Random(alpha - alpha / 2); }

Color DrawColour(Color c, int hueDegrees, int valuePercent) {
  const int hue = Random(2 * hueDegrees) - hueDegrees;
  const int value = Random(2 * valuePercent) - valuePercent;
  return VaryColour(c, hue, value);
}

float CurvedPressure(float p, int gammaPercent) {
  if (gammaPercent == 100 || !(p > 0.0f) || !(p < 1.0f)) return p;
  return static_cast<float>(std::pow(static_cast<double>(p), static_cast<double>(gammaPercent) / 100.0));
}

Color VaryColour(Color c, int hueDegrees, int valuePercent) {
  const double r = Red(c) / 255.0, g = Green(c) / 255.0, b = Blue(c) / 255.0;
  const double high = std::max({r, g, b}), low = std::min({r, g, b});
  const double chroma = high - low;
  double h = 0.0;  // degrees
  if (chroma > 0.0) {
    if (high == r) {
      // The quotient runs from -1 to 1; adding 6 before fmod keeps the hue positive. Full red and
      // blue without green give -1, so 5 * 60 = 300 degrees.
      h = 60.0 * std::fmod((g - b) / chroma + 6.0, 6.0);
    } else if (high == g) {
      h = 60.0 * ((b - r) / chroma + 2.0);
    } else {
      h = 60.0 * ((r - g) / chroma + 4.0);
    }
  }
  const double s = high > 0.0 ? chroma / high : 0.0;
  // fmod keeps the sign of its dividend, so two whole turns are added first: 30 degrees turned by
  // -90 becomes 660, then 300.
  h = std::fmod(h + static_cast<double>(hueDegrees) + 720.0, 360.0);
  const double v = std::clamp(high + static_cast<double>(valuePercent) / 100.0, 0.0, 1.0);
  // Back from hue, saturation and value.
  const double c2 = v * s;
  const double x = c2 * (1.0 - std::fabs(std::fmod(h / 60.0, 2.0) - 1.0));
  const double m = v - c2;
  double rr = 0, gg = 0, bb = 0;
  // h is below 360 here, so the sectors are 0 to 5 and the default case is the last one, from 300
  // degrees up.
  switch (static_cast<int>(h / 60.0)) {
    case 0:
      rr = c2, gg = x;
      break;
    case 1:
      rr = x, gg = c2;
      break;
    case 2:
      gg = c2, bb = x;
      break;
    case 3:
      gg = x, bb = c2;
      break;
    case 4:
      rr = x, bb = c2;
      break;
    default:
      rr = c2, bb = x;
      break;
  }
  const auto channel = [](double u) {
    return static_cast<std::uint32_t>(std::clamp(RoundHalfEven(u * 255.0), 0, 255));
  };
  return RGB(channel(rr + m), channel(gg + m), channel(bb + m));
}

void PaintImageColour(Image& image, Color c) {
  const Color rgb = c & 0xFFFFFFu;
  for (Color& pixel : image.pixels) pixel = (pixel & 0xFF000000u) | rgb;
}

}  // namespace colvaro
