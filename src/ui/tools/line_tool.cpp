/*
 * Turns a drag into a path of points and strokes the brush along it once, at the release. Press,
 * Move and Release only keep the two end points, passing the pointer through the tool's End so
 * that Shift can bend it. Overlay and Release both ask Path for the same two points, so the line
 * shown while dragging is the one that gets laid. No pixel changes before the release, which is
 * why Cancel merely ends the drag.
 */
#include "ui/tools/line_tool.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/global_state.h"
#include "app/language.h"
#include "app/state_values.h"
#include "document/workspace.h"
#include "platform/toolkit.h"
#include "ui/stroke_history.h"
#include "ui/stroke_input.h"
#include "ui/tools/lay_picture.h"

namespace colvaro::tools {

namespace {

// A dab placed at a point lies centred on its pixel.
DabPoint PixelCentre(DabPoint p) { return {std::floor(p.x) + 0.5f, std::floor(p.y) + 0.5f}; }

}  // namespace

ToolResult DabPathTool::Press(const ToolEvent& e) {
  if (e.source != PointerSource::kWindow || !e.overCanvas) return {};
  if (ActiveLayerRefused()) return {};
  dragging_ = true;
  from_ = to_ = PixelCentre(e.point);
  return {};
}

void DabPathTool::Follow(const ToolEvent& e) {
  // End gets the bare pointer position each time, not the last snapped one, so pressing or letting
  // go of Shift takes effect at the next event.
  if (e.source == PointerSource::kWindow) to_ = End(from_, PixelCentre(e.point), e.modifiers);
}

ToolResult DabPathTool::Move(const ToolEvent& e) {
  if (dragging_) Follow(e);
  return {};
}

ToolResult DabPathTool::Release(const ToolEvent& e) {
  if (!dragging_) return {};
  // Takes in the release's own position and keys, which may differ from the last move's.
  Follow(e);
  dragging_ = false;
  const std::vector<DabPoint> path = Path(from_, to_);
  if (path.empty()) return {};
  GlobalState& g = G();
  g.painting = 1;
  // The step opens before the stroke begins and closes after it has ended, so all the dabs fall
  // into one undo step. A click without a drag gives a path of one point: BeginStroke receives it
  // and the loop below does not run.
  BeginStrokeStep();
  BeginStroke(path.front(), 1.0f);
  // The stroke places the dabs between the path's points.
  for (std::size_t i = 1; i < path.size(); ++i) StrokeTo(path[i], 1.0f);
  const StrokeRecord record = EndStroke();
  EndStrokeStep();
  g.painting = 0;
  ToolResult out;
  if (!record.changed.Empty()) out.changed.push_back(record.changed);
  return out;
}

ToolResult DabPathTool::Cancel() {
  dragging_ = false;
  return {};
}

void DabPathTool::Overlay(const ToolEvent&, CanvasOverlay& out) const {
  if (!dragging_) return;
  OverlayPath line;
  for (const DabPoint& p : Path(from_, to_)) line.points.push_back({p.x, p.y});
  out.paths.push_back(std::move(line));
}

std::vector<DabPoint> SimpleLineTool::Path(DabPoint from, DabPoint to) const {
  if (from.x == to.x && from.y == to.y) return {from};
  return {from, to};
}

DabPoint SimpleLineTool::End(DabPoint from, DabPoint to, unsigned modifiers) const {
  return (modifiers & modifier::kShift) != 0 ? SnapTo15Degrees(from, to) : to;
}

DabPoint SnapTo15Degrees(DabPoint from, DabPoint to) {
  const double dx = to.x - from.x, dy = to.y - from.y;
  const double length = std::hypot(dx, dy);
  if (length == 0.0) return to;
  const double step = std::numbers::pi / 12.0;
  // A drag of 10 right and 1 down lies at about 5.7 degrees and goes to 0. From (0.5, 0.5) its
  // length of 10.05 then ends at (10.55, 0.5), which PixelCentre makes (10.5, 0.5).
  const double a = std::round(std::atan2(dy, dx) / step) * step;
  // Round the sine and cosine of the axes' angles to exact 0 and 1.
  const double c = std::round(std::cos(a) * 1e9) / 1e9, s = std::round(std::sin(a) * 1e9) / 1e9;
  return PixelCentre({static_cast<float>(from.x + length * c), static_cast<float>(from.y + length * s)});
}

std::vector<DabPoint> BoxOutlinedTool::Path(DabPoint from, DabPoint to) const {
  // A box without width or height is a plain line, or one point; four sides would run over the
  // same pixels twice.
  if (from.x == to.x || from.y == to.y) return SimpleLineTool().Path(from, to);
  return {from, {to.x, from.y}, to, {from.x, to.y}, from};
}

DabPoint CircleOutlinedTool::End(DabPoint from, DabPoint to, unsigned modifiers) const {
  if ((modifiers & modifier::kShift) == 0) return to;
  const float dx = to.x - from.x, dy = to.y - from.y;
  const float side = std::max(std::fabs(dx), std::fabs(dy));
  // The longer side is used both ways and each keeps its own direction: 30 right and 10 up becomes
  // 30 right and 30 up. A difference of zero counts as positive.
  return {from.x + (dx < 0 ? -side : side), from.y + (dy < 0 ? -side : side)};
}

std::vector<DabPoint> CircleOutlinedTool::Path(DabPoint from, DabPoint to) const {
  const double cx = (from.x + to.x) / 2.0, cy = (from.y + to.y) / 2.0;
  const double rx = std::fabs(to.x - from.x) / 2.0, ry = std::fabs(to.y - from.y) / 2.0;
  // A flat ellipse would go along its line and back, so it is laid as a line once.
  if (rx == 0.0 || ry == 0.0) return SimpleLineTool().Path(from, to);
  // Close enough that the chords lie within a fraction of a pixel of the ellipse.
  const int steps = std::clamp(static_cast<int>(std::ceil(2.0 * std::numbers::pi * std::max(rx, ry) / 4.0)), 16, 4096);
  std::vector<DabPoint> path;
  for (int i = 0; i <= steps; ++i) {
    // The last point takes angle 0 again through the remainder, so it equals the first exactly and
    // the outline closes. A larger radius of 100 gives 158 steps and 159 points.
    const double a = 2.0 * std::numbers::pi * (i % steps) / steps;
    path.push_back({static_cast<float>(cx + rx * std::cos(a)), static_cast<float>(cy + ry * std::sin(a))});
  }
  return path;
}

}  // namespace colvaro::tools
