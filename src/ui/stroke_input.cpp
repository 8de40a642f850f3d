#include "ui/stroke_input.h"

#include <memory>

#include "app/app_settings.h"
#include "app/global_state.h"
#include "app/numbers.h"
#include "app/run_stats.h"
#include "document/canvas.h"
#include "document/layer_masks.h"
#include "document/layer_tiles.h"
#include "document/recording.h"
#include "document/selection.h"
#include "document/workspace.h"
#include "paint/brush.h"
#include "paint/surface.h"
#include "ui/brush_circle.h"
#include "ui/canvas_frames.h"
#include "ui/tools/symmetry.h"
#include "ui/tools/tool_controller.h"

namespace colvaro {

namespace {

// The colour mix takes the composite where the canvas last reported the pointer.
class PointerSampler : public ColourSampler {
 public:
  bool Sample(const DabPoint&, Color& colour) const override {
    return CanvasPixel(G().canvasMouseX, G().canvasMouseY, colour);
  }
};

// With spacing, each dab mixes the composite at its own pixel, with the dabs
// placed before it composed there first.
class DabSampler : public ColourSampler {
 public:
  bool Sample(const DabPoint& at, Color& colour) const override {
    return CanvasPixel(DabPixelX(at), DabPixelY(at), colour);
  }
};

// On a mask the mix takes the mask's own grey under the dab.
class MaskSampler : public ColourSampler {
 public:
  void Bind(const Image* mask) { mask_ = mask; }
  bool Sample(const DabPoint& at, Color& colour) const override {
    const int x = DabPixelX(at), y = DabPixelY(at);
    if (mask_ == nullptr || x < 0 || y < 0 || x >= mask_->width || y >= mask_->height) return false;
    const std::uint32_t v = MaskValue(mask_->At(x, y));
    colour = RGB(v, v, v);
    return true;
  }

 private:
  const Image* mask_ = nullptr;
};

// The stroke's observer: the layer observer, told which layer.
class LayerBound : public PixelObserver {
 public:
  void Bind(LayerObserver* observer, LayerId layer) {
    observer_ = observer;
    layer_ = layer;
  }
  void BeforeChange(const Rect& r) override { observer_->BeforeChange(layer_, r); }
  int TileSide() const override { return kTileSide; }

 private:
  LayerObserver* observer_ = nullptr;
  LayerId layer_ = 0;
};

// The run's figures: each dab counted and timed.
class RunStatsMeter : public DabMeter {
 public:
  void DabStarts() override { start_ = MonotonicNanoseconds(); }
  void DabEnds() override {
    RunStats& s = Stats();
    ++s.dabs;
    s.dabNs += MonotonicNanoseconds() - start_;
  }

 private:
  std::uint64_t start_ = 0;
};

struct Input {
  Stroke stroke;
  RunStatsMeter meter;
  LayerId layer = 0;  // the layer the stroke paints on (0: none)
  Image none;         // the surface when there is no active layer
  PointerSampler sampler;
  DabSampler dabSampler;
  MaskSampler maskSampler;
  // A stroke on a mask paints with a copy of the session's engine in the grey
  // of its colour: the session's own colour and mix are left as they were.
  BrushEngine maskEngine;
  LayerObserver* observer = nullptr;
  LayerBound bound;
  // For the recording: the dabs laid so far, and whether the mix samples under the pointer.
  std::uint32_t dabs = 0;
  bool pointerSample = false;
  // The document's selection, kept for the stroke, and the plane it lends the surface.
  std::shared_ptr<const Selection> selection;
  CoveragePlane coverage;
};

Input& In() {
  static Input input;
  return input;
}

}  // namespace

StrokeSettings CurrentStrokeSettings() {
  const GlobalState& g = G();
  StrokeSettings s;
  s.tool = g.tool;
  s.brushAlpha = g.brushAlpha;
  s.randomRotation = g.randomRotation;
  s.brushRotation = g.brushRotation;
  s.mixEnabled = g.mixEnabled != 0;
  s.mixFactor = g.mixFactor;
  s.colorFG = g.colorFG;
  s.eraserStrength = g.eraserStrength;
  s.eraserSize = g.eraserSize;
  s.brushWidthPercent = g.brushWidthPercent;
  s.brushHeightPercent = g.brushHeightPercent;
  s.fixedSize = g.fixedSize == 1;
  s.viscosity = g.viscosity;
  const AppSettings& app = AppSet();
  s.brushSize = g.brushSize;
  s.space = g.brushSpace;
  s.smoothing = app.smoothing;
  s.sizeMinPercent = g.sizeMinPercent;
  s.pressureSize = app.pressureSize;
  s.pressureOpacity = app.pressureOpacity;
  s.pressureGamma = static_cast<std::int16_t>(app.pressureGamma);
  s.randomScatter = g.randomScatter != 0;
  s.brushScatter = g.brushScatter;
  s.randomOpacity = g.randomOpacity != 0;
  s.randomColor = g.randomColor != 0;
  s.randomHue = static_cast<std::uint8_t>(app.randomHue);
  s.randomValue = static_cast<std::uint8_t>(app.randomValue);
  // Symmetry mirrors the brush's and the erasers' dabs, not the lines' and shapes'.
  if (tools::PaintingToolSelected()) s.mirrorAxes = tools::SymmetryAxes();
  return s;
}

void PrepareSessionBrush() {
  // The round tip, or the brush library's picture.
  SetBrushSource(G().brush, BrushCircleInUse() ? &BrushCirclePicture() : GetImage(img::kBrushSource));
  PrepareBrush(G().brush, CurrentStrokeSettings());
}

void UsePaintColor(Color color) {
  GlobalState& g = G();
  g.colorFG = color;
  g.brush.mixedColor = color & 0xFFFFFFu;
  PrepareSessionBrush();
}

void BeginStroke() {
  Input& in = In();
  if (in.stroke.Active()) RecordStrokeEnds(CurrentDocument(), in.dabs, in.stroke.End().changed);
  StrokeSettings settings = CurrentStrokeSettings();
  const ColourSampler* sampler = settings.space > 0 ? static_cast<const ColourSampler*>(&in.dabSampler) : &in.sampler;
  Document& doc = CurrentDocument();
  Layer* active = doc.ActiveLayer();
  BrushEngine* engine = &G().brush;
  if (active != nullptr && active->kind == LayerKind::kMask) {
    in.maskEngine = G().brush;
    in.maskEngine.mixedColor = MaskGrey(in.maskEngine.mixedColor);
    settings.colorFG = MaskGrey(settings.colorFG);
    PrepareBrush(in.maskEngine, settings);  // the prepared brush in the grey
    in.maskSampler.Bind(&active->pixels);
    sampler = &in.maskSampler;
    engine = &in.maskEngine;
  }
  in.layer = active != nullptr ? active->id : 0;
  in.none = Image();
  in.bound.Bind(in.observer, in.layer);
  in.stroke.SetMeter(RunStatsOn() ? &in.meter : nullptr);
  const Selection* selected = doc.ActiveSelection();
  in.selection = selected != nullptr ? doc.selection : nullptr;
  in.coverage = selected != nullptr ? CoveragePlane{selected->Values().data(), selected->Width(), selected->Height()}
                                    : CoveragePlane{};
  StrokeStart start;
  start.serial = OpenStepSerial(doc);
  start.layer = in.layer;
  start.sampler = sampler == &in.maskSampler  ? SamplerKind::kMask
                  : sampler == &in.dabSampler ? SamplerKind::kDab
                                              : SamplerKind::kPointer;
  start.keepAlpha = active != nullptr && active->keepAlpha == 1;
  start.selection = selected != nullptr;
  start.settings = settings;
  RecordStrokeBegins(doc, start, *engine);
  in.dabs = 0;
  in.pointerSample = start.sampler == SamplerKind::kPointer && settings.mixEnabled;
  in.stroke.Begin(*engine,
                  {active != nullptr ? active->pixels : in.none, in.observer != nullptr ? &in.bound : nullptr, sampler,
                   selected != nullptr ? &in.coverage : nullptr, active != nullptr && active->keepAlpha == 1},
                  settings);
}

namespace {

// Every dab marks its rectangle as it is made (a later dab's colour sample
// composes the pixel it needs); then the canvas is shown: after a move when
// its frame is due, after a press or a release at once when they painted.
template <typename Step>
void StrokeStep(bool move, Step&& step) {
  Input& in = In();
  if (!in.stroke.Active()) return;
  const LayerId layer = in.layer;
  const DabChange change = step(in.stroke, [layer, &in](const DabChange& dab) {
    ++in.dabs;
    // A mirrored dab's copies one by one: the span between them is untouched.
    if (dab.parts.count > 0) {
      for (int i = 0; i < dab.parts.count; ++i) MarkCanvasDirty(dab.parts.rects[static_cast<std::size_t>(i)], layer);
    } else if (!dab.changed.Empty()) {
      MarkCanvasDirty(dab.changed, layer);
    }
  });
  if (!change.covered.Empty()) CurrentDocument().modified = true;
  if (move) {
    ShowCanvasWhenDue();
  } else {
    ShowCanvas();
  }
}

// The event told to the document's recording, with the pointer's pixel
// when the colour mix samples there and it is not the event's own.
void RecordEvent(StrokeEventKind kind, DabPoint p, float pressure) {
  Input& in = In();
  if (!in.stroke.Active()) return;
  StrokeEvent e{kind, p.x, p.y, pressure};
  if (in.pointerSample) {
    const int mx = G().canvasMouseX, my = G().canvasMouseY;
    const bool own = kind != StrokeEventKind::kRelease && mx == DabPixelX(p) && my == DabPixelY(p);
    if (!own) {
      e.pointerTold = true;
      e.pointerX = mx;
      e.pointerY = my;
    }
  }
  RecordStrokeEvent(CurrentDocument(), e);
}

}  // namespace

void BeginStroke(DabPoint p, float pressure) {
  BeginStroke();
  RecordEvent(StrokeEventKind::kPress, p, pressure);
  StrokeStep(false, [&](Stroke& stroke, const DabListener& each) { return stroke.Press({p.x, p.y, pressure}, each); });
}

void StrokeTo(DabPoint p) { StrokeTo(p, 1.0f); }

void StrokeTo(DabPoint p, float pressure) {
  if (RunStatsOn() && In().stroke.Active()) ++Stats().moves;
  RecordEvent(StrokeEventKind::kFollow, p, pressure);
  StrokeStep(true, [&](Stroke& stroke, const DabListener& each) { return stroke.Follow({p.x, p.y, pressure}, each); });
}

StrokeRecord EndStroke() {
  const bool active = In().stroke.Active();
  RecordEvent(StrokeEventKind::kRelease, {}, 1.0f);
  StrokeStep(false, [](Stroke& stroke, const DabListener& each) { return stroke.Release(each); });
  const StrokeRecord record = In().stroke.End();
  if (active) RecordStrokeEnds(CurrentDocument(), In().dabs, record.changed);
  return record;
}

bool StrokeRunning() { return In().stroke.Active(); }

void SetStrokeObserver(LayerObserver* observer) { In().observer = observer; }

const ColourSampler& PointerColourSampler() { return In().sampler; }

}  // namespace colvaro
