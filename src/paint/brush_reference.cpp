// The brush's operations done the straightforward way.
#include "paint/brush_reference.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "paint/brush.h"
#include "paint/rotate.h"
#include "paint/rotate_reference.h"
#include "platform/resize.h"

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

void PrepareBrushReference(BrushEngine& engine, const StrokeSettings& s) {
  Image& prepared = engine.prepared;
  if (HasPicture(engine.source)) prepared = engine.source;  // without a source the last prepared brush stays
  if (!HasPicture(prepared)) return;
  const int w = BrushSide(s.brushSize, s.brushWidthPercent);
  const int h = BrushSide(s.brushSize, s.brushHeightPercent);
  Image resized;
  if (!ResizeImageData(prepared, resized, w, h)) {
    prepared = Image();
    return;
  }
  prepared = std::move(resized);
  const std::vector<Color> shape = prepared.pixels;
  Recolour(prepared.pixels.data(), shape.data(), shape.size(), engine.mixedColor, s.brushAlpha);
  prepared.depth = 32;  // it now carries an alpha of its own
}

void ResizeBrushReference(BrushEngine& engine, const StrokeSettings& s) {
  ResizeBrushReferenceTo(engine, s, DrawStampSize(s));
}

void ResizeBrushReferenceTo(BrushEngine& engine, const StrokeSettings& s, int d) {
  // No dab without a prepared brush (an old dab must not be stamped).
  Image resized;
  if (!HasPicture(engine.prepared) || !ResizeImageData(engine.prepared, resized, BrushSide(d, s.brushWidthPercent),
                                                       BrushSide(d, s.brushHeightPercent))) {
    engine.dab = Image();
    return;
  }
  engine.dab = std::move(resized);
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
