// What the undo history costs the painter: a dab at the start-up settings
// (brush 300, random turn, mixing, a 2000 x 2000 document with 5 layers)
// recorded and not recorded, in the same run, along a path and at random
// places; undo and redo of a 1000-dab stroke with the canvas brought up to
// date; the memory of that stroke's step.
#include <benchmark/benchmark.h>

#include <chrono>

#include "../paint/dab_fixture.h"
#include "app/global_state.h"
#include "app/numbers.h"
#include "document/canvas.h"
#include "document/history.h"
#include "document/layers.h"
#include "document/workspace.h"
#include "paint/brush.h"
#include "paint/dab.h"
#include "platform/drawing.h"
#include "platform/random.h"
#include "support/layer_places.h"
#include "ui/stroke_history.h"
#include "ui/stroke_input.h"

namespace colvaro {
namespace {

using bench::Pointer;
using bench::SetUpPainting;

// Five layers at the start-up settings, the top one active; the lower ones
// hold translucent bands so that the composite has work.
void SetUpDocument() {
  FreeAllImages();
  ResetGlobalState();
  ClearHistory();
  for (int n = 0; n < 5; ++n) AddLayer();
  for (int n = 1; n < 5; ++n) {
    Drawing bands(*LayerImage(500 + n));
    for (int y = n * 37; y < CurrentDocument().height; y += 180)
      bands.Box(0, y, CurrentDocument().width, 70, RGBA(40 * n, 120, 200 - 30 * n, 150));
  }
  SetUpPainting();
  ClearHistory();
}

// Where the pointer goes next, as a stroke takes it.
DabPoint Next(Pointer& pointer) {
  int x = 0, y = 0;
  pointer.Next(x, y);
  return {static_cast<float>(x), static_cast<float>(y)};
}

void BeginPainting(bool recorded) {
  if (recorded) BeginStrokeStep();
  BeginStroke();
}
void EndPainting(bool recorded) {
  EndStroke();
  if (recorded) EndStrokeStep();
}

// One dab per iteration; a stroke ends (and its step commits) every 200 dabs.
void BM_Dab(benchmark::State& state, bool recorded, bool random) {
  SetUpDocument();
  Pointer places{random};
  BeginPainting(recorded);
  int dabs = 0;
  for (auto _ : state) {
    TickViscosity(G().brush, G().viscosity);
    StrokeTo(Next(places));
    if (++dabs % 200 == 0) {
      EndPainting(recorded);
      BeginPainting(recorded);
    }
  }
  EndPainting(recorded);
  state.counters["history_MiB"] = static_cast<double>(HistoryBytes()) / (1 << 20);
  ClearHistory();
}
void BM_DabNotRecorded(benchmark::State& state) { BM_Dab(state, false, state.range(0) != 0); }
void BM_DabRecorded(benchmark::State& state) { BM_Dab(state, true, state.range(0) != 0); }
// Interleaved so that both see the machine in the same state; argument 1: random places.
BENCHMARK(BM_DabNotRecorded)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DabRecorded)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DabNotRecorded)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DabRecorded)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same comparison in one loop: strokes of 50 dabs taken in turn without
// and with recording, each timed, so that both meet the same load of the
// machine. Counters: microseconds per dab each way and the overhead in percent.
void BM_DabRecordingOverhead(benchmark::State& state) {
  SetUpDocument();
  Pointer places{state.range(0) != 0};
  double seconds[2] = {0, 0};
  std::int64_t dabs = 0;
  for (auto _ : state) {
    for (const bool recorded : {false, true}) {
      const auto start = std::chrono::steady_clock::now();
      BeginPainting(recorded);
      for (int i = 0; i < 50; ++i) {
        TickViscosity(G().brush, G().viscosity);
        StrokeTo(Next(places));
      }
      EndPainting(recorded);
      seconds[recorded] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    dabs += 50;
  }
  state.counters["plain_us"] = seconds[0] / static_cast<double>(dabs) * 1e6;
  state.counters["recorded_us"] = seconds[1] / static_cast<double>(dabs) * 1e6;
  state.counters["overhead_pct"] = (seconds[1] / seconds[0] - 1.0) * 100.0;
  ClearHistory();
}
BENCHMARK(BM_DabRecordingOverhead)->Arg(0)->Arg(1)->Iterations(40)->Unit(benchmark::kMillisecond);

// A 1000-dab stroke, then undo (or redo) of it with the canvas recomposed.
void BM_UndoRedoStroke(benchmark::State& state, bool undo, bool random) {
  SetUpDocument();
  Pointer places{random};
  BeginPainting(true);
  for (int i = 0; i < 1000; ++i) {
    TickViscosity(G().brush, G().viscosity);
    StrokeTo(Next(places));
  }
  EndPainting(true);
  state.counters["step_MiB"] = static_cast<double>(HistoryBytes()) / (1 << 20);
  if (!undo) UndoStep();
  RedrawCanvas();
  for (auto _ : state) {
    undo ? UndoStep() : RedoStep();
    RedrawCanvas();
    state.PauseTiming();
    undo ? RedoStep() : UndoStep();
    RedrawCanvas();
    state.ResumeTiming();
  }
  ClearHistory();
}
void BM_UndoStroke1000(benchmark::State& state) { BM_UndoRedoStroke(state, true, state.range(0) != 0); }
void BM_RedoStroke1000(benchmark::State& state) { BM_UndoRedoStroke(state, false, state.range(0) != 0); }
BENCHMARK(BM_UndoStroke1000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedoStroke1000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace colvaro
