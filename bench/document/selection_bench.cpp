// The selection's costs on a 2000 x 2000 document: the marching ants'
// outline of a 5000-corner lasso (traced from the coverage, then the overlay's
// paths in canvas coordinates), and a similar-colour selection that takes
// the whole area.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "document/selection.h"
#include "platform/canvas_overlay.h"
#include "platform/image.h"

namespace colvaro {
namespace {

constexpr int kSide = 2000;

// A wavy closed lasso of `n` corners round the document's middle.
std::vector<SelectionPoint> Lasso(int n) {
  std::vector<SelectionPoint> points;
  for (int i = 0; i < n; ++i) {
    const double a = 2.0 * std::numbers::pi * i / n;
    const double r = 800.0 + 60.0 * std::sin(37.0 * a) + 25.0 * std::cos(113.0 * a);
    points.push_back({kSide / 2.0 + r * std::cos(a), kSide / 2.0 + r * std::sin(a)});
  }
  return points;
}

void BM_MarchingAntsOutlineOfA5000PointLasso(benchmark::State& state) {
  const Selection s = PolygonSelection(kSide, kSide, Lasso(5000));
  std::size_t corners = 0;
  for (auto _ : state) {
    CanvasOverlay overlay;
    for (OverlayPath& path : SelectionOutline(s)) {
      path.marching = true;
      // Into the canvas control's pixels, as the view does at 150 %.
      for (OverlayPoint& p : path.points) p = {p.x * 1.5 - 120.0, p.y * 1.5 - 80.0};
      overlay.paths.push_back(std::move(path));
    }
    corners = 0;
    for (const OverlayPath& path : overlay.paths) corners += path.points.size();
    benchmark::DoNotOptimize(overlay);
  }
  state.counters["corners"] = static_cast<double>(corners);
}
BENCHMARK(BM_MarchingAntsOutlineOfA5000PointLasso)->Unit(benchmark::kMillisecond);

// A frame of the ants with the outline traced already (as the tool
// controller keeps it until the selection changes): the overlay's paths only.
void BM_MarchingAntsFrameOfA5000PointLasso(benchmark::State& state) {
  const std::vector<OverlayPath> traced = SelectionOutline(PolygonSelection(kSide, kSide, Lasso(5000)));
  for (auto _ : state) {
    CanvasOverlay overlay;
    overlay.paths = traced;
    for (OverlayPath& path : overlay.paths) {
      path.marching = true;
      for (OverlayPoint& p : path.points) p = {p.x * 1.5 - 120.0, p.y * 1.5 - 80.0};
    }
    benchmark::DoNotOptimize(overlay);
  }
}
BENCHMARK(BM_MarchingAntsFrameOfA5000PointLasso)->Unit(benchmark::kMillisecond);

void BM_SimilarColourSelectionOfA2000Area(benchmark::State& state) {
  Image layer;
  MakeImage(layer, kSide, kSide, 32);
  // One colour with a little noise within the tolerance everywhere.
  std::uint32_t seed = 5;
  for (Color& c : layer.pixels) {
    seed = seed * 1664525u + 1013904223u;
    c = RGBA(120 + (seed >> 24) % 16, 80 + (seed >> 16) % 16, 40 + (seed >> 8) % 16, 255);
  }
  for (auto _ : state) {
    Selection s = SimilarColourSelection(layer, kSide / 2, kSide / 2, 32);
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_SimilarColourSelectionOfA2000Area)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace colvaro
