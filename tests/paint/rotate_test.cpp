// The dab rotation: its geometry, its examples, and the row engine against
// the straightforward arithmetic.
#include "paint/rotate.h"

#include <gtest/gtest.h>

#include <random>

#include "paint/brush.h"
#include "paint/brush_reference.h"
#include "paint/rotate_reference.h"
#include "paint_fixture.h"

namespace colvaro::testing {
namespace {

struct SideCase {
  int w, h, side;
};

TEST(RotationGeometry, SideIsTheRoundedUpDiagonal) {
  for (const SideCase& c :
       {SideCase{300, 300, 425}, SideCase{3, 4, 5}, SideCase{1, 1, 2}, SideCase{151, 151, 214}, SideCase{1, 7, 8}}) {
    RotationGeometry g;
    ASSERT_TRUE(RotationFor(c.w, c.h, 37.0f, g)) << c.w << "x" << c.h;
    EXPECT_EQ(g.side, c.side) << c.w << "x" << c.h;
  }
  RotationGeometry g;
  EXPECT_FALSE(RotationFor(0, 5, 0.0f, g));
  EXPECT_FALSE(RotationFor(kMaxImageSide, kMaxImageSide, 0.0f, g));  // the square would be too large
}

TEST(RotateImageReference, OnePixelSpreadsOverTwoByTwo) {
  Image dot = Solid(1, 1, RGBA(200, 101, 3, 255));
  Image out;
  ASSERT_TRUE(RotateImageReference(dot, 0.0f, out));
  ASSERT_EQ(out.width, 2);
  ASSERT_EQ(out.height, 2);
  // Each result pixel samples the dot at a quarter weight: 200/4 = 50,
  // 101/4 = 25.25 -> 25, 3/4 = 0.75 -> 1, 255/4 = 63.75 -> 64.
  for (Color c : out.pixels) EXPECT_EQ(c, RGBA(50, 25, 1, 64));
}

TEST(RotateImageReference, HalvesRoundToEven) {
  // 2 x 0.25 = 0.5 -> 0, 6 x 0.25 = 1.5 -> 2, 10 x 0.25 = 2.5 -> 2.
  Image dot = Solid(1, 1, RGBA(2, 6, 10, 0));
  Image out;
  ASSERT_TRUE(RotateImageReference(dot, 0.0f, out));
  EXPECT_EQ(out.pixels[0], RGBA(0, 2, 2, 0));
}

// Bounds of the pixels with alpha above 0.
Rect AlphaBox(const Image& image) {
  Rect box;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (Alpha(image.At(x, y)) != 0) box = Unite(box, {x, y, 1, 1});
    }
  }
  return box;
}

TEST(RotateImageReference, QuarterTurnStandsAWideBrushUpClockwise) {
  // 20 x 4: the left half red, the right half blue.
  Image wide;
  MakeImage(wide, 20, 4, 32);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 20; ++x) wide.Row(y)[x] = x < 10 ? RGBA(255, 0, 0, 255) : RGBA(0, 0, 255, 255);
  }
  Image out;
  ASSERT_TRUE(RotateImageReference(wide, 90.0f, out));
  ASSERT_EQ(out.width, 21);
  const Rect box = AlphaBox(out);
  EXPECT_GT(box.h, box.w * 3);  // upright
  // Turned clockwise: what was on the left is now at the top.
  const int column = box.x + box.w / 2;
  EXPECT_EQ(out.At(column, box.y + 2), RGBA(255, 0, 0, 255));
  EXPECT_EQ(out.At(column, box.y + box.h - 3), RGBA(0, 0, 255, 255));
  // And the turn of angle 0 keeps the brush lying, centred.
  ASSERT_TRUE(RotateImageReference(wide, 0.0f, out));
  const Rect lying = AlphaBox(out);
  EXPECT_GT(lying.w, lying.h * 3);
  EXPECT_NEAR(lying.x + lying.w / 2.0, 10.5, 1.0);
  EXPECT_NEAR(lying.y + lying.h / 2.0, 10.5, 1.0);
}

// The row engine, each of its kernels, against the reference, on random
// pictures (random colours, or one colour with random alphas as prepared
// brushes are), sizes and angles.
TEST(RotateImage, EqualsTheReferenceBitForBit) {
  std::mt19937 rng(77);
  const int sizes[][2] = {{1, 1}, {1, 5}, {6, 1}, {2, 2}, {3, 4}, {17, 9}, {32, 32}, {31, 47}, {60, 13}};
  for (const RotationKernel kernel : {RotationKernel::kAvx512, RotationKernel::kAvx2, RotationKernel::kScalar}) {
    if (!RotationKernelAvailable(kernel)) continue;
    UseRotationKernel(kernel);
    for (const auto& s : sizes) {
      for (int trial = 0; trial < 6; ++trial) {
        const bool flat = trial % 2 == 1;
        const Image source = NoiseImage(s[0], s[1], rng, flat);
        const float angle =
            trial < 4 ? static_cast<float>(rng() % 361) : static_cast<float>(rng() % 36000) / 100.0f + 0.001f * trial;
        Image expected, actual;
        ASSERT_TRUE(RotateImageReference(source, angle, expected));
        ASSERT_TRUE(RotateImage(source, angle, actual));
        ASSERT_EQ(actual.width, expected.width);
        ASSERT_EQ(actual.pixels, expected.pixels) << s[0] << "x" << s[1] << " angle " << angle << (flat ? " flat" : "")
                                                  << " kernel " << static_cast<int>(kernel);
      }
    }
  }
  UseRotationKernel(RotationKernel::kBest);
}

TEST(RotateImage, EqualsTheReferenceOnADiscBrushAtEveryWholeAngle) {
  const Image disc = DiscImage(41, 29, RGB(200, 30, 7));
  for (int angle = 0; angle <= 360; ++angle) {
    Image expected, actual;
    ASSERT_TRUE(RotateImageReference(disc, static_cast<float>(angle), expected));
    ASSERT_TRUE(RotateImage(disc, static_cast<float>(angle), actual));
    ASSERT_EQ(actual.pixels, expected.pixels) << "angle " << angle;
  }
}

// Outside the span of a row every turned alpha is 0, for shapes whose
// polygon is tight on some sides (a disc, a thin diagonal bar, single pixels
// in the corners, a shape that touches the edges) at whole and odd angles, and
// the same Rotator reused from shape to shape.
TEST(RotatorAlphaSpan, HoldsEveryNonZeroAlpha) {
  std::mt19937 rng(5);
  Rotator rotator;
  for (int trial = 0; trial < 120; ++trial) {
    const int w = 1 + static_cast<int>(rng() % 60), h = 1 + static_cast<int>(rng() % 60);
    Image source = Solid(w, h, RGB(1, 2, 3));
    const int kind = trial % 4;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const double dx = (x - (w - 1) / 2.0) / (w / 2.0), dy = (y - (h - 1) / 2.0) / (h / 2.0);
        bool on = false;
        if (kind == 0) on = dx * dx + dy * dy < 1.0;
        if (kind == 1) on = std::abs(x * h - y * w) < std::max(w, h);
        if (kind == 2) on = (x == 0 || x == w - 1) && (y == 0 || y == h - 1);
        if (kind == 3) on = (rng() % 3) == 0;
        source.Row(y)[x] = on ? RGBA(1, 2, 3, 1 + rng() % 255) : RGB(1, 2, 3);
      }
    }
    const float angle = trial % 2 == 0 ? static_cast<float>(rng() % 361) : static_cast<float>(rng() % 36000) / 99.0f;
    ASSERT_TRUE(rotator.Prepare(source, angle));
    Image turned;
    ASSERT_TRUE(RotateImageReference(source, angle, turned));
    for (int v = 0; v < turned.height; ++v) {
      const auto [first, last] = rotator.AlphaSpan(v);
      for (int u = 0; u < turned.width; ++u) {
        if (u >= first && u < last) continue;
        ASSERT_EQ(Alpha(turned.At(u, v)), 0u) << "trial " << trial << " " << w << "x" << h << " angle " << angle
                                              << " at " << u << "," << v << " span " << first << ".." << last;
      }
    }
  }
}

// One Rotator kept from stamp to stamp, as the dabs keep it, over sources of
// one size: the same brush again, a new colour, one alpha changed, one colour
// changed, each turned as a fresh one turns it.
TEST(Rotator, KeptFromSourceToSourceTurnsEachAsAFreshOne) {
  std::mt19937 rng(9);
  Image source = DiscImage(37, 37, RGB(40, 50, 60));
  Rotator kept;
  for (int step = 0; step < 8; ++step) {
    if (step == 2) source = DiscImage(37, 37, RGB(41, 50, 60));
    if (step == 3) source.Row(18)[36 - step] ^= 0x01000000u;
    if (step == 4) source.Row(5)[20] ^= 0x00000100u;
    if (step == 5) source = DiscImage(37, 37, RGB(41, 50, 60));
    if (step == 6) source.Row(36)[0] |= 0x80000000u;  // a corner pixel becomes visible
    const float angle = static_cast<float>(rng() % 361);
    Rotator fresh;
    ASSERT_TRUE(kept.Prepare(source, angle));
    ASSERT_TRUE(fresh.Prepare(source, angle));
    ASSERT_EQ(kept.Flat(), fresh.Flat()) << step;
    std::vector<std::uint8_t> a(static_cast<std::size_t>(kept.Side())), b(a.size());
    for (int v = 0; v < kept.Side(); ++v) {
      ASSERT_EQ(kept.AlphaSpan(v), fresh.AlphaSpan(v)) << step << " row " << v;
      kept.AlphaRow(v, 0, kept.Side(), a.data());
      fresh.AlphaRow(v, 0, fresh.Side(), b.data());
      ASSERT_EQ(a, b) << step << " row " << v;
      for (int u = 0; u < kept.Side(); ++u) ASSERT_EQ(kept.Pixel(u, v, a[u]), fresh.Pixel(u, v, b[u])) << step;
    }
  }
}

class RotateBrushTest : public PaintTest {};

TEST_F(RotateBrushTest, MakesANewImageOrReturnsZero) {
  ASSERT_TRUE(PutImage(5, DiscImage(30, 30)));
  const ImageNumber n = RotateBrush(5, 45.0f);
  ASSERT_NE(n, 0);
  EXPECT_NE(n, 5);
  EXPECT_EQ(ImageWidth(n), 43);
  EXPECT_EQ(ImageDepth(n), 32);
  const ImageNumber r = RotateBrushReference(5, 45.0f);
  ASSERT_NE(r, 0);
  EXPECT_EQ(GetImage(n)->pixels, GetImage(r)->pixels);
  EXPECT_EQ(RotateBrush(6, 45.0f), 0);  // no such image
}

}  // namespace
}  // namespace colvaro::testing
