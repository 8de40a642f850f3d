/*
 * Converts OKLCh to sRGB and uses the conversion's in-gamut verdict as the test in a search for
 * the strongest chroma. OklchClamped chains the two, scaling the limit found before converting it.
 */
#include "color.h"

#include <cmath>

namespace colvaro::tools {
namespace {

float LinearToSrgb(float v) { return v <= 0.0031308f ? 12.92f * v : 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f; }

}  // namespace

bool OklchToSrgb(float lightness, float chroma, float hue_degrees, Color& out) {
  const float h = hue_degrees * 3.14159265f / 180.0f;
  const float a = chroma * std::cos(h), b = chroma * std::sin(h);
  const float l_ = lightness + 0.3963377774f * a + 0.2158037573f * b;
  const float m_ = lightness - 0.1055613458f * a - 0.0638541728f * b;
  const float s_ = lightness - 0.0894841775f * a - 1.2914855480f * b;
  const float l = l_ * l_ * l_, m = m_ * m_ * m_, s = s_ * s_ * s_;
  const float r = 4.0767416621f * l - 3.3077115913f * m + 0.2309699292f * s;
  const float g = -1.2684380046f * l + 2.6097574011f * m - 0.3413193965f * s;
  const float bl = -0.0041960863f * l - 0.7034186147f * m + 1.7076147010f * s;
  // Rounding can push a colour such as white a hair past 1; the slack still counts it as inside.
  constexpr float kSlack = 1e-4f;
  const bool inside =
      r >= -kSlack && r <= 1 + kSlack && g >= -kSlack && g <= 1 + kSlack && bl >= -kSlack && bl <= 1 + kSlack;
  // Filled in even when the result is false, which OklchClamped ignores.
  out = {LinearToSrgb(Clamp01(r)), LinearToSrgb(Clamp01(g)), LinearToSrgb(Clamp01(bl)), 1.0f};
  return inside;
}

float MaxChroma(float lightness, float hue_degrees) {
  float lo = 0, hi = 0.4f;
  Color unused;
  // Each pass halves the interval. Only chromas that passed move lo, so the result errs inward and
  // stays 0 if none pass.
  for (int i = 0; i < 24; ++i) {
    const float mid = (lo + hi) / 2;
    if (OklchToSrgb(lightness, mid, hue_degrees, unused)) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return lo;
}

Color OklchClamped(float lightness, float chroma_fraction, float hue_degrees) {
  Color c;
  OklchToSrgb(lightness, MaxChroma(lightness, hue_degrees) * chroma_fraction, hue_degrees, c);
  return c;
}

}  // namespace colvaro::tools
