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
  ToolResult Press(const ToolEvent& e) override;
  ToolResult Move(const ToolEvent& e) override;
  ToolResult Release(const ToolEvent& e) override;
  ToolResult Cancel() override;
  bool Dragging() const override { return dragging_; }
  void Overlay(const ToolEvent& e, CanvasOverlay& out) const override;

  // The dab centres' path of a drag from `from` to `to` (pixel centres), in order.
  virtual std::vector<DabPoint> Path(DabPoint from, DabPoint to) const = 0;

 private:
  bool dragging_ = false;
  DabPoint from_, to_;
};

// Simple Line: the straight line from the press to the release.
class SimpleLineTool : public DabPathTool {
 public:
  const char* NameKey() const override { return "tool_simpleLine"; }
  std::vector<DabPoint> Path(DabPoint from, DabPoint to) const override;
};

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
};

}  // namespace colvaro::tools
