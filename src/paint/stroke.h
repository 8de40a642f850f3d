// A stroke: press, moves, release, on one layer.
//
// The painting engine's entry point for the dispatcher. Begin names the
// surface (the layer's pixels) and the settings; Press, every Follow (or MoveTo) and Release place the
// dabs for one pointer position (a document point with its sub-pixel part and
// the pen's pressure) along the stroke's path and return what they changed;
// End returns the record of the whole stroke. The stroke touches nothing but the
// layer's pixels and the engine's own state (BrushEngine, the dab images):
// whoever owns it marks the canvas, recomposes, repaints and notes the
// document as modified, from what MoveTo returns.
//
// The surface's two hooks, both optional:
//   - a PixelObserver is told of every rectangle of the layer before the
//     stroke changes it (to keep the pixels as they were, tile by tile);
//   - a ColourSampler gives the colour the colour mix takes for a dab.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "paint/brush_engine.h"
#include "paint/mirror_stamp.h"
#include "paint/stroke_path.h"
#include "paint/stroke_settings.h"
#include "paint/surface.h"
#include "platform/image.h"

namespace colvaro {

// One dab to place: where. (More of a dab's own draws can join it here.)
struct DabSpec {
  DabPoint at;
  float pressure = 1.0f;  // the pen's, 0..1; the mouse's is 1
};

// What one dab, or one MoveTo, did: `covered` is the part of the layer the
// stamp lay on (the document is modified when it is not empty), `changed` the
// pixels that may differ now (inside `covered`; the canvas to recompose).
struct DabChange {
  Rect covered;
  Rect changed;
  // With symmetry, `changed` spans the stamp's own change and its mirrored
  // copies' far apart; `parts` holds them one by one (none empty), so that
  // the canvas recomposes them and not the span between. Empty without symmetry.
  MirrorParts parts;
};

// The record of a finished stroke.
struct StrokeRecord {
  Rect changed;           // every pixel of the layer the stroke may have changed
  bool modified = false;  // some dab covered part of the layer
};

// Told of each dab's change as it is made (the dispatcher marks the canvas).
using DabListener = std::function<void(const DabChange&)>;

// Told around each dab (whoever gathers figures: how many, how long).
struct DabMeter {
  virtual ~DabMeter() = default;
  virtual void DabStarts() = 0;
  virtual void DabEnds() = 0;
};

class Stroke {
 public:
  // Starts a stroke with `engine` on `surface`: both (the surface's pixels and
  // hooks too) must outlive the stroke.
  void Begin(BrushEngine& engine, const PaintSurface& surface, const StrokeSettings& settings);
  // Each dab from now on is told to `meter` (nullptr: none).
  void SetMeter(DabMeter* meter) { meter_ = meter; }
  // The press at `p`: with spacing the first dab goes there.
  DabChange Press(const StrokePoint& p, const DabListener& each = {});
  // The pointer is at `p`: the dabs up to it, one there without spacing. The
  // first point of a stroke without a press is its press, and has its dab.
  DabChange Follow(const StrokePoint& p, const DabListener& each = {});
  DabChange MoveTo(DabPoint p) { return Follow({p.x, p.y, 1.0f}); }
  // The release: the dabs of the catch-up of a smoothed stroke.
  DabChange Release(const DabListener& each = {});
  // One dab of the stroke (MoveTo places its dabs through this).
  DabChange Dab(const DabSpec& dab);
  // Ends the stroke; a stroke not begun gives an empty record.
  StrokeRecord End();

  bool Active() const { return active_; }
  const StrokeSettings& Settings() const { return settings_; }

 private:
  StrokePathSettings PathSettings() const;
  // Each dab of the path, its change added to `out` and told to `each`.
  StrokePath::Place Placer(DabChange& out, const DabListener& each);

  // What the brush was last prepared from after a dab of this stroke: while
  // the mix leaves the colour (and nothing else it is made from changed), the
  // prepared brush is already that one.
  struct Prepared {
    Color colour = 0;
    std::uint32_t alpha = 0, size = 0;
    int widthPercent = 0, heightPercent = 0;
    friend bool operator==(const Prepared&, const Prepared&) = default;
  };
  void PrepareBrushForNextDab();

  bool active_ = false;
  StrokePath path_;
  StrokeSettings settings_;
  BrushEngine* engine_ = nullptr;
  std::optional<PaintSurface> surface_;
  DabMeter* meter_ = nullptr;
  StrokeRecord record_;
  bool prepared_ = false;
  Prepared preparedFrom_;
};

}  // namespace colvaro
