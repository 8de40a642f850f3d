// Opening a layered document with a long recording against the same document
// without one, in the same run: five layers at 2000 x 2000 and, with Arg(1),
// a recording entry of about 50 MiB (the snapshot the recording starts from,
// then a few real strokes' records repeated, as a long session's are).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "../paint/dab_fixture.h"
#include "../platform/painted_picture.h"
#include "app/global_state.h"
#include "document/canvas.h"
#include "document/history.h"
#include "document/layers.h"
#include "document/recording.h"
#include "document/workspace.h"
#include "io/document_file.h"
#include "io/document_open.h"
#include "io/document_ora.h"
#include "io/ora_recording.h"
#include "io/ora_write.h"
#include "platform/atomic_file.h"
#include "support/layer_places.h"
#include "ui/file_commands.h"
#include "ui/stroke_history.h"
#include "ui/stroke_input.h"

namespace colvaro {
namespace {

constexpr std::size_t kRecordingTarget = std::size_t{50} << 20;

std::filesystem::path Folder() {
  return std::filesystem::temp_directory_path() / ("colvaro_ora_recording_bench_" + std::to_string(::getpid()));
}

void PaintFiveLayers() {
  ResetGlobalState();
  FreeAllImages();
  ClearHistory();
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
  CurrentDocument().recording = Recording();
  StartRecordingFrom(CurrentDocument());
}

// The recording as it stands with its strokes' records repeated until it passes the target.
std::string LongRecording() {
  bench::SetUpPainting();
  bench::Pointer places{false};
  for (int s = 0; s < 8; ++s) {
    BeginStrokeStep();
    BeginStroke();
    for (int i = 0; i < 200; ++i) {
      int x = 0, y = 0;
      places.Next(x, y);
      StrokeTo({static_cast<float>(x), static_cast<float>(y)});
    }
    EndStroke();
    EndStrokeStep();
  }
  const std::string whole = RecordingFileBytes(CurrentDocument());
  std::string_view records;
  std::vector<RecordView> views;
  std::string error;
  if (!RecordsAfterHeader(whole, records, error) || !SplitRecords(records, views, error)) return whole;
  std::string strokes;
  for (const RecordView& v : views) {
    if (v.kind != RecordKind::kStroke) continue;
    strokes.push_back(static_cast<char>(v.kind));
    const auto length = static_cast<std::uint32_t>(v.payload.size());
    strokes.append(reinterpret_cast<const char*>(&length), 4);
    strokes.append(v.payload);
  }
  // Everything up to the closing ids, the strokes again and again, then the ids.
  const std::size_t closing = views.back().payload.data() - whole.data() - kRecordFrameBytes;
  std::string out = whole.substr(0, closing);
  while (!strokes.empty() && out.size() < kRecordingTarget) out += strokes;
  out.append(whole, closing);
  return out;
}

// The same picture saved with and without the recording, then opened from
// the file. Counter read_ms: the file's reading and decoding alone (without
// a recording the whole Open also takes the snapshot a new recording starts from).
void BM_OpenOraWithRecording(benchmark::State& state) {
  const bool recorded = state.range(0) != 0;
  PaintFiveLayers();
  std::filesystem::create_directories(Folder());
  const std::string path = (Folder() / (recorded ? "recorded.ora" : "plain.ora")).string();
  OraWriteInput input = CurrentDocumentForOra();
  std::erase_if(input.extraEntries, [](const OraExtraEntry& e) { return e.first == kOraRecording; });
  std::size_t entry = 0;
  if (recorded) {
    auto bytes = std::make_shared<const std::string>(LongRecording());
    entry = bytes->size();
    input.extraEntries.emplace_back(kOraRecording, bytes);
  }
  std::string archive, error;
  if (!EncodeOra(input, archive, error) || !WriteFileAtomically(path, archive, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  double readSeconds = 0;
  for (auto _ : state) {
    // The file read and decoded alone, then the whole Open as the painter waits on it.
    const auto start = std::chrono::steady_clock::now();
    OraDocument doc;
    std::string oraPath;
    FileFailure failure;
    if (!ReadDocumentFile(path, doc, oraPath, failure)) state.SkipWithError("the file was not read");
    readSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!OpenDocumentFile(path)) state.SkipWithError("the file did not open");
    state.PauseTiming();
    SetDocumentName("");  // open no more: the next open reads the file again
    state.ResumeTiming();
  }
  state.counters["read_ms"] = readSeconds / static_cast<double>(state.iterations()) * 1e3;
  state.counters["recording_MiB"] = static_cast<double>(entry) / (1 << 20);
  state.counters["file_MiB"] = static_cast<double>(archive.size()) / (1 << 20);
  std::filesystem::remove_all(Folder());
}
BENCHMARK(BM_OpenOraWithRecording)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
}  // namespace colvaro
