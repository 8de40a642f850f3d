// The layers above the active one kept as tile chains: the one-pass stack
// kernel against rows laid one by one, the chains of hand-made tiles against
// their layers composed one after another, and a canvas of 100 layers of
// every kind against the reference composite.
#include "document/tile_chain.h"

#include <random>
#include <vector>

#include "document/blend_modes.h"
#include "document/compose_row.h"
#include "document/compose_row_reference.h"
#include "document/workspace.h"
#include "document_fixture.h"
#include "support/layer_places.h"

namespace colvaro::testing {
namespace {

std::uint32_t RandomAlpha(std::mt19937& rng) {
  switch (rng() % 4) {
    case 0:
      return 0;
    case 1:
      return 255;
    default:
      return rng() & 255;
  }
}

Color RandomPixel(std::mt19937& rng) { return (static_cast<Color>(rng()) & 0xFFFFFFu) | (RandomAlpha(rng) << 24); }

TEST(ComposeStackTest, EveryKernelEqualsThePlanesLaidOneByOne) {
  std::mt19937 rng(11);
  for (ComposeKernel kernel : {ComposeKernel::kScalar, ComposeKernel::kSse2, ComposeKernel::kAvx2}) {
    for (int depth = 0; depth <= 6; ++depth) {
      for (int n = 0; n <= 40; n += 1 + n / 8) {
        for (int start : {0, 3}) {
          const int rows = 3, planeStride = 48, rowStride = depth * planeStride + 5, outStride = 50;
          std::vector<Color> planes(static_cast<std::size_t>(rows) * rowStride + 64);
          for (Color& p : planes) p = RandomPixel(rng);
          std::vector<Color> out(static_cast<std::size_t>(rows) * outStride);
          for (Color& p : out) p = (static_cast<Color>(rng()) & 0xFFFFFFu) | 0xFF000000u;
          std::vector<Color> expected = out;
          for (int r = 0; r < rows; ++r) {
            Color* e = expected.data() + r * outStride + start;
            for (int p = 0; p < depth; ++p) {
              ComposeRowReference(planes.data() + r * rowStride + p * planeStride + start, e, e, n, 255);
            }
          }
          ComposeStackWith(kernel, planes.data() + start, planeStride, rowStride, depth, out.data() + start, outStride,
                           n, rows);
          ASSERT_EQ(out, expected) << ComposeKernelName(kernel) << " depth " << depth << " n " << n << " start "
                                   << start;
        }
      }
    }
  }
}

// A layer of a hand-made tile: every pixel of one kind.
enum class Fill { kEmpty, kOpaque, kTranslucent, kNoise };

struct LayerCase {
  Fill fill;
  int mode = kBlendNormal;
  std::uint32_t opacity = 255;
};

// The tile's layers composed one by one over `under` (tile-sized rows of kSummaryTile).
void ComposeOneByOne(const std::vector<Image>& images, const std::vector<LayerCase>& layers, const Rect& tile,
                     std::vector<Color>& under) {
  for (std::size_t i = 0; i < layers.size(); ++i) {
    for (int r = 0; r < tile.h; ++r) {
      Color* row = under.data() + r * kSummaryTile;
      ComposeRowMode(images[i].Row(tile.y + r) + tile.x, row, row, tile.w, layers[i].opacity, layers[i].mode);
    }
  }
}

TEST(TileChainTest, ChainsOfHandMadeTilesEqualTheirLayersOneByOne) {
  const struct {
    const char* what;
    std::vector<LayerCase> layers;
    bool chain;  // can be put as a chain
    int depth;
    bool hides;
  } cases[] = {
      {"no layer", {}, true, 0, false},
      {"empty layers", {{Fill::kEmpty}, {Fill::kEmpty, kBlendMultiply}}, true, 0, false},
      {"one translucent", {{Fill::kTranslucent}}, true, 1, false},
      {"two translucent", {{Fill::kTranslucent}, {Fill::kTranslucent, kBlendNormal, 120}}, true, 2, false},
      {"opaque hides what is under it",
       {{Fill::kTranslucent}, {Fill::kOpaque}, {Fill::kTranslucent}, {Fill::kTranslucent, kBlendScreen}},
       true,
       1,
       true},
      {"opaque at a lower opacity does not hide", {{Fill::kOpaque, kBlendNormal, 254}}, true, 1, false},
      {"another mode over opaque",
       {{Fill::kOpaque}, {Fill::kNoise, kBlendColor}, {Fill::kNoise, kBlendOverlay, 77}},
       true,
       1,
       true},
      {"another mode over translucent", {{Fill::kTranslucent}, {Fill::kTranslucent, kBlendMultiply}}, false, 0, false},
      {"another mode alone", {{Fill::kNoise, kBlendSaturation}}, false, 0, false},
      {"noise", {{Fill::kNoise}, {Fill::kNoise, kBlendNormal, 200}, {Fill::kNoise}}, true, 3, false},
      {"deeper than the chains go", std::vector<LayerCase>(kMaxChainDepth + 1, {Fill::kTranslucent}), false, 0, false},
      {"as deep as they go", std::vector<LayerCase>(kMaxChainDepth, {Fill::kTranslucent}), true, kMaxChainDepth, false},
  };
  std::mt19937 rng(5);
  // A whole tile, and a ragged one at the corner of a smaller image.
  for (const Rect& tile : {Rect{16, 32, 16, 16}, Rect{48, 48, 7, 3}}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.what << " in " << tile.w << "x" << tile.h);
      std::vector<Image> images(c.layers.size());
      std::vector<ChainLayer> chainLayers;
      for (std::size_t i = 0; i < c.layers.size(); ++i) {
        ASSERT_TRUE(MakeImage(images[i], tile.x + tile.w, tile.y + tile.h, 32));
        for (Color& p : images[i].pixels) {
          const Color colour = static_cast<Color>(rng()) & 0xFFFFFFu;
          switch (c.layers[i].fill) {
            case Fill::kEmpty:
              p = colour;
              break;
            case Fill::kOpaque:
              p = colour | 0xFF000000u;
              break;
            case Fill::kTranslucent:
              p = colour | ((1 + rng() % 254) << 24);
              break;
            case Fill::kNoise:
              p = RandomPixel(rng);
              break;
          }
        }
        chainLayers.push_back(
            {images[i].pixels.data(), images[i].width, images[i].height, c.layers[i].opacity, c.layers[i].mode});
      }
      TileChain chain;
      ASSERT_EQ(BuildTileChain(chainLayers, tile, chain), c.chain);
      if (!c.chain) continue;
      EXPECT_EQ(chain.depth, c.depth);
      EXPECT_EQ(chain.hides, c.hides);
      for (int round = 0; round < 4; ++round) {
        std::vector<Color> under(kSummaryTile * kSummaryTile);
        for (Color& p : under) p = (static_cast<Color>(rng()) & 0xFFFFFFu) | 0xFF000000u;
        std::vector<Color> expected = under;
        ComposeOneByOne(images, c.layers, tile, expected);
        if (chain.depth > 0) {
          ComposeStack(chain.Row(0), chain.PlaneStride(), chain.RowStride(), chain.depth, under.data(), kSummaryTile,
                       tile.w, tile.h);
        }
        for (int r = 0; r < tile.h; ++r) {
          for (int x = 0; x < tile.w; ++x) {
            ASSERT_EQ(under[r * kSummaryTile + x], expected[r * kSummaryTile + x]) << x << "," << r;
          }
        }
      }
    }
  }
}

// A canvas of 100 layers the way a painting has them: strokes of soft discs,
// empty layers, opaque and translucent ones over the whole canvas, blocks,
// noise; some in other modes, at lower opacities, hidden, of another size.
class ManyLayersTest : public DocumentTest {
 protected:
  static constexpr int kWidth = 150, kHeight = 100, kLayers = 100;

  void SetUp() override {
    DocumentTest::SetUp();
    CurrentDocument().width = kWidth;
    CurrentDocument().height = kHeight;
    ResetCanvasSurface(kWidth, kHeight);
    for (int i = 0; i < kLayers; ++i) AddLayer();
    for (int i = 0; i < kLayers; ++i) PaintLayer(i);
  }

  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
  LayerId ImageOf(int i) { return CurrentDocument().layers[static_cast<std::size_t>(i)].id; }

  // A soft disc; its core has the alpha `strength`.
  void Disc(Image& image, int cx, int cy, int r, Color colour, int strength = 255) {
    for (int y = std::max(0, cy - r); y < std::min(image.height, cy + r); ++y) {
      for (int x = std::max(0, cx - r); x < std::min(image.width, cx + r); ++x) {
        const int d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        if (d2 >= r * r) continue;
        const int a = std::min(strength, 2 * 255 * (r * r - d2) / (r * r));
        image.Row(y)[x] = (colour & 0xFFFFFFu) | (static_cast<Color>(a) << 24);
      }
    }
  }

  void PaintLayer(int i) {
    Layer& layer = CurrentDocument().layers[static_cast<std::size_t>(i)];
    if (Uniform(0, 9) == 0) {
      ASSERT_TRUE(MakeImage(layer.pixels, Uniform(20, 200), Uniform(20, 130), 32));
      std::fill(layer.pixels.pixels.begin(), layer.pixels.pixels.end(), 0);
    }
    Image& image = layer.pixels;
    const Color colour = static_cast<Color>(rng()) & 0xFFFFFFu;
    const int kind = Uniform(0, 19);
    // (Opaque all over only at the bottom, or nothing under it would show.)
    switch (kind < 3 && (kind != 1 || i == 0) ? kind : kind < 6 ? 3 : 4) {
      case 0:  // empty
        break;
      case 1:  // opaque all over
        for (Color& p : image.pixels) p = colour | 0xFF000000u;
        break;
      case 2:  // translucent all over
        for (Color& p : image.pixels) p = colour | (static_cast<Color>(Uniform(1, 254)) << 24);
        break;
      case 3:  // a block of opaque paint with noise around it
        FillLayer(501 + i, {Uniform(0, 140), Uniform(0, 90), Uniform(4, 24), Uniform(4, 24)}, colour | 0xFF000000u);
        for (int j = 0; j < 300; ++j) image.pixels[rng() % image.pixels.size()] = RandomPixel(rng);
        break;
      default:  // strokes, most with translucent cores
        for (int stroke = Uniform(1, 2), strength = Uniform(0, 5) == 0 ? 255 : Uniform(40, 230); stroke > 0; --stroke) {
          int x = Uniform(0, kWidth), y = Uniform(0, kHeight);
          const int r = Uniform(3, 10);
          for (int dab = Uniform(2, 8); dab > 0; --dab, x += Uniform(-r, r), y += Uniform(-r, r)) {
            Disc(image, x, y, r, colour, strength);
          }
        }
        break;
    }
    layer.visible = static_cast<std::int8_t>(Uniform(0, 9) > 0);
    layer.opacity = Uniform(0, 4) == 0 ? static_cast<std::uint8_t>(Uniform(0, 254)) : 255;
    // Other modes on layers of strokes alone: where they lie over translucent paint the tiles go layer by layer.
    layer.blendMode = static_cast<std::int8_t>(kind > 10 && Uniform(0, 4) == 0 ? Uniform(1, kBlendModeCount - 1) : 0);
  }

  // A dab on the active layer: soft or flat, small or large, with the colour
  // sample a stroke takes before the redraw.
  void Dab() {
    Image* image = ActiveLayerImage();
    if (image == nullptr) return;
    const int r = Uniform(0, 4) == 0 ? Uniform(20, 60) : Uniform(2, 12);
    const int cx = Uniform(-10, kWidth + 10), cy = Uniform(-10, kHeight + 10);
    Disc(*image, cx, cy, r, static_cast<Color>(rng()));
    MarkCanvasDirty({cx - r, cy - r, 2 * r, 2 * r});
    Color sampled = 0;
    const int sx = Uniform(0, kWidth - 1), sy = Uniform(0, kHeight - 1);
    ASSERT_TRUE(CanvasPixel(sx, sy, sampled));
    Image reference;
    ComposeOverWhiteReference(reference);
    ASSERT_EQ(sampled, reference.At(sx, sy)) << "sample at " << sx << "," << sy;
  }

  std::mt19937 rng{20240923};
};

TEST_F(ManyLayersTest, DabsUnderAndAmongTheLayersEqualTheReference) {
  MarkCanvasAll();
  RedrawCanvas();
  ExpectCanvasIsReference();
  const char* names[] = {"dabs", "another active layer", "a layer above changes", "a layer below changes",
                         "the active layer hidden or shown"};
  // The active layer at the bottom, in the middle and near the top, and wherever the steps take it.
  CurrentDocument().activeLayer = (ImageOf(0));
  for (int step = 0; step < 120; ++step) {
    const int op = step < 12 ? 0 : Uniform(0, 8) < 5 ? 0 : Uniform(1, 4);
    SCOPED_TRACE(::testing::Message() << "step " << step << " " << names[op]);
    const int active = [] {
      for (std::size_t i = 0; i < CurrentDocument().layers.size(); ++i) {
        if (CurrentDocument().layers[i].id == CurrentDocument().activeLayer) return static_cast<int>(i);
      }
      return 0;
    }();
    switch (op) {
      case 0:
        for (int j = Uniform(1, 4); j > 0; --j) ASSERT_NO_FATAL_FAILURE(Dab());
        break;
      case 1:
        CurrentDocument().activeLayer = (ImageOf(step % 3 == 0   ? Uniform(0, 5)
                                                 : step % 3 == 1 ? 50
                                                                 : Uniform(0, kLayers - 1)));
        break;
      case 2:
      case 3: {  // a stroke on another layer, marked as that layer's
        const int other = op == 2 ? Uniform(std::min(active + 1, kLayers - 1), kLayers - 1) : Uniform(0, active);
        Image& image = *CurrentDocument().PixelsOf(ImageOf(other));
        const int r = Uniform(3, 25), cx = Uniform(0, kWidth), cy = Uniform(0, kHeight);
        Disc(image, cx, cy, r, Uniform(0, 1) ? static_cast<Color>(rng()) : 0xFF102030u);
        MarkCanvasDirty({cx - r, cy - r, 2 * r, 2 * r}, ImageOf(other));
        break;
      }
      case 4: {
        Layer& layer = CurrentDocument().layers[static_cast<std::size_t>(active)];
        layer.visible = static_cast<std::int8_t>(1 - layer.visible);
        break;
      }
    }
    RedrawCanvas();
    ASSERT_NO_FATAL_FAILURE(ExpectCanvasIsReference());
  }
}

}  // namespace
}  // namespace colvaro::testing
