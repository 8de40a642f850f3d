// The cost of one paint dab and one eraser dab with the start-up settings
// (brush 300, random turn, mixing on so the brush is prepared after every
// stamp, a 2000 x 2000 document), with 1, 3 and 5 visible layers, the active
// one on top or at the bottom, along a stroke or at random places: the whole
// dab, fast and straightforward, and each of its steps.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>

#include "app/global_state.h"
#include "app/numbers.h"
#include "dab_fixture.h"
#include "document/canvas.h"
#include "document/canvas_reference.h"
#include "document/workspace.h"
#include "paint/brush.h"
#include "paint/brush_reference.h"
#include "paint/dab.h"
#include "paint/dab_reference.h"
#include "paint/dab_spacing.h"
#include "paint/eraser.h"
#include "paint/mirror_stamp.h"
#include "paint/rotate.h"
#include "paint/rotate_reference.h"
#include "paint/stamp.h"
#include "platform/blend_alpha.h"
#include "platform/blend_alpha_reference.h"
#include "platform/image_load.h"
#include "platform/random.h"
#include "support/layer_places.h"
#include "ui/stroke_input.h"
#include "ui/tools/symmetry.h"

namespace colvaro {
namespace {

using bench::DabAt;
using bench::Pointer;

// A fresh document of `layers` layers, the one at `activeIndex` (from the
// bottom) active; every layer, the active one too, half covered with
// translucent paint, so that the composite has work and an eraser has paint
// to take away.
void SetUpDocument(int layers, int activeIndex = -1) {
  FreeAllImages();
  ResetGlobalState();
  MakeLayers(layers);
  for (int n = 1; n <= layers; ++n) {
    Image& image = *LayerImage(500 + n);
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const bool painted = (x / 100 + y / 100 + n) % 2 == 0;
        image.Row(y)[x] = painted ? RGBA(20 * n, 200 - 30 * n, 90, 160) : 0;
      }
    }
  }
  SetActivePlace(501 + (activeIndex < 0 ? layers - 1 : activeIndex));
  bench::SetUpPainting();
}

// The same step the straightforward way.
void DabReferenceAt(std::int32_t x, std::int32_t y) {
  const PaintSurface target{*LayerImage(ActivePlace()), nullptr, &PointerColourSampler()};
  const DabSpec spec{{static_cast<float>(x), static_cast<float>(y)}};
  if (G().tool == Tool::kBrush) {
    PaintDabReference(G().brush, target, CurrentStrokeSettings(), spec);
  } else {
    EraseDabReference(G().brush, target, CurrentStrokeSettings(), spec);
  }
  ComposeReference(CanvasSurface());  // the straightforward way shows the whole canvas anew
  MarkCanvasAll();
}

// Arguments: layers; the active layer on top (0) or at the bottom (1); dabs
// along a stroke (0) or at random places (1). The warm-up paints a while with
// the brush whatever the tool measured, so that the stamps (and the erasers)
// meet paint of their own.
template <void (*Dab)(std::int32_t, std::int32_t)>
void BM_Dab(benchmark::State& state, std::uint8_t tool) {
  const int layers = static_cast<int>(state.range(0));
  SetUpDocument(layers, state.range(1) == 1 ? 0 : layers - 1);
  Pointer pointer;
  pointer.random = state.range(2) == 1;
  int x = 0, y = 0;
  for (int i = 0; i < 50; ++i) {
    pointer.Next(x, y);
    TickViscosity(G().brush, G().viscosity);
    DabAt(x, y);
  }
  G().tool = static_cast<Tool>(tool);
  for (auto _ : state) {
    pointer.Next(x, y);
    TickViscosity(G().brush, G().viscosity);
    Dab(x, y);
  }
  state.SetLabel(std::to_string(layers) + " layers, active " + (state.range(1) == 1 ? "at the bottom" : "on top") +
                 (pointer.random ? ", random places" : ", along a stroke"));
}

// The stacks every dab benchmark runs on.
void DabStacks(benchmark::internal::Benchmark* b) {
  b->ArgNames({"layers", "bottom", "random"});
  for (int layers : {1, 3, 5}) b->Args({layers, 0, 0});
  b->Args({5, 1, 0});
  b->Args({5, 0, 1});
  b->Args({5, 1, 1});
}

void BM_PaintDab(benchmark::State& state) { BM_Dab<DabAt>(state, 1); }

// The same with symmetry's vertical axis on: each move lays the dab and its
// mirror image (to compare with BM_PaintDab: at most 2.2 times its cost).
void BM_PaintDabMirrored(benchmark::State& state) {
  tools::SetSymmetryAxes(mirror::kVertical);
  BM_Dab<DabAt>(state, 1);
  tools::SetSymmetryAxes(0);
}

// The same with the shipped default brush (brush 4, scaled to 50 x 50 as at
// start-up), when the run starts in the source tree.
void BM_PaintDabShippedBrush(benchmark::State& state) {
  SetUpDocument(static_cast<int>(state.range(0)));
  if (!LoadImageFile(img::kBrushSource, "data/brush/quillmor/brush4.png")) {
    state.SkipWithError("data/brush/quillmor/brush4.png not found (run from the source tree)");
    return;
  }
  ResizeImage(img::kBrushSource, 50, 50);
  PrepareSessionBrush();
  Pointer pointer;
  int x = 0, y = 0;
  for (int i = 0; i < 50; ++i) {
    pointer.Next(x, y);
    TickViscosity(G().brush, G().viscosity);
    DabAt(x, y);
  }
  for (auto _ : state) {
    pointer.Next(x, y);
    TickViscosity(G().brush, G().viscosity);
    DabAt(x, y);
  }
}
void BM_PaintDabStraightforward(benchmark::State& state) { BM_Dab<DabReferenceAt>(state, 1); }
// With random size on (30 % to 100 % of the brush size).
void BM_PaintDabRandomSize(benchmark::State& state) {
  SetUpDocument(static_cast<int>(state.range(0)));
  G().fixedSize = 0;
  Pointer pointer;
  int x = 0, y = 0;
  for (auto _ : state) {
    pointer.Next(x, y);
    TickViscosity(G().brush, G().viscosity);
    DabAt(x, y);
  }
}
void BM_EraseDabCircle(benchmark::State& state) { BM_Dab<DabAt>(state, 0); }
void BM_EraseDabCircleStraightforward(benchmark::State& state) { BM_Dab<DabReferenceAt>(state, 0); }
void BM_EraseDabBrush(benchmark::State& state) { BM_Dab<DabAt>(state, 2); }
void BM_EraseDabBrushStraightforward(benchmark::State& state) { BM_Dab<DabReferenceAt>(state, 2); }

BENCHMARK(BM_PaintDab)->Apply(DabStacks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintDabMirrored)->Apply(DabStacks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintDabRandomSize)->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintDabShippedBrush)->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintDabStraightforward)->Args({1, 0, 0})->Args({5, 1, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EraseDabCircle)->Apply(DabStacks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EraseDabCircleStraightforward)->Args({1, 0, 0})->Args({5, 1, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EraseDabBrush)->Apply(DabStacks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EraseDabBrushStraightforward)->Args({1, 0, 0})->Args({5, 1, 1})->Unit(benchmark::kMicrosecond);

// --- The steps ------------------------------------------------------------------------

// PrepareBrush after a stamp (the shape unchanged, a new colour now and then).
void BM_StepPrepare(benchmark::State& state) {
  SetUpDocument(1);
  int i = 0;
  for (auto _ : state) {
    G().brush.mixedColor = RGB(i++ % 256, 10, 10);
    PrepareSessionBrush();
  }
}
void BM_StepPrepareStraightforward(benchmark::State& state) {
  SetUpDocument(1);
  int i = 0;
  for (auto _ : state) {
    G().brush.mixedColor = RGB(i++ % 256, 10, 10);
    PrepareBrushReference(G().brush, CurrentStrokeSettings());
  }
}
BENCHMARK(BM_StepPrepare)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepPrepareStraightforward)->Unit(benchmark::kMicrosecond);

void BM_StepResize(benchmark::State& state) {
  SetUpDocument(1);
  for (auto _ : state) ResizeBrush(G().brush, CurrentStrokeSettings());
}
void BM_StepResizeStraightforward(benchmark::State& state) {
  SetUpDocument(1);
  for (auto _ : state) ResizeBrushReference(G().brush, CurrentStrokeSettings());
}
BENCHMARK(BM_StepResize)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepResizeStraightforward)->Unit(benchmark::kMicrosecond);

// The turn and the stamp together, as the dab does them (fused), on the
// active layer of a painted document.
void BM_StepRotateAndStamp(benchmark::State& state) {
  SetUpDocument(1);
  ResizeBrush(G().brush, CurrentStrokeSettings());
  Image& layer = *LayerImage(501);
  Rotator rotator;
  int i = 0;
  for (auto _ : state) {
    rotator.Prepare(G().brush.dab, static_cast<float>(i % 361));
    const int x = 200 + (i * 4) % 1500;
    ++i;
    benchmark::DoNotOptimize(StampRotated(layer, rotator, x, 800, 255));
  }
}
BENCHMARK(BM_StepRotateAndStamp)->Unit(benchmark::kMicrosecond);

// The parts of the fused step: the source planes, the turned alphas alone.
void BM_StepRotatePrepare(benchmark::State& state) {
  SetUpDocument(1);
  ResizeBrush(G().brush, CurrentStrokeSettings());
  Rotator rotator;
  for (auto _ : state) benchmark::DoNotOptimize(rotator.Prepare(G().brush.dab, 37.0f));
}
void BM_StepRotateAlphaRows(benchmark::State& state) {
  SetUpDocument(1);
  ResizeBrush(G().brush, CurrentStrokeSettings());
  Rotator rotator;
  rotator.Prepare(G().brush.dab, 37.0f);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(rotator.Side()));
  UseVectorRotation(state.range(0) != 0);
  for (auto _ : state) {
    for (int v = 0; v < rotator.Side(); ++v) {
      const auto [first, last] = rotator.AlphaSpan(v);
      rotator.AlphaRow(v, first, last, row.data());
    }
    benchmark::DoNotOptimize(row.data());
  }
  UseVectorRotation(true);
}
BENCHMARK(BM_StepRotatePrepare)->Unit(benchmark::kMicrosecond);
// The turned alphas at one angle (the access pattern of the source planes).
void BM_StepRotateAlphaRowsAt(benchmark::State& state) {
  SetUpDocument(1);
  ResizeBrush(G().brush, CurrentStrokeSettings());
  Rotator rotator;
  rotator.Prepare(G().brush.dab, static_cast<float>(state.range(0)));
  std::vector<std::uint8_t> row(static_cast<std::size_t>(rotator.Side()));
  std::int64_t samples = 0;
  for (auto _ : state) {
    for (int v = 0; v < rotator.Side(); ++v) {
      const auto [first, last] = rotator.AlphaSpan(v);
      rotator.AlphaRow(v, first, last, row.data());
      samples += std::max(0, last - first);
    }
    benchmark::DoNotOptimize(row.data());
  }
  state.counters["samples"] = benchmark::Counter(static_cast<double>(samples), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StepRotateAlphaRowsAt)->Arg(0)->Arg(10)->Arg(37)->Arg(45)->Arg(90)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepRotateAlphaRows)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_StepRotateStraightforward(benchmark::State& state) {
  SetUpDocument(1);
  ResizeBrush(G().brush, CurrentStrokeSettings());
  int i = 0;
  for (auto _ : state) {
    Image turned;
    RotateImageReference(G().brush.dab, static_cast<float>(i++ % 361), turned);
    benchmark::DoNotOptimize(turned.pixels.data());
  }
}
void BM_StepStampStraightforward(benchmark::State& state) {
  SetUpDocument(1);
  ResizeBrush(G().brush, CurrentStrokeSettings());
  Image turned;
  RotateImage(G().brush.dab, 37.0f, turned);
  Image& layer = *LayerImage(501);
  int i = 0;
  for (auto _ : state) {
    const int x = 200 + (i++ * 4) % 1500;
    benchmark::DoNotOptimize(BlendAlphaImageReference(layer, turned, x, 800, 255));
  }
}
// The stamp alone with the raster's fast kernel, the turned dab made beforehand.
void BM_StepStampFast(benchmark::State& state) {
  SetUpDocument(1);
  ResizeBrush(G().brush, CurrentStrokeSettings());
  Image turned;
  RotateImage(G().brush.dab, 37.0f, turned);
  Image& layer = *LayerImage(501);
  int i = 0;
  for (auto _ : state) {
    const int x = 200 + (i++ * 4) % 1500;
    benchmark::DoNotOptimize(BlendAlphaImage(layer, turned, x, 800, 255));
  }
}
BENCHMARK(BM_StepStampFast)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepRotateStraightforward)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepStampStraightforward)->Unit(benchmark::kMicrosecond);

// The composite after one stamp: its rectangle (a turned 300 brush, about
// 330 x 330 of changed pixels), and the whole canvas by the formula.
void BM_StepRecompose(benchmark::State& state) {
  SetUpDocument(static_cast<int>(state.range(0)));
  int i = 0;
  for (auto _ : state) {
    const int x = 200 + (i++ * 4) % 1500;
    MarkCanvasDirty({x, 800, 330, 330});
    RedrawCanvas();
  }
}
void BM_StepRecomposeStraightforward(benchmark::State& state) {
  SetUpDocument(static_cast<int>(state.range(0)));
  for (auto _ : state) ComposeReference(CanvasSurface());
}
BENCHMARK(BM_StepRecompose)->Arg(1)->Arg(3)->Arg(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepRecomposeStraightforward)->Arg(1)->Arg(3)->Arg(5)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace colvaro

// --- Strokes with spacing -------------------------------------------------------------
namespace colvaro {
namespace {

// A stroke at the default brush with dabs every `space` % of the size along
// its path: the pointer 4 pixels per event along rows (a path), or jumping to
// a random point of the document at each event (long segments); the cost of
// one dab, to set beside BM_PaintDab's one dab per event of the same run.
void BM_StrokeSpaced(benchmark::State& state) {
  SetUpDocument(5);
  const int space = static_cast<int>(state.range(0));
  const bool jumps = state.range(1) != 0;
  G().brushSpace = static_cast<std::int16_t>(space);
  Pointer pointer;
  std::mt19937 rng(99);
  std::uniform_int_distribution<int> place(150, 1850);
  const auto next = [&](int& x, int& y) {
    if (jumps) {
      x = place(rng);
      y = place(rng);
      G().canvasMouseX = static_cast<std::int16_t>(x);
      G().canvasMouseY = static_cast<std::int16_t>(y);
    } else {
      pointer.Next(x, y);
    }
  };
  int x = 0, y = 0;
  next(x, y);
  BeginStroke({static_cast<float>(x), static_cast<float>(y)}, 1.0f);
  // The same path through a spacer of its own counts the dabs.
  DabSpacer counter;
  double dabs = 0;
  counter.Start({static_cast<double>(x), static_cast<double>(y)}, [&](const StrokePoint&) { ++dabs; });
  const double step = DabStep(G().brushSize, space);
  for (auto _ : state) {
    next(x, y);
    TickViscosity(G().brush, G().viscosity);
    StrokeTo({static_cast<float>(x), static_cast<float>(y)}, 1.0f);
    counter.Advance({static_cast<double>(x), static_cast<double>(y)}, step, [&](const StrokePoint&) { ++dabs; });
  }
  EndStroke();
  state.counters["dabs/event"] = benchmark::Counter(dabs / static_cast<double>(state.iterations()));
  state.counters["time/dab"] = benchmark::Counter(dabs, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StrokeSpaced)->ArgNames({"space", "jumps"})->Args({10, 0})->Args({10, 1})->Unit(benchmark::kMicrosecond);

// One dab of a large brush against one of the default brush (5 layers): the
// cost should follow the area.
void BM_PaintDabOfSize(benchmark::State& state) {
  SetUpDocument(5);
  G().brushSize = static_cast<std::uint16_t>(state.range(0));
  PrepareSessionBrush();
  Pointer pointer;
  int x = 0, y = 0;
  for (auto _ : state) {
    pointer.Next(x, y);
    TickViscosity(G().brush, G().viscosity);
    DabAt(x, y);
  }
}
BENCHMARK(BM_PaintDabOfSize)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace colvaro
