#include "ui/stroke_input.h"

#include "app/app_settings.h"
#include "app/global_state.h"
#include "app/numbers.h"
#include "app/run_stats.h"
#include "document/canvas.h"
#include "document/workspace.h"
#include "ui/canvas_frames.h"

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

struct Input {
  Stroke stroke;
  PointerSampler sampler;
  DabSampler dabSampler;
  PixelObserver* observer = nullptr;
};

Input& In() {
  static Input input;
  return input;
}

}  // namespace

StrokeSettings CurrentStrokeSettings() {
  const GlobalState& g = G();
  StrokeSettings s;
  s.tool = static_cast<Tool>(g.tool);
  s.brushAlpha = g.brushAlpha;
  s.randomRotation = g.randomRotation;
  s.brushRotation = g.brushRotation;
  s.mixEnabled = g.mixEnabled != 0;
  s.mixFactor = g.mixFactor;
  s.colorFG = g.colorFG;
  s.eraserStrength = g.eraserStrength;
  s.eraserSize = g.eraserSize;
  const AppSettings& app = AppSet();
  s.brushSize = g.brushSize;
  s.space = g.brushSpace;
  s.smoothing = app.smoothing;
  s.sizeMinPercent = g.sizeMinPercent;
  s.pressureSize = app.pressureSize;
  s.pressureOpacity = app.pressureOpacity;
  s.randomScatter = g.randomScatter != 0;
  s.brushScatter = g.brushScatter;
  s.randomOpacity = g.randomOpacity != 0;
  s.randomColor = g.randomColor != 0;
  return s;
}

void BeginStroke() {
  Input& in = In();
  if (in.stroke.Active()) in.stroke.End();
  const StrokeSettings settings = CurrentStrokeSettings();
  const ColourSampler* sampler = settings.space > 0 ? static_cast<const ColourSampler*>(&in.dabSampler) : &in.sampler;
  if (Layer* layer = CurrentDocument().ActiveLayer()) {
    in.stroke.Begin(layer->id, layer->pixels, settings, in.observer, sampler);
  } else {
    in.stroke.Begin(0, settings, in.observer, sampler);  // paints nothing
  }
}

namespace {

// Every dab marks its rectangle as it is made (a later dab's colour sample
// composes the pixel it needs); then the canvas is shown: after a move when
// its frame is due, after a press or a release at once when they painted.
template <typename Step>
void StrokeStep(bool move, Step&& step) {
  Input& in = In();
  if (!in.stroke.Active()) return;
  const ImageNumber layer = in.stroke.Layer();
  const DabChange change = step(in.stroke, [layer](const DabChange& dab) {
    if (!dab.changed.Empty()) MarkCanvasDirty(dab.changed, layer);
  });
  if (!change.covered.Empty()) CurrentDocument().modified = true;
  if (move) {
    ShowCanvasWhenDue();
  } else {
    ShowCanvas();
  }
}

}  // namespace

void BeginStroke(DabPoint p, float pressure) {
  BeginStroke();
  StrokeStep(false, [&](Stroke& stroke, const DabListener& each) { return stroke.Press({p.x, p.y, pressure}, each); });
}

void StrokeTo(DabPoint p) { StrokeTo(p, 1.0f); }

void StrokeTo(DabPoint p, float pressure) {
  if (RunStatsOn() && In().stroke.Active()) ++Stats().moves;
  StrokeStep(true, [&](Stroke& stroke, const DabListener& each) { return stroke.Follow({p.x, p.y, pressure}, each); });
}

StrokeRecord EndStroke() {
  StrokeStep(false, [](Stroke& stroke, const DabListener& each) { return stroke.Release(each); });
  return In().stroke.End();
}

bool StrokeRunning() { return In().stroke.Active(); }

void SetStrokeObserver(PixelObserver* observer) { In().observer = observer; }

const ColourSampler& PointerColourSampler() { return In().sampler; }

}  // namespace colvaro
