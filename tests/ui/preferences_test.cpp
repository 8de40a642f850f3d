// The Preferences dialog: its controls, the language choice and its ends.
#include <gtest/gtest.h>

#include "app/language.h"
#include "ui/shell_fixture.h"

namespace colvaro::testing {
namespace {

class PreferencesTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    UseLanguage("fr");  // the texts are checked as the French interface shows them
    ASSERT_TRUE(StartUpProgram());
  }
  // Static, so that the queued hooks can use it without a fixture pointer. The default type suits
  // the buttons; the language combo needs kEventChange.
  static Event DialogControl(ControlNumber n, int type = kEventLeftClick) {
    Event e;
    e.kind = EventKind::kGadget;
    e.window = win::kPreferences;
    e.source = n;
    e.type = type;
    return e;
  }
  // Queues `events` once the dialog is up, choosing combo item `index` first (-1: none).
  void WhenOpen(int index, std::vector<Event> events) {
    // Command(146) returns only once the dialog has ended, so its input has to be queued from
    // inside this hook. The captures are copies because the hook runs after WhenOpen has returned,
    // and done, kept between calls, makes it queue the input only once.
    tk->beforeWait = [index, events, done = false](GuardedToolkit& t) mutable {
      if (done || !t.IsWindow(win::kPreferences)) return;
      done = true;
      if (index >= 0) {
        // The choice is set and reported ahead of the other events, so the dialog has taken it
        // before the event that ends it.
        t.SetGadgetState(1111, index);
        t.events.push_back(DialogControl(1111, kEventChange));
      }
      for (const Event& e : events) t.events.push_back(e);
    };
  }
  // Copies taken while the dialog is up, since its window is gone by the time the test compares
  // them.
  FakeGadget seen1110, seen1111, seen1108, seen1109;
};

TEST_F(PreferencesTest, ControlsAndNoLanguageSelectedAtFirst) {
  G().languageCode = "fr";
  tk->beforeWait = [this](GuardedToolkit& t) {
    if (!t.IsWindow(win::kPreferences) || t.Find(1111) == nullptr) return;
    seen1110 = *t.Find(1110);
    seen1111 = *t.Find(1111);
    seen1108 = *t.Find(ctl::kDialogOk);
    seen1109 = *t.Find(ctl::kDialogCancel);
    // Without this click nothing would end the dialog, and Command(146) would not come back to the
    // checks.
    t.events.push_back(DialogControl(ctl::kDialogOk));
    t.beforeWait = nullptr;
  };
  Command(146);
  EXPECT_EQ(tk->emptyWaits, 0);
  EXPECT_EQ(tk->windowTitles[win::kPreferences], "Preference");
  EXPECT_EQ(seen1110.kind, "text");
  EXPECT_EQ(seen1110.text, LookUpText("Lang"));
  EXPECT_EQ((std::vector<int>{seen1110.x, seen1110.y, seen1110.w, seen1110.h}), (std::vector<int>{20, 10, 80, 20}));
  EXPECT_EQ(seen1111.kind, "combo");
  EXPECT_EQ(seen1111.items, (std::vector<std::string>{"English", "Français"}));
  // No entry is preselected, even though the language in use is French. Ok without a choice then
  // leaves the code as it was.
  EXPECT_EQ(seen1111.state, -1);
  EXPECT_EQ((std::vector<int>{seen1111.x, seen1111.y, seen1111.w, seen1111.h}), (std::vector<int>{120, 10, 120, 20}));
  EXPECT_EQ(seen1108.text, LookUpText("Btn_ok"));
  EXPECT_EQ((std::vector<int>{seen1108.x, seen1108.y, seen1108.w, seen1108.h}), (std::vector<int>{320, 20, 70, 25}));
  EXPECT_EQ(seen1109.text, LookUpText("Btn_cancel"));
  EXPECT_EQ((std::vector<int>{seen1109.x, seen1109.y, seen1109.w, seen1109.h}), (std::vector<int>{320, 50, 70, 25}));
  EXPECT_EQ(G().languageCode, "fr");
}

TEST_F(PreferencesTest, EveryEndKeepsTheChoiceAndLeavesGuardOne) {
  struct Case {
    const char* name;
    int index;
    Event end;
    const char* code;
  };
  Event mainClose;
  mainClose.kind = EventKind::kCloseWindow;
  mainClose.window = win::kMain;
  // Differs from mainClose only in its window, so the two rows test which window the request
  // names.
  Event dialogClose = mainClose;
  dialogClose.window = win::kPreferences;
  const Case cases[] = {
      {"English then Cancel", 0, DialogControl(ctl::kDialogCancel), "eng"},
      {"Francais then Ok", 1, DialogControl(ctl::kDialogOk), "fr"},
      {"English then the close box", 0, dialogClose, "eng"},
      {"nothing chosen", -1, DialogControl(ctl::kDialogOk), "start"},
      {"the main window's close box", 0, mainClose, "eng"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // "start" is no language's code, so the row without a choice can show that nothing was
    // written. The guard and dialogOpen likewise begin at values other than those expected at the
    // end, which proves that the dialog set them.
    G().languageCode = "start";
    G().canvasGuard = guard::kOpen;
    G().dialogOpen = 1;
    // Installed anew for each case, because a hook that has queued its events does nothing for the
    // next dialog.
    WhenOpen(c.index, {c.end});
    Command(146);
    EXPECT_EQ(tk->emptyWaits, 0);
    EXPECT_EQ(G().languageCode, c.code);
    EXPECT_EQ(G().canvasGuard, guard::kAfterDialog);
    EXPECT_EQ(G().dialogOpen, 0);
    EXPECT_EQ(G().quitRequested, 0);  // a close request while the dialog is up closes only the dialog
    EXPECT_FALSE(tk->IsWindow(win::kPreferences));
    EXPECT_TRUE(tk->IsWindow(win::kMain));
    EXPECT_EQ(tk->activeWindow, win::kMain);
  }
}

TEST_F(PreferencesTest, MainWindowEventsAreDroppedWhileItRuns) {
  Event quit;
  quit.kind = EventKind::kMenu;
  quit.window = win::kMain;
  quit.source = 23;
  Event press;
  press.kind = EventKind::kLeftButtonDown;
  press.window = win::kMain;
  // Both main-window events stand ahead of the Ok click, so the dialog meets them first and must
  // pass over them to reach it.
  WhenOpen(-1, {quit, press, DialogControl(ctl::kDialogOk)});
  Command(146);
  EXPECT_EQ(G().quitRequested, 0);
  EXPECT_EQ(G().painting, false);
  EXPECT_EQ(G().canvasGuard, guard::kAfterDialog);
}

}  // namespace
}  // namespace colvaro::testing
