// The paint dab with random size on (30 % to 100 % of the brush size, the
// start-up settings otherwise: random turn, mixing on), brush 300 against
// brush 1000, at random places and along a stroke; one dab per move, and a
// stroke spaced as the shipped options space it (10 %). "Time" is what the
// painter waits for; "CPU" the painting thread's own time.
#include <benchmark/benchmark.h>

#include <string>

#include "app/global_state.h"
#include "dab_fixture.h"
#include "document/workspace.h"
#include "paint/brush.h"
#include "paint/dab_shapes.h"
#include "paint/mix.h"
#include "platform/image.h"
#include "platform/resize.h"
#include "support/layer_places.h"
#include "ui/stroke_input.h"

namespace colvaro {
namespace {

// A fresh 2000 x 2000 document of one painted layer, brush `size` with random
// size, the shapes kept from an earlier run forgotten.
void SetUpRandomSize(int size, bool ahead) {
  FreeAllImages();
  ResetGlobalState();
  GlobalState& g = G();
  MakeLayers(1);
  Image& image = *LayerImage(501);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) image.Row(y)[x] = (x / 100 + y / 100) % 2 == 0 ? RGBA(90, 60, 30, 160) : 0;
  }
  SetActivePlace(501);
  bench::SetUpPainting();
  g.brushSize = static_cast<std::uint16_t>(size);
  g.fixedSize = 0;
  ForgetDabShapes();
  PrepareDabSizesAhead(ahead);
  PrepareSessionBrush();
}

// The share of the dabs whose size was scaled on the painter's time.
void Count(benchmark::State& state) {
  const DabShapeCounts c = CountDabShapes();
  const double all = c.made + c.kept + c.ahead;
  if (all > 0) state.counters["made%"] = 100.0 * c.made / all;
}

// Arguments: the brush size; random places (1) or along a stroke (0); the
// sizes prepared ahead (1) or each made when its dab comes (0).
void BM_RandomSizeDab(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  SetUpRandomSize(size, state.range(2) != 0);
  bench::Pointer pointer;
  pointer.random = state.range(1) != 0;
  int x = 0, y = 0;
  for (auto _ : state) {
    pointer.Next(x, y);
    TickViscosity(G().brush, G().viscosity);
    bench::DabAt(x, y);
  }
  Count(state);
  PrepareDabSizesAhead(true);
  state.SetLabel("brush " + std::to_string(size) + (pointer.random ? ", random places" : ", along a stroke") +
                 (state.range(2) != 0 ? "" : ", nothing ahead"));
}
BENCHMARK(BM_RandomSizeDab)
    ->ArgNames({"size", "random", "ahead"})
    ->ArgsProduct({{300, 1000}, {1, 0}, {1, 0}})
    ->Unit(benchmark::kMicrosecond);

// A spaced stroke (10 % of the brush size between dabs) along rows: the time
// of one dab.
void BM_RandomSizeSpacedStroke(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  SetUpRandomSize(size, state.range(1) != 0);
  G().brushSpace = 10;
  bench::Pointer pointer;
  int x = 0, y = 0;
  pointer.Next(x, y);
  BeginStroke({static_cast<float>(x), static_cast<float>(y)}, 1.0f);
  for (auto _ : state) {
    // One dab's worth of path a move (size / 10 pixels).
    for (int i = 0; i < size / 40; ++i) pointer.Next(x, y);
    TickViscosity(G().brush, G().viscosity);
    StrokeTo({static_cast<float>(x), static_cast<float>(y)}, 1.0f);
  }
  EndStroke();
  Count(state);
  PrepareDabSizesAhead(true);
  state.SetLabel("brush " + std::to_string(size) + ", spaced 10 %" + (state.range(1) != 0 ? "" : ", nothing ahead"));
}
BENCHMARK(BM_RandomSizeSpacedStroke)
    ->ArgNames({"size", "ahead"})
    ->ArgsProduct({{300, 1000}, {1, 0}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace colvaro

namespace colvaro {
namespace {

// The resize of a 1000 brush to 650 (the middle of its random range): every
// channel (as a brush of many colours is scaled), and the alphas alone (as a
// brush of one colour is).
void BM_BrushResize(benchmark::State& state) {
  Image brush = bench::StartBrush();
  Image source;
  ResizeImageData(brush, source, 1000, 1000);
  std::vector<std::uint8_t> alpha(source.pixels.size());
  for (std::size_t i = 0; i < alpha.size(); ++i) alpha[i] = static_cast<std::uint8_t>(source.pixels[i] >> 24);
  const bool alone = state.range(0) != 0;
  Image out;
  std::vector<std::uint8_t> scaled;
  for (auto _ : state) {
    if (alone) {
      benchmark::DoNotOptimize(ResizeAlphaData(alpha.data(), 1000, 1000, 650, 650, scaled));
    } else {
      benchmark::DoNotOptimize(ResizeImageData(source, out, 650, 650));
    }
  }
  state.SetLabel(alone ? "alphas alone" : "every channel");
}
BENCHMARK(BM_BrushResize)->ArgName("alphas")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace colvaro
