// Writing a full-size painted picture: PNG at level 9 and JPEG at quality 100.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/codecs/codecs.h"

namespace colvaro {
namespace {

// A picture like a painting in progress: a soft sky-to-ground gradient, a few
// hundred soft round strokes of varied colour and opacity, and faint grain.
// Deterministic, neither noise nor flat.
Image PaintedPicture(int w, int h) {
  Image image;
  image.width = w;
  image.height = h;
  image.depth = 32;
  image.pixels.resize(static_cast<std::size_t>(w) * h);
  std::uint32_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int t = y * 255 / h;
      image.pixels[std::size_t(y) * w + x] = RGBA(90 + t / 3, 140 + t / 4, 230 - t / 2, 255);
    }
  }
  for (int stroke = 0; stroke < 400; ++stroke) {
    const int cx = static_cast<int>(next() % w), cy = static_cast<int>(next() % h);
    const int r = 8 + static_cast<int>(next() % 90);
    const std::uint32_t cr = next() % 256, cg = next() % 256, cb = next() % 256;
    const int strength = 60 + static_cast<int>(next() % 196);
    for (int y = std::max(0, cy - r); y < std::min(h, cy + r); ++y) {
      for (int x = std::max(0, cx - r); x < std::min(w, cx + r); ++x) {
        const int d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        if (d2 >= r * r) continue;
        const int a = strength * (r * r - d2) / (r * r);  // soft edge
        Color& p = image.pixels[std::size_t(y) * w + x];
        const auto mix = [a](std::uint32_t s, std::uint32_t d) { return (s * a + d * (255 - a)) / 255; };
        p = RGBA(mix(cr, Red(p)), mix(cg, Green(p)), mix(cb, Blue(p)), 255);
      }
    }
  }
  for (Color& p : image.pixels) {
    const int g = static_cast<int>(next() % 5) - 2;
    const auto grain = [g](std::uint32_t v) { return static_cast<std::uint32_t>(std::clamp(int(v) + g, 0, 255)); };
    p = RGBA(grain(Red(p)), grain(Green(p)), grain(Blue(p)), Alpha(p));
  }
  return image;
}

const Image& Picture() {
  static const Image picture = PaintedPicture(2000, 2000);
  return picture;
}

void BM_EncodePngLevel9(benchmark::State& state) {
  const Image& picture = Picture();
  std::string bytes;
  for (auto _ : state) {
    if (!EncodePng(picture, bytes).ok) state.SkipWithError("encode failed");
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_EncodePngLevel9)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EncodeJpegQuality100(benchmark::State& state) {
  const Image& picture = Picture();
  std::string bytes;
  for (auto _ : state) {
    if (!EncodeJpeg(picture, 100, bytes).ok) state.SkipWithError("encode failed");
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_EncodeJpegQuality100)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DecodePng(benchmark::State& state) {
  std::string bytes;
  EncodePng(Picture(), bytes);
  const std::span<const std::uint8_t> file(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  for (auto _ : state) {
    Image out;
    if (!DecodePng(file, out).ok) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(out.pixels.data());
  }
}
BENCHMARK(BM_DecodePng)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace colvaro
