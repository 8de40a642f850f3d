/*
 * Takes pixels out of a layer, judges whether a map gives a usable size, resamples, and turns the
 * resampled coverage back into a selection. The source holds its own pixels, so resampling does
 * not need the document. ResampleTransform does not call CheckTransform; a caller that wants the
 * verdict asks for it first.
 */
#include "document/transform_layer.h"

#include <algorithm>
#include <cmath>

#include "document/selection_copy.h"

namespace colvaro {

Rect PaintedBounds(const Image& layer) {
  // The right edge starts at -1, which still stands at the end when no pixel has alpha. Columns 3
  // to 7 painted give x 3 and width 7 - 3 + 1 = 5.
  int x0 = layer.width, y0 = layer.height, x1 = -1, y1 = -1;
  for (int y = 0; y < layer.height; ++y) {
    const Color* row = layer.Row(y);
    int first = -1, last = -1;
    for (int x = 0; x < layer.width; ++x) {
      if ((row[x] >> 24) != 0) {
        if (first < 0) first = x;
        last = x;
      }
    }
    if (first < 0) continue;
    x0 = std::min(x0, first);
    x1 = std::max(x1, last);
    y0 = std::min(y0, y);
    y1 = y;
  }
  if (x1 < 0) return {};
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

std::optional<TransformSource> TakeTransformSource(const Document& doc, LayerId id) {
  const Layer* layer = doc.FindLayer(id);
  if (layer == nullptr) return std::nullopt;
  const Image& pixels = layer->pixels;
  TransformSource s;
  s.layer = id;
  s.documentWidth = pixels.width;
  s.documentHeight = pixels.height;
  if (const Selection* selection = doc.ActiveSelection()) {
    s.bounds = Intersect(selection->Bounds(), pixels.Bounds());
    if (s.bounds.Empty()) return std::nullopt;
    s.pixels = SelectedPixels(pixels, *selection);
    if (!MakeImage(s.coverage, s.bounds.w, s.bounds.h, 32)) return std::nullopt;
    for (int y = 0; y < s.bounds.h; ++y) {
      const std::uint8_t* cover = selection->Row(s.bounds.y + y) + s.bounds.x;
      Color* to = s.coverage.Row(y);
      // Coverage becomes the alpha of a white pixel, so it can go through the same resampling as
      // the picture: 128 gives 0x80FFFFFF.
      for (int x = 0; x < s.bounds.w; ++x) to[x] = 0xFFFFFFu | (static_cast<Color>(cover[x]) << 24);
    }
  } else {
    s.bounds = PaintedBounds(pixels);
    if (s.bounds.Empty() || !MakeImage(s.pixels, s.bounds.w, s.bounds.h, 32)) return std::nullopt;
    for (int y = 0; y < s.bounds.h; ++y) {
      const Color* from = pixels.Row(s.bounds.y + y) + s.bounds.x;
      std::copy(from, from + s.bounds.w, s.pixels.Row(y));
    }
  }
  // Picture and coverage must share the size of the bounds, or one map would not place them alike;
  // a picture of another size gives no source.
  if (s.pixels.width != s.bounds.w || s.pixels.height != s.bounds.h) return std::nullopt;
  return s;
}

TransformVerdict CheckTransform(const TransformSource& s, const Affine& t) {
  // The box starts inside out, so the first corner mapped sets its sides.
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  const double w = s.bounds.w, h = s.bounds.h;
  for (const AffinePoint corner : {AffinePoint{0, 0}, AffinePoint{w, 0}, AffinePoint{0, h}, AffinePoint{w, h}}) {
    const AffinePoint p = Map(t, corner);
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  const double across = x1 - x0, down = y1 - y0;
  if (!std::isfinite(across) || !std::isfinite(down) || across > kMaxTransformSide || down > kMaxTransformSide) {
    return TransformVerdict::kTooLarge;
  }
  // A box under one pixel, or a map that flattens it to a line.
  if (across < 1.0 || down < 1.0 || !InverseOf(t) || std::fabs(t.xx * t.yy - t.xy * t.yx) * w * h < 1.0) {
    // The determinant times the source's area is the area of the mapped shape. A slanted sliver
    // can have a large box and still be too small: 100 x 100 at determinant 0.00005 covers 0.5 px.
    return TransformVerdict::kTooSmall;
  }
  return TransformVerdict::kFits;
}

TransformResult ResampleTransform(const TransformSource& s, const Affine& t, int threads, TransformProgress* progress) {
  std::optional<Rect> clip;
  if (!s.floating) clip = Rect{0, 0, s.documentWidth, s.documentHeight};
  const bool covered = !s.coverage.pixels.empty();
  TransformResult r;
  r.picture = TransformPicture(s.pixels, t, threads, clip, progress);
  if (covered) r.coverage = TransformPicture(s.coverage, t, threads, clip, progress);
  // A stopped run may have left the picture or coverage incomplete, so both are dropped.
  if (progress != nullptr && progress->stop) return {};
  return r;
}

Selection PlacedSelection(const PlacedPicture& coverage, int width, int height) {
  Selection out(width, height, 0);
  const Rect r = Intersect(coverage.Placed(), {0, 0, width, height});
  for (int y = r.y; y < r.y + r.h; ++y) {
    // Rows and columns are counted from the picture's own corner: placed at x = -5, its column 5
    // lands on document column 0. Pixels outside the picture stay 0.
    const Color* from = coverage.picture.Row(y - coverage.y);
    std::uint8_t* to = out.Row(y);
    for (int x = r.x; x < r.x + r.w; ++x) to[x] = static_cast<std::uint8_t>(from[x - coverage.x] >> 24);
  }
  return out;
}

}  // namespace colvaro
