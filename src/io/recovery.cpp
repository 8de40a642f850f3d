#include "io/recovery.h"

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

#include "app/app_settings.h"
#include "app/global_state.h"
#include "app/language.h"
#include "document/history.h"
#include "document/workspace.h"
#include "io/document_file.h"
#include "io/document_ora.h"
#include "io/ora_file.h"
#include "io/ora_read.h"
#include "io/ora_write.h"
#include "platform/atomic_file.h"
#include "platform/toolkit.h"
#include "platform/user_folders.h"

namespace colvaro {

namespace {

// What the worker writes: the document as it was when the copy was taken.
struct Snapshot {
  OraWriteInput input;
  std::string path;
};

struct RecoveryState {
  std::jthread worker;
  std::atomic<bool> done{true};
  // The worker's result: written by it before `done`, read here after the join.
  std::shared_ptr<RecoveryCopyResult> writing;
  std::uint64_t writingChanges = 0;            // DocumentChanges() when the copy being written was taken
  std::optional<RecoveryCopyResult> finished;  // joined, not handed out yet
  bool copied = false;                         // the file holds the document as it was at `copiedChanges`
  std::uint64_t copiedChanges = 0;
  bool timing = false;      // the interval is running (the document has unsaved changes)
  std::uint32_t since = 0;  // when it began
};

RecoveryState& R() {
  static RecoveryState state;
  return state;
}

// The copy costs the painter no wait: the snapshot shares the document's
// pixels and keeps only what the painter changes before the worker has read it.
std::unique_ptr<Snapshot> TakeSnapshot(const std::string& path) {
  auto s = std::make_unique<Snapshot>();
  s->input = SnapshotForOra(DocumentSnapshot::Take());
  s->input.pngLevel = kRecoveryPngLevel;
  s->path = path;
  return s;
}

// Joins the worker and keeps its result for the next tick.
void Join() {
  RecoveryState& r = R();
  if (!r.worker.joinable()) return;
  r.worker.join();
  if (!r.writing) return;
  if (r.writing->written) {
    r.copied = true;
    r.copiedChanges = r.writingChanges;
  }
  r.finished = std::move(*r.writing);
  r.writing.reset();
}

// What a tick has to tell: the result of a finished copy, once.
std::optional<RecoveryCopyResult> Collect() {
  RecoveryState& r = R();
  if (r.worker.joinable() && r.done) Join();
  return std::exchange(r.finished, std::nullopt);
}

bool CopyDue() {
  const RecoveryState& r = R();
  return !r.copied || r.copiedChanges != DocumentChanges();
}

RecoveryCopyResult Failed(const std::string& path, int errorNumber, const std::string& reason) {
  return {false, path, reason, errorNumber};
}

// Starts a copy; a copy that cannot even start returns why.
std::optional<RecoveryCopyResult> StartWrite() {
  RecoveryState& r = R();
  const std::string path = RecoveryPath();
  if (path.empty()) return std::nullopt;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return Failed(folder.string(), ec.value(), ec.message());
  std::shared_ptr<Snapshot> snapshot;
  try {
    snapshot = TakeSnapshot(path);
  } catch (const std::bad_alloc&) {
    return Failed(path, ENOMEM, std::strerror(ENOMEM));  // no room for a copy now: the next interval tries again
  }
  auto result = std::make_shared<RecoveryCopyResult>();
  result->path = path;
  r.writing = result;
  r.writingChanges = DocumentChanges();
  r.done = false;
  r.worker = std::jthread([snapshot, result, &done = r.done] {
    std::string bytes;
    result->written = EncodeOra(snapshot->input, bytes, result->reason) &&
                      WriteFileAtomically(snapshot->path, bytes, &result->reason, &result->errorNumber);
    done = true;
  });
  return std::nullopt;
}

std::string FileTimeText(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return "";
  std::tm local{};
  localtime_r(&st.st_mtime, &local);
  char text[64];
  std::strftime(text, sizeof text, LookUpText("box_recoverTime").c_str(), &local);
  return text;
}

}  // namespace

std::string RecoveryPath() {
  const std::string folder = StateFolder();
  return folder.empty() ? "" : folder + "/recovery.ora";
}

bool RecoveryWaiting() {
  if (AppSet().recoverySeconds <= 0) return false;
  return R().worker.joinable() || (CurrentDocument().modified && CopyDue());
}

std::optional<RecoveryCopyResult> TickRecovery(std::uint32_t now) {
  RecoveryState& r = R();
  std::optional<RecoveryCopyResult> result = Collect();
  if (result) return result;  // a new copy waits for the next tick
  if (AppSet().recoverySeconds <= 0 || !CurrentDocument().modified || !CopyDue()) {
    r.timing = false;  // nothing a copy would not hold already
    return std::nullopt;
  }
  if (!r.timing) {
    r.timing = true;
    r.since = now;
    return std::nullopt;
  }
  const std::uint64_t interval = static_cast<std::uint64_t>(AppSet().recoverySeconds) * 1000u;
  if (now - r.since < interval || r.worker.joinable()) return std::nullopt;
  r.since = now;
  return StartWrite();
}

void WaitForRecovery() { Join(); }

void EndRecovery() {
  RecoveryState& r = R();
  WaitForRecovery();
  r.finished.reset();  // the copy is past, and so is how it went
  r.copied = false;
  r.timing = false;
  const std::string path = RecoveryPath();
  std::error_code ec;
  if (!path.empty()) std::filesystem::remove(path, ec);
}

void OfferRecovery() {
  const std::string path = RecoveryPath();
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return;
  const std::string when = FileTimeText(path);
  const bool restore =
      Tk().YesNoRequester("Colvaro", LookUpText("box_recover1", {when}) + "\n" + LookUpText("box_recover2"),
                          LookUpText("box_yes"), LookUpText("box_no"));
  if (!restore) return;
  OraDocument doc;
  std::string error;
  if (!LoadOra(path, doc, error)) {
    Tk().MessageRequester(LookUpText("box_error"), LookUpText("box_restoreFailed") + "\n" + path + "\n(" + error + ")",
                          MessageIcon::kError);
    return;
  }
  ReplaceDocument(std::move(doc));
  SetDocumentName("Untitled");
  CurrentDocument().modified = true;  // nothing of it is saved anywhere but in the copy
  R().copied = true;                  // which holds it as it is
  R().copiedChanges = DocumentChanges();
}

}  // namespace colvaro
