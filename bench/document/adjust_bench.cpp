// The adjustments' preview on a 2000 x 2000 layer: what a painter waits for
// after each move of a dialog's track bar, the adjusted layer and the canvas
// recomposed from it. The layer is a painting layer (strokes of mixed alpha
// over transparency) so that nothing is skipped by luck.
#include <benchmark/benchmark.h>

#include "../platform/painted_picture.h"
#include "app/global_state.h"
#include "document/adjustments.h"
#include "document/canvas.h"
#include "document/layers.h"
#include "document/workspace.h"
#include "platform/toolkit.h"
#include "support/layer_places.h"

namespace colvaro {
namespace {

Adjustment Setting(int kind, int amount) {
  Adjustment a;
  a.kind = static_cast<AdjustmentKind>(kind);
  a.black = amount / 4;
  a.gamma = 100 + amount;
  a.brightness = amount / 2;
  a.contrast = -amount / 3;
  a.saturation = amount / 2;
  a.balance[1][0] = amount / 2;
  a.balance[0][2] = -amount / 3;
  a.radius = amount;
  a.block = amount;
  return a;
}

const char* const kNames[] = {"level", "light_contrast", "saturation", "color_balance", "blur", "negative", "pixelise"};

// The adjustment of the layer alone (the kernel the dialog reruns).
void BM_AdjustLayer(benchmark::State& state) {
  const Image layer = bench::PaintedPicture(2000, 2000, 777, 220);
  const Adjustment a = Setting(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  Image out;
  for (auto _ : state) {
    ApplyAdjustment(a, layer, out);
    benchmark::DoNotOptimize(out.pixels.data());
  }
  state.SetLabel(kNames[state.range(0)]);
}
BENCHMARK(BM_AdjustLayer)
    ->ArgsProduct({{0, 1, 2, 3, 5}, {40}})
    ->Args({4, 5})
    ->Args({4, 30})
    ->Args({4, 100})
    ->Args({6, 4})
    ->Args({6, 64})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One preview step as the dialog does it: the layer adjusted from its kept
// pixels and the whole canvas recomposed (three layers, the adjusted one in the middle).
void BM_AdjustPreview(benchmark::State& state) {
  InstallToolkit(nullptr);
  ResetGlobalState();
  FreeAllImages();
  CurrentDocument().width = 2000;
  CurrentDocument().height = 2000;
  ResetCanvasSurface(2000, 2000);
  for (int i = 0; i < 3; ++i) AddLayer();
  for (int i = 0; i < 3; ++i) {
    *LayerImage(501 + i) = bench::PaintedPicture(2000, 2000, 100 + i, i == 0 ? 0 : 200);
  }
  SetActivePlace(502);
  const Image kept = *LayerImage(502);
  const Adjustment a = Setting(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    ApplyAdjustment(a, kept, *LayerImage(502));
    MarkCanvasAll();
    RedrawCanvas();
  }
  state.SetLabel(kNames[state.range(0)]);
}
BENCHMARK(BM_AdjustPreview)
    ->Args({1, 40})
    ->Args({2, 40})
    ->Args({4, 30})
    ->Args({4, 100})
    ->Args({6, 16})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace colvaro
