// The eraser dab.
#include "paint/eraser.h"

#include <gtest/gtest.h>

#include "dab_fixture.h"
#include "document/workspace.h"
#include "paint/brush.h"
#include "support/layer_places.h"
#include "ui/stroke_input.h"

namespace colvaro::testing {
namespace {

// Checks the eraser dab against EraseReference and against alphas worked out by hand. SetUp fills
// layer 501 with one opaque colour and redraws the canvas, so a drop in alpha there comes from the
// Erase calls. Erase takes positions 10 pixels right of and below the document's, and works on the
// active layer with the tool held in the global state.
class EraserTest : public DabTest {
 protected:
  void SetUp() override {
    DabTest::SetUp();
    for (Color& c : LayerImage(501)->pixels) c = RGBA(10, 20, 30, 255);
    MarkCanvasAll();
    RedrawCanvas();
  }
  int CountAlpha(std::uint32_t alpha) const {
    int n = 0;
    for (Color c : LayerImage(501)->pixels) n += Alpha(c) == alpha;
    return n;
  }
};

TEST_F(EraserTest, StrokesEqualTheFilterPath) {
  struct Case {
    const char* name;
    int tool, randomRotation, brushRotation, fixedSize, size, alpha, layers;
  };
  const Case cases[] = {
      {"circle", 0, 1, 0, 1, 31, 255, 1},
      {"brush, turned", 2, 1, 0, 1, 31, 255, 1},
      {"brush, fixed turn", 2, 0, 80, 0, 40, 100, 2},
      {"brush, upright", 2, 0, 0, 1, 25, 200, 3},
      {"other tool", 1, 1, 0, 1, 31, 255, 1},
  };
  for (const Case& c : cases) {
    SetLayers(c.layers, c.layers - 1);
    for (Layer& layer : CurrentDocument().layers) {
      for (Color& p : layer.pixels.pixels) p = RGBA(10, 20, 30, 200);
    }
    GlobalState& g = G();
    g.tool = static_cast<Tool>(c.tool);
    g.randomRotation = static_cast<std::int8_t>(c.randomRotation);
    g.brushRotation = static_cast<std::uint16_t>(c.brushRotation);
    g.fixedSize = static_cast<std::int8_t>(c.fixedSize);
    g.brushSize = static_cast<std::uint16_t>(c.size);
    g.brushAlpha = static_cast<std::uint8_t>(c.alpha);
    g.brush.mixedColor = RGB(5, 6, 7);
    // Comes after the size, alpha and colour are set, because the brush eraser stamps the picture
    // prepared from them.
    PrepareSessionBrush();
    MarkCanvasAll();
    RedrawCanvas();
    ExpectSameAsReference(Stroke(Erase, 20), Stroke(EraseReference, 20), c.name);
  }
}

TEST_F(EraserTest, CircleErasesTheSameDiscWhateverTheBrush) {
  GlobalState& g = G();
  g.tool = Tool::kCircleEraser;
  for (int size : {5, 31, 200}) {
    // Gives each size a fresh opaque layer; without it the second dab would take 155 down to 55.
    // It also resets the global state, so the tool is set again.
    SetUp();
    g.tool = Tool::kCircleEraser;
    g.brushSize = static_cast<std::uint16_t>(size);
    g.brushAlpha = static_cast<std::uint8_t>(size);
    PrepareSessionBrush();
    Erase(60, 50);  // document (50, 40)
    // The disc holds the pixels whose dx * dx + dy * dy is below 420, and each loses 100: 255 -
    // 100 = 155. The brush size and alpha set above play no part.
    EXPECT_EQ(CountAlpha(155), 1313) << size;
    EXPECT_EQ(Alpha(LayerImage(501)->At(50, 40)), 155u);
    EXPECT_EQ(Alpha(LayerImage(501)->At(54, 20)), 155u);  // dy = -20: 16 + 400 < 420
    EXPECT_EQ(Alpha(LayerImage(501)->At(55, 20)), 255u);  // 25 + 400
    EXPECT_EQ(Alpha(LayerImage(501)->At(50, 19)), 255u);
    EXPECT_EQ(LayerImage(501)->At(50, 40) & 0xFFFFFFu, RGB(10, 20, 30));
    EXPECT_TRUE(CurrentDocument().modified);
  }
}

TEST_F(EraserTest, BrushEraserSubtractsTheFadedBrush) {
  GlobalState& g = G();
  g.tool = Tool::kBrushEraser;
  g.randomRotation = 0;
  ASSERT_TRUE(PutImage(img::kBrushSource, Solid(50, 50, RGBA(0, 0, 0, 255))));
  g.brushSize = 9;
  PrepareSessionBrush();
  std::vector<int> alphas;
  for (int i = 0; i < 3; ++i) {
    Erase(60, 50);
    alphas.push_back(static_cast<int>(Alpha(LayerImage(501)->At(50, 40))));
  }
  // The opaque stamp takes off 100 at each dab: 255, 155, 55, and then 0, because 55 - 100 stops
  // at 0 and does not wrap round.
  EXPECT_EQ(alphas, (std::vector<int>{155, 55, 0}));
  EXPECT_EQ(CountAlpha(0), 81);
  EXPECT_EQ(LayerImage(501)->At(50, 40) & 0xFFFFFFu, RGB(10, 20, 30));  // colours stay under alpha 0
  g.brushAlpha = 100;  // prepared alpha 100, s = floor(100 * 100 / 255) = 39
  PrepareSessionBrush();
  Erase(30, 30);
  EXPECT_EQ(Alpha(LayerImage(501)->At(20, 20)), 216u);
}

TEST_F(EraserTest, ErasingATransparentLayerOrOutsideIt) {
  GlobalState& g = G();
  for (Color& c : LayerImage(501)->pixels) c = RGBA(10, 20, 30, 0);
  g.tool = Tool::kCircleEraser;
  Erase(60, 50);
  EXPECT_EQ(CountAlpha(0), 120 * 90);
  EXPECT_EQ(LayerImage(501)->At(50, 40), RGBA(10, 20, 30, 0));
  // Cleared so that the two calls below, which find nothing to erase, are judged on their own.
  CurrentDocument().modified = false;
  Erase(-200, -200);
  EXPECT_FALSE(CurrentDocument().modified);
  SetActivePlace(777);
  Erase(60, 50);  // no layer image: nothing, no failure
  EXPECT_FALSE(CurrentDocument().modified);
}

}  // namespace
}  // namespace colvaro::testing
