// One layer row of the default 2000-pixel-wide document composed over the
// canvas in each blend mode (Normal is the canvas's own row kernel), on a
// painted layer row and on one with every alpha strictly between 0 and 255.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "document/blend_modes.h"

namespace colvaro {
namespace {

void BM_ComposeRowMode(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  const bool dense = state.range(1) != 0;
  std::mt19937 rng(99);
  std::vector<Color> layer(2000), under(2000), out(2000);
  for (std::size_t i = 0; i < layer.size(); ++i) {
    const bool painted = dense || (i / 80) % 3 == 0;
    const std::uint32_t alpha = !painted ? 0 : dense ? 1 + rng() % 254 : (i / 40) % 2 ? 255 : rng() % 256;
    layer[i] = (rng() & 0xFFFFFFu) | (alpha << 24);
    under[i] = (rng() & 0xFFFFFFu) | 0xFF000000u;
  }
  for (auto _ : state) {
    ComposeRowMode(layer.data(), under.data(), out.data(), 2000, 255, mode);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 2000);
  state.SetLabel(std::string(BlendModeName(mode)) + (dense ? " dense" : " strokes"));
}
BENCHMARK(BM_ComposeRowMode)
    ->ArgsProduct({{kBlendNormal, kBlendMultiply, kBlendColorBurn, kBlendScreen, kBlendOverlay, kBlendNegatif,
                    kBlendSaturation, kBlendColor, kBlendDarken, kBlendLighten, kBlendColorDodge, kBlendHardLight,
                    kBlendSoftLight, kBlendHue, kBlendLuminosity},
                   {0, 1}});

}  // namespace
}  // namespace colvaro
