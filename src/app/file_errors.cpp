/*
 * Turns the error number of a failed file operation into words for the user: a small table of
 * known numbers comes first, each with a language key, and the system's own wording serves for
 * other positive numbers.
 */
#include "app/file_errors.h"

#include <cerrno>
#include <cstring>

#include "app/language.h"
#include "platform/atomic_file.h"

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

}  // namespace

std::string FileErrorText(int errorNumber) {
  for (const KnownReason& r : kKnownReasons) {
    if (r.number != errorNumber) continue;
    std::string text = LookUpText(r.key);
    // LookUpText gives an empty string for a key it does not know; the English words of the table
    // row stand in then.
    return text.empty() ? r.fallback : text;
  }
  // Reached only for numbers outside the table, so a listed number is found whatever its sign;
  // zero gives an empty text.
  return errorNumber > 0 ? std::strerror(errorNumber) : "";
}

std::string FailureReason(int errorNumber, const std::string& detail) {
  return errorNumber != 0 ? FileErrorText(errorNumber) : detail;
}

}  // namespace colvaro
