// The engine on a plain picture: a stroke through a PaintSurface on an Image
// of its own, with a BrushEngine of its own; two engines keep their mix apart.
#include <gtest/gtest.h>

#include <vector>

#include "dab_fixture.h"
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

}  // namespace
}  // namespace colvaro::testing
