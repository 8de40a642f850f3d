// The export's second half, off the main thread: the flattened picture is
// encoded and written on a worker while the painter goes on. The main loop
// polls it; only the main thread talks to the toolkit.
#pragma once

#include <functional>
#include <string>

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
// one's worker writes after it (the main thread goes on). The document
// counts as exported from now on; if the file cannot be written, it counts as
// modified again if it was.
void StartExport(Image picture, ExportRequest request);
// The same with the picture made by the worker first (from a snapshot of the
// document); `width` x `height` is its size. False from `make`: no memory for it.
void StartExport(std::function<bool(Image&)> make, int width, int height, ExportRequest request);

// True from StartExport until the finished export's status text has gone
// (the main loop keeps polling meanwhile).
bool ExportPending();

// True from StartExport until the poll that finishes the last export.
bool ExportRunning();

// The main loop's poll: the export's progress in the status bar, then, once
// the worker is done, "Exported: name" for a few seconds, or the failure
// message; then the field is cleared.
void PollExport();
// Milliseconds until PollExport has something to do (0: now): the next
// progress text while an export runs (a finished export wakes the main loop
// itself), the end of the finished one's text; -1 when nothing waits.
int MillisecondsToExportPoll();

// Waits for the running exports and finishes them (its status text or message);
// at once when none runs. Quitting calls it, so no file is left half written.
void WaitForExport();

}  // namespace colvaro
