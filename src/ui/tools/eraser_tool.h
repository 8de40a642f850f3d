// The two erasers: the circle eraser (a round dab of the eraser size) and the
// brush eraser (the brush's shape), both strokes like the brush's.
#pragma once

#include "ui/tools/brush_tool.h"

namespace colvaro::tools {

class CircleEraserTool : public StrokeTool {
 public:
  const char* NameKey() const override { return "tool_eraserCircle"; }

 protected:
  const CanvasOverlay& DabOutline() const override;
};

class BrushEraserTool : public BrushTool {
 public:
  const char* NameKey() const override { return "tool_eraserBrush"; }
};

}  // namespace colvaro::tools
