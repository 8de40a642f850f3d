// What the painting engine paints on: one layer's pixels, seen through a small
// surface. The engine reads and writes the pixels of `pixels` directly (a
// pixel, a rectangle); before it writes a rectangle it tells the observer, and
// every dab reports back the rectangle it changed. A colour sampler, when
// given, is where the colour mix takes the colour under a dab.
#pragma once

#include <cstdint>

#include "platform/image.h"

namespace colvaro {

// A point of the document, sub-pixel: it lies in pixel (floor x, floor y),
// and a dab placed there is centred on that pixel.
struct DabPoint {
  float x = 0.0f;
  float y = 0.0f;
};
int DabPixelX(const DabPoint& p);
int DabPixelY(const DabPoint& p);

struct PixelObserver {
  virtual ~PixelObserver() = default;
  // `r` (inside the surface's bounds, never empty) is about to change.
  virtual void BeforeChange(const Rect& r) = 0;
  // The side of the square tiles the observer keeps pixels by: a turned stamp
  // is told as the parts of those tiles it can reach rather than its whole
  // square. 0: no tiles, the whole square.
  virtual int TileSide() const { return 0; }
};

struct ColourSampler {
  virtual ~ColourSampler() = default;
  // The composite colour the mix takes for a dab at `at`; false: none there.
  virtual bool Sample(const DabPoint& at, Color& colour) const = 0;
};

// How much each pixel of the layer may change (0: not at all, 255: fully),
// one byte a pixel row by row, the layer's size.
struct CoveragePlane {
  const std::uint8_t* values = nullptr;
  int width = 0;
  int height = 0;
  std::uint8_t At(int x, int y) const { return values[static_cast<std::size_t>(y) * width + x]; }
};

// The layer a stroke paints on and its hooks (each may be null). An empty
// image is no layer: the dabs make their draws and lay nothing. With a
// coverage plane of the layer's size, each dab's change is blended into
// what was there by the plane's value (CoverageBlend of coverage_blend.h).
// With keepAlpha the layer's transparency is kept (alpha_keep.h): the dabs
// change colour only where it has paint, and never its alpha.
struct PaintSurface {
  Image& pixels;
  PixelObserver* before = nullptr;
  const ColourSampler* sampler = nullptr;
  const CoveragePlane* coverage = nullptr;
  bool keepAlpha = false;
};

}  // namespace colvaro
