// Simple Line: a straight line of the brush's dabs from the press to the
// release, spaced as a stroke's are, laid at the release as one undo step;
// while dragging the line shows over the canvas, and Esc drops it.
#pragma once

#include "ui/tools/tool.h"

namespace colvaro::tools {

class SimpleLineTool : public Tool {
 public:
  const char* NameKey() const override { return "tool_simpleLine"; }
  ToolResult Press(const ToolEvent& e) override;
  ToolResult Move(const ToolEvent& e) override;
  ToolResult Release(const ToolEvent& e) override;
  ToolResult Cancel() override;
  bool Dragging() const override { return dragging_; }
  void Overlay(const ToolEvent& e, CanvasOverlay& out) const override;

 private:
  bool dragging_ = false;
  DabPoint from_, to_;
};

}  // namespace colvaro::tools
