// The whole dab beside libmypaint's, in one run: libmypaint's dab of radius
// 150 (a soft round brush: hardness 0.5, fully opaque, of one colour) on a
// 2000 x 2000 fixed tiled surface, each dab a begin/draw/end of its own, at
// random places; and the brush tool's dab of the same size (brush 300) with
// its preparation, random size on and off, at the same places: once as one
// pointer move of a stroke (the canvas composed and shown after it), once as
// the dab alone (the stroke's dab and the brush prepared for the next one,
// the canvas left as it is), which is what libmypaint's side does. Built
// only where the library is installed (libmypaint-dev).
#include <benchmark/benchmark.h>

#include <random>

extern "C" {
#include <mypaint-fixed-tiled-surface.h>
#include <mypaint-surface.h>
}

#include "../paint/dab_fixture.h"
#include "app/global_state.h"
#include "document/canvas.h"
#include "document/workspace.h"
#include "paint/dab_shapes.h"
#include "paint/mix.h"
#include "paint/stroke.h"
#include "platform/image.h"
#include "support/layer_places.h"
#include "ui/stroke_input.h"

namespace colvaro {
namespace {

// The random places, the same sequence for both.
struct Places {
  std::mt19937 rng{77};
  void Next(int& x, int& y) {
    x = 200 + static_cast<int>(rng() % 1600);
    y = 200 + static_cast<int>(rng() % 1600);
  }
};

void BM_LibMyPaintDab(benchmark::State& state) {
  MyPaintFixedTiledSurface* surface = mypaint_fixed_tiled_surface_new(2000, 2000);
  if (surface == nullptr) {
    state.SkipWithError("no libmypaint surface");
    return;
  }
  MyPaintSurface* s = reinterpret_cast<MyPaintSurface*>(surface);
  Places places;
  int x = 0, y = 0;
  for (auto _ : state) {
    places.Next(x, y);
    mypaint_surface_begin_atomic(s);
    mypaint_surface_draw_dab(s, static_cast<float>(x), static_cast<float>(y), 150.0f, 0.7f, 0.16f, 0.08f, 1.0f, 0.5f,
                             1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
    mypaint_surface_end_atomic(s, nullptr);
  }
  mypaint_surface_unref(s);
  state.SetLabel("libmypaint, radius 150, random places");
}
BENCHMARK(BM_LibMyPaintDab)->Unit(benchmark::kMicrosecond);

// One layer and the start-up settings (random turn, mixing on, so the brush
// is prepared after every dab), brush 300; random size (30 % to 100 %) on or off.
void SetUpBesideLibMyPaint(bool randomSize) {
  FreeAllImages();
  ResetGlobalState();
  GlobalState& g = G();
  MakeLayers(1);
  for (Color& c : LayerImage(501)->pixels) c = RGBA(0, 0, 0, 255);  // as a new image of the store
  SetActivePlace(501);
  bench::SetUpPainting();
  g.fixedSize = randomSize ? 0 : 1;
  ForgetDabShapes();
}

// As one pointer move of a stroke: the dab, then the canvas composed and shown.
void BM_WholeDabBesideLibMyPaint(benchmark::State& state) {
  const bool randomSize = state.range(0) != 0;
  SetUpBesideLibMyPaint(randomSize);
  GlobalState& g = G();
  Places places;
  int x = 0, y = 0;
  for (auto _ : state) {
    places.Next(x, y);
    g.canvasMouseX = static_cast<std::int16_t>(x);
    g.canvasMouseY = static_cast<std::int16_t>(y);
    TickViscosity(G().brush, G().viscosity);
    bench::DabAt(x, y);
  }
  state.SetLabel(randomSize ? "brush 300, random size, random places" : "brush 300, fixed size, random places");
}
BENCHMARK(BM_WholeDabBesideLibMyPaint)->ArgName("random_size")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The colour mix samples the composite where the pointer is (as the stroke's
// does), here as it stands.
class PointerSampler : public ColourSampler {
 public:
  bool Sample(const DabPoint&, Color& colour) const override {
    return CanvasPixel(G().canvasMouseX, G().canvasMouseY, colour);
  }
};

// The dab alone, as libmypaint's: the stroke's dab (size and turn drawn, the
// colour mixed, the stamp laid on the layer) and the brush prepared for the
// next dab's colour; the canvas is not composed.
void BM_DabAloneBesideLibMyPaint(benchmark::State& state) {
  const bool randomSize = state.range(0) != 0;
  SetUpBesideLibMyPaint(randomSize);
  GlobalState& g = G();
  const PointerSampler sampler;
  Stroke stroke;
  stroke.Begin(g.brush, {*LayerImage(ActivePlace()), nullptr, &sampler}, CurrentStrokeSettings());
  Places places;
  int x = 0, y = 0;
  for (auto _ : state) {
    places.Next(x, y);
    g.canvasMouseX = static_cast<std::int16_t>(x);
    g.canvasMouseY = static_cast<std::int16_t>(y);
    TickViscosity(G().brush, G().viscosity);
    stroke.Dab({{static_cast<float>(x), static_cast<float>(y)}, 1.0f});
  }
  stroke.End();
  state.SetLabel(randomSize ? "brush 300 dab alone, random size, random places"
                            : "brush 300 dab alone, fixed size, random places");
}
BENCHMARK(BM_DabAloneBesideLibMyPaint)->ArgName("random_size")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace colvaro
