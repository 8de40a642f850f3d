// Loading picture files into the numbered store.
#include "platform/image_load.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/codecs/picture.h"
#include "platform/drawing.h"
#include "platform/image.h"

namespace colvaro {
namespace {

class ImageLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("colvaro_image_load_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir_);
    // The numbered images are shared by the whole process, so each test starts and ends with none.
    FreeAllImages();
  }
  void TearDown() override {
    FreeAllImages();
    std::filesystem::remove_all(dir_);
  }
  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }
  std::filesystem::path dir_;
};

TEST_F(ImageLoadTest, PngWithAlphaLoadsAs32BitExactly) {
  Image picture;
  ASSERT_TRUE(MakeImage(picture, 3, 2, 32));
  // The first pixel has colour under an alpha of 0, which would be lost if colours were multiplied
  // by alpha on the way.
  picture.pixels = {RGBA(1, 2, 3, 0), RGBA(255, 0, 0, 128), RGBA(0, 255, 0, 255),
                    RGBA(9, 8, 7, 6), RGBA(0, 0, 255, 1),   RGBA(200, 100, 50, 250)};
  ASSERT_TRUE(SavePng(picture, PathOf("a.png")).ok);
  ASSERT_TRUE(CreateImage(4, 10, 10, 24));  // replaced by the load
  ASSERT_TRUE(LoadImageFile(4, PathOf("a.png")));
  EXPECT_EQ(ImageDepth(4), 32);
  EXPECT_EQ(ImageWidth(4), 3);
  EXPECT_EQ(GetImage(4)->pixels, picture.pixels);
}

TEST_F(ImageLoadTest, JpegLoadsAs24BitWithItsAlphaByteAt255) {
  Image grey;
  ASSERT_TRUE(MakeImage(grey, 8, 8, 24));
  for (Color& c : grey.pixels) c = RGBA(128, 128, 128, 255);
  ASSERT_TRUE(SaveJpeg(grey, 90, PathOf("g.jpg")).ok);
  ASSERT_TRUE(LoadImageFile(5, PathOf("g.jpg")));
  EXPECT_EQ(ImageDepth(5), 24);
  for (Color c : GetImage(5)->pixels) {
    EXPECT_EQ(Alpha(c), 255u);
    // JPEG is lossy, so the grey may come back slightly changed.
    EXPECT_NEAR(static_cast<int>(Red(c)), 128, 2);
  }
  Drawing d(*GetImage(5));
  // The stored byte is 255, but Point leaves alpha out for a 24-bit image and reads 0.
  EXPECT_EQ(Alpha(d.Point(0, 0)), 0u);
}

TEST_F(ImageLoadTest, AFailedLoadLeavesTheNumberWithoutAnImage) {
  {
    // The block closes the stream, so the bytes are on disk before the load. They begin with the
    // PNG signature, so a look at the file's start alone would accept them.
    std::ofstream junk(PathOf("junk.png"), std::ios::binary);
    junk << "\x89PNG\r\n\x1a\n this is not a picture";
  }
  for (const std::string& path : {PathOf("junk.png"), PathOf("missing.png"), dir_.string()}) {
    // An image is put under the number before each attempt, which shows that a failed load removes
    // it, unlike a refused CreateImage or CopyImage, which keep the old one.
    ASSERT_TRUE(CreateImage(6, 4, 4, 32));
    EXPECT_FALSE(LoadImageFile(6, path)) << path;
    EXPECT_FALSE(IsImage(6)) << path;
  }
}

}  // namespace
}  // namespace colvaro
