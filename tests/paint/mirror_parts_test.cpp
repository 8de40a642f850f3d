// A mirrored dab tells each copy's change apart: the stamp's own first, then
// its copies', each the size of one stamp, together its whole change.
#include <gtest/gtest.h>

#include <string>

#include "dab_fixture.h"
#include "paint/brush.h"
#include "paint/brush_engine.h"
#include "paint/mirror_stamp.h"
#include "paint/stroke.h"

namespace colvaro::testing {
namespace {

// Lays one dab per case on a 200 x 100 picture, through a Stroke with its own engine, and checks
// the rectangles in the returned change. The brush source is set before the brush is prepared, and
// the brush prepared before the stroke begins. An unmirrored dab lists no parts, so only mirrored
// ones are compared with the whole change.
class MirrorPartsTest : public DabTest {};

TEST_F(MirrorPartsTest, EachCopysRectangleOnItsOwn) {
  // Size 15 reaches 7 pixels each way, so x starts at 20 - 7 = 13. The vertical axis moves 20 to
  // 199 - 20 = 179, starting at 172; the horizontal one moves 30 to 69, starting at 62. The circle
  // eraser ignores brushSize: eraserSize 6 gives 2 * 6 + 1 = 13.
  const struct {
    Tool tool;
    std::uint8_t axes;
    std::vector<Rect> parts;  // a dab at (20, 30) on 200 x 100
  } cases[] = {
      {Tool::kBrush, 0, {}},
      {Tool::kBrush, mirror::kVertical, {{13, 23, 15, 15}, {172, 23, 15, 15}}},
      {Tool::kBrush,
       mirror::kVertical | mirror::kHorizontal,
       {{13, 23, 15, 15}, {172, 23, 15, 15}, {13, 62, 15, 15}, {172, 62, 15, 15}}},
      {Tool::kBrushEraser, mirror::kHorizontal, {{13, 23, 15, 15}, {13, 62, 15, 15}}},
      {Tool::kCircleEraser, mirror::kVertical, {{14, 24, 13, 13}, {173, 24, 13, 13}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("tool " + std::to_string(static_cast<int>(c.tool)) + " axes " + std::to_string(c.axes));
    StrokeSettings settings;
    settings.tool = c.tool;
    settings.brushSize = 15;
    settings.fixedSize = true;
    settings.eraserStrength = 255;
    settings.eraserSize = 6;
    settings.mirrorAxes = c.axes;
    const Image disc = DiscImage(30, 30);
    BrushEngine engine;
    engine.mixedColor = RGB(0, 0, 250);
    SetBrushSource(engine, &disc);
    PrepareBrush(engine, settings);
    Image picture = Solid(200, 100, RGBA(10, 200, 30, 255));
    colvaro::Stroke stroke;
    stroke.Begin(engine, {.pixels = picture}, settings);
    const DabChange change = stroke.Dab({{20.5f, 30.5f}, 1.0f});
    stroke.End();
    ASSERT_EQ(change.parts.count, static_cast<int>(c.parts.size()));
    Rect all;
    for (std::size_t i = 0; i < c.parts.size(); ++i) {
      EXPECT_EQ(change.parts.rects[i], c.parts[i]) << i;
      all = Unite(all, change.parts.rects[i]);
    }
    if (!c.parts.empty()) {
      EXPECT_EQ(all, change.changed);
    }
  }
}

}  // namespace
}  // namespace colvaro::testing
