// A transform's resampling on a thread of its own, so that the window goes on
// while it runs: the source and the map are the job's, its result is taken
// when it is done, and a stop leaves the rows not begun and drops the result.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

#include "document/transform_layer.h"

namespace colvaro {

class TransformJob {
 public:
  // Starts at once on `threads` cores (0: all); `whenDone` runs on the worker
  // as it ends (the main loop's wake).
  TransformJob(TransformSource source, const Affine& t, int threads, std::function<void()> whenDone);
  // Stops it and waits for the worker.
  ~TransformJob();
  TransformJob(const TransformJob&) = delete;
  TransformJob& operator=(const TransformJob&) = delete;

  bool Done() const { return done_.load(std::memory_order_acquire); }
  int Percent() const { return progress_.Percent(); }
  const TransformSource& Source() const { return source_; }
  const Affine& Map() const { return t_; }
  // Waits for the worker and hands out the result (empty when memory ran out).
  TransformResult Take();
  // Stops the worker, waits for it and hands the source back (the job is then spent).
  TransformSource Stop();

 private:
  TransformSource source_;
  Affine t_;
  TransformProgress progress_;
  TransformResult result_;
  std::atomic<bool> done_{false};
  std::jthread worker_;
};

}  // namespace colvaro
