// A dab in a document of many layers that look like a painting's, with the
// active layer on top, at the bottom or in the middle, and the first dab
// after another layer became active.
//
// The layers: an opaque painted ground at the bottom (painted_picture.h),
// and over it layers of a few strokes each, chains of soft round dabs along a
// wandering path, some with a solid core; every fourth layer also holds a
// shape blocked in with opaque paint and a soft rim. Most of a layer's tiles
// stay empty, some are opaque, the edges are soft.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "../platform/painted_picture.h"
#include "app/global_state.h"
#include "dab_fixture.h"
#include "document/layers.h"
#include "document/workspace.h"
#include "paint/dab.h"
#include "support/layer_places.h"

namespace colvaro {
namespace {

constexpr int kSide = 2000;

// Lays a soft disc of colour `c` with the strength `strength` into `image`,
// keeping the larger alpha where paint already is. Inside 0.6 of the radius
// the disc is at full strength.
void SoftDisc(Image& image, int cx, int cy, int r, Color c, int strength) {
  for (int y = std::max(0, cy - r); y < std::min(image.height, cy + r); ++y) {
    for (int x = std::max(0, cx - r); x < std::min(image.width, cx + r); ++x) {
      const double d = std::hypot(x - cx, y - cy) / r;
      if (d >= 1.0) continue;
      const int a = static_cast<int>(strength * std::min(1.0, (1.0 - d) / 0.4));
      Color& p = image.Row(y)[x];
      if (a > static_cast<int>(Alpha(p))) p = (c & 0x00FFFFFFu) | (static_cast<Color>(a) << 24);
    }
  }
}

Image PaintingLayer(std::uint32_t seed, bool block) {
  std::mt19937 rng(seed);
  Image image;
  MakeImage(image, kSide, kSide, 32);
  std::fill(image.pixels.begin(), image.pixels.end(), 0);
  const auto uniform = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int stroke = uniform(2, 5); stroke > 0; --stroke) {
    double x = uniform(0, kSide), y = uniform(0, kSide), angle = uniform(0, 628) / 100.0;
    const int r = uniform(15, 60);
    const Color c = RGB(uniform(0, 255), uniform(0, 255), uniform(0, 255));
    const int strength = uniform(0, 2) == 0 ? 255 : uniform(90, 230);
    for (int dab = uniform(15, 40); dab > 0; --dab) {
      SoftDisc(image, static_cast<int>(x), static_cast<int>(y), r, c, strength);
      angle += uniform(-30, 30) / 100.0;
      x += std::cos(angle) * r * 0.5;
      y += std::sin(angle) * r * 0.5;
    }
  }
  if (block) {
    const int w = uniform(150, 350), h = uniform(100, 250), x0 = uniform(0, kSide - w), y0 = uniform(0, kSide - h);
    const Color c = RGB(uniform(0, 255), uniform(0, 255), uniform(0, 255));
    for (int y = y0; y < y0 + h; ++y) {
      for (int x = x0; x < x0 + w; ++x) {
        const int rim = std::min({x - x0, x0 + w - 1 - x, y - y0, y0 + h - 1 - y});
        image.Row(y)[x] = c | (static_cast<Color>(std::min(255, 32 * (rim + 1))) << 24);
      }
    }
  }
  return image;
}

// The ground and 99 layers over it, made once for every benchmark.
const std::vector<Image>& PaintingLayers() {
  static const std::vector<Image> layers = [] {
    std::vector<Image> made;
    made.push_back(bench::PaintedPicture(kSide, kSide));
    for (int i = 1; i < 100; ++i) made.push_back(PaintingLayer(1000u + i, i % 4 == 0));
    return made;
  }();
  return layers;
}

// A document of the first `count` of those layers, the one at `active` (from
// the bottom) active.
void SetUpStack(int count, int active) {
  FreeAllImages();
  ResetGlobalState();
  CurrentDocument().width = kSide;
  CurrentDocument().height = kSide;
  for (int i = 0; i < count; ++i) {
    AddLayer();
    *ActiveLayerImage() = PaintingLayers()[static_cast<std::size_t>(i)];
  }
  SetActivePlace(static_cast<std::uint16_t>(501 + active));
  bench::SetUpPainting();
}

// Arguments: layers; the active layer on top (0) or at the bottom (1, the
// ground); dabs along a stroke (0) or at random places (1).
void BM_DabInPainting(benchmark::State& state) {
  const int layers = static_cast<int>(state.range(0));
  SetUpStack(layers, state.range(1) == 1 ? 0 : layers - 1);
  bench::Pointer pointer;
  pointer.random = state.range(2) == 1;
  int x = 0, y = 0;
  for (int i = 0; i < 50; ++i) {
    pointer.Next(x, y);
    TickViscosity(G().brush, G().viscosity);
    bench::DabAt(x, y);
  }
  for (auto _ : state) {
    pointer.Next(x, y);
    TickViscosity(G().brush, G().viscosity);
    bench::DabAt(x, y);
  }
  state.SetLabel(std::to_string(layers) + " painted layers, active " +
                 (state.range(1) == 1 ? "at the bottom" : "on top") +
                 (pointer.random ? ", random places" : ", along a stroke"));
}
BENCHMARK(BM_DabInPainting)
    ->ArgNames({"layers", "bottom", "random"})
    ->ArgsProduct({{1, 5, 20, 100}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// Dabs at random places in the 20 layers, the active layer going back and
// forth between layers 11 and 6 before every dab (2), so that every dab is
// the first after a switch; and, to compare, ordinary dabs on layer 11 (0)
// and on layer 6 (1) alone.
void BM_DabAfterSwitch(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  SetUpStack(20, mode == 1 ? 5 : 10);
  bench::Pointer pointer;
  pointer.random = true;
  int x = 0, y = 0;
  for (int i = 0; i < 50; ++i) {
    pointer.Next(x, y);
    TickViscosity(G().brush, G().viscosity);
    bench::DabAt(x, y);
  }
  bool upper = true;
  for (auto _ : state) {
    if (mode == 2) {
      upper = !upper;
      SetActivePlace(static_cast<std::uint16_t>(upper ? 511 : 506));
    }
    pointer.Next(x, y);
    TickViscosity(G().brush, G().viscosity);
    bench::DabAt(x, y);
  }
  state.SetLabel(mode == 2 ? "first dab after a switch, layers 11 and 6 in turn"
                           : std::string("ordinary dab on layer ") + (mode == 1 ? "6" : "11"));
}
BENCHMARK(BM_DabAfterSwitch)->ArgName("mode")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace colvaro
