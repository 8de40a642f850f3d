// The selection tools: Rectangle and Ellipse (a drag's box of whole pixels),
// the freehand Lasso (the drag's path), the Polygon lasso (a click for each
// corner; a double click, a click on the first corner or Return closes it,
// Esc drops it) and Similar colour (a click: the connected area of the
// clicked colour on the active layer within the tolerance of colvaro.ini).
// Shift adds the new shape to the selection, Alt subtracts it, both
// intersect; a plain click outside the selection deselects. Each change is
// one undo step; while a shape is made its outline shows over the canvas.
#pragma once

#include <vector>

#include "document/selection.h"
#include "platform/toolkit.h"
#include "ui/tools/tool.h"

namespace colvaro::tools {

constexpr MenuItemNumber kCommandSelectRectangle = 248;
constexpr MenuItemNumber kCommandSelectEllipse = 249;
constexpr MenuItemNumber kCommandSelectLasso = 253;
constexpr MenuItemNumber kCommandSelectPolygon = 254;
constexpr MenuItemNumber kCommandSelectSimilar = 255;
constexpr MenuItemNumber kCommandSimilarTolerance = 256;

// How the keys held join a new shape: Shift adds, Alt subtracts, both intersect.
SelectionMode SelectionModeOf(unsigned modifiers);

// A plain click at document pixel (x, y): the selection dropped when the
// pixel lies outside it (covered less than half). True when it was.
bool DeselectAtClick(int x, int y);

// Rectangle and Ellipse: the box of the pixels from the press to the release.
class BoxSelectTool : public Tool {
 public:
  ToolResult Press(const ToolEvent& e) override;
  ToolResult Move(const ToolEvent& e) override;
  ToolResult Release(const ToolEvent& e) override;
  ToolResult Cancel() override;
  bool Dragging() const override { return dragging_; }
  void Overlay(const ToolEvent& e, CanvasOverlay& out) const override;

  // The shape in the box [x0, x1) x [y0, y1) of a width x height document.
  virtual Selection Shape(int width, int height, int x0, int y0, int x1, int y1) const = 0;
  virtual std::vector<OverlayPoint> Outline(int x0, int y0, int x1, int y1) const = 0;

 private:
  bool dragging_ = false;
  SelectionMode mode_ = SelectionMode::kReplace;
  int fromX_ = 0, fromY_ = 0, toX_ = 0, toY_ = 0;
};

class RectangleSelectTool : public BoxSelectTool {
 public:
  const char* NameKey() const override { return "sel_toolRectangle"; }
  Selection Shape(int width, int height, int x0, int y0, int x1, int y1) const override;
  std::vector<OverlayPoint> Outline(int x0, int y0, int x1, int y1) const override;
};

class EllipseSelectTool : public BoxSelectTool {
 public:
  const char* NameKey() const override { return "sel_toolEllipse"; }
  Selection Shape(int width, int height, int x0, int y0, int x1, int y1) const override;
  std::vector<OverlayPoint> Outline(int x0, int y0, int x1, int y1) const override;
};

// The freehand lasso: the path of the drag, closed at the release.
class LassoSelectTool : public Tool {
 public:
  const char* NameKey() const override { return "sel_toolLasso"; }
  ToolResult Press(const ToolEvent& e) override;
  ToolResult Move(const ToolEvent& e) override;
  ToolResult Release(const ToolEvent& e) override;
  ToolResult Cancel() override;
  bool Dragging() const override { return dragging_; }
  void Overlay(const ToolEvent& e, CanvasOverlay& out) const override;

 private:
  bool dragging_ = false;
  SelectionMode mode_ = SelectionMode::kReplace;
  std::vector<SelectionPoint> points_;
};

// The polygon lasso: its corners are clicks; it stays pending from the first
// click to the one that closes it, Return or Esc.
class PolygonSelectTool : public Tool {
 public:
  const char* NameKey() const override { return "sel_toolPolygon"; }
  ToolResult Press(const ToolEvent& e) override;
  ToolResult Move(const ToolEvent& e) override;
  ToolResult Release(const ToolEvent& e) override;
  ToolResult Cancel() override;
  ToolResult Key(int key) override;
  bool Dragging() const override { return false; }
  bool Pending() const override { return !points_.empty(); }
  void Overlay(const ToolEvent& e, CanvasOverlay& out) const override;
  // A corner this close (document pixels) to the first one or the last one closes the polygon.
  static constexpr double kCloseDistance = 1.0;

 private:
  void Close();
  SelectionMode mode_ = SelectionMode::kReplace;
  std::vector<SelectionPoint> points_;
};

class SimilarColourSelectTool : public Tool {
 public:
  const char* NameKey() const override { return "sel_toolSimilar"; }
  ToolResult Press(const ToolEvent& e) override;
  ToolResult Move(const ToolEvent&) override { return {}; }
  ToolResult Release(const ToolEvent&) override { return {}; }
  ToolResult Cancel() override { return {}; }
  bool Dragging() const override { return false; }
};

// Select > Similar Colour Tolerance: a prompt for the tolerance (0..255), kept in colvaro.ini.
void PromptSimilarTolerance();

}  // namespace colvaro::tools
