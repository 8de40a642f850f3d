// The main window laid out for small windows, such as a 1600 x 1000 screen
// shows at twice the scale: the layer list keeps rows to click, and the
// right panel's three panels stay inside the window, one below the other.
#include "ui/layout_fit.h"

#include <gtest/gtest.h>

#include "ui/layer_panel_view.h"
#include "ui/shell_fixture.h"

namespace colvaro::testing {
namespace {

class LayoutFitTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(StartUpProgram());
  }
};

TEST_F(LayoutFitTest, TheLayerListKeepsRowsToClickInSmallWindows) {
  struct Case {
    int w, h;  // the client area below the menu bar, logical pixels
  };
  // 1600 x 1000 at twice the scale leaves about 800 x 440; smaller still below.
  for (const Case c : {Case{1920, 1000}, Case{1280, 700}, Case{800, 440}, Case{800, 380}, Case{640, 330}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    tk->innerWidth = c.w;
    tk->innerHeight = c.h;
    tk->gadgets[ctl::kRightContainer].w = 180;  // what the splitter leaves it (the recording toolkit has no splitter)
    FitMainWindowLayout();
    const FakeGadget* list = tk->Find(ctl::kLayerList);
    const FakeGadget* panel = tk->Find(ctl::kLayerPanel);
    const FakeGadget* info = tk->Find(ctl::kInfoPanel);
    const FakeGadget* brush = tk->Find(ctl::kBrushPanel);
    ASSERT_TRUE(list && panel && info && brush);
    EXPECT_GE(list->h, 2 * kLayerRowHeight);  // at least two rows show
    EXPECT_LE(list->y + list->h, panel->h);   // inside its panel
    EXPECT_EQ(brush->y, info->y + info->h);   // one below the other, down to the window's foot
    EXPECT_EQ(panel->y, brush->y + brush->h);
    EXPECT_GE(info->h, 0);
    EXPECT_GE(brush->h, 0);
    EXPECT_LE(panel->y + panel->h, c.h + tk->menuBarHeight - 72);
  }
}

}  // namespace
}  // namespace colvaro::testing
