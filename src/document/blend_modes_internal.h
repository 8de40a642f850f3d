// What the blend modes' fast rows and their straightforward twins share: the
// two modes that work on the whole colour rather than channel by channel, kept
// inline so that the fast rows lose nothing by sharing them.
//
// Lum(C) = floor((30 r + 59 g + 11 b + 50) / 100), the colour's lightness.
// SetLum(C, l): add l - Lum(C) to every channel, then bring the colour back
// into 0..255 keeping its lightness l: with n, x its smallest and largest
// channel, when n < 0 every channel c becomes l + floor((c - l) * l / (l - n)),
// then when x > 255 every channel c becomes l + floor((c - l) * (255 - l) / (x - l))
// (x taken before the first step), and each is kept within 0..255.
// Sat(C) = max - min of the channels. SetSat(C, t): with the channels sorted
// min <= mid <= max, when max > min: mid = floor((mid - min) * t / (max - min)),
// max = t, min = 0; otherwise all three 0.
// Saturation: B = SetLum(SetSat(D, Sat(S)), Lum(D)).
// Color: B = SetLum(S, Lum(D)).
//
// Hue and Luminosity are worked exactly instead, every step a fraction, and
// rounded down once at the end, so that they stay within one level of the
// same formulas in real numbers: with Lum(C) = 0.3 r + 0.59 g + 0.11 b taken
// as it is, SetLum(C, l) adds l - Lum(C) to every channel and, where the
// smallest channel n falls below 0, takes each c to l + (c - l) * l / (l - n),
// where the largest x rises past 255, to l + (c - l) * (255 - l) / (x - l);
// SetSat(C, t) is as above without rounding the middle channel.
// Hue: B = SetLum(SetSat(S, Sat(D)), Lum(D)).
// Luminosity: B = SetLum(D, Lum(S)).
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/image.h"

namespace colvaro::blend {

namespace detail {

struct Rgb {
  int c[3];
};

inline Rgb ToRgb(Color p) {
  return {{static_cast<int>(Red(p)), static_cast<int>(Green(p)), static_cast<int>(Blue(p))}};
}

inline int Lum(const Rgb& p) { return (30 * p.c[0] + 59 * p.c[1] + 11 * p.c[2] + 50) / 100; }

// floor(a / b) for b > 0 and any a.
inline int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

inline Color SetLum(Rgb p, int l) {
  const int delta = l - Lum(p);
  for (int& c : p.c) c += delta;
  const int n = std::min({p.c[0], p.c[1], p.c[2]});
  const int x = std::max({p.c[0], p.c[1], p.c[2]});
  if (n < 0 && l > n) {
    for (int& c : p.c) c = l + FloorDiv((c - l) * l, l - n);
  }
  if (x > 255 && x > l) {
    for (int& c : p.c) c = l + FloorDiv((c - l) * (255 - l), x - l);
  }
  for (int& c : p.c) c = std::clamp(c, 0, 255);
  return RGB(static_cast<std::uint32_t>(p.c[0]), static_cast<std::uint32_t>(p.c[1]),
             static_cast<std::uint32_t>(p.c[2]));
}

inline int Sat(const Rgb& p) { return std::max({p.c[0], p.c[1], p.c[2]}) - std::min({p.c[0], p.c[1], p.c[2]}); }

inline Rgb SetSat(Rgb p, int t) {
  // The channel indices, smallest first, equal values in channel order (an insertion sort).
  int order[3] = {0, 1, 2};
  if (p.c[order[1]] < p.c[order[0]]) std::swap(order[0], order[1]);
  if (p.c[order[2]] < p.c[order[1]]) {
    std::swap(order[1], order[2]);
    if (p.c[order[1]] < p.c[order[0]]) std::swap(order[0], order[1]);
  }
  int& lo = p.c[order[0]];
  int& mid = p.c[order[1]];
  int& hi = p.c[order[2]];
  if (hi > lo) {
    mid = (mid - lo) * t / (hi - lo);
    hi = t;
  } else {
    mid = hi = 0;
  }
  lo = 0;
  return p;
}

// A colour of three fractions c[i] / q over one denominator q > 0.
struct Fractions {
  std::int64_t c[3];
  std::int64_t q;
};

// 100 q Lum(C) of such a colour: Lum in hundredths of a level over q.
inline std::int64_t LumOver(const Fractions& p) { return 30 * p.c[0] + 59 * p.c[1] + 11 * p.c[2]; }

// SetLum(C, l100 / 100) worked exactly, each channel rounded down at the end.
// Work over m = 100 q: the channels are 100 c, Lum(C) is LumOver(C) and l is
// l100 q. An in-range C spreads over at most 255 levels, so at most one of the
// two clips applies.
inline Color SetLumExact(const Fractions& p, std::int64_t l100) {
  const std::int64_t m = 100 * p.q;
  const std::int64_t l = l100 * p.q;
  const std::int64_t delta = l - LumOver(p);
  std::int64_t c[3];
  for (int i = 0; i < 3; ++i) c[i] = 100 * p.c[i] + delta;
  const std::int64_t n = std::min({c[0], c[1], c[2]});
  const std::int64_t x = std::max({c[0], c[1], c[2]});
  std::uint32_t out[3];
  for (int i = 0; i < 3; ++i) {
    // The channel as num / den levels, num >= 0.
    std::int64_t num = c[i];
    std::int64_t den = m;
    if (n < 0) {
      num = l * (l - n) + (c[i] - l) * l;
      den = (l - n) * m;
    } else if (x > 255 * m) {
      num = l * (x - l) + (c[i] - l) * (255 * m - l);
      den = (x - l) * m;
    }
    out[i] = static_cast<std::uint32_t>(std::clamp<std::int64_t>(num / den, 0, 255));
  }
  return RGB(out[0], out[1], out[2]);
}

inline std::int64_t Lum100(Color p) { return 30 * Red(p) + 59 * Green(p) + 11 * Blue(p); }

}  // namespace detail

// Saturation: B = SetLum(SetSat(D, Sat(S)), Lum(D)); alpha bits of the result 0.
inline Color SaturationMode(Color s, Color d) {
  const detail::Rgb under = detail::ToRgb(d);
  return detail::SetLum(detail::SetSat(under, detail::Sat(detail::ToRgb(s))), detail::Lum(under));
}

// Hue: B = SetLum(SetSat(S, Sat(D)), Lum(D)), exactly; alpha bits of the result 0.
inline Color HueMode(Color s, Color d) {
  const detail::Rgb layer = detail::ToRgb(s);
  const int t = detail::Sat(detail::ToRgb(d));
  // SetSat(S, t) over q = max - min of S: max t q, the middle (mid - min) t, min 0.
  int order[3] = {0, 1, 2};
  std::sort(order, order + 3, [&layer](int a, int b) { return layer.c[a] < layer.c[b]; });
  const int lo = layer.c[order[0]], mid = layer.c[order[1]], hi = layer.c[order[2]];
  detail::Fractions f{{0, 0, 0}, 1};
  if (hi > lo) {
    f.q = hi - lo;
    f.c[order[1]] = static_cast<std::int64_t>(mid - lo) * t;
    f.c[order[2]] = static_cast<std::int64_t>(t) * f.q;
  }
  return detail::SetLumExact(f, detail::Lum100(d));
}

// Luminosity: B = SetLum(D, Lum(S)), exactly; alpha bits of the result 0.
inline Color LuminosityMode(Color s, Color d) {
  const detail::Fractions f{{Red(d), Green(d), Blue(d)}, 1};
  return detail::SetLumExact(f, detail::Lum100(s));
}

// Color: B = SetLum(S, Lum(D)); alpha bits of the result 0.
inline Color ColorMode(Color s, Color d) { return detail::SetLum(detail::ToRgb(s), detail::Lum(detail::ToRgb(d))); }

}  // namespace colvaro::blend
