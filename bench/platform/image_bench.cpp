// The raster hot paths: the brush stamp, the canvas composite and the dab resize.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "platform/blend_alpha.h"
#include "platform/blend_alpha_reference.h"
#include "platform/drawing.h"
#include "platform/image.h"
#include "platform/random.h"
#include "platform/resize.h"

namespace colvaro {
namespace {

// A round soft brush: full alpha in the middle, falling smoothly to 0 at the rim.
Image SoftBrush(int size, Color colour) {
  Image brush;
  MakeImage(brush, size, size, 32);
  const double r = size / 2.0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double d = std::hypot(x + 0.5 - r, y + 0.5 - r) / r;
      const double t = std::clamp(1.0 - d, 0.0, 1.0);
      const auto a = static_cast<std::uint32_t>(std::lround(255.0 * std::min(1.0, 1.6 * t * t * (3 - 2 * t))));
      brush.pixels[static_cast<std::size_t>(y) * size + x] = (colour & 0xFFFFFFu) | (a << 24);
    }
  }
  return brush;
}

// A 2000 x 2000 layer: transparent (the stamps of the run then paint it), or
// already painted with noise in colour and alpha (the worst case for the
// reciprocal table of the portable kernel).
Image Layer(bool painted) {
  Image layer;
  MakeImage(layer, 2000, 2000, 32);
  RandomSeed(7);
  for (Color& p : layer.pixels) p = painted ? RGBA(Random(255), Random(255), Random(255), Random(255)) : 0;
  return layer;
}

using Kernel = Rect (*)(Image&, const Image&, int, int, int, const Rect&);

void Stamp(benchmark::State& state, Kernel kernel, bool painted) {
  const Image brush = SoftBrush(425, RGB(180, 40, 90));
  Image layer = Layer(painted);
  const int k = static_cast<int>(state.range(0));
  int i = 0;
  for (auto _ : state) {
    // Positions along a stroke, some partly outside the layer.
    const int x = (i * 97) % 2200 - 300, y = (i * 61) % 2100 - 200;
    ++i;
    benchmark::DoNotOptimize(kernel(layer, brush, x, y, k, kNoClip));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 425 * 425);
}

// Stamps side by side on a transparent layer, cleared again once it is covered.
void StampOnClear(benchmark::State& state, Kernel kernel) {
  const Image brush = SoftBrush(425, RGB(180, 40, 90));
  Image layer = Layer(false);
  const int k = static_cast<int>(state.range(0));
  int i = 0;
  for (auto _ : state) {
    if (i == 16) {
      state.PauseTiming();
      std::fill(layer.pixels.begin(), layer.pixels.end(), 0u);
      i = 0;
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(kernel(layer, brush, (i % 4) * 450, (i / 4) * 450, k, kNoClip));
    benchmark::ClobberMemory();
    ++i;
  }
  state.SetItemsProcessed(state.iterations() * 425 * 425);
}
void BM_StampReference_Clear(benchmark::State& s) { StampOnClear(s, BlendAlphaImageReference); }
void BM_StampFast_Clear(benchmark::State& s) { StampOnClear(s, BlendAlphaImage); }
BENCHMARK(BM_StampReference_Clear)->Arg(128)->Arg(255)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StampFast_Clear)->Arg(128)->Arg(255)->Unit(benchmark::kMicrosecond);

void BM_StampReference_FromClear(benchmark::State& s) { Stamp(s, BlendAlphaImageReference, false); }
void BM_StampFast_FromClear(benchmark::State& s) { Stamp(s, BlendAlphaImage, false); }
void BM_StampPortable_Painted(benchmark::State& s) { Stamp(s, BlendAlphaImagePortable, true); }
void BM_StampReference_Painted(benchmark::State& s) { Stamp(s, BlendAlphaImageReference, true); }
void BM_StampFast_Painted(benchmark::State& s) { Stamp(s, BlendAlphaImage, true); }
// The four-pixel kernel, where the processor also has the eight-pixel one.
Rect BlendAlphaImageSse2(Image& target, const Image& source, int x, int y, int k, const Rect& clip) {
  return BlendAlphaImageWith(BlendIsa::kSse2, target, source, x, y, k, clip);
}
void BM_StampSse2_Painted(benchmark::State& s) { Stamp(s, BlendAlphaImageSse2, true); }
BENCHMARK(BM_StampReference_FromClear)->Arg(128)->Arg(255)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StampFast_FromClear)->Arg(128)->Arg(255)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StampReference_Painted)->Arg(128)->Arg(255)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StampPortable_Painted)->Arg(128)->Arg(255)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StampSse2_Painted)->Arg(128)->Arg(255)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StampFast_Painted)->Arg(128)->Arg(255)->Unit(benchmark::kMicrosecond);

// A painted layer over the opaque canvas, whole document.
void Composite(benchmark::State& state, Kernel kernel) {
  const Image layer = Layer(true);
  Image canvas;
  MakeImage(canvas, 2000, 2000, 24);
  const int k = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::fill(canvas.pixels.begin(), canvas.pixels.end(), 0xFFFFFFFFu);
    benchmark::DoNotOptimize(kernel(canvas, layer, 0, 0, k, kNoClip));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 2000 * 2000);
}
void BM_CompositeReference(benchmark::State& s) { Composite(s, BlendAlphaImageReference); }
void BM_CompositePortable(benchmark::State& s) { Composite(s, BlendAlphaImagePortable); }
void BM_CompositeFast(benchmark::State& s) { Composite(s, BlendAlphaImage); }
BENCHMARK(BM_CompositeReference)->Arg(128)->Arg(255)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompositePortable)->Arg(128)->Arg(255)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompositeFast)->Arg(128)->Arg(255)->Unit(benchmark::kMillisecond);

void BM_Resize50To300(benchmark::State& state) {
  const Image brush = SoftBrush(50, RGB(0, 0, 0));
  Image out;
  for (auto _ : state) {
    ResizeImageData(brush, out, 300, 300);
    benchmark::DoNotOptimize(out.pixels.data());
  }
}
BENCHMARK(BM_Resize50To300)->Unit(benchmark::kMicrosecond);

void BM_Resize300To50(benchmark::State& state) {
  const Image brush = SoftBrush(300, RGB(0, 0, 0));
  Image out;
  for (auto _ : state) {
    ResizeImageData(brush, out, 50, 50);
    benchmark::DoNotOptimize(out.pixels.data());
  }
}
BENCHMARK(BM_Resize300To50)->Unit(benchmark::kMicrosecond);

// Image Size of a 2000 x 2000 layer to 1500 x 1500: channels apart and colour weighted by alpha.
void ResizeLayer(benchmark::State& state, bool (*resize)(const Image&, Image&, int, int)) {
  const Image layer = SoftBrush(2000, RGB(200, 40, 10));
  Image out;
  for (auto _ : state) {
    resize(layer, out, 1500, 1500);
    benchmark::DoNotOptimize(out.pixels.data());
  }
}
void BM_ResizeLayerApart(benchmark::State& s) { ResizeLayer(s, ResizeImageData); }
void BM_ResizeLayerWeighted(benchmark::State& s) { ResizeLayer(s, ResizePictureData); }
BENCHMARK(BM_ResizeLayerApart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResizeLayerWeighted)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace colvaro

namespace colvaro {
namespace {

// The white fill that starts every canvas composite, and a layer clear (alpha only).
void BM_BoxFillCanvas(benchmark::State& state) {
  Image canvas;
  MakeImage(canvas, 2000, 2000, 24);
  for (auto _ : state) {
    Drawing d(canvas);
    d.Box(0, 0, 2000, 2000, RGB(255, 255, 255));
    benchmark::DoNotOptimize(canvas.pixels.data());
  }
}
BENCHMARK(BM_BoxFillCanvas)->Unit(benchmark::kMillisecond);

void BM_BoxClearLayerAlpha(benchmark::State& state) {
  Image layer;
  MakeImage(layer, 2000, 2000, 32);
  for (auto _ : state) {
    Drawing d(layer);
    d.SetMode(kModeAlphaChannel);
    d.Box(0, 0, 2000, 2000, RGBA(0, 0, 0, 0));
    benchmark::DoNotOptimize(layer.pixels.data());
  }
}
BENCHMARK(BM_BoxClearLayerAlpha)->Unit(benchmark::kMillisecond);

// The circle eraser: radius 20 in custom mode.
void BM_CircleCustom(benchmark::State& state) {
  Image layer;
  MakeImage(layer, 2000, 2000, 32);
  Drawing d(layer);
  d.SetMode(kModeCustom);
  d.SetCustomFilter([](int, int, Color s, Color t) { return (t & 0xFFFFFFu) | ((Alpha(s) * Alpha(t) / 255) << 24); });
  for (auto _ : state) {
    d.Circle(1000, 1000, 20, RGBA(0, 0, 0, 200));
    benchmark::DoNotOptimize(layer.pixels.data());
  }
}
BENCHMARK(BM_CircleCustom)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace colvaro
