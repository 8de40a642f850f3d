// Lines shown over a canvas control that are no part of its surface (a
// brush's outline, a tool's preview): never composed into the pictures.
#pragma once

#include <vector>

namespace colvaro {

struct OverlayPoint {
  double x = 0.0;
  double y = 0.0;
  friend bool operator==(const OverlayPoint&, const OverlayPoint&) = default;
};

// A line through its points, closed back to the first when `closed`. A
// marching one (the selection's outline) is drawn one screen pixel wide in
// dashes of black and white that move along it.
struct OverlayPath {
  std::vector<OverlayPoint> points;
  bool closed = false;
  bool marching = false;
  friend bool operator==(const OverlayPath&, const OverlayPath&) = default;
};

struct CanvasOverlay {
  std::vector<OverlayPath> paths;
  bool Empty() const { return paths.empty(); }
  friend bool operator==(const CanvasOverlay&, const CanvasOverlay&) = default;
};

}  // namespace colvaro
