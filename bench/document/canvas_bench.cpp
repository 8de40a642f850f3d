// The canvas composite on the default 2000 x 2000 document: one dab's
// recomposition and the full recomposition, for stacks of 1, 3 and 5 visible
// layers with the active layer on top or in the middle.
//
// Layer content: "dense" gives every pixel a colour and an alpha strictly
// between 0 and 255 (no pixel can be skipped or copied: the worst case);
// "strokes" covers about a third of each layer with paint of mixed alpha and
// leaves the rest transparent, as a painted layer looks.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "app/global_state.h"
#include "document/canvas.h"
#include "document/canvas_reference.h"
#include "document/compose_row.h"
#include "document/layers.h"
#include "document/workspace.h"
#include "platform/image.h"
#include "platform/parallel.h"
#include "platform/toolkit.h"
#include "support/layer_places.h"

namespace colvaro {
namespace {

enum Content { kDense = 0, kStrokes = 1 };

void FillLayer(Image& image, Content content, std::mt19937& rng) {
  if (content == kDense) {
    for (Color& c : image.pixels) c = (rng() & 0xFFFFFFu) | ((1 + rng() % 254) << 24);
    return;
  }
  // Horizontal bands of strokes, each band holding paint of one kind.
  for (int y = 0; y < image.height; ++y) {
    Color* row = image.Row(y);
    const int band = (y / 50) % 3;
    for (int x = 0; x < image.width; ++x) {
      const bool painted = band == 0 && ((x / 80) % 4) != 3;
      const std::uint32_t alpha = !painted ? 0 : (x / 80) % 2 ? 255 : 1 + rng() % 254;
      row[x] = (rng() & 0xFFFFFFu) | (alpha << 24);
    }
  }
}

// A fresh document of `layers` visible layers, the one at `activeIndex` active.
void BuildDocument(int layers, int activeIndex, Content content) {
  InstallToolkit(nullptr);
  ResetGlobalState();
  FreeAllImages();
  CurrentDocument().width = 2000;
  CurrentDocument().height = 2000;
  ResetCanvasSurface(2000, 2000);
  std::mt19937 rng(12345);
  for (int i = 0; i < layers; ++i) {
    AddLayer();
    FillLayer(*ActiveLayerImage(), content, rng);
    CurrentDocument().layers.back().opacity = i % 2 ? 230 : 255;
  }
  SetActivePlace(static_cast<std::uint16_t>(501 + activeIndex));
  MarkCanvasAll();
  RedrawCanvas();
}

void Label(benchmark::State& state) {
  const int layers = static_cast<int>(state.range(0));
  const int active = static_cast<int>(state.range(1));
  state.SetLabel(std::to_string(layers) + " layers, active " + (active == layers - 1 ? "on top" : "in the middle") +
                 (state.range(2) == kDense ? ", dense" : ", strokes") + ", " +
                 ComposeKernelName(ChosenComposeKernel()));
}

void BM_RedrawAfterDab(benchmark::State& state) {
  BuildDocument(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                static_cast<Content>(state.range(2)));
  int shift = 0;
  for (auto _ : state) {
    MarkCanvasDirty({700 + shift, 800, 425, 425});
    RedrawCanvas();
    shift = (shift + 7) % 64;
  }
  Label(state);
  benchmark::DoNotOptimize(CanvasSurface().pixels.data());
}

// The full recomposition, on all cores.
void BM_RedrawFull(benchmark::State& state) {
  BuildDocument(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                static_cast<Content>(state.range(2)));
  for (auto _ : state) {
    MarkCanvasAll();
    RedrawCanvas();
  }
  Label(state);
  state.counters["cores"] = CoreCount();
  benchmark::DoNotOptimize(CanvasSurface().pixels.data());
}

// The first dab after another layer became active: the cached lower part is
// rebuilt (the active layer alternates between the top and the middle).
void BM_RedrawAfterSelectAndDab(benchmark::State& state) {
  const int layers = static_cast<int>(state.range(0));
  BuildDocument(layers, layers - 1, static_cast<Content>(state.range(2)));
  bool top = true;
  for (auto _ : state) {
    top = !top;
    SetActivePlace(static_cast<std::uint16_t>(501 + (top ? layers - 1 : layers / 2)));
    MarkCanvasDirty({700, 800, 425, 425});
    RedrawCanvas();
  }
  state.SetLabel(std::to_string(layers) + " layers, active alternating top and middle");
}

// The memory traffic of a full recomposition and nothing else, on all cores in
// the same bands of rows: every layer's pixels read once, the two composite
// images (the canvas and its cached lower part) written once. The full
// recomposition cannot beat it.
void BandwidthBoundPass(const std::vector<const Image*>& layers, Image& a, Image& b) {
  ParallelFor((a.height + 63) / 64, [&](int band) {
    for (int y = band * 64; y < std::min(a.height, band * 64 + 64); ++y) {
      Color any = 0;
      for (const Image* layer : layers) {
        const Color* row = layer->Row(y);
        for (int x = 0; x < a.width; ++x) any |= row[x];
      }
      std::fill_n(a.Row(y), a.width, any);
      std::fill_n(b.Row(y), b.width, any);
    }
  });
  benchmark::DoNotOptimize(a.pixels.data());
  benchmark::DoNotOptimize(b.pixels.data());
}

// The full recomposition (the time reported) and the bandwidth bound taken in
// turn, so that both see the same machine: "bound_ms" is the bound's median,
// "ratio" the median of the two's ratio, pass by pass.
void BM_RedrawFullAgainstBound(benchmark::State& state) {
  BuildDocument(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                static_cast<Content>(state.range(2)));
  std::vector<const Image*> layers;
  for (const Layer& layer : CurrentDocument().layers) layers.push_back(&layer.pixels);
  Image a, b;
  MakeImage(a, CurrentDocument().width, CurrentDocument().height, 24);
  MakeImage(b, CurrentDocument().width, CurrentDocument().height, 24);
  std::vector<double> bounds, ratios;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    MarkCanvasAll();
    RedrawCanvas();
    const auto t1 = Clock::now();
    BandwidthBoundPass(layers, a, b);
    const auto t2 = Clock::now();
    const double full = std::chrono::duration<double>(t1 - t0).count();
    const double bound = std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(full);
    bounds.push_back(bound * 1e3);
    ratios.push_back(full / bound);
  }
  const auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  state.counters["bound_ms"] = median(bounds);
  state.counters["ratio"] = median(ratios);
  state.counters["cores"] = CoreCount();
  Label(state);
}

void BM_ComposeReference(benchmark::State& state) {
  BuildDocument(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                static_cast<Content>(state.range(2)));
  Image canvas;
  for (auto _ : state) ComposeReference(canvas);
  Label(state);
  benchmark::DoNotOptimize(canvas.pixels.data());
}

void Stacks(benchmark::internal::Benchmark* b) {
  for (int content : {kDense, kStrokes}) {
    b->Args({1, 0, content});
    b->Args({3, 2, content});
    b->Args({3, 1, content});
    b->Args({5, 4, content});
    b->Args({5, 2, content});
  }
}

BENCHMARK(BM_RedrawAfterDab)->Apply(Stacks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RedrawFull)->Apply(Stacks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawFullAgainstBound)
    ->Args({5, 4, kDense})
    ->Args({5, 2, kDense})
    ->Args({5, 4, kStrokes})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawAfterSelectAndDab)->Args({3, 2, kDense})->Args({5, 4, kDense})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComposeReference)->Args({5, 4, kDense})->Args({1, 0, kDense})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace colvaro
