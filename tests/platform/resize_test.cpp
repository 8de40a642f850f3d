// Smooth resize.
#include "platform/resize.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/image.h"
#include "platform/random.h"

namespace colvaro {
namespace {

// A failed MakeImage is reported with EXPECT because ASSERT cannot be used in a function that
// returns a value.
Image Filled(int w, int h, int depth, Color c) {
  Image image;
  EXPECT_TRUE(MakeImage(image, w, h, depth));
  for (Color& p : image.pixels) p = c;
  return image;
}

// Draws from the shared generator, so a test calls RandomSeed first to get the same picture on
// each run. At depth 24 alpha is fixed at 255.
Image Noise(int w, int h, int depth) {
  Image image = Filled(w, h, depth, 0);
  for (Color& p : image.pixels) {
    p = RGBA(Random(255), Random(255), Random(255), depth == 24 ? 255 : Random(255));
  }
  return image;
}

// The filter written out in double precision over the whole 2-D neighbourhood,
// with the same centres, widening and clamped edges.
double Mitchell(double x) {
  // The Mitchell-Netravali cubic with B = C = 1/3. Both pieces give 1/18 at x = 1 and the outer
  // one reaches 0 at x = 2, so the curve has no jumps; between them it dips below zero, which is
  // where overshoot comes from.
  x = std::fabs(x);
  if (x < 1) return (7 * x * x * x - 12 * x * x + 16.0 / 3) / 6;
  if (x < 2) return (-7.0 / 3 * x * x * x + 12 * x * x - 20 * x + 32.0 / 3) / 6;
  return 0;
}

// Weights of all source pixels for output pixel i, with pixel centres at half steps. Shrinking
// widens the kernel by the scale so that no source pixel is skipped; enlarging leaves it at two
// pixels each way. For 2 to 1 the scale is 2 and the centre 0.5, so j runs from -3 to 4 and the
// two pixels get half each. The vector spans the whole axis, hence first is 0.
std::vector<double> AxisWeights(int source, int out, int i, int& first) {
  const double scale = double(source) / out, widen = std::max(1.0, scale);
  const double centre = (i + 0.5) * scale - 0.5;
  std::vector<double> w(source, 0.0);
  double sum = 0;
  for (int j = int(std::ceil(centre - 2 * widen)); j <= int(std::floor(centre + 2 * widen)); ++j) {
    const double k = Mitchell((j - centre) / widen);
    // Positions past an edge add their weight to the edge pixel, as if it were repeated outwards.
    w[std::clamp(j, 0, source - 1)] += k;
    sum += k;
  }
  // The weights must sum to 1, or flat areas would change brightness.
  for (double& v : w) v /= sum;
  first = 0;
  return w;
}

// An empty weight vector marks an axis whose size does not change, and that axis is copied.
// Running the kernel at scale 1 would blur it, since the neighbours at distance 1 still get 1/18
// each.
Image ReferenceResize(const Image& s, int width, int height) {
  Image out = Filled(width, height, s.depth, 0);
  for (int y = 0; y < height; ++y) {
    int f;
    const std::vector<double> wy = height == s.height ? std::vector<double>() : AxisWeights(s.height, height, y, f);
    for (int x = 0; x < width; ++x) {
      const std::vector<double> wx = width == s.width ? std::vector<double>() : AxisWeights(s.width, width, x, f);
      Color c = 0;
      for (int ch = 0; ch < 4; ++ch) {
        double acc = 0;
        for (int j = 0; j < s.height; ++j) {
          const double vy = wy.empty() ? (j == y) : wy[j];
          if (vy == 0) continue;
          for (int i = 0; i < s.width; ++i) {
            const double vx = wx.empty() ? (i == x) : wx[i];
            if (vx != 0) acc += vy * vx * ((s.At(i, j) >> (8 * ch)) & 255);
          }
        }
        // Negative weights can push the sum outside 0 to 255, so it is clamped before packing;
        // otherwise it would spill into the neighbouring channels.
        c |= std::uint32_t(std::clamp(std::lround(acc), 0l, 255l)) << (8 * ch);
      }
      out.pixels[size_t(y) * width + x] = c;
    }
  }
  return out;
}

TEST(ResizeTest, SameSizeIsAnExactCopy) {
  RandomSeed(5);
  const Image source = Noise(7, 5, 32);
  Image out;
  ASSERT_TRUE(ResizeImageData(source, out, 7, 5));
  EXPECT_EQ(out.pixels, source.pixels);
  EXPECT_EQ(out.depth, 32);
}

TEST(ResizeTest, ConstantImagesStayConstant) {
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {3, 3}, {40, 7}, {2, 90}, {13, 13}}) {
    Image out;
    ASSERT_TRUE(ResizeImageData(Filled(10, 10, 32, RGBA(12, 200, 255, 77)), out, w, h));
    EXPECT_EQ(out.width, w);
    EXPECT_EQ(out.height, h);
    for (Color c : out.pixels) ASSERT_EQ(c, RGBA(12, 200, 255, 77)) << w << "x" << h;
  }
}

// With a single source pixel, all kernel positions clamp to it, so the result is flat whatever the
// weights.
TEST(ResizeTest, OnePixelToThreeByThree) {
  Image one = Filled(1, 1, 24, RGBA(9, 99, 199, 255));
  Image out;
  ASSERT_TRUE(ResizeImageData(one, out, 3, 3));
  EXPECT_EQ(out.depth, 24);
  EXPECT_EQ(out.pixels, std::vector<Color>(9, RGBA(9, 99, 199, 255)));
}

TEST(ResizeTest, ExactHalvesRoundToEven) {
  // Two rows to one: the weights are equal, so each result is the mean of the
  // two rows. A 1-pixel width takes the scalar store, 8 pixels the vector one.
  for (const int width : {1, 8}) {
    Image source;
    ASSERT_TRUE(MakeImage(source, width, 2, 32));
    for (int x = 0; x < width; ++x) {
      source.pixels[x] = RGBA(0, 1, 2, 3);
      source.pixels[width + x] = RGBA(1, 2, 3, 4);
    }
    Image out;
    ASSERT_TRUE(ResizeImageData(source, out, width, 1));
    // 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, 3.5 -> 4
    for (const Color c : out.pixels) EXPECT_EQ(c, RGBA(0, 2, 2, 4)) << "width " << width;
  }
}

TEST(ResizeTest, ChannelsAreFilteredApartAndStayInRange) {
  // A hard edge in alpha only: the colour stays put, the alpha ramps, overshoot is clamped.
  Image edge = Filled(4, 1, 32, RGBA(50, 60, 70, 0));
  edge.pixels[2] = edge.pixels[3] = RGBA(50, 60, 70, 255);
  Image out;
  ASSERT_TRUE(ResizeImageData(edge, out, 16, 1));
  int previous = 0;
  for (Color c : out.pixels) {
    // Colour is not weighted by alpha: the transparent pixels have the same colour as the opaque
    // ones, so it must come out exact.
    EXPECT_EQ(c & 0xFFFFFFu, RGB(50, 60, 70));
    EXPECT_GE(int(Alpha(c)), previous - 3);  // nearly monotone (the cubic rings a little)
    previous = int(Alpha(c));
  }
  // The ends are exact. Output 0 has its centre at -0.375 and reads positions -2 to 1, all of
  // alpha 0; output 15 has its centre at 3.375 and reads 2 to 5, all of alpha 255 after clamping.
  EXPECT_EQ(Alpha(out.pixels.front()), 0u);
  EXPECT_EQ(Alpha(out.pixels.back()), 255u);
}

TEST(ResizeTest, MatchesTheDoublePrecisionFilter) {
  RandomSeed(11);
  const Image source = Noise(9, 6, 32);
  // The sizes enlarge both axes, shrink both, keep one as it is, and enlarge one while shrinking
  // the other.
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{20, 15}, {4, 3}, {9, 14}, {3, 6}, {2, 1}, {17, 2}}) {
    Image out;
    ASSERT_TRUE(ResizeImageData(source, out, w, h));
    const Image want = ReferenceResize(source, w, h);
    for (size_t i = 0; i < out.pixels.size(); ++i) {
      for (int ch = 0; ch < 4; ++ch) {
        const int got = (out.pixels[i] >> (8 * ch)) & 255, exp = (want.pixels[i] >> (8 * ch)) & 255;
        // One level of difference is allowed, because the reference rounds halves away from zero
        // and works in double precision.
        ASSERT_LE(std::abs(got - exp), 1) << w << "x" << h << " pixel " << i << " channel " << ch;
      }
    }
  }
}

// A failed resize frees the image under its number, so each failing size starts from a new image.
// Image numbers are shared by the whole process, hence the clearing at both ends.
TEST(ResizeTest, ZeroSizeFailsAndTheNumberLosesItsImage) {
  FreeAllImages();
  ASSERT_TRUE(CreateImage(5, 10, 10, 32));
  EXPECT_FALSE(ResizeImage(5, 0, 10));
  EXPECT_FALSE(IsImage(5));
  ASSERT_TRUE(CreateImage(5, 10, 10, 32));
  EXPECT_FALSE(ResizeImage(5, 10, 0));
  EXPECT_FALSE(IsImage(5));
  ASSERT_TRUE(CreateImage(5, 10, 10, 32));
  EXPECT_FALSE(ResizeImage(5, kMaxImageSide + 1, 10));
  EXPECT_FALSE(IsImage(5));
  EXPECT_FALSE(ResizeImage(5, 10, 10));  // no image to resize
  ASSERT_TRUE(CreateImage(5, 10, 10, 24));
  ASSERT_TRUE(ResizeImage(5, 30, 4));
  EXPECT_EQ(ImageWidth(5), 30);
  EXPECT_EQ(ImageHeight(5), 4);
  EXPECT_EQ(ImageDepth(5), 24);
  FreeAllImages();
}

TEST(ResizeTest, IsRepeatable) {
  RandomSeed(3);
  const Image source = Noise(50, 50, 32);
  Image a, b;
  ASSERT_TRUE(ResizeImageData(source, a, 300, 300));
  ASSERT_TRUE(ResizeImageData(source, b, 300, 300));
  EXPECT_EQ(a.pixels, b.pixels);
  // The output still holds the 300 x 300 result, so this also checks that old contents are
  // replaced.
  ASSERT_TRUE(ResizeImageData(source, a, 7, 11));
  EXPECT_EQ(a.width, 7);
}

}  // namespace
}  // namespace colvaro
