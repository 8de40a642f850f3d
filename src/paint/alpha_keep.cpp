/*
 * BeforeChange copies the old pixels of a rectangle about to change, clipped to the layer, and
 * Restore replays those copies newest first through KeepAlpha, then drops them so the next step
 * starts empty.
 */
#include "paint/alpha_keep.h"

#include <algorithm>

namespace colvaro {

void KeepAlpha(Image& layer, const Image& before, const Rect& r) {
  for (int y = 0; y < r.h; ++y) {
    const Color* old = before.Row(y);
    Color* now = layer.Row(r.y + y) + r.x;
    for (int x = 0; x < r.w; ++x) {
      const Color alpha = old[x] & 0xFF000000u;
      // An old alpha of 0 brings back the whole old pixel, colour bits included; otherwise old
      // alpha 0x80 under a new 0xFF112233 gives 0x80112233.
      now[x] = alpha == 0 ? old[x] : (now[x] & 0x00FFFFFFu) | alpha;
    }
  }
}

void AlphaKeeper::BeforeChange(const Rect& rect) {
  if (next_ != nullptr) next_->BeforeChange(rect);
  const Rect r = Intersect(rect, pixels_.Bounds());
  if (r.Empty() || pixels_.depth != 32) return;
  Image copy;
  copy.width = r.w;
  copy.height = r.h;
  copy.depth = 32;
  copy.pixels.resize(static_cast<std::size_t>(r.w) * r.h);
  for (int y = 0; y < r.h; ++y) std::copy_n(pixels_.Row(r.y + y) + r.x, r.w, copy.Row(y));
  kept_.emplace_back(r, std::move(copy));
}

void AlphaKeeper::Restore() {
  for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) KeepAlpha(pixels_, it->second, it->first);
  kept_.clear();
}

}  // namespace colvaro
