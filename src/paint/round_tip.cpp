#include "paint/round_tip.h"

#include <cmath>

namespace colvaro {

Image SoftRoundTip(int side) {
  Image tip;
  if (side < 1 || !MakeImage(tip, side, side, 32)) return Image();
  // Distances in half pixels: a pixel centre lies at 2x + 1, the disc's centre at `side`.
  const double radius = side;
  for (int y = 0; y < side; ++y) {
    const double dy = 2.0 * y + 1.0 - side;
    for (int x = 0; x < side; ++x) {
      const double dx = 2.0 * x + 1.0 - side;
      const double r = std::sqrt(dx * dx + dy * dy) / radius;  // 0 at the centre, 1 at the rim
      unsigned alpha = 0;
      if (r <= 0.5) {
        alpha = 255;
      } else if (r < 1.0) {
        const double t = (r - 0.5) * 2.0;
        alpha = static_cast<unsigned>(std::lround(255.0 * (1.0 - t * t * (3.0 - 2.0 * t))));
      }
      tip.pixels[static_cast<std::size_t>(y) * side + x] = RGBA(255, 255, 255, alpha);
    }
  }
  return tip;
}

}  // namespace colvaro
