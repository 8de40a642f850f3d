// The filled shapes: Circle (the ellipse in the box of the drag), Box and
// Rounded Box (its corners' radius half the brush size), in the paint colour
// at the brush opacity, antialiased (each pixel covered as its 4 x 4 samples
// are), laid at the release as one undo step on the active layer; while
// dragging the shape's outline shows over the canvas, and Esc drops it.
#pragma once

#include <vector>

#include "ui/tools/tool.h"

namespace colvaro::tools {

// The box of a drag: the document pixels from `left`, `top` to `right`,
// `bottom` inclusive, as the continuous area [left, right + 1) x [top, bottom + 1).
// The corner a drag from pixel (fromX, fromY) to (toX, toY) ends at when its
// box is made a square: the longer side's length on both, each side still
// going the way the drag went.
void SquareCorner(int fromX, int fromY, int& toX, int& toY);

struct ShapeBox {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};

class FilledShapeTool : public Tool {
 public:
  bool SnapsToGuides() const override { return true; }
  ToolResult Press(const ToolEvent& e) override;
  ToolResult Move(const ToolEvent& e) override;
  ToolResult Release(const ToolEvent& e) override;
  ToolResult Cancel() override;
  bool Dragging() const override { return dragging_; }
  void Overlay(const ToolEvent& e, CanvasOverlay& out) const override;

  // Whether the document point (x, y) lies in the shape of `box`.
  virtual bool Inside(const ShapeBox& box, double x, double y) const = 0;
  // The shape's outline, closed.
  virtual std::vector<OverlayPoint> Outline(const ShapeBox& box) const = 0;

  // The shape of `box` as a picture of its size: the colour, each pixel's
  // alpha its coverage (0..255).
  Image Render(const ShapeBox& box, Color colour) const;
  // Whether Shift makes the drag's box a square (the circle's).
  virtual bool SquareWithShift() const { return false; }

 private:
  bool dragging_ = false;
  int fromX_ = 0, fromY_ = 0, toX_ = 0, toY_ = 0;
  ShapeBox Box() const;
};

class CircleTool : public FilledShapeTool {
 public:
  const char* NameKey() const override { return "tool_circle"; }
  bool SquareWithShift() const override { return true; }
  bool Inside(const ShapeBox& box, double x, double y) const override;
  std::vector<OverlayPoint> Outline(const ShapeBox& box) const override;
};

class BoxTool : public FilledShapeTool {
 public:
  const char* NameKey() const override { return "tool_box"; }
  bool Inside(const ShapeBox& box, double x, double y) const override;
  std::vector<OverlayPoint> Outline(const ShapeBox& box) const override;
};

class RoundedBoxTool : public FilledShapeTool {
 public:
  const char* NameKey() const override { return "tool_roundedBox"; }
  bool Inside(const ShapeBox& box, double x, double y) const override;
  std::vector<OverlayPoint> Outline(const ShapeBox& box) const override;
  // The corners' radius: half the brush size, at most half the box's shorter side.
  static double Radius(const ShapeBox& box);
};

}  // namespace colvaro::tools
