// Where the shipped data and the user's settings are found, as the program is
// started in its data folder, installed, or from the build tree.
#include "app/folders.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/app_settings.h"
#include "app/options.h"
#include "platform/paths.h"

namespace colvaro::testing {
namespace {

namespace fs = std::filesystem;

class FoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("colvaro_folders_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    const char* config = std::getenv("XDG_CONFIG_HOME");
    savedConfig_ = config ? config : "";
    ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
  }
  void TearDown() override {
    SetDataFolder("");
    SetOptionsPath("options.ini");
    SetAppSettingsPath("colvaro.ini");
    if (savedConfig_.empty()) {
      ::unsetenv("XDG_CONFIG_HOME");
    } else {
      ::setenv("XDG_CONFIG_HOME", savedConfig_.c_str(), 1);
    }
    fs::remove_all(root_);
  }
  // A data folder with its options.ini and txt/lang/ at `folder`.
  void MakeData(const fs::path& folder) {
    fs::create_directories(folder / "txt" / "lang");
    std::ofstream(folder / "options.ini", std::ios::binary) << "[general]\r\nlang = eng\r\n";
    std::ofstream(folder / "txt" / "lang" / "Eng.ini", std::ios::binary) << "[1]\r\n";
  }
  fs::path root_;
  std::string savedConfig_;
};

TEST_F(FoldersTest, StartedInADataFolderEverythingStaysThere) {
  MakeData(root_ / "work");
  MakeData(root_ / "share" / "colvaro");
  ChooseFolders((root_ / "bin" / "colvaro").string(), (root_ / "work").string());
  EXPECT_EQ(DataFolder(), "");
  EXPECT_EQ(OptionsPath(), "options.ini");
  EXPECT_EQ(AppSettingsPath(), "colvaro.ini");
  EXPECT_FALSE(fs::exists(root_ / "config"));
}

// The data folder is known by what it ships: without its options.ini it is
// still the data folder, and nothing else stands in for the missing file.
TEST_F(FoldersTest, ADataFolderWithoutOptionsIniIsStillTheDataFolder) {
  MakeData(root_ / "work");
  fs::remove(root_ / "work" / "options.ini");
  fs::create_directories(root_ / "work" / "brush");
  MakeData(root_ / "share" / "colvaro");
  ChooseFolders((root_ / "bin" / "colvaro").string(), (root_ / "work").string());
  EXPECT_EQ(DataFolder(), "");
  EXPECT_EQ(OptionsPath(), "options.ini");
  EXPECT_EQ(AppSettingsPath(), "colvaro.ini");
  EXPECT_FALSE(fs::exists(root_ / "config"));
  EXPECT_FALSE(fs::exists(root_ / "work" / "options.ini"));
}

TEST_F(FoldersTest, InstalledTheDataIsBesideTheBinaryAndTheSettingsInTheUsersFolder) {
  MakeData(root_ / "usr" / "share" / "colvaro");
  fs::create_directories(root_ / "elsewhere");
  ChooseFolders((root_ / "usr" / "bin" / "colvaro").string(), (root_ / "elsewhere").string());
  EXPECT_EQ(DataFolder(), (root_ / "usr" / "share" / "colvaro").string());
  const fs::path user = root_ / "config" / "colvaro";
  EXPECT_EQ(OptionsPath(), (user / "options.ini").string());
  EXPECT_EQ(AppSettingsPath(), (user / "colvaro.ini").string());
  std::ifstream seeded(user / "options.ini", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(seeded), {}), "[general]\r\nlang = eng\r\n");

  // Program paths of the data start from the data folder, their case found as before.
  EXPECT_EQ(NativePath("txt\\lang\\eng.ini"),
            (root_ / "usr" / "share" / "colvaro" / "txt" / "lang" / "Eng.ini").string());
  EXPECT_EQ(NativePath("/tmp/x.png"), "/tmp/x.png");  // the system's own paths stay as they are

  // A settings file the user already has is kept.
  std::ofstream(user / "options.ini", std::ios::binary) << "mine";
  ChooseFolders((root_ / "usr" / "bin" / "colvaro").string(), (root_ / "elsewhere").string());
  std::ifstream kept(user / "options.ini", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "mine");
}

TEST_F(FoldersTest, TheBuildTreesProgramFindsItsRunFolderAndWithoutDataNothingChanges) {
  EXPECT_EQ(ShippedDataFolderFor((root_ / "build" / "colvaro").string()), "");
  ChooseFolders((root_ / "build" / "colvaro").string(), root_.string());
  EXPECT_EQ(DataFolder(), "");
  EXPECT_EQ(OptionsPath(), "options.ini");

  MakeData(root_ / "build" / "run");
  EXPECT_EQ(ShippedDataFolderFor((root_ / "build" / "colvaro").string()), (root_ / "build" / "run").string());
  EXPECT_EQ(ShippedDataFolderFor(""), "");
}

// What killed writes left in the settings folder and in the state folder goes
// at start; a running writer's stays, and so does what lies in other folders.
TEST_F(FoldersTest, StaleTemporariesInTheProgramsOwnFoldersGoAtStart) {
  const char* state = std::getenv("XDG_STATE_HOME");
  const std::string savedState = state ? state : "";
  ::setenv("XDG_STATE_HOME", (root_ / "state").c_str(), 1);
  const pid_t gone = ::fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  const std::string dead = std::to_string(gone), live = std::to_string(::getppid());

  MakeData(root_ / "usr" / "share" / "colvaro");
  fs::create_directories(root_ / "elsewhere");
  ChooseFolders((root_ / "usr" / "bin" / "colvaro").string(), (root_ / "elsewhere").string());
  const fs::path settings = root_ / "config" / "colvaro", stateFolder = root_ / "state" / "colvaro";
  fs::create_directories(stateFolder);
  const struct {
    fs::path file;
    bool stays;
  } files[] = {
      {settings / (".options.ini." + dead + ".a1B2c3"), false},
      {settings / (".colvaro.ini." + dead + ".Qq00zz"), false},
      {stateFolder / (".recovery.ora." + dead + ".a1B2c3"), false},
      {stateFolder / (".recovery.ora." + live + ".a1B2c3"), true},         // being written now
      {root_ / "elsewhere" / (".drawing.ora." + dead + ".a1B2c3"), true},  // the painter's folder
  };
  for (const auto& f : files) std::ofstream(f.file) << "partial";
  RemoveStaleTemporariesOfOwnFolders();
  for (const auto& f : files) EXPECT_EQ(fs::exists(f.file), f.stays) << f.file;
  EXPECT_TRUE(fs::exists(settings / "options.ini"));

  if (savedState.empty()) {
    ::unsetenv("XDG_STATE_HOME");
  } else {
    ::setenv("XDG_STATE_HOME", savedState.c_str(), 1);
  }
}

}  // namespace
}  // namespace colvaro::testing
