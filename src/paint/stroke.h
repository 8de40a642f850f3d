// A stroke: press, moves, release, on one layer.
//
// The painting engine's entry point for the dispatcher. Begin names the layer
// and the settings; Press, every Follow (or MoveTo) and Release place the
// dabs for one pointer position (a document point with its sub-pixel part and
// the pen's pressure) along the stroke's path and return what they changed;
// End returns the record of the whole stroke. The stroke touches nothing but the
// layer's pixels and the engine's own state (the dab images, the mix colour):
// whoever owns it marks the canvas, recomposes, repaints and notes the
// document as modified, from what MoveTo returns.
//
// Two hooks, both optional:
//   - a PixelObserver is told of every rectangle of the layer before the
//     stroke changes it (to keep the pixels as they were, tile by tile);
//   - a ColourSampler gives the colour the colour mix takes for a dab.
#pragma once

#include <cstdint>
#include <functional>

#include "paint/stroke_path.h"
#include "platform/image.h"

namespace colvaro {

// The tool a stroke paints with (the values of GlobalState::tool).
enum class Tool : std::uint8_t { kCircleEraser = 0, kBrush = 1, kBrushEraser = 2 };

// A point of the document, sub-pixel: it lies in pixel (floor x, floor y),
// and a dab placed there is centred on that pixel.
struct DabPoint {
  float x = 0.0f;
  float y = 0.0f;
};
int DabPixelX(const DabPoint& p);
int DabPixelY(const DabPoint& p);

// One dab to place: where. (More of a dab's own draws can join it here.)
struct DabSpec {
  DabPoint at;
  float pressure = 1.0f;  // the pen's, 0..1; the mouse's is 1
};

struct PixelObserver {
  virtual ~PixelObserver() = default;
  // `r` (inside the layer's bounds, never empty) of image `layer` is about to change.
  virtual void BeforeChange(ImageNumber layer, const Rect& r) = 0;
};

struct ColourSampler {
  virtual ~ColourSampler() = default;
  // The composite colour the mix takes for a dab at `at`; false: none there.
  virtual bool Sample(const DabPoint& at, Color& colour) const = 0;
};

// What a dab reads of the painter's settings.
struct StrokeSettings {
  Tool tool = Tool::kBrush;
  std::uint8_t brushAlpha = 255;    // the stamp's constant alpha (brush)
  std::int8_t randomRotation = 0;   // 1: each stamp turned by a random angle
  std::uint16_t brushRotation = 0;  // the turn when not random (0: upright)
  bool mixEnabled = false;          // the colour mix
  float mixFactor = 0.0f;           // weight of the brush colour in the mix
  Color colorFG = 0;                // the brush colour the mix starts from
  std::uint8_t eraserStrength = 0;  // brush eraser: the stamp alpha; circle: 255 - keep
  std::uint16_t eraserSize = 0;     // circle eraser radius
  // Where the dabs go: every `space` % of the dab size (brushSize; the circle
  // eraser's diameter) along the (smoothed) path; space 0, one dab per move.
  std::uint16_t brushSize = 0;
  std::int16_t space = 0;
  std::int32_t smoothing = 0;  // 0..100
  // The pen's pressure on the brush: the size between sizeMinPercent and 100 %,
  // the stamp alpha times the pressure.
  std::int8_t sizeMinPercent = 0;
  bool pressureSize = false;
  bool pressureOpacity = false;
  // The tool panel's random switches (each draws only when on): the centre
  // moved by up to brushScatter % of the dab size, the alpha between half and
  // all of brushAlpha, the colour varied in hue and value.
  bool randomScatter = false;
  std::uint16_t brushScatter = 0;
  bool randomOpacity = false;
  bool randomColor = false;
};

// Where a dab acts: the layer (its name for the observer), the hooks (each
// may be null) and the layer's pixels (null: image `layer` of the store).
struct DabTarget {
  ImageNumber layer = 0;
  PixelObserver* observer = nullptr;
  const ColourSampler* sampler = nullptr;
  Image* pixels = nullptr;

  Image* Pixels() const { return pixels != nullptr ? pixels : GetImage(layer); }
};

// What one dab, or one MoveTo, did: `covered` is the part of the layer the
// stamp lay on (the document is modified when it is not empty), `changed` the
// pixels that may differ now (inside `covered`; the canvas to recompose).
struct DabChange {
  Rect covered;
  Rect changed;
};

// The record of a finished stroke.
struct StrokeRecord {
  ImageNumber layer = 0;
  Rect changed;           // every pixel of the layer the stroke may have changed
  bool modified = false;  // some dab covered part of the layer
};

// Told of each dab's change as it is made (the dispatcher marks the canvas).
using DabListener = std::function<void(const DabChange&)>;

class Stroke {
 public:
  // Starts a stroke on `layer`. `observer` and `sampler` must outlive the stroke.
  void Begin(ImageNumber layer, const StrokeSettings& settings, PixelObserver* observer = nullptr,
             const ColourSampler* sampler = nullptr);
  // The same on the pixels `pixels` (which must outlive the stroke) of the layer named `layer`.
  void Begin(ImageNumber layer, Image& pixels, const StrokeSettings& settings, PixelObserver* observer = nullptr,
             const ColourSampler* sampler = nullptr);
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
  ImageNumber Layer() const { return target_.layer; }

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
  DabTarget target_;
  StrokeRecord record_;
  bool prepared_ = false;
  Prepared preparedFrom_;
};

}  // namespace colvaro
