// The roughboard to paint on: a drag paints, a click picks, its own undo, the
// clear command, kept beside colvaro.ini.
#include "ui/roughboard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "app/global_state.h"
#include "app/numbers.h"
#include "document/workspace.h"
#include "platform/codecs/picture.h"
#include "platform/image_load.h"
#include "platform/random.h"
#include "ui/colour_swatches.h"
#include "ui/panel_numbers.h"
#include "ui/shell_fixture.h"

namespace colvaro::testing {
namespace {

bool Near(Color a, Color b) {
  const auto close = [](std::uint32_t x, std::uint32_t y) { return (x > y ? x - y : y - x) <= 3; };
  return close(Red(a), Red(b)) && close(Green(a), Green(b)) && close(Blue(a), Blue(b));
}

class RoughboardTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(StartUpProgram());
    tk->requests.clear();
    G().mixEnabled = 0;
    G().brushSize = 12;
    G().brushSpace = 10;
    G().brushAlpha = 255;
    G().tool = Tool::kBrush;
    G().randomRotation = 0;  // each dab alike: the line's pixels known
    G().fixedSize = 1;
    G().randomScatter = 0;
    RandomSeed(5);
    SetPaintColor(RGB(20, 40, 200));  // the brush prepared in it
  }
  int X(int bx) { return tk->GadgetInnerWindowX(ctl::kRoughboard) + bx; }
  int Y(int by) { return tk->GadgetInnerWindowY(ctl::kRoughboard) + by; }
  std::vector<Color> Board() { return GetImage(img::kRoughboard)->pixels; }
  // The pointer pressed on the board at (x0, y0), moved to (x1, y1), released.
  void BoardDrag(int x0, int y0, int x1, int y1, int steps) {
    MoveTo(X(x0), Y(y0));
    Control(ctl::kRoughboard);
    for (int i = 1; i <= steps; ++i) MoveTo(X(x0 + (x1 - x0) * i / steps), Y(y0 + (y1 - y0) * i / steps));
    Release();
  }
};

TEST_F(RoughboardTest, ADragPaintsOnTheBoardAndNotOnTheLayer) {
  const std::vector<Color> before = Board();
  const std::vector<Color> layer = CurrentDocument().ActiveLayer()->pixels.pixels;
  BoardDrag(20, 40, 100, 40, 16);
  const std::vector<Color> after = Board();
  std::size_t changed = 0;
  for (std::size_t i = 0; i < after.size(); ++i) changed += after[i] != before[i];
  EXPECT_GT(changed, 500u);
  // On the stroke's line: the paint colour (a soft brush's centre, within a level or two).
  EXPECT_TRUE(Near(GetImage(img::kRoughboard)->At(60, 40), RGB(20, 40, 200)));
  EXPECT_EQ(CurrentDocument().ActiveLayer()->pixels.pixels, layer);
  EXPECT_EQ(G().colorFG, RGB(20, 40, 200));  // no pick at the release
  // The control shows the board as it is now.
  EXPECT_EQ(tk->Find(ctl::kRoughboard)->image->At(60, 40) & 0xFFFFFFu,
            GetImage(img::kRoughboard)->At(60, 40) & 0xFFFFFFu);
}

TEST_F(RoughboardTest, AClickOrAMoveShorterThanADragPicks) {
  const Color there = GetImage(img::kRoughboard)->At(30, 30) & 0xFFFFFFu;
  const std::vector<Color> before = Board();
  BoardDrag(30, 30, 30 + kRoughboardDragDistance - 1, 30, 2);
  EXPECT_EQ(G().colorFG & 0xFFFFFFu, there);
  EXPECT_EQ(Board(), before);
  // Ctrl held: the pick at the press.
  GetImage(img::kRoughboard)->Row(50)[50] = RGBA(1, 2, 3, 255);
  MoveTo(X(50), Y(50));
  Key(EventKind::kKeyDown, kVkControl);
  Control(ctl::kRoughboard);
  EXPECT_EQ(G().colorFG & 0xFFFFFFu, RGB(1, 2, 3));
  Key(EventKind::kKeyUp, kVkControl);
}

TEST_F(RoughboardTest, ItsOwnUndoAndTheClearCommand) {
  const std::vector<Color> shipped = Board();
  BoardDrag(20, 40, 100, 40, 16);
  const std::vector<Color> one = Board();
  BoardDrag(20, 80, 100, 80, 16);
  Command(kCommandUndoRoughboard);
  EXPECT_EQ(Board(), one);
  Command(kCommandClearRoughboard);
  EXPECT_EQ(Board(), shipped);
  Command(kCommandUndoRoughboard);  // the clear too is a step
  EXPECT_EQ(Board(), one);
  // The document's own undo leaves the board alone.
  Command(40);
  EXPECT_EQ(Board(), one);
}

TEST_F(RoughboardTest, KeptForTheNextStartTheShippedPictureUntouched) {
  Image shipped;
  ASSERT_TRUE(LoadPicture("swatches\\rb.png", shipped).ok);
  BoardDrag(20, 40, 100, 40, 16);
  const std::vector<Color> painted = Board();
  ASSERT_TRUE(std::filesystem::exists(UserRoughboardPath()));
  Image again;
  ASSERT_TRUE(LoadPicture("swatches\\rb.png", again).ok);
  EXPECT_EQ(again.pixels, shipped.pixels);
  // The next start: the board as it was left.
  FreeImage(img::kRoughboard);
  ASSERT_TRUE(LoadImageFile(img::kRoughboard, "swatches\\rb.png"));
  LoadUserRoughboard();
  EXPECT_EQ(Board(), painted);
}

}  // namespace
}  // namespace colvaro::testing
