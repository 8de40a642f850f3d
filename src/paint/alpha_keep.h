// Keeping a layer's transparency while it is painted: the colour changes only
// where the layer already has paint, and no alpha changes anywhere.
#pragma once

#include <utility>
#include <vector>

#include "paint/surface.h"
#include "platform/image.h"

namespace colvaro {

// Each pixel of `r` in `layer` gets back what it had in `before` (the
// pixels of `r` alone, row by row) where that was fully transparent, and
// otherwise keeps its new colour with its alpha from `before`.
void KeepAlpha(Image& layer, const Image& before, const Rect& r);

// Stands between a painting step and the surface's observer: it keeps the
// pixels of every rectangle it is told of (and tells the observer), and
// Restore lays them back through KeepAlpha, the latest first, so that the
// pixels as they were before the first change of each one win.
class AlphaKeeper : public PixelObserver {
 public:
  AlphaKeeper(Image& pixels, PixelObserver* next) : pixels_(pixels), next_(next) {}
  void BeforeChange(const Rect& r) override;
  int TileSide() const override { return next_ != nullptr ? next_->TileSide() : 0; }
  void Restore();

 private:
  Image& pixels_;
  PixelObserver* next_;
  std::vector<std::pair<Rect, Image>> kept_;
};

}  // namespace colvaro
