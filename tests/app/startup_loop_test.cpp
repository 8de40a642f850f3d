// The main loop: the readout refresh rule and the end of the loop.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "app/startup.h"
#include "platform/clock.h"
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

TEST_F(MainLoopTest, NoRefreshWithin16MillisecondsOfTheLast) {
  G().lastStatusTick = static_cast<std::int32_t>(ElapsedMilliseconds()) + 1000000;
  const std::int32_t before = G().lastStatusTick;
  Queue(EventKind::kMouseMove);
  Queue(EventKind::kMouseMove);
  QueueQuit();
  RunMainLoop();
  EXPECT_FALSE(Refreshed());
  EXPECT_EQ(G().lastStatusTick, before);
}

TEST_F(MainLoopTest, TheRefreshCompareIsSignedAndWraps) {
  // lastStatusTick + 16 wraps to a large negative number: any tick is past it.
  G().lastStatusTick = std::numeric_limits<std::int32_t>::max();
  QueueQuit();
  RunMainLoop();
  EXPECT_TRUE(Refreshed());
}

TEST_F(MainLoopTest, EventsGoToTheDispatcherAndQuitEndsTheLoop) {
  Queue(EventKind::kKeyDown);
  tk->events.back().key = kVkControl;
  QueueQuit();
  Queue(EventKind::kKeyUp);  // never reached
  tk->events.back().key = kVkControl;
  RunMainLoop();
  EXPECT_EQ(G().pickState, 1);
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
