// Saving and opening a layered document as a painter waits on it: five layers
// at 2000 x 2000 (an opaque painted ground and four layers of strokes), Save
// to an .ora through the command and Open of the same file back.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../platform/painted_picture.h"
#include "app/app_settings.h"
#include "app/global_state.h"
#include "document/canvas.h"
#include "document/layers.h"
#include "document/workspace.h"
#include "io/document_file.h"
#include "io/document_open.h"
#include "io/document_ora.h"
#include "io/ora_write.h"
#include "io/recovery.h"
#include "io/save_job.h"
#include "platform/blend_alpha.h"
#include "platform/codecs/png_codec.h"
#include "platform/codecs/png_reference.h"
#include "platform/parallel.h"
#include "platform/toolkit.h"
#include "support/layer_places.h"
#include "ui/file_commands.h"
#include "ui/file_jobs.h"

namespace colvaro {
namespace {

std::string OraBenchFile() {
  const auto folder = std::filesystem::temp_directory_path() / ("colvaro_ora_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  return (folder / "painting.ora").string();
}

void SetUpPainting(const std::string& path) {
  ResetGlobalState();
  FreeAllImages();
  CurrentDocument().width = 2000;
  CurrentDocument().height = 2000;
  ResetCanvasSurface(2000, 2000);
  for (int i = 0; i < 5; ++i) {
    AddLayer();
    *LayerImage(ActivePlace()) =
        i == 0 ? bench::PaintedPicture(2000, 2000) : bench::PaintedPicture(2000, 2000, 777u * i, 200);
  }
  MarkCanvasAll();
  RedrawCanvas();
  Tk().SetModalResponder([path](const ModalRequest&) -> ModalAnswer { return {true, path, -1}; });
}

void BM_SaveOraFiveLayers2000(benchmark::State& state) {
  const std::string path = OraBenchFile();
  SetUpPainting(path);
  for (auto _ : state) {
    CurrentDocument().layers[2].opacity =
        static_cast<std::uint8_t>(CurrentDocument().layers[2].opacity ^ 1);  // a change, so the canvas recomposes
    MarkCanvasAll();
    SaveDocument();
    WaitForSave();  // the whole save, the worker's part too
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}
BENCHMARK(BM_SaveOraFiveLayers2000)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The archive alone, in memory: what the save costs before the disk.
void BM_EncodeOraFiveLayers2000(benchmark::State& state) {
  SetUpPainting(OraBenchFile());
  for (auto _ : state) {
    std::string bytes, error;
    if (!EncodeOra(CurrentDocumentForOra(), bytes, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_EncodeOraFiveLayers2000)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_OpenOraFiveLayers2000(benchmark::State& state) {
  const std::string path = OraBenchFile();
  SetUpPainting(path);
  SaveDocument();
  WaitForSave();
  for (auto _ : state) {
    if (!OpenDocumentFile(path)) state.SkipWithError("the file did not open");
  }
  std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}
BENCHMARK(BM_OpenOraFiveLayers2000)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// What the painter waits on when a recovery copy is due: the snapshot taken
// on the main thread (the worker's compression is not waited on, and is left
// out of the timing).
void BM_RecoveryCopyFiveLayers2000(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / ("colvaro_recovery_bench_" + std::to_string(::getpid()));
  ::setenv("XDG_STATE_HOME", folder.c_str(), 1);
  SetUpPainting(OraBenchFile());
  AppSet().recoverySeconds = 1;
  CurrentDocument().modified = true;
  std::uint32_t now = 0;
  TickRecovery(now);
  for (auto _ : state) {
    now += 1000;
    TickRecovery(now);  // takes the copy and hands it to the worker
    state.PauseTiming();
    WaitForRecovery();
    state.ResumeTiming();
  }
  EndRecovery();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RecoveryCopyFiveLayers2000)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The archive's zlib level against size: twenty 2000 x 2000 layers (an opaque
// painted ground, then strokes over transparency) encoded whole at the level
// given, in memory, on every core. Counters: the archive's size, and the
// layers' and the merged picture's PNGs against libpng's own level-9 output
// with its default filters for the same pixels (1.0: as small).
struct TwentyLayers {
  OraWriteInput input;
  std::vector<Image> layers;
  Image merged;
  std::size_t libpngLayerBytes = 0, libpngMergedBytes = 0;
};

const TwentyLayers& Twenty() {
  static const TwentyLayers made = [] {
    TwentyLayers t;
    t.layers.resize(20);
    ParallelFor(20, [&](int i) {
      t.layers[i] = i == 0 ? bench::PaintedPicture(2000, 2000) : bench::PaintedPicture(2000, 2000, 777u * i, 200);
    });
    t.merged = t.layers[0];
    for (int i = 1; i < 20; ++i) BlendAlphaImage(t.merged, t.layers[i], 0, 0, 255);
    t.input.width = t.input.height = 2000;
    for (const Image& layer : t.layers) {
      OraWriteLayer out;
      out.info.name = "layer";
      out.pixels = &layer;
      t.input.layers.push_back(std::move(out));
    }
    t.input.merged = &t.merged;
    std::vector<std::size_t> sizes(21);
    ParallelFor(21, [&](int i) {
      std::string bytes;
      EncodePngReference(i < 20 ? t.layers[i] : t.merged, bytes);
      sizes[i] = bytes.size();
    });
    for (int i = 0; i < 20; ++i) t.libpngLayerBytes += sizes[i];
    t.libpngMergedBytes = sizes[20];
    return t;
  }();
  return made;
}

void BM_EncodeOraTwentyLayers2000AtLevel(benchmark::State& state) {
  const TwentyLayers& t = Twenty();
  OraWriteInput input = t.input;
  input.pngLevel = static_cast<int>(state.range(0));
  std::size_t archive = 0;
  for (auto _ : state) {
    std::string bytes, error;
    if (!EncodeOra(input, bytes, error)) state.SkipWithError(error.c_str());
    archive = bytes.size();
  }
  PngWriteOptions options;
  options.level = input.pngLevel;
  std::size_t layerBytes = 0, mergedBytes = 0;
  for (const Image& layer : t.layers) {
    std::string bytes;
    EncodePng(layer, bytes, options);
    layerBytes += bytes.size();
  }
  std::string bytes;
  EncodePng(t.merged, bytes, options);
  mergedBytes = bytes.size();
  state.counters["ora_MiB"] = static_cast<double>(archive) / (1 << 20);
  state.counters["layers_vs_libpng9"] = static_cast<double>(layerBytes) / static_cast<double>(t.libpngLayerBytes);
  state.counters["merged_vs_libpng9"] = static_cast<double>(mergedBytes) / static_cast<double>(t.libpngMergedBytes);
}
BENCHMARK(BM_EncodeOraTwentyLayers2000AtLevel)
    ->Arg(3)
    ->Arg(6)
    ->Arg(7)
    ->Arg(8)
    ->Arg(9)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->UseRealTime();

}  // namespace
}  // namespace colvaro
