// The pen's pressure, the random switches and the spacing on the paint dab:
// the fast dab against the straightforward one, what each switch draws, and
// what it changes.
#include <gtest/gtest.h>

#include <cmath>

#include "app/app_settings.h"
#include "dab_fixture.h"
#include "document/workspace.h"
#include "paint/brush.h"
#include "paint/dab_reference.h"
#include "paint/dab_spacing.h"
#include "paint/dab_variation.h"
#include "support/layer_places.h"
#include "ui/stroke_input.h"

namespace colvaro::testing {
namespace {

// Checks the paint dab with pen pressure, the random switches and spacing in two ways. Some tests
// run a stroke through the program and again through the straightforward dab, each from the same
// state and seed, and compare the results. The others paint a dab, rewind the generator to the
// same seed and repeat its draws by hand to work out the pixels to expect. That second way depends
// on the hand-made draws following the dab's own order: size, turn if on, scatter, opacity, then
// colour.
class DabSwitchesTest : public DabTest {
 protected:
  void SetUp() override {
    DabTest::SetUp();
    // The pressure switches, the pressure curve and the random colour amounts live in the
    // application settings, which the fixture's snapshot does not cover, so each test begins by
    // resetting them.
    ResetAppSettings();
  }

  // Strictly between 0 and 1, so that pressure makes a difference wherever a switch lets it act.
  static constexpr float kPressure = 0.4f;
  static void PenDab(std::int32_t x, std::int32_t y) {
    BeginStroke();
    StrokeTo(At(x, y), kPressure);
    EndStroke();
  }
  static void PenDabReference(std::int32_t x, std::int32_t y) {
    ApplyReference(PaintDabReference(G().brush, Target(), CurrentStrokeSettings(), {At(x, y), kPressure}));
  }

  // One upright dab of fixed size at the document's centre on an empty layer,
  // mixing off; the layer it leaves.
  Image OneDab(std::uint64_t seed) {
    // A fresh transparent layer each time means the returned copy holds this dab alone and can be
    // compared pixel by pixel with another call's.
    SetLayers(1, 0);
    RandomSeed(seed);
    // At() takes half the margin off again: with a margin of 20, (70, 55) becomes (60, 45), the
    // middle of the 120 x 90 document.
    Dab(60 + G().canvasMargin / 2, 45 + G().canvasMargin / 2);
    return *LayerImage(501);
  }
  void Upright() {
    GlobalState& g = G();
    // With no random turn the dab makes one draw fewer, which is why the tests built on this
    // repeat only the size draw before a switch's own.
    g.randomRotation = 0;
    g.brushRotation = 0;
    g.fixedSize = 1;
    g.mixEnabled = 0;
    // This is only the amount; nothing scatters until a test turns randomScatter on.
    g.brushScatter = 30;
    g.brush.mixedColor = RGB(200, 30, 60);
    // Comes last so that the brush is prepared from the settings above.
    PrepareSessionBrush();
  }
};

TEST_F(DabSwitchesTest, SwitchesAndPressureEqualTheStraightforwardDab) {
  struct Case {
    const char* name;
    bool scatter, opacity, colour, pressureSize, pressureOpacity;
    int fixedSize;
  } cases[] = {
      {"scatter", true, false, false, false, false, 1},
      {"random opacity", false, true, false, false, false, 1},
      {"random colour", false, false, true, false, false, 0},
      {"pressure on the size", false, false, false, true, false, 0},
      {"pressure on the alpha", false, false, false, false, true, 1},
      {"everything", true, true, true, true, true, 0},
  };
  for (const Case& c : cases) {
    SetLayers(2, 1);
    GlobalState& g = G();
    g.randomScatter = c.scatter;
    g.randomOpacity = c.opacity;
    g.randomColor = c.colour;
    g.brushScatter = 40;
    g.fixedSize = static_cast<std::int8_t>(c.fixedSize);
    g.viscosity = 2;
    AppSet().pressureSize = c.pressureSize;
    AppSet().pressureOpacity = c.pressureOpacity;
    RandomSeed(9);
    // Lays down some paint first, so the compared dabs meet a layer that is not empty. Seed 9
    // governs only these four dabs, since the comparison reseeds for each of its runs.
    Stroke(PenDab, 4)();
    ExpectSameAsReference(Stroke(PenDab, 20), Stroke(PenDabReference, 20), c.name);
  }
}

// Off, a switch draws nothing; on, the scatter draws twice, the opacity once
// and the colour twice, after the size and the turn.
TEST_F(DabSwitchesTest, EachSwitchDrawsOnlyWhenOn) {
  // Two draws are the base, for size and turn; with everything on the count is 2 + 2 + 1 + 2 = 7.
  struct Case {
    bool scatter, opacity, colour;
    int draws;
  } cases[] = {{false, false, false, 2},
               {true, false, false, 4},
               {false, true, false, 3},
               {false, false, true, 4},
               {true, true, true, 7}};
  for (const Case& c : cases) {
    GlobalState& g = G();
    g.randomScatter = c.scatter;
    g.randomOpacity = c.opacity;
    g.randomColor = c.colour;
    RandomSeed(5);
    for (int i = 0; i < c.draws; ++i) Random(7);
    // The draw after the skipped ones serves as a fingerprint of the generator's position. If the
    // dab draws once too often or too seldom, its following draw comes from another place in the
    // sequence and almost surely differs.
    const int after = Random(1 << 30);
    RandomSeed(5);
    PenDab(50, 50);  // the pen's pressure draws nothing
    EXPECT_EQ(Random(1 << 30), after) << c.draws;
  }
}

TEST_F(DabSwitchesTest, EachSwitchChangesOnlyWhatItNames) {
  Upright();
  const Image plain = OneDab(21);
  const int d = G().brushSize;

  // The scatter: the same dab, moved.
  G().randomScatter = 1;
  const Image scattered = OneDab(21);
  RandomSeed(21);
  // Repeats the size draw and drops its result: the dab makes this draw even at a fixed size, and
  // without it the scatter would be read one place too early.
  Random(d - SmallestStampSize(CurrentStrokeSettings()));
  double dx = 0, dy = 0;
  DrawScatter(d, G().brushScatter, dx, dy);
  // The whole position is turned into a pixel before the centre is subtracted, because DabPixel
  // rounds down: a dx of -0.25 gives pixel 59 and a shift of -1, where cutting off dx alone would
  // give 0.
  const int sx = DabPixel(60 + dx) - 60, sy = DabPixel(45 + dy) - 45;
  // Without a real shift the comparison below would pass even if the scatter did nothing.
  ASSERT_TRUE(sx != 0 || sy != 0) << "the seed moves the dab";
  for (int y = 0; y < plain.height; ++y) {
    for (int x = 0; x < plain.width; ++x) {
      const bool inside = x - sx >= 0 && y - sy >= 0 && x - sx < plain.width && y - sy < plain.height;
      // A pixel whose source would lie outside the layer must be fully transparent.
      ASSERT_EQ(scattered.At(x, y), inside ? plain.At(x - sx, y - sy) : 0u) << x << "," << y;
    }
  }
  G().randomScatter = 0;

  // The opacity: the same footprint and colour, the stamp alpha drawn.
  G().randomOpacity = 1;
  // Another seed than the plain dab's is fine here: with fixed size, no turn and no mixing, the
  // seed changes nothing but the switch under test.
  const Image faint = OneDab(22);
  RandomSeed(22);
  Random(d - SmallestStampSize(CurrentStrokeSettings()));
  const std::uint32_t k = static_cast<std::uint32_t>(DrawOpacity(255));
  ASSERT_LT(k, 255u);
  for (std::size_t i = 0; i < plain.pixels.size(); ++i) {
    // Whole-number division rounds down: k = 100 on an alpha of 128 gives 12800 / 255 = 50. Where
    // this comes to 0 the colour is not compared.
    const std::uint32_t a = Alpha(plain.pixels[i]), expected = k * a / 255;
    ASSERT_EQ(Alpha(faint.pixels[i]), expected) << i;
    if (expected != 0) {
      ASSERT_EQ(faint.pixels[i] & 0xFFFFFFu, plain.pixels[i] & 0xFFFFFFu) << i;
    }
  }
  G().randomOpacity = 0;

  // The colour: the same alphas, every painted pixel in the drawn colour.
  G().randomColor = 1;
  const Image tinted = OneDab(23);
  RandomSeed(23);
  Random(d - SmallestStampSize(CurrentStrokeSettings()));
  // The hue, then the value, each 10 either way at the start-up settings.
  const int hue = Random(20) - 10;
  const int value = Random(20) - 10;
  // Mixing is off, so mixedColor is still the colour Upright set and can serve as the base for the
  // variation.
  const Color c = VaryColour(G().brush.mixedColor, hue, value);
  ASSERT_NE(c, G().brush.mixedColor & 0xFFFFFFu);
  for (std::size_t i = 0; i < plain.pixels.size(); ++i) {
    ASSERT_EQ(Alpha(tinted.pixels[i]), Alpha(plain.pixels[i])) << i;
    if (Alpha(plain.pixels[i]) != 0) {
      ASSERT_EQ(tinted.pixels[i] & 0xFFFFFFu, c) << i;
    }
  }
}

TEST_F(DabSwitchesTest, RandomColourAmountsSetTheReachOfTheDraws) {
  Upright();
  const Image plain = OneDab(31);
  const int d = G().brushSize;
  G().randomColor = 1;
  const struct { int hue, value; } cases[] = {{0, 0}, {45, 3}, {0, 40}, {180, 100}};
  for (const auto& c : cases) {
    AppSet().randomHue = c.hue;
    AppSet().randomValue = c.value;
    const Image tinted = OneDab(32);
    RandomSeed(32);
    Random(d - SmallestStampSize(CurrentStrokeSettings()));
    // An amount of 45 draws from 90 and shifts down by 45, centring the reach on 0. The hue call
    // is made even for an amount of 0, keeping the value draw second as in the dab.
    const int hue = Random(2 * c.hue) - c.hue;
    const int value = Random(2 * c.value) - c.value;
    const Color colour = VaryColour(G().brush.mixedColor, hue, value);
    if (c.hue == 0 && c.value == 0) {
      ASSERT_EQ(colour, G().brush.mixedColor & 0xFFFFFFu) << "no reach: the brush colour";
    }
    for (std::size_t i = 0; i < plain.pixels.size(); ++i) {
      ASSERT_EQ(Alpha(tinted.pixels[i]), Alpha(plain.pixels[i])) << i;
      if (Alpha(plain.pixels[i]) != 0) {
        ASSERT_EQ(tinted.pixels[i] & 0xFFFFFFu, colour) << c.hue << "," << c.value << " at " << i;
      }
    }
  }
}

TEST_F(DabSwitchesTest, ThePressureCurveBendsThePenPressure) {
  const struct {
    float p;
    int gamma;
    float bent;
  } curve[] = {
      {0.37f, 100, 0.37f}, {0.5f, 200, 0.25f}, {0.25f, 50, 0.5f},  {0.0f, 300, 0.0f},
      {1.0f, 25, 1.0f},    {1.5f, 200, 1.5f},  {-0.2f, 50, -0.2f},
  };
  // Inside 0 to 1 the curve is p to the power gamma / 100: 0.5 at 200 gives 0.25, and 0.25 at 50
  // gives 0.5. Pressures outside that range come back unchanged.
  for (const auto& c : curve) EXPECT_EQ(CurvedPressure(c.p, c.gamma), c.bent) << c.p << " at " << c.gamma;

  // A stroke at p through the curve is the straight stroke at the bent p.
  Upright();
  AppSet().pressureSize = true;
  AppSet().pressureOpacity = true;
  // Layer and seed are renewed on every call, leaving gamma and pressure as the only differences
  // between two strokes.
  const auto stroke = [this](int gamma, float pressure) {
    AppSet().pressureGamma = gamma;
    SetLayers(1, 0);
    RandomSeed(41);
    BeginStroke();
    StrokeTo(At(60, 45), pressure);
    StrokeTo(At(70, 47), pressure);
    EndStroke();
    return *LayerImage(501);
  };
  const Image bent = stroke(200, 0.6f);
  EXPECT_EQ(bent.pixels, stroke(100, static_cast<float>(std::pow(0.6f, 2.0))).pixels);
  // Guards against a curve that is ignored, which would leave the bent stroke equal to the
  // straight one at 0.6.
  EXPECT_NE(bent.pixels, stroke(100, 0.6f).pixels);
}

TEST_F(DabSwitchesTest, PressureScalesTheSizeAndTheAlpha) {
  Upright();
  G().brushSize = 40;
  G().sizeMinPercent = 30;
  // Upright prepared the brush before the size became 40, so it has to be prepared again.
  PrepareSessionBrush();
  struct Case {
    bool size, opacity;
    float pressure;
    int side;
    std::uint32_t centreAlpha;
  } cases[] = {
      {true, true, 1.0f, 40, 255},   {true, true, 0.25f, 19, 64},   {false, true, 0.25f, 40, 64},
      {true, false, 0.25f, 19, 255}, {false, false, 0.0f, 40, 255},
  };
  // Size runs from the minimum to the full brush: 30 % of 40 is 12, and 12 + 0.25 * 28 = 19. Alpha
  // scales from zero: 0.25 * 255 = 63.75, rounded to 64. With both switches off even pressure 0
  // leaves 40 and 255.
  for (const Case& c : cases) {
    AppSet().pressureSize = c.size;
    AppSet().pressureOpacity = c.opacity;
    SetLayers(1, 0);
    BeginStroke();
    StrokeTo(At(60 + G().canvasMargin / 2, 45 + G().canvasMargin / 2), c.pressure);
    EndStroke();
    EXPECT_EQ(G().brush.dab.width, c.side) << c.pressure;
    // The dab's picture carries the brush's own alpha without the pressure, so the expected layer
    // alpha is the product of the two over 255.
    EXPECT_EQ(Alpha(LayerImage(501)->At(60, 45)), c.centreAlpha * Alpha(G().brush.dab.At(c.side / 2, c.side / 2)) / 255)
        << c.pressure;
  }
}

// With spacing the dabs go along the path; each is the straightforward dab at
// its place, mixing the composite at its own pixel with the dabs before it on.
class OwnPixelSampler : public ColourSampler {
 public:
  bool Sample(const DabPoint& at, Color& colour) const override {
    Image canvas;  // the stack over white, as a stroke samples it
    // Composed anew for every sample, so that a dab sees the paint of the dabs before it in the
    // same stroke.
    ComposeOverWhiteReference(canvas);
    const int x = DabPixelX(at), y = DabPixelY(at);
    // Outside the canvas there is nothing to sample, and colour is left as it was.
    if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) return false;
    colour = canvas.At(x, y);
    return true;
  }
};

TEST_F(DabSwitchesTest, SpacedStrokeEqualsTheStraightforwardDabsAlongThePath) {
  GlobalState& g = G();
  g.brushSpace = 25;  // 31 * 0.25 = 7.75 px
  g.viscosity = 0;    // every dab samples
  g.randomScatter = 1;
  SetLayers(2, 1);
  // The second segment tests the carried rest: the first is about 35.09 px long, taking four steps
  // of 7.75 and leaving 4.09, and the next adds only 1.12, so no dab falls on it.
  const StrokePoint points[] = {{5, 10}, {40, 12.5}, {41, 13}, {100, 80}, {90, 20}};
  const auto fast = [&] {
    BeginStroke({static_cast<float>(points[0].x), static_cast<float>(points[0].y)}, 1.0f);
    for (std::size_t i = 1; i < std::size(points); ++i) {
      // Ticks once for each pointer move, not for each dab, and the reference does the same.
      TickViscosity(G().brush, G().viscosity);
      StrokeTo({static_cast<float>(points[i].x), static_cast<float>(points[i].y)}, 1.0f);
    }
    EndStroke();
  };
  const auto reference = [&] {
    const OwnPixelSampler sampler;
    // Looked up inside the lambda because the document is restored just before this runs, and the
    // surface must refer to the layer as it is then.
    const PaintSurface target{*LayerImage(ActivePlace()), nullptr, &sampler};
    const StrokeSettings settings = CurrentStrokeSettings();
    const auto place = [&](const StrokePoint& p) {
      ApplyReference(PaintDabReference(G().brush, target, settings,
                                       {{static_cast<float>(p.x), static_cast<float>(p.y)}, p.pressure}));
    };
    DabSpacer spacer;
    spacer.Start(points[0], place);
    for (std::size_t i = 1; i < std::size(points); ++i) {
      TickViscosity(G().brush, G().viscosity);
      spacer.Advance(points[i], DabStep(g.brushSize, g.brushSpace), place);
    }
  };
  ExpectSameAsReference(fast, reference, "spaced stroke");
}

// The erasers follow the spacing too: one long move erases all along it.
TEST_F(DabSwitchesTest, ErasersFollowTheSpacing) {
  for (const Tool tool : {Tool::kCircleEraser, Tool::kBrushEraser}) {
    SCOPED_TRACE(tool == Tool::kCircleEraser ? "circle eraser" : "brush eraser");
    SetLayers(1, 0);
    for (Color& c : LayerImage(501)->pixels) c = RGBA(10, 20, 30, 255);
    MarkCanvasAll();
    RedrawCanvas();
    GlobalState& g = G();
    g.tool = tool;
    g.eraserSize = 4;
    g.eraserStrength = 200;
    // 10 % of a size of 4 is 0.4 px, which DabStep raises to one pixel, close enough to leave no
    // gap along the line.
    g.brushSpace = 10;
    BeginStroke({10.0f, 40.0f}, 1.0f);
    StrokeTo({110.0f, 40.0f}, 1.0f);
    EndStroke();
    for (int x = 10; x <= 110; ++x) ASSERT_LT(Alpha(LayerImage(501)->At(x, 40)), 255u) << x;
    g.brushSpace = 0;
    SetLayers(1, 0);
    for (Color& c : LayerImage(501)->pixels) c = RGBA(10, 20, 30, 255);
    BeginStroke({10.0f, 40.0f}, 1.0f);
    StrokeTo({110.0f, 40.0f}, 1.0f);
    EndStroke();
    // With spacing 0 the press paints nothing and the move paints only at x = 110, 50 px away and
    // out of the eraser's reach.
    EXPECT_EQ(Alpha(LayerImage(501)->At(60, 40)), 255u) << "one dab per move, at its end";
  }
}

}  // namespace
}  // namespace colvaro::testing
