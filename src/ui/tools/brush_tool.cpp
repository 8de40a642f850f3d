#include "ui/tools/brush_tool.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "app/global_state.h"
#include "app/language.h"
#include "app/numbers.h"
#include "app/state_values.h"
#include "document/workspace.h"
#include "platform/toolkit.h"
#include "ui/stroke_history.h"
#include "ui/stroke_input.h"
#include "ui/tools/lay_picture.h"

namespace colvaro::tools {

namespace {

// Where the last stroke's pointer was last on the document.
std::optional<DabPoint>& LastStrokePoint() {
  static std::optional<DabPoint> point;
  return point;
}

}  // namespace

void StrokeTool::ForgetLastStroke() { LastStrokePoint().reset(); }

ToolResult StrokeTool::Press(const ToolEvent& e) {
  GlobalState& g = G();
  if (e.source != PointerSource::kWindow || !e.overCanvas) return {};
  if (ActiveLayerRefused()) return {};
  dragging_ = true;
  g.painting = 1;
  BeginStrokeStep();  // before the stroke, which takes its pixel observer
  // The press itself paints when it lands on the document (with spacing).
  if (e.inDocument && ContinuesLine(e) && LastStrokePoint()) {
    // The line's dabs spaced as a stroke's, from the previous stroke's end.
    BeginStroke(*LastStrokePoint(), e.pressure);
    StrokeTo(e.point, e.pressure);
    LastStrokePoint() = e.point;
  } else if (e.inDocument) {
    BeginStroke(e.point, e.pressure);
    LastStrokePoint() = e.point;
  } else {
    BeginStroke();
  }
  return {};
}

ToolResult StrokeTool::Move(const ToolEvent& e) {
  if (!dragging_ || e.source != PointerSource::kWindow || !e.inDocument) return {};
  StrokeTo(e.point, e.pressure);
  LastStrokePoint() = e.point;
  return {};
}

ToolResult StrokeTool::Stop() {
  dragging_ = false;
  G().painting = 0;
  const StrokeRecord record = EndStroke();
  EndStrokeStep();
  ToolResult out;
  if (!record.changed.Empty()) out.changed.push_back(record.changed);
  return out;
}

ToolResult StrokeTool::Release(const ToolEvent&) { return Stop(); }

// What a stroke has laid stays: it is one undo step like a released one.
ToolResult StrokeTool::Cancel() { return Stop(); }

void StrokeTool::Overlay(const ToolEvent& e, CanvasOverlay& out) const {
  if (!e.overCanvas) return;
  for (const OverlayPath& path : DabOutline().paths) {
    OverlayPath moved = path;
    // A dab lies centred on the pixel of its point.
    const double cx = std::floor(e.point.x) + 0.5, cy = std::floor(e.point.y) + 0.5;
    for (OverlayPoint& p : moved.points) p = {p.x + cx, p.y + cy};
    out.paths.push_back(std::move(moved));
  }
}

namespace {

// The outline is made again only when what it shows changed.
struct OutlineKey {
  std::uint64_t prepared = 0;  // which prepared brush
  int width = 0, height = 0;
  double side = 0.0, degrees = 0.0;
  bool circle = false;
  friend bool operator==(const OutlineKey&, const OutlineKey&) = default;
};

const CanvasOverlay& CachedOutline(const OutlineKey& key, const Image* brush) {
  static OutlineKey shown;
  static CanvasOverlay outline;
  static bool made = false;
  if (!made || !(shown == key)) {
    outline =
        key.circle || brush == nullptr ? CircleOutline(key.side) : BrushShapeOutline(*brush, key.side, key.degrees);
    shown = key;
    made = true;
  }
  return outline;
}

}  // namespace

const CanvasOverlay& BrushTool::DabOutline() const {
  const GlobalState& g = G();
  const Image* brush = &g.brush.prepared;
  OutlineKey key;
  key.side = g.brushSize;
  // A turn drawn at random for each dab has no one outline: a circle shows its reach.
  key.circle = g.randomRotation != 0 || brush == nullptr || brush->width <= 0 || brush->height <= 0;
  if (!key.circle) {
    key.prepared = g.brush.preparedCount;
    key.width = brush->width;
    key.height = brush->height;
    key.degrees = g.brushRotation;
  }
  return CachedOutline(key, brush);
}

CanvasOverlay CircleOutline(double diameter) {
  CanvasOverlay out;
  OverlayPath path;
  path.closed = true;
  const double r = std::max(0.5, diameter / 2.0);
  // A multiple of four: the points reach the circle's extremes.
  const int steps = std::clamp(static_cast<int>(r * 2.0), 16, 256) / 4 * 4;
  for (int i = 0; i < steps; ++i) {
    const double a = 2.0 * std::numbers::pi * i / steps;
    path.points.push_back({r * std::cos(a), r * std::sin(a)});
  }
  out.paths.push_back(std::move(path));
  return out;
}

CanvasOverlay BrushShapeOutline(const Image& brush, double side, double degrees) {
  CanvasOverlay out;
  const int w = brush.width, h = brush.height;
  if (w <= 0 || h <= 0 || brush.pixels.size() < static_cast<std::size_t>(w) * h) return out;
  unsigned most = 0;
  for (Color c : brush.pixels) most = std::max(most, Alpha(c));
  if (most == 0) return CircleOutline(side);
  const int cellsX = std::min(w, 64), cellsY = std::min(h, 64);
  // A cell is inside when the pixel at its centre is at least half the greatest alpha.
  auto inside = [&](int cx, int cy) {
    if (cx < 0 || cy < 0 || cx >= cellsX || cy >= cellsY) return false;
    const int x = static_cast<int>((cx + 0.5) * w / cellsX), y = static_cast<int>((cy + 0.5) * h / cellsY);
    return 2u * Alpha(brush.At(x, y)) >= most;
  };
  const double longer = std::max(w, h);
  const double sx = side * w / longer / cellsX, sy = side * h / longer / cellsY;
  const double a = degrees * std::numbers::pi / 180.0, cosA = std::cos(a), sinA = std::sin(a);
  auto place = [&](int gx, int gy) {
    const double x = (gx - cellsX / 2.0) * sx, y = (gy - cellsY / 2.0) * sy;
    return OverlayPoint{x * cosA - y * sinA, x * sinA + y * cosA};
  };
  // The edges between inside and outside cells, each directed with the inside
  // on its right, joined end to end into closed lines; the points where a line
  // goes on straight are left out.
  const int across = cellsX + 1;
  auto vertex = [&](int x, int y) { return y * across + x; };
  std::vector<std::array<int, 2>> outgoing(static_cast<std::size_t>(across) * (cellsY + 1), {-1, -1});
  std::vector<std::pair<int, int>> edges;  // (from, to) vertices
  auto edge = [&](int from, int to) {
    auto& out = outgoing[static_cast<std::size_t>(from)];
    out[out[0] < 0 ? 0 : 1] = static_cast<int>(edges.size());
    edges.emplace_back(from, to);
  };
  for (int y = 0; y <= cellsY; ++y) {
    for (int x = 0; x <= cellsX; ++x) {
      if (x < cellsX && inside(x, y) != inside(x, y - 1)) {
        if (inside(x, y)) {
          edge(vertex(x, y), vertex(x + 1, y));
        } else {
          edge(vertex(x + 1, y), vertex(x, y));
        }
      }
      if (y < cellsY && inside(x, y) != inside(x - 1, y)) {
        if (inside(x, y)) {
          edge(vertex(x, y + 1), vertex(x, y));
        } else {
          edge(vertex(x, y), vertex(x, y + 1));
        }
      }
    }
  }
  std::vector<bool> used(edges.size(), false);
  for (std::size_t first = 0; first < edges.size(); ++first) {
    if (used[first]) continue;
    std::vector<int> corners;  // the loop's vertices where it turns
    int at = static_cast<int>(first);
    while (at >= 0 && !used[static_cast<std::size_t>(at)]) {
      used[static_cast<std::size_t>(at)] = true;
      const auto [from, to] = edges[static_cast<std::size_t>(at)];
      const auto& next = outgoing[static_cast<std::size_t>(to)];
      at = next[0] >= 0 && !used[static_cast<std::size_t>(next[0])] ? next[0] : next[1];
      corners.push_back(from);
    }
    OverlayPath loop;
    loop.closed = true;
    const std::size_t n = corners.size();
    for (std::size_t i = 0; i < n; ++i) {
      const int before = corners[(i + n - 1) % n], here = corners[i], after = corners[(i + 1) % n];
      const int dx0 = here % across - before % across, dy0 = here / across - before / across;
      const int dx1 = after % across - here % across, dy1 = after / across - here / across;
      if (dx0 * dy1 - dy0 * dx1 == 0) continue;  // straight on
      loop.points.push_back(place(here % across, here / across));
    }
    if (!loop.points.empty()) out.paths.push_back(std::move(loop));
  }
  return out;
}

}  // namespace colvaro::tools
