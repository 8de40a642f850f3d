#include "io/save_job.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

#include "app/file_errors.h"
#include "app/global_state.h"
#include "document/history.h"
#include "document/layer_snapshot.h"
#include "document/workspace.h"
#include "io/document_file.h"
#include "io/document_ora.h"
#include "io/ora_write.h"
#include "io/recent_documents.h"
#include "io/recovery.h"
#include "platform/atomic_file.h"
#include "platform/loop_wake.h"

namespace colvaro {

namespace {

// One save. The worker writes `failedPath`/`reason`/`written` and then sets
// `done`, which the main thread reads first.
struct Job {
  std::string path;           // what the painter chose
  std::string oraPath;        // the pixels: `path` itself, or the .ora beside a .cvd
  std::string cvdText;        // the description ("" for an .ora alone)
  DocumentSerial serial = 0;  // the document saved
  std::uint64_t changes = 0;  // DocumentChanges() at the snapshot, and the document's BegunOf()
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
  WakeMainLoop();  // whose poll finishes it
}

struct Saver {
  ~Saver() {
    if (worker.joinable()) worker.join();  // the process ends: the file is written whole first
  }
  std::deque<std::shared_ptr<Job>> jobs;  // the front one is being written
  std::thread worker;
};

Saver& S() {
  static Saver saver;
  return saver;
}

void Begin(Saver& s) {
  const std::shared_ptr<Job> job = s.jobs.front();
  try {
    s.worker = std::thread([job] { Work(*job); });
  } catch (const std::system_error&) {
    Work(*job);  // no thread to be had: done here, the window waits
  }
}

// Joins the finished front job, says how it went and starts the next one.
SaveOutcome Finish(Saver& s) {
  if (s.worker.joinable()) s.worker.join();
  const std::shared_ptr<Job> job = std::move(s.jobs.front());
  s.jobs.pop_front();
  SaveOutcome outcome{job->path, job->written, false, {}};
  if (job->written) {
    // The document saved, whichever is current now. Changes made while it was
    // written are not in the file: they stay unsaved, and the recovery copy
    // keeps them. A document closed, or opened in its place, meanwhile is
    // another one: it keeps its own name.
    Document* doc = FindDocument(job->serial);
    const bool same = doc != nullptr && BegunOf(*doc) == job->begun;
    if (same && LastChangeOf(*doc) <= job->changes) {
      doc->modified = false;
      EndRecovery(job->serial);  // the copy of the unsaved changes is past
    }
    if (same) NameDocumentAfter(*doc, job->path);
    outcome.named = same;
    NoteRecentDocument(job->path);
  } else {
    outcome.failure = {"box_writeFailed", "", job->failedPath, job->reason};
  }
  if (!s.jobs.empty()) Begin(s);
  return outcome;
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
  job->serial = CurrentSerial();
  job->begun = BegunOf(CurrentDocument());
  job->input = SnapshotForOra(snapshot);
  job->input.piecesDone = &job->piecesDone;
  job->total = job->input.layers.size() + 2;
  s.jobs.push_back(std::move(job));
  if (s.jobs.size() == 1) Begin(s);
}

bool SaveRunning() { return !S().jobs.empty(); }

std::optional<SaveProgress> RunningSave() {
  const Saver& s = S();
  if (s.jobs.empty()) return std::nullopt;
  const Job& job = *s.jobs.front();
  const std::size_t percent = job.piecesDone.load(std::memory_order_relaxed) * 100 / job.total;
  return SaveProgress{job.path, std::min<std::size_t>(percent, 99)};
}

std::vector<SaveOutcome> FinishedSaves() {
  Saver& s = S();
  std::vector<SaveOutcome> finished;
  while (!s.jobs.empty() && s.jobs.front()->done.load(std::memory_order_acquire)) finished.push_back(Finish(s));
  return finished;
}

std::vector<SaveOutcome> FinishAllSaves() {
  Saver& s = S();
  std::vector<SaveOutcome> finished;
  while (!s.jobs.empty()) finished.push_back(Finish(s));  // Finish joins the worker
  return finished;
}

}  // namespace colvaro
