// The whole screen path of a stroke through the real Qt widgets (offscreen):
// a pointer move injected at the window as the window system delivers it, the
// toolkit's queue, the dispatcher, the dab, the canvas recomposition, the
// mirror and the repaint of the changed rectangles (once a frame, as the
// program shows them: with the moves as a 250 or a 1000 moves a second mouse
// sends them, 4 or 16 to a frame, or one a frame), at 50 %, 100 % and 400 %,
// with 1 and 5 layers; beside the bare dab of the same document in the same
// run. The program in a real X window is measured by bench/real/real_rates.sh.
#include <benchmark/benchmark.h>

#include <QScrollArea>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>

#include "app/global_state.h"
#include "app/numbers.h"
#include "document/canvas.h"
#include "document/layers.h"
#include "document/workspace.h"
#include "paint/dab.h"
#include "paint/stroke.h"
#include "platform/clock.h"
#include "platform/qt/qt_toolkit.h"
#include "platform/random.h"
#include "qt_program.h"
#include "shell/startup.h"
#include "support/layer_places.h"
#include "ui/canvas_frames.h"
#include "ui/dispatch.h"
#include "ui/document_switch.h"
#include "ui/readouts.h"
#include "ui/stroke_input.h"
#include "ui/view_control.h"
#include "ui/view_zoom.h"

namespace colvaro {
namespace {

namespace fs = std::filesystem;

using bench::App;
using bench::Pump;
using bench::WorkFolder;

// The program started with the shipped settings (brush 300, rotation, mixing,
// undo recording) and `layers` layers, the active one on top, at zoom step `step`.
bool StartProgram(int layers, int step) {
  App();
  fs::current_path(WorkFolder());
  FreeAllImages();
  InstallToolkit(std::make_unique<qt::QtToolkit>());
  Tk().SetModalResponder([](const ModalRequest&) { return ModalAnswer{true, "", -1}; });
  if (!StartUp()) return false;
  for (int i = 1; i < layers; ++i) AddLayer();
  // One dab a pointer event (no spacing), so that a move's cost compares with one bare dab.
  G().brushSpace = 0;
  RandomSeed(1);
  Pump();
  ZoomAbout(step, {0, 0});
  CenterView();
  Pump();
  return true;
}

void StopProgram() {
  InstallToolkit(nullptr);
  Pump();
  FreeAllImages();
  ResetGlobalState();
}

QWidget* Viewport() {
  auto* area = qobject_cast<QScrollArea*>(dynamic_cast<qt::QtToolkit&>(Tk()).GadgetWidget(ctl::kCanvasArea));
  return area ? area->viewport() : nullptr;
}

// The pointer's places in the visible part of the canvas area: a zigzag path,
// or random spots.
struct Pointer {
  QWidget* viewport;
  bool random;
  std::mt19937 rng{7};
  long i = 0;
  QPoint Next() {
    const int w = viewport->width() - 40, h = viewport->height() - 40;
    ++i;
    if (random) return {20 + static_cast<int>(rng() % w), 20 + static_cast<int>(rng() % h)};
    const int t = static_cast<int>((i * 4) % (2 * w));
    return {20 + (t < w ? t : 2 * w - t), 20 + static_cast<int>((i / 50 * 37) % h)};
  }
};

QPoint InWindow(QWidget* w, QPoint p) { return w->mapTo(w->window(), p); }

// What the main loop does with each event, the readouts every 16 ms included.
void RunQueued(std::int64_t& lastRefresh) {
  Pump();
  for (Event e = Tk().PollEvent(); e.kind != EventKind::kNone; e = Tk().PollEvent()) {
    const std::int64_t now = ElapsedMilliseconds();
    if (now > lastRefresh + 16) {
      lastRefresh = now;
      UpdateReadouts();
    }
    HandleEvent(e);
    ShowCanvasWhenDue();
  }
  Pump();  // the repaint
}

int ZoomArg(int percent) { return ZoomStepOfPercent(percent); }

// The frames' clock as the pointer's moves tell it: `modelStep` ms a move.
std::uint32_t modelNow = 0;
std::uint32_t modelStep = 0;
std::uint32_t ModelClock() { return modelNow; }

// The moves timed as a device sending one every msPerMove ms gives them (the
// frames' clock follows them, however fast the moves are handled here): 4 is
// a mouse of 250 moves a second, 1 one of 1000, a frame's time (16) shows
// every move on its own, what one frame costs with one dab in it.
// The view as `turn` says: 0 plain, 1 turned 30 degrees, 2 mirrored.
void TurnView(int turn) {
  if (turn == 0) return;
  TurnViewTo(turn == 1 ? 30.0 : 0.0, turn == 2);
  CenterView();
  Pump();
}

// zoom %, layers and random positions from the state's first three arguments.
void ScreenPath(benchmark::State& state, std::uint32_t msPerMove, int turn = 0) {
  if (!StartProgram(static_cast<int>(state.range(1)), ZoomArg(static_cast<int>(state.range(0))))) {
    state.SkipWithError("start-up failed");
    return;
  }
  TurnView(turn);
  modelStep = msPerMove;
  SetFrameClock(ModelClock);
  QWidget* viewport = Viewport();
  QWindow* window = viewport->window()->windowHandle();
  Pointer pointer{viewport, state.range(2) != 0};
  std::int64_t lastRefresh = 0;
  const QPoint start = pointer.Next();
  QTest::mouseMove(window, InWindow(viewport, start));
  QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, InWindow(viewport, start));
  RunQueued(lastRefresh);
  for (int i = 0; i < 30; ++i) {  // warm up: paint a while
    modelNow += modelStep;
    QTest::mouseMove(window, InWindow(viewport, pointer.Next()));
    RunQueued(lastRefresh);
  }
  for (auto _ : state) {
    modelNow += modelStep;
    QTest::mouseMove(window, InWindow(viewport, pointer.Next()));
    RunQueued(lastRefresh);
  }
  QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, InWindow(viewport, pointer.Next()));
  RunQueued(lastRefresh);
  state.counters["dabs"] = static_cast<double>(state.iterations());
  SetFrameClock(nullptr);
  StopProgram();
}

void BM_ScreenPath(benchmark::State& state) { ScreenPath(state, 4); }  // 250 moves a second
void BM_ScreenPathMouse1000Hz(benchmark::State& state) { ScreenPath(state, 1); }
void BM_ScreenPathEveryMoveShown(benchmark::State& state) { ScreenPath(state, kCanvasFrameMilliseconds); }

// The bare dab of the same program and document: PaintDab alone, at the
// document points the same pointer reaches.
void BM_BareDab(benchmark::State& state) {
  if (!StartProgram(static_cast<int>(state.range(1)), ZoomArg(static_cast<int>(state.range(0))))) {
    state.SkipWithError("start-up failed");
    return;
  }
  Pointer pointer{Viewport(), state.range(2) != 0};
  const StrokeSettings settings = CurrentStrokeSettings();
  const PaintSurface target{*LayerImage(ActivePlace()), nullptr, &PointerColourSampler()};
  const CanvasView view = ProgramView();
  auto next = [&] {
    const QPoint p = pointer.Next();
    const ViewPoint d = view.ViewportToDocument({static_cast<double>(p.x()), static_cast<double>(p.y())});
    return DabSpec{{static_cast<float>(d.x), static_cast<float>(d.y)}};
  };
  for (int i = 0; i < 30; ++i) PaintDab(G().brush, target, settings, next());
  for (auto _ : state) {
    TickViscosity(G().brush, G().viscosity);
    benchmark::DoNotOptimize(PaintDab(G().brush, target, settings, next()));
  }
  StopProgram();
}

// The same path turned 30 degrees and mirrored, beside the plain view in the
// same run: zoom %, layers, random positions, turn (0 plain, 1 at 30 degrees,
// 2 mirrored). The pointer goes the same way on the screen at every turn.
void BM_ScreenPathTurned(benchmark::State& state) { ScreenPath(state, 4, static_cast<int>(state.range(3))); }

void TurnedArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"zoom", "layers", "random", "turn"});
  for (int zoom : {50, 100, 400}) {
    for (int random : {0, 1}) {
      for (int turn : {0, 1, 2}) b->Args({zoom, 5, random, turn});
    }
  }
  b->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_ScreenPathTurned)->Apply(TurnedArgs);

// Turning the view by a degree and repainting the whole view: a 2000 x 2000
// document of 5 layers in a 1920 x 1080 view, at the zoom given (%), on all cores.
void BM_TurningRedraw(benchmark::State& state) {
  if (!StartProgram(5, ZoomArg(static_cast<int>(state.range(0))))) {
    state.SkipWithError("start-up failed");
    return;
  }
  QWidget* viewport = Viewport();
  QWidget* window = viewport->window();
  std::int64_t lastRefresh = 0;
  for (int i = 0; i < 3 && (viewport->width() < 1920 || viewport->height() < 1080); ++i) {
    window->resize(window->width() + 1920 - viewport->width(), window->height() + 1080 - viewport->height());
    RunQueued(lastRefresh);  // the program lays itself out for the new size
  }
  CenterView();
  Pump();
  QWidget* canvas = dynamic_cast<qt::QtToolkit&>(Tk()).GadgetWidget(ctl::kCanvas);
  double degrees = 30.0;
  for (auto _ : state) {
    degrees += 1.0;
    TurnViewTo(degrees, false);
    canvas->repaint();  // painted now, not when the loop comes round
  }
  state.counters["view_w"] = viewport->width();
  state.counters["view_h"] = viewport->height();
  StopProgram();
}
BENCHMARK(BM_TurningRedraw)->ArgName("zoom")->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// Switching between two open 2000 x 2000 documents of 5 painted layers (Ctrl+Tab)
// in a 1920 x 1080 view at 100 %: one switch until the canvas has shown the other.
void BM_DocumentSwitch(benchmark::State& state) {
  if (!StartProgram(5, kZoom100)) {
    state.SkipWithError("start-up failed");
    return;
  }
  QWidget* viewport = Viewport();
  QWidget* window = viewport->window();
  std::int64_t lastRefresh = 0;
  for (int i = 0; i < 3 && (viewport->width() < 1920 || viewport->height() < 1080); ++i) {
    window->resize(window->width() + 1920 - viewport->width(), window->height() + 1080 - viewport->height());
    RunQueued(lastRefresh);
  }
  // Each layer half covered by a translucent colour of its own, in both documents.
  const auto paint = [] {
    while (CurrentDocument().layers.size() < 5) AddLayer();
    std::uint32_t shade = 40;
    for (Layer& layer : CurrentDocument().layers) {
      Image& pixels = layer.pixels;
      for (int y = 0; y < pixels.height; ++y) {
        for (int x = (y / 64) % 2 == 0 ? 0 : 1000; x < pixels.width && x < ((y / 64) % 2 == 0 ? 1000 : 2000); ++x) {
          pixels.Row(y)[x] = RGBA(shade, 255 - shade, shade / 2, 160);
        }
      }
      shade += 40;
    }
    MarkCanvasAll();
    RedrawCanvas();
  };
  paint();
  AddShownDocument();
  paint();
  ShowCurrentDocument();
  Pump();
  QWidget* canvas = nullptr;
  for (auto _ : state) {
    CycleDocuments(1);
    canvas = dynamic_cast<qt::QtToolkit&>(Tk()).GadgetWidget(ctl::kCanvas);
    canvas->repaint();  // shown now, not when the loop comes round
    Pump();
  }
  state.counters["view_w"] = viewport->width();
  state.counters["view_h"] = viewport->height();
  StopProgram();
}
BENCHMARK(BM_DocumentSwitch)->Repetitions(5)->Unit(benchmark::kMillisecond);  // the median among the aggregates

// zoom %, layers, random positions.
void PathArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"zoom", "layers", "random"});
  for (int zoom : {50, 100, 400}) {
    for (int layers : {1, 5}) {
      for (int random : {0, 1}) b->Args({zoom, layers, random});
    }
  }
  b->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_BareDab)->Apply(PathArgs);
BENCHMARK(BM_ScreenPath)->Apply(PathArgs);
BENCHMARK(BM_ScreenPathMouse1000Hz)->Apply(PathArgs);
BENCHMARK(BM_ScreenPathEveryMoveShown)->Apply(PathArgs);

}  // namespace
}  // namespace colvaro
