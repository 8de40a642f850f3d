// The processors the process may use: its affinity mask and its control
// group's quota, whichever is smaller.
#include "platform/usable_cores.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>

namespace colvaro {
namespace {

TEST(UsableCoresTest, QuotaInWholeProcessorsRoundedUp) {
  struct Case {
    const char* quota;
    const char* period;
    int cores;
  };
  for (const Case& c :
       {Case{"max", "100000", 0}, Case{"-1", "100000", 0}, Case{"400000", "100000", 4}, Case{"150000", "100000", 2},
        Case{"50000", "100000", 1}, Case{"400000\n", "100000\n", 4}, Case{"", "100000", 0}, Case{"abc", "100000", 0},
        Case{"400000", "0", 0}, Case{"4e5", "100000", 0}, Case{"400000", "", 0}}) {
    EXPECT_EQ(CoresFromQuota(c.quota, c.period), c.cores) << '"' << c.quota << "\" / \"" << c.period << '"';
  }
}

// As under `taskset -c A,B`: the thread may run on two processors only.
TEST(UsableCoresTest, FollowsTheAffinityMask) {
  cpu_set_t all;
  CPU_ZERO(&all);
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  const int before = UsableCores();
  cpu_set_t two;
  CPU_ZERO(&two);
  int kept = 0;
  for (int cpu = 0; cpu < CPU_SETSIZE && kept < 2; ++cpu) {
    if (CPU_ISSET(cpu, &all)) {
      CPU_SET(cpu, &two);
      ++kept;
    }
  }
  ASSERT_EQ(sched_setaffinity(0, sizeof two, &two), 0);
  const int limited = UsableCores();
  ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
  EXPECT_EQ(limited, std::min(before, kept));
  EXPECT_EQ(UsableCores(), before);
}

}  // namespace
}  // namespace colvaro
