// The transform's resampler: the maps that move whole pixels are exact
// copies, every other map equals the straightforward twin bit for bit, and
// maps too large or flat make nothing.
#include "paint/transform_picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "paint/transform_picture_reference.h"

namespace colvaro::testing {
namespace {

// The generator is seeded and its sequence is fixed by the standard, so the same seed gives the
// same picture everywhere. The order of the two alpha rules matters where both apply, as at pixels
// 0 and 35: the second one wins and the pixel ends opaque. At depth 24 each pixel is forced opaque
// whatever the rules chose.
Image Picture(int w, int h, unsigned seed, int depth = 32) {
  Image p;
  p.width = w;
  p.height = h;
  p.depth = depth;
  std::mt19937 random(seed);
  for (int i = 0; i < w * h; ++i) {
    Color c = random();
    if (i % 7 == 0) c &= 0x00FFFFFFu;  // some transparent pixels keeping a colour
    if (i % 5 == 0) c |= 0xFF000000u;
    p.pixels.push_back(depth == 24 ? (c | 0xFF000000u) : c);
  }
  return p;
}

// Odd x + y takes the opaque colour with green 20, even takes the blue with alpha 200. The scaling
// test draws its bounds from these two: alpha no lower than 200, green no higher than 20.
Image Checker(int w, int h) {
  Image p;
  p.width = w;
  p.height = h;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) p.pixels.push_back(((x + y) & 1) != 0 ? RGBA(250, 20, 10, 255) : RGBA(0, 0, 255, 200));
  }
  return p;
}

constexpr double kPi = std::numbers::pi;

// The expected source of each pixel is written out as a formula of its own, so a mistake shared by
// the resampler and its twin would still show.
TEST(TransformPicture, MapsThatMoveWholePixelsCopyEachPixel) {
  const Image p = Picture(7, 4, 1);
  const int w = p.width, h = p.height;
  struct Case {
    const char* name;
    Affine t;
    // The quarter turns swap the sides: the 7 by 4 picture comes out 4 by 7.
    int outW, outH;
    // Where result pixel (x, y) comes from.
    int (*sx)(int x, int y, int w, int h);
    int (*sy)(int x, int y, int w, int h);
  };
  const Case cases[] = {
      {"identity", Affine{}, w, h, [](int x, int, int, int) { return x; }, [](int, int y, int, int) { return y; }},
      {"flip across", Affine{.xx = -1, .x0 = double(w)}, w, h, [](int x, int, int w, int) { return w - 1 - x; },
       [](int, int y, int, int) { return y; }},
      {"flip down", Affine{.yy = -1, .y0 = double(h)}, w, h, [](int x, int, int, int) { return x; },
       [](int, int y, int, int h) { return h - 1 - y; }},
      {"half turn", SnappedToWholePixels(Rotation(kPi, w / 2.0, h / 2.0)), w, h,
       [](int x, int, int w, int) { return w - 1 - x; }, [](int, int y, int, int h) { return h - 1 - y; }},
      // A quarter turn clockwise: result (x, y) is source (y, h - 1 - x).
      {"quarter turn", SnappedToWholePixels(Then(Rotation(kPi / 2, 0, 0), Translation(h, 0))), h, w,
       [](int, int y, int, int) { return y; }, [](int x, int, int, int h) { return h - 1 - x; }},
      {"three quarters", SnappedToWholePixels(Then(Rotation(-kPi / 2, 0, 0), Translation(0, w))), h, w,
       [](int, int y, int w, int) { return w - 1 - y; }, [](int x, int, int, int) { return x; }},
  };
  for (const Case& c : cases) {
    // Rotations by multiples of kPi / 2 carry rounding residues in their sines and cosines, so
    // those maps are snapped first. This stops the test with the map's name if one still does not
    // count as moving whole pixels.
    ASSERT_TRUE(MovesWholePixels(c.t)) << c.name;
    const PlacedPicture out = TransformPicture(p, c.t);
    ASSERT_EQ(out.picture.width, c.outW) << c.name;
    ASSERT_EQ(out.picture.height, c.outH) << c.name;
    EXPECT_EQ(out.x, 0) << c.name;
    EXPECT_EQ(out.y, 0) << c.name;
    for (int y = 0; y < c.outH; ++y) {
      for (int x = 0; x < c.outW; ++x) {
        // For the quarter turn, result (0, 0) must be source (0, 3) and result (3, 6) must be
        // source (6, 0), the opposite corner.
        ASSERT_EQ(out.picture.At(x, y), p.At(c.sx(x, y, w, h), c.sy(x, y, w, h))) << c.name << " " << x << "," << y;
      }
    }
    EXPECT_EQ(out.picture.pixels, TransformPictureReference(p, c.t).picture.pixels) << c.name;
  }
  // A shift by whole pixels lands the copy there.
  const PlacedPicture moved = TransformPicture(p, Translation(-3, 12));
  EXPECT_EQ(moved.Placed(), (Rect{-3, 12, w, h}));
  EXPECT_EQ(moved.picture.pixels, p.pixels);
}

TEST(TransformPicture, EveryOtherMapEqualsTheTwinBitForBit) {
  const Image p = Picture(37, 29, 2);
  // Depth 24 makes every pixel of this one opaque, so each map runs both with and without
  // transparency in the source.
  const Image opaque = Picture(23, 31, 3, 24);
  struct Case {
    const char* name;
    Affine t;
  };
  // The last map has determinant -1.2 * 0.9 - 0.3 * 0.2 = -1.14: negative, so it mirrors, and not
  // zero, so it is not flat.
  const Case cases[] = {
      {"scale 0.73, turn 17", Then(Scaling(0.73, 0.73, 18, 14), Rotation(17 * kPi / 180, 18, 14))},
      {"scale 2", Scaling(2, 2, 0, 0)},
      {"scale 3 by 0.4", Scaling(3, 0.4, 5, 5)},
      {"shrink 0.1", Scaling(0.1, 0.13, 0, 0)},
      {"turn 45", Rotation(kPi / 4, 10, 10)},
      {"half a pixel", Translation(0.5, -0.25)},
      {"sheared flip", Affine{.xx = -1.2, .xy = 0.3, .yx = 0.2, .yy = 0.9, .x0 = 4, .y0 = -3}},
  };
  for (const Case& c : cases) {
    for (const Image* source : {&p, &opaque}) {
      const PlacedPicture want = TransformPictureReference(*source, c.t);
      // Two empty pictures would compare equal and prove nothing, so the twin must have painted
      // something first.
      ASSERT_FALSE(want.picture.pixels.empty()) << c.name;
      for (int threads : {1, 0}) {
        const PlacedPicture got = TransformPicture(*source, c.t, threads);
        EXPECT_EQ(got.Placed(), want.Placed()) << c.name;
        EXPECT_EQ(got.picture.pixels, want.picture.pixels) << c.name << " threads " << threads;
      }
    }
  }
}

TEST(TransformPicture, ScalingACheckerByTwo) {
  const Image checker = Checker(16, 12);
  // The 16 by 12 checker becomes 32 by 24, and four more result pixels on every side make the 40
  // by 32 expected below, starting at (-4, -4).
  const Affine t = Scaling(2, 2, 0, 0);
  const PlacedPicture got = TransformPicture(checker, t);
  const PlacedPicture want = TransformPictureReference(checker, t);
  EXPECT_EQ(got.picture.pixels, want.picture.pixels);
  // The kernel reaches two source pixels past the edge: four result pixels.
  EXPECT_EQ(got.Placed(), (Rect{-4, -4, 40, 32}));
  // Inside (two source pixels from the edge), the colour stays near the checker's two, never past them.
  for (int y = 8; y < 24; ++y) {
    // These are the picture's own coordinates, four more than the placed ones. So x from 8 to 31
    // is placed 4 to 27, which is source columns 2 to 13 of 16.
    for (int x = 8; x < 32; ++x) {
      const Color c = got.picture.At(x, y);
      EXPECT_GE(Alpha(c), 200u);
      EXPECT_LE(Green(c), 20u);
    }
  }
  // Past the kernel's reach nothing is painted; the corner pixel is empty.
  EXPECT_EQ(got.picture.At(0, 0), 0u);
}

TEST(TransformPicture, AClipKeepsOnlyItsPart) {
  const Image p = Picture(40, 30, 5);
  const Affine t = Then(Scaling(1.7, 1.3, 0, 0), Rotation(0.3, 20, 15));
  const PlacedPicture whole = TransformPictureReference(p, t);
  const Rect clip{5, 7, 20, 11};
  const PlacedPicture part = TransformPicture(p, t, 0, clip);
  // The part must fill the whole clip before the loop indexes it by the clip's size.
  ASSERT_EQ(part.Placed(), clip);
  for (int y = 0; y < clip.h; ++y) {
    for (int x = 0; x < clip.w; ++x) {
      // Adding the clip's corner gives the placed position, and subtracting the corner of `whole`
      // turns that into an index into its own pixels.
      ASSERT_EQ(part.picture.At(x, y), whole.picture.At(clip.x + x - whole.x, clip.y + y - whole.y));
    }
  }
  EXPECT_EQ(TransformPictureReference(p, t, clip).picture.pixels, part.picture.pixels);
  // Enlarged far past the image limits, a document-sized clip still gets its part.
  EXPECT_EQ(TransformPicture(p, Scaling(5000, 5000, 0, 0), 0, Rect{0, 0, 64, 64}).Placed(), (Rect{0, 0, 64, 64}));
  // Moved by 500, the picture starts far right of the 64 pixel clip, so nothing overlaps and the
  // result is empty.
  EXPECT_TRUE(TransformPicture(p, Translation(500, 0), 0, Rect{0, 0, 64, 64}).picture.pixels.empty());
}

TEST(TransformPicture, MapsTooLargeOrFlatMakeNothing) {
  const Image p = Picture(10, 10, 4);
  // The first map and the one with four ones are flat: their determinants are 0 * 1 and 1 * 1 - 1
  // * 1. The 20000 scale makes ten pixels 200000 wide. The last keeps the size, but its offset
  // does not fit a 32-bit int.
  for (const Affine& t : {Scaling(0, 1, 0, 0), Scaling(20000, 1, 0, 0), Scaling(1e300, 1e300, 0, 0),
                          Affine{.xx = 1, .xy = 1, .yx = 1, .yy = 1}, Translation(1e12, 0)}) {
    EXPECT_TRUE(TransformPicture(p, t).picture.pixels.empty());
    EXPECT_TRUE(TransformPictureReference(p, t).picture.pixels.empty());
  }
  EXPECT_TRUE(TransformPicture(Image{}, Affine{}).picture.pixels.empty());
}

TEST(TransformPicture, SnappingKeepsOnlyNearWholeMaps) {
  // Turning about (2.5, 1.5) gives offsets that are sums and differences of the two, hence whole
  // numbers, so only rounding residues are left to snap.
  const Affine turned = Rotation(kPi / 2, 2.5, 1.5);
  const Affine snapped = SnappedToWholePixels(turned);
  EXPECT_TRUE(MovesWholePixels(snapped));
  EXPECT_FALSE(MovesWholePixels(SnappedToWholePixels(Rotation(0.1, 0, 0))));
  // Whole coefficients alone change nothing: a doubling comes back exactly as it went in.
  EXPECT_EQ(SnappedToWholePixels(Scaling(2, 1, 0, 0)), Scaling(2, 1, 0, 0));
}

}  // namespace
}  // namespace colvaro::testing
