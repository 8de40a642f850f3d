// Keep the Transparency in the engine: the brush and the erasers, plain and
// mirrored, on a layer half painted and half empty.
#include "paint/alpha_keep.h"

#include <gtest/gtest.h>

#include <string>

#include "dab_fixture.h"
#include "paint/brush.h"
#include "paint/brush_engine.h"
#include "paint/mirror_stamp.h"
#include "paint/stroke.h"

namespace colvaro::testing {
namespace {

class AlphaKeepTest : public DabTest {};

// The left half painted with alphas 1..255 in many colours, the right half
// empty (with colour bits a keeper must not touch either).
Image HalfPainted() {
  Image picture = Solid(60, 40, 0);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 60; ++x) {
      const std::uint32_t alpha = x < 30 ? 1 + static_cast<std::uint32_t>(x * 40 + y * 7) % 255 : 0;
      picture.Row(y)[x] = RGBA(static_cast<std::uint32_t>(x * 8), static_cast<std::uint32_t>(y * 6), 90, alpha);
    }
  }
  for (int x = 30; x < 60; x += 3) picture.Row(5)[x] = RGBA(7, 8, 9, 0);
  return picture;
}

Image Painted(Tool tool, std::uint8_t axes, bool keepAlpha) {
  StrokeSettings settings;
  settings.tool = tool;
  settings.brushSize = 15;
  settings.fixedSize = true;
  settings.space = 20;
  settings.eraserStrength = 255;
  settings.eraserSize = 6;
  settings.mirrorAxes = axes;
  const Image disc = DiscImage(30, 30);
  BrushEngine engine;
  engine.mixedColor = RGB(0, 0, 250);
  SetBrushSource(engine, &disc);
  PrepareBrush(engine, settings);
  Image picture = HalfPainted();
  colvaro::Stroke stroke;
  stroke.Begin(engine, {.pixels = picture, .keepAlpha = keepAlpha}, settings);
  stroke.MoveTo({4.0f, 14.0f});
  stroke.MoveTo({56.0f, 26.0f});
  stroke.End();
  return picture;
}

TEST_F(AlphaKeepTest, ToolsChangeColourOnlyOnPaintAndNeverTheAlpha) {
  const struct {
    Tool tool;
    std::uint8_t axes;
    bool recolours;  // the brush changes colour where there is paint; the erasers only alpha
  } cases[] = {
      {Tool::kBrush, 0, true},         {Tool::kBrush, mirror::kVertical | mirror::kHorizontal, true},
      {Tool::kBrushEraser, 0, false},  {Tool::kBrushEraser, mirror::kVertical, false},
      {Tool::kCircleEraser, 0, false},
  };
  const Image before = HalfPainted();
  for (const auto& c : cases) {
    SCOPED_TRACE("tool " + std::to_string(static_cast<int>(c.tool)) + " axes " + std::to_string(c.axes));
    // Without the lock the stroke reaches both halves.
    const Image free = Painted(c.tool, c.axes, false);
    ASSERT_NE(free.pixels, before.pixels);
    const Image kept = Painted(c.tool, c.axes, true);
    int recoloured = 0;
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 60; ++x) {
        const Color was = before.At(x, y), now = kept.At(x, y);
        ASSERT_EQ(now >> 24, was >> 24) << x << "," << y;
        if ((was >> 24) == 0) {
          ASSERT_EQ(now, was) << x << "," << y;
        }
        if (now != was) ++recoloured;
      }
    }
    EXPECT_EQ(recoloured > 0, c.recolours);
  }
}

}  // namespace
}  // namespace colvaro::testing
