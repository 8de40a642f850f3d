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

}  // namespace detail

// Saturation: B = SetLum(SetSat(D, Sat(S)), Lum(D)); alpha bits of the result 0.
inline Color SaturationMode(Color s, Color d) {
  const detail::Rgb under = detail::ToRgb(d);
  return detail::SetLum(detail::SetSat(under, detail::Sat(detail::ToRgb(s))), detail::Lum(under));
}

// Color: B = SetLum(S, Lum(D)); alpha bits of the result 0.
inline Color ColorMode(Color s, Color d) { return detail::SetLum(detail::ToRgb(s), detail::Lum(detail::ToRgb(d))); }

}  // namespace colvaro::blend
