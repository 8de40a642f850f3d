// The scaled view of a picture, as a screen shows it: every output pixel
// computed from the source pixels under it, exactly.
//
// A scale is a fraction: num / den output pixels per source pixel. Output
// pixel X covers the source interval [X * den / num, (X + 1) * den / num).
//   - At a scale of 1 and above (magnified) it shows the source pixel
//     floor(X * den / num): each source pixel a crisp block.
//   - Below 1 (reduced) it is the mean of the source pixels its square covers,
//     each weighted by the area it covers (a box filter), per byte channel,
//     rounded to the nearest (halves up). Near the source's right and bottom
//     edges only the covered part counts.
// Pixels are 32-bit values of four byte channels in any order: the arithmetic
// is the same for each byte.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/image.h"

namespace colvaro {

struct ViewScale {
  std::int64_t num = 1;
  std::int64_t den = 1;
  friend bool operator==(const ViewScale&, const ViewScale&) = default;
};

// num / den in lowest terms (both above 0; anything else gives 1 / 1).
ViewScale MakeViewScale(std::int64_t num, std::int64_t den);
ViewScale operator*(const ViewScale& a, const ViewScale& b);
// A device pixel ratio as a fraction (to the nearest hundredth).
ViewScale PixelRatioScale(double ratio);
bool Magnifies(const ViewScale& s);  // 1 and above
double ScaleValue(const ViewScale& s);

// floor(v * num / den) and ceil(v * num / den).
std::int64_t ScaleFloor(std::int64_t v, const ViewScale& s);
std::int64_t ScaleCeil(std::int64_t v, const ViewScale& s);
// The output pixels that show anything of source rectangle `r`.
Rect ScaleRectOut(const Rect& r, const ViewScale& s);

// A picture of 32-bit pixels in memory, rows `stride` pixels apart.
struct PixelPlane {
  const std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  std::ptrdiff_t stride = 0;
};

// The pixels of the scaled view in `area` (output coordinates) into `out`,
// whose first pixel is the area's top-left and whose rows are `outStride`
// pixels apart. Output pixels beyond the scaled source are `outside`. With
// `grid`, the first output row and column of every source pixel are blended
// half way to grey: v -> v / 2 + 64 in the three low bytes (the colour of both
// the surface's layout and Qt's), the top byte kept.
void RenderScaled(const PixelPlane& source, const ViewScale& s, const Rect& area, std::uint32_t* out,
                  std::ptrdiff_t outStride, bool grid, std::uint32_t outside);

// out[i] = the mean of the 2 x 2 block top[2i], top[2i + 1], bottom[2i],
// bottom[2i + 1] per byte, rounded half up, for i in [0, count): the rows of
// the reduction to 50 %.
void MeanOfBlocks(const std::uint32_t* top, const std::uint32_t* bottom, std::uint32_t* out, int count);

}  // namespace colvaro
