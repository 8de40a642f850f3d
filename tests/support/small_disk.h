// A folder on a disk of its own, a few pages large, to meet a full or a
// read-only disk for real. The disk is mounted in a mount namespace of the
// calling process's own, so that nothing outside it sees the disk and it goes
// with the process: call these in a child process (a death test).
#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <string>

namespace colvaro::testing {

// Mounts an empty disk of `bytes` at the existing `folder`; false where the
// system lets this process make no mount of its own.
inline bool MountSmallDisk(const std::string& folder, std::size_t bytes) {
  if (::unshare(CLONE_NEWNS) != 0 && (::geteuid() == 0 || ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)) return false;
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  const std::string options = "size=" + std::to_string(bytes);
  return ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

// Makes the disk MountSmallDisk put at `folder` read-only.
inline bool MakeDiskReadOnly(const std::string& folder) {
  return ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

// True when a child process could mount such a disk at `folder` (it goes with the child).
inline bool SmallDisksAllowed(const std::string& folder) {
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) ::_exit(MountSmallDisk(folder, 4096) ? 0 : 1);
  int status = 0;
  return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace colvaro::testing
