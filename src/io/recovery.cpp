#include "io/recovery.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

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
#include "io/recovery_files.h"
#include "platform/atomic_file.h"
#include "platform/loop_wake.h"
#include "platform/user_folders.h"

namespace colvaro {

namespace {

// What the worker writes: the document as it was when the copy was taken.
struct Snapshot {
  OraWriteInput input;
  std::string path;
  std::string name;  // the document's, for the copy's record
};

// One open document's copy.
struct DocumentCopy {
  bool copied = false;  // the file holds the document as it was at `copiedChanges`
  std::uint64_t copiedChanges = 0;
  bool timing = false;      // the interval is running (the document has unsaved changes)
  std::uint32_t since = 0;  // when it began
};

struct RecoveryState {
  std::jthread worker;  // one copy is written at a time
  std::atomic<bool> done{true};
  // The worker's result: written by it before `done`, read here after the join.
  std::shared_ptr<RecoveryCopyResult> writing;
  DocumentSerial writingSerial = 0;
  std::uint64_t writingChanges = 0;            // DocumentChanges() when the copy being written was taken
  std::optional<RecoveryCopyResult> finished;  // joined, not handed out yet
  DocumentSerial finishedSerial = 0;
  std::map<DocumentSerial, DocumentCopy> copies;
  std::vector<OrphanedCopy> offered;  // dead programs' copies offered at start: removed at a clean quit
  RecoveryAside aside;
};

RecoveryState& R() {
  static RecoveryState state;
  return state;
}

// The copy costs the painter no wait: the snapshot shares the document's
// pixels and keeps only what the painter changes before the worker has read it.
std::unique_ptr<Snapshot> TakeSnapshot(const Document& doc, const std::string& path) {
  auto s = std::make_unique<Snapshot>();
  s->input = SnapshotForOra(DocumentSnapshot::Take(doc), doc);
  s->input.pngLevel = kRecoveryPngLevel;
  s->path = path;
  s->name = doc.name.c_str();
  return s;
}

// Joins the worker and keeps its result for the next tick.
void Join() {
  RecoveryState& r = R();
  if (!r.worker.joinable()) return;
  r.worker.join();
  if (!r.writing) return;
  if (r.writing->written) {
    DocumentCopy& c = r.copies[r.writingSerial];
    c.copied = true;
    c.copiedChanges = r.writingChanges;
  }
  r.finished = std::move(*r.writing);
  r.finishedSerial = r.writingSerial;
  r.writing.reset();
}

// What a tick has to tell: the result of a finished copy, once.
std::optional<RecoveryCopyResult> Collect() {
  RecoveryState& r = R();
  if (r.worker.joinable() && r.done) Join();
  return std::exchange(r.finished, std::nullopt);
}

bool CopyDue(const DocumentCopy& c, const Document& doc) { return !c.copied || LastChangeOf(doc) > c.copiedChanges; }

// The document has unsaved changes that no copy holds yet.
bool Unkept(DocumentSerial serial, const Document& doc) {
  if (!doc.modified) return false;
  const auto it = R().copies.find(serial);
  return it == R().copies.end() || CopyDue(it->second, doc);
}

RecoveryCopyResult Failed(const std::string& path, int errorNumber, const std::string& reason) {
  return {false, path, reason, errorNumber};
}

// Starts a copy of `doc`; a copy that cannot even start returns why.
std::optional<RecoveryCopyResult> StartWrite(DocumentSerial serial, const Document& doc) {
  RecoveryState& r = R();
  const std::string path = RecoveryPath(serial);
  if (path.empty()) return std::nullopt;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return Failed(folder.string(), ec.value(), ec.message());
  if (!HoldRecoveryInstanceLock(folder.string())) return Failed(folder.string(), errno, std::strerror(errno));
  std::shared_ptr<Snapshot> snapshot;
  if (r.aside.takeOut) r.aside.takeOut(serial);
  try {
    snapshot = TakeSnapshot(doc, path);
  } catch (const std::bad_alloc&) {
    if (r.aside.putBack) r.aside.putBack(serial);
    return Failed(path, ENOMEM, std::strerror(ENOMEM));  // no room for a copy now: the next interval tries again
  }
  if (r.aside.putBack) r.aside.putBack(serial);
  auto result = std::make_shared<RecoveryCopyResult>();
  result->path = path;
  r.writing = result;
  r.writingSerial = serial;
  r.writingChanges = DocumentChanges();
  r.done = false;
  r.worker = std::jthread([snapshot, result, &done = r.done] {
    std::string bytes;
    result->written = EncodeOra(snapshot->input, bytes, result->reason) &&
                      WriteFileAtomically(snapshot->path, bytes, &result->reason, &result->errorNumber) &&
                      WriteRecoveryRecord(snapshot->path, snapshot->name, std::time(nullptr));
    done = true;
    WakeMainLoop();  // whose tick collects it
  });
  return std::nullopt;
}

void RemoveOwnCopy(DocumentSerial serial) {
  const std::string path = RecoveryPath(serial);
  if (path.empty()) return;
  OrphanedCopy own;
  own.path = path;
  RemoveRecoveryCopy(own);  // this program's own copy alone: a running one's stay
}

// This program's copies in the state folder, whatever document they were of.
std::vector<DocumentSerial> OwnCopySerials() {
  std::vector<DocumentSerial> serials;
  const std::string folder = StateFolder();
  if (folder.empty()) return serials;
  const std::string prefix = "recovery-" + RecoveryInstanceKey() + "-";
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - 4, 4, ".ora") != 0) {
      continue;
    }
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - 4);
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    serials.push_back(static_cast<DocumentSerial>(std::stoul(digits)));
  }
  return serials;
}

// The document the program starts with, not painted, opened nor saved.
bool Untouched(const Document& doc) {
  return DocumentCount() == 1 && !doc.modified && doc.path.empty() && LastChangeOf(doc) == 0 && !CanUndo(doc);
}

std::string TimeText(std::int64_t unixTime) {
  const std::time_t t = static_cast<std::time_t>(unixTime);
  std::tm local{};
  localtime_r(&t, &local);
  char text[64];
  std::strftime(text, sizeof text, LookUpText("box_recoverTime").c_str(), &local);
  return text;
}

}  // namespace

std::string RecoveryPath(std::uint64_t documentSerial) {
  const std::string folder = StateFolder();
  return folder.empty() ? "" : RecoveryCopyPath(folder, documentSerial);
}

bool RecoveryWaiting() {
  if (AppSet().recoverySeconds <= 0) return false;
  if (R().worker.joinable()) return true;
  for (std::size_t i = 0; i < DocumentCount(); ++i) {
    if (Unkept(SerialOf(i), DocumentAt(i))) return true;
  }
  return false;
}

std::optional<RecoveryCopyResult> TickRecovery(std::uint32_t now) {
  RecoveryState& r = R();
  std::optional<RecoveryCopyResult> result = Collect();
  if (result) return result;  // a new copy waits for the next tick
  std::erase_if(r.copies, [](const auto& entry) { return FindDocument(entry.first) == nullptr; });
  const bool on = AppSet().recoverySeconds > 0;
  const std::uint64_t interval = static_cast<std::uint64_t>(AppSet().recoverySeconds) * 1000u;
  for (std::size_t i = 0; i < DocumentCount(); ++i) {
    const DocumentSerial serial = SerialOf(i);
    const Document& doc = DocumentAt(i);
    DocumentCopy& c = r.copies[serial];
    if (!on || !doc.modified || !CopyDue(c, doc)) {
      c.timing = false;  // nothing a copy would not hold already
      continue;
    }
    if (!c.timing) {
      c.timing = true;
      c.since = now;
      continue;
    }
    if (now - c.since < interval || r.worker.joinable()) continue;
    c.since = now;
    result = StartWrite(serial, doc);
    if (result) return result;
  }
  return std::nullopt;
}

int MillisecondsToRecoveryTick(std::uint32_t now) {
  const RecoveryState& r = R();
  if (r.finished) return 0;
  if (r.worker.joinable()) return r.done ? 0 : -1;
  if (AppSet().recoverySeconds <= 0) return -1;
  const std::uint64_t interval = static_cast<std::uint64_t>(AppSet().recoverySeconds) * 1000u;
  int soonest = -1;
  for (const auto& [serial, c] : r.copies) {
    if (!c.timing) continue;
    const std::uint64_t since = static_cast<std::uint32_t>(now - c.since);  // the clock wraps
    const int wait = since >= interval ? 0 : static_cast<int>(std::min<std::uint64_t>(interval - since, 1u << 30));
    if (soonest < 0 || wait < soonest) soonest = wait;
  }
  return soonest;
}

void SetRecoveryAside(RecoveryAside aside) { R().aside = std::move(aside); }

void WaitForRecovery() { Join(); }

void EndRecovery(DocumentSerial serial) {
  RecoveryState& r = R();
  WaitForRecovery();
  if (r.finished && r.finishedSerial == serial) r.finished.reset();  // the copy is past, and so is how it went
  r.copies.erase(serial);
  RemoveOwnCopy(serial);
}

void EndRecovery() {
  RecoveryState& r = R();
  WaitForRecovery();
  r.finished.reset();
  std::vector<DocumentSerial> serials = OwnCopySerials();
  for (const auto& [serial, c] : r.copies) serials.push_back(serial);
  r.copies.clear();
  for (DocumentSerial serial : serials) RemoveOwnCopy(serial);
}

void EndRecoveryAtQuit() {
  EndRecovery();
  for (const OrphanedCopy& copy : R().offered) RemoveRecoveryCopy(copy);
  R().offered.clear();
  const std::string folder = StateFolder();
  std::error_code ec;
  if (!folder.empty()) std::filesystem::remove(folder + "/instance-" + RecoveryInstanceKey() + ".lock", ec);
}

std::vector<OrphanedCopy> StartRecovery() {
  const std::string folder = StateFolder();
  if (folder.empty()) return {};
  HoldRecoveryInstanceLock(folder);  // from now on this program's copies are its own
  R().offered = FindOrphanedCopies(folder);
  return R().offered;
}

std::string RecoveryCopyTime(const OrphanedCopy& copy) { return TimeText(copy.unixTime); }

bool RestoreRecoveryCopy(const OrphanedCopy& copy, std::string& error) {
  OraDocument doc;
  if (!LoadOra(copy.path, doc, error)) return false;
  // Each restored painting is a document of its own; the first takes the
  // place of the empty one the program starts with.
  if (!Untouched(CurrentDocument())) AddDocument();
  ReplaceDocument(std::move(doc));
  SetDocumentName(copy.name.empty() ? "Untitled" : copy.name);
  CurrentDocument().modified = true;  // saved nowhere but in the copy, which this program makes its own
  R().copies.erase(CurrentSerial());  // due at once
  return true;
}

}  // namespace colvaro
