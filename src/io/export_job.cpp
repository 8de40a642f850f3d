#include "io/export_job.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <deque>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

#include "app/file_errors.h"
#include "app/global_state.h"
#include "document/workspace.h"
#include "io/picture_export.h"
#include "platform/codecs/picture.h"
#include "platform/codecs/png_codec.h"
#include "platform/loop_wake.h"

namespace colvaro {

namespace {

// What the worker and the main thread share. The worker owns the picture; it
// writes `result` and then sets `done`, which the main thread reads first.
struct Job {
  std::function<bool(Image&)> make;  // when set, makes `picture` on the worker
  Image picture;
  ExportRequest request;
  std::size_t total = 1;
  std::atomic<std::size_t> bytesDone{0};
  std::atomic<bool> done{false};
  EncodeResult result;
  DocumentSerial serial = 0;      // the document exported
  bool wasModified = false;       // its state before this export
  std::shared_ptr<Job> previous;  // written first (the worker waits for it)
  std::thread worker;             // main thread only
};

void Finished(Job& job) {
  job.done.store(true, std::memory_order_release);
  job.done.notify_all();
  WakeMainLoop();  // whose poll finishes it
}

void Work(Job& job) {
  if (job.previous) {
    // Exports are written one after the other, in the order they were asked for.
    job.previous->done.wait(false, std::memory_order_acquire);
    job.previous.reset();
  }
  if (job.make) {
    const bool made = job.make(job.picture);
    job.make = nullptr;  // the snapshot goes
    if (!made) {
      job.result = {false, std::strerror(ENOMEM), ENOMEM};
      Finished(job);
      return;
    }
  }
  if (job.request.overWhite) LayOverWhite(job.picture);
  if (job.request.format == ExportRequest::Format::kPng) {
    PngWriteOptions options;
    options.bytesDone = &job.bytesDone;
    job.result = SavePng(job.picture, job.request.path, options);
  } else {
    job.result = SaveJpeg(job.picture, job.request.quality, job.request.path);
  }
  job.picture = Image{};  // a large picture is let go here, not on the main thread
  Finished(job);
}

struct Exporter {
  ~Exporter() {
    for (const std::shared_ptr<Job>& job : jobs) {
      if (job->worker.joinable()) job->worker.join();  // the process ends: the files are written whole first
    }
  }
  std::deque<std::shared_ptr<Job>> jobs;  // the front one is written first
  // Exports finished while no thread could be had for a new one: their
  // outcomes wait for the next look.
  std::vector<ExportOutcome> unclaimed;
};

Exporter& E() {
  static Exporter exporter;
  return exporter;
}

// Joins the front job's worker (done, or soon) and says how it went.
ExportOutcome Finish(Exporter& e) {
  const std::shared_ptr<Job> job = std::move(e.jobs.front());
  e.jobs.pop_front();
  if (job->worker.joinable()) job->worker.join();
  ExportOutcome outcome{job->request.path, job->result.ok, {}};
  if (!job->result.ok) {
    // The document it was made from, whichever is current now (none: closed).
    Document* doc = FindDocument(job->serial);
    if (job->wasModified && doc != nullptr) doc->modified = true;
    outcome.failure = {"box_writeFailed", "", job->request.path,
                       FailureReason(job->result.fileError, job->result.error)};
  }
  return outcome;
}

}  // namespace

void StartExport(Image picture, ExportRequest request) {
  const int width = picture.width, height = picture.height;
  auto taken = std::make_shared<Image>(std::move(picture));
  StartExport([taken](Image& out) { return out = std::move(*taken), true; }, width, height, std::move(request));
}

void StartExport(std::function<bool(Image&)> make, int width, int height, ExportRequest request) {
  Exporter& e = E();
  auto job = std::make_shared<Job>();
  Image size;
  size.width = width;
  size.height = height;
  job->total = std::max<std::size_t>(1, PngRowBytes(size));
  job->make = std::move(make);
  job->request = std::move(request);
  job->serial = CurrentSerial();
  if (CurrentDocument().path.empty()) {
    job->wasModified = CurrentDocument().modified;
    CurrentDocument().modified = false;
  }
  if (!e.jobs.empty()) job->previous = e.jobs.back();
  try {
    job->worker = std::thread([job] { Work(*job); });
  } catch (const std::system_error&) {
    for (const ExportOutcome& earlier : FinishAllExports()) e.unclaimed.push_back(earlier);
    job->previous.reset();
    Work(*job);  // no thread to be had: done here, the window waits
  }
  e.jobs.push_back(std::move(job));
}

bool ExportRunning() { return !E().jobs.empty() || !E().unclaimed.empty(); }

std::optional<ExportProgress> RunningExport() {
  const Exporter& e = E();
  if (e.jobs.empty()) return std::nullopt;
  const Job& job = *e.jobs.front();
  ExportProgress progress{job.request.path, std::nullopt};
  if (job.request.format == ExportRequest::Format::kPng) {
    progress.percent = job.bytesDone.load(std::memory_order_relaxed) * 100 / job.total;
  }
  return progress;
}

std::vector<ExportOutcome> FinishedExports() {
  Exporter& e = E();
  std::vector<ExportOutcome> finished = std::move(e.unclaimed);
  e.unclaimed.clear();
  while (!e.jobs.empty() && e.jobs.front()->done.load(std::memory_order_acquire)) finished.push_back(Finish(e));
  return finished;
}

std::vector<ExportOutcome> FinishAllExports() {
  Exporter& e = E();
  std::vector<ExportOutcome> finished = std::move(e.unclaimed);
  e.unclaimed.clear();
  while (!e.jobs.empty()) finished.push_back(Finish(e));
  return finished;
}

}  // namespace colvaro
