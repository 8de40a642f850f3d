// The composite of a stack with structure on the 2000 x 2000 document against
// the plain stack of as many layers, in the same run: the full recomposition
// (4 paint layers, one with a mask, one clipping, and an adjustment layer,
// against 5 paint layers), the redraw after a dab on the masked and on the
// clipped layer, and on a layer inside an isolated or a pass-through group,
// against one on the plain layer at the same place, and Merge
// Down of two 2000 x 2000 layers (plain, and the upper one masked).
#include <benchmark/benchmark.h>

#include <random>

#include "app/global_state.h"
#include "document/canvas.h"
#include "document/history.h"
#include "document/layer_merge.h"
#include "document/layers.h"
#include "document/workspace.h"
#include "platform/image.h"
#include "platform/toolkit.h"

namespace colvaro {
namespace {

// Paint on about a third of the layer, of mixed alpha, as a painted layer looks.
void Strokes(Image& image, std::mt19937& rng) {
  for (int y = 0; y < image.height; ++y) {
    Color* row = image.Row(y);
    const int band = (y / 50) % 3;
    for (int x = 0; x < image.width; ++x) {
      const bool painted = band == 0 && ((x / 80) % 4) != 3;
      const std::uint32_t alpha = !painted ? 0 : (x / 80) % 2 ? 255 : 1 + rng() % 254;
      row[x] = (rng() & 0xFFFFFFu) | (alpha << 24);
    }
  }
}

enum Shape { kPlain = 0, kStructured = 1, kGrouped = 2, kPassThrough = 3 };

// Plain: five paint layers. Structured: the second with a mask, the third
// clipping to it, the fourth an adjustment layer (Saturation). The layer at
// `active` (a place among the five) is active.
void BuildDocument(Shape shape, int active, int layers = 5) {
  InstallToolkit(nullptr);
  ResetGlobalState();
  FreeAllImages();
  Document& doc = CurrentDocument();
  doc.width = 2000;
  doc.height = 2000;
  ResetCanvasSurface(2000, 2000);
  std::mt19937 rng(777);
  for (int i = 0; i < layers; ++i) {
    AddLayer();
    Strokes(*ActiveLayerImage(), rng);
  }
  const LayerId activeId = doc.layers[static_cast<std::size_t>(active)].id;
  if (shape == kStructured) {
    doc.layers[2].clip = 1;
    doc.layers[3].kind = LayerKind::kAdjustment;
    doc.layers[3].pixels = Image{};
    doc.layers[3].adjustment.kind = AdjustmentKind::kSaturation;
    doc.layers[3].adjustment.saturation = -60;
    Layer mask;
    mask.id = doc.NewLayerId();
    mask.kind = LayerKind::kMask;
    mask.parent = doc.layers[1].id;
    MakeImage(mask.pixels, 2000, 2000, 32);
    for (int y = 0; y < 2000; ++y)
      for (int x = 0; x < 2000; ++x) mask.pixels.Row(y)[x] = RGBA((x + y) / 16 % 256, 0, 0, 255);
    doc.layers.insert(doc.layers.begin() + 1, std::move(mask));
  }
  if (shape == kGrouped || shape == kPassThrough) {
    // Places 1 and 2 in a group (isolated or pass-through), with the adjustment layer over it.
    doc.layers[3].kind = LayerKind::kAdjustment;
    doc.layers[3].pixels = Image{};
    doc.layers[3].adjustment.kind = AdjustmentKind::kSaturation;
    doc.layers[3].adjustment.saturation = -60;
    Layer group;
    group.id = doc.NewLayerId();
    group.kind = LayerKind::kGroup;
    group.passThrough = shape == kPassThrough ? 1 : 0;
    doc.layers[1].parent = group.id;
    doc.layers[2].parent = group.id;
    doc.layers.insert(doc.layers.begin() + 3, std::move(group));
  }
  doc.activeLayer = activeId;
  MarkCanvasAll();
  RedrawCanvas();
}

const char* ShapeName(Shape shape) {
  switch (shape) {
    case kPlain:
      return "plain";
    case kStructured:
      return "mask, clip, adjustment";
    case kGrouped:
      return "isolated group, adjustment";
    case kPassThrough:
      return "pass-through group, adjustment";
  }
  return "";
}

void BM_StructureRedrawFull(benchmark::State& state) {
  const auto shape = static_cast<Shape>(state.range(0));
  BuildDocument(shape, 4);
  for (auto _ : state) {
    MarkCanvasAll();
    RedrawCanvas();
  }
  state.SetLabel(ShapeName(shape));
}

// A 425 x 425 dab's redraw on the layer at place `active`: in the stack with
// structure place 1 is the masked layer, place 2 the clipping one.
void BM_StructureRedrawAfterDab(benchmark::State& state) {
  const auto shape = static_cast<Shape>(state.range(0));
  BuildDocument(shape, static_cast<int>(state.range(1)));
  int shift = 0;
  for (auto _ : state) {
    MarkCanvasDirty({700 + shift, 800, 425, 425});
    RedrawCanvas();
    shift = (shift + 7) % 64;
  }
  const bool grouped = shape == kGrouped || shape == kPassThrough;
  state.SetLabel(std::string(ShapeName(shape)) + (grouped               ? ", on place 1 (in the group)"
                                                  : state.range(1) == 1 ? ", on place 1 (masked)"
                                                                        : ", on place 2 (clipping)"));
}

void BM_MergeDown(benchmark::State& state) {
  const bool masked = state.range(0) == 1;
  InstallToolkit(nullptr);
  ResetGlobalState();
  FreeAllImages();
  Document& doc = CurrentDocument();
  doc.width = 2000;
  doc.height = 2000;
  ResetCanvasSurface(2000, 2000);
  std::mt19937 rng(99);
  AddLayer();
  Strokes(*ActiveLayerImage(), rng);
  AddLayer();
  Strokes(*ActiveLayerImage(), rng);
  if (masked) {
    Layer mask;
    mask.id = doc.NewLayerId();
    mask.kind = LayerKind::kMask;
    mask.parent = doc.layers[1].id;
    MakeImage(mask.pixels, 2000, 2000, 32);
    std::fill(mask.pixels.pixels.begin(), mask.pixels.pixels.end(), RGBA(200, 0, 0, 255));
    doc.layers.insert(doc.layers.begin() + 1, std::move(mask));
  }
  const LayerId upper = doc.layers.back().id;
  for (auto _ : state) {
    doc.activeLayer = upper;
    if (!MergeLayerDown()) state.SkipWithError("refused");
    state.PauseTiming();
    UndoStep();
    state.ResumeTiming();
  }
  state.SetLabel(masked ? "upper layer masked" : "plain");
}

BENCHMARK(BM_StructureRedrawFull)->Arg(kPlain)->Arg(kStructured)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StructureRedrawAfterDab)
    ->Args({kPlain, 1})
    ->Args({kStructured, 1})
    ->Args({kPlain, 2})
    ->Args({kStructured, 2})
    ->Args({kGrouped, 1})
    ->Args({kPassThrough, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MergeDown)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace colvaro
