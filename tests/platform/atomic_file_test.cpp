// Atomic file replacement, whole-file reads and the read-only test.
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

#include "support/small_disk.h"

namespace colvaro {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("colvaro_atomic_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(folder_);
  }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  static mode_t Mode(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
  }
  // Only the files the test made: no temporary left behind.
  std::size_t FileCount() const { return std::distance(fs::directory_iterator(folder_), fs::directory_iterator()); }

  fs::path folder_;
};

TEST_F(AtomicFileTest, CreatesAndReplacesWholeFilesKeepingPermissions) {
  const std::string path = Path("doc.txt");
  ASSERT_TRUE(WriteFileAtomically(path, "a much longer first content\r\n"));
  EXPECT_EQ(Contents(path), "a much longer first content\r\n");
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(Mode(path), 0666 & ~mask);

  ::chmod(path.c_str(), 0640);
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(path, std::string("short\0x", 7), &error)) << error;
  EXPECT_EQ(Contents(path), std::string("short\0x", 7));
  EXPECT_EQ(Mode(path), 0640u);
  EXPECT_EQ(FileCount(), 1u);
}

TEST_F(AtomicFileTest, FailuresLeaveTheOldFileAndNoTemporary) {
  const std::string path = Path("keep.txt");
  ASSERT_TRUE(WriteFileAtomically(path, "old"));

  // A read-only target is refused, whoever runs the program.
  ::chmod(path.c_str(), 0444);
  std::string error;
  EXPECT_FALSE(WriteFileAtomically(path, "new", &error));
  EXPECT_NE(error.find("read-only"), std::string::npos) << error;
  EXPECT_EQ(Contents(path), "old");
  EXPECT_EQ(Mode(path), 0444u);

  // A folder that does not exist, a folder as the target, an empty path.
  EXPECT_FALSE(WriteFileAtomically(Path("missing/x.txt"), "new", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(WriteFileAtomically(folder_.string(), "new"));
  EXPECT_FALSE(WriteFileAtomically("", "new"));
  EXPECT_EQ(FileCount(), 1u);
}

// The target itself may be written, but no new file can be made beside it:
// the temporary cannot be created, and the old file stays. Root is not bound
// by folder permissions, so as root the write runs in a child process that
// has given them up.
TEST_F(AtomicFileTest, UnwritableFolderLeavesTheOldFile) {
  const std::string path = Path("keep.txt");
  ASSERT_TRUE(WriteFileAtomically(path, "old"));
  ::chmod(path.c_str(), 0666);
  ::chmod(folder_.c_str(), 0755);
  const auto attempt = [&path] {
    std::string error;
    const bool written = WriteFileAtomically(path, "new", &error);
    return !written && error.find("cannot create") != std::string::npos;
  };
  if (::geteuid() == 0) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
          const bool refused = ::setgid(65534) == 0 && ::setuid(65534) == 0 && attempt();
          std::_Exit(refused ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
  } else {
    ::chmod(folder_.c_str(), 0555);
    EXPECT_TRUE(attempt());
    ::chmod(folder_.c_str(), 0755);
  }
  EXPECT_EQ(Contents(path), "old");
  EXPECT_EQ(FileCount(), 1u);
}

// A chosen name is the file written, even where another differs from it only in
// case, and a "\" in it is part of the name.
TEST_F(AtomicFileTest, AChosenPathIsWrittenExactlyAsGiven) {
  ASSERT_TRUE(WriteFileAtomically(Path("portrait.png"), "the lower-case one"));
  ASSERT_TRUE(WriteFileAtomically(Path("Portrait.png"), "the new one"));
  ASSERT_TRUE(WriteFileAtomically(Path("notes.cvd"), "old notes"));
  ASSERT_TRUE(WriteFileAtomically(Path("NOTES.cvd"), "new notes"));
  ASSERT_TRUE(WriteFileAtomically(Path("a\\b.png"), "backslash"));
  EXPECT_EQ(Contents(Path("portrait.png")), "the lower-case one");
  EXPECT_EQ(Contents(Path("Portrait.png")), "the new one");
  EXPECT_EQ(Contents(Path("notes.cvd")), "old notes");
  EXPECT_EQ(Contents(Path("NOTES.cvd")), "new notes");
  EXPECT_EQ(Contents(Path("a\\b.png")), "backslash");
  EXPECT_EQ(FileCount(), 5u);
  std::string read;
  ASSERT_TRUE(ReadWholeFile(Path("NOTES.cvd"), read));
  EXPECT_EQ(read, "new notes");
  EXPECT_FALSE(ReadWholeFile(Path("PORTRAIT.png"), read));  // no other file stands in for a missing one
}

// What a killed write left beside its target goes at the next write there; a
// live writer's temporary, another target's and the user's own files stay.
TEST_F(AtomicFileTest, StaleTemporariesOfATargetAreRemovedAtTheNextWrite) {
  const pid_t gone = ::fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  const std::string deadId = std::to_string(gone), liveId = std::to_string(::getppid());
  const struct {
    std::string name;
    bool old;  // an hour and more untouched
    bool stays;
  } files[] = {
      {".big.png." + deadId + ".a1B2c3", false, false},  // its writer was killed
      {".big.png.Zz09Qq", true, false},                  // an earlier version's, an hour old
      {".big.png.Zz09Qr", false, true},                  // an earlier version's, maybe still being written
      {".big.png." + liveId + ".a1B2c3", true, true},    // a running writer's
      {".big.png." + deadId + ".a1B2c", true, true},     // not a name we make
      {".big.png.notes", true, true},
      {".other.png." + deadId + ".a1B2c3", true, true},  // another target's
      {"big.png.bak", true, true},
  };
  for (const auto& f : files) {
    std::ofstream(Path(f.name)) << "partial";
    if (f.old) {
      const timespec times[2] = {{::time(nullptr) - 7200, 0}, {::time(nullptr) - 7200, 0}};
      ASSERT_EQ(::utimensat(AT_FDCWD, Path(f.name).c_str(), times, 0), 0);
    }
  }
  ASSERT_TRUE(WriteFileAtomically(Path("big.png"), "whole"));
  for (const auto& f : files) EXPECT_EQ(fs::exists(Path(f.name)), f.stays) << f.name;
  EXPECT_EQ(Contents(Path("big.png")), "whole");
}

TEST_F(AtomicFileTest, ReadWholeFileWithABound) {
  const std::string path = Path("data.bin");
  const std::string bytes(10000, '\x5A');
  ASSERT_TRUE(WriteFileAtomically(path, bytes));
  std::string out;
  ASSERT_TRUE(ReadWholeFile(path, out));
  EXPECT_EQ(out, bytes);
  EXPECT_TRUE(ReadWholeFile(path, out, 10000));
  out = "unchanged";
  EXPECT_FALSE(ReadWholeFile(path, out, 9999));
  EXPECT_EQ(out, "unchanged");
  EXPECT_FALSE(ReadWholeFile(Path("none"), out));
  EXPECT_FALSE(ReadWholeFile(folder_.string(), out));
  ASSERT_TRUE(WriteFileAtomically(Path("empty"), ""));
  EXPECT_TRUE(ReadWholeFile(Path("empty"), out));
  EXPECT_EQ(out, "");
}

TEST_F(AtomicFileTest, ReadOnlyMeansNoWriteBitForAnyone) {
  const std::string path = Path("ro.ini");
  ASSERT_TRUE(WriteFileAtomically(path, "x"));
  const struct {
    mode_t mode;
    bool readOnly;
  } cases[] = {{0444, true}, {0400, true}, {0000, true}, {0644, false}, {0464, false}, {0446, false}, {0200, false}};
  for (const auto& c : cases) {
    ::chmod(path.c_str(), c.mode);
    EXPECT_EQ(IsReadOnlyFile(path), c.readOnly) << std::oct << c.mode;
  }
  EXPECT_FALSE(IsReadOnlyFile(Path("missing")));
}

// A named pipe, a device, a folder and a missing file are refused at once, each
// with its reason, and nothing waits on a pipe that nobody writes to. Should a
// read wait after all, the test opens the pipe's other end so as to fail
// rather than hang.
TEST_F(AtomicFileTest, ReadsRefuseWhatIsNoRegularFileWithoutWaitingAndSayWhy) {
  const std::string pipe = Path("p.ora");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  ASSERT_TRUE(WriteFileAtomically(Path("big.bin"), std::string(100, 'x')));
  ASSERT_TRUE(WriteFileAtomically(Path("plain"), "x"));
  const struct {
    std::string path;
    int why;
  } cases[] = {
      {pipe, kNotRegularFile}, {"/dev/null", kNotRegularFile},   {folder_.string(), EISDIR},
      {Path("none"), ENOENT},  {Path("big.bin"), kFileTooLarge}, {Path("plain/under"), ENOTDIR},
  };
  for (const auto& c : cases) {
    auto read = std::async(std::launch::async, [&c] {
      std::string out = "unchanged";
      int why = 0;
      const bool ok = ReadWholeFile(c.path, out, 99, &why);
      return std::make_tuple(ok, why, out);
    });
    if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      ADD_FAILURE() << c.path << ": the read is waiting";
      ::close(::open(c.path.c_str(), O_WRONLY));  // lets the waiting open go on
    }
    const auto [ok, why, out] = read.get();
    EXPECT_FALSE(ok) << c.path;
    EXPECT_EQ(why, c.why) << c.path;
    EXPECT_EQ(out, "unchanged") << c.path;
  }
}

TEST_F(AtomicFileTest, WriteFailuresSayWhy) {
  ASSERT_TRUE(WriteFileAtomically(Path("ro.txt"), "old"));
  ::chmod(Path("ro.txt").c_str(), 0444);
  ASSERT_TRUE(WriteFileAtomically(Path("plain"), "x"));
  ASSERT_EQ(::mkfifo(Path("p.png").c_str(), 0644), 0);
  const struct {
    std::string path;
    int why;
  } cases[] = {
      {Path("missing/x.txt"), ENOENT}, {folder_.string(), EISDIR},       {Path("ro.txt"), kReadOnlyFile},
      {Path("plain/x.txt"), ENOTDIR},  {Path("p.png"), kNotRegularFile},
  };
  for (const auto& c : cases) {
    std::string error;
    int why = 0;
    EXPECT_FALSE(WriteFileAtomically(c.path, "new", &error, &why)) << c.path;
    EXPECT_EQ(why, c.why) << c.path << ": " << error;
    EXPECT_FALSE(error.empty());
  }
  EXPECT_EQ(Contents(Path("ro.txt")), "old");
}

// On a disk of its own: a write that does not fit fails for want of room and
// leaves no temporary; once the disk is read-only, it says so.
TEST_F(AtomicFileTest, AFullAndAReadOnlyDiskSayWhy) {
  const std::string disk = Path("disk");
  fs::create_directories(disk);
  if (!colvaro::testing::SmallDisksAllowed(disk)) GTEST_SKIP() << "no mount of its own for this process";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        if (!colvaro::testing::MountSmallDisk(disk, 16384)) std::_Exit(2);
        int why = 0;
        if (WriteFileAtomically(disk + "/big.ora", std::string(65536, 'x'), nullptr, &why) || why != ENOSPC) {
          std::_Exit(3);
        }
        if (fs::directory_iterator(disk) != fs::directory_iterator()) std::_Exit(4);  // no temporary left
        if (!WriteFileAtomically(disk + "/small.ora", "fits")) std::_Exit(5);
        if (!colvaro::testing::MakeDiskReadOnly(disk)) std::_Exit(6);
        if (WriteFileAtomically(disk + "/other.ora", "x", nullptr, &why) || why != EROFS) std::_Exit(7);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

// What writes of killed processes left in a folder goes at start, whatever
// file they were writing; a running writer's, other files and folders stay.
TEST_F(AtomicFileTest, StaleTemporariesOfEveryTargetInAFolderGo) {
  const pid_t gone = ::fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  const std::string deadId = std::to_string(gone), liveId = std::to_string(::getppid());
  const struct {
    std::string name;
    bool old;  // an hour and more untouched
    bool stays;
  } files[] = {
      {".options.ini." + deadId + ".a1B2c3", false, false},
      {".colvaro.ini." + deadId + ".Xy12ab", false, false},
      {".recovery.ora." + deadId + ".Qq00zz", true, false},
      {".recent.v2.txt." + deadId + ".Qq00zz", false, false},  // a target with dots of its own
      {".options.ini.Zz09Qq", true, false},                    // an earlier version's, an hour old
      {".options.ini.Zz09Qr", false, true},                    // an earlier version's, maybe still being written
      {".colvaro.ini." + liveId + ".a1B2c3", true, true},      // a running writer's
      {"..a1B2c3", true, true},                                // no target
      {"options.ini." + deadId + ".a1B2c3", true, true},       // not hidden: not ours
      {".options.ini." + deadId + ".a1B2", true, true},
      {".notes", true, true},
      {"options.ini", true, true},
  };
  for (const auto& f : files) {
    std::ofstream(Path(f.name)) << "partial";
    if (f.old) {
      const timespec times[2] = {{::time(nullptr) - 7200, 0}, {::time(nullptr) - 7200, 0}};
      ASSERT_EQ(::utimensat(AT_FDCWD, Path(f.name).c_str(), times, 0), 0);
    }
  }
  fs::create_directories(Path(".brush.png." + deadId + ".a1B2c3"));  // a folder so named is the user's
  RemoveStaleTemporariesIn(folder_.string());
  for (const auto& f : files) EXPECT_EQ(fs::exists(Path(f.name)), f.stays) << f.name;
  EXPECT_TRUE(fs::is_directory(Path(".brush.png." + deadId + ".a1B2c3")));
  RemoveStaleTemporariesIn(Path("no such folder"));  // nothing to do, nothing fails
}

}  // namespace
}  // namespace colvaro
