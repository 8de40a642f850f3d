// The time-lapse export, off the main thread: the replay is advanced frame by
// frame, each picture scaled to the frame size and handed to the encoder. One
// runs at a time; cancelling it stops it between two frames and leaves no
// file (or frame) behind. The window's side follows it (ui/timelapse_export.h).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "document/frame_source.h"
#include "io/file_failure.h"
#include "io/timelapse_plan.h"

namespace colvaro {

struct TimelapseOutcome {
  enum class Result { kWritten, kCancelled, kFailed };
  Result result = Result::kFailed;
  std::string path;
  std::int64_t frames = 0;  // frames encoded
  FileFailure failure;      // when failed
};

// Writes the whole time-lapse on the calling thread. `finished`, when the
// options show the finished picture first, is a second replay of the same
// painting (run to its end first); `cancel` is looked at between frames;
// `framesDone` counts the frames encoded.
TimelapseOutcome WriteTimelapse(FrameSource& replay, FrameSource* finished, const TimelapseOptions& options,
                                const std::atomic<bool>& cancel, std::atomic<std::int64_t>* framesDone = nullptr);

// The same on a worker. False when one is running already (or no thread
// could be had): nothing is started.
bool StartTimelapse(std::unique_ptr<FrameSource> replay, std::unique_ptr<FrameSource> finished,
                    TimelapseOptions options);
bool TimelapseRunning();  // from StartTimelapse until its outcome was taken

struct TimelapseProgress {
  std::string path;
  int percent = 0;  // of the frames
};
std::optional<TimelapseProgress> RunningTimelapse();
// Asks the running export to stop; its outcome (cancelled) follows as usual.
void CancelTimelapse();
// The outcome once the worker is done (then TimelapseRunning() is false).
std::optional<TimelapseOutcome> FinishedTimelapse();
// Waits for the running export (none: at once).
std::optional<TimelapseOutcome> WaitForTimelapse();

}  // namespace colvaro
