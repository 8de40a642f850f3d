// The transform's resampling of a painted 2000 x 2000 layer scaled by 0.73
// and turned by 17 degrees about its centre, on all the cores, on 4 and on 1.
#include <benchmark/benchmark.h>

#include <numbers>

#include "paint/transform_picture.h"
#include "platform/image.h"

namespace colvaro {
namespace {

constexpr int kSide = 2000;

Image PaintedLayer() {
  Image layer;
  MakeImage(layer, kSide, kSide, 32);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      layer.Row(y)[x] = RGBA(x & 255, y & 255, (x * 7 + y * 3) & 255, 255 - ((x ^ y) & 63));
    }
  }
  return layer;
}

void BM_TransformScale073Turn17(benchmark::State& state) {
  const Image layer = PaintedLayer();
  const double c = kSide / 2.0;
  const Affine t = Then(Scaling(0.73, 0.73, c, c), Rotation(17.0 * std::numbers::pi / 180.0, c, c));
  const int threads = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(TransformPicture(layer, t, threads));
}
BENCHMARK(BM_TransformScale073Turn17)->ArgName("threads")->Arg(0)->Arg(4)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace colvaro
