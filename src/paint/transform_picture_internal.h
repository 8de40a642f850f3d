// What the resampler and its straightforward twin share: the geometry of a
// map (its inverse, reach and widening), which is no part of the filtering.
#pragma once

#include <cmath>
#include <optional>

#include "paint/transform_picture.h"

namespace colvaro::transform_internal {

// How far an axis's source coordinate moves per result pixel, at least 1.
struct Widening {
  double u = 1.0, v = 1.0;
};
inline Widening WideningOf(const Affine& inverse) {
  return {std::max(1.0, std::hypot(inverse.xx, inverse.xy)), std::max(1.0, std::hypot(inverse.yx, inverse.yy))};
}

// The result rectangle TransformPicture makes, or nothing when it would be
// empty or past the image limits.
std::optional<Rect> ResultRect(int width, int height, const Affine& t, const std::optional<Rect>& clip);

// The Mitchell-Netravali cubic, B = C = 1/3.
inline double Mitchell(double x) {
  constexpr double B = 1.0 / 3.0, C = 1.0 / 3.0;
  x = std::fabs(x);
  if (x < 1.0) {
    return ((12.0 - 9.0 * B - 6.0 * C) * x * x * x + (-18.0 + 12.0 * B + 6.0 * C) * x * x + (6.0 - 2.0 * B)) / 6.0;
  }
  if (x < 2.0) {
    return ((-B - 6.0 * C) * x * x * x + (6.0 * B + 30.0 * C) * x * x + (-12.0 * B - 48.0 * C) * x +
            (8.0 * B + 24.0 * C)) /
           6.0;
  }
  return 0.0;
}

}  // namespace colvaro::transform_internal
