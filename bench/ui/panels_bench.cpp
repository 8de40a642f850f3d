// The brush and colour panels' figures: the Brush tab with 100 brushes made
// the first time and shown again from what it kept, a preset chosen up to
// its first dab, and a 256-colour GIMP palette imported.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/app_settings.h"
#include "app/global_state.h"
#include "app/numbers.h"
#include "brush_folder.h"
#include "paint/stroke.h"
#include "platform/image.h"
#include "platform/toolkit.h"
#include "ui/brush_library.h"
#include "ui/brush_presets.h"
#include "ui/brush_tab.h"
#include "ui/stroke_input.h"
#include "ui/swatch_panel.h"

namespace colvaro {
namespace {

namespace fs = std::filesystem;

using bench::TempFolder;
using bench::WriteBrushes;

void StartState() {
  FreeAllImages();
  ResetGlobalState();
  InstallToolkit(std::make_unique<Toolkit>());
}

// The tab's first opening (100 thumbnails made from their files) and each
// later one (from the thumbnails kept).
void BM_BrushTabFirstOpen(benchmark::State& state) {
  StartState();
  TempFolder folder;
  WriteBrushes(folder.path, 100);
  // Two names of the folder in turn: nothing kept from the last round.
  const std::string names[2] = {folder.path.string(), (folder.path / ".." / folder.path.filename()).string()};
  int i = 0;
  for (auto _ : state) {
    G().brushDirectory = names[i++ % 2];
    BuildBrushThumbnails();
  }
  state.counters["thumbnails"] = 100;
  InstallToolkit(nullptr);
}
BENCHMARK(BM_BrushTabFirstOpen)->Unit(benchmark::kMillisecond);

void BM_BrushTabOpenAgain(benchmark::State& state) {
  StartState();
  TempFolder folder;
  WriteBrushes(folder.path, 100);
  G().brushDirectory = folder.path.string();
  BuildBrushThumbnails();
  const int made = BrushThumbnailsMade();
  for (auto _ : state) BuildBrushThumbnails();
  state.counters["made_again"] = BrushThumbnailsMade() - made;
  InstallToolkit(nullptr);
}
BENCHMARK(BM_BrushTabOpenAgain)->Unit(benchmark::kMillisecond);

// From choosing a preset (its brush loaded and prepared at its size) to its
// first dab on a layer.
void BM_PresetToFirstDab(benchmark::State& state) {
  StartState();
  TempFolder folder;
  WriteBrushes(folder.path, 2);
  Image layer;
  MakeImage(layer, 1000, 1000, 32);
  BrushPreset presets[2];
  for (int i = 0; i < 2; ++i) {
    presets[i].name.push_back(static_cast<char>('a' + i));
    presets[i].brushFolder = folder.path.string();
    presets[i].brush = i + 1;
    presets[i].size = 80 + 40 * i;
  }
  int i = 0;
  for (auto _ : state) {
    ApplyPreset(presets[i++ % 2]);  // each round another brush and size
    Stroke stroke;
    stroke.Begin(G().brush, PaintSurface{layer}, CurrentStrokeSettings());
    benchmark::DoNotOptimize(stroke.Dab({{500.0f, 500.0f}, 1.0f}));
    stroke.End();
  }
  InstallToolkit(nullptr);
}
BENCHMARK(BM_PresetToFirstDab)->Unit(benchmark::kMillisecond);

// One dab of 40 pixels on the roughboard's picture and on a layer of the
// document: the same engine, the same cost.
// `stored`: the image of the store painted on; 0, a plain image of the
// program's own (a layer's pixels).
void DabOn(benchmark::State& state, ImageNumber stored, int w, int h) {
  StartState();
  TempFolder folder;
  WriteBrushes(folder.path, 1);
  Image plain;
  Image* target = &plain;
  if (stored != 0 && CreateImage(stored, w, h, 32)) {
    target = GetImage(stored);
  } else {
    MakeImage(plain, w, h, 32);
  }
  G().brushDirectory = folder.path.string();
  G().brushSize = 40;
  G().brushAlpha = 255;
  G().mixEnabled = 0;
  G().tool = Tool::kBrush;
  SelectBrush(1);
  Stroke stroke;
  stroke.Begin(G().brush, PaintSurface{*target}, CurrentStrokeSettings());
  float x = 30.0f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(stroke.Dab({{x, 60.0f}, 1.0f}));
    x = x > 100.0f ? 30.0f : x + 7.0f;
  }
  stroke.End();
  InstallToolkit(nullptr);
}
void BM_RoughboardDab(benchmark::State& state) { DabOn(state, img::kRoughboard, 140, 250); }
void BM_CanvasLayerDab(benchmark::State& state) { DabOn(state, 0, 2000, 2000); }
BENCHMARK(BM_RoughboardDab);
BENCHMARK(BM_CanvasLayerDab);

// Import a Swatch of a 256-colour .gpl: read, the grid drawn and kept.
void BM_Import256ColourGpl(benchmark::State& state) {
  StartState();
  TempFolder folder;
  SetAppSettingsPath((folder.path / "colvaro.ini").string());
  const fs::path gpl = folder.path / "big.gpl";
  {
    std::ofstream out(gpl, std::ios::binary);
    out << "GIMP Palette\nName: big\nColumns: 16\n#\n";
    for (int i = 0; i < 256; ++i) out << i << " " << (255 - i) << " " << (i * 7 % 256) << "\tColour " << i << "\n";
  }
  for (auto _ : state) benchmark::DoNotOptimize(ImportSwatchFile(gpl.string()));
  SetAppSettingsPath("colvaro.ini");
  InstallToolkit(nullptr);
}
BENCHMARK(BM_Import256ColourGpl)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace colvaro
