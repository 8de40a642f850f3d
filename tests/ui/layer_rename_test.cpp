// Renaming a layer in its row and through the Layers menu's prompt.
#include "ui/layer_rename.h"

#include <gtest/gtest.h>

#include <string>

#include "app/numbers.h"
#include "document/layers.h"
#include "document/workspace.h"
#include "ui/layer_commands.h"
#include "ui/layer_panel_view.h"
#include "ui/shell_fixture.h"
#include "ui/undo_commands.h"

namespace colvaro::testing {
namespace {

class LayerRenameTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(StartUpProgram());
    Command(180);  // two layers, the top one active
    ASSERT_EQ(CurrentDocument().layers.size(), 2u);
    tk->requests.clear();
  }
  // A double click on the name of the layer at `index`, away from its eye.
  void DoubleClickName(std::size_t index) {
    const ControlNumber row = LayerRowControl(index);
    tk->mouseX = tk->GadgetInnerWindowX(row) + 80;
    Control(row, kEventLeftClick);
    Control(row, kEventLeftDoubleClick);
  }
  std::string Name(std::size_t index) const { return CurrentDocument().layers[index].name; }
};

TEST_F(LayerRenameTest, TheFieldOpensOverTheNameOfTheRowDoubleClicked) {
  const std::string bottom = Name(0);
  DoubleClickName(0);
  const FakeGadget* field = tk->Find(ctl::kLayerNameField);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->kind, "editfield");
  EXPECT_EQ(field->text, bottom);
  EXPECT_EQ(field->maximum, static_cast<int>(kMaxLayerNameLength));
  EXPECT_EQ(field->parent, ctl::kLayerList);
  EXPECT_EQ(field->y, tk->Find(LayerRowControl(0))->y);  // the bottom row, below the top one
  EXPECT_EQ(tk->activeGadget, ctl::kLayerNameField);     // the keyboard is the field's, not the canvas's

  // A double click on the eye column shows or hides; it opens no field.
  Control(ctl::kLayerNameField, kEventEscape);
  tk->mouseX = tk->GadgetInnerWindowX(LayerRowControl(1)) + 5;
  Control(LayerRowControl(1), kEventLeftDoubleClick);
  EXPECT_EQ(tk->Find(ctl::kLayerNameField), nullptr);
}

TEST_F(LayerRenameTest, ReturnRenamesInOneUndoStepAndEscOrLeavingKeepsTheName) {
  struct Case {
    const char* what;
    int closing;  // the field's event that ends the edit
    std::string typed;
    std::string expected;  // "": the name stays
  };
  const std::string over40(45, 'x');
  const Case cases[] = {
      {"Return", kEventReturn, "Sky", "Sky"},
      {"Return, spaces around", kEventReturn, "  Sky  ", "Sky"},
      {"Return, past the length", kEventReturn, over40, std::string(kMaxLayerNameLength, 'x')},
      {"Return, only spaces", kEventReturn, "   ", ""},
      {"Esc", kEventEscape, "Sky", ""},
      {"the keyboard elsewhere", kEventLostFocus, "Sky", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = Name(1);
    DoubleClickName(1);
    ASSERT_NE(tk->Find(ctl::kLayerNameField), nullptr);
    tk->SetGadgetText(ctl::kLayerNameField, c.typed);
    Control(ctl::kLayerNameField, c.closing);
    EXPECT_EQ(tk->Find(ctl::kLayerNameField), nullptr);
    EXPECT_EQ(tk->activeGadget, ctl::kCanvas);
    EXPECT_EQ(Name(1), c.expected.empty() ? before : c.expected);
    EXPECT_EQ(Name(0), "Layer1");
    if (!c.expected.empty()) {
      Command(kCommandUndo);
      EXPECT_EQ(Name(1), before);
    }
  }
}

TEST_F(LayerRenameTest, TheFieldClosesWhenTheStackChangesUnderIt) {
  const std::string top = Name(1);
  DoubleClickName(1);
  Command(189);  // the top layer goes down: the row under the field is the other layer's
  EXPECT_EQ(tk->Find(ctl::kLayerNameField), nullptr);
  Control(ctl::kLayerNameField, kEventReturn);  // a Return that was on its way renames nothing
  EXPECT_EQ(Name(0), top);
}

TEST_F(LayerRenameTest, TheMenuEntryAsksForTheActiveLayersName) {
  const std::string top = Name(1);
  tk->answers = {Cancel(), Accept("Ink")};
  Command(layer_cmd::kRename);
  ASSERT_EQ(tk->requests.size(), 1u);
  EXPECT_EQ(tk->requests[0].kind, ModalRequest::Kind::kInput);
  EXPECT_EQ(tk->requests[0].title, "Rename Layer");
  EXPECT_EQ(tk->requests[0].defaultText, top);
  EXPECT_EQ(Name(1), top);
  Command(layer_cmd::kRename);
  EXPECT_EQ(Name(1), "Ink");
  EXPECT_EQ(tk->Find(LayerRowControl(1))->image.has_value(), true);
  Command(kCommandUndo);
  EXPECT_EQ(Name(1), top);
}

}  // namespace
}  // namespace colvaro::testing
