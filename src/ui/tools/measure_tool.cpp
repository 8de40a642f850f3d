/*
 * Shows the length and angle of a drag in the status bar, and keeps the guides that clicks place.
 * A measuring drag stores whole pixels, and each press or move sends them through Measure and
 * MeasurementText to the tool field. The guides sit in the one list behind PlacedGuides, which
 * MarkTool adds to and GuidesOverlay draws. SnapToGuides works on whichever guides it is handed.
 */
#include "ui/tools/measure_tool.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "app/language.h"
#include "paint/surface.h"
#include "platform/toolkit.h"
#include "ui/tools/tool_controller.h"

namespace colvaro::tools {

namespace {

// Only the first occurrence of the mark is replaced, and a text without it comes back unchanged.
std::string Filled(std::string text, const std::string& mark, const std::string& by) {
  if (const std::size_t at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), by);
  return text;
}

std::string OneDecimal(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", v);
  return buffer;
}

}  // namespace

Measurement Measure(int fromX, int fromY, int toX, int toY) {
  const double dx = toX - fromX, dy = toY - fromY;
  Measurement m;
  m.length = std::hypot(dx, dy);
  // Document y grows downwards, so dy is negated to make up positive: 3 right and 4 up gives a
  // length of 5 and about 53.1 degrees. A line of no length keeps 0 degrees.
  if (m.length > 0.0) m.degrees = std::atan2(-dy, dx) * 180.0 / std::numbers::pi;
  // A level line to the left negates a dy of 0.0 to -0.0, for which atan2 gives -180; this turns
  // it into 180, the end of the range that is kept.
  if (m.degrees <= -180.0) m.degrees += 360.0;
  return m;
}

std::string MeasurementText(const Measurement& m) {
  // No "-0.0" for a line a hair below the horizontal.
  const double degrees = std::round(m.degrees * 10.0) == 0.0 ? 0.0 : m.degrees;
  return Filled(Filled(LookUpText("tool_measureReadout"), "%1", OneDecimal(m.length)), "%2", OneDecimal(degrees));
}

ToolResult MeasureTool::Press(const ToolEvent& e) {
  if (e.source != PointerSource::kWindow || !e.overCanvas) return {};
  dragging_ = true;
  // Both ends start on the pressed pixel, so the readout begins at zero rather than with the
  // previous drag's end.
  fromX_ = toX_ = DabPixelX(e.point);
  fromY_ = toY_ = DabPixelY(e.point);
  Tk().StatusBarText(kToolField, MeasurementText(Measure(fromX_, fromY_, toX_, toY_)));
  return {};
}

ToolResult MeasureTool::Move(const ToolEvent& e) {
  if (!dragging_ || e.source != PointerSource::kWindow) return {};
  toX_ = DabPixelX(e.point);
  toY_ = DabPixelY(e.point);
  Tk().StatusBarText(kToolField, MeasurementText(Measure(fromX_, fromY_, toX_, toY_)));
  return {};
}

// The readout stays after the release, until the next measure or tool.
ToolResult MeasureTool::Release(const ToolEvent& e) {
  // Move must run before the flag is cleared, as it ignores events outside a drag.
  Move(e);
  dragging_ = false;
  return {};
}

ToolResult MeasureTool::Cancel() {
  dragging_ = false;
  return {};
}

void MeasureTool::Overlay(const ToolEvent&, CanvasOverlay& out) const {
  if (dragging_) out.paths.push_back({{{fromX_ + 0.5, fromY_ + 0.5}, {toX_ + 0.5, toY_ + 0.5}}, false});
}

Guides& PlacedGuides() {
  static Guides guides;
  return guides;
}

namespace {

// The middle of the nearest of `lines` to `v`, when it is within `reach`.
float SnapCoordinate(float v, const std::vector<int>& lines, double reach) {
  // Starting at the reach shuts out guides farther off; one at exactly that distance is let in by
  // the second half of the test below, as long as none has been found.
  double best = reach;
  float out = v;
  bool found = false;
  for (int line : lines) {
    const double middle = line + 0.5, d = std::fabs(v - middle);
    // The nearest; of two as near, the first.
    if (d < best || (!found && d <= best)) {
      best = d;
      out = static_cast<float>(middle);
      found = true;
    }
  }
  return out;
}

}  // namespace

DabPoint SnapToGuides(DabPoint p, const Guides& guides, double zoom) {
  // Written as a negation so that a zoom that is not a number also leaves the point alone, like
  // zero, which would divide by zero below.
  if (!(zoom > 0.0)) return p;
  // The reach is fixed on the screen, so it shrinks in the document as the zoom grows: 4 pixels at
  // zoom 2, 1 at zoom 8.
  const double reach = kGuideSnapDistance / zoom;
  return {SnapCoordinate(p.x, guides.vertical, reach), SnapCoordinate(p.y, guides.horizontal, reach)};
}

void GuidesOverlay(int width, int height, CanvasOverlay& out) {
  for (int x : PlacedGuides().vertical) out.paths.push_back({{{x + 0.5, 0.0}, {x + 0.5, double(height)}}, false});
  for (int y : PlacedGuides().horizontal) out.paths.push_back({{{0.0, y + 0.5}, {double(width), y + 0.5}}, false});
}

ToolResult MarkTool::Press(const ToolEvent& e) {
  if (e.source != PointerSource::kWindow || !e.overCanvas) return {};
  if ((e.modifiers & modifier::kShift) != 0) {
    PlacedGuides().horizontal.push_back(DabPixelY(e.point));
  } else {
    PlacedGuides().vertical.push_back(DabPixelX(e.point));
  }
  RefreshToolOverlay();
  return {};
}

}  // namespace colvaro::tools
