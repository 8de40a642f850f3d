// What the selection leaves an operation on a layer's pixels: the rectangle
// it is about to write is kept first, and afterwards its change is blended
// into what was there by the selection's coverage (none: all of it stays).
#pragma once

#include <vector>

#include "document/document.h"
#include "platform/image.h"

namespace colvaro {

class SelectionLimit {
 public:
  SelectionLimit(const Document& doc, const Image& layer, const Rect& r);
  // The change of the kept rectangle blended by the coverage (CoverageBlend).
  void Apply(Image& layer) const;
  // The part of the rectangle the selection covers at all (all of it without one).
  Rect Reach() const { return reach_; }

 private:
  const Selection* selection_ = nullptr;
  Rect r_;
  Rect reach_;
  std::vector<Color> was_;
};

}  // namespace colvaro
