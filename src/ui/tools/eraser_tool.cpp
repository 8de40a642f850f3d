/*
 * Gives the circle eraser its outline, a circle about (0, 0) that is rebuilt only when the eraser
 * size has changed since the last call.
 */
#include "ui/tools/eraser_tool.h"

#include "app/global_state.h"

namespace colvaro::tools {

const CanvasOverlay& CircleEraserTool::DabOutline() const {
  static double shownDiameter = -1.0;
  static CanvasOverlay outline;
  const double diameter = 2.0 * G().eraserSize + 1.0;  // the eraser size is its radius
  if (diameter != shownDiameter) {
    outline = CircleOutline(diameter);
    shownDiameter = diameter;
  }
  return outline;
}

}  // namespace colvaro::tools
