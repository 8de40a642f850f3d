// The path of a stroke: the pointer positions of one press-drag-release,
// smoothed, and the dabs placed along them.
#pragma once

#include <functional>

#include "paint/dab_spacing.h"
#include "paint/stroke_smoothing.h"

namespace colvaro {

struct StrokePathSettings {
  int space = 0;           // percent of the dab size between dab centres; 0: one dab per event
  double dabSize = 1.0;    // the brush size the spacing is measured in
  int sizeMinPercent = 0;  // with pressureSize: the size at no pressure
  bool pressureSize = false;
  int smoothing = 0;  // 0..100
};

class StrokePath {
 public:
  using Place = std::function<void(const StrokePoint&)>;

  // The press at p. With spacing, the first dab goes there.
  void Begin(const StrokePoint& p, const StrokePathSettings& settings, const Place& place);
  // The pointer at p: the dabs up to the (smoothed) position.
  void MoveTo(const StrokePoint& p, const Place& place);
  // The release: the stroke catches up with the pointer when smoothing left it behind.
  void End(const Place& place);

  bool Active() const { return active_; }

 private:
  // The spacing at p: percent of the dab size there (the pen's pressure makes it smaller).
  double Step(const StrokePoint& p) const;

  bool active_ = false;
  StrokePathSettings settings_;
  StrokeSmoother smoother_;
  DabSpacer spacer_;
};

}  // namespace colvaro
