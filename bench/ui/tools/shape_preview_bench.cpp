// The preview of a shape or a line while it is dragged, through the real Qt
// widgets (offscreen) as the screen path's bench measures a stroke: a pointer
// move injected at the window, the toolkit's queue, the dispatcher, the tool,
// its preview over the canvas and the repaint, on the start-up document
// (2000 x 2000) with 5 layers, at 50 %, 100 % and 400 %. Compare it with
// BM_BareDab (one brush dab) and BM_ScreenPath in the same run:
//   colvaro_bench --benchmark_filter='BM_(ShapePreview|BareDab|ScreenPath)/.*layers:5/random:0$|BM_ShapePreview'
#include <benchmark/benchmark.h>

#include <QScrollArea>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <filesystem>
#include <memory>

#include "../qt_program.h"
#include "app/global_state.h"
#include "app/numbers.h"
#include "document/layers.h"
#include "document/workspace.h"
#include "platform/clock.h"
#include "platform/qt/qt_toolkit.h"
#include "platform/random.h"
#include "shell/startup.h"
#include "ui/canvas_frames.h"
#include "ui/command_table.h"
#include "ui/dispatch.h"
#include "ui/readouts.h"
#include "ui/tools/tool_controller.h"
#include "ui/view_control.h"
#include "ui/view_zoom.h"

namespace colvaro {
namespace {

namespace fs = std::filesystem;

QWidget* Viewport() {
  auto* area = qobject_cast<QScrollArea*>(dynamic_cast<qt::QtToolkit&>(Tk()).GadgetWidget(ctl::kCanvasArea));
  return area ? area->viewport() : nullptr;
}

QPoint InWindow(QWidget* w, QPoint p) { return w->mapTo(w->window(), p); }

// What the main loop does with the events waiting, and the repaint.
void RunQueued() {
  bench::Pump();
  for (Event e = Tk().PollEvent(); e.kind != EventKind::kNone; e = Tk().PollEvent()) {
    HandleEvent(e);
    ShowCanvasWhenDue();
  }
  bench::Pump();
}

// The drag's end: across and down the view and back, so that the shape grows
// and shrinks between a small one and one the size of the view.
QPoint DragEnd(const QWidget* viewport, long i) {
  const int w = viewport->width() - 80, h = viewport->height() - 80;
  const int t = static_cast<int>((i * 6) % (2 * w)), u = static_cast<int>((i * 4) % (2 * h));
  return {60 + (t < w ? t : 2 * w - t), 60 + (u < h ? u : 2 * h - u)};
}

int frameClock = 0;
std::uint32_t FrameClock() { return static_cast<std::uint32_t>(frameClock); }

// tool (its Tools entry), zoom %.
void BM_ShapePreview(benchmark::State& state) {
  bench::App();
  fs::current_path(bench::WorkFolder());
  FreeAllImages();
  InstallToolkit(std::make_unique<qt::QtToolkit>());
  Tk().SetModalResponder([](const ModalRequest&) { return ModalAnswer{true, "", -1}; });
  if (!StartUp()) {
    state.SkipWithError("start-up failed");
    return;
  }
  for (int i = 1; i < 5; ++i) AddLayer();
  RandomSeed(1);
  bench::Pump();
  ZoomAbout(ZoomStepOfPercent(static_cast<int>(state.range(1))), {0, 0});
  CenterView();
  bench::Pump();
  // The frames' clock as a 250 moves a second mouse gives it.
  frameClock = 0;
  SetFrameClock(FrameClock);
  RunCommand(static_cast<MenuItemNumber>(state.range(0)));
  QWidget* viewport = Viewport();
  QWindow* window = viewport->window()->windowHandle();
  const QPoint start(60, 60);
  QTest::mouseMove(window, InWindow(viewport, start));
  QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, InWindow(viewport, start));
  RunQueued();
  long i = 0;
  for (; i < 30; ++i) {  // warm up
    frameClock += 4;
    QTest::mouseMove(window, InWindow(viewport, DragEnd(viewport, i)));
    RunQueued();
  }
  if (!tools::ToolDragging()) state.SkipWithError("the tool took no drag");
  for (auto _ : state) {
    frameClock += 4;
    QTest::mouseMove(window, InWindow(viewport, DragEnd(viewport, i++)));
    RunQueued();
  }
  state.counters["doc_w"] = CurrentDocument().width;
  state.counters["doc_h"] = CurrentDocument().height;
  state.counters["layers"] = static_cast<double>(CurrentDocument().layers.size());
  // Esc: the shape is not laid.
  QTest::keyClick(window, Qt::Key_Escape);
  RunQueued();
  QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, InWindow(viewport, start));
  RunQueued();
  SetFrameClock(nullptr);
  InstallToolkit(nullptr);
  bench::Pump();
  FreeAllImages();
  ResetGlobalState();
}

void PreviewArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"tool", "zoom"});
  for (MenuItemNumber tool :
       {tools::kCommandBox, tools::kCommandCircle, tools::kCommandThickLine, tools::kCommandSimpleLine}) {
    for (int zoom : {50, 100, 400}) b->Args({tool, zoom});
  }
  b->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_ShapePreview)->Apply(PreviewArgs);

}  // namespace
}  // namespace colvaro
