#include "paint/stroke.h"

#include <cmath>

#include "paint/brush.h"
#include "paint/dab.h"
#include "paint/eraser.h"

namespace colvaro {

int DabPixelX(const DabPoint& p) { return static_cast<int>(std::floor(p.x)); }
int DabPixelY(const DabPoint& p) { return static_cast<int>(std::floor(p.y)); }

void Stroke::Begin(ImageNumber layer, const StrokeSettings& settings, PixelObserver* observer,
                   const ColourSampler* sampler) {
  active_ = true;
  settings_ = settings;
  target_ = {layer, observer, sampler};
  record_ = {layer, {}, false};
}

DabChange Stroke::MoveTo(DabPoint p) { return Dab({p}); }

DabChange Stroke::Dab(const DabSpec& dab) {
  DabChange change;
  if (!active_) return change;
  if (settings_.tool == Tool::kBrush) {
    change = PaintDab(target_, settings_, dab);
    // The next stamp carries the colour the mix has reached.
    if (settings_.mixEnabled) PrepareBrush();
  } else {
    change = EraseDab(target_, settings_, dab);
  }
  if (!change.covered.Empty()) record_.modified = true;
  record_.changed = Unite(record_.changed, change.changed);
  return change;
}

StrokeRecord Stroke::End() {
  const StrokeRecord record = active_ ? record_ : StrokeRecord{};
  active_ = false;
  target_ = {};
  record_ = {};
  return record;
}

}  // namespace colvaro
