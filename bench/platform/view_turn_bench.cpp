// The view's renderers alone, as a paint calls them: the turned renderer (30
// degrees, mirrored; it shares an area this large between two cores) beside
// the plain scaled one at the same zoom (one core), over one 320 x 320 area of
// the screen inside a 2000 x 2000 picture, and the straightforward twin the
// tests hold the turned one to.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "platform/view_scale.h"
#include "platform/view_turn.h"

namespace colvaro {
namespace {

struct Source {
  std::vector<std::uint32_t> pixels;
  PixelPlane plane;
};

const Source& Picture() {
  static const Source s = [] {
    Source p;
    p.pixels.resize(2000 * 2000);
    std::mt19937 rng(3);
    for (std::uint32_t& v : p.pixels) v = static_cast<std::uint32_t>(rng()) | 0xFF000000u;
    p.plane = {p.pixels.data(), 2000, 2000, 2000};
    return p;
  }();
  return s;
}

// Screen -> picture of a view at `percent`, turned by `degrees` about the picture's centre, mirrored or not.
Affine ViewMap(double degrees, double percent, bool mirror) {
  const double a = degrees * std::numbers::pi / 180.0, zoom = percent / 100.0;
  const double c = std::cos(a) * zoom, s = std::sin(a) * zoom, f = mirror ? -1.0 : 1.0;
  Affine toScreen{c * f, -s, s * f, c, 0, 0};
  toScreen.x0 = 960 - toScreen.X(1000, 1000);
  toScreen.y0 = 540 - toScreen.Y(1000, 1000);
  return toScreen.Inverse();
}

constexpr Rect kArea{800, 380, 320, 320};

// zoom %, turn (0 plain scaled, 1 at 30 degrees, 2 mirrored, 3 the twin at 30 degrees).
void BM_ViewRender(benchmark::State& state) {
  const int percent = static_cast<int>(state.range(0)), turn = static_cast<int>(state.range(1));
  std::vector<std::uint32_t> out(static_cast<std::size_t>(kArea.w) * kArea.h);
  const TurnMap map = MakeTurnMap(ViewMap(turn == 2 ? 0.0 : 30.0, percent, turn == 2), percent >= 800, false);
  for (auto _ : state) {
    if (turn == 0) {
      RenderScaled(Picture().plane, MakeViewScale(percent, 100), kArea, out.data(), kArea.w, false, 0xFF000000u);
    } else if (turn == 3) {
      RenderTurnedReference(Picture().plane, map, kArea, out.data(), kArea.w, 0xFF808080u);
    } else {
      RenderTurned(Picture().plane, map, kArea, out.data(), kArea.w, 0xFF808080u);
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kArea.w * kArea.h);
}
BENCHMARK(BM_ViewRender)
    ->ArgNames({"zoom", "turn"})
    ->ArgsProduct({{50, 100, 400}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace colvaro
