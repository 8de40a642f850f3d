#include "io/save_job.h"

#include <atomic>
#include <deque>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

#include "app/global_state.h"
#include "app/language.h"
#include "document/history.h"
#include "document/layer_snapshot.h"
#include "document/workspace.h"
#include "io/document_file.h"
#include "io/document_ora.h"
#include "io/file_messages.h"
#include "io/ora_write.h"
#include "io/recent_documents.h"
#include "io/recovery.h"
#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/toolkit.h"

namespace colvaro {

namespace {

constexpr int kStatusField = 3;                  // the status bar's free field
constexpr std::uint32_t kShownMs = 4000;         // how long "Saved: name" stays
constexpr std::uint32_t kProgressEveryMs = 100;  // the progress text at most this often

// One save. The worker writes `failedPath`/`reason`/`written` and then sets
// `done`, which the main thread reads first.
struct Job {
  std::string path;           // what the painter chose
  std::string oraPath;        // the pixels: `path` itself, or the .ora beside a .cvd
  std::string cvdText;        // the description ("" for an .ora alone)
  std::uint64_t changes = 0;  // DocumentChanges() and DocumentsBegun() at the snapshot
  std::uint64_t begun = 0;
  OraWriteInput input;
  std::size_t total = 1;
  std::atomic<std::size_t> piecesDone{0};
  std::atomic<bool> done{false};
  bool written = false;
  std::string failedPath;
  std::string reason;
};

// The pixels go first and the description last, so that a description is
// never left without its pixels: when they cannot be written (a full disk, a
// kill) no new description is made and an old one stays as it was.
void Work(Job& job) {
  std::string bytes, error;
  int why = 0;
  if (!EncodeOra(job.input, bytes, error) || !WriteFileAtomically(job.oraPath, bytes, &error, &why)) {
    job.failedPath = job.oraPath;
    job.reason = FailureReason(why, error);
  } else if (!job.cvdText.empty() && !WriteFileAtomically(job.path, job.cvdText, &error, &why)) {
    job.failedPath = job.path;
    job.reason = FailureReason(why, error);
  } else {
    job.written = true;
  }
  job.input = OraWriteInput{};  // the snapshot goes with it
  job.done.store(true, std::memory_order_release);
}

struct Saver {
  ~Saver() {
    if (worker.joinable()) worker.join();  // the process ends: the file is written whole first
  }
  std::deque<std::shared_ptr<Job>> jobs;  // the front one is being written
  std::thread worker;
  bool showing = false;
  std::uint32_t shownAt = 0;
  std::uint32_t progressAt = 0;
};

Saver& S() {
  static Saver saver;
  return saver;
}

std::string FileName(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void ShowProgress(Saver& s) {
  const Job& job = *s.jobs.front();
  const std::size_t percent = job.piecesDone.load(std::memory_order_relaxed) * 100 / job.total;
  Tk().StatusBarText(kStatusField, LookUpText("msg_saving") + ": " + FileName(job.path) + " " +
                                       std::to_string(std::min<std::size_t>(percent, 99)) + "%");
  s.progressAt = ElapsedMilliseconds();
}

void Begin(Saver& s) {
  const std::shared_ptr<Job> job = s.jobs.front();
  try {
    s.worker = std::thread([job] { Work(*job); });
  } catch (const std::system_error&) {
    Work(*job);  // no thread to be had: done here, the window waits
  }
  ShowProgress(s);
}

// Joins the finished front job, tells the painter how it went and starts the next one.
bool Finish(Saver& s) {
  if (s.worker.joinable()) s.worker.join();
  const std::shared_ptr<Job> job = std::move(s.jobs.front());
  s.jobs.pop_front();
  if (job->written) {
    // Changes made while it was written are not in the file: they stay unsaved,
    // and the recovery copy keeps them. A document opened or made meanwhile is
    // another one: it keeps its own name.
    const bool same = DocumentsBegun() == job->begun;
    if (same && DocumentChanges() == job->changes) {
      CurrentDocument().modified = false;
      EndRecovery();  // the copy of the unsaved changes is past
    }
    if (same) NameDocumentAfter(job->path);
    NoteRecentDocument(job->path);
    Tk().StatusBarText(kStatusField, LookUpText("msg_saved") + ": " + FileName(job->path));
    s.showing = true;
    s.shownAt = ElapsedMilliseconds();
  } else {
    Tk().StatusBarText(kStatusField, "");
    s.showing = false;
    ReportWriteFailure(job->failedPath, job->reason);
  }
  if (!s.jobs.empty()) Begin(s);
  return job->written;
}

}  // namespace

void StartSave(const std::string& path) {
  Saver& s = S();
  auto job = std::make_shared<Job>();
  job->path = path;
  const bool oraOnly = HasExtension(path, ".ora");
  job->oraPath = oraOnly ? path : OraBesideCvd(path);
  if (!oraOnly) job->cvdText = DocumentFileText();
  const std::shared_ptr<DocumentSnapshot> snapshot = DocumentSnapshot::Take();
  job->changes = snapshot->Changes();
  job->begun = DocumentsBegun();
  job->input = SnapshotForOra(snapshot);
  job->input.piecesDone = &job->piecesDone;
  job->total = job->input.layers.size() + 2;
  s.showing = false;
  s.jobs.push_back(std::move(job));
  if (s.jobs.size() == 1) Begin(s);
}

bool SavePending() { return !S().jobs.empty() || S().showing; }

bool PollSave() {
  Saver& s = S();
  if (!s.jobs.empty()) {
    if (s.jobs.front()->done.load(std::memory_order_acquire)) return Finish(s);
    if (ElapsedMilliseconds() - s.progressAt >= kProgressEveryMs) ShowProgress(s);
    return false;
  }
  if (s.showing && ElapsedMilliseconds() - s.shownAt >= kShownMs) {
    s.showing = false;
    Tk().StatusBarText(kStatusField, "");
  }
  return false;
}

bool WaitForSave() {
  Saver& s = S();
  bool written = false;
  while (!s.jobs.empty()) {
    if (s.worker.joinable()) s.worker.join();
    written = Finish(s) || written;
  }
  return written;
}

}  // namespace colvaro
