/*
 * Finds the zoom in force in kZoomSteps, with 100 % standing in for a stored step outside the
 * table.
 */
#include "ui/view_zoom.h"

#include <cstdlib>

#include "app/global_state.h"

namespace colvaro {

int CurrentZoomStep() {
  const int step = G().zoomStep;
  return step >= 0 && step < kZoomStepCount ? step : kZoom100;
}

const ZoomStep& CurrentZoom() { return kZoomSteps[CurrentZoomStep()]; }

double ZoomFactor(const ZoomStep& z) { return static_cast<double>(z.num) / z.den; }

int ZoomStepOfPercent(int percent) {
  for (int i = 0; i < kZoomStepCount; ++i) {
    // atoi cuts "33.3" to 33, so the ratio is compared as well: 1 * 100 is not 33 * 3, and 33
    // finds no step.
    if (std::atoi(kZoomSteps[i].percent) == percent && kZoomSteps[i].num * 100 == percent * kZoomSteps[i].den) {
      return i;
    }
  }
  return -1;
}

std::string ZoomText() { return std::string("Zoom : ") + CurrentZoom().percent + "%"; }

}  // namespace colvaro
