// The time-lapse export of 300 frames of 1920 x 1080 from a synthetic
// painting (a picture that changes with the work done, so that no frame is
// a copy of the last), per format, on all cores: seconds a run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "io/timelapse_job.h"

namespace colvaro {
namespace {

// Gradients that slide with the work done, with a square painted over them.
class SlidingPainting final : public FrameSource {
 public:
  int Width() const override { return 1920; }
  int Height() const override { return 1080; }
  std::uint64_t TotalWork() const override { return 300000; }
  std::uint64_t WorkDone() const override { return done_; }
  bool AdvanceTo(std::uint64_t work) override {
    done_ = std::min(work, TotalWork());
    return true;
  }
  void Compose(Image& picture) const override {
    MakeImage(picture, Width(), Height(), 32);
    const int shift = static_cast<int>(done_ / 1000);
    for (int y = 0; y < picture.height; ++y) {
      Color* row = picture.Row(y);
      for (int x = 0; x < picture.width; ++x) {
        const bool square = x > shift * 4 && x < shift * 4 + 300 && y > 300 && y < 700;
        row[x] = square ? RGBA(200, 40, 40, 255) : RGBA((x + shift) & 255, (y + shift) & 255, (x ^ y) & 255, 255);
      }
    }
  }

 private:
  std::uint64_t done_ = 0;
};

void BM_Timelapse300Frames(benchmark::State& state) {
  const auto format = static_cast<FrameFormat>(state.range(0));
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("colvaro_timelapse_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  TimelapseOptions o;
  o.format = format;
  o.seconds = 10;
  o.fps = 30;
  o.holdSeconds = 0;
  o.path = format == FrameFormat::kPngFrames ? folder.string() : (folder / "bench.out").string();
  const std::atomic<bool> noCancel{false};
  for (auto _ : state) {
    SlidingPainting painting;
    const TimelapseOutcome out = WriteTimelapse(painting, nullptr, o, noCancel);
    if (out.result != TimelapseOutcome::Result::kWritten) state.SkipWithError(out.failure.reason.c_str());
  }
  std::filesystem::remove_all(folder);
}
// 0 MP4 (H.264), 1 WebM (VP9), 2 animated WebP, 3 PNG frames.
BENCHMARK(BM_Timelapse300Frames)->DenseRange(0, 3)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace colvaro
