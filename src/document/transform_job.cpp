/*
 * Runs one resampling on a worker that writes the result and then sets the done flag with release
 * order, so a caller that sees Done() also sees the result. Take, Stop and the destructor join the
 * worker before its data is moved or destroyed.
 */
#include "document/transform_job.h"

#include <utility>

namespace colvaro {

TransformJob::TransformJob(TransformSource source, const Affine& t, int threads, std::function<void()> whenDone)
    : source_(std::move(source)), t_(t) {
  progress_.passes = source_.coverage.pixels.empty() ? 1 : 2;
  worker_ = std::jthread([this, threads, whenDone = std::move(whenDone)] {
    result_ = ResampleTransform(source_, t_, threads, &progress_);
    done_.store(true, std::memory_order_release);
    if (whenDone) whenDone();
  });
}

TransformJob::~TransformJob() {
  progress_.stop = true;
  if (worker_.joinable()) worker_.join();
}

TransformResult TransformJob::Take() {
  if (worker_.joinable()) worker_.join();
  return std::move(result_);
}

TransformSource TransformJob::Stop() {
  progress_.stop = true;
  if (worker_.joinable()) worker_.join();
  return std::move(source_);
}

}  // namespace colvaro
