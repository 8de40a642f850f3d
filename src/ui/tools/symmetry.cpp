/*
 * Keeps the mirror axes as one set of bits shared by the whole program, and draws those that are
 * on as open centre lines.
 */
#include "ui/tools/symmetry.h"

#include "paint/mirror_stamp.h"

namespace colvaro::tools {

namespace {
std::uint8_t axesOn = 0;
}  // namespace

std::uint8_t SymmetryAxes() { return axesOn; }

void SetSymmetryAxes(std::uint8_t axes) { axesOn = axes & (mirror::kVertical | mirror::kHorizontal); }

void ToggleSymmetry(MenuItemNumber command) {
  if (command == kCommandMirrorVertical) axesOn ^= mirror::kVertical;
  if (command == kCommandMirrorHorizontal) axesOn ^= mirror::kHorizontal;
}

void SymmetryOverlay(int width, int height, CanvasOverlay& out) {
  // Halving as double keeps the axis exact for odd sizes: width 5 puts it at 2.5.
  const double w = width, h = height;
  if ((axesOn & mirror::kVertical) != 0) out.paths.push_back({{{w / 2, 0}, {w / 2, h}}, false});
  if ((axesOn & mirror::kHorizontal) != 0) out.paths.push_back({{{0, h / 2}, {w, h / 2}}, false});
}

}  // namespace colvaro::tools
