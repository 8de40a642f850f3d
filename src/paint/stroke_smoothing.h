// The smoothing of a stroke: the positions that place the dabs follow the
// pointer with a lag, an exponential average, and catch up with it when the
// button is released.
#pragma once

#include "paint/dab_spacing.h"

namespace colvaro {

// The share of the way from the smoothed position to the pointer covered at
// each event: 1 - 0.009 * smoothing (smoothing 0..100, clamped), so 1 at 0
// and 0.1 at 100.
double SmoothingWeight(int smoothing);

class StrokeSmoother {
 public:
  explicit StrokeSmoother(int smoothing = 0) : weight_(SmoothingWeight(smoothing)), on_(smoothing > 0) {}

  // The press: the smoothed position is the pointer's.
  StrokePoint Start(const StrokePoint& p) {
    smoothed_ = pointer_ = p;
    return p;
  }
  // A move: the smoothed position, the pointer itself when smoothing is 0.
  StrokePoint Follow(const StrokePoint& p) {
    pointer_ = p;
    if (!on_) return smoothed_ = p;
    smoothed_.x += (p.x - smoothed_.x) * weight_;
    smoothed_.y += (p.y - smoothed_.y) * weight_;
    smoothed_.pressure += (p.pressure - smoothed_.pressure) * static_cast<float>(weight_);
    return smoothed_;
  }
  // The release: the last pointer position; true when the smoothed position
  // had not reached it yet (the stroke then goes on to it).
  bool CatchUp(StrokePoint& to) {
    to = pointer_;
    const bool behind = smoothed_.x != pointer_.x || smoothed_.y != pointer_.y;
    smoothed_ = pointer_;
    return behind;
  }

  const StrokePoint& Smoothed() const { return smoothed_; }

 private:
  double weight_;
  bool on_;
  StrokePoint smoothed_, pointer_;
};

}  // namespace colvaro
