// A stroke's moves shown once a frame: what waits, when it shows, and that
// the picture comes out the same whatever the frames.
#include "ui/canvas_frames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "document/canvas.h"
#include "document/canvas_reference.h"
#include "document/canvas_show.h"
#include "paint/brush.h"
#include "platform/random.h"
#include "support/layer_places.h"
#include "ui/command_table.h"
#include "ui/readouts.h"
#include "ui/shell_fixture.h"
#include "ui/stroke_input.h"
#include "ui/tools/tool_controller.h"

namespace colvaro::testing {
namespace {

// The frames' clock: it stands still unless a test moves it, or moves by
// `step` at every reading.
std::uint32_t now = 1000;
std::uint32_t step = 0;
std::uint32_t TestClock() {
  now += step;
  return now;
}

class FramesTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    now = 1000;
    step = 0;
    SetFrameClock(TestClock);
    RandomSeed(3);
    ASSERT_TRUE(StartUpProgram());
    // The shipped brush and mixing, smaller, over patches of colour for the mix to take up.
    G().brushSize = 40;
    G().viscosity = 0;  // every dab takes up colour
    PrepareSessionBrush();
    Image& layer = *LayerImage(500 + 1);
    for (int y = 0; y < layer.height; ++y) {
      for (int x = 0; x < layer.width; ++x) {
        if ((x / 23 + y / 17) % 3 == 0) layer.Row(y)[x] = RGBA(x % 256, 40, y % 256, 255);
      }
    }
    MarkCanvasAll();
    RefreshCanvas();
    tk->canvasRepaints.clear();
  }
  void TearDown() override {
    SetFrameClock(nullptr);
    ShellTest::TearDown();
  }
  std::string PointerField() { return tk->StatusBarFieldText(0); }
  void ExpectCanvasIsTheLayers() {
    Image reference;
    ComposeReference(reference);
    EXPECT_EQ(CanvasSurface().pixels, reference.pixels);
  }
};

TEST_F(FramesTest, MovesOfOneFrameShowAtItsEnd) {
  MoveTo(WindowXOf(100), WindowYOf(100));
  Press(WindowXOf(100), WindowYOf(100));
  ASSERT_TRUE(StrokeRunning());
  EXPECT_FALSE(tk->canvasRepaints.empty());  // the press shows at once
  tk->canvasRepaints.clear();
  const std::string field = PointerField();
  const std::string readout = tk->GetGadgetText(ctl::kCoordsLabel);
  now += 5;
  for (int x = 104; x <= 140; x += 4) MoveTo(WindowXOf(x), WindowYOf(100));
  // Within the frame the moves only paint: the field and the readouts wait.
  EXPECT_TRUE(tk->canvasRepaints.empty());
  EXPECT_TRUE(CanvasChangesWaiting());
  EXPECT_EQ(PointerField(), field);
  EXPECT_EQ(tk->GetGadgetText(ctl::kCoordsLabel), readout);
  EXPECT_EQ(MillisecondsToCanvasFrame(), kCanvasFrameMilliseconds - 5);
  ShowCanvasWhenDue();
  EXPECT_TRUE(tk->canvasRepaints.empty());  // not yet due

  now += kCanvasFrameMilliseconds - 5;
  EXPECT_EQ(MillisecondsToCanvasFrame(), 0);
  ShowCanvasWhenDue();
  ASSERT_FALSE(tk->canvasRepaints.empty());
  EXPECT_EQ(PointerField(), CoordinateText());
  EXPECT_NE(PointerField(), field);
  // The readouts come with the frame.
  EXPECT_EQ(tk->GetGadgetText(ctl::kCoordsLabel), CanvasPointerText());
  EXPECT_EQ(tk->GetGadgetText(ctl::kSampledLabel), SampledColorText());
  EXPECT_NE(tk->GetGadgetText(ctl::kCoordsLabel), readout);
  EXPECT_FALSE(CanvasChangesWaiting());
  EXPECT_EQ(MillisecondsToCanvasFrame(), -1);
  ExpectCanvasIsTheLayers();

  // After a pause the next move shows at once; the release shows what waits.
  now += 100;
  tk->canvasRepaints.clear();
  MoveTo(WindowXOf(150), WindowYOf(104));
  EXPECT_FALSE(tk->canvasRepaints.empty());
  MoveTo(WindowXOf(160), WindowYOf(108));
  EXPECT_TRUE(CanvasChangesWaiting());
  Release();
  EXPECT_FALSE(CanvasChangesWaiting());
  EXPECT_EQ(PointerField(), CoordinateText());
  EXPECT_EQ(tk->GetGadgetText(ctl::kCoordsLabel), CanvasPointerText());
  ExpectCanvasIsTheLayers();
}

// The brush's outline follows a stroke's moves with the canvas's frames, not
// at each move (each change repaints the window); the frame shows where the
// last move left it, as a move without a stroke would.
TEST_F(FramesTest, TheOutlineMovesWithTheFrames) {
  MoveTo(WindowXOf(100), WindowYOf(100));
  Press(WindowXOf(100), WindowYOf(100));
  ASSERT_TRUE(StrokeRunning());
  const CanvasOverlay atPress = tk->canvasOverlay;
  ASSERT_FALSE(atPress.Empty());
  now += 5;
  for (int x = 104; x <= 140; x += 4) MoveTo(WindowXOf(x), WindowYOf(100));
  EXPECT_EQ(tk->canvasOverlay, atPress);
  EXPECT_EQ(MillisecondsToCanvasFrame(), kCanvasFrameMilliseconds - 5);
  now += kCanvasFrameMilliseconds - 5;
  ShowCanvasWhenDue();
  const CanvasOverlay atFrame = tk->canvasOverlay;
  EXPECT_NE(atFrame, atPress);
  // A move that paints nothing new still brings the outline with its frame.
  now += 100;
  MoveTo(WindowXOf(140), WindowYOf(130));
  const CanvasOverlay later = tk->canvasOverlay;
  EXPECT_NE(later, atFrame);
  now += 5;
  MoveTo(WindowXOf(141), WindowYOf(100));
  EXPECT_EQ(tk->canvasOverlay, later);
  EXPECT_EQ(MillisecondsToCanvasFrame(), kCanvasFrameMilliseconds - 5);
  Release();
  EXPECT_EQ(MillisecondsToCanvasFrame(), -1);
  const CanvasOverlay released = tk->canvasOverlay;
  MoveTo(WindowXOf(141), WindowYOf(120));
  MoveTo(WindowXOf(141), WindowYOf(100));  // no stroke: shown at once
  EXPECT_EQ(tk->canvasOverlay, released);
}

// A line's or a shape's preview follows the drag once a frame as well; the
// release shows the result at once, and moves without a drag show at once.
TEST_F(FramesTest, AShapesPreviewFollowsTheDragWithTheFrames) {
  for (const MenuItemNumber tool : {tools::kCommandBox, tools::kCommandSimpleLine}) {
    SCOPED_TRACE(tool);
    RunCommand(tool);
    now += 100;
    MoveTo(WindowXOf(100), WindowYOf(100));
    Press(WindowXOf(100), WindowYOf(100));
    MoveTo(WindowXOf(120), WindowYOf(130));
    const CanvasOverlay first = tk->canvasOverlay;
    ASSERT_FALSE(first.Empty());
    now += 5;
    for (int x = 124; x <= 160; x += 4) MoveTo(WindowXOf(x), WindowYOf(130));
    EXPECT_EQ(tk->canvasOverlay, first);
    EXPECT_EQ(MillisecondsToCanvasFrame(), kCanvasFrameMilliseconds - 5);
    now += kCanvasFrameMilliseconds - 5;
    ShowCanvasWhenDue();
    const CanvasOverlay atFrame = tk->canvasOverlay;
    EXPECT_NE(atFrame, first);
    EXPECT_EQ(MillisecondsToCanvasFrame(), -1);
    now += 5;
    MoveTo(WindowXOf(170), WindowYOf(140));
    EXPECT_EQ(tk->canvasOverlay, atFrame);
    Release();
    EXPECT_EQ(MillisecondsToCanvasFrame(), -1);
    EXPECT_TRUE(tk->canvasOverlay.Empty());
  }
}

// The colour mix samples the composite under the pointer (or, with spacing,
// under each dab): composed a pixel at a time while the frame waits, it takes
// what a canvas shown after every move gives, bit for bit.
TEST_F(FramesTest, StrokesComeOutTheSameWhateverTheFrames) {
  const GlobalState start = G();
  const std::vector<Color> layerBefore = LayerImage(500 + 1)->pixels;
  for (int space : {0, 10}) {
    std::vector<Color> first;
    for (std::uint32_t clockStep : {1000u, 0u, 5u}) {  // every move shown, none until the release, some
      SCOPED_TRACE("space " + std::to_string(space) + ", clock step " + std::to_string(clockStep));
      G() = start;
      G().brushSpace = static_cast<std::int16_t>(space);
      LayerImage(500 + 1)->pixels = layerBefore;
      MarkCanvasAll();
      RefreshCanvas();
      PrepareSessionBrush();
      RandomSeed(11);
      step = clockStep;
      MoveTo(WindowXOf(60), WindowYOf(60));
      Press(WindowXOf(60), WindowYOf(60));
      for (int i = 1; i <= 40; ++i) MoveTo(WindowXOf(60 + 7 * i), WindowYOf(60 + (i * i) % 90));
      Release();
      step = 0;
      ExpectCanvasIsTheLayers();
      const std::vector<Color>& layer = LayerImage(500 + 1)->pixels;
      ASSERT_NE(layer, layerBefore);
      if (first.empty()) {
        first = layer;
      } else {
        EXPECT_EQ(layer, first);
      }
    }
  }
}

}  // namespace
}  // namespace colvaro::testing
