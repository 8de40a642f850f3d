// The adjustment commands on the started program: the refusal on a hidden or
// locked layer, Negative at once, and the dialogs' live preview with "Ok"
// keeping it and "Annuler" or the close box giving the layer back bit for bit.
#include "ui/adjust_dialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/language.h"
#include "document/adjustment_layers.h"
#include "document/adjustments.h"
#include "document/canvas.h"
#include "document/canvas_reference.h"
#include "document/layer_groups.h"
#include "document/layer_masks.h"
#include "document/layers.h"
#include "document/workspace.h"
#include "support/layer_places.h"
#include "ui/shell_fixture.h"

namespace colvaro::testing {
namespace {

class AdjustDialogsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    UseLanguage("fr");  // the texts are checked as the French interface shows them
    ASSERT_TRUE(StartUpProgram());
    tk->requests.clear();
    // A painted band on Layer1, half transparent at its right end.
    Image& layer = *LayerImage(501);
    for (int y = 100; y < 140; ++y) {
      for (int x = 100; x < 300; ++x) layer.Row(y)[x] = RGBA(x % 256, 200, 40, x < 250 ? 255 : 128);
    }
    MarkCanvasAll();
    RedrawCanvas();
    original = layer.pixels;
    tk->canvasRepaints.clear();
  }

  const Image& Layer1() { return *LayerImage(501); }

  // The dialog's track bar `n` moved to `value`, as the toolkit reports it.
  void Slide(ControlNumber n, int value) {
    tk->SetGadgetState(n, value);
    QueueControl(n, kEventChange);
  }
  void Click(ControlNumber n) { QueueControl(n); }

  // The canvas holds the layers' composite and was repainted on screen since the last look.
  void ExpectCanvasShowsTheLayers() {
    Image reference;
    ComposeReference(reference);
    ASSERT_EQ(CanvasSurface().pixels, reference.pixels);
    EXPECT_FALSE(tk->canvasRepaints.empty());
    tk->canvasRepaints.clear();
  }

  std::vector<Color> original;
};

TEST_F(AdjustDialogsTest, AHiddenOrLockedLayerIsRefused) {
  for (int hidden = 0; hidden < 2; ++hidden) {
    CurrentDocument().layers[0].visible = hidden ? 0 : 1;
    CurrentDocument().layers[0].locked = hidden ? 0 : 1;
    for (MenuItemNumber command = 182; command <= 188; ++command) {
      tk->requests.clear();
      Command(command);
      ASSERT_EQ(tk->requests.size(), 1u) << command;
      EXPECT_EQ(tk->requests[0].title, "Layer Error");
      EXPECT_EQ(tk->requests[0].text, "Impossible to adjust the colors, your layer is not visible or locked");
      EXPECT_FALSE(tk->IsWindow(command));
      EXPECT_EQ(Layer1().pixels, original) << command;
    }
  }
}

// A group or an adjustment layer active: the box says there is nothing to
// adjust rather than that the layer is hidden or locked; a mask whose layer
// is hidden is refused as its layer is.
TEST_F(AdjustDialogsTest, AnEntryWithoutPixelsOrAHiddenLayersMaskIsRefusedWithItsReason) {
  const std::string noPixels =
      "Impossible d'ajuster les couleurs : un groupe ou un calque de r\u00e9glage n'a pas de pixels \u00e0 lui";
  const std::string hidden = "Impossible to adjust the colors, your layer is not visible or locked";
  const struct {
    const char* what;
    std::function<void()> make;
    const std::string& text;
  } cases[] = {
      {"a group", [] { ASSERT_TRUE(AddGroup()); }, noPixels},
      {"an adjustment layer",
       [] {
         Adjustment a;
         a.kind = AdjustmentKind::kSaturation;
         AdjustmentLayerEdit made = AdjustmentLayerEdit::Create(a);
         ASSERT_TRUE(made.Ready());
         made.Apply(a);
       },
       noPixels},
      {"the mask of a hidden layer",
       [] {
         SetActivePlace(501);
         ASSERT_EQ(AddMask(), MaskOutcome::kDone);
         CurrentDocument().layers[1].visible = 0;
       },
       hidden},
  };
  const LayerId layer1 = LayerIdAt(501);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    for (MenuItemNumber command = 182; command <= 188; ++command) {
      tk->requests.clear();
      Command(command);
      ASSERT_EQ(tk->requests.size(), 1u) << command;
      EXPECT_EQ(tk->requests[0].text, c.text) << command;
      EXPECT_FALSE(tk->IsWindow(command));
    }
    EXPECT_EQ(CurrentDocument().FindLayer(layer1)->pixels.pixels, original);
  }
}

TEST_F(AdjustDialogsTest, NegativeAppliesAtOnceAndShows) {
  CurrentDocument().modified = false;
  Command(187);
  EXPECT_EQ(Layer1().At(120, 110), RGBA(255 - 120, 55, 215, 255));
  EXPECT_EQ(Layer1().At(260, 110), RGBA(255 - 260 % 256, 55, 215, 128));
  EXPECT_EQ(Layer1().At(5, 5), RGBA(255, 255, 255, 0));  // transparent black: the colour negated, alpha kept
  EXPECT_TRUE(CurrentDocument().modified);
  ExpectCanvasShowsTheLayers();
  EXPECT_TRUE(tk->requests.empty());
  // One undo step: back bit for bit, and forward again.
  const std::vector<Color> negated = Layer1().pixels;
  Command(40);
  EXPECT_EQ(Layer1().pixels, original);
  ExpectCanvasShowsTheLayers();
  Command(41);
  EXPECT_EQ(Layer1().pixels, negated);
}

TEST_F(AdjustDialogsTest, ThePreviewShowsWhileOpenAndAnnulerRestoresBitForBit) {
  for (const bool byCloseBox : {false, true}) {
    Adjustment expected;
    expected.kind = AdjustmentKind::kLightContrast;
    expected.brightness = 40;
    expected.contrast = -30;
    Image shown;
    ApplyAdjustment(expected, Image{Layer1().width, Layer1().height, 32, original}, shown);
    RunScript(183, {[&] {
                      ASSERT_TRUE(tk->IsWindow(183));
                      EXPECT_EQ(tk->WindowTitle(183), LookUpText("AdL_light"));
                      Slide(1111, 40);
                    },
                    [&] { Slide(1114, -30); },
                    [&] {
                      // The layer and the canvas show the adjustment, the value texts follow.
                      EXPECT_EQ(Layer1().pixels, shown.pixels);
                      ExpectCanvasShowsTheLayers();
                      EXPECT_EQ(tk->Find(1112)->text, "40");
                      EXPECT_EQ(tk->Find(1115)->text, "-30");
                      if (byCloseBox) {
                        Event e;
                        e.kind = EventKind::kCloseWindow;
                        e.window = 183;
                        tk->events.push_back(e);
                      } else {
                        Click(ctl::kDialogCancel);
                      }
                    }});
    EXPECT_FALSE(tk->IsWindow(183));
    EXPECT_EQ(Layer1().pixels, original);
    ExpectCanvasShowsTheLayers();
  }
}

TEST_F(AdjustDialogsTest, OkKeepsTheAdjustmentShown) {
  // Color balance: the shadows' blue moved, then the highlights' red.
  Adjustment expected;
  expected.kind = AdjustmentKind::kColorBalance;
  expected.balance[0][2] = -60;
  expected.balance[2][0] = 80;
  Image adjusted;
  ApplyAdjustment(expected, Image{Layer1().width, Layer1().height, 32, original}, adjusted);
  CurrentDocument().modified = false;
  RunScript(185, {[&] { Click(1130); },                             // shadows
                  [&] { Slide(1117, -60); }, [&] { Click(1132); },  // highlights
                  [&] { Slide(1111, 80); },
                  [&] {
                    EXPECT_EQ(tk->GetGadgetState(1117), 0);  // the highlights' blue
                    Click(ctl::kDialogOk);
                  }});
  EXPECT_EQ(Layer1().pixels, adjusted.pixels);
  EXPECT_TRUE(CurrentDocument().modified);
  ExpectCanvasShowsTheLayers();
  // The previews left no step of their own: one undo gives the layer back.
  Command(40);
  EXPECT_EQ(Layer1().pixels, original);
  Command(40);
  EXPECT_EQ(Layer1().pixels, original);
}

TEST_F(AdjustDialogsTest, LevelKeepsTheWhitePointAboveTheBlackOne) {
  RunScript(182, {[&] { Slide(1111, 120); }, [&] { Slide(1114, 90); },  // white below black
                  [&] {
                    EXPECT_EQ(tk->GetGadgetState(1114), 121);
                    EXPECT_EQ(tk->Find(1115)->text, "121");
                    Click(ctl::kDialogOk);
                  }});
  Adjustment expected;
  expected.kind = AdjustmentKind::kLevel;
  expected.black = 120;
  expected.white = 121;
  Image adjusted;
  ApplyAdjustment(expected, Image{Layer1().width, Layer1().height, 32, original}, adjusted);
  EXPECT_EQ(Layer1().pixels, adjusted.pixels);
}

}  // namespace
}  // namespace colvaro::testing
