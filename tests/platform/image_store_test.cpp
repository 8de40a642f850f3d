// The numbered image store and the rectangle helpers.
#include <gtest/gtest.h>

#include "platform/drawing.h"
#include "platform/image.h"

namespace colvaro {
namespace {

// The store is shared by the whole process, so it is emptied on both sides of each test; the fixed
// numbers used below would otherwise meet leftovers.
class ImageStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { FreeAllImages(); }
  void TearDown() override { FreeAllImages(); }
};

TEST_F(ImageStoreTest, NewImagesAreBlackAnd24BitReadsWithoutAlpha) {
  ASSERT_TRUE(CreateImage(1, 3, 2, 24));
  ASSERT_TRUE(CreateImage(2, 3, 2, 32));
  EXPECT_EQ(ImageWidth(1), 3);
  EXPECT_EQ(ImageHeight(1), 2);
  EXPECT_EQ(ImageDepth(1), 24);
  EXPECT_EQ(ImageDepth(2), 32);
  for (Color c : GetImage(1)->pixels) EXPECT_EQ(c, RGBA(0, 0, 0, 255));  // alpha byte kept at 255 inside
  for (Color c : GetImage(2)->pixels) EXPECT_EQ(c, RGBA(0, 0, 0, 255));  // opaque black
  Drawing d24(*GetImage(1));
  Drawing d32(*GetImage(2));
  d24.Plot(1, 1, RGB(10, 20, 30));
  EXPECT_EQ(d24.Point(1, 1), RGB(10, 20, 30));
  // The black pixel is stored with an alpha of 255 but read without it, so a 24-bit image gives 0
  // where the 32-bit one gives opaque black.
  EXPECT_EQ(d24.Point(0, 0), 0u);
  EXPECT_EQ(d32.Point(0, 0), RGBA(0, 0, 0, 255));
  EXPECT_EQ(d32.Point(-1, 0), 0u);
  // With a width of 3 the last column is 2, so x = 3 is the first one outside and reads as 0.
  EXPECT_EQ(d32.Point(3, 0), 0u);
}

TEST_F(ImageStoreTest, RefusesBadSizesAndDepths) {
  EXPECT_FALSE(CreateImage(1, 0, 5, 32));
  EXPECT_FALSE(CreateImage(1, 5, -1, 32));
  EXPECT_FALSE(CreateImage(1, kMaxImageSide + 1, 1, 32));
  EXPECT_FALSE(CreateImage(1, 4, 4, 16));
  EXPECT_FALSE(IsImage(1));
  // 0 stands for failure here, where a successful call returns the number it chose.
  EXPECT_EQ(CreateImageAnyNumber(0, 0, 32), 0);
  // A refused size leaves an image already under the number alone.
  ASSERT_TRUE(CreateImage(1, 4, 4, 32));
  EXPECT_FALSE(CreateImage(1, 0, 4, 32));
  EXPECT_EQ(ImageWidth(1), 4);
  EXPECT_EQ(ImageWidth(99), 0);
  EXPECT_EQ(ImageDepth(99), 0);
  EXPECT_EQ(GetImage(99), nullptr);
}

TEST_F(ImageStoreTest, CreatingOverANumberReplacesTheImageInPlace) {
  ASSERT_TRUE(CreateImage(7, 2, 2, 32));
  Image* before = GetImage(7);
  // Marks the old contents, so the check for opaque black below shows that the pixels were made
  // anew although the Image object stayed the same.
  before->pixels[0] = RGBA(1, 2, 3, 4);
  ASSERT_TRUE(CreateImage(7, 5, 1, 24));
  EXPECT_EQ(GetImage(7), before);  // pointers held elsewhere stay valid
  EXPECT_EQ(ImageWidth(7), 5);
  EXPECT_EQ(ImageDepth(7), 24);
  EXPECT_EQ(GetImage(7)->pixels[0], RGBA(0, 0, 0, 255));
  FreeImage(7);
  EXPECT_FALSE(IsImage(7));
  FreeImage(7);  // freeing a free number is harmless
}

TEST_F(ImageStoreTest, CopyIsExactAndNeedsASource) {
  ASSERT_TRUE(CreateImage(1, 2, 2, 32));
  GetImage(1)->pixels = {RGBA(1, 2, 3, 0), RGBA(4, 5, 6, 7), RGBA(8, 9, 10, 128), RGBA(255, 0, 255, 255)};
  ASSERT_TRUE(CreateImage(2, 9, 9, 24));
  ASSERT_TRUE(CopyImage(1, 2));
  // The first pixel keeps its colour under an alpha of 0, so the copy is made without blending.
  EXPECT_EQ(GetImage(2)->pixels, GetImage(1)->pixels);
  EXPECT_EQ(ImageDepth(2), 32);
  EXPECT_EQ(ImageWidth(2), 2);
  EXPECT_TRUE(CopyImage(1, 1));
  EXPECT_FALSE(CopyImage(50, 2));
  EXPECT_TRUE(IsImage(2));  // a failed copy leaves the target alone
}

TEST_F(ImageStoreTest, AnyNumberStartsAtAMillionAndSkipsUsedNumbers) {
  ASSERT_TRUE(CreateImage(1000000, 1, 1, 32));
  ASSERT_TRUE(CreateImage(1000001, 1, 1, 32));
  const ImageNumber a = CreateImageAnyNumber(3, 3, 24);
  const ImageNumber b = CreateImageAnyNumber(3, 3, 32);
  EXPECT_EQ(a, 1000002);
  EXPECT_EQ(b, 1000003);
  EXPECT_EQ(ImageDepth(a), 24);
  FreeImage(1000000);
  // The search begins at 1000000 again instead of going on from the last number given, so a freed
  // number is the next one handed out.
  EXPECT_EQ(CreateImageAnyNumber(1, 1, 32), 1000000);
}

TEST_F(ImageStoreTest, PutImageChecksTheImageAndMakes24BitOpaque) {
  Image bad;
  bad.width = 2;
  bad.height = 2;
  // A 2 by 2 image needs exactly 4 pixels, so 3 are refused. The next try has the right count and
  // fails on its depth alone.
  bad.pixels.resize(3);
  EXPECT_FALSE(PutImage(3, bad));
  bad.pixels.resize(4);
  bad.depth = 8;
  EXPECT_FALSE(PutImage(3, bad));
  EXPECT_FALSE(IsImage(3));
  Image rgb;
  rgb.width = 2;
  rgb.height = 1;
  rgb.depth = 24;
  rgb.pixels = {RGB(1, 2, 3), RGBA(4, 5, 6, 9)};
  ASSERT_TRUE(PutImage(3, rgb));
  // Alphas of 0 and 9 both become 255, which keeps the rule that stored 24-bit pixels are opaque.
  EXPECT_EQ(GetImage(3)->pixels, (std::vector<Color>{RGBA(1, 2, 3, 255), RGBA(4, 5, 6, 255)}));
}

TEST(RectTest, IntersectAndUnite) {
  // The right and bottom edges are exclusive: a ends at 10, and b spans x from 5 to 15 and y from
  // -5 to 5. One side of 0 is enough to make a rectangle empty.
  const Rect a{0, 0, 10, 10}, b{5, -5, 10, 10}, far{20, 20, 3, 3}, empty{3, 3, 0, 5};
  EXPECT_EQ(Intersect(a, b), (Rect{5, 0, 5, 5}));
  EXPECT_TRUE(Intersect(a, far).Empty());
  EXPECT_TRUE(Intersect(a, empty).Empty());
  EXPECT_EQ(Unite(a, b), (Rect{0, -5, 15, 15}));
  EXPECT_EQ(Unite(a, empty), a);
  // An empty rectangle adds nothing, not even its corner at (3, 3), so a union can start from an
  // empty one and grow.
  EXPECT_EQ(Unite(empty, far), far);
  EXPECT_TRUE(Unite(empty, Rect{}).Empty());
  // The union is the bounding box, gap included: 20 + 3 = 23 on both axes.
  EXPECT_EQ(Unite(a, far), (Rect{0, 0, 23, 23}));
}

}  // namespace
}  // namespace colvaro
