// The fused turned stamps against turning the image and drawing it.
#include "paint/stamp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "paint/eraser_filters.h"
#include "paint/eraser_reference.h"
#include "paint/mirror_stamp.h"
#include "paint/rotate.h"
#include "paint/rotate_reference.h"
#include "paint_fixture.h"
#include "platform/blend_alpha.h"
#include "platform/blend_alpha_reference.h"

namespace colvaro::testing {
namespace {

// Brush-like sources: one colour with a shape that has holes and empty
// margins (the runs the stamp leaves out), or random colours.
Image ShapedSource(int w, int h, std::mt19937& rng, bool flat) {
  Image image = NoiseImage(w, h, rng, flat);
  // The hole's centre column is drawn from the width, so w must be above 0. The radius is 1 to 9.
  const int cx = static_cast<int>(rng() % static_cast<unsigned>(w)), r = 1 + static_cast<int>(rng() % 9);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      Color& c = image.Row(y)[x];
      // The left fifth and the bottom quarter are emptied, both rounded down: a 40 x 30 source
      // loses columns 0 to 7 and rows 23 to 29. Below 5 columns or 4 rows that margin vanishes.
      const bool margin = x < w / 5 || y > h - 1 - h / 4;
      // The comparison is strict, so a radius of 1 empties the centre pixel alone.
      const bool hole = (x - cx) * (x - cx) + (y - h / 2) * (y - h / 2) < r * r;
      const bool solid = (x + y) % 7 == 0;
      // Only the alpha goes; the colour bits stay, so a one-colour source is still one colour
      // after its holes are cut.
      if (margin || hole) c &= 0xFFFFFFu;
      // Every seventh diagonal becomes fully opaque, so the runs mix opaque, partial and empty
      // pixels.
      if (solid && !margin && !hole) c |= 0xFF000000u;
    }
  }
  return image;
}

TEST(StampRotated, EqualsTurningThenBlending) {
  std::mt19937 rng(31);
  for (const RotationKernel kernel : {RotationKernel::kAvx512, RotationKernel::kAvx2, RotationKernel::kScalar}) {
    // Kernels this machine cannot run are passed over. The generator is not reseeded between
    // kernels, so each one meets different pictures.
    if (!RotationKernelAvailable(kernel)) continue;
    UseRotationKernel(kernel);
    for (int trial = 0; trial < 80; ++trial) {
      const int w = 1 + static_cast<int>(rng() % 70), h = 1 + static_cast<int>(rng() % 70);
      const Image source = ShapedSource(w, h, rng, trial % 3 != 0);
      const float angle = static_cast<float>(rng() % 361) + (trial % 4 == 0 ? 0.25f : 0.0f);
      // Four trials in five run at full strength; the fifth draws any strength, 0 included.
      const int k = trial % 5 == 0 ? static_cast<int>(rng() % 256) : 255;
      Image layer = NoiseImage(90, 70, rng);
      if (trial % 2 == 0) {
        // Each pixel has an even chance of losing its alpha while its colour bits stay, so
        // blending onto empty pixels is compared as well.
        for (Color& c : layer.pixels) c &= (rng() & 1) ? 0xFFFFFFFFu : 0x00FFFFFFu;  // some empty pixels
      }
      Image expected = layer;
      Rotator rotator;
      ASSERT_TRUE(rotator.Prepare(source, angle));
      // The square's middle lands between -40 and 89 across and between -40 and 69 down on a 90 x
      // 70 layer, so stamps are cut by the edges and some miss the layer altogether.
      const int x = static_cast<int>(rng() % 130) - 40 - rotator.Side() / 2;
      const int y = static_cast<int>(rng() % 110) - 40 - rotator.Side() / 2;
      StampRotated(layer, rotator, x, y, k);
      Image turned;
      // The expected picture takes the long way: turn the whole source with the reference, then
      // blend it at the same corner and strength. The fused stamp must give identical bits,
      // without a tolerance.
      ASSERT_TRUE(RotateImageReference(source, angle, turned));
      BlendAlphaImageReference(expected, turned, x, y, k);
      ASSERT_EQ(layer.pixels, expected.pixels) << "trial " << trial << " kernel " << static_cast<int>(kernel);
    }
  }
  // The kernel choice is global and outlasts the test, so it is put back for the tests that run
  // after this one.
  UseRotationKernel(RotationKernel::kBest);
}

// Dabs large enough to be shared out over the cores, stamped and erased,
// partly off the layer: the same pixels and rectangles on one thread and on
// several, and the same as turning then blending.
TEST(StampRotated, LargeDabsOnSeveralCoresEqualOneCore) {
  std::mt19937 rng(77);
  for (int trial = 0; trial < 3; ++trial) {
    const int side = 560 + static_cast<int>(rng() % 200);
    const Image source = DiscImage(side, side - static_cast<int>(rng() % 40), RGB(30, 120, 200));
    const float angle = static_cast<float>(rng() % 361);
    Image layer = NoiseImage(1000, 900, rng);
    Rotator rotator;
    ASSERT_TRUE(rotator.Prepare(source, angle));
    const int x = static_cast<int>(rng() % 600) - 200, y = static_cast<int>(rng() % 300) - 150;
    const int k = trial == 1 ? 140 : 255;
    // Three copies of one layer: stamped on one thread, stamped on several, and built by the
    // references. All must start from the same pixels.
    Image one = layer, several = layer, expected = layer;
    UseParallelStamps(false);
    const Rect r1 = StampRotated(one, rotator, x, y, k);
    // The erasing dab is shifted by (31, 17) and lands on the layer just stamped, so the two
    // overlap. The result depends on the order, stamp first and then erase, and the several-core
    // pass and the references repeat it.
    const Rect e1 = EraseRotated(one, rotator, x + 31, y + 17, k);
    // This setting is global too and stays on after the test.
    UseParallelStamps(true);
    const Rect r2 = StampRotated(several, rotator, x, y, k);
    const Rect e2 = EraseRotated(several, rotator, x + 31, y + 17, k);
    EXPECT_EQ(r1.x, r2.x);
    EXPECT_EQ(r1.y, r2.y);
    EXPECT_EQ(r1.w, r2.w);
    EXPECT_EQ(r1.h, r2.h);
    EXPECT_EQ(e1.x, e2.x);
    EXPECT_EQ(e1.w, e2.w);
    EXPECT_EQ(e1.h, e2.h);
    ASSERT_EQ(one.pixels, several.pixels) << "trial " << trial;
    Image turned;
    ASSERT_TRUE(RotateImageReference(source, angle, turned));
    BlendAlphaImageReference(expected, turned, x, y, k);
    EraseImageReference(expected, turned, x + 31, y + 17, k);
    ASSERT_EQ(several.pixels, expected.pixels) << "trial " << trial;
  }
}

// Large soft round brushes, whose rows begin and end with long empty runs.
TEST(StampRotated, EqualsTurningThenBlendingForLargeRoundBrushes) {
  // The layer is twice the brush's side, yet the turned square can still hang over its right edge:
  // a 100 x 100 brush turns into a square of 142, which passes column 199 once x is 59 or more. y
  // runs from -10 to 9, so some dabs are cut at the top.
  std::mt19937 rng(34);
  for (int trial = 0; trial < 12; ++trial) {
    const int side = 60 + static_cast<int>(rng() % 140);
    const Image source = DiscImage(side, side - static_cast<int>(rng() % 30), RGB(90, 20, 200));
    const float angle = static_cast<float>(rng() % 361);
    Image layer = NoiseImage(side * 2, side * 2, rng);
    Image expected = layer;
    Rotator rotator;
    ASSERT_TRUE(rotator.Prepare(source, angle));
    const int x = static_cast<int>(rng() % static_cast<unsigned>(side)), y = static_cast<int>(rng() % 20) - 10;
    StampRotated(layer, rotator, x, y, 255);
    Image turned;
    ASSERT_TRUE(RotateImageReference(source, angle, turned));
    BlendAlphaImageReference(expected, turned, x, y, 255);
    ASSERT_EQ(layer.pixels, expected.pixels) << "trial " << trial << " side " << side << " angle " << angle;
  }
}

TEST(EraseRotated, EqualsTurningThenErasingThroughTheFilter) {
  std::mt19937 rng(32);
  for (int trial = 0; trial < 60; ++trial) {
    const int w = 1 + static_cast<int>(rng() % 60), h = 1 + static_cast<int>(rng() % 60);
    // Even trials use one colour and odd ones random colours. No kernel is chosen here, so the one
    // in force does the turning.
    const Image source = ShapedSource(w, h, rng, trial % 2 == 0);
    const float angle = static_cast<float>(rng() % 361);
    const int k = static_cast<int>(rng() % 256);
    Image layer = NoiseImage(80, 60, rng);
    Image expected = layer;
    Rotator rotator;
    ASSERT_TRUE(rotator.Prepare(source, angle));
    const int x = static_cast<int>(rng() % 110) - 30 - rotator.Side() / 2;
    const int y = static_cast<int>(rng() % 90) - 30 - rotator.Side() / 2;
    EraseRotated(layer, rotator, x, y, k);
    Image turned;
    ASSERT_TRUE(RotateImageReference(source, angle, turned));
    // The reference erases with the turned picture at the same corner and strength, so both the
    // turning and the erasing are held to exact bits.
    EraseImageReference(expected, turned, x, y, k);
    ASSERT_EQ(layer.pixels, expected.pixels) << "trial " << trial;
  }
}

// The rectangle a stamp reports holds every pixel it changed.
TEST(StampRotated, ReportsWhereItChanged) {
  std::mt19937 rng(33);
  for (int trial = 0; trial < 20; ++trial) {
    const Image source = ShapedSource(40, 30, rng, true);
    Image layer = NoiseImage(100, 80, rng);
    const Image before = layer;
    Rotator rotator;
    ASSERT_TRUE(rotator.Prepare(source, static_cast<float>(rng() % 361)));
    const Rect changed =
        StampRotated(layer, rotator, static_cast<int>(rng() % 100) - 50, static_cast<int>(rng() % 80) - 40, 255);
    for (int y = 0; y < layer.height; ++y) {
      for (int x = 0; x < layer.width; ++x) {
        if (layer.At(x, y) != before.At(x, y)) {
          // A 1 x 1 rectangle survives the intersection unchanged only if it lies inside the
          // reported one. The check goes one way: the report may be larger than the change.
          ASSERT_EQ(Intersect(changed, {x, y, 1, 1}), (Rect{x, y, 1, 1})) << x << "," << y;
        }
      }
    }
  }
}

// What a turned stamp tells the history before it writes: every pixel either
// stamp changes lies in one of the footprint's rectangles, each within one band
// of rows, narrower than the square where the brush's rows are.
TEST(TurnedFootprint, HoldsEveryPixelEitherStampChanges) {
  std::mt19937 rng(35);
  for (int trial = 0; trial < 80; ++trial) {
    SCOPED_TRACE(trial);
    const bool erase = trial % 2 == 1;
    // A band of 7 rows cuts these brushes into many pieces, while one of 64 leaves far fewer cuts.
    const int band = trial % 3 == 0 ? 7 : 64;
    const int side = 20 + static_cast<int>(rng() % 120);
    const Image source =
        trial % 4 < 2 ? DiscImage(side, side, RGB(90, 20, 200)) : ShapedSource(side, side / 2 + 1, rng, true);
    Rotator rotator;
    ASSERT_TRUE(rotator.Prepare(source, static_cast<float>(rng() % 361)));
    Image layer = NoiseImage(150, 130, rng);
    const Image before = layer;
    const int x = static_cast<int>(rng() % 190) - 20 - rotator.Side() / 2;
    const int y = static_cast<int>(rng() % 170) - 20 - rotator.Side() / 2;
    // The footprint is asked for while the layer is still untouched, and the same corner then goes
    // to the stamp. The strength is not passed, so the rectangles must hold for whichever value is
    // drawn next.
    const std::vector<Rect> parts = TurnedFootprint(layer, rotator, x, y, band);
    const int k = 1 + static_cast<int>(rng() % 255);
    erase ? EraseRotated(layer, rotator, x, y, k) : StampRotated(layer, rotator, x, y, k);
    std::int64_t area = 0;
    for (const Rect& part : parts) {
      // A part that the layer's bounds would trim fails here, so parts must arrive already
      // clipped.
      EXPECT_EQ(Intersect(part, layer.Bounds()), part);
      // The first and last row must share a band number. With a band of 7, rows 5 to 7 would give
      // 0 and 1 and fail, while rows 7 to 13 give 1 twice.
      EXPECT_EQ(part.y / band, (part.y + part.h - 1) / band);  // one band
      area += std::int64_t{part.w} * part.h;
    }
    for (int py = 0; py < layer.height; ++py) {
      for (int px = 0; px < layer.width; ++px) {
        if (layer.At(px, py) == before.At(px, py)) continue;
        const bool held = std::ranges::any_of(parts, [&](const Rect& r) {
          return !Intersect(r, {px, py, 1, 1}).Empty();
        });
        ASSERT_TRUE(held) << px << "," << py;
      }
    }
    const Rect square = Intersect({x, y, rotator.Side(), rotator.Side()}, layer.Bounds());
    // The areas are summed part by part, so overlapping parts count twice. Together they may not
    // exceed the turned square clipped to the layer.
    EXPECT_LE(area, std::int64_t{square.w} * square.h);
  }
}

// A flipped stamp against flipping the turned image and drawing it where the
// mirror puts it: the same bits, the same changed rectangle, blended and
// erased, each flip, partly off the layer, small dabs and dabs large enough
// to run on several cores, on 32- and 24-bit layers.
TEST(StampRotated, FlippedEqualsFlippingTheTurnedImage) {
  struct Case {
    int side;  // of the source; 0: a small shaped one
    bool erase, leftRight, topBottom, opaque;
  };
  const Case cases[] = {
      {0, false, true, false, false},  {0, false, false, true, false},   {0, false, true, true, false},
      {0, false, true, false, true},   {0, true, true, false, false},    {0, true, false, true, false},
      {0, true, true, true, false},    {620, false, true, false, false}, {620, false, true, true, false},
      {620, true, false, true, false}, {620, true, true, true, false},
  };
  std::mt19937 rng(36);
  for (const Case& c : cases) {
    // Small shapes run thirty times with new sizes and angles; the large discs run once for each
    // case.
    for (int trial = 0; trial < (c.side == 0 ? 30 : 1); ++trial) {
      SCOPED_TRACE(::testing::Message() << "side " << c.side << " erase " << c.erase << " flip " << c.leftRight
                                        << c.topBottom << " opaque " << c.opaque << " trial " << trial);
      const int w = c.side == 0 ? 1 + static_cast<int>(rng() % 60) : c.side;
      const int h = c.side == 0 ? 1 + static_cast<int>(rng() % 60) : c.side - 30;
      const Image source = c.side == 0 ? ShapedSource(w, h, rng, trial % 2 == 0) : DiscImage(w, h, RGB(30, 120, 200));
      const float angle = static_cast<float>(rng() % 361) + (trial % 4 == 0 ? 0.25f : 0.0f);
      const int k = trial % 3 == 0 ? static_cast<int>(rng() % 256) : 255;
      const int lw = c.side == 0 ? 91 : 1100, lh = c.side == 0 ? 70 : 900;
      Image layer = NoiseImage(lw, lh, rng);
      if (c.opaque) {
        // The depth and the alpha bytes are changed together, so the 24-bit layer is opaque
        // throughout.
        layer.depth = 24;
        for (Color& p : layer.pixels) p |= 0xFF000000u;
      }
      Image expected = layer;
      Rotator rotator;
      ASSERT_TRUE(rotator.Prepare(source, angle));
      const int side = rotator.Side();
      const int x = static_cast<int>(rng() % static_cast<unsigned>(lw + 60)) - 30 - side / 2;
      const int y = static_cast<int>(rng() % static_cast<unsigned>(lh + 60)) - 30 - side / 2;
      const StampFlip flip{c.leftRight, c.topBottom};
      const Rect changed =
          c.erase ? EraseRotated(layer, rotator, x, y, k, flip) : StampRotated(layer, rotator, x, y, k, flip);
      Image turned, flipped;
      ASSERT_TRUE(RotateImageReference(source, angle, turned));
      // The turned picture is flipped, not the source: flipping first and turning afterwards would
      // in general lean the brush the other way.
      ASSERT_TRUE(FlipImage(turned, c.leftRight, c.topBottom, flipped));
      // The stamp receives the unmirrored corner and finds the mirrored place itself, while the
      // reference needs it worked out. On a layer 91 wide, a square of side 20 at x = 10 covers
      // columns 10 to 29; its mirror starts at 91 - 10 - 20 = 61 and covers 61 to 80.
      const int mx = c.leftRight ? lw - x - side : x, my = c.topBottom ? lh - y - side : y;
      c.erase ? EraseImageReference(expected, flipped, mx, my, k)
              : BlendAlphaImageReference(expected, flipped, mx, my, k);
      ASSERT_EQ(layer.pixels, expected.pixels);
      // The rectangle is the mirror of the plain stamp's.
      Image plain = NoiseImage(lw, lh, rng);
      // This layer holds fresh noise, so the comparison works only if the rectangle depends on the
      // brush, the place and the layer's size, not on the pixels underneath.
      const Rect unflipped = c.erase ? EraseRotated(plain, rotator, x, y, k) : StampRotated(plain, rotator, x, y, k);
      // When the plain stamp misses the layer, the flipped one must report an empty rectangle too;
      // the position of an empty rectangle is not compared.
      if (unflipped.Empty()) {
        EXPECT_TRUE(changed.Empty());
        continue;
      }
      // Mirroring swaps the edges, so the new left edge comes from the old right one: x = 0 with a
      // width of 12 on a layer 91 wide becomes 79. The size stays the same.
      EXPECT_EQ(changed.x, c.leftRight ? lw - unflipped.x - unflipped.w : unflipped.x);
      EXPECT_EQ(changed.y, c.topBottom ? lh - unflipped.y - unflipped.h : unflipped.y);
      EXPECT_EQ(changed.w, unflipped.w);
      EXPECT_EQ(changed.h, unflipped.h);
    }
  }
}

}  // namespace
}  // namespace colvaro::testing
