#include "ui/stroke_history.h"

#include <algorithm>

#include "app/global_state.h"
#include "app/numbers.h"
#include "document/history.h"
#include "paint/stroke_steps.h"

namespace colvaro {

namespace {

bool& StrokeOpen() {
  static bool open = false;
  return open;
}

}  // namespace

void BeginStrokeStep() {
  EndStrokeStep();  // a release the window never saw
  BeginStep();
  StrokeOpen() = true;
}

void BeforeStrokeDab(std::int32_t x, std::int32_t y) {
  if (!StrokeOpen()) return;
  const GlobalState& g = G();
  // Whatever size the dab is given and however it is turned, it stays within
  // twice its largest side around the point.
  int side = std::max<int>(g.brushSize, g.eraserSize);
  if (const Image* dab = GetImage(img::kDab)) side = std::max({side, dab->width, dab->height});
  const int reach = 2 * side + 4;
  const int half = HalfCanvasMargin();
  BeforeLayerChange(g.activeLayerImage, {x - half - reach, y - half - reach, 2 * reach + 1, 2 * reach + 1});
}

void EndStrokeStep() {
  if (!StrokeOpen()) return;
  StrokeOpen() = false;
  CommitStep();
}

}  // namespace colvaro
