// The turned (rotated, mirrored, scaled) view of a picture: every output pixel
// sampled from the source at the point its centre maps to, exactly.
//
// The map from output pixels to source pixels is affine and held in fixed
// point: 16 fraction bits, so that the point of output pixel (X, Y)'s centre is
// P(X, Y) = origin + X * stepX + Y * stepY in whole numbers, the same however it
// is walked (a row stepped along, or each pixel on its own).
//   - Smooth: bilinear between the four source pixels around P minus half a
//     pixel, weights in 1/256 (the top 8 of the 16 fraction bits), per byte
//     channel, rounded to the nearest (halves up); neighbours beyond the
//     source's edge are the edge pixel.
//   - Crisp: the source pixel P lies in (each a sharp-edged block).
// An output pixel whose P lies outside the source is `outside`. With `grid`
// (crisp only), output pixels whose P lies within `gridWidth` (fixed point) of
// a source pixel's top or left edge are blended half way to grey, as the
// unturned view's grid: v -> v / 2 + 64 in the three low bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/image.h"
#include "platform/view_scale.h"

namespace colvaro {

// x' = xx * x + xy * y + x0, y' = yx * x + yy * y + y0.
struct Affine {
  double xx = 1.0, xy = 0.0, yx = 0.0, yy = 1.0, x0 = 0.0, y0 = 0.0;

  double X(double x, double y) const { return xx * x + xy * y + x0; }
  double Y(double x, double y) const { return yx * x + yy * y + y0; }
  Affine Inverse() const;
  // This map after `first`: p -> this(first(p)).
  Affine After(const Affine& first) const;
  friend bool operator==(const Affine&, const Affine&) = default;
};

// The smallest rectangle of whole pixels holding rectangle r mapped by `m`.
Rect MapRectOut(const Rect& r, const Affine& m);

// Rectangle r mapped by `m` (a turned rectangle) as bands of `band` rows,
// each as wide as the turned rectangle within it, grown by `margin` pixels
// all round: apart from one another, top to bottom, together far less than
// the one rectangle holding it all when it is turned.
std::vector<Rect> MapRectBands(const Rect& r, const Affine& m, int band, int margin);

inline constexpr int kTurnFractionBits = 16;

struct TurnMap {
  std::int64_t originX = 0, originY = 0;  // P(0, 0): output pixel (0, 0)'s centre in the source
  std::int64_t stepXX = 0, stepXY = 0;    // P's change for one output pixel right: x, y
  std::int64_t stepYX = 0, stepYY = 0;    // and one output pixel down
  bool crisp = false;
  bool grid = false;
  std::int64_t gridWidth = 0;
};

// The fixed-point form of `outputToSource` (output pixel coordinates to source
// pixel coordinates, both with pixel (0, 0) covering [0, 1) x [0, 1)).
TurnMap MakeTurnMap(const Affine& outputToSource, bool crisp, bool grid);

// The pixels of the turned view in `area` (output coordinates) into `out`,
// whose first pixel is the area's top-left and whose rows are `outStride`
// pixels apart; the rows shared among the machine's cores.
void RenderTurned(const PixelPlane& source, const TurnMap& map, const Rect& area, std::uint32_t* out,
                  std::ptrdiff_t outStride, std::uint32_t outside);

// Several areas of one view at once, each with where its first pixel goes
// (rows `outStride` pixels apart in all): the rows of all shared among the
// cores in one go when there are enough of them to be worth it.
struct TurnedPart {
  Rect area;
  std::uint32_t* out = nullptr;
};
void RenderTurnedParts(const PixelPlane& source, const TurnMap& map, std::span<const TurnedPart> parts,
                       std::ptrdiff_t outStride, std::uint32_t outside);

// The same, one pixel at a time as the definition reads, on the calling thread (the twin the tests hold it to).
void RenderTurnedReference(const PixelPlane& source, const TurnMap& map, const Rect& area, std::uint32_t* out,
                           std::ptrdiff_t outStride, std::uint32_t outside);

}  // namespace colvaro
