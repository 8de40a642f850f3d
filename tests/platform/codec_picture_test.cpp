// Loading and saving picture files: the decoder chosen by content, every
// format through a real file, and the failures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/atomic_file.h"
#include "platform/codecs/picture.h"

namespace colvaro {
namespace {

// Saves pictures to real files, loads them back through LoadPicture and checks that the format is
// recognised from the bytes rather than the file name. Each test works in a temporary folder named
// after the process and the test, so parallel runs do not meet; SetUp empties it and TearDown
// removes it. Path is usable only once SetUp has set folder_.
class PictureFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        std::filesystem::temp_directory_path() / ("colvaro_picture_" + std::to_string(::getpid()) + "_" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  void WriteBytes(const std::string& name, const std::string& bytes) const {
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before a test loads it.
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }

  std::filesystem::path folder_;
};

Image Gradient(int w, int h, int depth) {
  Image image;
  image.width = w;
  image.height = h;
  image.depth = depth;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // The factors keep channels within 0..255 for sides up to 32; the 30 x 20 picture reaches
      // red 232 and alpha 139.
      image.pixels.push_back(RGBA(x * 8, y * 8, 128, depth == 32 ? 255 - x * 4 : 255));
    }
  }
  return image;
}

TEST_F(PictureFileTest, PngAndJpegRoundTripThroughFiles) {
  const Image image = Gradient(30, 20, 32);
  ASSERT_TRUE(SavePng(image, Path("a.png")).ok);
  Image back;
  ASSERT_TRUE(LoadPicture(Path("a.png"), back).ok);
  EXPECT_EQ(back.depth, 32);
  // PNG is lossless, so even the varying alpha must match exactly.
  EXPECT_EQ(back.pixels, image.pixels);

  ASSERT_TRUE(SaveJpeg(image, 95, Path("a.jpg")).ok);
  ASSERT_TRUE(LoadPicture(Path("a.jpg"), back).ok);
  EXPECT_EQ(back.depth, 24);
  ASSERT_EQ(back.width, 30);
  // Red is 20 * 8 = 160 here; JPEG is lossy, so only closeness can be asked.
  EXPECT_NEAR(int(Red(back.At(20, 10))), int(Red(image.At(20, 10))), 6);

  // The decoder follows the content, not the name.
  ASSERT_TRUE(SaveJpeg(image, 50, Path("jpeg.png")).ok);
  EXPECT_TRUE(LoadPicture(Path("jpeg.png"), back).ok);
  // Depth 24 shows that the JPEG path ran, as this picture saved as PNG comes back with depth 32.
  EXPECT_EQ(back.depth, 24);
}

TEST_F(PictureFileTest, BmpAndTgaFilesLoadByContent) {
  // A 1 x 1 24-bit bitmap holding (1, 2, 3) and a 1 x 1 top-left TGA holding (4, 5, 6).
  const std::string bmp = std::string("BM\x3A\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0", 30) +
                          std::string(24, '\0') + std::string("\x03\x02\x01\0", 4);
  // An 18-byte header and one pixel stored blue first. TGA has no signature at its start, so it
  // must be recognised by its header fields.
  const std::string tga = std::string("\0\0\x02\0\0\0\0\0\0\0\0\0\x01\0\x01\0\x18\x20", 18) + "\x06\x05\x04";
  WriteBytes("b.bmp", bmp);
  WriteBytes("t.tga", tga);
  Image out;
  const DecodeResult b = LoadPicture(Path("b.bmp"), out);
  ASSERT_TRUE(b.ok) << b.error;
  EXPECT_EQ(out.pixels, std::vector<Color>{RGBA(1, 2, 3, 255)});
  const DecodeResult t = LoadPicture(Path("t.tga"), out);
  ASSERT_TRUE(t.ok) << t.error;
  EXPECT_EQ(out.pixels, std::vector<Color>{RGBA(4, 5, 6, 255)});
}

TEST_F(PictureFileTest, MissingEmptyAndUnknownFilesFail) {
  Image out;
  EXPECT_FALSE(LoadPicture(Path("none.png"), out).ok);
  WriteBytes("empty.png", "");
  EXPECT_FALSE(LoadPicture(Path("empty.png"), out).ok);
  WriteBytes("text.png", "just some text, not a picture at all");
  EXPECT_FALSE(LoadPicture(Path("text.png"), out).ok);
  // Opening a folder for reading can succeed on Linux, with only the read failing.
  EXPECT_FALSE(LoadPicture(folder_.string(), out).ok);  // a folder
  // The same picture went through all the failed loads, so none of them stored pixels.
  EXPECT_TRUE(out.pixels.empty());
  // A save into a folder that does not exist reports the failure.
  const EncodeResult r = SavePng(Gradient(2, 2, 32), Path("no/such/folder/x.png"));
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.empty());
}

}  // namespace
}  // namespace colvaro
