// The pan: the middle button, or Space with the left button, drags the view.
#pragma once

#include "ui/tools/tool.h"

namespace colvaro::tools {

class PanTool : public Tool {
 public:
  const char* NameKey() const override { return "tool_pan"; }
  ToolResult Press(const ToolEvent& e) override;
  ToolResult Move(const ToolEvent& e) override;
  ToolResult Release(const ToolEvent& e) override;
  ToolResult Cancel() override;
  bool Dragging() const override;
};

}  // namespace colvaro::tools
