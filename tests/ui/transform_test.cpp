// Transform through the dispatcher: Ctrl+T's handles move, scale, turn and
// flip what is selected, Return applies it as one undo step that moves the
// selection too, Esc drops it, sizes past the limits are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "app/language.h"
#include "document/history.h"
#include "document/selection.h"
#include "document/selection_steps.h"
#include "document/workspace.h"
#include "ui/dispatch.h"
#include "ui/shell_fixture.h"
#include "ui/tools/move_tool.h"
#include "ui/tools/tool_controller.h"
#include "ui/tools/transform_tool.h"
#include "ui/undo_commands.h"

namespace colvaro::testing {
namespace {

class TransformTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    UseLanguage("eng");
    ASSERT_TRUE(StartUpProgram());
    G().canvasGuard = guard::kOpen;
    G().brushAlpha = 40;  // the transform lays its pixels whole whatever the brush's opacity
    Image& layer = *CurrentDocument().PixelsOf(CurrentDocument().activeLayer);
    // A 40 x 30 patch of distinct colours at (100, 80).
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 40; ++x) layer.Row(80 + y)[100 + x] = RGBA(x * 6, y * 8, 90, 255 - x);
    }
  }

  Image& Layer() { return *CurrentDocument().PixelsOf(CurrentDocument().activeLayer); }
  Selection SelectionNow() {
    const Selection* s = CurrentDocument().ActiveSelection();
    return s != nullptr ? *s : Selection{};
  }
  void DragDoc(int x0, int y0, int x1, int y1) { Drag(WindowXOf(x0), WindowYOf(y0), WindowXOf(x1), WindowYOf(y1), 4); }
  tools::TransformTool* Pending() { return tools::PendingTransform(); }
};

TEST_F(TransformTest, ADragInsideMovesTheSelectedPixelsAndTheSelection) {
  Document& doc = CurrentDocument();
  SetSelection(doc, RectangleSelection(doc.width, doc.height, 100, 80, 120, 110));  // the patch's left half
  const Image before = Layer();
  const Selection selectedBefore = SelectionNow();
  const std::size_t steps = UndoCount(doc);
  Command(tools::kCommandTransform);
  ASSERT_NE(Pending(), nullptr);
  EXPECT_EQ(tk->statusTexts[tools::kToolField], "Transform");
  DragDoc(110, 95, 160, 125);                // 50 across, 30 down
  EXPECT_EQ(Layer().pixels, before.pixels);  // nothing changes before Return
  Key(EventKind::kKeyDown, kVkReturn);
  EXPECT_EQ(Pending(), nullptr);
  EXPECT_EQ(UndoCount(doc), steps + 1);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 20; ++x) {
      ASSERT_EQ(Layer().At(150 + x, 110 + y), before.At(100 + x, 80 + y)) << x << "," << y;
      ASSERT_EQ(Layer().At(100 + x, 80 + y), 0u) << x << "," << y;  // taken away
    }
    ASSERT_EQ(Layer().At(125, 80 + y), before.At(125, 80 + y));  // the right half stays
  }
  EXPECT_EQ(SelectionNow().Bounds(), (Rect{150, 110, 20, 30}));
  Command(kCommandUndo);
  EXPECT_EQ(Layer().pixels, before.pixels);
  EXPECT_EQ(SelectionNow(), selectedBefore);
}

TEST_F(TransformTest, EscDropsThePendingTransformAndNothingChanges) {
  Document& doc = CurrentDocument();
  const Image before = Layer();
  const std::size_t steps = UndoCount(doc);
  Command(tools::kCommandTransform);
  DragDoc(139, 109, 200, 200);  // the corner
  ASSERT_NE(Pending(), nullptr);
  Key(EventKind::kKeyDown, kVkEscape);
  EXPECT_EQ(Pending(), nullptr);
  Key(EventKind::kKeyDown, kVkReturn);
  EXPECT_EQ(Layer().pixels, before.pixels);
  EXPECT_EQ(UndoCount(doc), steps);
  EXPECT_NE(tk->statusTexts[tools::kToolField], "Transform");  // the tool before it is back
}

TEST_F(TransformTest, FlipsAtOnceOrOfThePendingTransformAreExact) {
  const Image before = Layer();
  // No selection: the painted part of the layer, flipped across at once.
  Command(tools::kCommandFlipHorizontal);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) ASSERT_EQ(Layer().At(100 + x, 80 + y), before.At(139 - x, 80 + y));
  }
  Command(kCommandUndo);
  ASSERT_EQ(Layer().pixels, before.pixels);
  // Pending: flipped down twice and across once, then applied.
  Command(tools::kCommandTransform);
  Command(tools::kCommandFlipVertical);
  Command(tools::kCommandFlipHorizontal);
  Command(tools::kCommandFlipVertical);
  EXPECT_EQ(Layer().pixels, before.pixels);
  Key(EventKind::kKeyDown, kVkReturn);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) ASSERT_EQ(Layer().At(100 + x, 80 + y), before.At(139 - x, 80 + y));
  }
}

TEST_F(TransformTest, CornersScaleEdgesScaleOneWayAndShiftKeepsTheRatio) {
  Command(tools::kCommandTransform);
  // The bottom-right corner from (140, 110) to (180, 125): 2 across, 1.5 down about the top-left.
  DragDoc(140, 110, 180, 125);
  const Affine t = Pending()->Map();
  EXPECT_NEAR(t.xx, 2.0, 1e-9);
  EXPECT_NEAR(t.yy, 1.5, 1e-9);
  EXPECT_NEAR(t.x0, 100.0, 1e-9);
  EXPECT_NEAR(t.y0, 80.0, 1e-9);
  // The right edge's handle (now at (180, 102.5)) back to 160: 1.5 across, down as it was.
  DragDoc(180, 102, 160, 102);
  EXPECT_NEAR(Pending()->Map().xx, 1.5, 1e-9);
  EXPECT_NEAR(Pending()->Map().yy, 1.5, 1e-9);
  Key(EventKind::kKeyDown, kVkEscape);
  // With Shift the larger of the two ways goes for both.
  Command(tools::kCommandTransform);
  Key(EventKind::kKeyDown, kVkShift);
  DragDoc(140, 110, 180, 115);
  Key(EventKind::kKeyUp, kVkShift);
  EXPECT_NEAR(Pending()->Map().xx, 2.0, 1e-9);
  EXPECT_NEAR(Pending()->Map().yy, 2.0, 1e-9);
  Key(EventKind::kKeyDown, kVkReturn);
  // The scaled patch is resampled: its middle keeps the patch's blue and opacity.
  EXPECT_EQ(Blue(Layer().At(140, 110)), 90u);
  EXPECT_GE(Alpha(Layer().At(140, 110)), 200u);
  EXPECT_EQ(Alpha(Layer().At(175, 135)), 255u - 37u);
}

TEST_F(TransformTest, ADragOutsideTurnsAboutTheCentreShiftInStepsOf15Degrees) {
  Command(tools::kCommandTransform);
  Key(EventKind::kKeyDown, kVkShift);
  // About the centre (120, 95): from straight right to a little past 40 degrees down.
  DragDoc(170, 95, 170, 138);
  Key(EventKind::kKeyUp, kVkShift);
  const Affine t = Pending()->Map();
  EXPECT_NEAR(std::atan2(t.yx, t.xx), 45.0 * std::numbers::pi / 180.0, 1e-9);
  // The centre stays.
  EXPECT_NEAR(t.X(20, 15), 120.0, 1e-9);
  EXPECT_NEAR(t.Y(20, 15), 95.0, 1e-9);
  Key(EventKind::kKeyDown, kVkReturn);
  EXPECT_EQ(Alpha(Layer().At(100, 80)), 0u);  // the corner turned away
  EXPECT_NE(Alpha(Layer().At(118, 74)), 0u);  // and turned up to here
}

// Keeping the transparency limits painting: pixels moved by the Move tool or
// a transform take their alpha along and leave nothing where they were.
TEST_F(TransformTest, PixelsMovedOnALayerKeepingItsTransparencyTakeTheirAlpha) {
  const struct {
    const char* name;
    MenuItemNumber command;
  } cases[] = {{"transform", tools::kCommandTransform}, {"move", tools::kCommandMove}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Document& doc = CurrentDocument();
    doc.layers[0].keepAlpha = 1;
    SetSelection(doc, RectangleSelection(doc.width, doc.height, 100, 80, 120, 110));
    const Image before = Layer();
    Command(c.command);
    DragDoc(110, 95, 160, 125);
    if (c.command == tools::kCommandTransform) Key(EventKind::kKeyDown, kVkReturn);
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 20; ++x) {
        ASSERT_EQ(Layer().At(150 + x, 110 + y), before.At(100 + x, 80 + y)) << x << "," << y;
        ASSERT_EQ(Layer().At(100 + x, 80 + y), 0u) << x << "," << y;
      }
    }
    Command(kCommandUndo);
    ASSERT_EQ(Layer().pixels, before.pixels);
  }
}

TEST_F(TransformTest, SizesPastTheLimitsAreRefusedAndNothingChanges) {
  Document& doc = CurrentDocument();
  const Image before = Layer();
  const std::size_t steps = UndoCount(doc);
  // The bottom-right corner onto the top-left: 0 px.
  Command(tools::kCommandTransform);
  DragDoc(140, 110, 100, 80);
  Key(EventKind::kKeyDown, kVkReturn);
  // The right edge 3000 times as far: 120000 px.
  Command(tools::kCommandTransform);
  ASSERT_NE(Pending(), nullptr);
  tools::ToolEvent e;
  e.buttons = tools::button::kLeft;
  e.point = {140.0f, 95.0f};
  Pending()->Press(e);
  e.point = {100.0f + 40.0f * 3000.0f, 95.0f};
  Pending()->Release(e);
  EXPECT_GT(Pending()->Map().xx, 2500.0);
  Key(EventKind::kKeyDown, kVkReturn);
  EXPECT_EQ(tk->MessageTexts(), (std::vector<std::string>{LookUpText("tr_tooSmall"), LookUpText("tr_tooLarge")}));
  EXPECT_EQ(Layer().pixels, before.pixels);
  EXPECT_EQ(UndoCount(doc), steps);
}

}  // namespace
}  // namespace colvaro::testing
