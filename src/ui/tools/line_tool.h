// The tools that lay the brush's dabs along a path made of the drag: from the
// press to the release, spaced as a stroke's are, laid at the release as one
// stroke (one undo step); while dragging the path shows over the canvas, and
// Esc drops it.
#pragma once

#include <vector>

#include "ui/tools/tool.h"

namespace colvaro::tools {

class DabPathTool : public Tool {
 public:
  bool SnapsToGuides() const override { return true; }
  ToolResult Press(const ToolEvent& e) override;
  ToolResult Move(const ToolEvent& e) override;
  ToolResult Release(const ToolEvent& e) override;
  ToolResult Cancel() override;
  bool Dragging() const override { return dragging_; }
  void Overlay(const ToolEvent& e, CanvasOverlay& out) const override;

  // The dab centres' path of a drag from `from` to `to` (pixel centres), in order.
  virtual std::vector<DabPoint> Path(DabPoint from, DabPoint to) const = 0;
  // Where the drag ends with the pointer at `to` (a pixel centre) and the
  // keys `modifiers` held: `to` itself unless the tool snaps.
  virtual DabPoint End(DabPoint from, DabPoint to, unsigned modifiers) const {
    (void)from;
    (void)modifiers;
    return to;
  }

 private:
  bool dragging_ = false;
  DabPoint from_, to_;
  void Follow(const ToolEvent& e);
};

// Simple Line: the straight line from the press to the release.
class SimpleLineTool : public DabPathTool {
 public:
  const char* NameKey() const override { return "tool_simpleLine"; }
  std::vector<DabPoint> Path(DabPoint from, DabPoint to) const override;
  // Shift: the line turned to the nearest multiple of 15 degrees, its length kept.
  DabPoint End(DabPoint from, DabPoint to, unsigned modifiers) const override;
};

// The end of a line from `from` towards `to` at the nearest multiple of
// 15 degrees, as long, on the pixel centre nearest to it.
DabPoint SnapTo15Degrees(DabPoint from, DabPoint to);

// Box Outlined: the four sides of the box the drag spans.
class BoxOutlinedTool : public DabPathTool {
 public:
  const char* NameKey() const override { return "tool_boxOutlined"; }
  std::vector<DabPoint> Path(DabPoint from, DabPoint to) const override;
};

// Circle outlined: the ellipse inside the box the drag spans.
class CircleOutlinedTool : public DabPathTool {
 public:
  const char* NameKey() const override { return "tool_circleOutlined"; }
  std::vector<DabPoint> Path(DabPoint from, DabPoint to) const override;
  // Shift: a circle, in the square on the drag's longer side.
  DabPoint End(DabPoint from, DabPoint to, unsigned modifiers) const override;
};

}  // namespace colvaro::tools
