/*
 * Turns the pointer position and the colour values kept in the global state into text, and writes
 * it to the readout labels and to status bar field 0. The label texts print the stored numbers as
 * they stand, while the field's text is worked out from the mouse position through the current
 * view. Nothing is cached, so the display changes when a caller asks for it.
 */
#include "ui/readouts.h"

#include "app/global_state.h"
#include "app/numbers.h"
#include "platform/toolkit.h"
#include "ui/canvas_view.h"

namespace colvaro {

namespace {
std::string U(unsigned v) { return std::to_string(v); }
}  // namespace

std::string CanvasPointerText() {
  const GlobalState& g = G();
  return "Coords: " + std::to_string(g.canvasMouseX) + "," + std::to_string(g.canvasMouseY);
}

std::string SampledColorText() {
  const GlobalState& g = G();
  return " R : " + U(g.brush.sampledRed) + " - G : " + U(g.brush.sampledGreen) + " - B : " + U(g.brush.sampledBlue);
}

std::string PickedColorText() {
  const GlobalState& g = G();
  return " R : " + U(g.pickedRed) + " / G : " + U(g.pickedGreen) + " / B : " + U(g.pickedBlue);
}

void UpdateReadouts() {
  Tk().SetGadgetText(ctl::kCoordsLabel, CanvasPointerText());
  Tk().SetGadgetText(ctl::kSampledLabel, SampledColorText());
  Tk().SetGadgetText(ctl::kPickedLabel, PickedColorText());
}

std::string CoordinateText() {
  const GlobalState& g = G();
  const int W = Tk().WindowInnerWidth(win::kMain);
  const int H = Tk().WindowInnerHeight(win::kMain) + Tk().MenuBarHeight(win::kMain);
  const CanvasView view = ProgramView();
  const int sx = view.ScrollX(), sy = view.ScrollY();
  const int m = view.Origin();
  const int x = g.mouseX;
  const int y = g.mouseY;
  // Both ends are exclusive, and the far ones move with the scroll. With W 1000, m 0, sx 50 and
  // panels of 200 and 100, x runs from 3 to 729.
  if (x > 2 && x < W + m + sx - g.rightPanelWidth - g.leftPanelWidth - 20 && y > 0 && y < H + m + sy - 96) {
    // The document's pixel under that point of the inner surface, at any zoom, angle and mirror.
    const ViewPoint d = view.InnerToDocument(PointerSpot(view, {static_cast<double>(x), static_cast<double>(y)}));
    return "Coords: " + std::to_string(DocumentPixel(d.x)) + "," + std::to_string(DocumentPixel(d.y));
  }
  return "Coords: xxx,xxx";
}

void UpdateCoordinateField() { Tk().StatusBarText(0, CoordinateText(), StatusAppearance::kPlain); }

}  // namespace colvaro
