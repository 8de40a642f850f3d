// The status bar's coordinate field and the readout labels.
#include "ui/readouts.h"

#include <gtest/gtest.h>

#include "ui/shell_fixture.h"

namespace colvaro::testing {
namespace {

class ReadoutsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(StartUpProgram());
  }
};

TEST_F(ReadoutsTest, CoordinateTextLimits) {
  // W 1920, H 1000 + 20, margin 40 (m = 20), panels 180 and 160, no scroll:
  // x must lie in 3..1579, y in 1..943.
  struct Case {
    int x, y, sx, sy;
    const char* text;
  };
  const Case cases[] = {
      {3, 1, 0, 0, "Coords: 3,1"},
      {2, 100, 0, 0, "Coords: xxx,xxx"},
      {100, 0, 0, 0, "Coords: xxx,xxx"},
      {1579, 943, 0, 0, "Coords: 1579,943"},
      {1580, 100, 0, 0, "Coords: xxx,xxx"},
      {100, 944, 0, 0, "Coords: xxx,xxx"},
      {1600, 960, 30, 30, "Coords: 1600,960"},
      {-161, 100, 0, 0, "Coords: xxx,xxx"},
  };
  for (const Case& c : cases) {
    G().mouseX = static_cast<std::int16_t>(c.x);
    G().mouseY = static_cast<std::int16_t>(c.y);
    tk->SetGadgetAttribute(ctl::kCanvasArea, Attribute::kScrollX, c.sx);
    tk->SetGadgetAttribute(ctl::kCanvasArea, Attribute::kScrollY, c.sy);
    EXPECT_EQ(CoordinateText(), c.text) << c.x << "," << c.y;
  }
}

TEST_F(ReadoutsTest, LabelTexts) {
  GlobalState& g = G();
  g.canvasMouseX = -3;
  g.canvasMouseY = 1999;
  g.brush.sampledRed = 255;
  g.brush.sampledGreen = 0;
  g.brush.sampledBlue = 7;
  g.pickedRed = 1;
  g.pickedGreen = 22;
  g.pickedBlue = 133;
  UpdateReadouts();
  EXPECT_EQ(tk->GetGadgetText(ctl::kCoordsLabel), "Coords: -3,1999");
  EXPECT_EQ(tk->GetGadgetText(ctl::kSampledLabel), " R : 255 - G : 0 - B : 7");
  EXPECT_EQ(tk->GetGadgetText(ctl::kPickedLabel), " R : 1 / G : 22 / B : 133");
}

TEST_F(ReadoutsTest, Label64StaysWhereTheCanvasLastReportedWhileField0FollowsThePointer) {
  MoveTo(WindowXOf(100), WindowYOf(50));
  UpdateReadouts();
  EXPECT_EQ(tk->GetGadgetText(ctl::kCoordsLabel), "Coords: 100,50");
  MoveTo(1850, 500);  // the right panel: no canvas event
  UpdateReadouts();
  EXPECT_EQ(tk->GetGadgetText(ctl::kCoordsLabel), "Coords: 100,50");
  EXPECT_EQ(tk->statusTexts[0], "Coords: xxx,xxx");
  MoveTo(WindowXOf(300), WindowYOf(200));
  EXPECT_EQ(tk->statusTexts[0], "Coords: 320,220");
}

}  // namespace
}  // namespace colvaro::testing
