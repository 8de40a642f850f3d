/*
 * Keeps a short list of changed rectangles, merging where that costs no extra area. Add does all
 * the work; the queries just walk the list. Parts may still overlap.
 */
#include "document/dirty_rects.h"

#include <limits>

namespace colvaro {

namespace {
// 64 bits, so that the product of two large sides cannot overflow.
std::int64_t Area(const Rect& r) { return r.Empty() ? 0 : std::int64_t{r.w} * r.h; }
}  // namespace

void DirtyRects::Add(const Rect& r) {
  if (r.Empty()) return;
  Rect joined = r;
  // Joining one part can make the union overlap another: join until none takes it.
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < parts_.size(); ++i) {
      const Rect u = Unite(parts_[i], joined);
      // Two 10 x 10 squares side by side join (200 <= 200); one pixel apart they do not (210 >
      // 200).
      if (Area(u) <= Area(parts_[i]) + Area(joined)) {
        joined = u;
        parts_.erase(parts_.begin() + static_cast<std::ptrdiff_t>(i));
        merged = true;
        // The erase shifted the indices and the rectangle grew, so the scan starts over.
        break;
      }
    }
  }
  if (parts_.size() < kMaxParts) {
    parts_.push_back(joined);
    return;
  }
  std::size_t best = 0;
  std::int64_t growth = std::numeric_limits<std::int64_t>::max();
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    const std::int64_t g = Area(Unite(parts_[i], joined)) - Area(parts_[i]);
    if (g < growth) {
      growth = g;
      best = i;
    }
  }
  const Rect u = Unite(parts_[best], joined);
  parts_.erase(parts_.begin() + static_cast<std::ptrdiff_t>(best));
  // The erase left a free place, so this call cannot come back here.
  Add(u);
}

void DirtyRects::Add(const DirtyRects& other) {
  for (const Rect& r : other.parts_) Add(r);
}

bool DirtyRects::Contains(int x, int y) const {
  for (const Rect& r : parts_) {
    if (x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h) return true;
  }
  return false;
}

Rect DirtyRects::Bounds() const {
  Rect b;
  for (const Rect& r : parts_) b = Unite(b, r);
  return b;
}

}  // namespace colvaro
