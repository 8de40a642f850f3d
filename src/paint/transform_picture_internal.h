// What the resampler and its straightforward twin share: the geometry of a
// map (its inverse, reach and widening), which is no part of the filtering.
#pragma once

#include <cmath>
#include <optional>

#include "paint/transform_picture.h"
#include "platform/resize.h"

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

// The Mitchell-Netravali cubic, B = C = 1/3: the one the resize uses.
inline double Mitchell(double x) { return MitchellWeight(x); }

}  // namespace colvaro::transform_internal
