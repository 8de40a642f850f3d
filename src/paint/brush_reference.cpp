// The brush's operations done the straightforward way.
#include "paint/brush_reference.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "paint/brush.h"
#include "paint/brush_images.h"
#include "paint/rotate.h"
#include "paint/rotate_reference.h"

namespace colvaro {

namespace {

// The prepared brush's colour and alpha: every pixel takes the brush colour and
// the alpha a + brushAlpha - 255, or 0 below that. The alpha is held shifted
// into the top byte, where the subtraction cannot borrow from the colour.
void Recolour(Color* pixels, const Color* shape, std::size_t n, Color colour, std::uint32_t brushAlpha) {
  const Color rgb = colour & 0xFFFFFFu;
  const std::uint32_t drop = (255u - std::min(brushAlpha, 255u)) << 24;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t a = shape[i] & 0xFF000000u;
    pixels[i] = rgb | (std::max(a, drop) - drop);
  }
}

}  // namespace

void PrepareBrushReference(const BrushEngine& engine, const StrokeSettings& s) {
  CopyImage(img::kBrushSource, img::kPreparedBrush);  // without a source the last prepared brush stays
  if (!IsImage(img::kPreparedBrush)) return;
  const int w = BrushSide(s.brushSize, s.brushWidthPercent);
  const int h = BrushSide(s.brushSize, s.brushHeightPercent);
  if (!ResizeImage(img::kPreparedBrush, w, h)) return;
  Image& prepared = *GetImage(img::kPreparedBrush);
  const std::vector<Color> shape = prepared.pixels;
  Recolour(prepared.pixels.data(), shape.data(), shape.size(), engine.mixedColor, s.brushAlpha);
  prepared.depth = 32;  // it now carries an alpha of its own
}

void ResizeBrushReference(const StrokeSettings& s) { ResizeBrushReferenceTo(s, DrawStampSize(s)); }

void ResizeBrushReferenceTo(const StrokeSettings& s, int d) {
  // No dab without a prepared brush (an old dab image must not be stamped).
  if (!CopyImage(img::kPreparedBrush, img::kDab)) {
    FreeImage(img::kDab);
    return;
  }
  ResizeImage(img::kDab, BrushSide(d, s.brushWidthPercent), BrushSide(d, s.brushHeightPercent));
}

ImageNumber RotateBrushReference(ImageNumber image, float angle) {
  const Image* source = GetImage(image);
  Image rotated;
  if (source == nullptr || !RotateImageReference(*source, angle, rotated)) return 0;
  const ImageNumber n = CreateImageAnyNumber(rotated.width, rotated.height, 32);
  if (n != 0) *GetImage(n) = std::move(rotated);
  return n;
}

}  // namespace colvaro
