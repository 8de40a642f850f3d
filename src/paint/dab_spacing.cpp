/*
 * Turns a spacing percentage into pixels: at 25, size 40 gives 10 and size 3 gives 1.
 */
#include "paint/dab_spacing.h"

#include <algorithm>

namespace colvaro {

double DabStep(double size, int space) {
  if (space <= 0) return 0.0;
  return std::max(1.0, size * static_cast<double>(space) / 100.0);
}

}  // namespace colvaro
