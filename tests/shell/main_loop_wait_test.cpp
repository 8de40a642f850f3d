// The main loop sleeps until something is due: with unsaved changes and
// nothing happening it waits for input alone, or for the recovery copy's time,
// and a worker that ends wakes it.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "app/app_settings.h"
#include "app/global_state.h"
#include "io/recovery.h"
#include "platform/clock.h"
#include "shell/main_loop.h"
#include "ui/shell_fixture.h"

namespace colvaro::testing {
namespace {

// Records every wait of the loop (its milliseconds; -1 for WaitEvent, 0 for
// PollEvent) and ends the loop after `rounds` of them. With `blockForInput`
// WaitEvent blocks as the real one does, until a wake-up (at most 20 s).
class WaitRecorder : public GuardedToolkit {
 public:
  std::vector<int> waits;
  int rounds = 4;
  bool blockForInput = false;
  bool wokenOutOfWaitEvent = false;

  Event WaitEvent() override {
    if (!events.empty()) return PollEvent();
    waits.push_back(-1);
    if (End()) return Quit();
    if (blockForInput) wokenOutOfWaitEvent = SleepUnlessWoken(20000);
    return {};
  }
  Event PollEvent() override {
    if (events.empty()) waits.push_back(0);
    if (events.empty() && End()) return Quit();
    return GuardedToolkit::PollEvent();
  }
  Event WaitEventFor(int milliseconds) override {
    if (!events.empty()) return GuardedToolkit::PollEvent();
    waits.push_back(milliseconds);
    if (End()) return Quit();
    // Long waits are not sat out: the test looks at what was asked.
    if (milliseconds <= 2000) SleepUnlessWoken(milliseconds);
    return {};
  }
  void WaitForInput(int milliseconds) override { waits.push_back(milliseconds); }

 private:
  bool End() const { return static_cast<int>(waits.size()) >= rounds; }
  Event Quit() {
    CurrentDocument().modified = false;  // no question on the way out
    Event e;
    e.kind = EventKind::kMenu;
    e.window = win::kMain;
    e.source = 23;
    return e;
  }
};

class MainLoopWaitTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    auto toolkit = std::make_unique<WaitRecorder>();
    rec = toolkit.get();
    InstallToolkit(std::move(toolkit));
    tk = rec;
    ASSERT_TRUE(StartUpProgram());
  }
  void TearDown() override {
    EndRecovery();
    ShellTest::TearDown();
  }
  WaitRecorder* rec = nullptr;
};

// Idle with unsaved changes: after the first round (the readouts' refresh)
// every wait is for input alone or for the copy's time minutes away, never
// the short tick that polled.
TEST_F(MainLoopWaitTest, IdleWithUnsavedChangesWaitsForInputOrTheCopysTime) {
  const struct {
    int recoverySeconds;
    int atLeast;  // the shortest wait allowed after the first round (-1: input alone)
  } cases[] = {{300, 290000}, {0, -1}};
  for (const auto& c : cases) {
    AppSet().recoverySeconds = c.recoverySeconds;
    EndRecovery();
    CurrentDocument().modified = true;
    G().quitRequested = 0;
    rec->waits.clear();
    RunMainLoop();
    ASSERT_GE(rec->waits.size(), 3u);
    for (std::size_t i = 1; i < rec->waits.size(); ++i) {
      if (c.atLeast < 0) {
        EXPECT_EQ(rec->waits[i], -1) << "recovery " << c.recoverySeconds << "s, wait " << i;
      } else {
        EXPECT_GE(rec->waits[i], c.atLeast) << "recovery " << c.recoverySeconds << "s, wait " << i;
        EXPECT_LE(rec->waits[i], c.recoverySeconds * 1000) << "wait " << i;
      }
    }
  }
}

// The copy is written when its time comes, and the worker that wrote it wakes
// the loop out of its wait for input, which then collects it.
TEST_F(MainLoopWaitTest, TheCopysTimeEndsTheWaitAndItsWorkerWakesTheLoop) {
  AppSet().recoverySeconds = 1;
  CurrentDocument().modified = true;
  rec->blockForInput = true;
  RunMainLoop();
  ASSERT_GE(rec->waits.size(), 3u);
  // A wait for the interval (about a second), then one for input that the
  // finished copy ends.
  bool timed = false;
  for (int w : rec->waits) timed = timed || (w > 900 && w <= 1000);
  EXPECT_TRUE(timed);
  EXPECT_TRUE(rec->wokenOutOfWaitEvent);
  EXPECT_FALSE(RecoveryWaiting());  // the copy holds the document now
}

// The do-nothing toolkit's timed wait ends the moment another thread wakes it.
TEST(ToolkitWakeUpTest, AWakeUpFromAnotherThreadEndsTheWait) {
  Toolkit toolkit;
  const std::uint32_t start = ElapsedMilliseconds();
  std::jthread waker([&] { toolkit.WakeUp(); });
  toolkit.WaitEventFor(60000);
  EXPECT_LT(ElapsedMilliseconds() - start, 30000u);
}

}  // namespace
}  // namespace colvaro::testing
