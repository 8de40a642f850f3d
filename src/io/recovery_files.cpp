/*
 * Tells by file locks which recovery copies belong to programs that still run, and lists or
 * removes the others. RecoveryInstanceKey gives the process a key that names both its lock file
 * and its copies. HoldRecoveryInstanceLock has to succeed before a copy is written, or another
 * program's FindOrphanedCopies would take that copy for an orphan. The search parses the key out
 * of a copy's name, probes the matching lock and fills an OrphanedCopy, whose lockPath later tells
 * RemoveRecoveryCopy which lock file may go too.
 */
#include "io/recovery_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "platform/atomic_file.h"

namespace colvaro {

namespace {

namespace fs = std::filesystem;

constexpr const char* kCopyPrefix = "recovery-";
constexpr const char* kLockPrefix = "instance-";
constexpr const char* kOldCopy = "recovery.ora";

// An open descriptor, closed when it goes.
class FileHandle {
 public:
  explicit FileHandle(int fd = -1) : fd_(fd) {}
  FileHandle(FileHandle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  // The source is left at -1, so one descriptor is never closed twice. Closing the old one also
  // drops the flock, unless a forked process still shares it.
  FileHandle& operator=(FileHandle&& other) noexcept {
    if (this != &other) {
      Close();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() { Close(); }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }

 private:
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  int fd_;
};

// The lock this program holds for its life.
struct HeldLock {
  std::string folder;
  std::string key;  // the program's it was taken for
  FileHandle handle;
};
HeldLock& Held() {
  static HeldLock held;
  return held;
}

std::string LockPath(const std::string& folder, const std::string& instance) {
  return folder + "/" + kLockPrefix + instance + ".lock";
}

// The "<pid>-<start>" part of recovery-<pid>-<start>-<serial>.ora, "" for
// another name.
std::string InstanceOf(const std::string& fileName) {
  // "recovery-4242-1700000000-3.ora" leaves "4242-1700000000-3" as the middle, and cutting at its
  // last dash gives "4242-1700000000". "recovery.ora" lacks the dash of the prefix and gives "".
  const std::string prefix = kCopyPrefix;
  if (fileName.rfind(prefix, 0) != 0 || fileName.size() < 4 || fileName.substr(fileName.size() - 4) != ".ora") {
    return "";
  }
  const std::string middle = fileName.substr(prefix.size(), fileName.size() - prefix.size() - 4);
  const std::size_t last = middle.rfind('-');
  if (last == std::string::npos || last == 0) return "";
  return middle.substr(0, last);
}

// True when a running program holds the lock at `path`.
bool LockHeld(const std::string& path) {
  // Opened without O_CREAT, so that probing leaves no lock file behind.
  FileHandle fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) return false;  // no lock file: its program is gone
  // LOCK_NB makes the probe return at once instead of waiting for the owner to exit. Getting the
  // lock proves that nobody holds it.
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) {
    ::flock(fd.get(), LOCK_UN);
    return false;
  }
  return true;
}

std::int64_t FileTime(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_mtime) : 0;
}

// The record's name and time ("name=", "time=" lines).
void ReadRecord(const std::string& copyPath, OrphanedCopy& copy) {
  // With no record the loop ends at once and the copy keeps its empty name and time 0.
  std::ifstream in(RecoveryRecordPath(copyPath));
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("name=", 0) == 0) copy.name = line.substr(5, 200);
    if (line.rfind("time=", 0) == 0) {
      try {
        // A time that does not parse leaves unixTime as it was; at 0, the caller falls back on the
        // file's own time.
        copy.unixTime = std::stoll(line.substr(5));
      } catch (const std::exception&) {
      }
    }
  }
}

}  // namespace

const std::string& RecoveryInstanceKey() {
  // A forked process is a program of its own: it takes a key of its own.
  static pid_t pid = 0;
  static std::string key;
  if (pid != ::getpid()) {
    pid = ::getpid();
    key =
        std::to_string(static_cast<long long>(pid)) + "-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  }
  return key;
}

bool HoldRecoveryInstanceLock(const std::string& folder) {
  HeldLock& held = Held();
  // The key is compared too because a forked child inherits `held` with its parent's lock. It then
  // takes a lock under its own key, and closing its inherited descriptor does not release the
  // parent's.
  if (held.handle.valid() && held.folder == folder && held.key == RecoveryInstanceKey()) return true;
  std::error_code ec;
  fs::create_directories(folder, ec);
  // O_CLOEXEC keeps the descriptor out of programs started from this one, which could otherwise
  // hold the lock after this process has died.
  FileHandle fd(::open(LockPath(folder, RecoveryInstanceKey()).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  // On failure `held` is untouched, so a lock taken earlier stays in force.
  if (!fd.valid() || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return false;
  held.folder = folder;
  held.key = RecoveryInstanceKey();
  held.handle = std::move(fd);
  return true;
}

std::string RecoveryCopyPath(const std::string& folder, std::uint64_t documentSerial) {
  return folder + "/" + kCopyPrefix + RecoveryInstanceKey() + "-" + std::to_string(documentSerial) + ".ora";
}

std::string RecoveryRecordPath(const std::string& copyPath) {
  const std::size_t dot = copyPath.rfind(".ora");
  return (dot == std::string::npos ? copyPath : copyPath.substr(0, dot)) + ".txt";
}

bool WriteRecoveryRecord(const std::string& copyPath, const std::string& documentName, std::int64_t unixTime) {
  std::string name = documentName;
  // ReadRecord goes line by line: a name "a\ntime=5" left as it is would put a false time line
  // into the record.
  std::replace(name.begin(), name.end(), '\n', ' ');
  const std::string text = "name=" + name + "\ntime=" + std::to_string(unixTime) + "\n";
  return WriteFileAtomically(RecoveryRecordPath(copyPath), text);
}

std::vector<OrphanedCopy> FindOrphanedCopies(const std::string& folder) {
  std::vector<OrphanedCopy> found;
  std::error_code ec;
  // A folder that cannot be read gives an empty list; an error further on ends the loop with what
  // was found so far.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string fileName = it->path().filename().string();
    const std::string path = it->path().string();
    OrphanedCopy copy;
    copy.path = path;
    if (fileName == kOldCopy) {
      copy.unixTime = FileTime(path);  // a copy of an older version: its program is gone by now
    } else {
      const std::string instance = InstanceOf(fileName);
      // Names that are not a copy's, the .txt records among them, give an empty instance and are
      // passed over.
      if (instance.empty() || instance == RecoveryInstanceKey()) continue;
      copy.lockPath = LockPath(folder, instance);
      if (LockHeld(copy.lockPath)) continue;  // its program runs: its copy is its own
      ReadRecord(path, copy);
      if (copy.unixTime == 0) copy.unixTime = FileTime(path);
    }
    found.push_back(std::move(copy));
  }
  std::sort(found.begin(), found.end(),
            [](const OrphanedCopy& a, const OrphanedCopy& b) { return a.unixTime > b.unixTime; });
  return found;
}

void RemoveRecoveryCopy(const OrphanedCopy& copy) {
  std::error_code ec;
  fs::remove(copy.path, ec);
  fs::remove(RecoveryRecordPath(copy.path), ec);
  // No lockPath means the old single copy, or a caller removing its own copy, whose lock must stay
  // held.
  if (copy.lockPath.empty()) return;
  // The lock goes with the last copy of its program.
  const std::string lockName = fs::path(copy.lockPath).filename().string();
  // The 5 is the length of ".lock": "instance-4242-1700000000.lock" has 29 characters, and 29 - 9
  // - 5 = 15 leaves "4242-1700000000".
  const std::string instance =
      lockName.substr(std::string(kLockPrefix).size(), lockName.size() - std::string(kLockPrefix).size() - 5);
  const fs::path folder = fs::path(copy.lockPath).parent_path();
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (InstanceOf(it->path().filename().string()) == instance) return;
  }
  if (!LockHeld(copy.lockPath)) fs::remove(copy.lockPath, ec);
}

}  // namespace colvaro
