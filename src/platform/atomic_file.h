// Replacing files without ever leaving a truncated or half-written one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace colvaro {

// What stopped a read or a write, as the functions below report it: the
// system's error number (errno), or one of these for what the system lets
// pass but the program refuses.
inline constexpr int kNotRegularFile = -1;  // a pipe, a device, a socket: no file to read or replace
inline constexpr int kFileTooLarge = -2;    // past the reader's bound
inline constexpr int kReadOnlyFile = -3;    // no write bit for anyone (IsReadOnlyFile)

// Writes `bytes` to a temporary file in the target's folder, flushes it to
// disk, then renames it over `path`: an absolute path names the file exactly
// as given (a chooser's answer), any other is a program path. An existing
// target keeps its permission bits; a target that is read-only
// (IsReadOnlyFile) or that the process may not write is refused, as a plain
// overwrite would be. On failure the old file is as it was, no temporary file
// is left, `error` says why in a sentence and `errorNumber` as a number (see
// above). Temporary files of earlier writes to the same target whose writer
// is gone (a killed process) are removed first.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr,
                         int* errorNumber = nullptr);

// The same written in pieces: Open makes the temporary file (refusing what
// WriteFileAtomically refuses), Write and Seek fill it, Commit flushes it and
// renames it over the target. Until Commit the target is as it was; a writer
// discarded or destroyed before it removes its temporary file. After a
// failure Error() and ErrorNumber() say why and the temporary is gone.
class AtomicFileWriter {
 public:
  AtomicFileWriter() = default;
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  bool Open(const std::string& path);
  bool Write(std::string_view bytes);
  // lseek on the temporary file: the new offset, or -1.
  std::int64_t Seek(std::int64_t offset, int whence);
  bool Commit();
  void Discard();
  const std::string& Error() const { return error_; }
  int ErrorNumber() const { return errorNumber_; }

 private:
  bool Fail(std::string reason, int number);
  bool Abandon(const char* what);
  std::string path_, target_, folder_, temp_;
  int fd_ = -1;
  std::string error_;
  int errorNumber_ = 0;
};

// Reads a whole file (a program path); false when it cannot be read or is
// larger than `maxBytes`, with `errorNumber` saying why (see above). Anything
// but a regular file is refused without waiting on it: opening a named pipe
// or a device never blocks.
bool ReadWholeFile(const std::string& path, std::string& out, std::size_t maxBytes = std::size_t{1} << 31,
                   int* errorNumber = nullptr);

// Removes, in `folder`, the temporary files that writes of killed processes
// left there, whatever their target (WriteFileAtomically removes them only for
// the target it writes). A running writer's temporary stays.
void RemoveStaleTemporariesIn(const std::string& folder);

// True when the file exists and its permission bits grant no write to anyone
// (the read-only attribute of the program's settings files; root is not exempt).
bool IsReadOnlyFile(const std::string& path);

}  // namespace colvaro
