/*
 * Turns pointer and key events into selection shapes and joins them to the current document's
 * selection. The box tools and the lasso gather a drag between Press and Release, the polygon
 * gathers presses until Close, and the similar colour tool finishes within one press. The mode is
 * read from the modifiers at the first press and kept until the shape is joined, so keys changed
 * midway have no effect. A gesture without area counts as a click, which in replace mode may
 * deselect. Until the end of a gesture the document is untouched, so Cancel just has to drop the
 * tool's own state.
 */
#include "ui/tools/select_tools.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

#include "app/app_settings.h"
#include "app/global_state.h"
#include "app/language.h"
#include "app/state_values.h"
#include "document/selection_steps.h"
#include "document/workspace.h"
#include "paint/surface.h"

namespace colvaro::tools {

namespace {

int PixelX(const ToolEvent& e) { return DabPixelX(e.point); }
int PixelY(const ToolEvent& e) { return DabPixelY(e.point); }

// A press a selection tool takes: the window's report over the canvas.
bool Takes(const ToolEvent& e) { return e.source == PointerSource::kWindow && e.overCanvas; }

void Join(const Selection& shape, SelectionMode mode) { JoinSelection(CurrentDocument(), shape, mode); }

std::vector<OverlayPoint> PathOf(const std::vector<SelectionPoint>& points) {
  std::vector<OverlayPoint> out;
  // Room for one more point, which the polygon's overlay adds for the pointer.
  out.reserve(points.size() + 1);
  for (const SelectionPoint& p : points) out.push_back({p.x, p.y});
  return out;
}

}  // namespace

SelectionMode SelectionModeOf(unsigned modifiers) {
  const bool shift = (modifiers & modifier::kShift) != 0, alt = (modifiers & modifier::kAlt) != 0;
  // Both keys are tested first; otherwise Shift alone would match and the pair would add instead
  // of intersecting.
  if (shift && alt) return SelectionMode::kIntersect;
  if (shift) return SelectionMode::kAdd;
  if (alt) return SelectionMode::kSubtract;
  return SelectionMode::kReplace;
}

bool DeselectAtClick(int x, int y) {
  Document& doc = CurrentDocument();
  const Selection* s = doc.ActiveSelection();
  if (s == nullptr) return false;
  // The bounds are checked before At is called, because a click may lie outside the document; such
  // a click counts as outside the selection. At a soft edge, coverage 128 keeps the selection and
  // 127 drops it.
  const bool inside = x >= 0 && y >= 0 && x < s->Width() && y < s->Height() && s->At(x, y) >= 128;
  if (inside) return false;
  Deselect(doc);
  return true;
}

// --- Rectangle and Ellipse ------------------------------------------------------

ToolResult BoxSelectTool::Press(const ToolEvent& e) {
  if (!Takes(e)) return {};
  dragging_ = true;
  mode_ = SelectionModeOf(e.modifiers);
  // Both corners start on the same pixel, so a release without movement is recognised as a click.
  fromX_ = toX_ = PixelX(e);
  fromY_ = toY_ = PixelY(e);
  return {};
}

ToolResult BoxSelectTool::Move(const ToolEvent& e) {
  if (dragging_ && e.source == PointerSource::kWindow) {
    toX_ = PixelX(e);
    toY_ = PixelY(e);
  }
  return {};
}

ToolResult BoxSelectTool::Release(const ToolEvent& e) {
  if (!dragging_) return {};
  // Takes in the release point while dragging_ is still set; Move ignores it afterwards.
  Move(e);
  dragging_ = false;
  // Both coordinates must match for a click. A drag along one row, say (10, 5) to (14, 5), still
  // selects a box of 5 by 1 pixels.
  if (fromX_ == toX_ && fromY_ == toY_) {
    if (mode_ == SelectionMode::kReplace) DeselectAtClick(fromX_, fromY_);
    return {};
  }
  const Document& doc = CurrentDocument();
  // The corners are sorted so that a drag may run in any direction, and 1 is added because the far
  // sides are exclusive: pixels 10 to 14 become [10, 15), 5 wide.
  Join(Shape(doc.width, doc.height, std::min(fromX_, toX_), std::min(fromY_, toY_), std::max(fromX_, toX_) + 1,
             std::max(fromY_, toY_) + 1),
       mode_);
  return {};
}

ToolResult BoxSelectTool::Cancel() {
  dragging_ = false;
  return {};
}

void BoxSelectTool::Overlay(const ToolEvent&, CanvasOverlay& out) const {
  if (!dragging_) return;
  // Uses the same box as Release, so the outline shown is that of the box that will be selected.
  out.paths.push_back(
      {Outline(std::min(fromX_, toX_), std::min(fromY_, toY_), std::max(fromX_, toX_) + 1, std::max(fromY_, toY_) + 1),
       true});
}

Selection RectangleSelectTool::Shape(int width, int height, int x0, int y0, int x1, int y1) const {
  return RectangleSelection(width, height, x0, y0, x1, y1);
}

std::vector<OverlayPoint> RectangleSelectTool::Outline(int x0, int y0, int x1, int y1) const {
  return {{static_cast<double>(x0), static_cast<double>(y0)},
          {static_cast<double>(x1), static_cast<double>(y0)},
          {static_cast<double>(x1), static_cast<double>(y1)},
          {static_cast<double>(x0), static_cast<double>(y1)}};
}

Selection EllipseSelectTool::Shape(int width, int height, int x0, int y0, int x1, int y1) const {
  return EllipseSelection(width, height, x0, y0, x1, y1);
}

std::vector<OverlayPoint> EllipseSelectTool::Outline(int x0, int y0, int x1, int y1) const {
  const double cx = (x0 + x1) / 2.0, cy = (y0 + y1) / 2.0, rx = (x1 - x0) / 2.0, ry = (y1 - y0) / 2.0;
  // About two points per pixel of the larger radius, within limits: a radius of 2.5 gives 5,
  // raised to 16; 100 gives 200; from 512 up it stays at 1024. The loop stops short of the full
  // turn, so the first point is not repeated.
  const int steps = std::clamp(static_cast<int>(std::max(rx, ry) * 2.0), 16, 1024);
  std::vector<OverlayPoint> out;
  for (int i = 0; i < steps; ++i) {
    const double a = 2.0 * std::numbers::pi * i / steps;
    out.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
  return out;
}

// --- The freehand lasso -----------------------------------------------------------

ToolResult LassoSelectTool::Press(const ToolEvent& e) {
  if (!Takes(e)) return {};
  dragging_ = true;
  mode_ = SelectionModeOf(e.modifiers);
  // Starts a new path with the press point, so points_ is never empty during a drag and Move can
  // call back() on it.
  points_ = {{e.point.x, e.point.y}};
  return {};
}

ToolResult LassoSelectTool::Move(const ToolEvent& e) {
  if (!dragging_ || e.source != PointerSource::kWindow) return {};
  const SelectionPoint& last = points_.back();
  // Reports at an unchanged position add no point, so a click without movement leaves a single
  // point.
  if (last.x != e.point.x || last.y != e.point.y) points_.push_back({e.point.x, e.point.y});
  return {};
}

ToolResult LassoSelectTool::Release(const ToolEvent& e) {
  if (!dragging_) return {};
  Move(e);
  dragging_ = false;
  std::vector<SelectionPoint> points = std::move(points_);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly.
  points_.clear();
  const Document& doc = CurrentDocument();
  const Selection shape = PolygonSelection(doc.width, doc.height, points);
  // Three points can still enclose nothing, for instance when the drag runs straight out and back,
  // so the shape itself is tested too.
  if (points.size() < 3 || shape.Empty()) {
    // No area: a click.
    if (mode_ == SelectionMode::kReplace) DeselectAtClick(DabPixelX(e.point), DabPixelY(e.point));
    return {};
  }
  Join(shape, mode_);
  return {};
}

ToolResult LassoSelectTool::Cancel() {
  dragging_ = false;
  points_.clear();
  return {};
}

void LassoSelectTool::Overlay(const ToolEvent&, CanvasOverlay& out) const {
  if (dragging_ && points_.size() > 1) out.paths.push_back({PathOf(points_), true});
}

// --- The polygon lasso ------------------------------------------------------------

ToolResult PolygonSelectTool::Press(const ToolEvent& e) {
  if (!Takes(e)) return {};
  const SelectionPoint p{e.point.x, e.point.y};
  // The first press sets the mode and the first corner; modifiers held at later presses are not
  // read.
  if (points_.empty()) {
    mode_ = SelectionModeOf(e.modifiers);
    points_.push_back(p);
    return {};
  }
  const auto near = [&](const SelectionPoint& q) { return std::hypot(p.x - q.x, p.y - q.y) <= kCloseDistance; };
  // The second press of a double click lands on the last corner.
  if (near(points_.back()) || (points_.size() >= 3 && near(points_.front()))) {
    Close();
    return {};
  }
  points_.push_back(p);
  return {};
}

void PolygonSelectTool::Close() {
  std::vector<SelectionPoint> points = std::move(points_);
  points_.clear();
  const Document& doc = CurrentDocument();
  // With fewer than three corners the default selection stands for no shape, and the attempt is
  // treated as a click at the first corner.
  const Selection shape = points.size() >= 3 ? PolygonSelection(doc.width, doc.height, points) : Selection{};
  if (shape.Empty()) {
    if (mode_ == SelectionMode::kReplace && !points.empty()) {
      DeselectAtClick(static_cast<int>(std::floor(points.front().x)), static_cast<int>(std::floor(points.front().y)));
    }
    return;
  }
  Join(shape, mode_);
}

// Corners come from presses alone. The side that follows the pointer needs no stored position, as
// Overlay reads it from its event.
ToolResult PolygonSelectTool::Move(const ToolEvent&) { return {}; }
ToolResult PolygonSelectTool::Release(const ToolEvent&) { return {}; }

ToolResult PolygonSelectTool::Cancel() {
  points_.clear();
  return {};
}

ToolResult PolygonSelectTool::Key(int key) {
  if (points_.empty()) return {};
  // Close empties points_ even when the corners make no shape, so Return ends the polygon whatever
  // their number.
  if (key == kVkReturn) Close();
  if (key == kVkEscape) Cancel();
  return {};
}

void PolygonSelectTool::Overlay(const ToolEvent& e, CanvasOverlay& out) const {
  if (points_.empty()) return;
  std::vector<OverlayPoint> path = PathOf(points_);
  path.push_back({e.point.x, e.point.y});  // the next side follows the pointer
  out.paths.push_back({std::move(path), false});
}

// --- Similar colour -----------------------------------------------------------------

ToolResult SimilarColourSelectTool::Press(const ToolEvent& e) {
  if (!Takes(e)) return {};
  Document& doc = CurrentDocument();
  // Colours are compared on the active layer's own pixels, not on the merged picture; without such
  // a layer the press does nothing.
  const Image* layer = doc.PixelsOf(doc.activeLayer);
  if (layer == nullptr) return {};
  const Selection shape = SimilarColourSelection(*layer, PixelX(e), PixelY(e), AppSet().similarTolerance);
  const SelectionMode mode = SelectionModeOf(e.modifiers);
  if (shape.Empty()) {
    if (mode == SelectionMode::kReplace) Deselect(doc);  // outside the document
    return {};
  }
  Join(shape, mode);
  return {};
}

void PromptSimilarTolerance() {
  const ModalAnswer a = Tk().InputRequester(LookUpText("sel_toleranceTitle"), LookUpText("sel_tolerancePrompt"),
                                            std::to_string(AppSet().similarTolerance));
  // Set before the answer is examined, so it holds for a cancelled prompt and a rejected value as
  // well.
  G().canvasGuard = guard::kAfterControl;
  if (!a.accepted) return;
  int value = -1;
  const char* end = a.text.data() + a.text.size();
  const auto [at, error] = std::from_chars(a.text.data(), end, value);
  // The whole text must be a number: "12a" stops before the end, an empty text or a leading space
  // fails to parse, and "-5" and "300" parse but fall outside the range. The old tolerance stays
  // in all these cases.
  if (error != std::errc{} || at != end || value < 0 || value > 255) {
    Tk().MessageRequester(LookUpText("sel_toleranceTitle"), LookUpText("sel_badTolerance"), MessageIcon::kWarning);
    return;
  }
  AppSet().similarTolerance = value;
}

}  // namespace colvaro::tools
