// The Ctrl colour pick: with Ctrl held, the left button down takes the
// canvas colour under the pointer as the paint colour, and each move while
// it is held takes it again.
#pragma once

#include "ui/tools/tool.h"

namespace colvaro::tools {

// The picked readout (pickedColor and its parts) from the canvas surface
// under the canvas control's pointer (canvasMouseX, canvasMouseY).
void PickUnderPointer();

class PickTool : public Tool {
 public:
  const char* NameKey() const override { return "tool_pick"; }
  ToolResult Press(const ToolEvent& e) override;
  ToolResult Move(const ToolEvent& e) override;
  ToolResult Release(const ToolEvent& e) override;
  ToolResult Cancel() override;
  bool Dragging() const override { return dragging_; }

 private:
  bool dragging_ = false;
};

}  // namespace colvaro::tools
