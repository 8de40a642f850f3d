// A change limited by a coverage: the pixel as it was and as the change made
// it, mixed as if the change were laid with its alpha scaled by the coverage.
#pragma once

#include <cstdint>
#include <vector>

#include "paint/surface.h"
#include "platform/image.h"

namespace colvaro {

// c = 0: `was`; c = 255: `now`; between, with w = 255 - c:
//   alpha (Aw * w + An * c + 127) / 255,
//   each channel (Cw * Aw * w + Cn * An * c + d / 2) / d, d = Aw * w + An * c
//   (the colours mixed by their weight of alpha), and where d is 0 the
//   colour of `now` when c >= 128, else of `was`.
Color CoverageBlend(Color was, Color now, std::uint32_t c);

// Each pixel of `r` of `layer` blended from `was` (the pixels of `r` as they
// were, row by row) by the plane.
void BlendRectByCoverage(Image& layer, const Rect& r, const std::vector<Color>& was, const CoveragePlane& plane);

// Keeps the pixels of every rectangle a dab announces before it writes them
// (telling the surface's own observer too), then blends the dab's change back
// by the plane. Used as the observer of a surface for one dab at a time.
class CoverageClip : public PixelObserver {
 public:
  explicit CoverageClip(const PaintSurface& surface) : surface_(surface) {}
  // The surface the dab paints through: the same pixels, this as observer.
  PaintSurface Surface() { return {surface_.pixels, this, surface_.sampler, nullptr}; }
  void BeforeChange(const Rect& r) override;
  int TileSide() const override { return surface_.before != nullptr ? surface_.before->TileSide() : 0; }
  // Blends what the dab changed and forgets the kept pixels.
  void Finish();

 private:
  struct Kept {
    Rect r;
    std::vector<Color> pixels;
  };
  const PaintSurface& surface_;
  std::vector<Kept> kept_;
};

// Whether the surface has a coverage plane that fits its layer.
bool ClipsByCoverage(const PaintSurface& surface);

}  // namespace colvaro
