// Symmetry painting: a vertical and a horizontal mirror axis through the
// document's centre, each turned on and off from the Tools menu. While one is
// on, every dab of the brush and the erasers is laid mirrored across it too,
// and the axes show over the canvas (never in the document).
#pragma once

#include <cstdint>

#include "platform/canvas_overlay.h"
#include "platform/toolkit.h"

namespace colvaro::tools {

constexpr MenuItemNumber kCommandMirrorVertical = 217;
constexpr MenuItemNumber kCommandMirrorHorizontal = 218;

// The axes on (mirror::kVertical, mirror::kHorizontal of paint/mirror_stamp.h).
std::uint8_t SymmetryAxes();
void SetSymmetryAxes(std::uint8_t axes);
// The entry `command` turns its axis on or off.
void ToggleSymmetry(MenuItemNumber command);
// The axes of a document of `width` x `height`, in document coordinates.
void SymmetryOverlay(int width, int height, CanvasOverlay& out);

}  // namespace colvaro::tools
