// The checkerboard the canvas shows under the picture's transparency: squares
// of kCheckerSquare screen pixels in two greys, fixed to the window, so that
// they stay put however the view is zoomed, scrolled or turned.
//
// The canvas renders the picture premultiplied (each colour byte already
// scaled by the alpha); a rendered pixel p of alpha A then shows, over the
// checker's grey g at its screen pixel, each colour byte
// min(255, c + floor(g * (255 - A) / 255)), opaque. Pixels are 32-bit values
// with the alpha in the top byte and three colour bytes in any order.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/image.h"

namespace colvaro {

inline constexpr int kCheckerSquare = 8;
inline constexpr std::uint32_t kCheckerLight = 0xFF;  // the grey of the square at (0, 0)
inline constexpr std::uint32_t kCheckerDark = 0xCB;

// The grey of screen pixel (x, y) (window coordinates, any sign).
constexpr std::uint32_t CheckerGrey(std::int64_t x, std::int64_t y) {
  const std::int64_t column = x >= 0 ? x / kCheckerSquare : -((-x + kCheckerSquare - 1) / kCheckerSquare);
  const std::int64_t row = y >= 0 ? y / kCheckerSquare : -((-y + kCheckerSquare - 1) / kCheckerSquare);
  return ((column + row) & 1) == 0 ? kCheckerLight : kCheckerDark;
}

// The premultiplied pixel p shown over grey g, by the formula above.
std::uint32_t OverCheckerReference(std::uint32_t p, std::uint32_t grey);

// Lays the `area` pixels at `out` (its top-left pixel; rows `stride` apart)
// over the checker, screen pixel (area.x + i, area.y + j) being
// (originX + area.x + i, originY + area.y + j) of the window. Opaque pixels
// are left as they are.
void LayOverChecker(std::uint32_t* out, std::ptrdiff_t stride, const Rect& area, std::int64_t originX,
                    std::int64_t originY);

// The premultiplied form of a surface pixel (red in the low byte) as
// 0xAARRGGBB: each colour byte floor((c * A + 127) / 255).
std::uint32_t PremultipliedArgb(Color c);

}  // namespace colvaro
