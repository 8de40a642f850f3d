// The selection tools behind the dispatcher: the shapes they make, the keys
// that join them to the selection there was, the polygon lasso's clicks,
// Return and Esc, the similar colour's click and the plain click that
// deselects; each change one undo step.
#include "ui/tools/select_tools.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "app/app_settings.h"
#include "document/selection.h"
#include "document/selection_steps.h"
#include "document/workspace.h"
#include "ui/select_commands.h"
#include "ui/shell_fixture.h"
#include "ui/tools/tool_controller.h"
#include "ui/undo_commands.h"

namespace colvaro::testing {
namespace {

class SelectToolsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    UseLanguage("eng");
    ASSERT_TRUE(StartUpProgram());
    G().canvasGuard = guard::kOpen;
  }

  static Document& Doc() { return CurrentDocument(); }
  // The selection now, an empty one of the document's size for none.
  static Selection Now() {
    const Selection* s = Doc().ActiveSelection();
    return s != nullptr ? *s : Selection(Doc().width, Doc().height);
  }
  void Hold(unsigned modifiers, bool down) {
    const EventKind kind = down ? EventKind::kKeyDown : EventKind::kKeyUp;
    if ((modifiers & tools::modifier::kShift) != 0) Key(kind, kVkShift);
    if ((modifiers & tools::modifier::kAlt) != 0) Key(kind, kVkAlt);
  }
  // A drag over document pixels, the keys `modifiers` held.
  void DragPixels(int x0, int y0, int x1, int y1, unsigned modifiers = 0) {
    Hold(modifiers, true);
    Drag(WindowXOf(x0), WindowYOf(y0), WindowXOf(x1), WindowYOf(y1), 4);
    Hold(modifiers, false);
  }
  void ClickPixel(int x, int y, unsigned modifiers = 0) {
    Hold(modifiers, true);
    MoveTo(WindowXOf(x), WindowYOf(y));
    Press(WindowXOf(x), WindowYOf(y));
    Release();
    Hold(modifiers, false);
  }
};

// Each key held joins the new rectangle its own way to the one there was, as one step.
TEST_F(SelectToolsTest, TheKeysHeldJoinTheNewShape) {
  constexpr unsigned kShift = tools::modifier::kShift, kAlt = tools::modifier::kAlt;
  const struct {
    unsigned modifiers;
    SelectionMode mode;
  } cases[] = {{0, SelectionMode::kReplace},
               {kShift, SelectionMode::kAdd},
               {kAlt, SelectionMode::kSubtract},
               {kShift | kAlt, SelectionMode::kIntersect}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    const int w = Doc().width, h = Doc().height;
    const Selection old = RectangleSelection(w, h, 100, 100, 200, 200);
    SetSelection(Doc(), old);
    Command(tools::kCommandSelectRectangle);
    DragPixels(150, 120, 249, 179, c.modifiers);  // the pixels 150..249 x 120..179
    const Selection expected = Combine(old, RectangleSelection(w, h, 150, 120, 250, 180), c.mode);
    EXPECT_TRUE(Now() == expected);
    Command(kCommandUndo);
    EXPECT_TRUE(Now() == old);
  }
}

// Rectangle and Ellipse take the box of the drag's pixels, whichever way it went.
TEST_F(SelectToolsTest, RectangleAndEllipseTakeTheBoxOfTheDrag) {
  const int w = Doc().width, h = Doc().height;
  const struct {
    MenuItemNumber command;
    int x0, y0, x1, y1;
    Selection expected;
  } cases[] = {
      {tools::kCommandSelectRectangle, 30, 40, 90, 70, RectangleSelection(w, h, 30, 40, 91, 71)},
      {tools::kCommandSelectRectangle, 90, 70, 30, 40, RectangleSelection(w, h, 30, 40, 91, 71)},
      {tools::kCommandSelectEllipse, 20, 30, 119, 89, EllipseSelection(w, h, 20, 30, 120, 90)},
  };
  for (const auto& c : cases) {
    Command(kCommandDeselect);
    Command(c.command);
    DragPixels(c.x0, c.y0, c.x1, c.y1);
    EXPECT_TRUE(Now() == c.expected) << c.command;
  }
}

// The lasso's drag encloses what it went round; a plain click outside the
// selection drops it, one inside keeps it, a click with Shift keeps it too.
TEST_F(SelectToolsTest, TheLassoEnclosesItsPathAndAPlainClickOutsideDeselects) {
  Command(tools::kCommandSelectLasso);
  MoveTo(WindowXOf(50), WindowYOf(50));
  Press(WindowXOf(50), WindowYOf(50));
  for (const auto& [x, y] : {std::pair{150, 50}, {150, 150}, {50, 150}}) MoveTo(WindowXOf(x), WindowYOf(y));
  Release();
  const Selection lasso = Now();
  EXPECT_EQ(lasso.At(100, 100), 255);
  EXPECT_EQ(lasso.At(40, 100), 0);
  EXPECT_EQ(lasso.At(100, 160), 0);
  const Rect b = lasso.Bounds();
  EXPECT_TRUE(b.x >= 49 && b.x <= 51 && b.x + b.w >= 149 && b.x + b.w <= 152) << b.x << " " << b.w;

  for (const MenuItemNumber tool :
       {tools::kCommandSelectLasso, tools::kCommandSelectRectangle, tools::kCommandSelectEllipse}) {
    SetSelection(Doc(), lasso);
    Command(tool);
    ClickPixel(100, 100);  // inside
    EXPECT_TRUE(Now() == lasso) << tool;
    ClickPixel(300, 300, tools::modifier::kShift);
    EXPECT_TRUE(Now() == lasso) << tool;
    ClickPixel(300, 300);
    EXPECT_EQ(Doc().ActiveSelection(), nullptr) << tool;
  }
}

// The polygon lasso: a click per corner; Return, a double click (a second
// press on the last corner) or a click on the first corner closes it; Esc
// (the Quit shortcut too) drops it without quitting; another tool drops it.
TEST_F(SelectToolsTest, ThePolygonLassoClosesByReturnDoubleClickOrTheFirstCorner) {
  const std::vector<std::pair<int, int>> corners = {{40, 40}, {200, 60}, {120, 180}};
  const auto clickCorners = [&] {
    for (const auto& [x, y] : corners) ClickPixel(x, y);
  };
  Command(tools::kCommandSelectPolygon);
  clickCorners();
  EXPECT_EQ(Doc().ActiveSelection(), nullptr);  // not closed yet
  EXPECT_TRUE(tools::ToolDragging());
  Key(EventKind::kKeyDown, kVkReturn);
  EXPECT_FALSE(tools::ToolDragging());
  const Selection closed = Now();
  EXPECT_EQ(closed.At(120, 100), 255);
  EXPECT_EQ(closed.At(45, 150), 0);
  EXPECT_EQ(closed.At(190, 150), 0);

  const std::vector<std::function<void()>> closings = {
      [&] { ClickPixel(120, 180); },  // the double click's second press
      [&] { ClickPixel(40, 40); },    // the first corner
  };
  for (const auto& close : closings) {
    Command(kCommandDeselect);
    clickCorners();
    close();
    EXPECT_FALSE(tools::ToolDragging());
    EXPECT_TRUE(Now() == closed);
  }

  Command(kCommandDeselect);
  clickCorners();
  Command(23);  // Esc, the Quit shortcut
  EXPECT_EQ(G().quitRequested, 0);
  EXPECT_FALSE(tools::ToolDragging());
  Key(EventKind::kKeyDown, kVkReturn);
  EXPECT_EQ(Doc().ActiveSelection(), nullptr);

  clickCorners();
  Command(tools::kCommandSelectRectangle);
  Command(tools::kCommandSelectPolygon);
  Key(EventKind::kKeyDown, kVkReturn);
  EXPECT_EQ(Doc().ActiveSelection(), nullptr);
}

// Similar colour: the connected area of the clicked colour within the
// tolerance of colvaro.ini, joined by the keys held.
TEST_F(SelectToolsTest, SimilarColourTakesTheConnectedAreaWithinTheTolerance) {
  Image& layer = *Doc().PixelsOf(Doc().activeLayer);
  for (int y = 50; y < 150; ++y) {
    for (int x = 50; x < 150; ++x) layer.pixels[static_cast<std::size_t>(y) * layer.width + x] = RGBA(200, 0, 0, 255);
  }
  // A stripe a little off the red, and one far from it.
  for (int y = 50; y < 150; ++y) layer.pixels[static_cast<std::size_t>(y) * layer.width + 100] = RGBA(220, 10, 0, 255);
  for (int y = 50; y < 150; ++y) layer.pixels[static_cast<std::size_t>(y) * layer.width + 120] = RGBA(0, 0, 200, 255);
  const int w = Doc().width, h = Doc().height;
  const struct {
    int tolerance;
    unsigned modifiers;
    Selection before;
  } cases[] = {{32, 0, Selection(w, h)},
               {10, 0, Selection(w, h)},
               {32, tools::modifier::kAlt, RectangleSelection(w, h, 0, 0, 130, 130)},
               {32, tools::modifier::kShift, RectangleSelection(w, h, 300, 300, 310, 310)}};
  Command(tools::kCommandSelectSimilar);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tolerance);
    AppSet().similarTolerance = c.tolerance;
    SetSelection(Doc(), c.before);
    ClickPixel(60, 60, c.modifiers);
    const Selection area = SimilarColourSelection(layer, 60, 60, c.tolerance);
    EXPECT_TRUE(Now() == Combine(c.before, area, tools::SelectionModeOf(c.modifiers)));
    EXPECT_EQ(area.At(110, 100), c.tolerance >= 20 ? 255 : 0);  // past the stripe a little off
    EXPECT_EQ(area.At(130, 100), 0);                            // past the blue stripe
  }
}

}  // namespace
}  // namespace colvaro::testing
