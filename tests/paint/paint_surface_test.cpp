// The engine on a plain picture: a stroke through a PaintSurface on an Image
// of its own, with a BrushEngine of its own; two engines keep their mix apart.
#include <gtest/gtest.h>

#include <vector>

#include "dab_fixture.h"
#include "document/blend_modes_reference.h"
#include "paint/brush.h"
#include "paint/brush_engine.h"
#include "paint/mix.h"
#include "paint/stroke.h"
#include "platform/random.h"
#include "ui/stroke_input.h"

namespace colvaro::testing {
namespace {

class PaintSurfaceTest : public DabTest {};

// Gives one colour everywhere.
struct OneColour : ColourSampler {
  Color colour = 0;
  bool Sample(const DabPoint&, Color& c) const override {
    c = colour;
    return true;
  }
};

const std::vector<DabPoint> kPath = {{10.5f, 12.0f}, {40.25f, 30.5f}, {-4.0f, 60.0f}, {115.0f, 85.5f}, {60.0f, 45.0f}};

TEST_F(PaintSurfaceTest, TwoEnginesKeepTheirMixApart) {
  GlobalState& g = G();
  g.tool = Tool::kBrush;
  g.mixEnabled = 1;
  g.mixFactor = 0.5f;
  g.viscosity = 3;
  g.colorFG = RGB(200, 0, 0);
  StrokeSettings settings = CurrentStrokeSettings();
  OneColour green;
  green.colour = RGB(0, 200, 0);

  BrushEngine a, b;
  a.mixedColor = b.mixedColor = RGB(200, 0, 0);
  a.viscosityCounter = b.viscosityCounter = -1;
  PrepareBrush(a, settings);
  Image picture;
  picture.width = 120;
  picture.height = 90;
  picture.pixels.assign(120 * 90, 0);
  colvaro::Stroke stroke;
  stroke.Begin(a, {picture, nullptr, &green}, settings);
  for (const DabPoint& p : kPath) {
    TickViscosity(a, settings.viscosity);
    stroke.MoveTo(p);
  }
  stroke.End();
  EXPECT_EQ(a.mixedColor, MixColor(RGB(200, 0, 0), RGB(0, 200, 0), 0.5f));
  EXPECT_EQ(a.sampledColor, RGB(0, 200, 0));
  // b was not painted with: its mix and countdown are as they were.
  EXPECT_EQ(b.mixedColor, RGB(200, 0, 0));
  EXPECT_EQ(b.sampledColor, Color{0});
  EXPECT_EQ(b.viscosityCounter, -1);
  // Nor was the session's.
  EXPECT_EQ(g.brush.sampledColor, Color{0});
}

// A brush picture of its own and the engine it prepares in, apart from the
// session: two engines with different pictures and colours each paint with
// their own prepared brush and dab.
TEST_F(PaintSurfaceTest, TwoEnginesKeepTheirPicturesApart) {
  StrokeSettings settings;
  settings.brushSize = 21;
  settings.fixedSize = true;
  const Image disc = DiscImage(50, 50), square = Solid(50, 50, RGBA(0, 0, 0, 255));
  BrushEngine a, b;
  a.mixedColor = RGB(200, 0, 0);
  b.mixedColor = RGB(0, 0, 200);
  SetBrushSource(a, &disc);
  SetBrushSource(b, &square);
  PrepareBrush(a, settings);
  const Image aPrepared = a.prepared;
  PrepareBrush(b, settings);
  EXPECT_TRUE(a.prepared.pixels == aPrepared.pixels) << "b's prepare left a's brush alone";

  Image picture = Solid(60, 40, 0);
  colvaro::Stroke stroke;
  stroke.Begin(b, {picture, nullptr, nullptr}, settings);
  stroke.MoveTo({30.0f, 20.0f});
  stroke.End();
  const Image bDab = b.dab;
  stroke.Begin(a, {picture, nullptr, nullptr}, settings);
  stroke.MoveTo({30.0f, 20.0f});
  stroke.End();
  EXPECT_TRUE(b.dab.pixels == bDab.pixels) << "a's stroke left b's dab alone";
  // a's red disc over b's blue square: red at the centre, the square's blue
  // left in the corner the disc does not reach.
  EXPECT_GT(Red(picture.At(30, 20)), 190u);
  EXPECT_LT(Blue(picture.At(30, 20)), 10u);
  EXPECT_EQ(picture.At(30 + 9, 20 - 9) & 0xFFFFFFu, RGB(0, 0, 200));
}

// The composite the canvas shows of one layer of full opacity in the normal
// mode: the layer over white.
struct OverWhite : ColourSampler {
  const Image* picture = nullptr;
  bool Sample(const DabPoint& at, Color& colour) const override {
    const int x = DabPixelX(at), y = DabPixelY(at);
    if (x < 0 || y < 0 || x >= picture->width || y >= picture->height) return false;
    colour = ComposePixelModeReference(picture->At(x, y), RGB(255, 255, 255), 255, 0);
    return true;
  }
};

// Pixels to erase and to mix with: a ramp of colours and alphas.
Image Ramp(int w, int h) {
  Image image = Solid(w, h, 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      image.Row(y)[x] = RGBA(2 * x, 3 * y, 90, 40 + (x + y) % 200);
    }
  }
  return image;
}

struct SamePixelsCase {
  const char* name;
  Tool tool;
  std::uint16_t size;
  std::int8_t randomRotation;
  std::uint16_t rotation;
  std::int16_t space;
  bool randomSize;
  bool mix;
};

const SamePixelsCase kSamePixels[] = {
    {"plain brush, a dab per move", Tool::kBrush, 31, 0, 0, 0, false, false},
    {"turned brush, spaced, random sizes", Tool::kBrush, 25, 0, 30, 20, true, false},
    {"random turns and sizes, mixing", Tool::kBrush, 40, 1, 0, 15, true, true},
    {"brush eraser, turned, random sizes", Tool::kBrushEraser, 31, 0, 45, 25, true, false},
    {"circle eraser, spaced", Tool::kCircleEraser, 17, 0, 0, 30, false, false},
};

const std::vector<DabPoint> kStrokePath = {{12.5f, 14.0f},  {30.25f, 22.5f}, {55.0f, 40.75f}, {80.5f, 35.0f},
                                           {104.0f, 70.5f}, {60.0f, 80.0f},  {-6.0f, 50.25f}};

// A stroke through a PaintSurface on a plain picture, with a fresh engine and
// settings made by hand, lays the same pixels as the program's stroke on the
// session's active layer: nothing the engine needs lies elsewhere.
TEST_F(PaintSurfaceTest, APlainPictureGetsThePixelsOfTheProgramsStroke) {
  const Image start = Ramp(120, 90);
  const Image disc = DiscImage(50, 50);
  for (const SamePixelsCase& c : kSamePixels) {
    StrokeSettings settings;
    settings.tool = c.tool;
    settings.brushSize = c.size;
    settings.brushAlpha = 230;
    settings.randomRotation = c.randomRotation;
    settings.brushRotation = c.rotation;
    settings.space = c.space;
    settings.fixedSize = !c.randomSize;
    settings.sizeMinPercent = 40;
    settings.mixEnabled = c.mix;
    settings.mixFactor = 0.5f;
    settings.colorFG = RGB(200, 30, 60);
    settings.eraserStrength = 180;
    settings.eraserSize = 6;

    // The program's way: the session's settings, engine, layer and stroke.
    SetUp();
    GlobalState& g = G();
    g.tool = c.tool;
    g.brushSize = c.size;
    g.brushAlpha = 230;
    g.randomRotation = c.randomRotation;
    g.brushRotation = c.rotation;
    g.brushSpace = c.space;
    g.fixedSize = c.randomSize ? 0 : 1;
    g.sizeMinPercent = 40;
    g.mixEnabled = c.mix ? 1 : 0;
    g.mixFactor = 0.5f;
    g.colorFG = RGB(200, 30, 60);
    g.eraserStrength = 180;
    g.eraserSize = 6;
    ASSERT_TRUE(PutImage(img::kBrushSource, disc));
    ASSERT_NE(LayerImage(501), nullptr);
    *LayerImage(501) = start;
    MarkCanvasAll();
    RedrawCanvas();
    UsePaintColor(g.colorFG);
    RandomSeed(77);
    BeginStroke(kStrokePath[0], 1.0f);
    for (std::size_t i = 1; i < kStrokePath.size(); ++i) StrokeTo(kStrokePath[i]);
    EndStroke();
    const Image program = *LayerImage(501);
    const Color programMix = g.brush.mixedColor;
    ASSERT_FALSE(program.pixels == start.pixels) << c.name << ": the stroke painted";

    // The engine's own way: a plain picture, a fresh engine.
    Image picture = start;
    OverWhite sampler;
    sampler.picture = &picture;
    BrushEngine engine;
    SetBrushSource(engine, &disc);
    engine.mixedColor = settings.colorFG;
    PrepareBrush(engine, settings);
    RandomSeed(77);
    colvaro::Stroke stroke;
    stroke.Begin(engine, {picture, nullptr, &sampler}, settings);
    stroke.Press({kStrokePath[0].x, kStrokePath[0].y, 1.0f});
    for (std::size_t i = 1; i < kStrokePath.size(); ++i) stroke.MoveTo(kStrokePath[i]);
    stroke.Release();
    stroke.End();

    EXPECT_TRUE(picture.pixels == program.pixels) << c.name;
    EXPECT_EQ(engine.mixedColor, programMix) << c.name;
    TearDown();
  }
}

}  // namespace
}  // namespace colvaro::testing
