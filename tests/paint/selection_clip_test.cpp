// A selection limits every dab: a dab painted through a selection equals the
// same dab painted without one, blended into what was there by the coverage,
// bit for bit; for the brush upright and turned, mirrored across
// the symmetry axes (stamps that overlap near the axis), and the erasers.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "app/app_settings.h"
#include "dab_fixture.h"
#include "document/selection.h"
#include "paint/coverage_blend.h"
#include "paint/mirror_stamp.h"
#include "ui/tools/symmetry.h"

namespace colvaro::testing {
namespace {

TEST(CoverageBlendTest, MixesByCoverageWeightedByAlpha) {
  const struct {
    Color was, now;
    std::uint32_t c;
    Color want;
  } cases[] = {
      {RGBA(10, 20, 30, 40), RGBA(200, 100, 50, 255), 0, RGBA(10, 20, 30, 40)},       // outside: as it was
      {RGBA(10, 20, 30, 40), RGBA(200, 100, 50, 255), 255, RGBA(200, 100, 50, 255)},  // inside: as painted
      // Opaque over opaque: the plain mean, rounded: (0 * 127 + 255 * 128 + 127) / 255.
      {RGBA(0, 0, 0, 255), RGBA(255, 255, 255, 255), 128, RGBA(128, 128, 128, 255)},
      // Paint on a transparent pixel keeps its colour, the alpha scaled.
      {RGBA(0, 0, 0, 0), RGBA(200, 100, 50, 200), 64, RGBA(200, 100, 50, 50)},
      // An erased pixel half inside: half the alpha goes, the colour stays.
      {RGBA(90, 60, 30, 255), RGBA(90, 60, 30, 0), 128, RGBA(90, 60, 30, 127)},
      // Nothing on either side: the colour of the nearer one.
      {RGBA(1, 2, 3, 0), RGBA(4, 5, 6, 0), 127, RGBA(1, 2, 3, 0)},
      {RGBA(1, 2, 3, 0), RGBA(4, 5, 6, 0), 128, RGBA(4, 5, 6, 0)},
  };
  for (const auto& c : cases) EXPECT_EQ(CoverageBlend(c.was, c.now, c.c), c.want) << std::hex << c.was << " " << c.now;
}

class SelectionClipTest : public DabTest {
 protected:
  void SetUp() override {
    DabTest::SetUp();
    ResetAppSettings();
    std::mt19937 random(5);
    for (Color& c : LayerImage(501)->pixels) c = static_cast<Color>(random()) | (random() % 2 ? 0xFF000000u : 0u);
    MarkCanvasAll();
    RedrawCanvas();
  }
  void TearDown() override {
    tools::SetSymmetryAxes(0);
    DabTest::TearDown();
  }
};

TEST_F(SelectionClipTest, ADabThroughASelectionIsTheDabBlendedByItsCoverage) {
  const Selection shape = Feathered(EllipseSelection(120, 90, 10.5, 10.25, 60.3, 70.5), 4);
  const struct {
    const char* name;
    Tool tool;
    int randomRotation;
    std::uint8_t mirror;
  } cases[] = {
      {"brush", Tool::kBrush, 0, 0},
      {"turned brush", Tool::kBrush, 1, 0},
      {"mirrored brush", Tool::kBrush, 0, mirror::kVertical | mirror::kHorizontal},
      {"mirrored turned brush", Tool::kBrush, 1, mirror::kVertical},
      {"brush eraser", Tool::kBrushEraser, 1, mirror::kVertical},
      {"circle eraser", Tool::kCircleEraser, 0, mirror::kHorizontal},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GlobalState& g = G();
    g.tool = c.tool;
    g.randomRotation = c.randomRotation;
    g.eraserSize = 9;
    g.eraserStrength = 180;
    tools::SetSymmetryAxes(c.mirror);
    PrepareSessionBrush();
    const Snapshot start = Take();
    const Image before = *LayerImage(501);
    RandomSeed(3);
    Dab(57 + g.canvasMargin / 2, 41 + g.canvasMargin / 2);  // its mirror images overlap it
    const Image painted = *LayerImage(501);
    ASSERT_FALSE(painted.pixels == before.pixels);
    Restore(start);
    CurrentDocument().selection = std::make_shared<const Selection>(shape);
    RandomSeed(3);
    Dab(57 + g.canvasMargin / 2, 41 + g.canvasMargin / 2);  // its mirror images overlap it
    const Image& clipped = *LayerImage(501);
    for (int y = 0; y < 90; ++y) {
      for (int x = 0; x < 120; ++x) {
        ASSERT_EQ(clipped.At(x, y), CoverageBlend(before.At(x, y), painted.At(x, y), shape.At(x, y))) << x << "," << y;
      }
    }
    Restore(start);
  }
}

}  // namespace
}  // namespace colvaro::testing
