#include "io/export_job.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <deque>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

#include "app/global_state.h"
#include "app/language.h"
#include "document/workspace.h"
#include "io/file_messages.h"
#include "io/picture_export.h"
#include "platform/clock.h"
#include "platform/codecs/picture.h"
#include "platform/codecs/png_codec.h"
#include "platform/toolkit.h"

namespace colvaro {

namespace {

constexpr int kStatusField = 3;                  // the status bar's free field
constexpr std::uint32_t kShownMs = 4000;         // how long "Exported: name" stays
constexpr std::uint32_t kProgressEveryMs = 100;  // the progress text at most this often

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
  bool wasModified = false;       // the document's state before this export
  std::shared_ptr<Job> previous;  // written first (the worker waits for it)
  std::thread worker;             // main thread only
};

void Finished(Job& job) {
  job.done.store(true, std::memory_order_release);
  job.done.notify_all();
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
  bool showing = false;                   // a finished export's text is in the status bar
  std::uint32_t shownAt = 0;              // since when
  std::uint32_t progressAt = 0;
};

Exporter& E() {
  static Exporter exporter;
  return exporter;
}

// The file's name without its folder.
std::string FileName(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void ShowProgress(Exporter& e) {
  const Job& job = *e.jobs.front();
  std::string text = LookUpText("msg_exporting");
  text.append(": ").append(FileName(job.request.path));
  if (job.request.format == ExportRequest::Format::kPng) {
    const std::size_t percent = job.bytesDone.load(std::memory_order_relaxed) * 100 / job.total;
    text.append(" ").append(std::to_string(percent)).append("%");
  }
  Tk().StatusBarText(kStatusField, text);
  e.progressAt = ElapsedMilliseconds();
}

// Joins the front job's worker (done, or soon) and tells the painter how it went.
void Finish(Exporter& e) {
  const std::shared_ptr<Job> job = std::move(e.jobs.front());
  e.jobs.pop_front();
  if (job->worker.joinable()) job->worker.join();
  if (job->result.ok) {
    std::string text = LookUpText("msg_exported");
    text.append(": ").append(FileName(job->request.path));
    Tk().StatusBarText(kStatusField, text);
    e.showing = true;
    e.shownAt = ElapsedMilliseconds();
  } else {
    if (job->wasModified) CurrentDocument().modified = true;
    Tk().StatusBarText(kStatusField, "");
    ReportWriteFailure(job->request.path, FailureReason(job->result.fileError, job->result.error));
  }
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
  job->wasModified = CurrentDocument().modified;
  CurrentDocument().modified = false;
  e.showing = false;
  if (!e.jobs.empty()) job->previous = e.jobs.back();
  try {
    job->worker = std::thread([job] { Work(*job); });
  } catch (const std::system_error&) {
    WaitForExport();
    job->previous.reset();
    Work(*job);  // no thread to be had: done here, the window waits
  }
  e.jobs.push_back(std::move(job));
  ShowProgress(e);
}

bool ExportPending() { return ExportRunning() || E().showing; }

bool ExportRunning() { return !E().jobs.empty(); }

void PollExport() {
  Exporter& e = E();
  if (!e.jobs.empty()) {
    while (!e.jobs.empty() && e.jobs.front()->done.load(std::memory_order_acquire)) Finish(e);
    if (!e.jobs.empty() && ElapsedMilliseconds() - e.progressAt >= kProgressEveryMs) ShowProgress(e);
    return;
  }
  if (e.showing && ElapsedMilliseconds() - e.shownAt >= kShownMs) {
    e.showing = false;
    Tk().StatusBarText(kStatusField, "");
  }
}

void WaitForExport() {
  Exporter& e = E();
  while (!e.jobs.empty()) Finish(e);
}

}  // namespace colvaro
