// Several documents open in one window: each painted and undone on its own,
// each shown again with its own view, layer panel, title and Window entry.
#include "ui/document_switch.h"

#include <gtest/gtest.h>

#include <string>

#include "document/canvas.h"
#include "document/document_limits.h"
#include "document/history.h"
#include "document/layers.h"
#include "document/workspace.h"
#include "io/document_file.h"
#include "ui/canvas_view.h"
#include "ui/shell_fixture.h"
#include "ui/view_control.h"
#include "ui/view_zoom.h"

namespace colvaro::testing {
namespace {

class DocumentSwitchTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(StartUpProgram());
    SetDocumentName("a");
    ShowCurrentDocument();
  }
  // A second document, "b", of `layers` layers, shown.
  void OpenSecond(int layers) {
    AddShownDocument();
    SetDocumentName("b");
    while (CurrentDocument().layers.size() < static_cast<std::size_t>(layers)) ASSERT_TRUE(AddLayer());
    ClearHistory();
    ShowCurrentDocument();
  }
  // A stroke along document row `y` of the document shown.
  void PaintRow(int y) { Drag(WindowXOf(10), WindowYOf(y), WindowXOf(70), WindowYOf(y), 8); }
  static bool Painted(std::size_t document, int x, int y) {
    return (DocumentAt(document).layers.front().pixels.At(x, y) >> 24) != 0;
  }
  int RowCount() const {
    int n = 0;
    for (int row = ctl::kFirstLayerRow + 1; row <= ctl::kFirstLayerRow + kMaxLayers; ++row) {
      n += tk->Find(row) != nullptr;
    }
    return n;
  }
  const FakeMenuItem* Entry(int command) const {
    for (const FakeMenuItem& item : tk->menuItems) {
      if (item.command == command) return &item;
    }
    return nullptr;
  }
};

TEST_F(DocumentSwitchTest, TwoDocumentsArePaintedAndUndoneApart) {
  PaintRow(20);
  OpenSecond(1);
  PaintRow(420);
  ASSERT_EQ(DocumentCount(), 2u);
  ASSERT_TRUE(Painted(0, 40, 20));
  ASSERT_TRUE(Painted(1, 40, 420));
  EXPECT_FALSE(Painted(0, 40, 420));
  EXPECT_FALSE(Painted(1, 40, 20));

  // Ctrl+Tab: a is shown, and Undo takes back a's stroke alone.
  Command(kCommandNextDocument);
  EXPECT_EQ(CurrentDocumentIndex(), 0u);
  EXPECT_EQ(tk->canvasSurface, &CanvasSurface());
  EXPECT_EQ(tk->WindowTitle(win::kMain), DocumentTitleText());
  EXPECT_NE(tk->WindowTitle(win::kMain).find("[a]"), std::string::npos);
  Command(40);
  EXPECT_FALSE(Painted(0, 40, 20));
  EXPECT_TRUE(Painted(1, 40, 420));
  EXPECT_FALSE(CanUndo());

  // Ctrl+Shift+Tab: b, whose stroke is still its own to undo and redo.
  Command(kCommandPreviousDocument);
  EXPECT_EQ(CurrentDocumentIndex(), 1u);
  EXPECT_NE(tk->WindowTitle(win::kMain).find("[b]"), std::string::npos);
  ASSERT_TRUE(CanUndo());
  Command(40);
  EXPECT_FALSE(Painted(1, 40, 420));
  Command(41);
  EXPECT_TRUE(Painted(1, 40, 420));
  EXPECT_FALSE(Painted(0, 40, 20));
  // The composite shown is b's, with its stroke.
  RedrawCanvas();
  EXPECT_NE(CanvasSurface().At(40, 420), 0u);
  EXPECT_EQ(CanvasSurface().At(40, 20), 0u);
}

TEST_F(DocumentSwitchTest, TheWindowMenuListsTheDocumentsAndSwitches) {
  OpenSecond(1);
  PaintRow(30);
  const struct {
    int command;
    std::string text;
    bool checked, hidden;
  } listed[] = {{300, "a", false, false}, {301, "b*", true, false}, {302, "", false, true}};
  for (const auto& e : listed) {
    SCOPED_TRACE(e.command);
    const FakeMenuItem* item = Entry(e.command);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text, e.text);
    EXPECT_EQ(item->checked, e.checked);
    EXPECT_EQ(item->hidden, e.hidden);
  }
  Command(300);
  EXPECT_EQ(CurrentDocumentIndex(), 0u);
  EXPECT_TRUE(Entry(300)->checked);
  EXPECT_FALSE(Entry(301)->checked);
  Command(302);  // no third document: nothing changes
  EXPECT_EQ(CurrentDocumentIndex(), 0u);
}

TEST_F(DocumentSwitchTest, EachDocumentComesBackWithItsViewAndLayerPanel) {
  // a: zoomed in twice, turned, scrolled.
  Command(62);
  Command(62);
  Command(view_cmd::kViewTurnRight);
  Tk().SetGadgetAttribute(ctl::kCanvasArea, Attribute::kScrollX, 120);
  Tk().SetGadgetAttribute(ctl::kCanvasArea, Attribute::kScrollY, 90);
  const CanvasView a = ProgramView();
  ASSERT_NE(a.Zoom(), 1.0);
  ASSERT_TRUE(a.IsTurned());

  // b starts with the default view, and gets one of its own.
  OpenSecond(3);
  EXPECT_EQ(G().zoomStep, kZoom100);
  EXPECT_FALSE(ProgramView().IsTurned());
  EXPECT_EQ(ProgramView().ScrollX(), 0);
  EXPECT_EQ(RowCount(), 3);
  Command(63);
  Command(view_cmd::kViewMirror);
  const CanvasView b = ProgramView();

  const struct {
    std::size_t document;
    const CanvasView& view;
    int rows;
  } shown[] = {{0, a, 1}, {1, b, 3}, {0, a, 1}};
  for (const auto& s : shown) {
    SCOPED_TRACE(s.document);
    Command(kCommandNextDocument);
    ASSERT_EQ(CurrentDocumentIndex(), s.document);
    const CanvasView now = ProgramView();
    EXPECT_EQ(now.Zoom(), s.view.Zoom());
    EXPECT_EQ(now.Angle(), s.view.Angle());
    EXPECT_EQ(now.Mirrored(), s.view.Mirrored());
    EXPECT_EQ(now.ScrollX(), s.view.ScrollX());
    EXPECT_EQ(now.ScrollY(), s.view.ScrollY());
    EXPECT_EQ(RowCount(), s.rows);
    EXPECT_EQ(tk->canvasSurface, &CanvasSurface());
  }
}

// A stroke under way when another document is shown ends on its own document.
TEST_F(DocumentSwitchTest, AStrokeInProgressEndsBeforeTheSwitch) {
  OpenSecond(1);
  Press(WindowXOf(10), WindowYOf(60));
  for (int x = 12; x <= 70; x += 6) MoveTo(WindowXOf(x), WindowYOf(60));
  Command(kCommandNextDocument);
  Release();
  EXPECT_EQ(CurrentDocumentIndex(), 0u);
  EXPECT_FALSE(Painted(0, 40, 60));
  EXPECT_FALSE(CanUndo());
}

}  // namespace
}  // namespace colvaro::testing
