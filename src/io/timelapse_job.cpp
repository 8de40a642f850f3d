/*
 * Turns a replay into an encoded time-lapse, on the calling thread or on a single worker.
 * WriteTimelapse checks the options, opens the encoder and feeds it the opening stills, the replay
 * frames and the closing stills. StartTimelapse runs that on a thread whose Job is held by the
 * static Runner; progress and cancelling pass through atomics, and the outcome is read only once
 * the worker is done or joined. The job stays until FinishedTimelapse or WaitForTimelapse takes
 * its outcome, and no other can start before that.
 */
#include "io/timelapse_job.h"

#include <system_error>
#include <thread>
#include <utility>

#include "app/file_errors.h"
#include "platform/loop_wake.h"
#include "platform/resize.h"

namespace colvaro {

namespace {

TimelapseOutcome Failed(const TimelapseOptions& options, std::int64_t frames, const std::string& detail,
                        int fileError) {
  TimelapseOutcome out{TimelapseOutcome::Result::kFailed, options.path, frames, {}};
  out.failure = {"box_writeFailed", "", options.path, FailureReason(fileError, detail)};
  return out;
}

// The source's picture at the frame size (the program's own Mitchell cubic
// when it must be scaled, colour weighted by alpha).
bool FramePicture(const FrameSource& source, const FrameSize& size, Image& frame, std::string& error) {
  Image picture;
  source.Compose(picture);
  // A picture already at the frame size is moved across, with no resampling.
  if (picture.width == size.width && picture.height == size.height) {
    frame = std::move(picture);
    return true;
  }
  if (ResizePictureData(picture, frame, size.width, size.height)) return true;
  error = "cannot scale the frame";
  return false;
}

}  // namespace

TimelapseOutcome WriteTimelapse(FrameSource& replay, FrameSource* finished, const TimelapseOptions& options,
                                const std::atomic<bool>& cancel, std::atomic<std::int64_t>* framesDone) {
  const std::string problem = TimelapseOptionsProblem(options);
  if (!problem.empty()) return Failed(options, 0, "bad options: " + problem, 0);
  const FrameSize size = TimelapseFrameSize(replay.Width(), replay.Height(), options);
  const FramePlan plan = PlanFrames(options);
  FrameEncoderSettings settings{options.format, size.width, size.height, options.fps, options.path, 0};
  EncodeResult opened;
  std::unique_ptr<FrameEncoder> encoder = OpenFrameEncoder(settings, opened);
  if (!encoder) return Failed(options, 0, opened.error, opened.fileError);

  std::int64_t frames = 0;
  std::string error;
  const auto cancelled = [&] {
    return TimelapseOutcome{TimelapseOutcome::Result::kCancelled, options.path, frames, {}};
  };
  const auto add = [&](const Image& frame) {
    if (!encoder->Add(frame)) return false;
    ++frames;
    if (framesDone) framesDone->store(frames, std::memory_order_relaxed);
    return true;
  };
  const auto encoderFailed = [&] {
    return Failed(options, frames, encoder->Result().error, encoder->Result().fileError);
  };

  Image frame;
  // The finished picture is composed once and the same image encoded for each opening frame. It
  // comes from its own source, so `replay` has not advanced when its loop starts.
  if (plan.first > 0 && finished != nullptr) {
    if (!finished->AdvanceTo(finished->TotalWork())) return Failed(options, 0, finished->Error(), 0);
    if (!FramePicture(*finished, size, frame, error)) return Failed(options, 0, error, 0);
    for (std::int64_t i = 0; i < plan.first; ++i) {
      if (cancel.load(std::memory_order_relaxed)) return cancelled();
      if (!add(frame)) return encoderFailed();
    }
  }
  const std::uint64_t total = replay.TotalWork();
  for (std::int64_t i = 0; i < plan.replay; ++i) {
    if (cancel.load(std::memory_order_relaxed)) return cancelled();
    // FrameWork never falls as i grows, so the replay only moves forward.
    if (!replay.AdvanceTo(FrameWork(i, plan.replay, total))) return Failed(options, frames, replay.Error(), 0);
    if (!FramePicture(replay, size, frame, error)) return Failed(options, frames, error, 0);
    if (!add(frame)) return encoderFailed();
  }
  // `frame` still holds the last replay picture, which shows all of the work, so the hold needs no
  // composing.
  for (std::int64_t i = 0; i < plan.hold; ++i) {
    if (cancel.load(std::memory_order_relaxed)) return cancelled();
    if (!add(frame)) return encoderFailed();
  }
  // The last look at `cancel`: a request that comes once Finish has begun is too late, and the
  // outcome is kWritten.
  if (cancel.load(std::memory_order_relaxed)) return cancelled();
  if (!encoder->Finish()) return encoderFailed();
  return {TimelapseOutcome::Result::kWritten, options.path, frames, {}};
}

namespace {

// The worker writes `outcome` before it sets `done`; `cancel` goes the other way. `options` and
// `total` are set before the thread starts and not changed while it runs, so both threads may read
// them.
struct Job {
  std::unique_ptr<FrameSource> replay, finished;
  TimelapseOptions options;
  std::int64_t total = 1;
  std::atomic<bool> cancel{false};
  std::atomic<std::int64_t> framesDone{0};
  std::atomic<bool> done{false};
  TimelapseOutcome outcome;
  std::thread worker;
};

// The pointer itself has no lock: the functions that go through R() must be called from one
// thread.
struct Runner {
  ~Runner() {
    if (job) {
      job->cancel.store(true);  // the process ends: what is half written goes
      if (job->worker.joinable()) job->worker.join();
    }
  }
  std::unique_ptr<Job> job;
};

Runner& R() {
  static Runner runner;
  return runner;
}

// Needs a job. The join returns almost at once when `done` was seen, and otherwise waits for the
// whole export; the reset lets the next one start.
TimelapseOutcome Take() {
  Runner& r = R();
  if (r.job->worker.joinable()) r.job->worker.join();
  TimelapseOutcome outcome = std::move(r.job->outcome);
  r.job.reset();
  return outcome;
}

}  // namespace

// Both sources are taken by value, so they are gone even when this returns false.
bool StartTimelapse(std::unique_ptr<FrameSource> replay, std::unique_ptr<FrameSource> finished,
                    TimelapseOptions options) {
  Runner& r = R();
  if (r.job || !replay) return false;
  auto job = std::make_unique<Job>();
  job->replay = std::move(replay);
  job->finished = std::move(finished);
  job->options = std::move(options);
  // The options are checked only later, on the worker, so the plan may come to zero or less here;
  // `total` must stay a usable divisor.
  job->total = std::max<std::int64_t>(1, PlanFrames(job->options).Total());
  // Moving the unique_ptr into the Runner leaves the Job where it is, so the worker's pointer
  // stays valid.
  Job* j = job.get();
  try {
    job->worker = std::thread([j] {
      j->outcome = WriteTimelapse(*j->replay, j->finished.get(), j->options, j->cancel, &j->framesDone);
      j->replay.reset();  // the replay's copy of the painting goes here, not on the main thread
      j->finished.reset();
      // Release pairs with the acquire in FinishedTimelapse: whoever sees true also sees the
      // outcome.
      j->done.store(true, std::memory_order_release);
      WakeMainLoop();
    });
  } catch (const std::system_error&) {
    return false;
  }
  r.job = std::move(job);
  return true;
}

bool TimelapseRunning() { return R().job != nullptr; }

std::optional<TimelapseProgress> RunningTimelapse() {
  const Runner& r = R();
  if (!r.job) return std::nullopt;
  const std::int64_t done = r.job->framesDone.load(std::memory_order_relaxed);
  return TimelapseProgress{r.job->options.path, static_cast<int>(done * 100 / r.job->total)};
}

void CancelTimelapse() {
  if (R().job) R().job->cancel.store(true, std::memory_order_relaxed);
}

std::optional<TimelapseOutcome> FinishedTimelapse() {
  const Runner& r = R();
  if (!r.job || !r.job->done.load(std::memory_order_acquire)) return std::nullopt;
  return Take();
}

std::optional<TimelapseOutcome> WaitForTimelapse() {
  if (!R().job) return std::nullopt;
  return Take();
}

}  // namespace colvaro
