/*
 * Checks wildcard matching against a table of patterns and names, and folder listing against real
 * files. The listing tests pass relative paths with backslashes, so the fixture builds a small
 * tree in a temporary folder and makes that the current directory. The tree mixes upper and lower
 * case, a near miss of the extension and a folder named like a picture. Afterwards the old
 * directory is restored before the tree is removed.
 */
#include "platform/folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace colvaro {
namespace {

namespace fs = std::filesystem;

TEST(WildcardTest, Matches) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  // Case is ignored, and "*.*" also takes a name without a dot. The last row has many stars and no
  // final b to find: a matcher that tries every split would take far too long on it.
  const Case cases[] = {
      {"*.png", "brush1.png", true},
      {"*.png", "BRUSH2.PNG", true},
      {"*.PNG", "a.png", true},
      {"*.png", "brush.pngx", false},
      {"*.png", "png", false},
      {"*.png", ".png", true},
      {"brush?.png", "brush1.png", true},
      {"brush?.png", "brush10.png", false},
      {"brush?.png", "brush.png", false},
      {"?", "\xC3\xA9", true},  // one character, two bytes
      {"??", "\xC3\xA9", false},
      {"*", "", true},
      {"", "", true},
      {"", "a", false},
      {"*a*b*c", "xxaxxbxxc", true},
      {"*a*b*c", "xxaxxbxxcx", false},
      {"a*", "b", false},
      {"*.*", "noext", true},
      {"**", "abc", true},
      {"a*a*a*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
  };
  for (const Case& c : cases) EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

class FolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    dir_ = fs::temp_directory_path() / ("colvaro_folder_" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(dir_ / "brush" / "quillmor" / "folder.png");
    for (const char* f : {"brush2.png", "BRUSH1.PNG", "brush.pngx", "notes.txt"}) {
      std::ofstream(dir_ / "brush" / "quillmor" / f) << "x";
    }
    cwd_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(cwd_);
    // With an error code, a failed removal doesn't throw out of the teardown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_, cwd_;
};

TEST_F(FolderTest, ListsMatchingFilesAndFolders) {
  const auto entries = ListFolder("Brush\\Quillmor", "*.png");
  ASSERT_TRUE(entries.has_value());
  ASSERT_EQ(entries->size(), 3u);
  // Upper-case B comes before lower-case b in byte order and 1 before 2 when case is ignored, so
  // either ordering gives this result.
  EXPECT_EQ((*entries)[0].name, "BRUSH1.PNG");
  EXPECT_FALSE((*entries)[0].isDirectory);
  EXPECT_EQ((*entries)[1].name, "brush2.png");
  EXPECT_FALSE((*entries)[1].isDirectory);
  EXPECT_EQ((*entries)[2].name, "folder.png");
  EXPECT_TRUE((*entries)[2].isDirectory);

  const auto all = ListFolder("brush\\quillmor\\", "*");
  ASSERT_TRUE(all.has_value());
  // The four files and the one folder; the entries for the folder itself and its parent don't
  // count.
  EXPECT_EQ(all->size(), 5u);
  // A readable folder without matches gives an empty list, while one that can't be listed gives no
  // value at all.
  const auto none = ListFolder("brush\\quillmor", "*.jpg");
  ASSERT_TRUE(none.has_value());
  EXPECT_TRUE(none->empty());
}

TEST_F(FolderTest, UnlistableFolderGivesNothing) {
  EXPECT_FALSE(ListFolder("brush\\missing", "*.png").has_value());
  EXPECT_FALSE(ListFolder("brush\\quillmor\\notes.txt", "*").has_value());
}

}  // namespace
}  // namespace colvaro
