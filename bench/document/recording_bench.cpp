// What the painting's recording costs the painter and what its replay does:
// a dab at the start-up settings (brush 300, random turn, mixing, a 2000 x
// 2000 document with 5 layers) with recording on and off in the same loop;
// the bytes a pointer event takes in the recording (before any packing); the
// replay's pointer events a second on one core.
#include <benchmark/benchmark.h>

#include <chrono>

#include "../paint/dab_fixture.h"
#include "app/global_state.h"
#include "document/document_replay.h"
#include "document/history.h"
#include "document/layers.h"
#include "document/recording.h"
#include "document/workspace.h"
#include "paint/brush.h"
#include "platform/drawing.h"
#include "support/layer_places.h"
#include "ui/stroke_history.h"
#include "ui/stroke_input.h"

namespace colvaro {
namespace {

using bench::Pointer;
using bench::SetUpPainting;

void SetUpDocument() {
  FreeAllImages();
  ResetGlobalState();
  ClearHistory();
  CurrentDocument().recording = Recording();
  for (int n = 0; n < 5; ++n) AddLayer();
  for (int n = 1; n < 5; ++n) {
    Drawing bands(*LayerImage(500 + n));
    for (int y = n * 37; y < CurrentDocument().height; y += 180)
      bands.Box(0, y, CurrentDocument().width, 70, RGBA(40 * n, 120, 200 - 30 * n, 150));
  }
  SetUpPainting();
  ClearHistory();
}

DabPoint Next(Pointer& pointer) {
  int x = 0, y = 0;
  pointer.Next(x, y);
  return {static_cast<float>(x), static_cast<float>(y)};
}

constexpr int kEventsAStroke = 50;

void PaintStroke(Pointer& places) {
  BeginStrokeStep();
  BeginStroke();
  for (int i = 0; i < kEventsAStroke; ++i) StrokeTo(Next(places));
  EndStroke();
  EndStrokeStep();
}

// Strokes of 50 dabs in blocks of 10 with recording off, then 10 with it on,
// each stroke timed. Turned on again, a recording starts afresh from a
// snapshot: one untimed stroke after the switch takes it. Counters:
// microseconds a dab each way, the overhead in percent, and the recording's
// bytes a pointer event (its press, moves and release; the stroke's settings
// and its step's mark shared out among them).
void BM_DabRecordingCost(benchmark::State& state) {
  SetUpDocument();
  Pointer places{state.range(0) != 0};
  double seconds[2] = {0, 0};
  std::uint64_t recorded = 0, events = 0;
  std::int64_t dabs = 0;
  for (auto _ : state) {
    for (const bool on : {false, true}) {
      SetRecordingOn(on);
      PaintStroke(places);  // untimed: the snapshot a recording turned on starts from
      for (int i = 0; i < 10; ++i) {
        const std::uint64_t before = RecordingBytes(CurrentDocument());
        const auto start = std::chrono::steady_clock::now();
        PaintStroke(places);
        seconds[on] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (on) {
          recorded += RecordingBytes(CurrentDocument()) - before;
          events += kEventsAStroke + 1;
        }
      }
    }
    dabs += 10 * kEventsAStroke;
  }
  state.counters["off_us"] = seconds[0] / static_cast<double>(dabs) * 1e6;
  state.counters["on_us"] = seconds[1] / static_cast<double>(dabs) * 1e6;
  state.counters["overhead_pct"] = (seconds[1] / seconds[0] - 1.0) * 100.0;
  state.counters["bytes_per_event"] = static_cast<double>(recorded) / static_cast<double>(events);
  SetRecordingOn(true);
  ClearHistory();
}
BENCHMARK(BM_DabRecordingCost)->Arg(0)->Arg(1)->Iterations(4)->Unit(benchmark::kMillisecond);

// 40 strokes of 50 events recorded, then replayed from the snapshot to the
// end on this thread: pointer events a second.
void BM_ReplaySpeed(benchmark::State& state) {
  SetUpDocument();
  SetRecordingOn(true);
  Pointer places{false};
  constexpr int kStrokes = 40;
  for (int i = 0; i < kStrokes; ++i) PaintStroke(places);
  double seconds = 0;
  for (auto _ : state) {
    const auto replay = MakeReplay(CurrentDocument(), ReplayOptions{false});
    replay->AdvanceToOperation(1);  // the snapshot unpacked, outside the timing
    const auto start = std::chrono::steady_clock::now();
    replay->AdvanceTo(replay->TotalWork());
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(replay->WorkDone());
  }
  const double events = static_cast<double>(state.iterations()) * kStrokes * (kEventsAStroke + 1);
  state.counters["events_per_s"] = events / seconds;
  ClearHistory();
}
BENCHMARK(BM_ReplaySpeed)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace colvaro
