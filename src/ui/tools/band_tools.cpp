/*
 * Turns a drag across the canvas into straight bands and lays them on the active layer together at
 * the release. Press and moves only record the two end points; each tool's Bands works out its
 * bands from these, the document's size and the brush size. The overlay and the final drawing both
 * call Bands, whose scatter is a fixed function of the line's number, so the outline matches what
 * is laid.
 */
#include "ui/tools/band_tools.h"

#include <algorithm>
#include <cmath>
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

// A fixed, even-looking spread of 0..1 for line i (the same lines for the same drag).
double Scatter(int i, unsigned salt) {
  // Mixes the bits with unsigned wrap-around; the low 16 bits, 0 to 65535, become 0.0 to 1.0, both
  // ends included. Different salts give the same line separate values, as for its start and its
  // end.
  std::uint32_t h = static_cast<std::uint32_t>(i) * 2654435761u ^ salt;
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  return (h & 0xFFFFu) / 65535.0;
}

}  // namespace

ToolResult BandTool::Press(const ToolEvent& e) {
  if (e.source != PointerSource::kWindow || !e.overCanvas) return {};
  if (ActiveLayerRefused()) return {};
  dragging_ = true;
  from_ = to_ = e.point;
  return {};
}

ToolResult BandTool::Move(const ToolEvent& e) {
  if (dragging_ && e.source == PointerSource::kWindow) to_ = e.point;
  return {};
}

ToolResult BandTool::Release(const ToolEvent& e) {
  if (!dragging_) return {};
  // Must run while dragging_ is still true, or Move would ignore the last point. A release from
  // another source leaves to_ where it was.
  Move(e);
  dragging_ = false;
  GlobalState& g = G();
  Document& doc = CurrentDocument();
  const LayerId id = doc.activeLayer;
  Image* layer = doc.PixelsOf(id);
  if (layer == nullptr) return {};
  const std::vector<Band> bands = Bands(from_, to_, doc.width, doc.height, g.brushSize);
  Rect area;
  for (const Band& band : bands) area = Unite(area, BandBounds(band));
  // Clipped to the layer, so only that part is rendered; bands wholly outside it change nothing.
  area = Intersect(area, layer->Bounds());
  if (area.Empty()) return {};
  Image picture;
  if (!RenderBands(bands, area, TargetColour(doc, g.colorFG), picture)) return {};
  return {{LayPicture(doc, id, picture, area.x, area.y, area)}};
}

ToolResult BandTool::Cancel() {
  dragging_ = false;
  return {};
}

void BandTool::Overlay(const ToolEvent&, CanvasOverlay& out) const {
  if (!dragging_) return;
  const Document& doc = CurrentDocument();
  for (const Band& b : Bands(from_, to_, doc.width, doc.height, G().brushSize)) {
    const double dx = b.bx - b.ax, dy = b.by - b.ay, length = std::hypot(dx, dy);
    if (!(length > 0.0)) continue;
    // The unit normal; the half widths go to both sides of the axis. From (0, 0) to (10, 0) with
    // halves of 2 the corners are (0, 2), (10, 2), (10, -2) and (0, -2).
    const double px = -dy / length, py = dx / length;
    out.paths.push_back({{{b.ax + px * b.halfA, b.ay + py * b.halfA},
                          {b.bx + px * b.halfB, b.by + py * b.halfB},
                          {b.bx - px * b.halfB, b.by - py * b.halfB},
                          {b.ax - px * b.halfA, b.ay - py * b.halfA}},
                         true});
  }
}

std::vector<Band> ThickLineTool::Bands(DabPoint from, DabPoint to, int, int, int brushSize) const {
  if (from.x == to.x && from.y == to.y) return {};
  const double half = std::max(1, brushSize) / 2.0;
  return {{from.x, from.y, to.x, to.y, half, half}};
}

std::vector<Band> SpeedLinesTool::Bands(DabPoint from, DabPoint to, int, int, int brushSize) const {
  const double dx = to.x - from.x, dy = to.y - from.y, length = std::hypot(dx, dy);
  if (!(length > 0.0)) return {};
  const double ux = dx / length, uy = dy / length, px = -uy, py = ux;
  const int size = std::max(1, brushSize);
  // The minimum of 3 also keeps count - 1 from being zero. A brush of 40 gives 6 lines across 80
  // pixels, 16 apart.
  const int count = std::clamp(size / 8 + 1, 3, 25);
  const double spread = 2.0 * size, gap = spread / (count - 1);
  const double half = std::max(0.5, gap / 6.0);  // at the middle of each line
  std::vector<Band> bands;
  for (int i = 0; i < count; ++i) {
    const double across = -spread / 2 + gap * i;
    // Starts fall in the first fifth of the drag and ends in the last, so the middle lies between
    // them. The line's two bands meet there at full width and taper to points.
    const double start = length * 0.2 * Scatter(i, 0x51u), end = length * (1.0 - 0.2 * Scatter(i, 0xE7u));
    const double middle = (start + end) / 2;
    const auto at = [&](double along, double& x, double& y) {
      x = from.x + ux * along + px * across;
      y = from.y + uy * along + py * across;
    };
    Band a, b;
    at(start, a.ax, a.ay);
    at(middle, a.bx, a.by);
    a.halfA = 0, a.halfB = half;
    b.ax = a.bx, b.ay = a.by, b.halfA = half, b.halfB = 0;
    at(end, b.bx, b.by);
    bands.push_back(a);
    bands.push_back(b);
  }
  return bands;
}

std::vector<Band> RadialLinesTool::Bands(DabPoint from, DabPoint to, int width, int height, int brushSize) const {
  const double ring = std::hypot(to.x - from.x, to.y - from.y);
  double far = 0;
  for (const double cx : {0.0, static_cast<double>(width)}) {
    for (const double cy : {0.0, static_cast<double>(height)})
      far = std::max(far, std::hypot(cx - from.x, cy - from.y));
  }
  // The document's farthest corner sets the outer end: from (0, 0) in 300 x 400 it is 500 + 4 =
  // 504.
  far += 4.0;  // past the corner
  if (far <= ring) return {};
  const int count = std::clamp(4 * std::max(1, brushSize), 24, 360);
  const double step = 2.0 * std::numbers::pi / count;
  const double half = std::max(1.0, far * step * 0.18);  // at the outer end
  std::vector<Band> bands;
  for (int i = 0; i < count; ++i) {
    // The angle strays by at most 0.3 of a step either way, so neighbouring lines keep their
    // order.
    const double a = step * (i + 0.6 * (Scatter(i, 0x3Du) - 0.5));
    const double inner = ring * (0.85 + 0.3 * Scatter(i, 0xA9u));
    const double c = std::cos(a), s = std::sin(a);
    bands.push_back({from.x + c * inner, from.y + s * inner, from.x + c * far, from.y + s * far, 0.0,
                     half * (0.6 + 0.4 * Scatter(i, 0x17u))});
  }
  return bands;
}

}  // namespace colvaro::tools
