// The Brush tab of the real program's window on the Qt widgets (offscreen)
// with a folder of 100 brushes: its first opening (the thumbnails made from
// their files), a later one (from the thumbnails kept), and its list scrolled
// from top to bottom a step at a time, each step painted.
#include <benchmark/benchmark.h>

#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <string>

#include "app/global_state.h"
#include "app/numbers.h"
#include "brush_folder.h"
#include "platform/qt/qt_toolkit.h"
#include "platform/toolkit.h"
#include "qt_program.h"
#include "shell/startup.h"
#include "ui/brush_tab.h"

namespace colvaro {
namespace {

namespace fs = std::filesystem;

constexpr int kBrushTab = 0;
constexpr int kPresetTab = 1;

bool StartProgram() {
  bench::App();
  fs::current_path(bench::WorkFolder());
  FreeAllImages();
  InstallToolkit(std::make_unique<qt::QtToolkit>());
  Tk().SetModalResponder([](const ModalRequest&) { return ModalAnswer{true, "", -1}; });
  if (!StartUp()) return false;
  bench::Pump();
  return true;
}

void StopProgram() {
  InstallToolkit(nullptr);
  bench::Pump();
  FreeAllImages();
  ResetGlobalState();
}

QWidget* Widget(ControlNumber n) { return dynamic_cast<qt::QtToolkit&>(Tk()).GadgetWidget(n); }

// The brush panel shown at `tab` and painted now, not when the loop comes round.
void ShowTab(int tab) {
  Tk().SetGadgetState(ctl::kBrushPanel, tab);
  bench::Pump();
  Widget(ctl::kBrushPanel)->repaint();
}

// The thumbnails the painter sees: the list's widgets shown in a visible tab
// (0 if the tab is hidden), for the figures to show that the painting was real.
int ShownThumbnails() {
  auto* area = qobject_cast<QScrollArea*>(Widget(ctl::kBrushArea));
  if (area == nullptr || !area->isVisible()) return 0;
  int shown = 0;
  for (const QWidget* w : area->widget()->findChildren<QWidget*>()) shown += w->isVisible() ? 1 : 0;
  return shown;
}

struct Program {
  bench::TempFolder folder;
  bool started = false;
  Program() {
    bench::WriteBrushes(folder.path, 100);
    started = StartProgram();
  }
  ~Program() { StopProgram(); }
};

// The tab opened from another with the thumbnails made for a folder seen
// for the first time (two names of the same folder in turn: nothing kept).
void BM_BrushTabFirstOpenQt(benchmark::State& state) {
  Program program;
  if (!program.started) {
    state.SkipWithError("start-up failed");
    return;
  }
  const std::string names[2] = {program.folder.path.string(),
                                (program.folder.path / ".." / program.folder.path.filename()).string()};
  int i = 0;
  const int made = BrushThumbnailsMade();
  for (auto _ : state) {
    state.PauseTiming();
    ShowTab(kPresetTab);
    state.ResumeTiming();
    G().brushDirectory = names[i++ % 2];
    BuildBrushThumbnails();
    ShowTab(kBrushTab);
  }
  state.counters["shown"] = ShownThumbnails();
  state.counters["made_per_open"] =
      static_cast<double>(BrushThumbnailsMade() - made) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BrushTabFirstOpenQt)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

// The tab opened again: the panel brought up to date from the thumbnails kept.
void BM_BrushTabOpenAgainQt(benchmark::State& state) {
  Program program;
  if (!program.started) {
    state.SkipWithError("start-up failed");
    return;
  }
  G().brushDirectory = program.folder.path.string();
  BuildBrushThumbnails();
  ShowTab(kBrushTab);
  const int made = BrushThumbnailsMade();
  for (auto _ : state) {
    state.PauseTiming();
    ShowTab(kPresetTab);
    state.ResumeTiming();
    BuildBrushThumbnails();
    ShowTab(kBrushTab);
  }
  state.counters["shown"] = ShownThumbnails();
  state.counters["made_again"] = BrushThumbnailsMade() - made;
}
BENCHMARK(BM_BrushTabOpenAgainQt)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

// The list scrolled from top to bottom by the bar's step (an arrow's click),
// the visible thumbnails painted at each step.
void BM_BrushTabScrollQt(benchmark::State& state) {
  Program program;
  if (!program.started) {
    state.SkipWithError("start-up failed");
    return;
  }
  G().brushDirectory = program.folder.path.string();
  BuildBrushThumbnails();
  ShowTab(kBrushTab);
  auto* area = qobject_cast<QScrollArea*>(Widget(ctl::kBrushArea));
  const int step = area->verticalScrollBar()->singleStep();
  const int bottom = area->verticalScrollBar()->maximum();
  int steps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Tk().SetGadgetAttribute(ctl::kBrushArea, Attribute::kScrollY, 0);
    area->viewport()->repaint();
    state.ResumeTiming();
    steps = 0;
    for (int y = step; y < bottom + step; y += step, ++steps) {
      Tk().SetGadgetAttribute(ctl::kBrushArea, Attribute::kScrollY, y);
      bench::Pump();
      area->viewport()->repaint();
    }
  }
  state.counters["steps"] = steps;
  state.counters["view_h"] = area->viewport()->height();
  state.counters["list_h"] = Tk().GetGadgetAttribute(ctl::kBrushArea, Attribute::kInnerHeight);
}
BENCHMARK(BM_BrushTabScrollQt)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace colvaro
