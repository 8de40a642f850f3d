// The paint dab.
#include "paint/dab.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "dab_fixture.h"
#include "document/layer_tiles.h"
#include "document/workspace.h"
#include "paint/brush.h"
#include "paint/stroke.h"
#include "support/layer_places.h"
#include "ui/stroke_input.h"

namespace colvaro::testing {
namespace {

struct StrokeCase {
  const char* name;
  int layers, active;
  int randomRotation, brushRotation, fixedSize, mix;
  int size, widthPercent, heightPercent, alpha;
  int viscosity;
};

TEST_F(DabTest, StrokesEqualTheStraightforwardDab) {
  const StrokeCase cases[] = {
      {"defaults", 1, 0, 1, 0, 1, 1, 31, 100, 100, 255, 100},
      {"sampling often", 1, 0, 1, 0, 1, 1, 31, 100, 100, 255, 2},
      {"three layers, active in the middle", 3, 1, 1, 0, 1, 1, 40, 100, 100, 255, 3},
      {"fixed turn", 2, 1, 0, 33, 1, 1, 25, 70, 100, 200, 1},
      {"upright", 2, 0, 0, 0, 1, 0, 25, 100, 40, 128, 1},
      {"random size", 3, 2, 1, 0, 0, 1, 45, 100, 100, 255, 5},
      {"faint, no mixing", 1, 0, 1, 0, 0, 0, 20, 50, 100, 30, 100},
      {"large brush", 2, 0, 1, 0, 1, 1, 150, 100, 100, 255, 4},
  };
  for (const StrokeCase& c : cases) {
    SetLayers(c.layers, c.active);
    GlobalState& g = G();
    g.randomRotation = static_cast<std::int8_t>(c.randomRotation);
    g.brushRotation = static_cast<std::uint16_t>(c.brushRotation);
    g.fixedSize = static_cast<std::int8_t>(c.fixedSize);
    g.mixEnabled = static_cast<std::int8_t>(c.mix);
    g.brushSize = static_cast<std::uint16_t>(c.size);
    g.brushWidthPercent = static_cast<std::int8_t>(c.widthPercent);
    g.brushHeightPercent = static_cast<std::int8_t>(c.heightPercent);
    g.brushAlpha = static_cast<std::uint8_t>(c.alpha);
    g.viscosity = static_cast<std::int16_t>(c.viscosity);
    if (c.layers > 1) CurrentDocument().layers[0].opacity = 180;
    // Something already on the layers, so the blend meets painted pixels.
    RandomSeed(7);
    Stroke(Dab, 6)();
    ExpectSameAsReference(Stroke(Dab, 25), Stroke(DabReference, 25), c.name);
  }
}

// One stroke of many moves (the brush prepared again only when the mix has
// changed its colour) against the straightforward dab at each move, which
// prepares it every time.
TEST_F(DabTest, OneLongStrokeEqualsTheStraightforwardDabs) {
  GlobalState& g = G();
  g.mixEnabled = 1;
  g.brushSpace = 0;
  g.brushSize = 31;
  for (int viscosity : {0, 3, 100}) {
    g.viscosity = static_cast<std::int16_t>(viscosity);
    RandomSeed(7);
    Stroke(Dab, 6)();
    const auto oneStroke = [] {
      BeginStroke();
      Stroke([](std::int32_t x, std::int32_t y) { StrokeTo(At(x, y)); }, 25)();
      EndStroke();
    };
    ExpectSameAsReference(oneStroke, Stroke(DabReference, 25), "viscosity " + std::to_string(viscosity));
  }
}

TEST_F(DabTest, StampOverATransparentPixelTakesTheBrushColourAndTheStampAlpha) {
  GlobalState& g = G();
  g.randomRotation = 0;
  g.mixEnabled = 0;
  ASSERT_TRUE(PutImage(img::kBrushSource, Solid(50, 50, RGBA(1, 1, 1, 255))));
  g.brush.mixedColor = RGB(12, 34, 56);
  g.brushSize = 11;
  PrepareSessionBrush();
  Dab(60, 50);  // document position (50, 40)
  const Image& layer = *LayerImage(501);
  EXPECT_EQ(layer.At(50, 40), RGBA(12, 34, 56, 255));
  EXPECT_EQ(layer.At(45, 35), RGBA(12, 34, 56, 255));  // the 11 x 11 stamp is centred
  EXPECT_EQ(layer.At(44, 40), 0u);
  EXPECT_EQ(layer.At(56, 40), 0u);
  EXPECT_TRUE(CurrentDocument().modified);
  g.brushAlpha = 128;  // prepared 128, stamped floor(128 * 128 / 255) = 64
  PrepareSessionBrush();
  Dab(30, 30);
  EXPECT_EQ(LayerImage(501)->At(20, 20), RGBA(12, 34, 56, 64));
}

TEST_F(DabTest, TurnedStampIsTheLargerSquareStillCentred) {
  GlobalState& g = G();
  g.randomRotation = 0;
  g.brushRotation = 45;
  g.mixEnabled = 0;
  ASSERT_TRUE(PutImage(img::kBrushSource, Solid(50, 50, RGBA(1, 1, 1, 255))));
  g.brushSize = 21;
  PrepareSessionBrush();
  Dab(70, 55);  // document (60, 45)
  const Image& layer = *LayerImage(501);
  Rect box;
  for (int y = 0; y < layer.height; ++y) {
    for (int x = 0; x < layer.width; ++x) {
      if (Alpha(layer.At(x, y)) != 0) box = Unite(box, {x, y, 1, 1});
    }
  }
  // A 21 x 21 square turned by 45 degrees spans about 21 * sqrt(2) = 29.7 pixels.
  EXPECT_GE(box.w, 29);
  EXPECT_LE(box.w, 31);
  EXPECT_NEAR(box.x + box.w / 2.0, 60.5, 1.0);
  EXPECT_NEAR(box.y + box.h / 2.0, 45.5, 1.0);
  // Only the stamp's rectangle was repainted.
  ASSERT_FALSE(tk->canvasRepaints.empty());
  const Rect repainted = tk->canvasRepaints.back();
  EXPECT_LE(repainted.w, 31);
  EXPECT_EQ(Intersect(repainted, box), box);
}

TEST_F(DabTest, StampPartlyOutsideIsClipped) {
  GlobalState& g = G();
  g.randomRotation = 0;
  g.mixEnabled = 0;
  ASSERT_TRUE(PutImage(img::kBrushSource, Solid(50, 50, RGBA(1, 1, 1, 255))));
  g.brushSize = 11;
  PrepareSessionBrush();
  Dab(10, 10);  // document (0, 0): only the lower right quarter lands
  int painted = 0;
  for (Color c : LayerImage(501)->pixels) painted += Alpha(c) != 0;
  EXPECT_EQ(painted, 36);
  CurrentDocument().modified = false;
  Dab(-100, -100);  // wholly outside
  EXPECT_FALSE(CurrentDocument().modified);
}

TEST_F(DabTest, MixingSamplesTheCompositeUnderThePointer) {
  SetLayers(2, 1);
  GlobalState& g = G();
  // The lower layer is opaque red where the pointer is; the active layer is empty.
  for (Color& c : LayerImage(501)->pixels) c = RGBA(255, 0, 0, 255);
  MarkCanvasAll();
  RedrawCanvas();
  g.colorFG = RGB(0, 0, 0);
  g.mixRate = 50;
  g.mixFactor = 0.5f;
  g.canvasMouseX = 30;
  g.canvasMouseY = 20;
  g.brush.viscosityCounter = 0;
  Dab(100, 100);  // the stamp lands elsewhere; the sample is taken at the canvas position
  EXPECT_EQ(g.brush.sampledColor, RGB(255, 0, 0));
  EXPECT_EQ(g.brush.sampledRed, 255);
  EXPECT_EQ(g.brush.sampledGreen, 0);
  EXPECT_EQ(g.brush.mixedColor, RGB(128, 0, 0));
  // The next prepared brush carries the mixed colour.
  EXPECT_EQ(G().brush.prepared.pixels[25 * 31 + 15] & 0xFFFFFFu, RGB(128, 0, 0));
  // The countdown above 0 or the pointer outside the canvas: no sample.
  g.brush.mixedColor = RGB(1, 2, 3);
  g.brush.viscosityCounter = 5;
  Dab(100, 100);
  EXPECT_EQ(g.brush.mixedColor, RGB(1, 2, 3));
  g.brush.viscosityCounter = -1;
  g.canvasMouseX = 120;
  Dab(100, 100);
  EXPECT_EQ(g.brush.mixedColor, RGB(1, 2, 3));
}

TEST_F(DabTest, DrawsInOrder) {
  GlobalState& g = G();
  g.sizeMinPercent = 50;  // m = ceil(15.5) = 16
  RandomSeed(3);
  Random(31 - 16);  // the stamp size
  Random(360);      // the turn
  const int after = Random(1000);
  RandomSeed(3);
  Dab(50, 50);
  EXPECT_EQ(Random(1000), after);
}

// The stroke tells its observer of each rectangle before it changes it, and
// its record holds them all.
TEST_F(DabTest, TheObserverHearsOfEveryRectangleFirst) {
  struct Recorder : PixelObserver {
    std::vector<Rect> rects;
    std::vector<std::vector<Color>> before;
    void BeforeChange(const Rect& r) override {
      rects.push_back(r);
      before.push_back(LayerAt(501)->pixels.pixels);
    }
    int TileSide() const override { return kTileSide; }
  } recorder;
  GlobalState& g = G();
  for (int tool : {1, 2, 0}) {
    SCOPED_TRACE(tool);
    g.tool = static_cast<Tool>(tool);
    recorder.rects.clear();
    recorder.before.clear();
    colvaro::Stroke stroke;
    stroke.Begin(G().brush, {*LayerImage(501), &recorder, &PointerColourSampler()}, CurrentStrokeSettings());
    Rect all;
    for (const DabPoint p : {DabPoint{30.5f, 20.25f}, DabPoint{-5.0f, 2.0f}, DabPoint{119.9f, 89.9f}}) {
      const std::vector<Color> start = LayerImage(501)->pixels;
      const std::size_t heard = recorder.rects.size();
      const DabChange change = stroke.MoveTo(p);
      ASSERT_GT(recorder.rects.size(), heard);
      const Image& layer = *LayerImage(501);
      for (std::size_t i = heard; i < recorder.rects.size(); ++i) EXPECT_EQ(recorder.before[i], start);  // told first
      // Every pixel changed lies in a rectangle heard of.
      for (int y = 0; y < layer.height; ++y) {
        for (int x = 0; x < layer.width; ++x) {
          if (layer.pixels[static_cast<std::size_t>(y) * layer.width + x] ==
              start[static_cast<std::size_t>(y) * layer.width + x])
            continue;
          EXPECT_TRUE(std::any_of(recorder.rects.begin() + static_cast<std::ptrdiff_t>(heard), recorder.rects.end(),
                                  [&](const Rect& r) {
                                    return !Intersect(r, {x, y, 1, 1}).Empty();
                                  }))
              << x << "," << y;
        }
      }
      EXPECT_EQ(Intersect(change.covered, change.changed), change.changed);
      all = Unite(all, change.changed);
    }
    const StrokeRecord record = stroke.End();
    EXPECT_EQ(record.changed, all);
    EXPECT_TRUE(record.modified);
    EXPECT_FALSE(stroke.Active());
    EXPECT_TRUE(stroke.MoveTo({50, 50}).covered.Empty());  // ended: nothing
    for (Color& c : LayerImage(501)->pixels) c = RGBA(1, 2, 3, 200);
  }
}

TEST_F(DabTest, NothingActsOnAMissingImage) {
  GlobalState& g = G();
  SetActivePlace(509);  // no such layer image
  Dab(50, 50);
  EXPECT_FALSE(CurrentDocument().modified);
  EXPECT_TRUE(HasPicture(G().brush.prepared));  // the rest of the call ran
  SetActivePlace(501);
  g.brushSize = 0;  // the prepared brush and the dab disappear
  PrepareSessionBrush();
  Dab(50, 50);
  Dab(50, 50);
  EXPECT_FALSE(HasPicture(G().brush.dab));
  EXPECT_FALSE(CurrentDocument().modified);
  g.brushSize = 20;
  PrepareSessionBrush();
  Dab(50, 50);
  EXPECT_TRUE(CurrentDocument().modified);
}

}  // namespace
}  // namespace colvaro::testing
