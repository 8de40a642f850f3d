#include "ui/stroke_input.h"

#include "app/app_settings.h"
#include "app/global_state.h"
#include "app/numbers.h"
#include "document/canvas.h"
#include "document/canvas_show.h"
#include "platform/toolkit.h"

namespace colvaro {

namespace {

// The composite's pixel (x, y); false outside it.
bool CompositeAt(int x, int y, Color& colour) {
  const Image& canvas = CanvasSurface();
  if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height ||
      canvas.pixels.size() != static_cast<std::size_t>(canvas.width) * canvas.height) {
    return false;
  }
  colour = canvas.At(x, y);
  return true;
}

// The colour mix takes the composite where the canvas last reported the pointer.
class PointerSampler : public ColourSampler {
 public:
  bool Sample(const DabPoint&, Color& colour) const override {
    return CompositeAt(G().canvasMouseX, G().canvasMouseY, colour);
  }
};

// With spacing, each dab mixes the composite at its own pixel, with the dabs
// placed before it brought onto the canvas first.
class DabSampler : public ColourSampler {
 public:
  explicit DabSampler(Rect& shown) : shown_(shown) {}
  bool Sample(const DabPoint& at, Color& colour) const override {
    shown_ = Unite(shown_, RedrawCanvas());
    return CompositeAt(DabPixelX(at), DabPixelY(at), colour);
  }

 private:
  Rect& shown_;
};

struct Input {
  Stroke stroke;
  PointerSampler sampler;
  Rect shown;  // recomposed for a sample, still to be repainted
  DabSampler dabSampler{shown};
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
  in.shown = {};
  in.stroke.Begin(G().activeLayerImage, settings, in.observer, sampler);
}

namespace {

// Every dab marks its rectangle as it is made (a later dab's colour sample may
// need the canvas up to date); then the canvas is shown (after a move always,
// after a press or a release when they painted).
template <typename Step>
void StrokeStep(bool always, Step&& step) {
  Input& in = In();
  if (!in.stroke.Active()) return;
  const DabChange change = step(in.stroke, [](const DabChange& dab) {
    if (!dab.changed.Empty()) MarkCanvasDirty(dab.changed);
  });
  if (!change.covered.Empty()) G().documentModified = true;
  if (!always && change.changed.Empty() && in.shown.Empty()) return;
  const Rect changed = Unite(in.shown, RedrawCanvas());
  in.shown = {};
  if (!changed.Empty()) Tk().CanvasChanged(ctl::kCanvas, changed);
}

}  // namespace

void BeginStroke(DabPoint p, float pressure) {
  BeginStroke();
  StrokeStep(false, [&](Stroke& stroke, const DabListener& each) { return stroke.Press({p.x, p.y, pressure}, each); });
}

void StrokeTo(DabPoint p) { StrokeTo(p, 1.0f); }

void StrokeTo(DabPoint p, float pressure) {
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
