// The coming dabs' sizes, made ahead on a worker and kept, against scaling
// each dab's brush the plain way.
#include "paint/dab_ahead.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/app_settings.h"
#include "dab_fixture.h"
#include "paint/brush.h"
#include "paint/dab_shapes.h"
#include "ui/stroke_input.h"

namespace colvaro::testing {
namespace {

struct AheadCase {
  const char* name;
  int tool;  // 1 brush, 2 brush eraser, 0 circle eraser
  int size, sizeMin, widthPercent, heightPercent;
  int randomRotation, mix;
  bool scatter, opacity, colour;
  int randomHue = 10, randomValue = 10;  // the random colour's amounts
};

const AheadCase kCases[] = {
    {"start-up settings", 1, 60, 30, 100, 100, 1, 1, false, false, false},
    {"upright, no mixing", 1, 45, 10, 100, 100, 0, 0, false, false, false},
    {"flattened", 1, 70, 50, 100, 40, 1, 1, false, false, false},
    {"every random switch", 1, 55, 20, 80, 100, 1, 1, true, true, true},
    {"wide random colour", 1, 55, 20, 100, 100, 1, 1, false, false, true, 170, 60},
    {"random colour of no reach", 1, 55, 20, 100, 100, 1, 1, true, false, true, 0, 0},
    {"brush eraser", 2, 50, 30, 100, 100, 1, 0, true, true, true},
    {"circle eraser", 0, 40, 30, 100, 100, 1, 0, false, false, false},
};

class DabAheadTest : public DabTest {
 protected:
  void TearDown() override {
    PrepareDabSizesAhead(true);
    KeepDabSizes(true);
    SetDabSizesBudget(std::size_t{32} << 20);
    ForgetDabShapes();
    DabTest::TearDown();
  }
  static void Set(const AheadCase& c) {
    GlobalState& g = G();
    g.tool = static_cast<Tool>(c.tool);
    g.fixedSize = 0;
    g.brushSize = static_cast<std::uint16_t>(c.size);
    g.sizeMinPercent = static_cast<std::int8_t>(c.sizeMin);
    g.brushWidthPercent = static_cast<std::int8_t>(c.widthPercent);
    g.brushHeightPercent = static_cast<std::int8_t>(c.heightPercent);
    g.randomRotation = static_cast<std::int8_t>(c.randomRotation);
    g.mixEnabled = static_cast<std::int8_t>(c.mix);
    g.randomScatter = c.scatter;
    g.randomOpacity = c.opacity;
    g.randomColor = c.colour;
    AppSet().randomHue = c.randomHue;
    AppSet().randomValue = c.randomValue;
    g.eraserStrength = 180;
    PrepareSessionBrush();
  }
  // One dab of the tool set, through the program's stroke for the brush.
  static void ToolDab(std::int32_t x, std::int32_t y) {
    if (G().tool == Tool::kBrush) {
      Dab(x, y);
    } else {
      Erase(x, y);
    }
  }
  // The same, the worker done with the coming sizes before the next dab.
  static void ToolDabAndWait(std::int32_t x, std::int32_t y) {
    ToolDab(x, y);
    WaitForDabSizes();
  }
};

// A stroke painted with the sizes made ahead and kept is the stroke painted
// with neither, pixel for pixel, for several seeds and settings: the worker
// racing the dabs, or done before each next dab (when every dab after the
// first finds its size made ahead), with room for every size and with so
// little that sizes are let go before their dab; and it leaves the generator
// where the plain stroke leaves it.
TEST_F(DabAheadTest, SeededStrokesEqualThePlainResize) {
  for (const AheadCase& c : kCases) {
    for (const std::uint64_t seed : {1u, 77u, 4096u}) {
      for (const bool wait : {false, true}) {
        for (const std::size_t budget : {std::size_t{32} << 20, std::size_t{6000}}) {
          SetLayers(2, 1);
          Set(c);
          RandomSeed(seed);
          Stroke(Dab, 4)();  // paint already there
          const std::string what =
              std::string(c.name) + ", seed " + std::to_string(seed) + ", budget " + std::to_string(budget);
          ExpectSameAsReference(
              [&] {
                ForgetDabShapes();
                SetDabSizesBudget(budget);
                KeepDabSizes(true);
                PrepareDabSizesAhead(true);
                Stroke(wait ? ToolDabAndWait : ToolDab, 30)();
                const DabShapeCounts counts = CountDabShapes();
                if (wait && budget > 6000) {
                  EXPECT_LE(counts.made, 1) << what << ": sizes made on the dab's time";
                  EXPECT_GT(counts.ahead, 10) << what;
                }
              },
              [&] {
                KeepDabSizes(false);
                Stroke(ToolDab, 30)();
                KeepDabSizes(true);
              },
              what);
        }
      }
    }
  }
}

// The sizes foreseen are those the next dabs take, pen pressure included, and
// foreseeing them draws nothing from the program's generator.
TEST_F(DabAheadTest, ForeseenSizesAreTheDabsOwnAndDrawNothing) {
  for (const AheadCase& c : kCases) {
    for (const float pressure : {1.0f, 0.55f}) {
      Set(c);
      AppSettings& app = AppSet();
      app.pressureSize = pressure < 1.0f;
      RandomSeed(99);
      const std::vector<std::pair<int, int>> foreseen = ComingDabSides(CurrentStrokeSettings(), pressure, 12);
      const int next = Random(1 << 30);
      RandomSeed(99);
      EXPECT_EQ(ComingDabSides(CurrentStrokeSettings(), pressure, 12), foreseen) << c.name;
      EXPECT_EQ(Random(1 << 30), next) << c.name << ": the generator moved";
      RandomSeed(99);
      std::vector<std::pair<int, int>> painted;
      for (int i = 0; i < 12; ++i) {
        const DabSpec spec{At(20 + 7 * i, 40), pressure};
        if (c.tool == 1) {
          PaintDab(G().brush, Target(), CurrentStrokeSettings(), spec);
        } else {
          EraseDab(G().brush, Target(), CurrentStrokeSettings(), spec);
        }
        const Image* dab = DabPicture();
        ASSERT_NE(dab, nullptr);
        painted.emplace_back(dab->width, dab->height);
      }
      EXPECT_EQ(painted, foreseen) << c.name << ", pressure " << pressure;
      app.pressureSize = false;
    }
  }
  G().fixedSize = 1;
  EXPECT_TRUE(ComingDabSides(CurrentStrokeSettings(), 1.0f, 5).empty()) << "a fixed size is the brush itself";
}

// The kept sizes go least recently used first: a size used again outlives
// those used since it was made.
TEST_F(DabAheadTest, KeptSizesGoLeastRecentlyUsedFirst) {
  Set(kCases[1]);
  PrepareDabSizesAhead(false);
  ForgetDabShapes();
  const Image prepared = G().brush.prepared;
  const int side = prepared.width;
  Image out;
  // Room for three 30 x 30 alphas.
  SetDabSizesBudget(3 * 30 * 30);
  const auto scale = [&](int w) { ASSERT_TRUE(ScaleDab(prepared, w, 30, out)); };
  ASSERT_GT(side, 32);
  scale(30);
  scale(29);
  scale(28);
  EXPECT_EQ(KeptDabSizes(), (std::vector<std::pair<int, int>>{{28, 30}, {29, 30}, {30, 30}}));
  scale(30);  // used again: the most recent
  scale(27);  // 29 was the least recent
  EXPECT_EQ(KeptDabSizes(), (std::vector<std::pair<int, int>>{{27, 30}, {30, 30}, {28, 30}}));
  const DabShapeCounts counts = CountDabShapes();
  EXPECT_EQ(counts.made, 4);
  EXPECT_EQ(counts.kept, 1);
  EXPECT_EQ(counts.ahead, 0);
}

}  // namespace
}  // namespace colvaro::testing
