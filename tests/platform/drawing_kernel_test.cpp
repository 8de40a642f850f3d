// The fast constant-alpha kernels against the reference formula, and the
// exact divisions they rely on, checked over every input they can get.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/blend_alpha.h"
#include "platform/blend_alpha_reference.h"
#include "platform/drawing.h"
#include "platform/image.h"
#include "platform/random.h"

namespace colvaro {
namespace {

// A channel value that often hits the ends.
std::uint32_t Channel() {
  const int r = Random(9);
  return r == 0 ? 0 : r == 1 ? 255 : static_cast<std::uint32_t>(Random(255));
}

constexpr BlendIsa kIsas[] = {BlendIsa::kPortable, BlendIsa::kSse2, BlendIsa::kAvx2};
const char* IsaName(BlendIsa isa) {
  return isa == BlendIsa::kPortable ? "portable" : isa == BlendIsa::kSse2 ? "sse2" : "avx2";
}

Image RandomImage(int w, int h, int depth) {
  Image image;
  EXPECT_TRUE(MakeImage(image, w, h, depth));
  for (Color& p : image.pixels) p = RGBA(Channel(), Channel(), Channel(), depth == 24 ? 255 : Channel());
  return image;
}

TEST(BlendKernelTest, ReciprocalsDivideExactlyAtEveryQuotientBoundary) {
  // floor(N * m >> shift) never decreases as N grows, so it equals floor(N / den)
  // for all N < 256 * den when it is right at every multiple of den and just below it.
  const int shift = BlendReciprocalShift();
  for (std::uint64_t den = 509; den <= 65025; ++den) {
    const std::uint64_t m = BlendReciprocal(static_cast<std::uint32_t>(den));
    ASSERT_NE(m, 0u);
    for (std::uint64_t q = 1; q <= 256; ++q) {
      ASSERT_EQ(((q * den) * m) >> shift, q) << den;
      ASSERT_EQ(((q * den - 1) * m) >> shift, q - 1) << den << " " << q;
    }
  }
  EXPECT_EQ(BlendReciprocal(65026), 0u);
}

TEST(BlendKernelTest, SinglePrecisionQuotientTruncatesToTheFloor) {
  // The four-pixel kernel divides whole numbers N <= 255 * den in single
  // precision; correctly rounded division never decreases as N grows, so the
  // boundaries suffice here too.
  for (int den = 1; den <= 65025; ++den) {
    const float fden = static_cast<float>(den);
    for (int q = 1; q <= 255; ++q) {
      const volatile float below = static_cast<float>(q * den - 1) / fden;
      const volatile float at = static_cast<float>(q * den) / fden;
      ASSERT_EQ(static_cast<int>(below), q - 1) << den << " " << q;
      ASSERT_EQ(static_cast<int>(at), q) << den << " " << q;
    }
  }
}

TEST(BlendKernelTest, LaneDivisionBy255IsExact) {
  for (std::uint64_t x = 0; x <= 65025; ++x) {
    const std::uint64_t lanes = x | ((65025 - x) << 16) | ((x / 3) << 32);
    const std::uint64_t want = (x / 255) | (((65025 - x) / 255) << 16) | ((x / 3 / 255) << 32);
    ASSERT_EQ(DivideLanesBy255ForTest(lanes), want) << x;
    ASSERT_EQ((x + 1 + (x >> 8)) >> 8, x / 255) << x;  // the 16- and 32-bit lane form
  }
}

TEST(BlendKernelTest, EveryAlphaPairOnBothTargets) {
  // Source column A (k = 255 keeps it), target row Ad: all 65536 (a, Ad) pairs
  // under a range of colour pairs.
  RandomSeed(99);
  const std::uint32_t ends[] = {0, 1, 127, 128, 254, 255};
  for (int round = 0; round < 24; ++round) {
    const std::uint32_t s = round < 6 ? ends[round] : static_cast<std::uint32_t>(Random(255));
    const std::uint32_t d = round < 6 ? ends[5 - round] : static_cast<std::uint32_t>(Random(255));
    Image source, target;
    ASSERT_TRUE(MakeImage(source, 256, 256, 32));
    ASSERT_TRUE(MakeImage(target, 256, 256, 32));
    for (std::uint32_t y = 0; y < 256; ++y) {
      for (std::uint32_t x = 0; x < 256; ++x) {
        source.pixels[y * 256 + x] = RGBA(s, 255 - s, (s + y) & 255, x);
        target.pixels[y * 256 + x] = RGBA(d, (d * 7 + x) & 255, 255 - d, y);
      }
    }
    for (int depth : {32, 24}) {
      Image want = target, got = target, portable = target;
      want.depth = got.depth = portable.depth = depth;
      const int k = round % 2 == 0 ? 255 : 200;
      EXPECT_EQ(BlendAlphaImageReference(want, source, 0, 0, k), BlendAlphaImage(got, source, 0, 0, k));
      BlendAlphaImagePortable(portable, source, 0, 0, k);
      ASSERT_EQ(got.pixels, want.pixels) << "round " << round << " depth " << depth;
      ASSERT_EQ(portable.pixels, want.pixels) << "round " << round << " depth " << depth;
      for (BlendIsa isa : kIsas) {
        if (!BlendIsaAvailable(isa)) continue;
        Image each = target;
        each.depth = depth;
        BlendAlphaImageWith(isa, each, source, 0, 0, k);
        ASSERT_EQ(each.pixels, want.pixels) << "round " << round << " depth " << depth << " " << IsaName(isa);
      }
    }
  }
}

TEST(BlendKernelTest, RandomImagesPositionsAndEveryK) {
  RandomSeed(2024);
  for (int k = 0; k <= 255; ++k) {
    for (int targetDepth : {32, 24}) {
      for (int sourceDepth : {32, 24}) {
        const int sw = 1 + Random(40), sh = 1 + Random(30);
        const Image source = RandomImage(sw, sh, sourceDepth);
        Image want = RandomImage(1 + Random(50), 1 + Random(40), targetDepth);
        Image got = want, portable = want;
        const Image original = want;
        const int x = Random(want.width + 2 * sw) - sw - 1;
        const int y = Random(want.height + 2 * sh) - sh - 1;
        const Rect a = BlendAlphaImageReference(want, source, x, y, k);
        ASSERT_EQ(BlendAlphaImage(got, source, x, y, k), a);
        ASSERT_EQ(BlendAlphaImagePortable(portable, source, x, y, k), a);
        ASSERT_EQ(got.pixels, want.pixels)
            << "k " << k << " at " << x << "," << y << " depths " << sourceDepth << "/" << targetDepth;
        ASSERT_EQ(portable.pixels, want.pixels) << "k " << k << " portable";
        for (BlendIsa isa : kIsas) {
          if (!BlendIsaAvailable(isa)) continue;
          Image each = original;
          ASSERT_EQ(BlendAlphaImageWith(isa, each, source, x, y, k), a);
          ASSERT_EQ(each.pixels, want.pixels) << "k " << k << " " << IsaName(isa);
        }
      }
    }
  }
}

// Rows of one colour handed over as alpha bytes give what the same pixels
// handed over whole give, on every implementation, every k, run length and
// target kind (the eight-pixel kernel and its tail).
TEST(BlendKernelTest, FlatRowsEqualTheRowsTheyStandFor) {
  RandomSeed(77);
  for (int k = 0; k <= 255; k += (k < 4 || k > 250) ? 1 : 7) {
    for (int depth : {32, 24}) {
      for (int n : {1, 7, 8, 9, 16, 31, 200}) {
        const Color colour = RGBA(Channel(), Channel(), Channel(), Channel());
        std::vector<std::uint8_t> alpha(static_cast<std::size_t>(n));
        Image source;
        ASSERT_TRUE(MakeImage(source, n, 1, 32));
        for (int i = 0; i < n; ++i) {
          alpha[i] = static_cast<std::uint8_t>(Channel());
          source.pixels[i] = (colour & 0xFFFFFFu) | (Color{alpha[i]} << 24);
        }
        const Image target = RandomImage(n, 1, depth);
        Image want = target;
        BlendAlphaImageReference(want, source, 0, 0, k);
        for (BlendIsa isa : kIsas) {
          if (!BlendIsaAvailable(isa)) continue;
          Image got = target;
          const ConstantAlphaBlend blend(k, isa);
          blend.FlatRow(got.pixels.data(), alpha.data(), colour, n, depth == 24);
          ASSERT_EQ(got.pixels, want.pixels) << "k " << k << " n " << n << " depth " << depth << " " << IsaName(isa);
          Image row = target;
          blend.Row(row.pixels.data(), source.pixels.data(), n, depth == 24);
          ASSERT_EQ(row.pixels, want.pixels) << "k " << k << " n " << n << " depth " << depth << " " << IsaName(isa);
        }
      }
    }
  }
}

TEST(BlendKernelTest, DrawingUsesTheKernelAndReportsTheTouchedArea) {
  RandomSeed(8);
  const Image stamp = RandomImage(30, 20, 32);
  Image want = RandomImage(64, 48, 32);
  Image got = want;
  BlendAlphaImageReference(want, stamp, 50, -5, 77);
  Drawing d(got);
  d.SetMode(kModeAlphaChannel);  // the constant-alpha draw blends whatever the mode
  d.DrawAlphaImage(stamp, 50, -5, 77);
  EXPECT_EQ(got.pixels, want.pixels);
  EXPECT_EQ(d.Touched(), (Rect{50, 0, 14, 15}));
}

}  // namespace
}  // namespace colvaro
