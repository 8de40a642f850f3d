// Two programs at once: each one's recovery copy is its own while it runs, and
// only a dead program's copy is offered.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "io/recovery_files.h"
#include "platform/atomic_file.h"

namespace colvaro {
namespace {

// A program of its own (a forked process): takes its lock, writes one copy
// and its record, says so through the pipe, and runs until killed.
pid_t StartProgram(const std::string& folder, const std::string& name) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ready[0]);
    const std::string copy = RecoveryCopyPath(folder, 1);
    const bool ok = HoldRecoveryInstanceLock(folder) && WriteFileAtomically(copy, "ora") &&
                    WriteRecoveryRecord(copy, name, 1700000000);
    const char c = ok ? 'y' : 'n';
    if (::write(ready[1], &c, 1) != 1) ::_exit(1);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char c = 'n';
  if (::read(ready[0], &c, 1) != 1) c = 'n';
  ::close(ready[0]);
  return c == 'y' ? pid : -1;
}

void Kill(pid_t pid) {
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
}

TEST(RecoveryInstancesTest, OnlyADeadProgramsCopyIsOfferedAndARunningOnesSurvives) {
  std::random_device rd;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("colvaro_instances_" + std::to_string(rd()));
  std::filesystem::create_directories(folder);
  const pid_t killed = StartProgram(folder.string(), "sky.ora");
  const pid_t running = StartProgram(folder.string(), "sea.ora");
  ASSERT_GT(killed, 0);
  ASSERT_GT(running, 0);
  EXPECT_TRUE(FindOrphanedCopies(folder.string()).empty());  // both run: nothing is offered

  Kill(killed);
  const std::vector<OrphanedCopy> offered = FindOrphanedCopies(folder.string());
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_EQ(offered[0].name, "sky.ora");
  EXPECT_EQ(offered[0].unixTime, 1700000000);

  // The start that took it over quits cleanly: the dead one's copy and lock go,
  // the running one's copy stays and is still not offered.
  RemoveRecoveryCopy(offered[0]);
  EXPECT_FALSE(std::filesystem::exists(offered[0].path));
  EXPECT_FALSE(std::filesystem::exists(offered[0].lockPath));
  EXPECT_TRUE(FindOrphanedCopies(folder.string()).empty());
  int copiesLeft = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    copiesLeft += entry.path().extension() == ".ora";
  }
  EXPECT_EQ(copiesLeft, 1);

  // The old single copy, once there, is a dead program's by definition.
  ASSERT_TRUE(WriteFileAtomically((folder / "recovery.ora").string(), "ora"));
  const std::vector<OrphanedCopy> old = FindOrphanedCopies(folder.string());
  ASSERT_EQ(old.size(), 1u);
  EXPECT_EQ(std::filesystem::path(old[0].path).filename(), "recovery.ora");

  Kill(running);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace colvaro
