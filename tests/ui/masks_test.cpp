// Masks and adjustment layers on the started program: the tools paint a mask
// in grey, the mask commands and their undo steps, the mask thumbnail's
// clicks, adjustment layers made and edited in their dialogs, and the
// Channels tab.
#include <gtest/gtest.h>

#include <vector>

#include "app/global_state.h"
#include "app/language.h"
#include "app/numbers.h"
#include "app/state_values.h"
#include "document/history.h"
#include "document/layer_masks.h"
#include "document/layers.h"
#include "document/workspace.h"
#include "paint/brush.h"
#include "ui/adjust_dialogs.h"
#include "ui/channels_tab.h"
#include "ui/colour_swatches.h"
#include "ui/layer_row_actions.h"
#include "ui/mask_commands.h"
#include "ui/select_commands.h"
#include "ui/shell_fixture.h"
#include "ui/stroke_input.h"
#include "ui/tools/pick_tool.h"

namespace colvaro::testing {
namespace {

class MasksTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    UseLanguage("eng");
    ASSERT_TRUE(StartUpProgram());
    GlobalState& g = G();
    Image solid;
    ASSERT_TRUE(MakeImage(solid, 50, 50, 32));
    for (Color& c : solid.pixels) c = RGBA(255, 255, 255, 255);
    ASSERT_TRUE(PutImage(img::kBrushSource, solid));
    g.brushSize = 40;
    g.fixedSize = 1;
    g.randomRotation = 0;
    g.brushRotation = 0;
    g.brushScatter = 0;
    g.mixEnabled = 0;
    g.brushAlpha = 255;
    g.tool = Tool::kBrush;
    g.canvasGuard = guard::kOpen;
    PrepareSessionBrush();
    // Layer1 painted with a half-transparent colour where the strokes go.
    for (int y = 50; y < 150; ++y)
      for (int x = 50; x < 350; ++x) Layers()[0].pixels.Row(y)[x] = RGBA(10, 20, 30, 200);
    tk->requests.clear();
  }

  std::vector<Layer>& Layers() { return CurrentDocument().layers; }
  const Image& Mask() { return Layers()[0].pixels; }
  void Stroke() { Drag(WindowXOf(100), WindowYOf(100), WindowXOf(300), WindowYOf(100), 4); }
  // The dialog's track bar `n` moved to `value`, as the toolkit reports it.
  void Slide(ControlNumber n, int value) {
    tk->SetGadgetState(n, value);
    QueueControl(n, kEventChange);
  }
  int Boxes(const std::string& title) const {
    int n = 0;
    for (const ModalRequest& r : tk->requests) n += r.title == title;
    return n;
  }
};

TEST_F(MasksTest, AddMaskPutsAnOpaqueWhiteMaskUnderTheLayerAndMakesItTheTarget) {
  const LayerId owner = Layers()[0].id;
  Command(mask_cmd::kAddMask);
  ASSERT_EQ(Layers().size(), 2u);
  EXPECT_EQ(Layers()[0].kind, LayerKind::kMask);
  EXPECT_EQ(Layers()[0].parent, owner);
  EXPECT_EQ(Layers()[1].id, owner);
  EXPECT_EQ(CurrentDocument().activeLayer, Layers()[0].id);
  EXPECT_EQ(Mask().width, CurrentDocument().width);
  for (Color p : Mask().pixels) ASSERT_EQ(p, RGBA(255, 255, 255, 255));
  // A second one is refused, with the box that says why.
  Command(mask_cmd::kAddMask);
  EXPECT_EQ(Layers().size(), 2u);
  ASSERT_EQ(Boxes("Layer Error"), 1);
  EXPECT_EQ(tk->requests.back().text, LookUpText("mask_already"));
}

TEST_F(MasksTest, WithTheMaskActiveNewLayerGoesAboveItsOwnerAndMovesLeaveItUnderIt) {
  Command(mask_cmd::kAddMask);
  const LayerId mask = Layers()[0].id, owner = Layers()[1].id;
  Command(180);
  ASSERT_EQ(Layers().size(), 3u);
  EXPECT_EQ(Layers()[0].id, mask);
  EXPECT_EQ(Layers()[1].id, owner);
  // The mask made active again cannot be moved away from its owner, either way.
  TargetMask(1);
  Command(190);
  Command(189);
  EXPECT_EQ(Layers()[0].id, mask);
  EXPECT_EQ(Layers()[1].id, owner);
}

TEST_F(MasksTest, AStrokeOnTheMaskPaintsTheGreyOfTheColourOnlyThere) {
  Command(mask_cmd::kAddMask);
  const std::vector<Color> layer = Layers()[1].pixels.pixels;
  const Color colour = RGB(200, 100, 50);  // lightness (6000 + 5900 + 550 + 50) / 100 = 125
  SetPaintColor(colour);
  const Color mixed = G().brush.mixedColor;
  Stroke();
  EXPECT_EQ(Mask().At(200, 100), RGBA(125, 125, 125, 255));
  EXPECT_EQ(MaskValue(Mask().At(200, 100)), 125u);
  EXPECT_EQ(Mask().At(200, 300), RGBA(255, 255, 255, 255));  // away from the stroke it still shows all
  for (Color p : Mask().pixels) ASSERT_TRUE(Red(p) == Green(p) && Green(p) == Blue(p)) << std::hex << p;
  EXPECT_EQ(Layers()[1].pixels.pixels, layer);  // the layer itself is untouched
  // The painter's colour and the session's mix are left as they were.
  EXPECT_EQ(G().colorFG & 0xFFFFFFu, colour);
  EXPECT_EQ(G().brush.mixedColor, mixed);
  // One undo step takes it away.
  Command(40);
  EXPECT_EQ(Mask().At(200, 100), RGBA(255, 255, 255, 255));
}

TEST_F(MasksTest, TheErasersHideTheFillsPaintGreyAndThePickReadsTheMask) {
  Command(mask_cmd::kAddMask);
  G().tool = Tool::kBrushEraser;
  G().eraserStrength = 100;
  PrepareSessionBrush();
  Stroke();
  EXPECT_EQ(MaskValue(Mask().At(200, 100)), 0u);
  // The pick on a mask reads its grey, not the picture under it.
  G().canvasMouseX = 200;
  G().canvasMouseY = 100;
  tools::PickUnderPointer();
  EXPECT_EQ(G().pickedColor, RGB(0, 0, 0));
  G().canvasMouseX = 200;
  G().canvasMouseY = 400;
  tools::PickUnderPointer();
  EXPECT_EQ(G().pickedColor, RGB(255, 255, 255));
  // Fill with the front colour: its grey.
  SetPaintColor(RGB(0, 0, 255));  // lightness (11 * 255 + 50) / 100 = 28
  Command(kCommandSelectAll);
  Command(kCommandFillSelection);
  EXPECT_EQ(Mask().At(10, 10), RGBA(28, 28, 28, 255));
}

TEST_F(MasksTest, AMaskOfAHiddenOrLockedLayerIsNotPainted) {
  Command(mask_cmd::kAddMask);
  for (int hidden = 0; hidden < 2; ++hidden) {
    Layers()[1].visible = hidden ? 0 : 1;
    Layers()[1].locked = hidden ? 0 : 1;
    tk->requests.clear();
    Stroke();
    ASSERT_EQ(Boxes("Layer Error"), 1) << hidden;
    EXPECT_EQ(tk->requests[0].text, LookUpText("box_noDraw"));
    for (Color p : Mask().pixels) ASSERT_EQ(p, RGBA(255, 255, 255, 255));
  }
}

TEST_F(MasksTest, EachMaskCommandIsOneUndoStep) {
  // The mask hides the right half of the stroke's band, half shows its left.
  Command(mask_cmd::kAddMask);
  for (int y = 0; y < Mask().height; ++y)
    for (int x = 0; x < Mask().width; ++x)
      Layers()[0].pixels.Row(y)[x] = x >= 200 ? RGBA(0, 0, 0, 255) : RGBA(128, 128, 128, 255);
  const std::vector<Color> layer = Layers()[1].pixels.pixels;
  const std::vector<Color> mask = Mask().pixels;
  struct Case {
    MenuItemNumber command;
    std::size_t entries;  // after it
  };
  for (const Case c :
       {Case{mask_cmd::kApplyMask, 1}, Case{mask_cmd::kDeleteMask, 1}, Case{mask_cmd::kDisableMask, 2}}) {
    SCOPED_TRACE(c.command);
    const std::size_t undos = UndoCount();
    Command(c.command);
    EXPECT_EQ(UndoCount(), undos + 1);
    ASSERT_EQ(Layers().size(), c.entries);
    const std::size_t owner = c.entries - 1;
    EXPECT_EQ(CurrentDocument().activeLayer, Layers()[0].id);  // the owner, or the mask kept
    if (c.command == mask_cmd::kApplyMask) {
      // (200 * 128 + 127) / 255 = 100 where the mask half shows, nothing where it hides.
      EXPECT_EQ(Layers()[owner].pixels.At(100, 100), RGBA(10, 20, 30, 100));
      EXPECT_EQ(Layers()[owner].pixels.At(250, 100), RGBA(10, 20, 30, 0));
    } else if (c.command == mask_cmd::kDeleteMask) {
      EXPECT_EQ(Layers()[owner].pixels.pixels, layer);
    } else {
      EXPECT_EQ(Layers()[owner].maskEnabled, 0);
    }
    Command(40);
    ASSERT_EQ(Layers().size(), 2u);
    EXPECT_EQ(Layers()[0].kind, LayerKind::kMask);
    EXPECT_EQ(Layers()[0].pixels.pixels, mask);
    EXPECT_EQ(Layers()[1].pixels.pixels, layer);
    EXPECT_EQ(Layers()[1].maskEnabled, 1);
  }
  // Add Mask undone: the layer alone again.
  Command(40);
  ASSERT_EQ(Layers().size(), 1u);
  EXPECT_EQ(Layers()[0].kind, LayerKind::kPaint);
  // Without a mask the commands say so and change nothing.
  for (MenuItemNumber n : {mask_cmd::kApplyMask, mask_cmd::kDeleteMask, mask_cmd::kDisableMask}) {
    tk->requests.clear();
    Command(n);
    ASSERT_EQ(Boxes("Layer Error"), 1) << n;
    EXPECT_EQ(tk->requests[0].text, LookUpText("mask_none"));
    EXPECT_EQ(Layers().size(), 1u);
  }
}

TEST_F(MasksTest, AGroupsMaskIsNotAppliedButDeleted) {
  // A group holding Layer1, active.
  Layer group;
  group.id = CurrentDocument().NewLayerId();
  group.kind = LayerKind::kGroup;
  group.name = "Group1";
  Layers()[0].parent = group.id;
  Layers().push_back(group);
  CurrentDocument().activeLayer = group.id;
  Command(mask_cmd::kAddMask);
  ASSERT_EQ(Layers().size(), 3u);
  EXPECT_EQ(Layers()[1].kind, LayerKind::kMask);
  EXPECT_EQ(Layers()[1].parent, group.id);
  tk->requests.clear();
  Command(mask_cmd::kApplyMask);
  ASSERT_EQ(Boxes("Layer Error"), 1);
  EXPECT_EQ(tk->requests[0].text, LookUpText("mask_notOnThis"));
  EXPECT_EQ(Layers().size(), 3u);
  Command(mask_cmd::kDeleteMask);
  ASSERT_EQ(Layers().size(), 2u);
  EXPECT_EQ(CurrentDocument().activeLayer, group.id);
}

TEST_F(MasksTest, TheMaskThumbnailsClickTargetsItAndShiftClickDisablesIt) {
  Command(mask_cmd::kAddMask);
  ClickLayer(1, false);  // the layer's row: the layer is the target again
  EXPECT_EQ(CurrentDocument().activeLayer, Layers()[1].id);
  const std::size_t undos = UndoCount();
  ClickLayerMask(1, false);
  EXPECT_EQ(CurrentDocument().activeLayer, Layers()[0].id);
  EXPECT_EQ(UndoCount(), undos);  // choosing is no change
  ClickLayerMask(1, true);
  EXPECT_EQ(Layers()[1].maskEnabled, 0);
  EXPECT_EQ(UndoCount(), undos + 1);
  ClickLayerMask(1, true);
  EXPECT_EQ(Layers()[1].maskEnabled, 1);
  Command(40);
  EXPECT_EQ(Layers()[1].maskEnabled, 0);
  // An entry without a mask: nothing.
  ClickLayerMask(0, true);
  EXPECT_EQ(UndoCount(), undos + 1);
}

TEST_F(MasksTest, ANewAdjustmentLayerShowsItsSettingsLiveAndOkMakesItOneStep) {
  const std::size_t undos = UndoCount();
  const LayerId below = CurrentDocument().activeLayer;
  CurrentDocument().modified = false;
  RunScript(mask_cmd::kFirstAdjustmentLayer + 2,  // Saturation
            {[&] {
               ASSERT_TRUE(tk->IsWindow(184));
               // Made at once above the active layer, with the dialog's settings.
               ASSERT_EQ(Layers().size(), 2u);
               EXPECT_EQ(Layers()[1].kind, LayerKind::kAdjustment);
               EXPECT_EQ(Layers()[1].adjustment.kind, AdjustmentKind::kSaturation);
               EXPECT_TRUE(Layers()[1].pixels.pixels.empty());
               tk->canvasRepaints.clear();
               Slide(1111, -70);
             },
             [&] {
               EXPECT_EQ(Layers()[1].adjustment.saturation, -70);  // the layer follows the track bar
               EXPECT_FALSE(tk->canvasRepaints.empty());
               QueueControl(ctl::kDialogOk);
             }});
  EXPECT_FALSE(tk->IsWindow(184));
  ASSERT_EQ(Layers().size(), 2u);
  EXPECT_EQ(Layers()[1].adjustment.saturation, -70);
  EXPECT_EQ(Layers()[1].name, "Saturation");
  EXPECT_EQ(CurrentDocument().activeLayer, Layers()[1].id);
  EXPECT_TRUE(CurrentDocument().modified);
  EXPECT_EQ(UndoCount(), undos + 1);
  Command(40);
  ASSERT_EQ(Layers().size(), 1u);
  EXPECT_EQ(CurrentDocument().activeLayer, below);
  Command(41);
  ASSERT_EQ(Layers().size(), 2u);
  EXPECT_EQ(Layers()[1].adjustment.saturation, -70);
}

TEST_F(MasksTest, AnnulerMakesNoAdjustmentLayerAndLeavesNoStep) {
  CurrentDocument().modified = false;
  const LayerId active = CurrentDocument().activeLayer;
  const std::size_t undos = UndoCount();
  RunScript(mask_cmd::kFirstAdjustmentLayer + 4,  // Blur
            {[&] { Slide(1111, 12); }, [&] { QueueControl(ctl::kDialogCancel); }});
  EXPECT_EQ(Layers().size(), 1u);
  EXPECT_EQ(CurrentDocument().activeLayer, active);
  EXPECT_FALSE(CurrentDocument().modified);
  EXPECT_EQ(UndoCount(), undos);
}

TEST_F(MasksTest, NegativeIsMadeAtOnceAboveTheOwnerOfTheActiveMask) {
  Command(mask_cmd::kAddMask);  // the mask is active: the new layer goes above its owner
  Command(mask_cmd::kFirstAdjustmentLayer + 5);
  ASSERT_EQ(Layers().size(), 3u);
  EXPECT_EQ(Layers()[0].kind, LayerKind::kMask);
  EXPECT_EQ(Layers()[1].kind, LayerKind::kPaint);
  EXPECT_EQ(Layers()[2].kind, LayerKind::kAdjustment);
  EXPECT_EQ(Layers()[2].adjustment.kind, AdjustmentKind::kNegative);
  EXPECT_EQ(Layers()[2].parent, 0);
  EXPECT_TRUE(tk->requests.empty());
  // An adjustment layer is not painted on: there are no pixels.
  Stroke();
  ASSERT_EQ(Boxes("Layer Error"), 1);
  EXPECT_EQ(tk->requests[0].text, LookUpText("box_noDraw"));
  // Opening it: a Negative has nothing to set; the row is not renamed either.
  EXPECT_TRUE(OpenAdjustmentLayer(2));
  EXPECT_FALSE(OpenAdjustmentLayer(1));
  // It takes a mask like any entry.
  Command(mask_cmd::kAddMask);
  ASSERT_EQ(Layers().size(), 4u);
  EXPECT_EQ(Layers()[2].kind, LayerKind::kMask);
  EXPECT_EQ(Layers()[2].parent, Layers()[3].id);
}

TEST_F(MasksTest, ADoubleClickedAdjustmentLayerIsEditedInOneStepOrLeftAsItWas) {
  Command(mask_cmd::kFirstAdjustmentLayer + 5);  // a layer to give other settings to
  Layers()[1].adjustment = StartingAdjustment(AdjustmentKind::kLevel);
  Layers()[1].adjustment.black = 20;
  ClearHistory();
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    bool opened = false;
    tk->beforeWait = [&](GuardedToolkit&) {
      if (opened || !tk->IsWindow(182)) return;
      opened = true;
      EXPECT_EQ(tk->GetGadgetState(1111), 20);  // the dialog starts from the layer's settings
      Slide(1114, 200);                         // the white point
      QueueControl(ok ? ctl::kDialogOk : ctl::kDialogCancel);
    };
    EXPECT_TRUE(OpenAdjustmentLayer(1));
    tk->beforeWait = nullptr;
    EXPECT_TRUE(opened);
    EXPECT_EQ(Layers()[1].adjustment.black, 20);
    EXPECT_EQ(Layers()[1].adjustment.white, ok ? 200 : 255);
    EXPECT_EQ(UndoCount(), ok ? 1u : 0u);
  }
  Command(40);
  EXPECT_EQ(Layers()[1].adjustment.white, 255);
}

TEST(ChannelPictureTest, TheChannelsScaledToFitInGrey) {
  Image wide;
  ASSERT_TRUE(MakeImage(wide, 260, 100, 32));
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 260; ++x) wide.Row(y)[x] = x < 130 ? RGBA(10, 20, 30, 40) : RGBA(200, 150, 100, 50);
  struct Case {
    int channel;
    std::uint32_t left, right;
  };
  for (const Case c : {Case{0, 10, 200}, Case{1, 20, 150}, Case{2, 30, 100}, Case{3, 40, 50},
                       Case{4, (10 * 40 + 127) / 255, (200 * 50 + 127) / 255}}) {
    const Image p = ChannelPicture(wide, c.channel);
    ASSERT_EQ(p.width, kChannelWidth);
    ASSERT_EQ(p.height, 50);  // 260 x 100 in 130 wide
    EXPECT_EQ(p.At(0, 0) & 0xFFFFFFu, RGB(c.left, c.left, c.left)) << c.channel;
    EXPECT_EQ(p.At(129, 49) & 0xFFFFFFu, RGB(c.right, c.right, c.right)) << c.channel;
  }
  Image tall;
  ASSERT_TRUE(MakeImage(tall, 10, 1000, 32));
  const Image p = ChannelPicture(tall, 0);
  EXPECT_EQ(p.height, kChannelHeight);
  EXPECT_EQ(p.width, 1);
}

TEST_F(MasksTest, TheChannelsTabShowsTheLayersChannelsOrItsMaskWhichAClickTargets) {
  const auto shown = [&](int i) { return tk->Find(ctl::kChannelPicture + i); };
  Control(ctl::kNewLayerButton);
  Command(40);  // any event: the tab follows the document
  ASSERT_NE(shown(3), nullptr);
  ASSERT_TRUE(shown(0)->image.has_value());
  // Layer1's red at the band's place (10, alpha 200) in the red and alpha pictures.
  const int w = CurrentDocument().width, h = CurrentDocument().height;
  const int px = 200 * shown(0)->image->width / w, py = 100 * shown(0)->image->height / h;
  EXPECT_EQ(shown(0)->image->At(px, py) & 0xFFFFFFu, RGB(10, 10, 10));
  EXPECT_EQ(shown(3)->image->At(px, py) & 0xFFFFFFu, RGB(200, 200, 200));
  EXPECT_EQ(tk->Find(ctl::kChannelCaption + 3)->text, "Alpha");
  // With a mask: its picture alone.
  Command(mask_cmd::kAddMask);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) Layers()[0].pixels.Row(y)[x] = RGBA(60, 60, 60, 255);
  ClickLayer(1, false);  // the layer itself is active: its mask still shows
  MoveTo(0, 0);          // after the next event
  EXPECT_EQ(tk->Find(ctl::kChannelPicture + 1), nullptr);
  ASSERT_NE(shown(0), nullptr);
  EXPECT_EQ(shown(0)->image->At(0, 0) & 0xFFFFFFu, RGB(60, 60, 60));
  EXPECT_EQ(tk->Find(ctl::kChannelCaption)->text, "Mask");
  Control(ctl::kChannelPicture);
  EXPECT_EQ(CurrentDocument().activeLayer, Layers()[0].id);
}

}  // namespace
}  // namespace colvaro::testing
