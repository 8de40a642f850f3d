#include "io/file_messages.h"

#include <cerrno>
#include <cstring>

#include "app/language.h"
#include "platform/atomic_file.h"
#include "platform/toolkit.h"

namespace colvaro {

namespace {

// The language key of a common reason, and the words used where the table has none.
struct KnownReason {
  int number;
  const char* key;
  const char* fallback;
};
constexpr KnownReason kKnownReasons[] = {
    {ENOSPC, "file_noSpace", "No space left on the disk"},
    {EROFS, "file_readOnlyDisk", "Read-only file system"},
    {EACCES, "file_permission", "Permission denied"},
    {EPERM, "file_permission", "Permission denied"},
    {ENOENT, "file_noSuchFile", "No such file or folder"},
    {EISDIR, "file_isFolder", "This is a folder, not a file"},
    {kNotRegularFile, "file_notRegular", "Not a regular file (a pipe or a device)"},
    {kReadOnlyFile, "file_readOnly", "The file is read-only"},
    {kFileTooLarge, "file_tooLarge", "The file is too large"},
    {ENOMEM, "file_noMemory", "Not enough memory"},
};

// A reason stands on its own line, in brackets, after the file's name.
std::string InBrackets(const std::string& reason) { return reason.empty() ? "" : "\n(" + reason + ")"; }

}  // namespace

std::string FileErrorText(int errorNumber) {
  for (const KnownReason& r : kKnownReasons) {
    if (r.number != errorNumber) continue;
    std::string text = LookUpText(r.key);
    return text.empty() ? r.fallback : text;
  }
  return errorNumber > 0 ? std::strerror(errorNumber) : "";
}

std::string FailureReason(int errorNumber, const std::string& detail) {
  return errorNumber != 0 ? FileErrorText(errorNumber) : detail;
}

void ReportWriteFailure(const std::string& path, const std::string& reason) {
  Tk().MessageRequester(LookUpText("box_error"), LookUpText("box_writeFailed") + "\n" + path + InBrackets(reason),
                        MessageIcon::kError);
}

void ReportLoadFailure(const std::string& path, const std::string& reason) {
  Tk().MessageRequester(LookUpText("box_error"), LookUpText("box_loadFailed") + "\n" + path + InBrackets(reason),
                        MessageIcon::kError);
}

}  // namespace colvaro
