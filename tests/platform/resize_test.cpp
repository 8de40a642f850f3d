// Smooth resize.
#include "platform/resize.h"

#include <gtest/gtest.h>

#include <array>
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

// The colour-weighted resize written out plainly in single precision: the
// weights of each output pixel over the whole source axis (0 off its taps),
// the rows filtered first, then the columns, each sum taken in source order.
double ProgramMitchell(double x) {
  constexpr double B = 1.0 / 3.0, C = 1.0 / 3.0;
  x = std::fabs(x);
  if (x < 1.0) {
    return ((12.0 - 9.0 * B - 6.0 * C) * x * x * x + (-18.0 + 12.0 * B + 6.0 * C) * x * x + (6.0 - 2.0 * B)) / 6.0;
  }
  if (x < 2.0) {
    return ((-B - 6.0 * C) * x * x * x + (6.0 * B + 30.0 * C) * x * x + (-12.0 * B - 48.0 * C) * x +
            (8.0 * B + 24.0 * C)) /
           6.0;
  }
  return 0.0;
}

// weights[i][j]: output pixel i from source pixel j; the identity when the size stays.
std::vector<std::vector<float>> FloatWeights(int source, int out) {
  std::vector<std::vector<float>> weights(out, std::vector<float>(source, 0.0f));
  for (int i = 0; i < out; ++i) {
    if (source == out) {
      weights[i][i] = 1.0f;
      continue;
    }
    const double scale = double(source) / out, widen = std::max(1.0, scale);
    const double centre = (i + 0.5) * scale - 0.5;
    std::vector<double> w(source, 0.0);
    for (int j = int(std::ceil(centre - 2 * widen)); j <= int(std::floor(centre + 2 * widen)); ++j) {
      w[std::clamp(j, 0, source - 1)] += ProgramMitchell((j - centre) / widen);
    }
    double sum = 0;
    for (double v : w) sum += v;
    for (int j = 0; j < source; ++j) weights[i][j] = float(w[j] / sum);
  }
  return weights;
}

std::uint32_t Rounded(float v) { return std::uint32_t(std::nearbyint(std::clamp(v, 0.0f, 255.0f))); }

Image ReferenceWeightedResize(const Image& s, int width, int height) {
  const auto wx = FloatWeights(s.width, width), wy = FloatWeights(s.height, height);
  // Four sums a pixel: red, green and blue times alpha, and alpha.
  auto value = [&](int x, int y, int ch) {
    const Color c = s.At(x, y);
    const std::uint32_t v = (c >> (8 * ch)) & 255, a = c >> 24;
    return float(ch < 3 ? v * a : v);
  };
  std::vector<float> mid(size_t(width) * s.height * 4);
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int ch = 0; ch < 4; ++ch) {
        float acc = 0;
        for (int j = 0; j < s.width; ++j) acc += wx[x][j] * value(j, y, ch);
        mid[(size_t(y) * width + x) * 4 + ch] = acc;
      }
    }
  }
  Image out = Filled(width, height, s.depth, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float sum[4];
      for (int ch = 0; ch < 4; ++ch) {
        float acc = 0;
        for (int j = 0; j < s.height; ++j) acc += wy[y][j] * mid[(size_t(j) * width + x) * 4 + ch];
        sum[ch] = acc;
      }
      Color c = 0;
      if (Rounded(sum[3]) != 0) {
        c = Rounded(sum[3]) << 24;
        for (int ch = 0; ch < 3; ++ch) c |= Rounded(sum[ch] / sum[3]) << (8 * ch);
      }
      out.pixels[size_t(y) * width + x] = c;
    }
  }
  return out;
}

// Noise where a third of the pixels are fully transparent and a third opaque.
Image PaintedNoise(int w, int h) {
  Image image = Noise(w, h, 32);
  for (Color& p : image.pixels) {
    const int kind = Random(2);
    if (kind == 0) p &= 0x00FFFFFFu;
    if (kind == 1) p |= 0xFF000000u;
  }
  return image;
}

// The channels-apart resize written out plainly in single precision: each
// channel of each output pixel the sum over the source axis in source order
// (the taps off the kernel, whose weight is 0, add nothing and are skipped),
// the rows first, then the columns; as channels and as alphas alone.
std::vector<float> PlainRows(const std::vector<float>& plane, int sw, int sh, int width) {
  const auto wx = FloatWeights(sw, width);
  std::vector<float> mid(size_t(width) * sh);
  for (int y = 0; y < sh; ++y) {
    for (int x = 0; x < width; ++x) {
      float acc = 0;
      for (int j = 0; j < sw; ++j) {
        if (wx[x][j] != 0.0f) acc += wx[x][j] * plane[size_t(y) * sw + j];
      }
      mid[size_t(y) * width + x] = acc;
    }
  }
  return mid;
}

std::vector<std::uint8_t> PlainResizeChannel(const Image& s, int ch, int width, int height) {
  std::vector<float> plane(s.pixels.size());
  for (size_t i = 0; i < plane.size(); ++i) plane[i] = float((s.pixels[i] >> (8 * ch)) & 255);
  const std::vector<float> mid = s.width == width ? plane : PlainRows(plane, s.width, s.height, width);
  const auto wy = FloatWeights(s.height, height);
  std::vector<std::uint8_t> out(size_t(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float acc = 0;
      if (s.height == height) {
        acc = mid[size_t(y) * width + x];
      } else {
        for (int j = 0; j < s.height; ++j) {
          if (wy[y][j] != 0.0f) acc += wy[y][j] * mid[size_t(j) * width + x];
        }
      }
      out[size_t(y) * width + x] = std::uint8_t(Rounded(acc));
    }
  }
  return out;
}

// Sizes up and down, each axis kept alone, widths off the vector steps, and
// sizes large enough for the rows to be shared among the cores.
const std::vector<std::array<int, 4>> kPlainSizes = {
    {23, 19, 40, 33}, {23, 19, 9, 7},      {23, 19, 23, 50},     {23, 19, 61, 19},     {1, 1, 3, 5},
    {30, 30, 1, 1},   {120, 90, 700, 500}, {500, 480, 333, 321}, {640, 640, 640, 211}, {300, 300, 299, 300},
};

TEST(ResizeTest, ChannelsApartAreThePlainSumsBitForBit) {
  RandomSeed(29);
  for (const auto& [sw, sh, w, h] : kPlainSizes) {
    const Image source = Noise(sw, sh, 32);
    Image out;
    ASSERT_TRUE(ResizeImageData(source, out, w, h));
    for (int ch = 0; ch < 4; ++ch) {
      const std::vector<std::uint8_t> want = PlainResizeChannel(source, ch, w, h);
      for (size_t i = 0; i < want.size(); ++i) {
        ASSERT_EQ((out.pixels[i] >> (8 * ch)) & 255, want[i])
            << sw << "x" << sh << " to " << w << "x" << h << " pixel " << i << " channel " << ch;
      }
    }
  }
}

TEST(ResizeTest, AlphasAloneAreTheAlphaChannelBitForBit) {
  RandomSeed(31);
  for (const auto& [sw, sh, w, h] : kPlainSizes) {
    const Image source = Noise(sw, sh, 32);
    std::vector<std::uint8_t> alpha(source.pixels.size());
    for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = std::uint8_t(Alpha(source.pixels[i]));
    std::vector<std::uint8_t> out;
    ASSERT_TRUE(ResizeAlphaData(alpha.data(), sw, sh, w, h, out));
    EXPECT_EQ(out, PlainResizeChannel(source, 3, w, h)) << sw << "x" << sh << " to " << w << "x" << h;
    EXPECT_TRUE(ResizeKeepsConstants(sw, sh, w, h)) << sw << "x" << sh << " to " << w << "x" << h;
  }
  // The limits, as the whole resize has them; out is left as it was.
  std::vector<std::uint8_t> out(3, 7);
  const std::uint8_t one = 9;
  EXPECT_FALSE(ResizeAlphaData(&one, 1, 1, 0, 5, out));
  EXPECT_FALSE(ResizeAlphaData(&one, 1, 1, kMaxImageSide + 1, 5, out));
  EXPECT_FALSE(ResizeAlphaData(&one, 0, 1, 4, 4, out));
  EXPECT_EQ(out, std::vector<std::uint8_t>(3, 7));
  EXPECT_FALSE(ResizeKeepsConstants(1, 1, 0, 5));
  // Brush sizes: from a 1000 brush to every 50th size of the random range.
  for (int side = 300; side <= 1000; side += 50) EXPECT_TRUE(ResizeKeepsConstants(1000, 1000, side, side)) << side;
}

TEST(ResizeTest, WeightedByAlphaIsTheReferenceBitForBit) {
  RandomSeed(17);
  const Image source = PaintedNoise(23, 19);
  const std::vector<std::pair<int, int>> sizes = {{23, 40}, {50, 19}, {57, 44}, {11, 9}, {5, 30},
                                                  {1, 1},   {2, 3},   {40, 2},  {9, 19}, {23, 7}};
  for (const auto& [w, h] : sizes) {
    Image out;
    ASSERT_TRUE(ResizePictureData(source, out, w, h));
    ASSERT_EQ(out.width, w);
    ASSERT_EQ(out.height, h);
    EXPECT_EQ(out.depth, 32);
    const Image want = ReferenceWeightedResize(source, w, h);
    for (size_t i = 0; i < out.pixels.size(); ++i) {
      ASSERT_EQ(out.pixels[i], want.pixels[i]) << w << "x" << h << " pixel " << i;
    }
    // Alpha is filtered as the channels-apart resize filters it.
    Image apart;
    ASSERT_TRUE(ResizeImageData(source, apart, w, h));
    for (size_t i = 0; i < out.pixels.size(); ++i) ASSERT_EQ(Alpha(out.pixels[i]), Alpha(apart.pixels[i]));
  }
}

// A hard-edged red disc on a transparent layer, halved: filtered apart, the
// transparent black around it darkens its rim; weighted by alpha it stays red.
TEST(ResizeTest, WeightedByAlphaKeepsTheRimOfPaintItsColour) {
  Image disc = Filled(200, 200, 32, RGBA(0, 0, 0, 0));
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 200; ++x) {
      if ((x - 99.5) * (x - 99.5) + (y - 99.5) * (y - 99.5) < 80.0 * 80.0)
        disc.pixels[y * 200 + x] = RGBA(255, 0, 0, 255);
    }
  }
  Image weighted, apart;
  ASSERT_TRUE(ResizePictureData(disc, weighted, 100, 100));
  ASSERT_TRUE(ResizeImageData(disc, apart, 100, 100));
  int rim = 0, darkApart = 0;
  for (size_t i = 0; i < weighted.pixels.size(); ++i) {
    const Color c = weighted.pixels[i];
    if (Alpha(c) == 0) {
      EXPECT_EQ(c, 0u) << "transparent black";
      continue;
    }
    EXPECT_EQ(c & 0xFFFFFFu, RGB(255, 0, 0)) << "pixel " << i << " alpha " << Alpha(c);
    if (Alpha(c) < 255) {
      ++rim;
      darkApart += Red(apart.pixels[i]) < 250;
    }
  }
  EXPECT_GT(rim, 300);
  EXPECT_GT(darkApart, rim / 2) << "the channels-apart resize darkens the rim";
}

TEST(ResizeTest, WeightedByAlphaOfOpaqueAndEmptyImages) {
  RandomSeed(23);
  // A 24-bit picture has no alpha to weight by: the same as channels apart.
  const Image flat = Noise(30, 20, 24);
  Image a, b;
  ASSERT_TRUE(ResizePictureData(flat, a, 17, 45));
  ASSERT_TRUE(ResizeImageData(flat, b, 17, 45));
  EXPECT_EQ(a.pixels, b.pixels);
  EXPECT_EQ(a.depth, 24);
  // Opaque 32-bit pixels: colour as channels apart, within the rounding of the quotient.
  Image opaque = Noise(30, 20, 32);
  for (Color& p : opaque.pixels) p |= 0xFF000000u;
  ASSERT_TRUE(ResizePictureData(opaque, a, 17, 45));
  ASSERT_TRUE(ResizeImageData(opaque, b, 17, 45));
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    for (int ch = 0; ch < 4; ++ch) {
      ASSERT_LE(std::abs(int((a.pixels[i] >> (8 * ch)) & 255) - int((b.pixels[i] >> (8 * ch)) & 255)), 1) << i;
    }
  }
  // Nothing painted: transparent black, whatever colour the transparent pixels held.
  ASSERT_TRUE(ResizePictureData(Filled(10, 10, 32, RGBA(200, 100, 50, 0)), a, 7, 13));
  EXPECT_EQ(a.pixels, std::vector<Color>(7 * 13, 0u));
  // The present size is an exact copy, transparent colour included.
  ASSERT_TRUE(ResizePictureData(Filled(4, 4, 32, RGBA(200, 100, 50, 0)), a, 4, 4));
  EXPECT_EQ(a.pixels, std::vector<Color>(16, RGBA(200, 100, 50, 0)));
  // A constant colour at any alpha stays that colour.
  ASSERT_TRUE(ResizePictureData(Filled(10, 10, 32, RGBA(12, 200, 255, 77)), a, 23, 6));
  EXPECT_EQ(a.pixels, std::vector<Color>(23 * 6, RGBA(12, 200, 255, 77)));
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
