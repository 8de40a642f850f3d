/*
 * Maps the smoothing setting to a follow weight: 50 gives 0.55.
 */
#include "paint/stroke_smoothing.h"

#include <algorithm>

namespace colvaro {

double SmoothingWeight(int smoothing) {
  const int s = std::clamp(smoothing, 0, 100);
  return static_cast<double>(1000 - 9 * s) / 1000.0;
}

}  // namespace colvaro
