#include "ui/tools/line_tool.h"

#include <cmath>

#include "app/global_state.h"
#include "app/language.h"
#include "app/state_values.h"
#include "platform/toolkit.h"
#include "ui/stroke_history.h"
#include "ui/stroke_input.h"

namespace colvaro::tools {

ToolResult SimpleLineTool::Press(const ToolEvent& e) {
  GlobalState& g = G();
  if (e.source != PointerSource::kWindow || !e.overCanvas) return {};
  if (g.activeLayerVisible != 1 || g.activeLayerLocked != 0) {
    Tk().MessageRequester(LookUpText("box_layerError"), LookUpText("box_noDraw"), MessageIcon::kNone);
    g.canvasGuard = guard::kAfterControl;
    return {};
  }
  dragging_ = true;
  from_ = to_ = e.point;
  return {};
}

ToolResult SimpleLineTool::Move(const ToolEvent& e) {
  if (dragging_ && e.source == PointerSource::kWindow) to_ = e.point;
  return {};
}

ToolResult SimpleLineTool::Release(const ToolEvent& e) {
  if (!dragging_) return {};
  if (e.source == PointerSource::kWindow) to_ = e.point;
  dragging_ = false;
  GlobalState& g = G();
  g.painting = 1;
  BeginStrokeStep();
  BeginStroke(from_, 1.0f);
  // Only the ends: the stroke places the dabs between them.
  if (from_.x != to_.x || from_.y != to_.y) StrokeTo(to_, 1.0f);
  const StrokeRecord record = EndStroke();
  EndStrokeStep();
  g.painting = 0;
  ToolResult out;
  if (!record.changed.Empty()) out.changed.push_back(record.changed);
  return out;
}

ToolResult SimpleLineTool::Cancel() {
  dragging_ = false;
  return {};
}

// The line through the centres of the pixels its dabs go on.
void SimpleLineTool::Overlay(const ToolEvent&, CanvasOverlay& out) const {
  if (!dragging_) return;
  auto centre = [](const DabPoint& p) { return OverlayPoint{std::floor(p.x) + 0.5, std::floor(p.y) + 0.5}; };
  out.paths.push_back({{centre(from_), centre(to_)}, false});
}

}  // namespace colvaro::tools
