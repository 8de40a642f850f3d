// Where the recovery copies live and whose they are. Every running program
// holds an flock'ed `instance-<pid>-<start>.lock` in the state folder for its
// whole life (the system drops the lock when the process dies, however it
// dies; a pid alone may have been given to another process since). Each of
// its documents with unsaved changes has `recovery-<pid>-<start>-<serial>.ora`
// and, beside it, a `.txt` record of the document's name and the time of the
// copy, so that two programs running at once never write, offer or delete
// each other's copies.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace colvaro {

// This program's key, "<pid>-<start>", taken once.
const std::string& RecoveryInstanceKey();
// Takes this program's lock in `folder` (made when missing) and holds it to
// the end of the process; again with the same folder does nothing. False when
// the lock cannot be made.
bool HoldRecoveryInstanceLock(const std::string& folder);

// folder/recovery-<instance>-<serial>.ora, and its record (.txt).
std::string RecoveryCopyPath(const std::string& folder, std::uint64_t documentSerial);
std::string RecoveryRecordPath(const std::string& copyPath);
// Writes the record of a copy: the document's name and the time, atomically.
bool WriteRecoveryRecord(const std::string& copyPath, const std::string& documentName, std::int64_t unixTime);

// A copy whose program is no longer running.
struct OrphanedCopy {
  std::string path;
  std::string name;           // the document's, "" when the record is missing
  std::int64_t unixTime = 0;  // when it was written (the record's, else the file's)
  std::string lockPath;       // its program's lock ("" for the old single copy)
};
// The copies in `folder` whose program's lock can be taken (or is gone), the
// newest first: never this program's own, never a running program's. The
// single recovery.ora of older versions counts as one.
std::vector<OrphanedCopy> FindOrphanedCopies(const std::string& folder);
// Removes a copy, its record, and its program's lock file when no copy of
// that program is left.
void RemoveRecoveryCopy(const OrphanedCopy& copy);

}  // namespace colvaro
