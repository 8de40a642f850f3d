#include "ui/tools/pan_tool.h"

#include "ui/view_control.h"

namespace colvaro::tools {

ToolResult PanTool::Press(const ToolEvent& e) {
  if (e.source != PointerSource::kWindow) return {};
  // With Shift the drag turns the view about its centre instead.
  if ((e.modifiers & modifier::kShift) != 0) {
    BeginTurn();
  } else {
    BeginPan();
  }
  return {};
}

ToolResult PanTool::Move(const ToolEvent& e) {
  if (e.source == PointerSource::kWindow) PanToPointer();
  return {};
}

ToolResult PanTool::Release(const ToolEvent&) { return Cancel(); }

ToolResult PanTool::Cancel() {
  EndPan();
  return {};
}

bool PanTool::Dragging() const { return Panning(); }

}  // namespace colvaro::tools
