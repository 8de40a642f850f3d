// The export's second half, off the main thread: the flattened picture is
// encoded and written on a worker while the painter goes on. The window's
// side follows it (ui/file_jobs.h) and tells the painter.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "io/file_failure.h"
#include "platform/image.h"

namespace colvaro {

struct ExportRequest {
  enum class Format { kPng, kJpeg };
  Format format = Format::kPng;
  int quality = 100;       // JPEG, 0..100
  bool overWhite = false;  // lay the picture over white first (the JPEG export's ground)
  std::string path;        // the file written (a program path)
};

// Hands `picture` (taken over) to a worker that encodes it and replaces the
// file atomically. An export still running is not waited for here: the new
// one's worker writes after it (the main thread goes on). A document without
// a file of its own counts as kept from now on (not modified); if the file
// cannot be written, it counts as modified again if it was. A document with
// a file stays as it was: only a save keeps its changes.
void StartExport(Image picture, ExportRequest request);
// The same with the picture made by the worker first (from a snapshot of the
// document); `width` x `height` is its size. False from `make`: no memory for it.
void StartExport(std::function<bool(Image&)> make, int width, int height, ExportRequest request);

// How an export ended.
struct ExportOutcome {
  std::string path;
  bool written = false;
  FileFailure failure;  // when not written
};

// The export being written: its path and, for a PNG, how far it is (0 to 100).
struct ExportProgress {
  std::string path;
  std::optional<std::size_t> percent;
};

// True from StartExport until its outcome was taken.
bool ExportRunning();
std::optional<ExportProgress> RunningExport();

// The exports whose worker is done, in the order they were asked for; none
// when the first one is still being written.
std::vector<ExportOutcome> FinishedExports();
// Waits for the running exports and finishes them; at once when none runs.
// Quitting comes here, so no file is left half written.
std::vector<ExportOutcome> FinishAllExports();

}  // namespace colvaro
