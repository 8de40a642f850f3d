// The brush library: counting the brush files and browsing through them.
#include "ui/brush_library.h"

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "app/global_state.h"
#include "app/numbers.h"
#include "paint/brush.h"
#include "paint_fixture.h"
#include "platform/codecs/picture.h"
#include "ui/brush_preview.h"

namespace colvaro::testing {
namespace {

namespace fs = std::filesystem;

// Gives each test its own temporary brush folders, fills them with numbered PNG discs and drives
// the library through the global state, as the program's commands would. A test sets
// brushDirectory and brushIndex, steps to the next or previous brush, then reads back the count,
// the index, the source picture and the prepared brush. The state is shared, so the folders and
// the index must be set before a step is taken.
class BrushLibraryTest : public PaintTest {
 protected:
  void SetUp() override {
    PaintTest::SetUp();
    // A random suffix keeps two test runs on one machine from writing into, or deleting, each
    // other's folders.
    std::random_device seed;
    root_ = fs::temp_directory_path() / ("colvaro-brushes-" + std::to_string(seed()));
    fs::create_directories(root_ / "list");
    fs::create_directories(root_ / "load");
    G().brushListDirectory = (root_ / "list").string();
    G().brushDirectory = (root_ / "list").string();
    ASSERT_TRUE(CreateImage(img::kBrushPreview, 50, 50, 32));
  }
  void TearDown() override {
    // The overload with an error code doesn't throw, so a file that can't be deleted neither fails
    // the test nor keeps PaintTest::TearDown from running.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
    PaintTest::TearDown();
  }
  // brush<n>.png in `folder`: a w x w disc.
  void WriteBrush(const std::string& folder, int n, int w) {
    // A failed ASSERT leaves only this helper, not the test that called it; the test goes on
    // without the file.
    ASSERT_TRUE(SavePng(DiscImage(w, w), (root_ / folder / ("brush" + std::to_string(n) + ".png")).string()).ok);
  }
  // Each disc's side is 10 + n, so the width of the loaded source tells which file was read: 12
  // means brush2.png, 14 means brush4.png.
  void WriteBrushes(const std::string& folder, int count) {
    for (int n = 1; n <= count; ++n) WriteBrush(folder, n, 10 + n);
  }
  fs::path root_;
};

TEST_F(BrushLibraryTest, BrushFilePathIsFolderBrushNumberPng) {
  GlobalState& g = G();
  g.brushDirectory = "brush\\quillmor";
  EXPECT_EQ(BrushFilePath(4), "brush\\quillmor\\brush4.png");
  EXPECT_EQ(BrushFilePath(12), "brush\\quillmor\\brush12.png");
}

// Three discs and BRUSH9.PNG make 4. The text file has the wrong extension and folder.png is a
// directory, so neither counts. The content "x" is no valid PNG, which shows that counting doesn't
// decode the files. A folder that doesn't exist gives 0.
TEST_F(BrushLibraryTest, CountsThePngFilesOnly) {
  WriteBrushes("list", 3);
  std::ofstream(root_ / "list" / "BRUSH9.PNG") << "x";  // the pattern ignores case
  std::ofstream(root_ / "list" / "notes.txt") << "x";
  fs::create_directories(root_ / "list" / "folder.png");
  CountBrushes();
  EXPECT_EQ(G().brushCount, 4);
  G().brushDirectory = (root_ / "missing").string();
  CountBrushes();
  EXPECT_EQ(G().brushCount, 0);
}

// files is how many brushes are written before the step, index where browsing starts, and expected
// the index after one step in the direction of next.
struct BrowseCase {
  const char* name;
  int files;
  int index;
  bool next;
  int expected;
};

TEST_F(BrushLibraryTest, BrowsingWrapsAround) {
  const BrowseCase cases[] = {
      {"previous of 1 without files", 0, 1, false, 1},
      {"previous of 1 of 12", 12, 1, false, 12},
      {"previous of 5", 12, 5, false, 4},
      {"next of 5", 12, 5, true, 6},
      {"next of the last", 12, 12, true, 1},
      {"next beyond the count", 12, 20, true, 1},
      {"next without files", 0, 1, true, 1},
  };
  for (const BrowseCase& c : cases) {
    // The folder is emptied for each case; otherwise the twelve files of an earlier case would
    // still be there for the last one, which needs none.
    fs::remove_all(root_ / "list");
    fs::create_directories(root_ / "list");
    WriteBrushes("list", c.files);
    G().brushIndex = static_cast<std::int16_t>(c.index);
    c.next ? SelectNextBrush() : SelectPreviousBrush();
    EXPECT_EQ(G().brushIndex, c.expected) << c.name;
    // No test code calls CountBrushes here, so the selection itself must count the folder again
    // before it wraps the index.
    EXPECT_EQ(G().brushCount, c.files) << c.name;
    // The source loaded by the case before is still present when the last case starts; with no
    // files it has to be released, not left showing an old brush.
    EXPECT_EQ(IsImage(img::kBrushSource), c.files > 0) << c.name;
  }
}

TEST_F(BrushLibraryTest, SelectingLoadsPreparesAndShowsTheBrush) {
  WriteBrushes("list", 3);
  GlobalState& g = G();
  g.brushIndex = 1;
  g.brushSize = 40;
  g.brush.mixedColor = RGB(9, 8, 7);
  SelectNextBrush();
  UpdateBrushPreview();  // as the Next Brush command does after the change
  EXPECT_EQ(g.brushIndex, 2);
  EXPECT_EQ(ImageWidth(img::kBrushSource), 12);  // the file's own size
  EXPECT_EQ(G().brush.prepared.width, 40);
  // The colour must match exactly because it comes from mixedColor, while the opacity is only
  // bounded from below: the 12-pixel disc has been scaled up to 40.
  const Color centre = G().brush.prepared.At(20, 20);
  EXPECT_EQ(centre & 0xFFFFFFu, RGB(9, 8, 7));
  EXPECT_GT(Alpha(centre), 200u);
  ASSERT_TRUE(tk->Find(ctl::kBrushPreview)->image.has_value());
  EXPECT_EQ(tk->Find(ctl::kBrushPreview)->image->width, 50);
  EXPECT_TRUE(tk->requests.empty());
}

// The starting points are chosen so that the wrong folder would show. With the 3 files of "list",
// next of 3 would wrap to 1 and previous of 1 would give 3; with the 5 of "load" they give 4 and
// 5.
TEST_F(BrushLibraryTest, CountsAndLoadsFromTheBrushFolder) {
  WriteBrushes("list", 3);  // another folder (the animation frames): not counted
  WriteBrushes("load", 5);
  GlobalState& g = G();
  g.brushDirectory = (root_ / "load").string();
  g.brushIndex = 3;
  SelectNextBrush();
  EXPECT_EQ(g.brushCount, 5);
  EXPECT_EQ(g.brushIndex, 4);
  EXPECT_EQ(ImageWidth(img::kBrushSource), 14);  // brush 4 of the brush folder
  g.brushIndex = 1;
  SelectPreviousBrush();
  EXPECT_EQ(g.brushIndex, 5);
}

// The count is the number of files, not the highest number among them. Files 1, 2 and 4 count as
// 3, so previous of 1 lands on brush3.png, which doesn't exist, and brush4.png lies beyond the
// count.
TEST_F(BrushLibraryTest, AMissingFileLeavesNoSourceAndNoMessage) {
  // Three files, numbered with a gap: brush3.png is missing.
  WriteBrush("load", 1, 20);
  WriteBrush("load", 2, 20);
  WriteBrush("load", 4, 20);
  GlobalState& g = G();
  g.brushDirectory = (root_ / "load").string();
  g.brushIndex = 1;
  g.brushSize = 30;
  SelectPreviousBrush();  // brush 3: counted, but not there
  EXPECT_EQ(g.brushIndex, 3);
  EXPECT_FALSE(IsImage(img::kBrushSource));
  EXPECT_TRUE(tk->requests.empty());
  EXPECT_FALSE(HasPicture(G().brush.prepared));  // there was none to keep
  // A prepared brush from before stays (resized and recoloured).
  g.brushIndex = 2;
  SelectPreviousBrush();
  ASSERT_TRUE(HasPicture(G().brush.prepared));
  g.brushIndex = 1;
  SelectPreviousBrush();
  EXPECT_FALSE(IsImage(img::kBrushSource));
  EXPECT_EQ(G().brush.prepared.width, 30);
}

// A PNG without alpha, written with libpng's simplified interface.
void WriteRgbPng(const fs::path& path, int w, int h, const std::vector<std::uint8_t>& rgb) {
  // libpng needs the structure zeroed and its version set before the call. The row stride of 0
  // means tightly packed rows, so rgb must hold w * h * 3 bytes; a return of 0 is a failure.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = PNG_FORMAT_RGB;
  ASSERT_NE(png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr), 0);
}

TEST_F(BrushLibraryTest, ABrushWithoutAlphaTakesItsShapeFromItsLuminance) {
  // Black on the left, white on the right.
  std::vector<std::uint8_t> rgb;
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 8; ++x) {
      const std::uint8_t v = x < 4 ? 0 : 255;
      rgb.insert(rgb.end(), {v, v, v});
    }
  }
  WriteRgbPng(root_ / "list" / "brush1.png", 8, 4, rgb);
  G().brushIndex = 1;
  SelectNextBrush();  // one file: 1 again
  // The file has no alpha of its own, so black becomes opaque and white becomes clear, while the
  // colour bits stay as they were read.
  const Image* source = GetImage(img::kBrushSource);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->depth, 32);
  EXPECT_EQ(source->At(0, 0), RGBA(0, 0, 0, 255));
  EXPECT_EQ(source->At(7, 0), RGBA(255, 255, 255, 0));
}

}  // namespace
}  // namespace colvaro::testing
