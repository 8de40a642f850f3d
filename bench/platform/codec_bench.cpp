// Writing a full-size painted picture: PNG at level 9 (by pieces on every core,
// on one, and libpng alone) and JPEG at quality 100.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "painted_picture.h"
#include "platform/codecs/jpeg_codec.h"
#include "platform/codecs/png_codec.h"
#include "platform/codecs/png_reference.h"
#include "platform/parallel.h"

namespace colvaro {
namespace {

const Image& Picture() {
  static const Image picture = bench::PaintedPicture(2000, 2000);
  return picture;
}

// The rows deflated by pieces on `threads` cores (0: all of them), and libpng
// alone on one thread at the same settings, the yardstick.
void BM_EncodePngLevel9(benchmark::State& state) {
  const Image& picture = Picture();
  PngWriteOptions options;
  options.threads = static_cast<int>(state.range(0));
  std::string bytes;
  for (auto _ : state) {
    if (!EncodePng(picture, bytes, options).ok) state.SkipWithError("encode failed");
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
  state.counters["cores"] = CoreCount();
}
BENCHMARK(BM_EncodePngLevel9)->Arg(0)->Arg(1)->ArgName("threads")->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EncodePngLibpng(benchmark::State& state) {
  const Image& picture = Picture();
  std::string bytes;
  for (auto _ : state) {
    if (!EncodePngReference(picture, bytes).ok) state.SkipWithError("encode failed");
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_EncodePngLibpng)->Unit(benchmark::kMillisecond)->Iterations(3);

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
