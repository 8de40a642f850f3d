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

}  // namespace
}  // namespace colvaro::testing
