/*
 * Holds one switch between the computed round tip and the library's picture, and builds that tip
 * on first request.
 */
#include "ui/brush_circle.h"

#include "paint/round_tip.h"

namespace colvaro {

namespace {

bool& InUse() {
  static bool on = false;
  return on;
}

}  // namespace

bool BrushCircleInUse() { return InUse(); }

void UseBrushCircle(bool on) { InUse() = on; }

const Image& BrushCirclePicture() {
  static const Image tip = SoftRoundTip(kRoundTipSide);
  return tip;
}

}  // namespace colvaro
