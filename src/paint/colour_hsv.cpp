/*
 * Turns a packed colour into whole-number hue, saturation and value and back, rounding to the
 * nearest, so a round trip can lose a little: (255, 1, 0) gets hue 0 and comes back as (255, 0,
 * 0).
 */
#include "paint/colour_hsv.h"

#include <algorithm>

namespace colvaro {

Hsv ToHsv(Color rgb) {
  const int r = static_cast<int>(Red(rgb)), g = static_cast<int>(Green(rgb)), b = static_cast<int>(Blue(rgb));
  const int high = std::max({r, g, b}), low = std::min({r, g, b}), range = high - low;
  Hsv out;
  out.v = high;
  out.s = high == 0 ? 0 : (range * 255 + high / 2) / high;
  if (range == 0) return out;
  int h6 = 0;  // the hue in sixths of the circle, times 60 * range
  if (high == r) {
    h6 = 60 * (g - b);
  } else if (high == g) {
    h6 = 60 * (b - r) + 120 * range;
  } else {
    h6 = 60 * (r - g) + 240 * range;
  }
  // Division truncates towards zero, so half the range is added away from zero to round. For (255,
  // 0, 128), h6 is -7680, which gives -30 here and 330 once wrapped below.
  int h = (h6 >= 0 ? h6 + range / 2 : h6 - range / 2) / range;
  out.h = ((h % 360) + 360) % 360;
  return out;
}

Color FromHsv(Hsv hsv) {
  const int h = ((hsv.h % 360) + 360) % 360, s = std::clamp(hsv.s, 0, 255), v = std::clamp(hsv.v, 0, 255);
  if (s == 0) return RGB(static_cast<std::uint32_t>(v), static_cast<std::uint32_t>(v), static_cast<std::uint32_t>(v));
  const int sector = h / 60, within = h % 60;  // 0..5, 0..59
  const int p = (v * (255 - s) + 127) / 255;
  // q falls and t rises across a sector, both scaled by 255 * 60 to round only once: hue 30 at
  // full s and v gives t = 128.
  const int q = (v * (255 * 60 - s * within) + 255 * 30) / (255 * 60);
  const int t = (v * (255 * 60 - s * (60 - within)) + 255 * 30) / (255 * 60);
  int r = v, g = t, b = p;
  switch (sector) {
    case 0:
      r = v;
      g = t;
      b = p;
      break;
    case 1:
      r = q;
      g = v;
      b = p;
      break;
    case 2:
      r = p;
      g = v;
      b = t;
      break;
    case 3:
      r = p;
      g = q;
      b = v;
      break;
    case 4:
      r = t;
      g = p;
      b = v;
      break;
    default:
      r = v;
      g = p;
      b = q;
      break;
  }
  return RGB(static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(g), static_cast<std::uint32_t>(b));
}

}  // namespace colvaro
