// A stroke: press, moves, release, on one layer.
//
// The painting engine's entry point for the dispatcher. Begin names the layer
// and the settings; every MoveTo places the dabs for one pointer position (a
// document point with its sub-pixel part) and returns what it changed; End
// returns the record of the whole stroke. The stroke touches nothing but the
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
};

// Where a dab acts: the layer image and the hooks (each may be null).
struct DabTarget {
  ImageNumber layer = 0;
  PixelObserver* observer = nullptr;
  const ColourSampler* sampler = nullptr;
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

class Stroke {
 public:
  // Starts a stroke on `layer`. `observer` and `sampler` must outlive the stroke.
  void Begin(ImageNumber layer, const StrokeSettings& settings, PixelObserver* observer = nullptr,
             const ColourSampler* sampler = nullptr);
  // The pointer is at `p`: one dab there.
  DabChange MoveTo(DabPoint p);
  // One dab of the stroke (MoveTo places its dabs through this).
  DabChange Dab(const DabSpec& dab);
  // Ends the stroke; a stroke not begun gives an empty record.
  StrokeRecord End();

  bool Active() const { return active_; }
  const StrokeSettings& Settings() const { return settings_; }
  ImageNumber Layer() const { return target_.layer; }

 private:
  bool active_ = false;
  StrokeSettings settings_;
  DabTarget target_;
  StrokeRecord record_;
};

}  // namespace colvaro
