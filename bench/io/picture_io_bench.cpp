// Full-size export and import: PNG with one and five layers, JPEG at quality
// 100, importing a PNG and a JPEG; and libpng alone writing the same flattened
// picture with the same settings, the yardstick of the PNG export.
#include <benchmark/benchmark.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../platform/painted_picture.h"
#include "app/global_state.h"
#include "app/numbers.h"
#include "document/layers.h"
#include "document/workspace.h"
#include "io/export_job.h"
#include "io/picture_export.h"
#include "io/picture_import.h"
#include "platform/codecs/picture.h"
#include "platform/parallel.h"
#include "platform/toolkit.h"
#include "support/layer_places.h"
#include "ui/file_jobs.h"
#include "ui/picture_commands.h"

namespace colvaro {
namespace {

std::string BenchFile(const std::string& name) {
  static const std::filesystem::path folder = [] {
    auto f = std::filesystem::temp_directory_path() / ("colvaro_io_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(f);
    return f;
  }();
  return (folder / name).string();
}

// A 2000 x 2000 document of `layers` layers: an opaque painted ground and
// transparent layers of strokes over it. The choosers answer `path`, the
// quality box "10".
void SetUpDocument(int layers, const std::string& path) {
  ResetGlobalState();
  FreeAllImages();
  for (int i = 0; i < layers; ++i) {
    AddLayer();
    Image* image = LayerImage(ActivePlace());
    *image = i == 0 ? bench::PaintedPicture(2000, 2000) : bench::PaintedPicture(2000, 2000, 777u * i, 200);
  }
  Tk().SetModalResponder([path](const ModalRequest& r) -> ModalAnswer {
    if (r.kind == ModalRequest::Kind::kInput) return {true, "10", -1};
    return {true, path, -1};
  });
}

// The whole export: the flattening on the main thread, then the worker's
// encoding (on every core) and writing, until the file is in place.
void BM_ExportPng(benchmark::State& state) {
  const std::string path = BenchFile("export.png");
  SetUpDocument(static_cast<int>(state.range(0)), path);
  for (auto _ : state) {
    ExportPng();
    WaitForExport();
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  state.counters["cores"] = CoreCount();
}
BENCHMARK(BM_ExportPng)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(3);

// What of it the main thread waits for: the command until it hands the
// picture to the worker (the worker's end is waited for outside the timing).
template <void (*Export)()>
void BM_ExportMainThread(benchmark::State& state, const char* file) {
  const std::string path = BenchFile(file);
  SetUpDocument(static_cast<int>(state.range(0)), path);
  for (auto _ : state) {
    Export();
    state.PauseTiming();
    WaitForExport();
    state.ResumeTiming();
  }
}
void BM_ExportPngMainThread(benchmark::State& state) { BM_ExportMainThread<ExportPng>(state, "main.png"); }
void BM_ExportJpegMainThread(benchmark::State& state) { BM_ExportMainThread<ExportJpeg>(state, "main.jpg"); }
BENCHMARK(BM_ExportPngMainThread)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ExportJpegMainThread)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(5);

// libpng on its own at level 9 with its default row filters, straight to a
// file, no flattening.
void WritePngAlone(const Image& image, const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) png_write_row(png, reinterpret_cast<png_const_bytep>(image.Row(y)));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

void BM_LibpngAlone(benchmark::State& state) {
  SetUpDocument(static_cast<int>(state.range(0)), BenchFile("unused.png"));
  FlattenForExport();
  const Image flat = *GetImage(img::kExport);
  const std::string path = BenchFile("alone.png");
  for (auto _ : state) WritePngAlone(flat, path);
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_LibpngAlone)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole PNG export (the time reported) and libpng alone on the same
// flattened picture, taken in turn so that both see the same machine:
// "libpng_ms" is libpng's median, "ratio" the median of the two's ratio.
void BM_ExportPngAgainstLibpng(benchmark::State& state) {
  const std::string path = BenchFile("paired.png");
  SetUpDocument(static_cast<int>(state.range(0)), path);
  FlattenForExport();
  const Image flat = *GetImage(img::kExport);
  FreeImage(img::kExport);
  std::vector<double> alone, ratios;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    ExportPng();
    WaitForExport();
    const auto t1 = Clock::now();
    WritePngAlone(flat, BenchFile("paired_alone.png"));
    const auto t2 = Clock::now();
    const double whole = std::chrono::duration<double>(t1 - t0).count();
    const double plain = std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(whole);
    alone.push_back(plain * 1e3);
    ratios.push_back(whole / plain);
  }
  std::sort(alone.begin(), alone.end());
  std::sort(ratios.begin(), ratios.end());
  state.counters["libpng_ms"] = alone[alone.size() / 2];
  state.counters["ratio"] = ratios[ratios.size() / 2];
  state.counters["cores"] = CoreCount();
  // The file sizes: ours over libpng's.
  state.counters["size_ratio"] = static_cast<double>(std::filesystem::file_size(path)) /
                                 static_cast<double>(std::filesystem::file_size(BenchFile("paired_alone.png")));
}
BENCHMARK(BM_ExportPngAgainstLibpng)->Arg(1)->Arg(5)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportJpegQuality100(benchmark::State& state) {
  const std::string path = BenchFile("export.jpg");
  SetUpDocument(1, path);
  for (auto _ : state) {
    ExportJpeg();
    WaitForExport();
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_ExportJpegQuality100)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FlattenFiveLayers(benchmark::State& state) {
  SetUpDocument(5, BenchFile("unused.png"));
  for (auto _ : state) FlattenForExport();
}
BENCHMARK(BM_FlattenFiveLayers)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Import(benchmark::State& state) {
  const bool jpeg = state.range(0) == 1;
  const std::string path = BenchFile(jpeg ? "import.jpg" : "import.png");
  const Image picture = bench::PaintedPicture(2000, 2000, 99u, 220);
  if (jpeg) {
    SaveJpeg(picture, 90, path);
  } else {
    SavePng(picture, path);
  }
  SetUpDocument(1, path);
  for (auto _ : state) ImportImage();
}
BENCHMARK(BM_Import)->Arg(0)->Arg(1)->ArgName("jpeg")->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace colvaro
