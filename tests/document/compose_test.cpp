// The fast composite against the formula: the division, the row kernels over
// every input, and RedrawCanvas against ComposeReference on random stacks and
// random sequences of operations.
#include <random>
#include <vector>

#include "document/blend_modes.h"
#include "document/compose_row.h"
#include "document/compose_row_reference.h"
#include "document/layer_blend.h"
#include "document/tile_summary.h"
#include "document/workspace.h"
#include "document_fixture.h"
#include "platform/drawing.h"
#include "support/layer_places.h"
#include "ui/dispatch.h"
#include "ui/layer_panel_view.h"

namespace colvaro::testing {
namespace {

TEST(Div255Test, ExactOverEverySixteenBitValue) {
  for (std::uint32_t x = 0; x <= 65535; ++x) ASSERT_EQ(Div255(x), x / 255) << x;
}

std::vector<ComposeKernel> AvailableKernels() {
  std::vector<ComposeKernel> kernels;
  for (ComposeKernel k : {ComposeKernel::kScalar, ComposeKernel::kSse2, ComposeKernel::kAvx2}) {
    if (ComposeKernelAvailable(k)) kernels.push_back(k);
  }
  return kernels;
}

// Each kernel on rows of 256 pixels, one per layer alpha A, checked against the
// formula, out of place and in place.
void ExpectKernelRowsMatch(ComposeKernel kernel, std::uint32_t k, std::uint32_t s, std::uint32_t d) {
  Color layer[256], under[256], expected[256], out[256];
  for (std::uint32_t a = 0; a < 256; ++a) {
    // Each channel sees another pairing of the two values.
    layer[a] = RGBA(s, 255 - s, s ^ 0x5A, a);
    under[a] = RGBA(d, d ^ 0xA5, 255 - d, 255);
  }
  ComposeRowReference(layer, under, expected, 256, k);
  ComposeRowWith(kernel, layer, under, out, 256, k);
  for (int i = 0; i < 256; ++i) {
    ASSERT_EQ(out[i], expected[i]) << ComposeKernelName(kernel) << " k=" << k << " s=" << s << " d=" << d << " A=" << i;
  }
  ComposeRowWith(kernel, layer, under, under, 256, k);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(under[i], expected[i]) << ComposeKernelName(kernel) << " in place";
}

TEST(ComposeRowTest, EveryKernelMatchesTheFormulaAtFullOpacityForEveryInput) {
  // k = 255: every (S, D, A) for every channel.
  for (ComposeKernel kernel : AvailableKernels()) {
    for (std::uint32_t s = 0; s < 256; ++s) {
      for (std::uint32_t d = 0; d < 256; ++d) ExpectKernelRowsMatch(kernel, 255, s, d);
    }
  }
}

TEST(ComposeRowTest, EveryKernelMatchesTheFormulaAtEveryOpacity) {
  // Every (k, A) pair, with colour values that hit the ends and the middle.
  const std::uint32_t values[] = {0, 1, 2, 63, 127, 128, 129, 200, 253, 254, 255};
  for (ComposeKernel kernel : AvailableKernels()) {
    for (std::uint32_t k = 1; k < 256; ++k) {
      for (std::uint32_t s : values) {
        for (std::uint32_t d : values) ExpectKernelRowsMatch(kernel, k, s, d);
      }
    }
  }
}

TEST(ComposeRowTest, MixedRunsLengthsAndOffsets) {
  // Runs of transparent, opaque and partial pixels that do and do not fill a
  // vector, at every length and start.
  std::mt19937 rng(7);
  std::vector<Color> layer(300), under(300);
  for (std::size_t i = 0; i < layer.size(); ++i) {
    const std::uint32_t kind = (i / 5) % 4;
    const std::uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : rng() & 255;
    layer[i] = (rng() & 0xFFFFFFu) | (alpha << 24);
    under[i] = (rng() & 0xFFFFFFu) | 0xFF000000u;
  }
  for (ComposeKernel kernel : AvailableKernels()) {
    for (std::uint32_t k : {255u, 254u, 128u, 1u}) {
      for (int start = 0; start < 9; ++start) {
        for (int n = 0; n <= 40; ++n) {
          std::vector<Color> expected(n), out(n, 0x12345678u);
          ComposeRowReference(layer.data() + start, under.data() + start, expected.data(), n, k);
          ComposeRowWith(kernel, layer.data() + start, under.data() + start, out.data(), n, k);
          ASSERT_EQ(out, expected) << ComposeKernelName(kernel) << " k=" << k << " start=" << start << " n=" << n;
        }
      }
    }
  }
}

// Random stacks and operations on a small document.
class RandomCompositeTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    rng.seed(20240611);
  }

  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

  // A random alpha: often 0 or 255 (the skipped and copied runs), else any.
  std::uint32_t RandomAlpha() {
    switch (Uniform(0, 3)) {
      case 0:
        return 0;
      case 1:
        return 255;
      default:
        return static_cast<std::uint32_t>(Uniform(0, 255));
    }
  }

  Rect RandomRect() {
    const int w = CurrentDocument().width, h = CurrentDocument().height;
    return {Uniform(-10, w), Uniform(-10, h), Uniform(0, w + 10), Uniform(0, h + 10)};
  }

  // Paints a rectangle of the image: one flat colour or noise.
  void PaintRect(Image* image, const Rect& r) {
    if (image == nullptr) return;
    const Rect area = Intersect(r, image->Bounds());
    const bool noise = Uniform(0, 1) == 1;
    const Color flat = (static_cast<Color>(rng()) & 0xFFFFFFu) | (RandomAlpha() << 24);
    for (int y = area.y; y < area.y + area.h; ++y) {
      for (int x = area.x; x < area.x + area.w; ++x) {
        image->Row(y)[x] = noise ? (static_cast<Color>(rng()) & 0xFFFFFFu) | (RandomAlpha() << 24) : flat;
      }
    }
  }

  // A dab the way the brush lays one: an image blended with a constant alpha;
  // on a larger canvas some are large enough to cover tiles.
  void Dab() {
    Image* layer = ActiveLayerImage();
    if (layer == nullptr) return;
    Image stamp;
    const int most = std::max(25, Uniform(0, 3) == 0 ? CurrentDocument().width / 2 : 0);
    ASSERT_TRUE(MakeImage(stamp, Uniform(1, most), Uniform(1, most), 32));
    const bool flat = Uniform(0, 1) == 0;  // one colour and alpha: opaque or empty tiles
    const Color colour = (static_cast<Color>(rng()) & 0xFFFFFFu) | (RandomAlpha() << 24);
    for (Color& c : stamp.pixels) c = flat ? colour : (static_cast<Color>(rng()) & 0xFFFFFFu) | (RandomAlpha() << 24);
    Drawing drawing(*layer);
    drawing.SetMode(kModeAlphaBlend);
    drawing.DrawAlphaImage(stamp, Uniform(-20, CurrentDocument().width), Uniform(-20, CurrentDocument().height),
                           Uniform(0, 1) ? 255 : Uniform(0, 255));
    MarkCanvasDirty(drawing.Touched());
  }

  void RandomStack() {
    const int count = Uniform(1, 6);
    for (int i = 0; i < count; ++i) AddLayer();
    for (Layer& layer : CurrentDocument().layers) {
      for (int j = Uniform(0, 4); j > 0; --j) PaintRect(&layer.pixels, RandomRect());
      layer.visible = static_cast<std::int8_t>(Uniform(0, 4) > 0);
      layer.opacity = Uniform(0, 3) == 0 ? OpacityFromPercent(Uniform(0, 100)) : 255;
      layer.blendMode = static_cast<std::int8_t>(Uniform(0, 2) == 0 ? 0 : Uniform(0, kBlendModeCount - 1));
    }
    SetActivePlace(static_cast<std::uint16_t>(500 + Uniform(1, count)));
  }

  std::mt19937 rng;
};

TEST_F(RandomCompositeTest, FullRecompositionEqualsTheReference) {
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    CurrentDocument().layers.clear();
    CurrentDocument().width = static_cast<std::int16_t>(Uniform(1, 90));
    CurrentDocument().height = static_cast<std::int16_t>(Uniform(1, 40));
    RandomStack();
    MarkCanvasAll();
    RedrawCanvas();
    ExpectCanvasIsReference();
  }
}

TEST_F(RandomCompositeTest, RectangleRecompositionEqualsTheReference) {
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE(round);
    CurrentDocument().layers.clear();
    CurrentDocument().width = static_cast<std::int16_t>(Uniform(8, 90));
    CurrentDocument().height = static_cast<std::int16_t>(Uniform(8, 40));
    RandomStack();
    MarkCanvasAll();
    RedrawCanvas();
    for (int step = 0; step < 10; ++step) {
      // Some rectangles of the active layer change; a redraw follows.
      for (int j = Uniform(1, 3); j > 0; --j) {
        const Rect r = RandomRect();
        if (Layer* layer = ActiveLayer()) PaintRect(&layer->pixels, r);
        MarkCanvasDirty(r);
      }
      RedrawCanvas();
      ASSERT_NO_FATAL_FAILURE(ExpectCanvasIsReference());
    }
  }
}

TEST_F(RandomCompositeTest, LargeRectangleRecompositionEqualsTheReference) {
  // Rectangles large enough to be composed a tile row a thread.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    CurrentDocument().layers.clear();
    CurrentDocument().width = 700;
    CurrentDocument().height = 500;
    RandomStack();
    MarkCanvasAll();
    RedrawCanvas();
    for (int step = 0; step < 3; ++step) {
      const Rect r{Uniform(-10, 40), Uniform(-10, 10), Uniform(640, 710), Uniform(480, 510)};
      if (Layer* layer = ActiveLayer()) PaintRect(&layer->pixels, r);
      MarkCanvasDirty(r);
      RedrawCanvas();
      ASSERT_NO_FATAL_FAILURE(ExpectCanvasIsReference());
    }
  }
}

// After every operation the canvas shows the document: each one either leaves
// the picture as it is or recomposes. On the larger canvas the layers have
// empty and opaque tiles, and every few steps the whole canvas is recomposed
// as a dab's rectangle would be, which reads every layer's tile summaries: a
// summary gone stale anywhere shows there.
class OperationSequenceTest : public RandomCompositeTest, public ::testing::WithParamInterface<Rect> {};

TEST_P(OperationSequenceTest, KeepTheCanvasEqualToTheReference) {
  const int width = GetParam().w, height = GetParam().h;
  CurrentDocument().width = static_cast<std::int16_t>(width);
  CurrentDocument().height = static_cast<std::int16_t>(height);
  ResetCanvasSurface(width, height);
  AddLayer();
  const char* names[] = {"dab",     "dabs", "add",    "delete", "down",   "up",  "clear",
                         "opacity", "eye",  "select", "lock",   "import", "mode"};
  const int steps = width * height > 5000 ? 600 : 1500;
  for (int step = 0; step < steps; ++step) {
    const int op = Uniform(0, 12);
    SCOPED_TRACE(::testing::Message() << "step " << step << " " << names[op]);
    const int count = static_cast<int>(CurrentDocument().layers.size());
    const int row = 500 + Uniform(1, count);
    switch (op) {
      case 0:
        Dab();
        RedrawCanvas();
        break;
      case 1:  // several dabs before one redraw
        for (int j = Uniform(2, 5); j > 0; --j) Dab();
        RedrawCanvas();
        break;
      case 2:
        if (count < 7) AddLayer();
        break;
      case 3:
        DeleteLayer();
        break;
      case 4:
        MoveLayer(1);
        break;
      case 5:
        MoveLayer(-1);
        break;
      case 6:
        ClearLayer();
        break;
      case 7:
        SetActiveLayerOpacity(Uniform(0, 100));
        break;
      case 8:
        fake->mouseX = fake->GadgetInnerWindowX(row) + Uniform(1, 15);
        ClickLayer(LayerIndexOfRow(row), PointerInEyeColumn(row));
        break;
      case 9:
        fake->mouseX = fake->GadgetInnerWindowX(row) + Uniform(16, 170);
        ClickLayer(LayerIndexOfRow(row), PointerInEyeColumn(row));
        break;
      case 10:
        ToggleLayerLock(LayerIndexOfRow(row));
        break;
      case 11:  // a picture laid over the whole active layer
        if (Layer* layer = ActiveLayer()) PaintRect(&layer->pixels, RandomRect());
        MarkCanvasAll();
        RedrawCanvas();
        break;
      case 12:
        SetActiveLayerBlendMode(Uniform(0, kBlendModeCount - 1));
        break;
    }
    ASSERT_NO_FATAL_FAILURE(ExpectCanvasIsReference());
    if (Uniform(0, 3) == 0) {
      MarkCanvasDirty({0, 0, width, height});
      RedrawCanvas();
      ASSERT_NO_FATAL_FAILURE(ExpectCanvasIsReference()) << "every tile recomposed";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Canvases, OperationSequenceTest, ::testing::Values(Rect{0, 0, 53, 37}, Rect{0, 0, 211, 150}),
                         [](const ::testing::TestParamInfo<Rect>& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

// Tile summaries: what the alpha bits of a tile say, and a change forgotten
// until the tile is asked for again.
TEST(TileSummaryTest, KindsFromThePixelsAndInvalidation) {
  const struct {
    std::vector<std::uint32_t> alphas;
    TileKind kind;
  } cases[] = {
      {{0, 0, 0}, TileKind::kEmpty},  {{255, 255}, TileKind::kOpaque}, {{255, 0}, TileKind::kMixed},
      {{1, 0, 0}, TileKind::kMixed},  {{254, 255}, TileKind::kMixed},  {{}, TileKind::kEmpty},
      {{128, 127}, TileKind::kMixed},
  };
  for (const auto& c : cases) {
    std::vector<Color> pixels;
    for (std::uint32_t a : c.alphas) pixels.push_back(RGBA(255, 255, 255, a));
    AlphaBits bits;
    bits.Add(pixels.data(), static_cast<int>(pixels.size()));
    EXPECT_EQ(bits.Kind(), c.kind) << pixels.size();
  }

  // Two tiles and a bit across, one and a bit down: a ragged last column and row.
  const int w = 2 * kSummaryTile + 2, h = kSummaryTile + 6;
  Image image;
  ASSERT_TRUE(MakeImage(image, w, h, 32));
  std::fill(image.pixels.begin(), image.pixels.end(), RGBA(1, 2, 3, 255));
  TileSummary summary(image.pixels.data(), w, h);
  EXPECT_EQ(summary.Columns(), 3);
  EXPECT_EQ(summary.Rows(), 2);
  EXPECT_EQ(summary.Kind(2, 1), TileKind::kOpaque);
  EXPECT_EQ(summary.Kind(3, 0), TileKind::kEmpty);  // past the image
  image.Row(h - 1)[w - 1] = 0;
  EXPECT_EQ(summary.Kind(2, 1), TileKind::kOpaque);  // not told yet
  summary.Invalidate({w - 1, h - 1, 1, 1});
  EXPECT_EQ(summary.Kind(2, 1), TileKind::kMixed);
  EXPECT_EQ(summary.Kind(1, 1), TileKind::kOpaque);
  EXPECT_TRUE(summary.Describes(image.pixels.data(), w, h));
  EXPECT_FALSE(summary.Describes(image.pixels.data(), h, w));
}

}  // namespace
}  // namespace colvaro::testing
