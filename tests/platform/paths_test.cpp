#include "platform/paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace colvaro {
namespace {

namespace fs = std::filesystem;

class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    dir_ = fs::temp_directory_path() / ("colvaro_paths_" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(dir_);
    cwd_ = fs::current_path();
    fs::current_path(dir_);
    for (const char* folder : {"txt/lang", "swatches", "brush/quillmor", "brush/BrushAnim1", "Both", "both"}) {
      fs::create_directories(folder);
    }
    for (const char* file : {"txt/lang/eng.ini", "swatches/rb.png", "brush/quillmor/brush4.png"}) {
      std::ofstream(file) << "x";
    }
  }
  void TearDown() override {
    fs::current_path(cwd_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_, cwd_;
};

TEST_F(PathsTest, ProgramPathsWorkAsWritten) {
  const std::pair<const char*, const char*> cases[] = {
      {"txt\\lang\\eng.ini", "txt/lang/eng.ini"},
      {"Swatches\\rb.png", "swatches/rb.png"},
      {"TXT\\LANG\\ENG.INI", "txt/lang/eng.ini"},
      {"brush\\quillmor", "brush/quillmor"},
      {"brush\\brushAnim1\\", "brush/BrushAnim1/"},
      {"Brush\\Quillmor\\Brush4.PNG", "brush/quillmor/brush4.png"},
      {"options.ini", "options.ini"},  // missing: as written
      {"txt\\lang\\.ini", "txt/lang/.ini"},
      {"Nothere\\Sub\\X.png", "Nothere/Sub/X.png"},  // nothing below a missing folder is looked for
      {"both\\x", "both/x"},                         // the exact name wins
      {"BOTH\\x", "Both/x"},                         // else the first of the names that match
      {"./brush\\..\\Swatches", "./brush/../swatches"},
      {"", ""},
  };
  for (const auto& [program, native] : cases) EXPECT_EQ(NativePath(program), native) << program;
  EXPECT_TRUE(fs::exists(NativePath("Swatches\\RB.png")));
}

TEST_F(PathsTest, AnExistingAbsolutePathPassesThrough) {
  const std::string chosen = (dir_ / "swatches" / "a\\b.png").string();
  std::ofstream(chosen) << "x";
  EXPECT_EQ(NativePath(chosen), chosen);
}

TEST_F(PathsTest, AnAbsolutePathWithoutBackslashIsNeverLookedUp) {
  // A chooser's or the command line's answer for a file still to be made, beside one
  // that differs in case only.
  const std::string chosen = (dir_ / "swatches" / "RB.png").string();
  EXPECT_EQ(NativePath(chosen), chosen);
  EXPECT_EQ(NativePath((dir_ / "Swatches" / "rb.png").string()), (dir_ / "Swatches" / "rb.png").string());
}

TEST_F(PathsTest, AnAbsoluteFolderTakesAProgramPathBehindIt) {
  // A brush folder configured as an absolute path, with the file name added as "\brush4.png".
  const std::string folder = (dir_ / "brush" / "quillmor").string();
  EXPECT_EQ(NativePath(folder + "\\Brush4.png"), folder + "/brush4.png");
  EXPECT_EQ(NativePath(folder + "\\brush9.png"), folder + "/brush9.png");
}

}  // namespace
}  // namespace colvaro
