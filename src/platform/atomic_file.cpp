// Whole-file reads and atomic replacement of files.
#include "platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "platform/paths.h"

namespace colvaro {

namespace {

std::string Reason(const char* what, const std::string& path, int error) {
  return std::string(what) + " " + path + ": " + std::strerror(error);
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  // Closes now and reports the result (a write error may show only here).
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The permission bits a new file gets: 0666 less the process's umask.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The temporary files of a write to `name` are "." + name + "." + the writer's
// process id + "." + six characters of mkstemp's; older versions left the id out.
constexpr const char* kTempAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr time_t kOldTempAge = 3600;  // seconds after which a temporary without an id counts as abandoned

bool IsMkstempSuffix(std::string_view s) {
  return s.size() == 6 && s.find_first_not_of(kTempAlphabet) == std::string_view::npos;
}

bool ProcessIsAlive(long pid) {
  if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// True when `entry` is a temporary file of ours for `name` that no running
// writer will finish: its writer has gone, or (without an id) it has lain
// there for an hour.
bool IsStaleTemporary(const std::string& folder, const std::string& name, const std::string& entry) {
  const std::string prefix = "." + name + ".";
  if (entry.size() <= prefix.size() || entry.compare(0, prefix.size(), prefix) != 0) return false;
  const std::string_view rest = std::string_view(entry).substr(prefix.size());
  struct stat info {};
  if (::lstat((folder + "/" + entry).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (IsMkstempSuffix(rest)) return info.st_mtime + kOldTempAge < ::time(nullptr);
  const std::size_t dot = rest.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot > 9 || !IsMkstempSuffix(rest.substr(dot + 1))) return false;
  const std::string_view id = rest.substr(0, dot);
  if (id.find_first_not_of("0123456789") != std::string_view::npos) return false;
  const long pid = std::stol(std::string(id));
  return pid != ::getpid() && !ProcessIsAlive(pid);
}

// The target that `entry` would be a temporary file of, from its name alone
// ("" when it is not named as ours are).
std::string TemporaryTarget(std::string_view entry) {
  if (entry.size() < 9 || entry.front() != '.') return "";
  const std::size_t suffixDot = entry.size() - 7;
  if (entry[suffixDot] != '.' || !IsMkstempSuffix(entry.substr(suffixDot + 1))) return "";
  std::string_view target = entry.substr(1, suffixDot - 1);
  const std::size_t idDot = target.rfind('.');
  if (idDot != std::string_view::npos) {
    const std::string_view id = target.substr(idDot + 1);
    if (!id.empty() && id.size() <= 9 && id.find_first_not_of("0123456789") == std::string_view::npos) {
      target = target.substr(0, idDot);
    }
  }
  return std::string(target);
}

// Removes what interrupted writes to `name` left in `folder`.
void RemoveStaleTemporaries(const std::string& folder, const std::string& name) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
  if (!dir) return;
  std::vector<std::string> stale;
  while (const dirent* e = ::readdir(dir.get())) {
    if (e->d_name[0] == '.' && IsStaleTemporary(folder, name, e->d_name)) stale.emplace_back(e->d_name);
  }
  for (const std::string& entry : stale) ::unlink((folder + "/" + entry).c_str());
}

}  // namespace

void RemoveStaleTemporariesIn(const std::string& folder) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
  if (!dir) return;
  std::vector<std::string> stale;
  while (const dirent* e = ::readdir(dir.get())) {
    const std::string target = TemporaryTarget(e->d_name);
    if (!target.empty() && IsStaleTemporary(folder, target, e->d_name)) stale.emplace_back(e->d_name);
  }
  for (const std::string& entry : stale) ::unlink((folder + "/" + entry).c_str());
}

bool AtomicFileWriter::Fail(std::string reason, int number) {
  error_ = std::move(reason);
  errorNumber_ = number;
  return false;
}

bool AtomicFileWriter::Abandon(const char* what) {
  const int e = errno;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  ::unlink(temp_.c_str());
  temp_.clear();
  return Fail(Reason(what, path_, e), e);
}

AtomicFileWriter::~AtomicFileWriter() {
  if (fd_ >= 0) ::close(fd_);
  if (!temp_.empty()) ::unlink(temp_.c_str());
}

bool AtomicFileWriter::Open(const std::string& path) {
  path_ = path;
  // An absolute path is this system's own and names exactly the file to write
  // (a chooser's answer: case and "\" as given).
  target_ = !path.empty() && path.front() == '/' ? path : NativePath(path);
  if (target_.empty() || target_.back() == '/') return Fail("not a file path: " + path, EISDIR);

  // A read-only target stays as it is, as it would with a plain overwrite.
  mode_t mode = NewFileMode();
  struct stat existing {};
  if (::stat(target_.c_str(), &existing) == 0) {
    if (S_ISDIR(existing.st_mode)) return Fail("a folder: " + path, EISDIR);
    if (!S_ISREG(existing.st_mode)) return Fail("not a regular file: " + path, kNotRegularFile);
    if ((existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
      return Fail("the file is read-only: " + path, kReadOnlyFile);
    if (::access(target_.c_str(), W_OK) != 0) return Fail(Reason("cannot write", path, errno), errno);
    mode = existing.st_mode & 07777;
  }

  const std::size_t slash = target_.rfind('/');
  folder_ = slash == std::string::npos ? "." : (slash == 0 ? "/" : target_.substr(0, slash));
  const std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  RemoveStaleTemporaries(folder_, name);
  std::string temp = folder_ + "/." + name + "." + std::to_string(::getpid()) + ".XXXXXX";
  std::vector<char> buffer(temp.begin(), temp.end());
  buffer.push_back('\0');
  fd_ = ::mkstemp(buffer.data());
  if (fd_ < 0) {
    const int e = errno;
    return Fail(Reason("cannot create a file in", folder_, e), e);
  }
  temp_.assign(buffer.data());
  if (::fchmod(fd_, mode) != 0) return Abandon("cannot set the permissions of");
  return true;
}

bool AtomicFileWriter::Write(std::string_view bytes) {
  if (fd_ < 0) return false;
  if (!WriteAll(fd_, bytes)) return Abandon("cannot write");
  return true;
}

std::int64_t AtomicFileWriter::Seek(std::int64_t offset, int whence) {
  if (fd_ < 0) return -1;
  return ::lseek(fd_, static_cast<off_t>(offset), whence);
}

bool AtomicFileWriter::Commit() {
  if (fd_ < 0) return false;
  if (::fsync(fd_) != 0) return Abandon("cannot flush");
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) return Abandon("cannot write");
  if (::rename(temp_.c_str(), target_.c_str()) != 0) return Abandon("cannot replace");
  temp_.clear();
  // Make the rename itself durable.
  FileDescriptor dir(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
  return true;
}

void AtomicFileWriter::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error, int* errorNumber) {
  AtomicFileWriter writer;
  if (writer.Open(path) && writer.Write(bytes) && writer.Commit()) return true;
  if (error) *error = writer.Error();
  if (errorNumber) *errorNumber = writer.ErrorNumber();
  return false;
}

namespace {

// Why `info` is no file to read (0 when it is a regular file).
int NotReadable(const struct stat& info) {
  if (S_ISREG(info.st_mode)) return 0;
  return S_ISDIR(info.st_mode) ? EISDIR : kNotRegularFile;
}

bool ReadWholeFileUnguarded(const std::string& path, std::string& out, std::size_t maxBytes, int& why) {
  const auto fail = [&why](int number) {
    why = number;
    return false;
  };
  const std::string file = NativePath(path);
  // A pipe or a device is refused before it is opened; the open itself does
  // not wait (for a writer to a pipe put there meanwhile), and what was opened
  // is checked again.
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return fail(errno);
  if (const int kind = NotReadable(info)) return fail(kind);
  FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) return fail(errno);
  if (::fstat(fd.get(), &info) != 0) return fail(errno);
  if (const int kind = NotReadable(info)) return fail(kind);
  if (static_cast<std::uint64_t>(info.st_size) > maxBytes) return fail(kFileTooLarge);

  const std::size_t cap = maxBytes == SIZE_MAX ? maxBytes : maxBytes + 1;
  std::string bytes;
  // One byte past the stated size, to notice a file that grew meanwhile
  // without making room for twice the file.
  bytes.resize(std::min(cap, static_cast<std::size_t>(info.st_size) + 1));
  std::size_t have = 0;
  for (;;) {
    if (have == bytes.size()) {
      if (bytes.size() >= cap) return fail(kFileTooLarge);
      bytes.resize(std::min(cap, std::max<std::size_t>(bytes.size() * 2, 4096)));
    }
    const ssize_t n = ::read(fd.get(), bytes.data() + have, bytes.size() - have);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
    if (have > maxBytes) return fail(kFileTooLarge);
  }
  bytes.resize(have);
  out = std::move(bytes);
  return true;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& out, std::size_t maxBytes, int* errorNumber) {
  int why = 0;
  bool read = false;
  try {
    read = ReadWholeFileUnguarded(path, out, maxBytes, why);
  } catch (const std::bad_alloc&) {
    why = ENOMEM;
  }
  if (!read && errorNumber) *errorNumber = why;
  return read;
}

bool IsReadOnlyFile(const std::string& path) {
  struct stat info {};
  if (::stat(NativePath(path).c_str(), &info) != 0) return false;
  return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace colvaro
