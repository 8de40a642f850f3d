// One pointer move while painting, from the toolkit's event to the dab on the
// layer and the changed rectangle handed to the canvas; and the main loop fed
// by a pointer that moves in real time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <deque>
#include <memory>
#include <thread>

#include "app/global_state.h"
#include "app/numbers.h"
#include "document/canvas.h"
#include "document/layers.h"
#include "document/workspace.h"
#include "paint/brush.h"
#include "paint/dab.h"
#include "platform/clock.h"
#include "platform/image.h"
#include "platform/random.h"
#include "platform/toolkit.h"
#include "shell/main_loop.h"
#include "shell/startup.h"
#include "ui/brush_preview.h"
#include "ui/canvas_frames.h"
#include "ui/colour_swatches.h"
#include "ui/dispatch.h"
#include "ui/document_view.h"
#include "ui/layer_thumbnails.h"
#include "ui/layout.h"
#include "ui/stroke_input.h"

namespace colvaro {
namespace {

// The do-nothing toolkit with a pointer, a canvas area at the place the layout
// gives it, and the changed rectangles counted.
class BenchToolkit : public Toolkit {
 public:
  int mouseX = 0, mouseY = 0;
  long repaints = 0;
  long repaintedPixels = 0;
  int WindowMouseX(WindowNumber) override { return mouseX; }
  int WindowMouseY(WindowNumber) override { return mouseY; }
  bool IsGadget(ControlNumber n) override { return n == ctl::kCanvasArea; }
  int GadgetInnerWindowX(ControlNumber) override { return 160; }
  int GadgetInnerWindowY(ControlNumber) override { return 30; }
  int GadgetWidth(ControlNumber) override { return 1580; }
  int GadgetHeight(ControlNumber) override { return 944; }
  int GetGadgetAttribute(ControlNumber, Attribute a) override {
    return a == Attribute::kInnerWidth || a == Attribute::kInnerHeight ? 2040 : 0;
  }
  void CanvasChanged(ControlNumber, const Rect& r) override {
    ++repaints;
    repaintedPixels += static_cast<long>(r.w) * r.h;
  }
};

// A soft round brush, the kind the shipped folder holds.
void MakeBrush() {
  Image brush;
  MakeImage(brush, 64, 64, 32);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const double d = std::hypot(x - 31.5, y - 31.5) / 32.0;
      const int a = d >= 1.0 ? 0 : static_cast<int>(255 * (1.0 - d));
      brush.pixels[y * 64 + x] = RGBA(255, 255, 255, static_cast<std::uint32_t>(a));
    }
  }
  PutImage(img::kBrushSource, brush);
  ResizeImage(img::kBrushSource, G().previewSize, G().previewSize);
}

// The program's state after start-up with the default settings, `layers` layers
// (and the brush size and spacing given).
BenchToolkit* SetUpPainting(int layers, std::unique_ptr<Toolkit> toolkit, int brushSize = 300, int space = 0) {
  auto* tk = static_cast<BenchToolkit*>(toolkit.get());
  InstallToolkit(std::move(toolkit));
  FreeAllImages();
  ResetGlobalState();
  RandomSeed(1);
  MakeBrush();
  SetBrushSource(G().brush, GetImage(img::kBrushSource));  // as start-up leaves the session's engine
  G().brush.prepared = G().brush.source;
  MakeImage(G().brush.dab, 32, 32, 32);
  CreateImage(img::kBrushPreview, 50, 50, 32);
  CreateImage(img::kBackSwatch, 30, 30, 24);
  CreateImage(img::kFrontSwatch, 30, 30, 24);
  CreateImage(img::kActiveRow, 350, 25, 24);
  CreateImage(img::kOtherRow, 350, 25, 24);
  // The settings of the shipped options.ini: the brush tool, size 300, opaque,
  // mixing on at 15 %, viscosity 100.
  GlobalState& g = G();
  g.tool = Tool::kBrush;
  g.brushSize = static_cast<std::uint16_t>(brushSize);
  g.brushSpace = static_cast<std::int16_t>(space);
  g.brushAlpha = 255;
  g.mixEnabled = 1;
  g.mixRate = 15;
  g.mixFactor = 0.15f;
  g.viscosity = 100;
  g.colorFG = RGB(180, 40, 60);
  ResetCanvasSurface(CurrentDocument().width, CurrentDocument().height);
  BuildMainWindow();
  InstallDocumentView();  // as start-up does: the panel follows the layers
  UpdateColorPreviews();
  UpdateBrushPreview();
  for (int i = 0; i < layers; ++i) AddLayer();
  PrepareSessionBrush();
  // Press on the canvas.
  tk->mouseX = 700;
  tk->mouseY = 500;
  Event press;
  press.kind = EventKind::kLeftButtonDown;
  press.window = win::kMain;
  HandleEvent(press);
  return tk;
}

// The pointer's path: a wide zigzag over the document.
void PointAt(long i, int& wx, int& wy) {
  const int t = static_cast<int>(i % 1600);
  wx = 300 + (t < 800 ? t : 1600 - t);
  wy = 200 + static_cast<int>((i / 7) % 600);
}

// One move as the Qt toolkit delivers it: the raw message, then the canvas
// control's own move event.
void Move(BenchToolkit* tk, int wx, int wy) {
  tk->mouseX = wx;
  tk->mouseY = wy;
  Event raw;
  raw.kind = EventKind::kMouseMove;
  raw.window = win::kMain;
  HandleEvent(raw);
  Event canvas;
  canvas.kind = EventKind::kGadget;
  canvas.window = win::kMain;
  canvas.source = ctl::kCanvas;
  canvas.type = kEventCanvasMouseMove;
  canvas.canvasX = wx - 160 - G().canvasMargin / 2;
  canvas.canvasY = wy - 30 - G().canvasMargin / 2;
  HandleEvent(canvas);
}

void BM_PointerMoveWhilePainting(benchmark::State& state) {
  BenchToolkit* tk = SetUpPainting(static_cast<int>(state.range(0)), std::make_unique<BenchToolkit>());
  G().randomRotation = static_cast<std::int8_t>(state.range(1));
  long i = 0;
  int wx = 0, wy = 0;
  PointAt(i, wx, wy);
  Move(tk, wx, wy);  // the first canvas move puts the pointer in the document
  tk->repaints = 0;
  tk->repaintedPixels = 0;
  for (auto _ : state) {
    PointAt(++i, wx, wy);
    Move(tk, wx, wy);
  }
  state.counters["repaints/move"] = static_cast<double>(tk->repaints) / static_cast<double>(i);
  state.counters["repainted px/move"] = static_cast<double>(tk->repaintedPixels) / static_cast<double>(i);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  RemoveDocumentView();
  InstallToolkit(nullptr);
  FreeAllImages();
}
// Layers, random rotation (the default is on).
BENCHMARK(BM_PointerMoveWhilePainting)
    ->ArgNames({"layers", "rotation"})
    ->Args({1, 1})
    ->Args({5, 1})
    ->Args({5, 0})
    ->Unit(benchmark::kMicrosecond);

// The same moves with a frame shown after each (the most thumbnail updates a
// stroke can ask for), the row thumbnails following the strokes or not, the
// rows there to be drawn again.
class RowsToolkit : public BenchToolkit {
 public:
  bool IsGadget(ControlNumber n) override { return n == ctl::kCanvasArea || (n > 500 && n < 760); }
};

void BM_PointerMoveWithRowThumbnails(benchmark::State& state) {
  SetThumbnailsFollowStrokes(state.range(1) != 0);
  BenchToolkit* tk = SetUpPainting(static_cast<int>(state.range(0)), std::make_unique<RowsToolkit>());
  long i = 0;
  int wx = 0, wy = 0;
  PointAt(i, wx, wy);
  Move(tk, wx, wy);
  for (auto _ : state) {
    PointAt(++i, wx, wy);
    Move(tk, wx, wy);
    ShowCanvas();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  SetThumbnailsFollowStrokes(true);
  RemoveDocumentView();
  InstallToolkit(nullptr);
  FreeAllImages();
}
// Layers, thumbnails following (1) or not (0), one run.
BENCHMARK(BM_PointerMoveWithRowThumbnails)
    ->ArgNames({"layers", "thumbnails"})
    ->Args({5, 0})
    ->Args({5, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

// A pointer device that produces one move every `period` microseconds in real
// time: WaitEvent blocks until the next move is due (as a real toolkit's wait
// does) and hands out the oldest move not taken yet. The backlog is how many
// moves were due but still waiting when one was taken.
class RealTimeToolkit : public BenchToolkit {
 public:
  RealTimeToolkit(long moves, long periodMicros) : moves_(moves), period_(periodMicros) {}
  long maxBacklog = 0;
  double lagMillis = 0;  // how late the last move was handled
  // A move is waiting when its time has come (or the canvas move behind a raw one).
  bool EventPending() override {
    if (!pending_.empty() || taken_ == 0 || taken_ >= moves_) return true;
    return std::chrono::steady_clock::now() >= start_ + std::chrono::microseconds(period_ * taken_);
  }
  // The main loop polls while a document has unsaved changes (its recovery
  // clock runs): a poll takes a move whose time has come.
  Event PollEvent() override { return EventPending() ? WaitEvent() : Event{}; }
  Event WaitEvent() override {
    using Clock = std::chrono::steady_clock;
    if (!pending_.empty()) {
      const Event e = pending_.front();
      pending_.pop_front();
      return e;
    }
    if (taken_ == 0) start_ = Clock::now();
    if (taken_ >= moves_) {
      Event quit;
      quit.kind = EventKind::kMenu;
      quit.window = win::kMain;
      quit.source = 23;
      return quit;
    }
    const auto due = start_ + std::chrono::microseconds(period_ * taken_);
    auto now = Clock::now();
    if (now < due) {
      std::this_thread::sleep_until(due);
      now = Clock::now();
    }
    const long produced = std::min(moves_, static_cast<long>((now - start_) / std::chrono::microseconds(period_)) + 1);
    maxBacklog = std::max(maxBacklog, produced - taken_ - 1);
    lagMillis = std::chrono::duration<double, std::milli>(now - due).count();
    int wx = 0, wy = 0;
    PointAt(taken_, wx, wy);
    mouseX = wx;
    mouseY = wy;
    ++taken_;
    // The canvas control's own move follows the raw message.
    Event canvas;
    canvas.kind = EventKind::kGadget;
    canvas.window = win::kMain;
    canvas.source = ctl::kCanvas;
    canvas.type = kEventCanvasMouseMove;
    canvas.canvasX = wx - 160 - G().canvasMargin / 2;
    canvas.canvasY = wy - 30 - G().canvasMargin / 2;
    pending_.push_back(canvas);
    Event raw;
    raw.kind = EventKind::kMouseMove;
    raw.window = win::kMain;
    return raw;
  }

 private:
  long moves_;
  long period_;
  long taken_ = 0;
  std::deque<Event> pending_;
  std::chrono::steady_clock::time_point start_;
};

void BM_MainLoopRealTimeStroke(benchmark::State& state) {
  const long moves = state.range(0);
  const long period = state.range(1);
  const int size = state.range(2) > 0 ? static_cast<int>(state.range(2)) : 300;
  const int space = static_cast<int>(state.range(3));
  for (auto _ : state) {
    auto owned = std::make_unique<RealTimeToolkit>(moves, period);
    RealTimeToolkit* tk = owned.get();
    SetUpPainting(5, std::move(owned), size, space);
    // The quit question at the end of the stroke is answered yes.
    Tk().SetModalResponder([](const ModalRequest&) { return ModalAnswer{true, "", -1}; });
    G().mouseInDocument = 1;
    RunMainLoop();
    state.counters["max backlog"] = static_cast<double>(tk->maxBacklog);
    state.counters["last lag ms"] = tk->lagMillis;
    RemoveDocumentView();
    InstallToolkit(nullptr);
    FreeAllImages();
  }
}
// 10 000 moves at 125, 250 and 1000 moves per second (period in microseconds).
// And 1000 moves per second with dabs every 5 % of a 100-pixel brush along the path.
BENCHMARK(BM_MainLoopRealTimeStroke)
    ->ArgNames({"moves", "period_us", "size", "space"})
    ->Args({10000, 8000, 300, 0})
    ->Args({10000, 4000, 300, 0})
    ->Args({10000, 1000, 300, 0})
    ->Args({10000, 1000, 100, 5})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace colvaro
