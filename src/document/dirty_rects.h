// The parts of a picture that changed, as a few rectangles: one rectangle
// round dabs scattered over the picture would take in everything between
// them. A rectangle joins one it overlaps when their union is no larger than
// the two apart; past kMaxParts the new one joins the part it grows least.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/image.h"

namespace colvaro {

class DirtyRects {
 public:
  static constexpr std::size_t kMaxParts = 32;

  void Add(const Rect& r);  // an empty one is ignored
  void Add(const DirtyRects& other);
  void Clear() { parts_.clear(); }
  bool Empty() const { return parts_.empty(); }
  bool Contains(int x, int y) const;
  Rect Bounds() const;  // the smallest rectangle holding every part
  const std::vector<Rect>& Parts() const { return parts_; }

 private:
  std::vector<Rect> parts_;
};

}  // namespace colvaro
