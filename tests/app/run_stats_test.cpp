/*
 * Checks the run's counters: how they are formatted, when they count and how they reach a file.
 * StartRunStats with a path turns counting on, each DabTimer adds a dab when its scope ends, and
 * WriteRunStats puts the figures out as one line.
 */
#include "app/run_stats.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace colvaro {
namespace {

namespace fs = std::filesystem;

TEST(RunStats, LineNamesEachFigureInItsPlace) {
  RunStats s;
  s.moves = 1234;
  s.dabs = 1200;
  s.dabNs = 98'765'432;  // whole microseconds: 98765
  EXPECT_EQ(FormatRunStats(s, 4'000'001), "moves=1234 dabs=1200 main_cpu_us=4000001 paint_dab_us=98765");
  EXPECT_EQ(FormatRunStats({}, 0), "moves=0 dabs=0 main_cpu_us=0 paint_dab_us=0");
}

struct RunStatsFile : ::testing::Test {
  // The process number keeps test programs running side by side off each other's file.
  fs::path file = fs::temp_directory_path() / ("colvaro_run_stats_" + std::to_string(::getpid()) + ".txt");
  void TearDown() override {
    // Counting is switched off first, so the next test does not inherit it.
    StartRunStats(nullptr);
    fs::remove(file);
  }
  std::string Contents() const {
    std::ifstream in(file);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return all;
  }
};

TEST_F(RunStatsFile, TimedDabsAreCountedAndWrittenAsOneLine) {
  StartRunStats(file.c_str());
  ASSERT_TRUE(RunStatsOn());
  for (int i = 0; i < 3; ++i) {
    const DabTimer timer;
  }
  // Set by hand, as no mouse events run here.
  Stats().moves = 2;
  WriteRunStats();
  const std::string line = Contents();
  // regex_match must cover the whole content, so a second line would fail.
  EXPECT_TRUE(std::regex_match(line, std::regex("moves=2 dabs=3 main_cpu_us=[0-9]+ paint_dab_us=[0-9]+\n"))) << line;
}

TEST_F(RunStatsFile, WithoutAFileNothingIsCountedOrWritten) {
  // The cast gives both entries one type, which the braced list needs.
  for (const char* none : {static_cast<const char*>(nullptr), ""}) {
    StartRunStats(none);
    EXPECT_FALSE(RunStatsOn());
    { const DabTimer timer; }
    EXPECT_EQ(Stats().dabs, 0u);
    WriteRunStats();
    EXPECT_FALSE(fs::exists(file));
  }
}

TEST_F(RunStatsFile, TheMainThreadsProcessorTimeGrowsWithWork) {
  const std::uint64_t before = ThreadCpuMicroseconds();
  // volatile keeps the compiler from dropping the loop.
  volatile std::uint64_t sum = 0;
  for (std::uint64_t i = 0; i < 50'000'000u; ++i) sum = sum + i;
  EXPECT_GT(ThreadCpuMicroseconds(), before);
}

}  // namespace
}  // namespace colvaro
