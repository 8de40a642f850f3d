// The line tools that lay antialiased bands in the paint colour at the brush
// opacity rather than dabs: Thick Line, Speed Lines and Radial Lines. The
// bands are laid at the release as one undo step on the active layer; while
// dragging their outlines show over the canvas, and Esc drops them.
#pragma once

#include <vector>

#include "paint/bands.h"
#include "ui/tools/tool.h"

namespace colvaro::tools {

class BandTool : public Tool {
 public:
  bool SnapsToGuides() const override { return true; }
  ToolResult Press(const ToolEvent& e) override;
  ToolResult Move(const ToolEvent& e) override;
  ToolResult Release(const ToolEvent& e) override;
  ToolResult Cancel() override;
  bool Dragging() const override { return dragging_; }
  void Overlay(const ToolEvent& e, CanvasOverlay& out) const override;

  // The bands of a drag from `from` to `to` (document points) on a document of
  // `width` x `height`, with a brush of `brushSize`.
  virtual std::vector<Band> Bands(DabPoint from, DabPoint to, int width, int height, int brushSize) const = 0;

 private:
  bool dragging_ = false;
  DabPoint from_, to_;
};

// Thick Line: one band of the brush size's width from the press to the release.
class ThickLineTool : public BandTool {
 public:
  const char* NameKey() const override { return "tool_thickLine"; }
  std::vector<Band> Bands(DabPoint from, DabPoint to, int width, int height, int brushSize) const override;
};

// Speed Lines: parallel lines along the drag across a spread of twice the
// brush size, one every 8 pixels of the brush size (3 to 25), each starting
// and ending a little apart from its neighbours and tapering to a point at
// both ends.
class SpeedLinesTool : public BandTool {
 public:
  const char* NameKey() const override { return "tool_speedLines"; }
  std::vector<Band> Bands(DabPoint from, DabPoint to, int width, int height, int brushSize) const override;
};

// Radial Lines: lines from a ring about the press point, as far out as the
// pointer (each a little further or nearer), out past the document's
// farthest corner, pointed at the ring and widening outwards; four per pixel
// of the brush size (24 to 360), spaced a little unevenly.
class RadialLinesTool : public BandTool {
 public:
  const char* NameKey() const override { return "tool_radialLines"; }
  std::vector<Band> Bands(DabPoint from, DabPoint to, int width, int height, int brushSize) const override;
};

}  // namespace colvaro::tools
