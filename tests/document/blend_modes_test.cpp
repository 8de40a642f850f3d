// The blend modes: each formula on cases worked by hand and against the same
// formula in real numbers, the fast rows against the formula over every pair
// of channel values, the exports' blend against its reference, and the mode
// names both ways.
#include "document/blend_modes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "document/blend_modes_reference.h"
#include "document/compose_row.h"

namespace colvaro::testing {
namespace {

struct ChannelCase {
  int mode;
  std::uint32_t s, d, expected;
};

TEST(BlendModeTest, SeparableModesFollowTheirFormulas) {
  const ChannelCase cases[] = {
      {kBlendNormal, 77, 200, 77},       {kBlendMultiply, 255, 100, 100},
      {kBlendMultiply, 128, 128, 64},  // 16384 / 255 = 64.25
      {kBlendMultiply, 0, 200, 0},       {kBlendColorBurn, 255, 100, 100},
      {kBlendColorBurn, 128, 128, 2},  // 255 - floor(127 * 255 / 128) = 255 - 253
      {kBlendColorBurn, 0, 200, 0},      {kBlendColorBurn, 0, 255, 255},
      {kBlendColorBurn, 10, 250, 128},                                   // 255 - floor(5 * 255 / 10)
      {kBlendScreen, 0, 100, 100},       {kBlendScreen, 128, 128, 192},  // 255 - floor(127 * 127 / 255)
      {kBlendScreen, 255, 3, 255},       {kBlendAdd, 200, 100, 255},
      {kBlendAdd, 20, 30, 50},           {kBlendLinearLight, 128, 100, 101},
      {kBlendLinearLight, 0, 100, 0},    {kBlendLinearLight, 255, 200, 255},
      {kBlendLinearLight, 64, 128, 1},   {kBlendVividLight, 64, 128, 2},  // Color Burn with 128
      {kBlendVividLight, 192, 128, 255},                                  // Color Dodge with 129: 32640 / 126 past 255
      {kBlendVividLight, 160, 100, 134},                                  // Color Dodge with 65: floor(25500 / 190)
      {kBlendVividLight, 0, 100, 0},     {kBlendVividLight, 128, 0, 0},
      {kBlendVividLight, 255, 10, 255},  {kBlendOverlay, 100, 50, 39},  // floor(2 * 100 * 50 / 255)
      {kBlendOverlay, 100, 200, 189},                                   // 255 - floor(2 * 155 * 55 / 255)
      {kBlendOverlay, 255, 127, 254},    {kBlendOverlay, 0, 128, 1},    // 255 - floor(2 * 255 * 127 / 255)
      {kBlendNegatif, 200, 50, 150},     {kBlendNegatif, 50, 200, 150},
      {kBlendNegatif, 255, 0, 255},      {kBlendDarken, 77, 200, 77},
      {kBlendDarken, 200, 77, 77},       {kBlendLighten, 77, 200, 200},
      {kBlendLighten, 200, 77, 200},     {kBlendColorDodge, 128, 100, 200},  // floor(100 * 255 / 127)
      {kBlendColorDodge, 255, 10, 255},  {kBlendColorDodge, 200, 0, 0},
      {kBlendColorDodge, 200, 100, 255},                                // past 255
      {kBlendHardLight, 50, 100, 39},                                   // floor(2 * 50 * 100 / 255)
      {kBlendHardLight, 200, 100, 189},                                 // 255 - floor(2 * 55 * 155 / 255)
      {kBlendHardLight, 127, 255, 254},  {kBlendHardLight, 128, 0, 1},  // the halves meet at 127 / 128
      {kBlendSoftLight, 0, 128, 64},                                    // d^2 / 255 = 64.25
      {kBlendSoftLight, 127, 128, 127},                                 // 128 - 128 * 127 / 255^2
      {kBlendSoftLight, 255, 64, 127},                                  // sqrt(255 * 64) = 127.75
      {kBlendSoftLight, 255, 16, 52},                                   // the curve below 64: 52.96
      {kBlendSoftLight, 128, 200, 200},                                 // 200 + (225.83 - 200) / 255
      {kBlendSoftLight, 255, 255, 255},  {kBlendSoftLight, 0, 0, 0},
      {kBlendSoftLight, 0, 255, 255},    {kBlendSoftLight, 255, 0, 0},
  };
  for (const ChannelCase& c : cases) {
    EXPECT_EQ(BlendChannel(c.mode, c.s, c.d), c.expected) << BlendModeName(c.mode) << " s=" << c.s << " d=" << c.d;
    // Every channel of a colour follows the same formula.
    EXPECT_EQ(BlendColorReference(c.mode, RGB(c.s, c.s, c.s), RGB(c.d, c.d, c.d)),
              RGB(c.expected, c.expected, c.expected));
  }
}

struct ColourCase {
  int mode;
  Color s, d, expected;
};

TEST(BlendModeTest, WholeColourModesFollowTheirFormulas) {
  const ColourCase cases[] = {
      // A saturated layer over grey: grey has no hue to saturate, it stays.
      {kBlendSaturation, RGB(255, 0, 0), RGB(100, 100, 100), RGB(100, 100, 100)},
      // A grey layer takes the colour's saturation away, keeping its lightness 125.
      {kBlendSaturation, RGB(90, 90, 90), RGB(200, 100, 50), RGB(125, 125, 125)},
      // Full saturation: SetSat gives (255, 85, 0), SetLum to 125 goes below 0
      // and is brought back: (250, 83, 0).
      {kBlendSaturation, RGB(255, 0, 0), RGB(200, 100, 50), RGB(250, 83, 0)},
      // Color: red at the grey's lightness 100: (278, 23, 23) brought under 255.
      {kBlendColor, RGB(255, 0, 0), RGB(100, 100, 100), RGB(255, 32, 32)},
      // A grey layer in Color gives grey at the lightness under it.
      {kBlendColor, RGB(10, 10, 10), RGB(200, 100, 50), RGB(125, 125, 125)},
      {kBlendColor, RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 255, 255)},
      // Hue over grey: no saturation to give the layer's hue, the grey stays.
      {kBlendHue, RGB(255, 0, 0), RGB(100, 100, 100), RGB(100, 100, 100)},
      // Red at the saturation 150 of the colour under it, (150, 0, 0), moved to
      // its lightness 124.5: (229.5, 79.5, 79.5).
      {kBlendHue, RGB(255, 0, 0), RGB(200, 100, 50), RGB(229, 79, 79)},
      // The middle channel keeps its place between the others: (0, 75, 150) + 63.75.
      {kBlendHue, RGB(0, 100, 200), RGB(200, 100, 50), RGB(63, 138, 213)},
      // White's lightness over red: (433.5, 178.5, 178.5) brought to white.
      {kBlendLuminosity, RGB(255, 255, 255), RGB(255, 0, 0), RGB(255, 255, 255)},
      // Grey 100's lightness over blue: (71.95, 71.95, 326.95) brought under 255
      // about the lightness: 100 - 28.05 * 155 / 226.95 = 80.84.
      {kBlendLuminosity, RGB(100, 100, 100), RGB(0, 0, 255), RGB(80, 80, 255)},
      // Black's lightness over a colour: (-124.5 ...) brought up to black.
      {kBlendLuminosity, RGB(0, 0, 0), RGB(200, 100, 50), RGB(0, 0, 0)},
      {kBlendLuminosity, RGB(10, 200, 30), RGB(90, 90, 90), RGB(124, 124, 124)},  // 3 + 118 + 3.3
  };
  for (const ColourCase& c : cases) {
    EXPECT_EQ(BlendColorReference(c.mode, c.s, c.d), c.expected)
        << BlendModeName(c.mode) << std::hex << " s=" << c.s << " d=" << c.d;
  }
}

// The W3C Compositing and Blending formulas in real numbers, on 0..1.
double W3cChannel(int mode, double s, double d) {
  switch (mode) {
    case kBlendMultiply:
      return s * d;
    case kBlendScreen:
      return s + d - s * d;
    case kBlendOverlay:
      return W3cChannel(kBlendHardLight, d, s);
    case kBlendDarken:
      return std::min(s, d);
    case kBlendLighten:
      return std::max(s, d);
    case kBlendColorDodge:
      return d == 0 ? 0 : s == 1 ? 1 : std::min(1.0, d / (1 - s));
    case kBlendColorBurn:
      return d == 1 ? 1 : s == 0 ? 0 : 1 - std::min(1.0, (1 - d) / s);
    case kBlendHardLight:
      return s <= 0.5 ? d * 2 * s : W3cChannel(kBlendScreen, 2 * s - 1, d);
    case kBlendSoftLight: {
      if (s <= 0.5) return d - (1 - 2 * s) * d * (1 - d);
      const double e = d <= 0.25 ? ((16 * d - 12) * d + 4) * d : std::sqrt(d);
      return d + (2 * s - 1) * (e - d);
    }
    case kBlendNegatif:
      return std::abs(s - d);
    case kBlendAdd:
      return std::min(1.0, s + d);
    default:
      return s;
  }
}

struct Rgbd {
  double c[3];
};
double W3cLum(const Rgbd& p) { return 0.3 * p.c[0] + 0.59 * p.c[1] + 0.11 * p.c[2]; }
Rgbd W3cSetLum(Rgbd p, double l) {
  const double delta = l - W3cLum(p);
  for (double& c : p.c) c += delta;
  const double lum = W3cLum(p);
  const double n = std::min({p.c[0], p.c[1], p.c[2]}), x = std::max({p.c[0], p.c[1], p.c[2]});
  if (n < 0) {
    for (double& c : p.c) c = lum + (c - lum) * lum / (lum - n);
  }
  if (x > 1) {
    for (double& c : p.c) c = lum + (c - lum) * (1 - lum) / (x - lum);
  }
  return p;
}
double W3cSat(const Rgbd& p) { return std::max({p.c[0], p.c[1], p.c[2]}) - std::min({p.c[0], p.c[1], p.c[2]}); }
Rgbd W3cSetSat(Rgbd p, double t) {
  int order[3] = {0, 1, 2};
  std::sort(order, order + 3, [&p](int a, int b) { return p.c[a] < p.c[b]; });
  double &lo = p.c[order[0]], &mid = p.c[order[1]], &hi = p.c[order[2]];
  if (hi > lo) {
    mid = (mid - lo) * t / (hi - lo);
    hi = t;
  } else {
    mid = hi = 0;
  }
  lo = 0;
  return p;
}
Rgbd W3cColour(int mode, Color s, Color d) {
  const Rgbd cs{{Red(s) / 255.0, Green(s) / 255.0, Blue(s) / 255.0}};
  const Rgbd cb{{Red(d) / 255.0, Green(d) / 255.0, Blue(d) / 255.0}};
  switch (mode) {
    case kBlendHue:
      return W3cSetLum(W3cSetSat(cs, W3cSat(cb)), W3cLum(cb));
    case kBlendSaturation:
      return W3cSetLum(W3cSetSat(cb, W3cSat(cs)), W3cLum(cb));
    case kBlendColor:
      return W3cSetLum(cs, W3cLum(cb));
    default:
      return W3cSetLum(cb, W3cLum(cs));
  }
}

// Within one level of the formula in real numbers.
bool WithinALevel(std::uint32_t level, double real) { return std::abs(level - real * 255) <= 1 + 1e-9; }

TEST(BlendModeTest, SeparableModesStayWithinALevelOfTheRealFormula) {
  // Every mode of the W3C list that goes channel by channel, every (s, d).
  for (int mode : {kBlendMultiply, kBlendScreen, kBlendOverlay, kBlendDarken, kBlendLighten, kBlendColorDodge,
                   kBlendColorBurn, kBlendHardLight, kBlendSoftLight, kBlendNegatif, kBlendAdd}) {
    for (std::uint32_t s = 0; s < 256; ++s) {
      for (std::uint32_t d = 0; d < 256; ++d) {
        const std::uint32_t b = BlendChannel(mode, s, d);
        ASSERT_TRUE(WithinALevel(b, W3cChannel(mode, s / 255.0, d / 255.0)))
            << BlendModeName(mode) << " s=" << s << " d=" << d << " gives " << b << ", not "
            << W3cChannel(mode, s / 255.0, d / 255.0) * 255;
      }
    }
  }
}

TEST(BlendModeTest, HueAndLuminosityStayWithinALevelOfTheRealFormula) {
  // The extremes, the greys and the primaries against each other, then many
  // colours at random.
  std::vector<Color> colours = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(1, 1, 1), RGB(254, 254, 254)};
  for (std::uint32_t a : {0u, 1u, 127u, 128u, 254u, 255u}) {
    for (std::uint32_t b : {0u, 128u, 255u}) colours.insert(colours.end(), {RGB(a, b, 0), RGB(0, a, b), RGB(b, 0, a)});
  }
  std::mt19937 rng(17);
  for (int i = 0; i < 400; ++i) colours.push_back(rng() & 0xFFFFFFu);
  for (int mode : {kBlendHue, kBlendLuminosity}) {
    for (Color s : colours) {
      for (Color d : colours) {
        const Color b = BlendColorReference(mode, s, d);
        const Rgbd real = W3cColour(mode, s, d);
        ASSERT_TRUE(WithinALevel(Red(b), real.c[0]) && WithinALevel(Green(b), real.c[1]) &&
                    WithinALevel(Blue(b), real.c[2]))
            << BlendModeName(mode) << std::hex << " s=" << s << " d=" << d << " gives " << b << std::dec << ", not "
            << real.c[0] * 255 << " " << real.c[1] * 255 << " " << real.c[2] * 255;
      }
    }
  }
}

TEST(BlendModeTest, CompositeLaysTheBlendedColourByTheEffectiveAlpha) {
  // Multiply, black at alpha 128 over mid grey: B = 0, floor(128 * 127 / 255) = 63.
  EXPECT_EQ(ComposePixelModeReference(RGBA(0, 0, 0, 128), RGB(128, 128, 128) | 0xFF000000u, 255, kBlendMultiply),
            RGB(63, 63, 63) | 0xFF000000u);
  // Screen at opacity 128 of an opaque 100 over 100: B = 161, a = 128.
  EXPECT_EQ(ComposePixelModeReference(RGBA(100, 100, 100, 255), RGB(100, 100, 100), 128, kBlendScreen),
            RGB(130, 130, 130));
  // A transparent pixel leaves the canvas in every blend mode (the operators weigh both alphas).
  for (int mode = 0; mode < kBlendModeCount; ++mode) {
    if (IsCompositeOperator(mode)) continue;
    EXPECT_EQ(ComposePixelModeReference(RGBA(9, 200, 31, 0), RGB(1, 2, 3), 255, mode), RGB(1, 2, 3));
  }
}

TEST(BlendModeTest, FastRowsEqualTheFormulaForEveryChannelPair) {
  // For every mode: every (s, d) pair on each channel, at several alphas and
  // opacities, out of place and in place.
  std::vector<Color> layer(65536), under(65536), expected(65536), out(65536);
  for (int mode = 0; mode < kBlendModeCount; ++mode) {
    for (std::uint32_t alpha : {0u, 1u, 128u, 254u, 255u}) {
      for (std::uint32_t k : {255u, 200u, 3u}) {
        for (std::uint32_t i = 0; i < 65536; ++i) {
          const std::uint32_t s = i >> 8, d = i & 255;
          layer[i] = RGBA(s, 255 - s, (s * 7) & 255, alpha);
          under[i] = RGBA(d, (d * 13) & 255, 255 - d, 255);
        }
        ComposeRowModeReference(layer.data(), under.data(), expected.data(), 65536, k, mode);
        ComposeRowMode(layer.data(), under.data(), out.data(), 65536, k, mode);
        ASSERT_EQ(out, expected) << BlendModeName(mode) << " alpha=" << alpha << " k=" << k;
        ComposeRowMode(layer.data(), under.data(), under.data(), 65536, k, mode);
        ASSERT_EQ(under, expected) << BlendModeName(mode) << " in place";
      }
    }
  }
}

TEST(BlendModeTest, FastRowsAtEveryLengthAndOffset) {
  std::mt19937 rng(5);
  std::vector<Color> layer(700), under(700);
  for (std::size_t i = 0; i < layer.size(); ++i) {
    const std::uint32_t kind = (i / 7) % 3;
    const std::uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : rng() & 255;
    layer[i] = (rng() & 0xFFFFFFu) | (alpha << 24);
    under[i] = (rng() & 0xFFFFFFu) | 0xFF000000u;
  }
  for (int mode = 0; mode < kBlendModeCount; ++mode) {
    for (int start : {0, 3}) {
      for (int n : {0, 1, 7, 255, 256, 257, 513, 690}) {
        std::vector<Color> expected(n), out(n);
        ComposeRowModeReference(layer.data() + start, under.data() + start, expected.data(), n, 255, mode);
        ComposeRowMode(layer.data() + start, under.data() + start, out.data(), n, 255, mode);
        ASSERT_EQ(out, expected) << BlendModeName(mode) << " n=" << n;
      }
    }
  }
}

TEST(BlendModeTest, ExportBlendEqualsItsReference) {
  // Random layers over random pictures of every alpha, each mode.
  std::mt19937 rng(11);
  const auto alpha = [&rng] {
    const std::uint32_t r = rng() % 4;
    return r == 0 ? 0u : r == 1 ? 255u : rng() & 255;
  };
  for (int mode = 0; mode < kBlendModeCount; ++mode) {
    Image layer, picture;
    ASSERT_TRUE(MakeImage(layer, 300, 7, 32));
    ASSERT_TRUE(MakeImage(picture, 300, 7, 32));
    for (Color& c : layer.pixels) c = (rng() & 0xFFFFFFu) | (alpha() << 24);
    for (Color& c : picture.pixels) c = (rng() & 0xFFFFFFu) | (alpha() << 24);
    for (int k : {255, 128, 1}) {
      Image expected = picture, fast = picture;
      BlendLayerOverPictureReference(expected, layer, mode, k);
      BlendLayerOverPicture(fast, layer, mode, k);
      ASSERT_EQ(fast.pixels, expected.pixels) << BlendModeName(mode) << " k=" << k;
    }
  }
}

TEST(BlendModeTest, ExportOverOpaqueGivesTheCanvasResultAndOverNothingTheLayer) {
  // Over an opaque picture pixel the export gives what the canvas shows; over a
  // transparent one the layer's own pixel.
  for (int mode = 0; mode < kBlendModeCount; ++mode) {
    const Color s = RGBA(200, 40, 120, 180), d = RGBA(90, 250, 30, 255);
    Image layer, picture;
    ASSERT_TRUE(MakeImage(layer, 2, 1, 32));
    ASSERT_TRUE(MakeImage(picture, 2, 1, 32));
    layer.pixels = {s, s};
    picture.pixels = {d, RGBA(5, 6, 7, 0)};
    BlendLayerOverPicture(picture, layer, mode);
    EXPECT_EQ(picture.pixels[0], ComposePixelModeReference(s, d, 255, mode)) << BlendModeName(mode);
    // (An operator weighs the layer by the picture's alpha: see CompositeOperatorPixel.)
    if (!IsCompositeOperator(mode)) {
      EXPECT_EQ(picture.pixels[1], s) << BlendModeName(mode);
    }
  }
}

TEST(BlendModeTest, NamesAndCompositeOpsBothWays) {
  const char* names[] = {"Normal",
                         "Multiply",
                         "Color Burn",
                         "Screen",
                         "Add",
                         "Linear Light",
                         "Vivid Light",
                         "Overlay",
                         "Negatif",
                         "Saturation",
                         "Color",
                         "Darken",
                         "Lighten",
                         "Color Dodge",
                         "Hard Light",
                         "Soft Light",
                         "Hue",
                         "Luminosity",
                         "Source In",
                         "Source Out",
                         "Source Atop",
                         "Destination Over",
                         "Destination In",
                         "Destination Out",
                         "Destination Atop",
                         "Xor",
                         "Clear",
                         "Source",
                         "Destination"};
  static_assert(std::size(names) == kBlendModeCount);
  for (int mode = 0; mode < kBlendModeCount; ++mode) {
    EXPECT_STREQ(BlendModeName(mode), names[mode]);
    EXPECT_EQ(BlendModeFromCompositeOp(BlendModeCompositeOp(mode)), mode);
  }
  EXPECT_STREQ(BlendModeCompositeOp(kBlendNormal), "svg:src-over");
  EXPECT_STREQ(BlendModeCompositeOp(kBlendMultiply), "svg:multiply");
  EXPECT_STREQ(BlendModeCompositeOp(kBlendAdd), "svg:plus");
  EXPECT_STREQ(BlendModeCompositeOp(kBlendNegatif), "svg:difference");
  const std::pair<int, const char*> added[] = {
      {kBlendDarken, "svg:darken"},         {kBlendLighten, "svg:lighten"},      {kBlendColorDodge, "svg:color-dodge"},
      {kBlendHardLight, "svg:hard-light"},  {kBlendSoftLight, "svg:soft-light"}, {kBlendHue, "svg:hue"},
      {kBlendLuminosity, "svg:luminosity"}, {kBlendColorBurn, "svg:color-burn"}, {kBlendSaturation, "svg:saturation"},
      {kBlendColor, "svg:color"},           {kBlendScreen, "svg:screen"},        {kBlendOverlay, "svg:overlay"},
  };
  for (const auto& [mode, op] : added) {
    EXPECT_STREQ(BlendModeCompositeOp(mode), op);
    EXPECT_EQ(BlendModeFromCompositeOp(op), mode) << op;
  }
  // Linear Light as other programs name it, and the other spellings it is read under.
  EXPECT_STREQ(BlendModeCompositeOp(kBlendLinearLight), "krita:linear light");
  for (const char* op : {"krita:linear light", "krita:linear_light", "svg:linear-light"}) {
    EXPECT_EQ(BlendModeFromCompositeOp(op), kBlendLinearLight) << op;
  }
  for (const char* other : {"krita:grain_merge", "svg:src-ou", "svg:Darken", "svg:darken "}) {
    EXPECT_EQ(BlendModeFromCompositeOp(other), kBlendNormal) << other;  // not one of ours
    EXPECT_FALSE(IsBlendModeCompositeOp(other)) << other;
  }
  EXPECT_EQ(BlendModeFromCompositeOp(""), kBlendNormal);
  // A stored number outside the menu is Normal.
  EXPECT_STREQ(BlendModeName(-3), "Normal");
  EXPECT_STREQ(BlendModeName(kBlendModeCount), "Normal");
}

}  // namespace
}  // namespace colvaro::testing
