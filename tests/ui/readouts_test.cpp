// The status bar's coordinate field and the readout labels.
#include "ui/readouts.h"

#include <gtest/gtest.h>

#include "document/canvas.h"
#include "ui/layout.h"
#include "ui/shell_fixture.h"
#include "ui/view_control.h"
#include "ui/view_zoom.h"

namespace colvaro::testing {
namespace {

// Checks the two places that show the pointer position: the status bar's field 0, worked out from
// the window pointer and the canvas scroll, and the labels, which UpdateReadouts fills from
// GlobalState. Each test starts the program first. The limits test sets pointer and scroll
// directly, while the last one sends moves through the dispatcher to show where the two readouts
// part.
class ReadoutsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(StartUpProgram());
  }
};

TEST_F(ReadoutsTest, CoordinateTextLimits) {
  // W 1920, H 1000 + 20, margin 40 (m = 20), panels 180 and 160, no scroll:
  // x must lie in 3..1579, y in 1..943; the text names the document pixel
  // there, m less in both (the grey surround before the canvas is negative).
  struct Case {
    int x, y, sx, sy;
    const char* text;
  };
  const Case cases[] = {
      {3, 1, 0, 0, "Coords: -17,-19"},         {2, 100, 0, 0, "Coords: xxx,xxx"},
      {100, 0, 0, 0, "Coords: xxx,xxx"},       {1579, 943, 0, 0, "Coords: 1559,923"},
      {1580, 100, 0, 0, "Coords: xxx,xxx"},    {100, 944, 0, 0, "Coords: xxx,xxx"},
      {1600, 960, 30, 30, "Coords: 1580,940"}, {-161, 100, 0, 0, "Coords: xxx,xxx"},
  };
  for (const Case& c : cases) {
    G().mouseX = static_cast<std::int16_t>(c.x);
    G().mouseY = static_cast<std::int16_t>(c.y);
    tk->SetGadgetAttribute(ctl::kCanvasArea, Attribute::kScrollX, c.sx);
    tk->SetGadgetAttribute(ctl::kCanvasArea, Attribute::kScrollY, c.sy);
    EXPECT_EQ(CoordinateText(), c.text) << c.x << "," << c.y;
  }
}

// The field names the document's pixel at every zoom, angle and mirror (it
// once showed the inner point: "1597,851" over pixel 1064,567 at 150 %).
TEST_F(ReadoutsTest, CoordinateTextNamesTheDocumentPixelAtAnyZoomAngleAndMirror) {
  CurrentDocument().width = 1400;
  CurrentDocument().height = 900;
  ResetCanvasSurface(1400, 900);
  FitCanvasToDocument();
  const int m = G().canvasMargin / 2;
  struct Case {
    int percent;
    double degrees;
    bool mirror;
    int canvasX, canvasY;  // the pointer in the canvas control's pixels
    const char* text;
  };
  const Case cases[] = {
      {150, 0, false, 1597, 851, "Coords: 1064,567"},
      {50, 0, false, 300, 200, "Coords: 600,400"},
      {100, 0, true, 100, 50, "Coords: 1299,50"},  // the pixel's middle, 100.5, shows 1299.5
      // A quarter turn clockwise: the canvas is 900 wide, the document's left column its top row.
      {100, 90, false, 849, 100, "Coords: 100,50"},
      // Mirrored, then turned: x = (2800 - Y) / 2, y = (1800 - X) / 2 at 200 %.
      {200, 90, true, 200, 300, "Coords: 1249,799"},
      {100, 180, false, 10, 20, "Coords: 1389,879"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.percent << " " << c.degrees << " " << c.mirror);
    ZoomAbout(ZoomStepOfPercent(c.percent), {0, 0});
    TurnViewTo(c.degrees, c.mirror);
    // Scrolled so that the field's limits hold the point.
    tk->SetGadgetAttribute(ctl::kCanvasArea, Attribute::kScrollX, 400);
    tk->SetGadgetAttribute(ctl::kCanvasArea, Attribute::kScrollY, 100);
    G().mouseX = static_cast<std::int16_t>(m + c.canvasX);
    G().mouseY = static_cast<std::int16_t>(m + c.canvasY);
    EXPECT_EQ(CoordinateText(), c.text);
  }
  TurnViewTo(0, false);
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
  EXPECT_EQ(tk->statusTexts[0], "Coords: 300,200");
}

}  // namespace
}  // namespace colvaro::testing
