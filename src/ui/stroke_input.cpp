#include "ui/stroke_input.h"

#include "app/global_state.h"
#include "document/canvas.h"
#include "document/canvas_show.h"

namespace colvaro {

namespace {

// The colour mix takes the composite where the canvas last reported the pointer.
class PointerSampler : public ColourSampler {
 public:
  bool Sample(const DabPoint&, Color& colour) const override {
    const GlobalState& g = G();
    const Image& canvas = CanvasSurface();
    const int x = g.canvasMouseX, y = g.canvasMouseY;
    if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height ||
        canvas.pixels.size() != static_cast<std::size_t>(canvas.width) * canvas.height) {
      return false;
    }
    colour = canvas.At(x, y);
    return true;
  }
};

struct Input {
  Stroke stroke;
  PointerSampler sampler;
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
  return s;
}

void BeginStroke() {
  Input& in = In();
  if (in.stroke.Active()) in.stroke.End();
  in.stroke.Begin(G().activeLayerImage, CurrentStrokeSettings(), in.observer, &in.sampler);
}

void StrokeTo(DabPoint p) {
  Input& in = In();
  if (!in.stroke.Active()) return;
  const DabChange change = in.stroke.MoveTo(p);
  if (!change.covered.Empty()) G().documentModified = true;
  if (!change.changed.Empty()) MarkCanvasDirty(change.changed);
  RefreshCanvas();
}

StrokeRecord EndStroke() { return In().stroke.End(); }

bool StrokeRunning() { return In().stroke.Active(); }

void SetStrokeObserver(PixelObserver* observer) { In().observer = observer; }

const ColourSampler& PointerColourSampler() { return In().sampler; }

}  // namespace colvaro
