// The stroke settings' commands and switches through the dispatcher: the
// spacing and scatter prompts, the random boxes and entry 102, the pen
// pressure entries and the smoothing prompt; and smoothing on a stroke.
#include "ui/stroke_commands.h"

#include <gtest/gtest.h>

#include "app/app_settings.h"
#include "paint/brush.h"
#include "platform/random.h"
#include "shell_fixture.h"
#include "ui/stroke_input.h"

namespace colvaro::testing {
namespace {

class StrokeCommandsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    UseLanguage("fr");  // the texts are checked as the French interface shows them
    ASSERT_TRUE(StartUpProgram());
    ResetAppSettings();
    tk->requests.clear();
  }
  bool Checked(MenuItemNumber n) {
    for (const FakeMenuItem& item : tk->menuItems) {
      if (item.command == n) return item.checked;
    }
    ADD_FAILURE() << "no menu entry " << n;
    return false;
  }
};

TEST_F(StrokeCommandsTest, PromptsKeepTheirLimitsAndCancelKeepsTheValue) {
  EXPECT_EQ(G().brushSpace, 10) << "the shipped options.ini";
  struct Case {
    MenuItemNumber command;
    const char* answer;  // nullptr: cancelled
    int expected;
  } cases[] = {
      {104, "25", 25},   {104, "1500", 1000}, {104, "-3", 0},     {104, nullptr, 77}, {104, "abc", 0},
      {103, "55", 55},   {103, "300", 100},   {103, "-1", 0},     {103, nullptr, 77}, {252, "40", 40},
      {252, "101", 100}, {252, "-5", 0},      {252, nullptr, 77},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.command) + " " + (c.answer ? c.answer : "(cancelled)"));
    G().brushSpace = 77;
    G().brushScatter = 77;
    AppSet().smoothing = 77;
    tk->answers.push_back(c.answer ? Accept(c.answer) : Cancel());
    Command(c.command);
    const int value = c.command == 104 ? G().brushSpace : c.command == 103 ? G().brushScatter : AppSet().smoothing;
    EXPECT_EQ(value, c.expected);
    ASSERT_FALSE(tk->requests.empty());
    EXPECT_EQ(tk->requests.back().kind, ModalRequest::Kind::kInput);
    EXPECT_EQ(tk->requests.back().defaultText, "77");
  }
  tk->answers.push_back(Cancel());
  Command(104);
  EXPECT_EQ(tk->requests.back().title, "Espacement");
  EXPECT_EQ(tk->requests.back().text, "Espacement des touches (en % de la taille)");
  // The scatter prompt moves the "Diff" slider and its label with it.
  tk->answers.push_back(Accept("35"));
  Command(103);
  EXPECT_EQ(tk->GetGadgetState(ctl::kScatterSlider), 35);
  EXPECT_EQ(tk->GetGadgetText(ctl::kScatterLabel), "Diff(35)");
}

TEST_F(StrokeCommandsTest, RandomBoxesAndEntriesSwitchTheirSettings) {
  EXPECT_EQ(G().randomScatter, 0);
  EXPECT_FALSE(Checked(102));
  // Entry 102 and box 44 are one switch.
  Command(102);
  EXPECT_EQ(G().randomScatter, 1);
  EXPECT_EQ(tk->GetGadgetState(ctl::kRandomScatterBox), 1);
  EXPECT_TRUE(Checked(102));
  tk->SetGadgetState(ctl::kRandomScatterBox, 0);
  Control(ctl::kRandomScatterBox);
  EXPECT_EQ(G().randomScatter, 0);
  EXPECT_FALSE(Checked(102));
  tk->SetGadgetState(ctl::kRandomOpacityBox, 1);
  Control(ctl::kRandomOpacityBox);
  EXPECT_EQ(G().randomOpacity, 1);
  tk->SetGadgetState(ctl::kRandomColorBox, 1);
  Control(ctl::kRandomColorBox);
  EXPECT_EQ(G().randomColor, 1);
  tk->SetGadgetState(ctl::kRandomColorBox, 0);
  Control(ctl::kRandomColorBox);
  EXPECT_EQ(G().randomColor, 0);
  // The pressure entries, checked while on.
  EXPECT_TRUE(Checked(250));
  EXPECT_TRUE(Checked(251));
  Command(250);
  EXPECT_FALSE(AppSet().pressureSize);
  EXPECT_FALSE(Checked(250));
  Command(251);
  Command(251);
  EXPECT_TRUE(AppSet().pressureOpacity);
  EXPECT_TRUE(Checked(251));
}

// A smoothed stroke lags behind the pointer and reaches it at the release;
// smoothing 0 paints where the pointer is.
TEST_F(StrokeCommandsTest, SmoothingLagsAndCatchesUpAtRelease) {
  GlobalState& g = G();
  Image solid;
  ASSERT_TRUE(MakeImage(solid, 50, 50, 32));
  for (Color& c : solid.pixels) c = RGBA(255, 255, 255, 255);
  ASSERT_TRUE(PutImage(img::kBrushSource, solid));
  g.brushSize = 10;
  g.fixedSize = 1;
  g.randomRotation = 0;
  g.mixEnabled = 0;
  g.brushSpace = 0;  // one dab per move: each dab shows where the stroke is
  g.canvasGuard = guard::kOpen;
  PrepareSessionBrush();
  AppSet().smoothing = 100;  // a tenth of the way each move
  MoveTo(WindowXOf(100), WindowYOf(100));
  Press(WindowXOf(100), WindowYOf(100));
  MoveTo(WindowXOf(300), WindowYOf(100));
  EXPECT_TRUE(LayerPixel(120, 100) >> 24 != 0) << "the first move goes a tenth of the way";
  EXPECT_EQ(LayerPixel(300, 100) >> 24, 0u);
  Release();
  EXPECT_NE(LayerPixel(300, 100) >> 24, 0u) << "the release catches up";

  AppSet().smoothing = 0;
  MoveTo(WindowXOf(100), WindowYOf(200));
  Press(WindowXOf(100), WindowYOf(200));
  MoveTo(WindowXOf(300), WindowYOf(200));
  EXPECT_NE(LayerPixel(300, 200) >> 24, 0u);
  EXPECT_EQ(LayerPixel(120, 200) >> 24, 0u);
  Release();
}

}  // namespace
}  // namespace colvaro::testing
