/*
 * Turns a drag into a filled ellipse, rectangle or rounded rectangle on the active layer. Press
 * fixes one corner as a whole pixel and Move updates the other; Release rasterises the box between
 * them and lays it through LayPicture. The shapes differ only in Inside, which Render samples for
 * coverage, and Outline, which Overlay uses for the preview, so the two must describe the same
 * geometry. Nothing reaches the document before Release.
 */
#include "ui/tools/shape_tools.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "app/global_state.h"
#include "app/language.h"
#include "app/state_values.h"
#include "document/layer_masks.h"
#include "document/workspace.h"
#include "platform/toolkit.h"
#include "ui/tools/lay_picture.h"

namespace colvaro::tools {

namespace {

constexpr int kSamples = 4;  // a side of a pixel's samples

// The points of the ellipse in [x0, x1) x [y0, y1), from angle a0 to a1.
void Arc(std::vector<OverlayPoint>& out, double cx, double cy, double rx, double ry, double a0, double a1) {
  // Aims at about 3 document pixels per segment: a full circle of radius 100 gets 628 / 3, so 209
  // steps.
  const int steps = std::clamp(static_cast<int>(std::max(rx, ry) * std::fabs(a1 - a0) / 3.0), 4, 1024);
  for (int i = 0; i <= steps; ++i) {
    const double a = a0 + (a1 - a0) * i / steps;
    out.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
}

}  // namespace

ToolResult FilledShapeTool::Press(const ToolEvent& e) {
  if (e.source != PointerSource::kWindow || !e.overCanvas) return {};
  if (ActiveLayerRefused()) return {};
  dragging_ = true;
  fromX_ = toX_ = DabPixelX(e.point);
  fromY_ = toY_ = DabPixelY(e.point);
  return {};
}

ToolResult FilledShapeTool::Move(const ToolEvent& e) {
  if (dragging_ && e.source == PointerSource::kWindow) {
    toX_ = DabPixelX(e.point);
    toY_ = DabPixelY(e.point);
    // Works from the raw pointer position each time, so letting go of Shift frees the box again at
    // the next move.
    if (SquareWithShift() && (e.modifiers & modifier::kShift) != 0) SquareCorner(fromX_, fromY_, toX_, toY_);
  }
  return {};
}

void SquareCorner(int fromX, int fromY, int& toX, int& toY) {
  const int dx = toX - fromX, dy = toY - fromY;
  // From (10, 10) to (4, 13) the side is 6, giving (4, 16); a zero difference counts as positive.
  const int side = std::max(std::abs(dx), std::abs(dy));
  toX = fromX + (dx < 0 ? -side : side);
  toY = fromY + (dy < 0 ? -side : side);
}

ShapeBox FilledShapeTool::Box() const {
  return {std::min(fromX_, toX_), std::min(fromY_, toY_), std::max(fromX_, toX_), std::max(fromY_, toY_)};
}

Image FilledShapeTool::Render(const ShapeBox& box, Color colour) const {
  Image shape;
  if (!MakeImage(shape, box.Width(), box.Height(), 32)) return shape;
  const Color rgb = colour & 0xFFFFFFu;
  for (int y = 0; y < box.Height(); ++y) {
    for (int x = 0; x < box.Width(); ++x) {
      int covered = 0;
      for (int j = 0; j < kSamples; ++j) {
        for (int i = 0; i < kSamples; ++i) {
          // Samples sit at the centres of the sub-cells, at offsets 0.125, 0.375, 0.625 and 0.875
          // in document coordinates.
          covered += Inside(box, box.left + x + (i + 0.5) / kSamples, box.top + y + (j + 0.5) / kSamples);
        }
      }
      // Adding half the sample count rounds to nearest: 8 of 16 samples give 128, all 16 give 255.
      const unsigned alpha = (static_cast<unsigned>(covered) * 255u + kSamples * kSamples / 2) / (kSamples * kSamples);
      shape.pixels[static_cast<std::size_t>(y) * box.Width() + x] = rgb | (alpha << 24);
    }
  }
  return shape;
}

ToolResult FilledShapeTool::Release(const ToolEvent& e) {
  if (!dragging_) return {};
  // Takes in the final pointer position; it must run before dragging_ is cleared, or Move would
  // ignore it.
  Move(e);
  dragging_ = false;
  GlobalState& g = G();
  Document& doc = CurrentDocument();
  const LayerId id = doc.activeLayer;
  Image* layer = doc.PixelsOf(id);
  if (layer == nullptr) return {};
  const ShapeBox box = Box();
  // Only the changed area is clipped to the layer; the picture keeps the full box, so a shape
  // partly outside isn't squeezed.
  const Rect area = Intersect({box.left, box.top, box.Width(), box.Height()}, layer->Bounds());
  if (area.Empty()) return {};
  return {{LayPicture(doc, id, Render(box, TargetColour(doc, g.colorFG)), box.left, box.top, area)}};
}

ToolResult FilledShapeTool::Cancel() {
  dragging_ = false;
  return {};
}

void FilledShapeTool::Overlay(const ToolEvent&, CanvasOverlay& out) const {
  if (dragging_) out.paths.push_back({Outline(Box()), true});
}

bool CircleTool::Inside(const ShapeBox& box, double x, double y) const {
  // Box() spans at least one pixel each way, so the radii are at least 0.5 and the divisions below
  // are sound.
  const double rx = box.Width() / 2.0, ry = box.Height() / 2.0;
  const double u = (x - box.left - rx) / rx, v = (y - box.top - ry) / ry;
  return u * u + v * v <= 1.0;
}

std::vector<OverlayPoint> CircleTool::Outline(const ShapeBox& box) const {
  std::vector<OverlayPoint> out;
  const double rx = box.Width() / 2.0, ry = box.Height() / 2.0;
  Arc(out, box.left + rx, box.top + ry, rx, ry, 0.0, 2.0 * std::numbers::pi);
  return out;
}

bool BoxTool::Inside(const ShapeBox&, double, double) const { return true; }

std::vector<OverlayPoint> BoxTool::Outline(const ShapeBox& box) const {
  // The inclusive right and bottom pixels end one further on.
  const double l = box.left, t = box.top, r = box.right + 1.0, b = box.bottom + 1.0;
  return {{l, t}, {r, t}, {r, b}, {l, b}};
}

double RoundedBoxTool::Radius(const ShapeBox& box) {
  // The limit also keeps the clamp ranges in Inside from inverting: brush size 40 on a 30 x 100
  // box gives 15, not 20.
  return std::min({G().brushSize / 2.0, box.Width() / 2.0, box.Height() / 2.0});
}

bool RoundedBoxTool::Inside(const ShapeBox& box, double x, double y) const {
  const double r = Radius(box);
  // The nearest point of the box shrunk by r: within r of it.
  const double cx = std::clamp(x, box.left + r, box.right + 1.0 - r);
  const double cy = std::clamp(y, box.top + r, box.bottom + 1.0 - r);
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

std::vector<OverlayPoint> RoundedBoxTool::Outline(const ShapeBox& box) const {
  const double r = Radius(box), pi = std::numbers::pi;
  const double l = box.left + r, t = box.top + r, rr = box.right + 1.0 - r, b = box.bottom + 1.0 - r;
  std::vector<OverlayPoint> out;
  // With y growing downwards, the arcs run from the top right corner through bottom right and
  // bottom left to top left; joining their ends draws the straight sides.
  Arc(out, rr, t, r, r, -pi / 2, 0);
  Arc(out, rr, b, r, r, 0, pi / 2);
  Arc(out, l, b, r, r, pi / 2, pi);
  Arc(out, l, t, r, r, pi, 3 * pi / 2);
  return out;
}

}  // namespace colvaro::tools
