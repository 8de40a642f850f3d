// The time-lapse of a real painting, the way File > Export > Time-lapse runs
// it: a 2000 x 2000 document of 5 layers painted with 100 000 dabs (strokes of
// 50 pointer events at the start-up brush, spread over the layers, recorded
// as the program records them), replayed and encoded into 300 frames of
// 1920 x 1080 (H.264 in MP4) on a worker while this thread does what the main
// loop does: it starts the export, then asks for its progress every 10 ms.
// Counters: the export's seconds, and the longest time this thread spent in
// one call (the window cannot repaint while it is in one).
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <random>
#include <thread>

#include "../paint/dab_fixture.h"
#include "app/global_state.h"
#include "document/document_replay.h"
#include "document/history.h"
#include "document/layers.h"
#include "document/recording.h"
#include "document/workspace.h"
#include "io/timelapse_job.h"
#include "platform/drawing.h"
#include "support/layer_places.h"
#include "ui/stroke_history.h"
#include "ui/stroke_input.h"

namespace colvaro {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

constexpr int kEventsAStroke = 50;

// The painting, made once: state.range(0) dabs.
void PaintThePainting(std::int64_t dabs) {
  FreeAllImages();
  ResetGlobalState();
  ClearHistory();
  CurrentDocument().recording = Recording();
  SetRecordingOn(true);
  for (int n = 0; n < 4; ++n) AddLayer();
  bench::SetUpPainting();
  bench::Pointer places{true};
  const std::int64_t strokes = dabs / kEventsAStroke;
  for (std::int64_t s = 0; s < strokes; ++s) {
    if (s % (strokes / 5 + 1) == 0) ClickLayer(static_cast<std::size_t>(s / (strokes / 5 + 1)) % 5, false);
    G().colorFG = RGB(static_cast<int>(s * 37 % 256), static_cast<int>(s * 91 % 256), 120);
    BeginStrokeStep();
    BeginStroke();
    int x = 0, y = 0;
    places.Next(x, y);
    for (int i = 0; i < kEventsAStroke; ++i) {
      // A short stroke from a random place, 3 pixels an event.
      StrokeTo({static_cast<float>(x + 3 * i), static_cast<float>(y + i)});
    }
    EndStroke();
    EndStrokeStep();
  }
}

void BM_TimelapseOfPainting(benchmark::State& state) {
  const auto paintStart = Clock::now();
  PaintThePainting(state.range(0));
  const double paintSeconds = Seconds(paintStart);
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("colvaro_timelapse_replay_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  TimelapseOptions o;
  o.format = FrameFormat::kMp4;
  o.seconds = 10;
  o.fps = 30;
  o.holdSeconds = 0;
  o.leaveOutUndone = true;
  o.path = (folder / "painting.mp4").string();
  double exportSeconds = 0, longestMs = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    const ReplayOptions replay{o.leaveOutUndone};
    std::unique_ptr<FrameSource> source = MakeDocumentReplay(CurrentDocument(), replay);
    if (!StartTimelapse(std::move(source), nullptr, o)) {
      state.SkipWithError("the export did not start");
      break;
    }
    longestMs = std::max(longestMs, Seconds(start) * 1e3);
    std::optional<TimelapseOutcome> outcome;
    while (!outcome) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      const auto slice = Clock::now();
      benchmark::DoNotOptimize(RunningTimelapse());
      outcome = FinishedTimelapse();
      longestMs = std::max(longestMs, Seconds(slice) * 1e3);
    }
    exportSeconds += Seconds(start);
    if (outcome->result != TimelapseOutcome::Result::kWritten) state.SkipWithError(outcome->failure.reason.c_str());
  }
  state.counters["paint_s"] = paintSeconds;
  state.counters["export_s"] = exportSeconds / static_cast<double>(state.iterations());
  state.counters["main_longest_ms"] = longestMs;
  state.counters["recording_MB"] = static_cast<double>(RecordingBytes(CurrentDocument())) / 1e6;
  std::filesystem::remove_all(folder);
  ClearHistory();
}
BENCHMARK(BM_TimelapseOfPainting)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The recording's bytes an hour of painting: a seeded session of strokes of
// 1.5 s at a tablet's 250 events a second (fractional positions along a
// hand's curve, the pressure rising and falling), 200 strokes (20 minutes of
// the pen down), the figures scaled to an hour of it. Counters: megabytes an
// hour as kept (before the file's compression) and deflated as the file
// entry is stored, and bytes an event.
void BM_RecordingBytesAnHour(benchmark::State& state) {
  constexpr int kStrokes = 200, kEvents = 375;
  constexpr double kEventsAnHour = 250.0 * 3600.0;
  double kept = 0, packed = 0;
  for (auto _ : state) {
    FreeAllImages();
    ResetGlobalState();
    ClearHistory();
    CurrentDocument().recording = Recording();
    SetRecordingOn(true);
    bench::SetUpPainting();
    const std::string before = RecordingFileBytes(CurrentDocument());
    std::mt19937 rng{4242};
    for (int s = 0; s < kStrokes; ++s) {
      const float x0 = 300.0f + static_cast<float>(rng() % 1400), y0 = 300.0f + static_cast<float>(rng() % 1400);
      const float turn = static_cast<float>(static_cast<int>(rng() % 200) - 100) * 1e-4f;
      float angle = static_cast<float>(rng() % 628) / 100.0f, x = x0, y = y0;
      BeginStrokeStep();
      BeginStroke({x, y}, 0.2f);
      for (int i = 1; i < kEvents; ++i) {
        angle += turn;
        x += 2.0f * std::cos(angle) + static_cast<float>(rng() % 100) * 1e-3f;
        y += 2.0f * std::sin(angle) + static_cast<float>(rng() % 100) * 1e-3f;
        const float pressure = 0.2f + 0.7f * std::sin(3.14159f * static_cast<float>(i) / kEvents);
        StrokeTo({x, y}, pressure);
      }
      EndStroke();
      EndStrokeStep();
    }
    const std::string after = RecordingFileBytes(CurrentDocument());
    kept = static_cast<double>(after.size() - before.size());
    uLongf size = compressBound(static_cast<uLong>(after.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(after.data()),
              static_cast<uLong>(after.size()), Z_DEFAULT_COMPRESSION);
    uLongf sizeBefore = compressBound(static_cast<uLong>(before.size()));
    std::string outBefore(sizeBefore, '\0');
    compress2(reinterpret_cast<Bytef*>(outBefore.data()), &sizeBefore, reinterpret_cast<const Bytef*>(before.data()),
              static_cast<uLong>(before.size()), Z_DEFAULT_COMPRESSION);
    packed = static_cast<double>(size) - static_cast<double>(sizeBefore);
  }
  const double events = static_cast<double>(kStrokes) * kEvents;
  state.counters["kept_MB_an_hour"] = kept / events * kEventsAnHour / 1e6;
  state.counters["deflated_MB_an_hour"] = packed / events * kEventsAnHour / 1e6;
  state.counters["kept_bytes_per_event"] = kept / events;
  state.counters["deflated_bytes_per_event"] = packed / events;
  ClearHistory();
}
BENCHMARK(BM_RecordingBytesAnHour)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace colvaro
