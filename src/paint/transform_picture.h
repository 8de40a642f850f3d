// Scaling, turning and flipping a picture: an affine map of the plane and the
// picture it makes, resampled once from the source's own pixels.
//
// Coordinates are continuous: pixel (i, j) covers [i, i + 1) x [j, j + 1),
// its centre at (i + 0.5, j + 0.5). The map takes the source's coordinates to
// the result's (the document's).
//
// A map that only moves pixels whole (a turn by a multiple of 90 degrees, a
// flip, a shift by whole pixels, or all of these) copies each pixel as it is.
// Any other map samples each result pixel's centre, taken back through the
// inverse map, with the Mitchell-Netravali cubic (B = C = 1/3) along the
// source's two axes, widened on an axis by how far its coordinate moves per
// result pixel when that is more than one (a shrink), as Image Size does:
// - the weights of an axis are Mitchell((i - centre) / widen) for the source
//   pixels i within 2 * widen of the centre (centre = coordinate - 0.5),
//   normalised in double precision to sum to 1 and stored as floats; a tap
//   past the source counts as a transparent pixel;
// - colour is weighted by alpha: each row of taps sums w * (r a, g a, b a, a)
//   in tap order from 0 in single precision, and the rows' sums are summed
//   the same way with the row weights;
// - alpha is its sum clamped to 0..255 and rounded to the nearest, halves to
//   even; each colour its sum divided by the alpha sum, clamped and rounded
//   likewise; a pixel whose alpha rounds to 0 is transparent black.
// A 24-bit source counts as opaque; the result is 32-bit.
#pragma once

#include <algorithm>
#include <atomic>
#include <optional>

#include "platform/image.h"
#include "platform/view_turn.h"

namespace colvaro {

// The maps are the view's Affine: x' = xx x + xy y + x0, y' = yx x + yy y + y0.
struct AffinePoint {
  double x = 0.0, y = 0.0;
};

AffinePoint Map(const Affine& t, AffinePoint p);
// First `first`, then `then`.
Affine Then(const Affine& first, const Affine& then);
// The inverse, or nothing when the map flattens the plane.
std::optional<Affine> InverseOf(const Affine& t);
Affine Translation(double dx, double dy);
// Scaled by sx, sy about (cx, cy); turned by `radians` (clockwise on the
// screen, y down) about (cx, cy).
Affine Scaling(double sx, double sy, double cx, double cy);
Affine Rotation(double radians, double cx, double cy);

// The result: its pixels and where its top-left corner lies.
struct PlacedPicture {
  Image picture;
  int x = 0, y = 0;
  Rect Placed() const { return {x, y, picture.width, picture.height}; }
};

// The rectangle of the result pixels the map of a width x height source can
// reach (the kernel's reach included); empty when the map flattens the plane.
// Doubles, so that a hostile map is measured before anything is made.
struct ReachBox {
  double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
};
std::optional<ReachBox> TransformReach(int width, int height, const Affine& t);

// Whether `t` only moves whole pixels (the exact copy above).
bool MovesWholePixels(const Affine& t);
// `t` made to move whole pixels when it nearly does (its linear part within
// 1e-9 of quarter turns and flips): those parts exact and the shift rounded
// to whole pixels; any other map as it is.
Affine SnappedToWholePixels(const Affine& t);

// Resamplings watched and stopped from another thread: `passes` of the same
// size (a picture and its coverage) count their rows made into `rowsDone`,
// each setting `rows` to its own height as it starts; a stop leaves the rows not begun
// (the result then empty).
struct TransformProgress {
  std::atomic<int> passes{1};
  std::atomic<long long> rowsDone{0};
  std::atomic<long long> rows{0};
  std::atomic<bool> stop{false};
  // How far they are, 0..99 until the result is taken.
  int Percent() const {
    const long long all = rows.load(std::memory_order_relaxed) * passes.load(std::memory_order_relaxed);
    const long long done = rowsDone.load(std::memory_order_relaxed);
    return all <= 0 ? 0 : static_cast<int>(std::min<long long>(99, done * 100 / all));
  }
};

// `source` mapped by `t`, only the part inside `clip` when one is given (the
// document): an empty picture when the source is empty, the map flattens the
// plane, nothing of the result lies in the clip, the result would be past the
// image limits or memory runs out. Rows are shared among up to `threads`
// threads (0: all the cores); `progress`, when given, follows them.
PlacedPicture TransformPicture(const Image& source, const Affine& t, int threads = 0,
                               const std::optional<Rect>& clip = std::nullopt, TransformProgress* progress = nullptr);

}  // namespace colvaro
