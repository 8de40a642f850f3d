// The brush, and the stroke it shares with both erasers: a press on the
// canvas begins one stroke on the active layer (one undo step to its release),
// each move dabs along it; a hidden or locked layer refuses with a box.
#pragma once

#include "ui/tools/tool.h"

namespace colvaro::tools {

class StrokeTool : public Tool {
 public:
  ToolResult Press(const ToolEvent& e) override;
  ToolResult Move(const ToolEvent& e) override;
  ToolResult Release(const ToolEvent& e) override;
  ToolResult Cancel() override;
  bool Dragging() const override { return dragging_; }
  void Overlay(const ToolEvent& e, CanvasOverlay& out) const override;
  // No stroke before the next one: a new main window.
  static void ForgetLastStroke();

 protected:
  // A press with `e` goes on in a straight line from where the previous
  // stroke of the brush or an eraser ended, rather than beginning afresh.
  virtual bool ContinuesLine(const ToolEvent& e) const {
    (void)e;
    return false;
  }
  // The dab's outline about (0, 0), in document pixels.
  virtual const CanvasOverlay& DabOutline() const = 0;

 private:
  ToolResult Stop();
  bool dragging_ = false;
};

class BrushTool : public StrokeTool {
 public:
  const char* NameKey() const override { return "tool_brush"; }

 protected:
  const CanvasOverlay& DabOutline() const override;
};

// Brush line: the brush, but Shift + click lays a straight line of dabs from
// where the previous stroke ended to the click, and the stroke goes on from there.
class BrushLineTool : public BrushTool {
 public:
  const char* NameKey() const override { return "tool_brushLine"; }

 protected:
  bool ContinuesLine(const ToolEvent& e) const override { return (e.modifiers & modifier::kShift) != 0; }
};

// The outline of the prepared brush's shape (where its alpha reaches half its
// greatest), `side` pixels on its longer side, turned by `degrees`, about (0, 0):
// the edges between the shape and the rest on a grid of at most 64 cells a side,
// joined into closed lines through their corners.
CanvasOverlay BrushShapeOutline(const Image& brush, double side, double degrees);
// A circle of `diameter` about (0, 0).
CanvasOverlay CircleOutline(double diameter);

}  // namespace colvaro::tools
