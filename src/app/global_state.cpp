/*
 * Holds the one GlobalState, built at the first call of G(), and returns it to its start-up
 * values: everything is cleared first, then the values that differ from zero are set, and the
 * current document is reset last.
 */
#include "app/global_state.h"

#include "document/workspace.h"

namespace colvaro {

GlobalState& G() {
  static GlobalState state;
  return state;
}

void ResetGlobalState() {
  GlobalState& g = G();
  // This also empties the language table, so the next LookUpText loads it again.
  g = GlobalState{};
  g.lastStatusTick = 0;
  g.brushDirectory = "brush\\quillmor";
  g.brushListDirectory = g.brushDirectory;  // taken before the settings are read
  g.zoomPercent = 100;
  g.zoomStep = 5;  // 100 %
  g.canvasLeft = 150;
  g.canvasTop = 30;
  g.viscosity = 100;
  g.brushSize = 300;
  g.brushScatter = 20;
  g.brushIndex = 4;
  g.eraserSize = 20;
  g.previewSize = 50;
  g.pickState = PickState::kOff;
  g.quitRequested = 0;
  g.leftPanelWidth = 160;
  g.rightPanelWidth = 180;
  g.mixEnabled = 1;
  g.brushWidthPercent = 100;
  g.brushHeightPercent = 100;
  g.brushAlpha = 255;
  g.eraserStrength = 100;
  g.animFrameCount = 2;
  g.animSpeed = 30;
  g.sizeMinPercent = 30;
  g.fixedSize = 1;
  g.randomRotation = 1;
  g.versionText = "0.156";
  ResetCurrentDocument();
}

}  // namespace colvaro
