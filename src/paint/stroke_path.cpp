/*
 * Sends each pointer position through the smoother, then the spacer, which hands dab places to the
 * callback. Begin must come first; MoveTo and End do nothing on an inactive path.
 */
#include "paint/stroke_path.h"

#include "paint/dab_variation.h"

namespace colvaro {

double StrokePath::Step(const StrokePoint& p) const {
  if (settings_.space <= 0) return 0.0;
  double size = settings_.dabSize;
  if (settings_.pressureSize && p.pressure < 1.0f) {
    // The size is cut to a whole number before pressure scales it; at full pressure it keeps its
    // fraction.
    size = PressedSize(static_cast<int>(size), settings_.sizeMinPercent, p.pressure);
  }
  return DabStep(size, settings_.space);
}

void StrokePath::Begin(const StrokePoint& p, const StrokePathSettings& settings, const Place& place) {
  active_ = true;
  settings_ = settings;
  smoother_ = StrokeSmoother(settings.smoothing);
  const StrokePoint start = smoother_.Start(p);
  if (settings_.space > 0) {
    spacer_.Start(start, place);
  } else {
    // One dab per event: the press itself places none.
    spacer_.Start(start, [](const StrokePoint&) {});
  }
}

void StrokePath::MoveTo(const StrokePoint& p, const Place& place) {
  if (!active_) return;
  const StrokePoint to = smoother_.Follow(p);
  spacer_.Advance(to, Step(to), place);
}

void StrokePath::End(const Place& place) {
  if (!active_) return;
  active_ = false;
  StrokePoint to;
  // The last step uses the pointer's own pressure, since CatchUp returns the unsmoothed position.
  if (smoother_.CatchUp(to)) spacer_.Advance(to, Step(to), place);
}

}  // namespace colvaro
