// What ParallelFor costs where a painter waits: a call of tiny pieces (the
// hand-over alone), a dab of the shipped brush at size 700 (its rows in bands
// on the cores), the full recomposition of a 2000 x 2000 document of 5 layers
// and one step of an opacity drag on it.
#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <string>

#include "../paint/dab_fixture.h"
#include "app/global_state.h"
#include "app/numbers.h"
#include "document/canvas.h"
#include "document/layers.h"
#include "document/workspace.h"
#include "paint/brush.h"
#include "paint/mix.h"
#include "platform/image.h"
#include "platform/image_load.h"
#include "platform/parallel.h"
#include "platform/toolkit.h"
#include "ui/stroke_input.h"

namespace colvaro {
namespace {

// Argument: the thread limit (0: every core; 4: as a large dab uses).
void BM_ParallelForSixteenTinyPieces(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  std::array<int, 16> out{};
  ParallelFor(
      16, [&](int i) { out[static_cast<std::size_t>(i)] += i; }, threads);  // threads started
  for (auto _ : state) {
    ParallelFor(
        16, [&](int i) { out[static_cast<std::size_t>(i)] += i; }, threads);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["cores"] = CoreCount();
}
BENCHMARK(BM_ParallelForSixteenTinyPieces)->ArgName("threads")->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond);

// A fresh 2000 x 2000 document of `layers` visible layers, each covered with
// paint of every alpha, the top one active.
void BuildDocument(int layers) {
  InstallToolkit(nullptr);
  FreeAllImages();
  ResetGlobalState();
  CurrentDocument().width = 2000;
  CurrentDocument().height = 2000;
  ResetCanvasSurface(2000, 2000);
  std::mt19937 rng(2026);
  for (int n = 0; n < layers; ++n) {
    AddLayer();
    for (Color& c : ActiveLayerImage()->pixels) c = (rng() & 0xFFFFFFu) | ((1 + rng() % 254) << 24);
    CurrentDocument().layers.back().opacity = n % 2 ? 230 : 255;
  }
  MarkCanvasAll();
  RedrawCanvas();
}

// The shipped default brush at size 700, turned at random: about 990 rows a
// dab. Arguments: layers; along a stroke (0) or at random places (1).
void BM_ParallelDabShippedBrush700(benchmark::State& state) {
  BuildDocument(static_cast<int>(state.range(0)));
  bench::SetUpPainting();
  if (!LoadImageFile(img::kBrushSource, "data/brush/quillmor/brush4.png")) {
    state.SkipWithError("data/brush/quillmor/brush4.png not found (run from the source tree)");
    return;
  }
  ResizeImage(img::kBrushSource, 50, 50);
  G().brushSize = 700;
  PrepareSessionBrush();
  bench::Pointer pointer;
  pointer.random = state.range(1) == 1;
  int x = 0, y = 0;
  for (int i = 0; i < 10; ++i) {
    pointer.Next(x, y);
    bench::DabAt(x, y);
  }
  for (auto _ : state) {
    pointer.Next(x, y);
    TickViscosity(G().brush, G().viscosity);
    bench::DabAt(x, y);
  }
  state.SetLabel(std::to_string(state.range(0)) + " layers" +
                 (pointer.random ? ", random places" : ", along a stroke"));
}
BENCHMARK(BM_ParallelDabShippedBrush700)
    ->ArgNames({"layers", "random"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({5, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_ParallelRecomposeFive(benchmark::State& state) {
  BuildDocument(5);
  for (auto _ : state) {
    MarkCanvasAll();
    RedrawCanvas();
  }
  state.counters["cores"] = CoreCount();
  benchmark::DoNotOptimize(CanvasSurface().pixels.data());
}
BENCHMARK(BM_ParallelRecomposeFive)->Unit(benchmark::kMillisecond);

// One tick of a drag of the top layer's opacity slider: the new opacity and
// the canvas recomposed.
void BM_ParallelOpacityDragStep(benchmark::State& state) {
  BuildDocument(5);
  int percent = 50;
  for (auto _ : state) {
    percent = percent == 90 ? 50 : percent + 1;
    SetActiveLayerOpacity(percent);
    RedrawCanvas();
  }
  benchmark::DoNotOptimize(CanvasSurface().pixels.data());
}
BENCHMARK(BM_ParallelOpacityDragStep)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace colvaro
