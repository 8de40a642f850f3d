// View > Measure: a drag reads the distance in document pixels between the
// pixels of its press and of the pointer, and the angle of that line
// (counter-clockwise from the right, in degrees), in the status bar; the
// line shows over the canvas while dragging. Mark: a click adds a vertical
// guide through the pixel under it, Shift + click a horizontal one; guides
// show over the canvas and are no part of the document.
#pragma once

#include <string>
#include <vector>

#include "platform/toolkit.h"
#include "ui/tools/tool.h"

namespace colvaro::tools {

constexpr MenuItemNumber kCommandMark = 71;
constexpr MenuItemNumber kCommandMeasure = 72;

// The readout of a line from pixel `from` to pixel `to`: its length and angle.
struct Measurement {
  double length = 0.0;
  double degrees = 0.0;  // -180 < degrees <= 180, up positive
};
Measurement Measure(int fromX, int fromY, int toX, int toY);
// The readout's text: the length and angle to one decimal.
std::string MeasurementText(const Measurement& m);

class MeasureTool : public Tool {
 public:
  const char* NameKey() const override { return "tool_measure"; }
  ToolResult Press(const ToolEvent& e) override;
  ToolResult Move(const ToolEvent& e) override;
  ToolResult Release(const ToolEvent& e) override;
  ToolResult Cancel() override;
  bool Dragging() const override { return dragging_; }
  void Overlay(const ToolEvent& e, CanvasOverlay& out) const override;

 private:
  bool dragging_ = false;
  int fromX_ = 0, fromY_ = 0, toX_ = 0, toY_ = 0;
};

// The guides placed: x of the vertical ones, y of the horizontal ones (document pixels).
struct Guides {
  std::vector<int> vertical, horizontal;
};
Guides& PlacedGuides();
// The guides of a document of `width` x `height` as lines through their pixels' middles.
void GuidesOverlay(int width, int height, CanvasOverlay& out);

// The distance within which a line or shape tool's point goes onto a guide, in screen pixels.
constexpr double kGuideSnapDistance = 8.0;
// `p` drawn onto the nearest vertical guide's middle within kGuideSnapDistance
// screen pixels at `zoom` (screen pixels per document pixel), and onto the
// nearest horizontal one's likewise; each coordinate left as it is when no
// guide is near.
DabPoint SnapToGuides(DabPoint p, const Guides& guides, double zoom);

class MarkTool : public Tool {
 public:
  const char* NameKey() const override { return "tool_mark"; }
  ToolResult Press(const ToolEvent& e) override;
  ToolResult Move(const ToolEvent&) override { return {}; }
  ToolResult Release(const ToolEvent&) override { return {}; }
  ToolResult Cancel() override { return {}; }
  bool Dragging() const override { return false; }
};

}  // namespace colvaro::tools
