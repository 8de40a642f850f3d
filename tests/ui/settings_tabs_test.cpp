// The Dyn, Coul and Options tabs on the recording toolkit: each control sets
// its setting, and every other place that shows the setting follows.
#include "ui/settings_tabs.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "app/app_settings.h"
#include "app/global_state.h"
#include "paint/colour_hsv.h"
#include "ui/colour_swatches.h"
#include "ui/panel_numbers.h"
#include "ui/shell_fixture.h"
#include "ui/stroke_commands.h"

namespace colvaro::testing {
namespace {

// Drives the settings controls the way a user would and checks that the setting, its label and its
// twin controls agree. A test puts a state on a recorded control, sends the control's event
// through Control, then reads the result from G() or AppSet() and from what the toolkit recorded.
// The program is started in English, which the expected label texts depend on. State has to be set
// before the event is sent, because the handlers read it from the control.
class SettingsTabsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    UseLanguage("eng");
    ASSERT_TRUE(StartUpProgram());
    tk->requests.clear();
  }
  // Moves the control first and reports the change second: setting the state on the recording
  // toolkit stands for the user's hand, and the event makes the program read it. Check boxes go
  // through here as well, with 0 or 1 as the position.
  void Slide(ControlNumber n, int position) {
    tk->SetGadgetState(n, position);
    Control(n, kEventChange);
  }
  // A command with no menu entry also gives false, so a lone unchecked result does not prove that
  // the entry exists. The pressure test gets round this by looking at both states.
  bool MenuChecked(MenuItemNumber n) {
    for (const FakeMenuItem& item : tk->menuItems) {
      if (item.command == n) return item.checked;
    }
    return false;
  }
};

TEST_F(SettingsTabsTest, EveryTabHoldsItsControls) {
  for (ControlNumber n : {ctl::kMinSizeSlider, ctl::kSpacingSlider, ctl::kSmoothingSlider, ctl::kPressureSizeBox,
                          ctl::kPressureOpacityBox}) {
    // Stops the test here if the control is missing, as the next lines dereference the result.
    ASSERT_NE(tk->Find(n), nullptr) << n;
    EXPECT_EQ(tk->Find(n)->parent, ctl::kToolPanel) << n;
    EXPECT_EQ(tk->Find(n)->tab, 1) << n;  // Dyn
  }
  for (ControlNumber n : {ctl::kHueSlider, ctl::kSaturationSlider, ctl::kValueSlider, ctl::kColourPicker,
                          ctl::kViscositySlider, ctl::kRandomHueSlider, ctl::kRandomValueSlider}) {
    ASSERT_NE(tk->Find(n), nullptr) << n;
    EXPECT_EQ(tk->Find(n)->tab, 2) << n;  // Coul
  }
  // The Options tab scrolls: its controls lie in the tab's scroll area.
  ASSERT_NE(tk->Find(ctl::kOptionsArea), nullptr);
  EXPECT_EQ(tk->Find(ctl::kOptionsArea)->parent, ctl::kInfoPanel);
  EXPECT_EQ(tk->Find(ctl::kOptionsArea)->tab, 1);  // Options
  for (ControlNumber n : {ctl::kUndoMemorySpin, ctl::kRecoverySpin, ctl::kLanguageCombo, ctl::kPressureCurveSlider,
                          ctl::kPressureCurve}) {
    ASSERT_NE(tk->Find(n), nullptr) << n;
    EXPECT_EQ(tk->Find(n)->parent, ctl::kOptionsArea) << n;
  }
  // They show the settings in force from the start.
  EXPECT_EQ(tk->Find(ctl::kMinSizeSlider)->state, G().sizeMinPercent);
  EXPECT_EQ(tk->Find(ctl::kUndoMemorySpin)->state, AppSet().undoMemoryMiB);
  EXPECT_EQ(tk->Find(ctl::kLanguageCombo)->state, 0);  // English
}

// One slider with the label beside it. The setting is a function and not a value, so that it is
// read after the slide.
struct SlideCase {
  const char* what;
  ControlNumber slider, label;
  int position;
  const char* labelText;
  std::function<int()> setting;
};

TEST_F(SettingsTabsTest, SlidersSetTheirSettingAndLabel) {
  const SlideCase cases[] = {
      {"minimum size", ctl::kMinSizeSlider, ctl::kMinSizeLabel, 25, "Min(25)", [] { return G().sizeMinPercent; }},
      {"spacing", ctl::kSpacingSlider, ctl::kSpacingLabel, 300, "Space(300)", [] { return G().brushSpace; }},
      {"smoothing", ctl::kSmoothingSlider, ctl::kSmoothingLabel, 40, "Smooth(40)", [] { return AppSet().smoothing; }},
      {"viscosity", ctl::kViscositySlider, ctl::kViscosityLabel, 9, "Visc(9)", [] { return G().viscosity; }},
      {"mix rate", ctl::kColourMixSlider, ctl::kColourMixLabel, 35, "Mix(35)", [] { return G().mixRate; }},
      {"random hue", ctl::kRandomHueSlider, ctl::kRandomHueLabel, 45, "HRnd(45)", [] { return AppSet().randomHue; }},
      {"random value", ctl::kRandomValueSlider, ctl::kRandomValueLabel, 0, "VRnd(0)",
       [] { return AppSet().randomValue; }},
      {"pressure curve", ctl::kPressureCurveSlider, ctl::kPressureCurveLabel, 250, "Curve(250)",
       [] { return AppSet().pressureGamma; }},
  };
  for (const SlideCase& c : cases) {
    Slide(c.slider, c.position);
    EXPECT_EQ(c.setting(), c.position) << c.what;
    EXPECT_EQ(tk->Find(c.label)->text, c.labelText) << c.what;
  }
}

// The Coul tab's mix and the Gen tab's are one setting: either control moves
// the other.
TEST_F(SettingsTabsTest, TheColourTabsMixAndTheGeneralTabsAgree) {
  Slide(ctl::kColourMixSlider, 42);
  EXPECT_EQ(G().mixRate, 42);
  // The factor is the rate as a fraction, 42 / 100, and has to be updated together with it.
  EXPECT_FLOAT_EQ(G().mixFactor, 0.42f);
  EXPECT_EQ(tk->Find(ctl::kMixSlider)->state, 42);
  Slide(ctl::kMixSlider, 17);
  EXPECT_EQ(tk->Find(ctl::kColourMixSlider)->state, 17);
  EXPECT_EQ(tk->Find(ctl::kColourMixLabel)->text, "Mix(17)");
  // The two boxes in turn set 0, 1, 1, 0. The repeated 1 matters: a handler that flipped the
  // setting instead of taking the box's state would end at 0 there.
  for (int on : {0, 1}) {
    Slide(ctl::kColourMixBox, on);
    EXPECT_EQ(G().mixEnabled, on);
    EXPECT_EQ(tk->Find(ctl::kMixBox)->state, on);
    Slide(ctl::kMixBox, 1 - on);
    EXPECT_EQ(tk->Find(ctl::kColourMixBox)->state, 1 - on);
  }
}

TEST_F(SettingsTabsTest, PressureBoxesAndMenuChecksAgree) {
  const struct {
    ControlNumber box;
    MenuItemNumber command;
    // A pointer to member, so one loop can read either flag from the settings in force at that
    // moment.
    bool AppSettings::*setting;
  } cases[] = {{ctl::kPressureSizeBox, kCommandPressureSize, &AppSettings::pressureSize},
               {ctl::kPressureOpacityBox, kCommandPressureOpacity, &AppSettings::pressureOpacity}};
  for (const auto& c : cases) {
    Command(c.command);  // the menu entry
    EXPECT_EQ(tk->Find(c.box)->state != 0, AppSet().*c.setting) << c.box;
    EXPECT_EQ(MenuChecked(c.command), AppSet().*c.setting) << c.box;
    // Inverts whatever the menu command left, so the two halves of the round cover both on and off
    // without relying on the default. If the menu command leaves the flag on, the box turns it
    // off, and the other way round.
    tk->SetGadgetState(c.box, 1 - tk->GetGadgetState(c.box));  // the box
    Control(c.box);
    EXPECT_EQ(tk->Find(c.box)->state != 0, AppSet().*c.setting) << c.box;
    EXPECT_EQ(MenuChecked(c.command), AppSet().*c.setting) << c.box;
  }
}

TEST_F(SettingsTabsTest, HueSaturationValueAndThePickerSetTheFrontColour) {
  Slide(ctl::kHueSlider, 120);
  Slide(ctl::kSaturationSlider, 255);
  Slide(ctl::kValueSlider, 255);
  // Hue is in degrees and the other two run to 255, so 120 at full saturation and value is pure
  // green.
  EXPECT_EQ(G().colorFG & 0xFFFFFFu, RGB(0, 255, 0));
  EXPECT_EQ(tk->Find(ctl::kHueLabel)->text, "H(120)");
  // The picker's square: saturation across, value down, in the hue shown.
  tk->mouseX = tk->GadgetInnerWindowX(ctl::kColourPicker) + kPickerSquare - 1;
  // The last row and column of the square: full saturation, but value 0, which gives black at any
  // saturation.
  tk->mouseY = tk->GadgetInnerWindowY(ctl::kColourPicker) + kPickerSquare - 1;
  Control(ctl::kColourPicker);
  EXPECT_EQ(G().colorFG & 0xFFFFFFu, RGB(0, 0, 0));  // the bottom: value 0
  EXPECT_EQ(tk->Find(ctl::kHueSlider)->state, 120);  // black keeps the hue
  // Back to the top row in the same column, so value and saturation are full again. Green returns
  // only if hue 120 was remembered, since black itself carries no hue.
  tk->mouseY = tk->GadgetInnerWindowY(ctl::kColourPicker);
  Control(ctl::kColourPicker);
  EXPECT_EQ(G().colorFG & 0xFFFFFFu, RGB(0, 255, 0));
  // The hue strip.
  tk->mouseX = tk->GadgetInnerWindowX(ctl::kColourPicker) + kPickerStripX + 2;
  // The top of the strip is hue 0. Saturation and value stay full from the click before, so the
  // result is pure red.
  tk->mouseY = tk->GadgetInnerWindowY(ctl::kColourPicker);
  Control(ctl::kColourPicker);
  EXPECT_EQ(G().colorFG & 0xFFFFFFu, RGB(255, 0, 0));
  // A colour chosen anywhere else shows on the sliders.
  SetPaintColor(RGB(0, 0, 255));
  EXPECT_EQ(tk->Find(ctl::kHueSlider)->state, 240);
  EXPECT_EQ(tk->Find(ctl::kValueSlider)->state, 255);
}

TEST_F(SettingsTabsTest, OptionsSetTheProgramsOwnSettings) {
  tk->SetGadgetState(ctl::kUndoMemorySpin, 256);
  Control(ctl::kUndoMemorySpin, kEventChange);
  EXPECT_EQ(AppSet().undoMemoryMiB, 256);
  // An ordinary value is kept, 0 stays 0 and is not lifted to the minimum, 3 is raised to the
  // minimum, and a negative value becomes 0. The corrected number must also be written back to the
  // control.
  const struct { int typed, kept; } recovery[] = {{120, 120}, {0, 0}, {3, kMinRecoverySeconds}, {-5, 0}};
  for (const auto& r : recovery) {
    tk->SetGadgetState(ctl::kRecoverySpin, r.typed);
    Control(ctl::kRecoverySpin, kEventChange);
    EXPECT_EQ(AppSet().recoverySeconds, r.kept) << r.typed;
    EXPECT_EQ(tk->Find(ctl::kRecoverySpin)->state, r.kept) << r.typed;
  }
  tk->SetGadgetState(ctl::kLanguageCombo, 1);
  Control(ctl::kLanguageCombo, kEventChange);
  EXPECT_EQ(G().languageCode, "fr");
  // The note is still in English although the language code is already fr, because the running
  // program keeps the texts it started with.
  EXPECT_EQ(tk->Find(ctl::kLanguageNote)->text, "The language changes at the next start.");
}

// The drawn curve: on the straight line at 100; below it (a light touch
// counts for less) above 100, above it below 100; the ends always meet the
// corners.
TEST_F(SettingsTabsTest, ThePressureCurveIsDrawnAsSet) {
  // Rows count downwards from the top, so the straight line runs from (0, last) to (last, 0) and
  // its row at x is last - x. With a side of 101, last is 100, middle is 50 and the line's row
  // there is 50.
  const int last = kCurveSide - 1, middle = last / 2;
  const struct {
    int gamma;
    int below;  // the sign of (the curve's row - the straight line's) at the middle
  } cases[] = {{100, 0}, {250, 1}, {40, -1}};
  for (const auto& c : cases) {
    Slide(ctl::kPressureCurveSlider, c.gamma);
    // Looked up after the slide, so that it is the picture drawn for this gamma.
    const std::optional<Image>& shown = tk->Find(ctl::kPressureCurve)->image;
    ASSERT_TRUE(shown.has_value()) << c.gamma;
    ASSERT_EQ(shown->width, kCurveSide);
    // Finds the topmost black pixel of a column, or -1 if there is none. This relies on nothing
    // else black being drawn above the curve; where a steep curve fills several rows of a column,
    // the highest one counts.
    const auto curveRow = [&](int x) {
      for (int y = 0; y <= last; ++y) {
        if ((shown->At(x, y) & 0xFFFFFFu) == RGB(0, 0, 0)) return y;
      }
      return -1;
    };
    EXPECT_EQ(curveRow(0), last) << c.gamma;
    EXPECT_EQ(curveRow(last), 0) << c.gamma;
    const int offset = curveRow(middle) - (last - middle);
    // Reduces the offset to its sign: 12 gives 1, -7 gives -1. For gamma 100 the offset must be
    // exactly 0, with no tolerance.
    EXPECT_EQ((offset > 0) - (offset < 0), c.below) << c.gamma << ": row " << curveRow(middle);
  }
}

}  // namespace
}  // namespace colvaro::testing
