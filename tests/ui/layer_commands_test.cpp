// The window's side of the document: the layer commands' refusals, the layer
// panel following the stack, the canvas following a new document, and the
// tool panel's pictures after the commands that change them.
#include "ui/layer_commands.h"

#include <gtest/gtest.h>

#include <string>

#include "app/global_state.h"
#include "app/numbers.h"
#include "document/history.h"
#include "document/layer_groups.h"
#include "document/layers.h"
#include "document/workspace.h"
#include "io/document_ora.h"
#include "paint/brush.h"
#include "ui/canvas_view.h"
#include "ui/command_menus.h"
#include "ui/document_view.h"
#include "ui/layer_panel_view.h"
#include "ui/shell_fixture.h"

namespace colvaro::testing {
namespace {

class LayerCommandsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    UseLanguage("fr");  // the texts are checked as the French interface shows them
    ASSERT_TRUE(StartUpProgram());
    tk->requests.clear();
  }
  int Messages(const std::string& text) const {
    int n = 0;
    for (const ModalRequest& r : tk->requests) n += r.title == "Erreur" && r.text == text;
    return n;
  }
  bool Highlighted(int row) const {
    const FakeGadget* g = tk->Find(row);
    const Image* selected = GetImage(img::kSelectedRowBackground);
    return g && g->image && selected && g->image->At(1, 1) == (selected->At(1, 1) | 0xFF000000u);
  }
  int RowCount() const {
    int n = 0;
    for (int row = ctl::kFirstLayerRow + 1; row <= ctl::kFirstLayerRow + kMaxLayers; ++row)
      n += tk->Find(row) != nullptr;
    return n;
  }
};

TEST_F(LayerCommandsTest, TheCapAndTheSingleLayerAreRefusedThroughTheirCommandsAndButtons) {
  const std::string tooMany = "Impossible d'ajouter un calque : 255 calques au maximum.";
  const std::string tooFew = "Vous devez avoir plus d'un calque pour effectuer cette action.";
  Command(181);
  Control(ctl::kDeleteLayerButton);
  EXPECT_EQ(Messages(tooFew), 2);
  EXPECT_EQ(CurrentDocument().layers.size(), 1u);

  // A tiny document filled up without a panel to follow it, then shown.
  OraDocument tiny;
  tiny.width = tiny.height = 2;
  ReplaceDocument(std::move(tiny));
  RemoveDocumentView();
  while (CurrentDocument().layers.size() < static_cast<std::size_t>(kMaxLayers)) ASSERT_TRUE(AddLayer());
  InstallDocumentView();
  RefreshLayerPanel();
  Command(180);
  Control(ctl::kNewLayerButton);
  EXPECT_EQ(Messages(tooMany), 2);
  EXPECT_EQ(tk->requests.size(), 4u);
  EXPECT_EQ(CurrentDocument().layers.size(), 255u);
  EXPECT_EQ(RowCount(), 255);
  EXPECT_TRUE(Highlighted(755));
}

// A group's copy takes an entry for each entry it holds: past the cap the
// box names the cap, not the memory.
TEST_F(LayerCommandsTest, ADuplicatedGroupPastTheCapIsRefusedWithTheCap) {
  const std::string tooMany = "Impossible d'ajouter un calque : 255 calques au maximum.";
  OraDocument tiny;
  tiny.width = tiny.height = 2;
  ReplaceDocument(std::move(tiny));
  while (CurrentDocument().layers.size() < 248u) ASSERT_TRUE(AddLayer());
  ASSERT_TRUE(GroupActiveEntry());  // the top layer in a group: 249 entries
  SetActivePlace(748);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(AddLayer());  // into the group: 253 entries, 6 of them the group's
  SetActivePlace(753);
  ASSERT_EQ(ActiveLayer()->kind, LayerKind::kGroup);
  tk->requests.clear();
  Command(layer_cmd::kDuplicate);
  ASSERT_EQ(tk->requests.size(), 1u);
  EXPECT_EQ(tk->requests[0].text, tooMany);
  EXPECT_EQ(CurrentDocument().layers.size(), 253u);
}

TEST_F(LayerCommandsTest, ThePanelFollowsADeleteAndANewDocument) {
  Command(180);
  Command(180);
  CurrentDocument().layers[0].opacity = 51;  // 20 %
  ASSERT_EQ(RowCount(), 3);
  EXPECT_TRUE(Highlighted(503));

  // The top layer's row goes; the layer below is active, its opacity on the track bar.
  Control(ctl::kDeleteLayerButton);
  EXPECT_EQ(RowCount(), 2);
  EXPECT_EQ(tk->Find(503), nullptr);
  EXPECT_TRUE(Highlighted(502));
  Command(181);
  EXPECT_EQ(RowCount(), 1);
  EXPECT_TRUE(Highlighted(501));
  EXPECT_EQ(tk->GetGadgetState(ctl::kLayerOpacitySlider), 20);
  EXPECT_TRUE(tk->requests.empty());

  // A document of another size and fewer layers: the old rows go, the canvas takes its size.
  Command(180);
  Command(180);
  OraDocument doc;
  doc.width = 17;
  doc.height = 9;
  for (const char* name : {"under", "over"}) {
    doc.layers.emplace_back();
    doc.layers.back().info.name = name;
    MakeImage(doc.layers.back().pixels, doc.width, doc.height, 32);
  }
  doc.layers[0].info.locked = true;
  doc.selected = 0;
  ReplaceDocument(std::move(doc));
  EXPECT_EQ(RowCount(), 2);
  EXPECT_TRUE(Highlighted(501));
  EXPECT_EQ(ActiveLayer()->locked, 1);
  const CanvasView view = ProgramView();
  EXPECT_EQ(tk->GetGadgetAttribute(ctl::kCanvasArea, Attribute::kInnerWidth), view.InnerWidth(17));
  EXPECT_EQ(tk->GetGadgetAttribute(ctl::kCanvasArea, Attribute::kInnerHeight), view.InnerHeight(9));
}

TEST_F(LayerCommandsTest, TheBrushCommandsShowTheNewPreview) {
  Image stale;
  ASSERT_TRUE(MakeImage(stale, 1, 1, 32));
  for (MenuItemNumber command : {108, 109}) {
    tk->SetGadgetImage(ctl::kBrushPreview, &stale);
    Command(command);
    const FakeGadget* shown = tk->Find(ctl::kBrushPreview);
    ASSERT_TRUE(shown && shown->image) << command;
    EXPECT_EQ(shown->image->pixels, GetImage(img::kBrushPreview)->pixels) << command;
  }
}

// Merge Down is greyed where it would do nothing: the bottom layer, a group
// or an adjustment layer active, a layer over a group; Flatten Image without
// a paint layer to flatten into (the panel always keeps one).
TEST_F(LayerCommandsTest, MergeDownAndFlattenAreGreyedWhereTheyWouldDoNothing) {
  const auto greyed = [&](MenuItemNumber n) {
    for (const FakeMenuItem& item : tk->menuItems)
      if (!item.separator && item.command == n) return item.disabled;
    ADD_FAILURE() << "no entry " << n;
    return false;
  };
  const struct {
    const char* what;
    MenuItemNumber command;  // 0: none
    bool mergeGreyed;
  } steps[] = {{"the only layer", 0, true},
               {"a new layer over it", 180, false},
               {"a new group over them", layer_cmd::kNewGroup, true},
               {"a new layer over the group", 180, true}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.command != 0) Command(s.command);
    RefreshCommandStates();  // as after every event
    EXPECT_EQ(greyed(layer_cmd::kMergeDown), s.mergeGreyed);
    EXPECT_FALSE(greyed(layer_cmd::kFlatten));
  }
}

// Pass Through: greyed but on a group, checked while the group passes
// through, one undo step, the canvas recomposed, a mark on the group's row.
TEST_F(LayerCommandsTest, PassThroughTogglesTheActiveGroupInOneStep) {
  const auto item = [&](MenuItemNumber n) {
    RefreshCommandStates();
    for (const FakeMenuItem& i : tk->menuItems)
      if (!i.separator && i.command == n) return i;
    ADD_FAILURE() << "no entry " << n;
    return FakeMenuItem{};
  };
  EXPECT_TRUE(item(layer_cmd::kPassThrough).disabled);  // a paint layer
  Command(layer_cmd::kNewGroup);
  Document& doc = CurrentDocument();
  Layer* group = doc.ActiveLayer();
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->kind, LayerKind::kGroup);
  EXPECT_EQ(group->passThrough, 0);  // made in the window: isolated
  EXPECT_FALSE(item(layer_cmd::kPassThrough).disabled);
  EXPECT_FALSE(item(layer_cmd::kPassThrough).checked);

  int row = 0;
  for (int r = ctl::kFirstLayerRow + 1; r <= ctl::kFirstLayerRow + kMaxLayers && row == 0; ++r)
    if (Highlighted(r)) row = r;
  ASSERT_NE(row, 0);
  const int markX = RowPlaces(doc.ActiveIndex()).fold + 1;
  const auto marked = [&] {
    const FakeGadget* g = tk->Find(row);
    return g && g->image && (g->image->At(markX, 20) & 0xFFFFFFu) == RGB(230, 230, 230);
  };
  EXPECT_FALSE(marked());

  const std::size_t undos = UndoCount(doc);
  Command(layer_cmd::kPassThrough);
  group = doc.ActiveLayer();
  EXPECT_EQ(group->passThrough, 1);
  EXPECT_TRUE(item(layer_cmd::kPassThrough).checked);
  EXPECT_EQ(UndoCount(doc), undos + 1);
  EXPECT_TRUE(marked());
  Command(kButtonUndo);  // as the window undoes: the panel follows
  EXPECT_EQ(doc.ActiveLayer()->passThrough, 0);
  EXPECT_FALSE(item(layer_cmd::kPassThrough).checked);
  EXPECT_FALSE(marked());
}

}  // namespace
}  // namespace colvaro::testing
