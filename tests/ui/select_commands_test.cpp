// The Select menu's commands in the started program: hostile amounts refused
// with a box and no step, Fill and Clear limited by the selection, each one
// undo step.
#include "ui/select_commands.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/global_state.h"
#include "app/language.h"
#include "document/history.h"
#include "document/selection.h"
#include "document/workspace.h"
#include "paint/coverage_blend.h"
#include "ui/command_table.h"
#include "ui/shell_fixture.h"

namespace colvaro::testing {
namespace {

// Runs Select menu commands on the started document and compares the selection, the layer's pixels
// and the undo count before and after. The amount commands get their input from a stubbed modal
// responder. Fill and Clear are compared pixel by pixel with CoverageBlend, then run on a layer
// with keepAlpha set. The fixture adds no set-up of its own, so a test must start the program
// before it touches the document.
class SelectCommandsTest : public ShellTest {};

TEST_F(SelectCommandsTest, AmountsPastTheirRangeAreRefusedWithABox) {
  ASSERT_TRUE(StartUpProgram());
  Document& doc = CurrentDocument();
  RunCommand(kCommandSelectAll);
  // A shared pointer, so the comparison in the loop asks for the very same selection object, not
  // an equal copy.
  const auto selected = doc.selection;
  ASSERT_TRUE(selected);
  for (const MenuItemNumber command : {kCommandFeather, kCommandGrow, kCommandShrink}) {
    for (const char* answer : {"1000000", "0", "-4", "lots"}) {
      std::vector<ModalRequest> asked;
      // Captures this round's locals by reference, so it must not outlive them: the next round
      // replaces it, and the null responder after the loops drops the last one.
      Tk().SetModalResponder([&](const ModalRequest& r) {
        asked.push_back(r);
        return ModalAnswer{true, answer};
      });
      const std::size_t steps = UndoCount();
      RunCommand(command);
      ASSERT_EQ(asked.size(), 2u) << command << " " << answer;  // the prompt, then the box
      EXPECT_EQ(asked[1].kind, ModalRequest::Kind::kMessage);
      EXPECT_EQ(asked[1].text, LookUpText("sel_badAmount", {"250"}));
      EXPECT_EQ(UndoCount(), steps);
      EXPECT_EQ(doc.selection, selected);
    }
  }
  Tk().SetModalResponder(nullptr);
}

TEST_F(SelectCommandsTest, FillAndClearChangeOnlyWhatIsSelectedBlendedByItsCoverage) {
  ASSERT_TRUE(StartUpProgram());
  Document& doc = CurrentDocument();
  // Undo rebuilds the layer list: the layer is looked up each time.
  auto pixels = [&doc]() -> Image& { return doc.ActiveLayer()->pixels; };
  Image& start = pixels();
  // Red runs over 0..255 and alpha over 200..249, so a shifted pixel shows up: pixel 300 gets red
  // 44 and alpha 200.
  for (std::size_t i = 0; i < start.pixels.size(); ++i) start.pixels[i] = RGBA(i % 256, 40, 90, 200 + i % 50);
  const Selection shape = Feathered(EllipseSelection(doc.width, doc.height, 30.5, 20.25, 301.75, 170.5), 3);
  doc.selection = std::make_shared<const Selection>(shape);
  G().colorFG = RGB(10, 220, 30);
  const struct {
    MenuItemNumber command;
    Color colour;
  } cases[] = {{kCommandFillSelection, RGBA(10, 220, 30, 255)}, {kCommandClearSelection, 0}};
  for (const auto& c : cases) {
    // A copy, since the command changes the layer. The undo at the end of the round gives the next
    // case the same starting pixels.
    const Image before = pixels();
    const std::size_t steps = UndoCount();
    RunCommand(c.command);
    EXPECT_EQ(UndoCount(), steps + 1);
    const Image& layer = pixels();
    for (int y = 0; y < layer.height; ++y) {
      for (int x = 0; x < layer.width; ++x) {
        ASSERT_EQ(layer.At(x, y), CoverageBlend(before.At(x, y), c.colour, shape.At(x, y))) << x << "," << y;
      }
    }
    ASSERT_TRUE(UndoStep());
    EXPECT_TRUE(pixels().pixels == before.pixels);
  }
}

TEST_F(SelectCommandsTest, OnALayerKeepingItsTransparencyFillColoursOnlyThePaintAndClearLeavesIt) {
  ASSERT_TRUE(StartUpProgram());
  Document& doc = CurrentDocument();
  // Valid up to the copy below; after a command the layer is looked up again. The alpha painted
  // here is 1..255, never 0: (0, 0) gets 1, (200, 54) gets 255.
  Image& start = doc.ActiveLayer()->pixels;
  // Paint on the left half only, at varying alpha.
  for (int y = 0; y < start.height; ++y)
    for (int x = 0; x < start.width / 2; ++x) start.Row(y)[x] = RGBA(200, 40, 90, 1 + (x + y) % 255);
  doc.ActiveLayer()->keepAlpha = 1;
  G().colorFG = RGB(10, 220, 30);
  const Image before = start;
  RunCommand(kCommandFillSelection);
  const Image& layer = doc.ActiveLayer()->pixels;
  for (int y = 0; y < layer.height; y += 7) {
    for (int x = 0; x < layer.width; x += 5) {
      const Color was = before.At(x, y), now = layer.At(x, y);
      ASSERT_EQ(Alpha(now), Alpha(was)) << x << "," << y;
      if (Alpha(was) != 0) {
        ASSERT_EQ(now & 0xFFFFFFu, RGB(10, 220, 30) & 0xFFFFFFu) << x << "," << y;
      } else {
        ASSERT_EQ(now, was) << x << "," << y;
      }
    }
  }
  // Copied before Clear runs, so the last check compares against the filled pixels and not the
  // layer with itself.
  const Image filled = layer;
  const std::size_t steps = UndoCount();
  RunCommand(kCommandClearSelection);
  EXPECT_EQ(UndoCount(), steps);
  EXPECT_TRUE(doc.ActiveLayer()->pixels.pixels == filled.pixels);
}

}  // namespace
}  // namespace colvaro::testing
