// Transform through the dispatcher: Ctrl+T's handles move, scale, turn and
// flip what is selected, Return applies it as one undo step that moves the
// selection too, Esc drops it, sizes past the limits are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "app/language.h"
#include "document/canvas.h"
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
  // Return, and the worker's result laid as the main loop would once it is done.
  void Apply() {
    Key(EventKind::kKeyDown, kVkReturn);
    tools::FinishTransformApply();
  }
  static Image Picture(int w, int h) {
    Image image;
    MakeImage(image, w, h, 32);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) image.Row(y)[x] = RGBA(x * 9, y * 11, 200, 255);
    }
    return image;
  }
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
  Apply();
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
  Apply();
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
  Apply();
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
  Apply();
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
  Apply();
  EXPECT_EQ(Alpha(Layer().At(100, 80)), 0u);  // the corner turned away
  EXPECT_NE(Alpha(Layer().At(118, 74)), 0u);  // and turned up to here
}

// While the handles are dragged the canvas shows the pixels where they will
// be and their place cleared: for a move by whole pixels, what the apply
// then shows; Esc shows the layer as it is again. The layer is untouched.
TEST_F(TransformTest, ThePreviewShowsThePixelsWhereTheApplyLaysThem) {
  Document& doc = CurrentDocument();
  SetSelection(doc, RectangleSelection(doc.width, doc.height, 100, 80, 120, 110));
  RedrawCanvas();
  const Image plain = CanvasSurface();
  const Image before = Layer();
  for (const bool apply : {false, true}) {
    SCOPED_TRACE(apply);
    Command(tools::kCommandTransform);
    DragDoc(110, 95, 160, 125);
    RedrawCanvas();
    const Image preview = CanvasSurface();
    EXPECT_EQ(Layer().pixels, before.pixels);
    EXPECT_NE(preview.pixels, plain.pixels);
    EXPECT_EQ(preview.At(105, 90), plain.At(0, 0));  // the taken place cleared: white
    EXPECT_NE(preview.At(155, 115), plain.At(0, 0));
    if (apply) {
      Apply();
    } else {
      Key(EventKind::kKeyDown, kVkEscape);
    }
    RedrawCanvas();
    EXPECT_EQ(CanvasSurface().pixels, apply ? preview.pixels : plain.pixels);
  }
}

// The apply runs on a worker: meanwhile presses and commands are refused
// with a word, the document unchanged; its result is the one laid at once.
TEST_F(TransformTest, TheApplyOnAWorkerLaysWhatTheSynchronousOneDoesAndInputWaits) {
  Document& doc = CurrentDocument();
  SetSelection(doc, RectangleSelection(doc.width, doc.height, 104, 82, 131, 107));
  const Image before = Layer();
  const std::size_t steps = UndoCount(doc), layers = doc.layers.size();
  Command(tools::kCommandTransform);
  DragDoc(131, 107, 150, 121);  // the corner: scaled
  DragDoc(160, 95, 160, 120);   // outside: turned
  const Affine t = SnappedToWholePixels(Pending()->Map());
  const std::optional<TransformSource> source = TakeTransformSource(doc, doc.activeLayer);
  ASSERT_TRUE(source.has_value());
  Key(EventKind::kKeyDown, kVkReturn);
  ASSERT_TRUE(tools::TransformApplying());
  DragDoc(20, 20, 60, 60);
  Command(180);  // New Layer
  EXPECT_EQ(tk->statusTexts[3], LookUpText("tr2_wait"));
  EXPECT_EQ(Layer().pixels, before.pixels);
  EXPECT_EQ(doc.layers.size(), layers);
  tools::FinishTransformApply();
  EXPECT_FALSE(tools::TransformApplying());
  EXPECT_EQ(Pending(), nullptr);
  EXPECT_EQ(UndoCount(doc), steps + 1);
  const Image applied = Layer();
  const Selection selected = SelectionNow();
  EXPECT_NE(applied.pixels, before.pixels);
  Command(kCommandUndo);
  ASSERT_EQ(Layer().pixels, before.pixels);
  ASSERT_TRUE(tools::LayTransform(doc, *source, t));
  EXPECT_EQ(Layer().pixels, applied.pixels);
  EXPECT_EQ(SelectionNow(), selected);
}

TEST_F(TransformTest, EscStopsTheRunningApplyLeavingEverythingAndTheHandles) {
  Document& doc = CurrentDocument();
  const Image before = Layer();
  const std::size_t steps = UndoCount(doc);
  Command(tools::kCommandTransform);
  DragDoc(139, 109, 170, 150);
  const Affine t = Pending()->Map();
  Key(EventKind::kKeyDown, kVkReturn);
  ASSERT_TRUE(tools::TransformApplying());
  Key(EventKind::kKeyDown, kVkEscape);
  EXPECT_FALSE(tools::TransformApplying());
  tools::FinishTransformApply();
  EXPECT_EQ(Layer().pixels, before.pixels);
  EXPECT_EQ(UndoCount(doc), steps);
  ASSERT_NE(Pending(), nullptr);  // a step back: the handles as they were
  EXPECT_EQ(Pending()->Map().xx, t.xx);
  Apply();
  EXPECT_EQ(UndoCount(doc), steps + 1);
  EXPECT_NE(Layer().pixels, before.pixels);
}

// Ctrl+T on a floating paste transforms the picture itself: Return leaves it
// floating, transformed, Esc steps back; the flips flip it.
TEST_F(TransformTest, TheFloatingPasteIsTransformedAndFlippedStillFloating) {
  Document& doc = CurrentDocument();
  const Image pasted = Picture(24, 10);
  tk->clipboard = pasted;
  Command(43);
  ASSERT_TRUE(tools::FloatingPasteOpen());
  const Rect place = tools::FloatingPaste()->Place();
  const Image shown = Layer();
  const std::size_t steps = UndoCount(doc);
  const auto mirrored = [&](const Image& p, bool across) {
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) {
        const Color want = across ? pasted.At(p.width - 1 - x, y) : pasted.At(x, p.height - 1 - y);
        if (p.At(x, y) != want) return false;
      }
    }
    return true;
  };
  // Esc steps back from the transform: the paste floats as it was.
  Command(tools::kCommandTransform);
  ASSERT_NE(Pending(), nullptr);
  Command(tools::kCommandFlipVertical);
  Key(EventKind::kKeyDown, kVkEscape);
  EXPECT_EQ(Pending(), nullptr);
  ASSERT_TRUE(tools::FloatingPasteOpen());
  EXPECT_EQ(tools::FloatingPaste()->Picture().pixels, pasted.pixels);
  EXPECT_EQ(Layer().pixels, shown.pixels);
  // Flipped across in the transform, applied: still floating, in its place.
  Command(tools::kCommandTransform);
  Command(tools::kCommandFlipHorizontal);
  Apply();
  ASSERT_TRUE(tools::FloatingPasteOpen());
  EXPECT_EQ(tools::FloatingPaste()->Place(), place);
  EXPECT_TRUE(mirrored(tools::FloatingPaste()->Picture(), true));
  EXPECT_EQ(UndoCount(doc), steps);
  EXPECT_EQ(tk->statusTexts[tools::kToolField], "Move");
  // A flip without Ctrl+T flips the floating picture back; Return lays it.
  Command(tools::kCommandFlipHorizontal);
  EXPECT_EQ(tools::FloatingPaste()->Picture().pixels, pasted.pixels);
  Command(tools::kCommandFlipVertical);
  EXPECT_TRUE(mirrored(tools::FloatingPaste()->Picture(), false));
  Key(EventKind::kKeyDown, kVkReturn);
  EXPECT_FALSE(tools::FloatingPasteOpen());
  EXPECT_EQ(UndoCount(doc), steps + 1);
  for (int y = 0; y < place.h; ++y) {
    for (int x = 0; x < place.w; ++x) {
      ASSERT_EQ(Layer().At(place.x + x, place.y + y), pasted.At(x, place.h - 1 - y)) << x << "," << y;
    }
  }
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
    if (c.command == tools::kCommandTransform) Apply();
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
  Apply();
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
  Apply();
  EXPECT_EQ(tk->MessageTexts(), (std::vector<std::string>{LookUpText("tr_tooSmall"), LookUpText("tr_tooLarge")}));
  EXPECT_EQ(Layer().pixels, before.pixels);
  EXPECT_EQ(UndoCount(doc), steps);
}

}  // namespace
}  // namespace colvaro::testing
