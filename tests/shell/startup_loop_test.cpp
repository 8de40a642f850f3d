// The main loop: the readout refresh rule and the end of the loop.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/clock.h"
#include "shell/main_loop.h"
#include "shell/startup.h"
#include "ui/readouts.h"
#include "ui/shell_fixture.h"

namespace colvaro::testing {
namespace {

class MainLoopTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(StartUpProgram());
  }
  void Queue(EventKind kind, int source = 0) {
    Event e;
    e.kind = kind;
    e.window = win::kMain;
    e.source = source;
    tk->events.push_back(e);
  }
  void QueueQuit() { Queue(EventKind::kMenu, 23); }
  // The build text of label 65 uses " / ", the refresh " - ": it tells whether
  // UpdateReadouts ran.
  bool Refreshed() { return tk->GetGadgetText(ctl::kSampledLabel) == SampledColorText(); }
};

TEST_F(MainLoopTest, TheFirstEventAlwaysRefreshes) {
  ASSERT_FALSE(Refreshed());
  EXPECT_EQ(G().lastStatusTick, 0);
  QueueQuit();
  RunMainLoop();
  EXPECT_TRUE(Refreshed());
  EXPECT_NE(G().lastStatusTick, 0);
  EXPECT_EQ(tk->emptyWaits, 0);
}

// More than 16 ms since the last refresh, at any uptime: the 32-bit tick passes
// 2^31 after 24.9 days and wraps to 0 after 49.7.
TEST(StatusRefreshRuleTest, DueAfterSixteenMillisecondsAtAnyUptime) {
  constexpr std::int64_t kDay = 24LL * 3600 * 1000;
  const auto tick = [](std::int64_t ms) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms)); };
  const struct {
    std::int64_t uptime;  // milliseconds at the last refresh
    std::int64_t later;   // milliseconds since then
    bool due;
  } cases[] = {
      {5000, 0, false},
      {5000, 16, false},
      {5000, 17, true},
      {20 * kDay, 16, false},
      {20 * kDay, 17, true},
      {30 * kDay, 16, false},
      {30 * kDay, 17, true},
      {30 * kDay, 600000, true},
      {(1LL << 31) - 10, 16, false},
      {(1LL << 31) - 10, 17, true},
      {(1LL << 32) - 10, 16, false},
      {(1LL << 32) - 10, 17, true},
      {60 * kDay, 17, true},
      {60 * kDay, 3, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StatusRefreshDue(tick(c.uptime + c.later), tick(c.uptime)), c.due) << c.uptime << " + " << c.later;
  }
  // No refresh yet: the first event refreshes, whatever the tick.
  for (std::int64_t now : {std::int64_t{3}, 30 * kDay, 45 * kDay}) EXPECT_TRUE(StatusRefreshDue(tick(now), 0));
}

TEST_F(MainLoopTest, EventsGoToTheDispatcherAndQuitEndsTheLoop) {
  Queue(EventKind::kKeyDown);
  tk->events.back().key = kVkControl;
  QueueQuit();
  Queue(EventKind::kKeyUp);  // never reached
  tk->events.back().key = kVkControl;
  RunMainLoop();
  EXPECT_EQ(G().pickState, pick::kArmed);
  EXPECT_EQ(G().quitRequested, 1);
  EXPECT_EQ(tk->events.size(), 1u);
}

TEST_F(MainLoopTest, AnEmptyEventIsNotDispatched) {
  tk->events.push_back(Event{});
  QueueQuit();
  RunMainLoop();
  EXPECT_EQ(G().event, static_cast<std::int32_t>(EventKind::kMenu));
  EXPECT_EQ(G().quitRequested, 1);
}

}  // namespace
}  // namespace colvaro::testing
