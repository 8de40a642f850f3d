#include "ui/tools/pick_tool.h"

#include <cstdint>

#include "app/global_state.h"
#include "app/state_values.h"
#include "document/canvas.h"
#include "document/workspace.h"
#include "ui/colour_swatches.h"
#include "ui/readouts.h"

namespace colvaro::tools {

// The surface is as the screen shows it: only a stroke's moves leave changes
// for later, and no stroke runs while the pick does.
void PickUnderPointer() {
  GlobalState& g = G();
  const Image& surface = CanvasSurface();
  Color c = 0;
  const Layer* active = CurrentDocument().ActiveLayer();
  const bool onMask = active != nullptr && active->kind == LayerKind::kMask;
  // On a mask the pick reads the mask's grey rather than the picture.
  const Image& source = onMask ? active->pixels : surface;
  if (g.canvasMouseX >= 0 && g.canvasMouseY >= 0 && g.canvasMouseX < source.width && g.canvasMouseY < source.height) {
    const Color p = source.At(g.canvasMouseX, g.canvasMouseY);
    // Where the picture is not opaque: as it shows over white.
    c = (Alpha(p) == 255 || onMask ? p : BlendPixelOpaque(p, Alpha(p), 0xFFFFFFFFu)) & 0xFFFFFFu;
    if (onMask) {
      const std::uint32_t v = MaskValue(source.At(g.canvasMouseX, g.canvasMouseY));
      c = RGB(v, v, v);
    }
  }
  g.pickedColor = c;
  g.pickedRed = static_cast<std::uint8_t>(Red(c));
  g.pickedGreen = static_cast<std::uint8_t>(Green(c));
  g.pickedBlue = static_cast<std::uint8_t>(Blue(c));
}

// The window's press starts the pick; the canvas control's press and moves,
// which name the canvas pixel, take the colour.
ToolResult PickTool::Press(const ToolEvent& e) {
  if (e.source == PointerSource::kWindow) {
    dragging_ = true;
    G().pickState = pick::kPicking;
  } else if (G().pickState == pick::kPicking) {
    SetPaintColor(G().pickedColor);  // the dispatcher's readout picked it
  }
  return {};
}

ToolResult PickTool::Move(const ToolEvent& e) {
  if (e.source != PointerSource::kCanvas || G().pickState != pick::kPicking) return {};
  PickUnderPointer();
  SetPaintColor(G().pickedColor);
  UpdateReadouts();
  return {};
}

ToolResult PickTool::Release(const ToolEvent&) { return Cancel(); }

ToolResult PickTool::Cancel() {
  dragging_ = false;
  if (G().pickState == pick::kPicking) G().pickState = pick::kArmed;
  return {};
}

}  // namespace colvaro::tools
