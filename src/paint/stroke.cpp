/*
 * Runs one stroke on a layer: pointer positions go in, dabs are painted, and the rectangles they
 * touched come out. Press, Follow and Release pass their positions to the path, which calls back
 * through Placer for each dab it places; the callback paints through Dab. Dab adds each change to
 * the stroke's record, which End hands over. Begin must come first: until then, and again after
 * End, these calls paint nothing and return empty results.
 */
#include "paint/stroke.h"

#include <cmath>

#include "paint/alpha_keep.h"
#include "paint/brush.h"
#include "paint/coverage_blend.h"
#include "paint/dab.h"
#include "paint/dab_variation.h"
#include "paint/eraser.h"

namespace colvaro {

// Floor rather than a plain cast, which rounds towards zero: x = -0.5 belongs to pixel -1, not 0.
int DabPixelX(const DabPoint& p) { return static_cast<int>(std::floor(p.x)); }
int DabPixelY(const DabPoint& p) { return static_cast<int>(std::floor(p.y)); }

namespace {

// The point with its pressure through the painter's pressure curve.
StrokePoint Curved(StrokePoint p, int gammaPercent) {
  p.pressure = CurvedPressure(p.pressure, gammaPercent);
  return p;
}

}  // namespace

// A stroke still running is dropped along with its record. The meter is left as set, so it carries
// over from stroke to stroke.
void Stroke::Begin(BrushEngine& engine, const PaintSurface& surface, const StrokeSettings& settings) {
  active_ = true;
  engine_ = &engine;
  path_ = StrokePath();
  settings_ = settings;
  surface_.emplace(surface);
  record_ = {};
  prepared_ = false;
}

// Begin clears prepared_, so the first call in a stroke prepares the brush even when the values
// equal those of the stroke before.
void Stroke::PrepareBrushForNextDab() {
  const StrokeSettings& s = settings_;
  const Prepared from{engine_->mixedColor, s.brushAlpha, s.brushSize, s.brushWidthPercent, s.brushHeightPercent};
  if (prepared_ && from == preparedFrom_) return;
  PrepareBrush(*engine_, s);
  prepared_ = true;
  preparedFrom_ = from;
}

// An eraserSize of 10 gives a circle dab of 2 * 10 + 1 = 21.
StrokePathSettings Stroke::PathSettings() const {
  StrokePathSettings path;
  path.space = settings_.space;
  // The circle eraser's dab is its circle; the others' the brush.
  path.dabSize = settings_.tool == Tool::kCircleEraser ? 2.0 * settings_.eraserSize + 1.0 : settings_.brushSize;
  path.sizeMinPercent = settings_.sizeMinPercent;
  path.pressureSize = settings_.pressureSize && settings_.tool == Tool::kBrush;
  path.smoothing = settings_.smoothing;
  return path;
}

// The returned callback holds `out` and `each` by reference, so it must not be kept beyond the
// call that made it.
StrokePath::Place Stroke::Placer(DabChange& out, const DabListener& each) {
  return [this, &out, &each](const StrokePoint& p) {
    // The pressure has already been through the curve here; Dab applies none itself.
    const DabChange change = Dab({{static_cast<float>(p.x), static_cast<float>(p.y)}, p.pressure});
    out.covered = Unite(out.covered, change.covered);
    out.changed = Unite(out.changed, change.changed);
    if (each) each(change);
  };
}

DabChange Stroke::Press(const StrokePoint& pen, const DabListener& each) {
  DabChange out;
  if (active_) path_.Begin(Curved(pen, settings_.pressureGamma), PathSettings(), Placer(out, each));
  return out;
}

DabChange Stroke::Follow(const StrokePoint& pen, const DabListener& each) {
  DabChange out;
  if (!active_) return out;
  const StrokePoint p = Curved(pen, settings_.pressureGamma);
  const StrokePath::Place place = Placer(out, each);
  if (!path_.Active()) {
    path_.Begin(p, PathSettings(), place);
    if (settings_.space <= 0) place(p);  // one dab per move, this one too
    return out;
  }
  path_.MoveTo(p, place);
  return out;
}

DabChange Stroke::Release(const DabListener& each) {
  DabChange out;
  if (active_) path_.End(Placer(out, each));
  return out;
}

DabChange Stroke::Dab(const DabSpec& dab) {
  DabChange change;
  if (!active_) return change;
  // Comes after the active check, so each DabStarts is matched by a DabEnds.
  if (meter_ != nullptr) meter_->DabStarts();
  const auto lay = [&](const PaintSurface& surface) {
    return settings_.tool == Tool::kBrush ? PaintDab(*engine_, surface, settings_, dab)
                                          : EraseDab(*engine_, surface, settings_, dab);
  };
  // Limited by a coverage, the dab paints through a clip that keeps what it
  // overwrites and then blends its change back by the coverage.
  std::optional<CoverageClip> clip;
  if (ClipsByCoverage(*surface_)) clip.emplace(*surface_);
  const PaintSurface through = clip ? clip->Surface() : *surface_;
  // With the transparency kept, the alpha goes back before the coverage blends.
  if (surface_->keepAlpha) {
    AlphaKeeper keeper(through.pixels, through.before);
    change = lay(PaintSurface{through.pixels, &keeper, through.sampler});
    keeper.Restore();
  } else {
    change = lay(through);
  }
  if (clip) clip->Finish();
  // Told before the brush is prepared again, which keeps that work out of the dab's measured time.
  if (meter_ != nullptr) meter_->DabEnds();
  // The next stamp carries the colour the mix has reached.
  if (settings_.tool == Tool::kBrush && settings_.mixEnabled) PrepareBrushForNextDab();
  if (!change.covered.Empty()) record_.modified = true;
  record_.changed = Unite(record_.changed, change.changed);
  return change;
}

StrokeRecord Stroke::End() {
  // Copied before the reset below; a second End finds active_ false and returns an empty record.
  const StrokeRecord record = active_ ? record_ : StrokeRecord{};
  active_ = false;
  surface_.reset();
  engine_ = nullptr;
  record_ = {};
  return record;
}

}  // namespace colvaro
