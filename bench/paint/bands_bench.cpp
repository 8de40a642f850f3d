// Radial Lines' 200 lines across a 2000 x 2000 document: the bands drawn
// (on the cores, and every pixel against every band on one) and blended onto
// the layer, what the release does on the main thread.
#include <benchmark/benchmark.h>

#include <vector>

#include "paint/bands.h"
#include "platform/blend_alpha.h"
#include "ui/tools/band_tools.h"

namespace colvaro {
namespace {

constexpr int kSide = 2000;

std::vector<Band> RadialSet() { return tools::RadialLinesTool().Bands({1000, 1000}, {1150, 1000}, kSide, kSide, 50); }

void BM_RadialLinesCommit(benchmark::State& state) {
  const std::vector<Band> bands = RadialSet();
  Image layer;
  MakeImage(layer, kSide, kSide, 32);
  Rect area;
  for (const Band& band : bands) area = Unite(area, BandBounds(band));
  area = Intersect(area, layer.Bounds());
  Image picture;
  for (auto _ : state) {
    RenderBands(bands, area, RGB(0, 0, 0), picture);
    benchmark::DoNotOptimize(BlendAlphaImage(layer, picture, area.x, area.y, 255));
  }
  state.SetLabel(std::to_string(bands.size()) + " lines");
}
BENCHMARK(BM_RadialLinesCommit)->Unit(benchmark::kMillisecond);

void BM_RadialLinesDraw(benchmark::State& state) {
  const std::vector<Band> bands = RadialSet();
  Image picture;
  for (auto _ : state) RenderBands(bands, {0, 0, kSide, kSide}, RGB(0, 0, 0), picture);
}
BENCHMARK(BM_RadialLinesDraw)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace colvaro
