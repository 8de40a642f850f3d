// The compositing operators: their integer pixel against the formula in real
// numbers over every pair of alphas, and the canvas of stacks using each one
// against the reference, after full redraws and after dabs on the layers
// under, at and over the operator's.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "document/blend_modes.h"
#include "document/blend_modes_reference.h"
#include "document/layer_tree.h"
#include "document_fixture.h"

namespace colvaro::testing {
namespace {

constexpr int kOperators[] = {kBlendSrcIn,   kBlendSrcOut, kBlendSrcAtop, kBlendDstOver, kBlendDstIn, kBlendDstOut,
                              kBlendDstAtop, kBlendXor,    kBlendClear,   kBlendSrc,     kBlendDst};

// Fa and Fb of the operator in real numbers, from the alphas in 0..1.
void RealFactors(int mode, double a, double b, double& fa, double& fb) {
  switch (mode) {
    case kBlendSrcIn:
      fa = b, fb = 0;
      break;
    case kBlendSrcOut:
      fa = 1 - b, fb = 0;
      break;
    case kBlendSrcAtop:
      fa = b, fb = 1 - a;
      break;
    case kBlendDstOver:
      fa = 1 - b, fb = 1;
      break;
    case kBlendDstIn:
      fa = 0, fb = a;
      break;
    case kBlendDstOut:
      fa = 0, fb = 1 - a;
      break;
    case kBlendDstAtop:
      fa = 1 - b, fb = a;
      break;
    case kBlendXor:
      fa = 1 - b, fb = 1 - a;
      break;
    case kBlendClear:
      fa = 0, fb = 0;
      break;
    case kBlendSrc:
      fa = 1, fb = 0;
      break;
    default:
      fa = 0, fb = 1;
      break;
  }
}

TEST(CompositeOperatorTest, EveryAlphaPairStaysWithinALevelOfTheRealFormula) {
  const std::pair<Color, Color> colours[] = {{RGB(0, 0, 0), RGB(255, 255, 255)},
                                             {RGB(255, 255, 255), RGB(0, 0, 0)},
                                             {RGB(200, 40, 120), RGB(90, 250, 30)},
                                             {RGB(1, 254, 128), RGB(127, 3, 250)},
                                             {RGB(77, 77, 77), RGB(77, 77, 77)}};
  for (int mode : kOperators) {
    for (const auto& [s, d] : colours) {
      for (std::uint32_t a = 0; a < 256; ++a) {
        for (std::uint32_t b = 0; b < 256; ++b) {
          const Color out = CompositeOperatorPixel(mode, s, a, (d & 0xFFFFFFu) | (b << 24));
          double fa = 0, fb = 0;
          RealFactors(mode, a / 255.0, b / 255.0, fa, fb);
          const double wa = a / 255.0 * fa, wb = b / 255.0 * fb;
          ASSERT_LE(std::abs(Alpha(out) - (wa + wb) * 255), 1.0) << BlendModeName(mode) << " a=" << a << " b=" << b;
          if (Alpha(out) == 0) {
            ASSERT_EQ(out, 0u) << BlendModeName(mode);
            continue;
          }
          const auto real = [&](std::uint32_t cs, std::uint32_t cd) { return (wa * cs + wb * cd) / (wa + wb); };
          ASSERT_LE(std::abs(Red(out) - real(Red(s), Red(d))), 1.0) << BlendModeName(mode) << " a=" << a << " b=" << b;
          ASSERT_LE(std::abs(Green(out) - real(Green(s), Green(d))), 1.0) << BlendModeName(mode);
          ASSERT_LE(std::abs(Blue(out) - real(Blue(s), Blue(d))), 1.0) << BlendModeName(mode);
        }
      }
    }
  }
}

TEST(CompositeOperatorTest, ChosenPixels) {
  const Color s = RGBA(200, 40, 120, 255), d = RGBA(90, 250, 30, 255), half = RGBA(10, 20, 30, 128);
  const struct {
    int mode;
    Color layer;
    std::uint32_t a;
    Color under;
    Color expected;
  } cases[] = {
      {kBlendSrcIn, s, 255, d, s},                                  // opaque over opaque: the layer
      {kBlendSrcIn, s, 255, half, (s & 0xFFFFFFu) | 128u << 24},    // the picture's alpha
      {kBlendSrcIn, s, 0, d, 0},                                    // nothing of the layer: cleared
      {kBlendSrcOut, s, 255, d, 0},                                 // where the picture is opaque: nothing
      {kBlendSrcOut, s, 255, 0, s},                                 // where it is empty: the layer
      {kBlendSrcAtop, s, 255, half, (s & 0xFFFFFFu) | 128u << 24},  // the picture's alpha, the layer's colour
      {kBlendDstOver, s, 255, d, d},                                // behind an opaque picture: unseen
      {kBlendDstOver, s, 255, 0, s},                                // behind nothing: the layer
      {kBlendDstIn, s, 255, d, d},                                  // kept under paint
      {kBlendDstIn, s, 0, d, 0},                                    // cleared where the layer is empty
      {kBlendDstIn, s, 128, d, (d & 0xFFFFFFu) | 128u << 24},
      {kBlendDstOut, s, 255, d, 0},  // cut out under paint
      {kBlendDstOut, s, 0, d, d},
      {kBlendDstAtop, s, 255, 0, s},  // the layer where the picture is empty
      {kBlendDstAtop, s, 255, d, d},
      {kBlendDstAtop, s, 0, d, 0},
      {kBlendXor, s, 255, d, 0},  // both opaque: nothing
      {kBlendXor, s, 255, 0, s},
      {kBlendXor, s, 0, d, d},
      {kBlendClear, s, 255, d, 0},
      {kBlendSrc, half, 128, d, half},  // the layer as it is
      {kBlendSrc, s, 0, d, 0},
      {kBlendDst, s, 255, half, half},
      // Weighed means: Xor of two half-covered pixels, each weight 128 * 127.
      {kBlendXor, RGBA(200, 0, 0, 0), 128, RGBA(0, 100, 0, 128), RGBA(100, 50, 0, 127)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CompositeOperatorPixel(c.mode, c.layer, c.a, c.under), c.expected)
        << BlendModeName(c.mode) << std::hex << " layer=" << c.layer << " a=" << c.a << " under=" << c.under;
  }
}

// Three plain layers 96 x 64 (tiles of their own: empty, opaque and
// translucent ones), the middle one in the operator.
class OperatorCanvasTest : public DocumentTest {
 protected:
  static constexpr int kWidth = 96;
  static constexpr int kHeight = 64;

  void SetUp() override {
    DocumentTest::SetUp();
    CurrentDocument().width = kWidth;
    CurrentDocument().height = kHeight;
    ResetCanvasSurface(kWidth, kHeight);
    rng.seed(404);
  }
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
  Color RandomPixel() {
    const int pick = Uniform(0, 3);
    const std::uint32_t alpha = pick == 0 ? 0u : pick == 1 ? 255u : static_cast<std::uint32_t>(Uniform(0, 255));
    return (static_cast<Color>(rng()) & 0xFFFFFFu) | alpha << 24;
  }
  void Paint(Image& image, const Rect& r, bool noise, Color flat) {
    const Rect area = Intersect(r, image.Bounds());
    for (int y = area.y; y < area.y + area.h; ++y)
      for (int x = area.x; x < area.x + area.w; ++x) image.Row(y)[x] = noise ? RandomPixel() : flat;
  }
  Layer Plain(LayerId id, int mode) {
    Layer layer;
    layer.id = id;
    layer.name = "Layer" + std::to_string(id);
    layer.blendMode = static_cast<std::int8_t>(mode);
    EXPECT_TRUE(MakeImage(layer.pixels, kWidth, kHeight, 32));
    std::fill(layer.pixels.pixels.begin(), layer.pixels.pixels.end(), 0u);
    return layer;
  }
  void UseStack(int mode) {
    Layer bottom = Plain(1, kBlendNormal), middle = Plain(2, mode), top = Plain(3, kBlendNormal);
    Paint(bottom.pixels, {0, 0, 80, 64}, false, RGBA(30, 90, 200, 255));  // opaque tiles
    Paint(bottom.pixels, {8, 8, 60, 40}, true, 0);
    Paint(middle.pixels, {32, 16, 40, 32}, false, RGBA(250, 120, 0, 255));  // the rest of it empty
    Paint(middle.pixels, {40, 0, 24, 16}, true, 0);
    Paint(middle.pixels, {72, 40, 24, 24}, false, RGBA(0, 200, 100, 90));
    Paint(top.pixels, {0, 48, 48, 16}, false, RGBA(255, 255, 255, 255));  // an opaque Normal run over it
    Paint(top.pixels, {56, 4, 30, 30}, true, 0);
    CurrentDocument().layers = {std::move(bottom), std::move(middle), std::move(top)};
    ASSERT_FALSE(StackHasStructure(CurrentDocument().layers));
  }
  std::mt19937 rng;
};

TEST_F(OperatorCanvasTest, EachOperatorEqualsTheReferenceAfterRedrawsAndDabs) {
  for (int mode : kOperators) {
    for (LayerId active : {1, 2, 3}) {
      SCOPED_TRACE(std::string(BlendModeName(mode)) + ", active " + std::to_string(active));
      UseStack(mode);
      Document& doc = CurrentDocument();
      doc.activeLayer = active;
      MarkCanvasAll();
      RedrawCanvas();
      ASSERT_NO_FATAL_FAILURE(ExpectCanvasIsReference());
      for (int dab = 0; dab < 12; ++dab) {
        SCOPED_TRACE("dab " + std::to_string(dab));
        // Mostly the active layer, now and then another one (its tiles, its chains).
        Layer& target = doc.layers[dab % 4 == 3 ? static_cast<std::size_t>(Uniform(0, 2)) : active - 1u];
        const Rect r{Uniform(-8, kWidth), Uniform(-8, kHeight), Uniform(1, 40), Uniform(1, 30)};
        Paint(target.pixels, r, Uniform(0, 1) == 1, RandomPixel());
        MarkCanvasDirty(r, target.id);
        Color sample = 0;
        const int x = Uniform(0, kWidth - 1), y = Uniform(0, kHeight - 1);
        ASSERT_TRUE(CanvasPixel(x, y, sample));
        RedrawCanvas();
        Image overWhite;
        ComposeOverWhiteReference(overWhite);
        ASSERT_EQ(sample, overWhite.At(x, y)) << "the sample at " << x << "," << y;
        ASSERT_NO_FATAL_FAILURE(ExpectCanvasIsReference());
      }
      // The operator's layer at another opacity, then hidden: the stack changes.
      doc.layers[1].opacity = 140;
      RedrawCanvas();
      ASSERT_NO_FATAL_FAILURE(ExpectCanvasIsReference());
    }
  }
}

}  // namespace
}  // namespace colvaro::testing
