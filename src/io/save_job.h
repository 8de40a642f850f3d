// Saving off the main thread: the document is taken as it is (a snapshot,
// no pixels copied) and written by a worker while the painter goes on. The
// window's side follows it (ui/file_jobs.h) and tells the painter.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "io/file_failure.h"

namespace colvaro {

// Saves the document as it is now at `path`: an OpenRaster archive for a
// name ending in ".ora"; otherwise the description file, written after its
// pixels (the .ora beside it) were. A save started while another runs is
// written after it.
void StartSave(const std::string& path);

// How a save ended. A written file heads the recent list; the document counts
// as saved when it has not changed since it was taken, and takes the file's
// name unless another document was opened or made meanwhile (`named`).
struct SaveOutcome {
  std::string path;  // what the painter chose
  bool written = false;
  bool named = false;
  FileFailure failure;  // when not written
};

// The save being written: its path and how far it is, 0 to 99.
struct SaveProgress {
  std::string path;
  std::size_t percent = 0;
};

bool SaveRunning();
std::optional<SaveProgress> RunningSave();

// The saves whose worker is done, finished in the order they were started
// (the next one begins); none when the front one is still being written.
std::vector<SaveOutcome> FinishedSaves();
// Waits for every save started and finishes them; at once when none runs.
std::vector<SaveOutcome> FinishAllSaves();

}  // namespace colvaro
