// How long a save, an export and a recovery copy hold the main thread: the
// longest single call the main loop makes for them (the command, then each
// poll until the file is written), not the total. Layers are mostly
// transparent with a painted band, so the worker's part stays short; the
// main thread's part does not depend on what the layers hold.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app_settings.h"
#include "app/global_state.h"
#include "document/canvas.h"
#include "document/history.h"
#include "document/layers.h"
#include "document/workspace.h"
#include "io/document_file.h"
#include "io/export_job.h"
#include "io/picture_export.h"
#include "io/recovery.h"
#include "io/save_job.h"
#include "platform/clock.h"
#include "platform/toolkit.h"
#include "support/layer_places.h"
#include "ui/file_commands.h"
#include "ui/file_jobs.h"
#include "ui/picture_commands.h"

namespace colvaro {
namespace {

std::filesystem::path BenchFolder() {
  return std::filesystem::temp_directory_path() / ("colvaro_save_bench_" + std::to_string(::getpid()));
}

void SetUpLayers(const benchmark::State& state, const std::string& path) {
  const int layers = static_cast<int>(state.range(0));
  ResetGlobalState();
  FreeAllImages();
  ClearHistory();
  CurrentDocument().width = static_cast<std::int16_t>(state.range(1));
  CurrentDocument().height = static_cast<std::int16_t>(state.range(2));
  ResetCanvasSurface(CurrentDocument().width, CurrentDocument().height);
  for (int i = 0; i < layers; ++i) {
    AddLayer();
    Image& image = *LayerImage(ActivePlace());
    std::fill(image.pixels.begin(), image.pixels.end(), RGBA(0, 0, 0, 0));
    const int top = (i * 37) % std::max(1, image.height - 64);
    for (int y = top; y < top + 64 && y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) image.Row(y)[x] = RGBA(x * 7 + i, y * 3, i * 11, (x + y) & 255);
    }
  }
  ClearHistory();
  MarkCanvasAll();
  RedrawCanvas();
  Tk().SetModalResponder([path](const ModalRequest&) -> ModalAnswer { return {true, path, -1}; });
}

// The longest of the main loop's calls for one file: `start`, then `poll`
// every millisecond while `pending`, and the poll that finishes it.
template <typename Start, typename Poll, typename Pending>
double LongestBlockMs(Start start, Poll poll, Pending pending) {
  using Clock = std::chrono::steady_clock;
  auto t0 = Clock::now();
  start();
  double longest = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  while (pending()) {
    Delay(1);
    t0 = Clock::now();
    poll();
    longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  t0 = Clock::now();
  poll();
  return std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
}

// Each iteration's longest block is its time; the counters give their
// median, least and most over the run.
class Blocks {
 public:
  explicit Blocks(benchmark::State& state) : state_(state) {}
  ~Blocks() {
    if (ms_.empty()) return;
    std::sort(ms_.begin(), ms_.end());
    state_.counters["median_ms"] = ms_[ms_.size() / 2];
    state_.counters["min_ms"] = ms_.front();
    state_.counters["max_ms"] = ms_.back();
  }
  Blocks(const Blocks&) = delete;
  Blocks& operator=(const Blocks&) = delete;
  void Add(double longest) {
    state_.SetIterationTime(longest / 1000.0);
    ms_.push_back(longest);
  }

 private:
  benchmark::State& state_;
  std::vector<double> ms_;
};

void BM_SaveMainThread(benchmark::State& state) {
  const auto folder = BenchFolder();
  std::filesystem::create_directories(folder);
  SetUpLayers(state, (folder / "saved.ora").string());
  Blocks blocks(state);
  for (auto _ : state) {
    CurrentDocument().modified = true;
    bool written = false;
    blocks.Add(
        LongestBlockMs([] { SaveDocument(); }, [&] { written = PollSave() || written; }, [&] { return !written; }));
  }
  std::filesystem::remove_all(folder);
}

void BM_ExportMainThread(benchmark::State& state) {
  const auto folder = BenchFolder();
  std::filesystem::create_directories(folder);
  const auto path = folder / "flat.png";
  SetUpLayers(state, path.string());
  Blocks blocks(state);
  for (auto _ : state) {
    std::filesystem::remove(path);
    // Until the poll that finishes it: the worker has written the file and
    // let its picture go, so that the next export starts on its own.
    blocks.Add(LongestBlockMs([] { ExportPng(); }, [] { PollExport(); }, [] { return ExportRunning(); }));
    if (!std::filesystem::exists(path)) state.SkipWithError("the picture was not written");
  }
  std::filesystem::remove_all(folder);
}

void BM_RecoveryMainThread(benchmark::State& state) {
  const auto folder = BenchFolder();
  ::setenv("XDG_STATE_HOME", folder.c_str(), 1);
  SetUpLayers(state, (folder / "unused.ora").string());
  AppSet().recoverySeconds = 1;
  std::uint32_t now = 0;
  Blocks blocks(state);
  for (auto _ : state) {
    std::filesystem::remove(RecoveryPath());
    {
      const HistoryStep step;  // a change the history counts, so that a copy is due
      CurrentDocument().layers[0].opacity = static_cast<std::uint8_t>(CurrentDocument().layers[0].opacity ^ 1);
    }
    CurrentDocument().modified = true;
    TickRecovery(now);
    now += 1000;
    blocks.Add(
        LongestBlockMs([&] { TickRecovery(now); }, [&] { TickRecovery(now); }, [] { return RecoveryWaiting(); }));
    // Each iteration writes a copy of its own (the last one was removed).
    if (!std::filesystem::exists(RecoveryPath())) state.SkipWithError("no copy was written");
    now += 1000;
  }
  EndRecovery();
  std::filesystem::remove_all(folder);
}

// {layers, width, height}; 8192 x 8192 x 20 is 5 GiB of layers (see the
// machine's free memory before running it).
void Sizes(benchmark::internal::Benchmark* b) {
  b->Args({20, 1920, 1080})->Args({100, 1920, 1080})->Args({255, 1920, 1080})->Args({20, 8192, 8192});
  b->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
}
BENCHMARK(BM_SaveMainThread)->Apply(Sizes);
BENCHMARK(BM_ExportMainThread)->Apply(Sizes);
BENCHMARK(BM_RecoveryMainThread)->Apply(Sizes);

}  // namespace
}  // namespace colvaro
