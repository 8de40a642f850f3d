/*
 * Confines an edit to the selection in two steps: construct before the layer is written, to copy
 * the old pixels, then call Apply afterwards to blend them back in.
 */
#include "document/selection_limit.h"

#include <algorithm>

#include "paint/coverage_blend.h"

namespace colvaro {

SelectionLimit::SelectionLimit(const Document& doc, const Image& layer, const Rect& r)
    : r_(Intersect(r, layer.Bounds())), reach_(r_) {
  const Selection* s = doc.ActiveSelection();
  if (s == nullptr || s->Width() != layer.width || s->Height() != layer.height || r_.Empty()) return;
  // Only a pointer is kept, so the document's selection must stay alive and unchanged until Apply.
  selection_ = s;
  reach_ = Intersect(r_, s->Bounds());
  was_.resize(static_cast<std::size_t>(r_.w) * r_.h);
  for (int y = 0; y < r_.h; ++y) {
    const Color* row = layer.Row(r_.y + y) + r_.x;
    std::copy(row, row + r_.w, was_.begin() + static_cast<std::ptrdiff_t>(y) * r_.w);
  }
}

void SelectionLimit::Apply(Image& layer) const {
  if (selection_ == nullptr) return;
  const CoveragePlane plane{selection_->Values().data(), selection_->Width(), selection_->Height()};
  BlendRectByCoverage(layer, r_, was_, plane);
}

}  // namespace colvaro
