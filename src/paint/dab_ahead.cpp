#include "paint/dab_ahead.h"

#include "paint/brush.h"
#include "paint/dab_shapes.h"
#include "paint/dab_variation.h"
#include "platform/random.h"

namespace colvaro {

namespace {

// How far ahead the sizes are made.
constexpr int kDabsAhead = 8;

// The draws of one dab after its size, as PaintDab and EraseDab make them
// (ChooseStampAngle, then DrawDabLook for the brush), each with its own range
// so that the generator moves on as it does there.
void SkipDrawsAfterSize(RandomAhead& ahead, const StrokeSettings& s) {
  if (s.randomRotation == 1) ahead.Random(360);
  if (s.tool != Tool::kBrush) return;
  if (s.randomScatter) {
    ahead.Random(359);
    ahead.Random(1000);
  }
  if (s.randomOpacity) ahead.Random(s.brushAlpha - s.brushAlpha / 2);
  if (s.randomColor) {
    ahead.Random(2 * s.randomHue);
    ahead.Random(2 * s.randomValue);
  }
}

}  // namespace

std::vector<std::pair<int, int>> ComingDabSides(const StrokeSettings& s, float pressure, int count) {
  std::vector<std::pair<int, int>> sides;
  if (s.fixedSize) return sides;
  RandomAhead ahead;
  const int m = SmallestStampSize(s);
  for (int i = 0; i < count; ++i) {
    // DrawStampSize, then DrawDabSize's pressure for the brush.
    int d = m + ahead.Random(static_cast<int>(s.brushSize) - m);
    if (s.tool == Tool::kBrush && s.pressureSize) d = PressedSize(d, s.sizeMinPercent, pressure);
    sides.emplace_back(BrushSide(d, s.brushWidthPercent), BrushSide(d, s.brushHeightPercent));
    SkipDrawsAfterSize(ahead, s);
  }
  return sides;
}

void PrepareComingDabs(const StrokeSettings& s, float pressure) {
  if (s.fixedSize) return;
  PrepareDabSizes(ComingDabSides(s, pressure, kDabsAhead));
}

}  // namespace colvaro
