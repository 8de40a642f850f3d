// The Move tool and Transform through the real Qt widgets (offscreen), on the
// 2000 x 2000 document the program starts with, 5 painted layers:
// - a drag of a 1000 x 1000 selection by the Move tool, and of the corner of
//   Transform's handles on it (its live preview followed): the main thread's
//   time per pointer move, the moves 4 ms apart as a 250 moves a second
//   mouse sends them, the canvas shown once a frame as the program shows it;
// - Transform's apply of the whole active layer scaled by 0.73 and turned by
//   17 degrees: the main thread's longest slice (laying the worker's result,
//   one undo step, the canvas shown) and the whole apply from Return to the
//   result laid, on all the cores, on 4 and on 1.
#include <benchmark/benchmark.h>

#include <QScrollArea>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <filesystem>
#include <memory>
#include <numbers>

#include "app/global_state.h"
#include "app/numbers.h"
#include "document/canvas.h"
#include "document/history.h"
#include "document/layers.h"
#include "document/selection.h"
#include "document/selection_steps.h"
#include "document/transform_job.h"
#include "document/workspace.h"
#include "platform/clock.h"
#include "platform/qt/qt_toolkit.h"
#include "qt_program.h"
#include "shell/startup.h"
#include "ui/canvas_frames.h"
#include "ui/canvas_view.h"
#include "ui/dispatch.h"
#include "ui/tools/move_tool.h"
#include "ui/tools/tool_controller.h"
#include "ui/tools/transform_tool.h"
#include "ui/view_control.h"
#include "ui/view_zoom.h"

namespace colvaro {
namespace {

namespace fs = std::filesystem;

using bench::App;
using bench::Pump;
using bench::WorkFolder;

// The program started with 5 layers, each painted all over with a
// translucent pattern of its own, at 50 %.
bool StartProgram() {
  App();
  fs::current_path(WorkFolder());
  FreeAllImages();
  InstallToolkit(std::make_unique<qt::QtToolkit>());
  Tk().SetModalResponder([](const ModalRequest&) { return ModalAnswer{true, "", -1}; });
  if (!StartUp()) return false;
  while (CurrentDocument().layers.size() < 5) AddLayer();
  std::uint32_t shade = 30;
  for (Layer& layer : CurrentDocument().layers) {
    Image& pixels = layer.pixels;
    for (int y = 0; y < pixels.height; ++y) {
      for (int x = 0; x < pixels.width; ++x) pixels.Row(y)[x] = RGBA((x + shade) & 255, (y ^ shade) & 255, shade, 200);
    }
    shade += 45;
  }
  MarkCanvasAll();
  RedrawCanvas();
  Pump();
  ZoomAbout(ZoomStepOfPercent(50), {0, 0});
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

void RunQueued() {
  Pump();
  for (Event e = Tk().PollEvent(); e.kind != EventKind::kNone; e = Tk().PollEvent()) {
    HandleEvent(e);
    ShowCanvasWhenDue();
  }
  Pump();  // the repaint
}

std::uint32_t modelNow = 0;
std::uint32_t ModelClock() { return modelNow; }

// A drag from document point (x, y) with the moves 4 ms apart, each handled
// as the main loop handles it and the canvas repainted when a frame is due;
// `dropped`: the undo steps the release made.
void DragFrom(benchmark::State& state, double x, double y) {
  Document& doc = CurrentDocument();
  SetFrameClock(ModelClock);
  auto* area = qobject_cast<QScrollArea*>(dynamic_cast<qt::QtToolkit&>(Tk()).GadgetWidget(ctl::kCanvasArea));
  QWidget* viewport = area->viewport();
  QWindow* window = viewport->window()->windowHandle();
  const ViewPoint p = ProgramView().DocumentToViewport({x, y});
  const QPoint start(static_cast<int>(p.x), static_cast<int>(p.y));
  const auto at = [&](QPoint q) { return viewport->mapTo(viewport->window(), q); };
  QTest::mouseMove(window, at(start));
  QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at(start));
  RunQueued();
  long i = 0;
  for (auto _ : state) {
    modelNow += 4;
    ++i;
    const int t = static_cast<int>(i % 200);
    QTest::mouseMove(window, at(start + QPoint(t < 100 ? t : 200 - t, (i / 7) % 40)));
    RunQueued();
  }
  const std::size_t steps = UndoCount(doc);
  QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at(start + QPoint(3, 3)));
  RunQueued();
  state.counters["dropped"] = static_cast<double>(UndoCount(doc) - steps);
  SetFrameClock(nullptr);
}

// The Move tool's drag of the selected 1000 x 1000 pixels.
void BM_MoveDragOf1000Selection(benchmark::State& state) {
  if (!StartProgram()) {
    state.SkipWithError("start-up failed");
    return;
  }
  Document& doc = CurrentDocument();
  SetSelection(doc, RectangleSelection(doc.width, doc.height, 500, 500, 1500, 1500));
  tools::RunToolCommand(tools::kCommandMove);
  DragFrom(state, 1000, 1000);
  StopProgram();
}
BENCHMARK(BM_MoveDragOf1000Selection)->Unit(benchmark::kMillisecond);

// Transform's bottom-right corner of the selected 1000 x 1000 pixels dragged:
// each move scales the pending map and lays its live preview.
void BM_TransformCornerDragOf1000Selection(benchmark::State& state) {
  if (!StartProgram()) {
    state.SkipWithError("start-up failed");
    return;
  }
  Document& doc = CurrentDocument();
  SetSelection(doc, RectangleSelection(doc.width, doc.height, 500, 500, 1500, 1500));
  if (!tools::BeginTransform()) {
    state.SkipWithError("no transform");
    return;
  }
  DragFrom(state, 1500, 1500);
  tools::CancelTool();
  StopProgram();
}
BENCHMARK(BM_TransformCornerDragOf1000Selection)->Unit(benchmark::kMillisecond);

Affine ScaleAndTurn(const TransformSource& s) {
  const double cx = s.bounds.x + s.bounds.w / 2.0, cy = s.bounds.y + s.bounds.h / 2.0;
  return Then(PlacedAsTaken(s), Then(Scaling(0.73, 0.73, cx, cy), Rotation(17.0 * std::numbers::pi / 180.0, cx, cy)));
}

// The main thread's part once the worker is done: the live preview left, the
// result laid as one step and shown (undone between the rounds, outside the time).
void BM_TransformApplyMainThreadSlice(benchmark::State& state) {
  if (!StartProgram()) {
    state.SkipWithError("start-up failed");
    return;
  }
  Document& doc = CurrentDocument();
  const std::optional<TransformSource> source = TakeTransformSource(doc, doc.activeLayer);
  const Affine t = ScaleAndTurn(*source);
  const TransformResult result = ResampleTransform(*source, t);
  const Image preview = *doc.PixelsOf(source->layer);  // what the live preview shows in stead of the layer
  for (auto _ : state) {
    state.PauseTiming();
    ShowLayerAs(doc, source->layer, &preview);
    RedrawCanvas();
    state.ResumeTiming();
    ShowLayerAs(doc, 0, nullptr);
    tools::LayTransformResult(doc, *source, result);
    Pump();
    state.PauseTiming();
    UndoStep(doc);
    MarkCanvasAll();
    RedrawCanvas();
    Pump();
    state.ResumeTiming();
  }
  StopProgram();
}
BENCHMARK(BM_TransformApplyMainThreadSlice)->Unit(benchmark::kMillisecond);

// The whole apply: taken, resampled on the worker on `threads` cores (0: all)
// while the main thread waits, laid and shown.
void BM_TransformApplyWhole(benchmark::State& state) {
  if (!StartProgram()) {
    state.SkipWithError("start-up failed");
    return;
  }
  Document& doc = CurrentDocument();
  const int threads = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::optional<TransformSource> source = TakeTransformSource(doc, doc.activeLayer);
    const Affine t = ScaleAndTurn(*source);
    TransformJob job(*source, t, threads, nullptr);
    const TransformResult result = job.Take();
    tools::LayTransformResult(doc, *source, result);
    Pump();
    state.PauseTiming();
    UndoStep(doc);
    MarkCanvasAll();
    RedrawCanvas();
    Pump();
    state.ResumeTiming();
  }
  StopProgram();
}
BENCHMARK(BM_TransformApplyWhole)->ArgName("threads")->Arg(0)->Arg(4)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace colvaro
