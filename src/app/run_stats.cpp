#include "app/run_stats.h"

#include <time.h>

#include <fstream>

namespace colvaro {

namespace run_stats_detail {
bool on = false;
RunStats stats;
}  // namespace run_stats_detail

namespace {

std::string& StatsFile() {
  static std::string file;
  return file;
}

std::uint64_t Read(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<std::uint64_t>(t.tv_sec) * 1000000000u + static_cast<std::uint64_t>(t.tv_nsec);
}

}  // namespace

void StartRunStats(const char* file) {
  run_stats_detail::stats = {};
  run_stats_detail::on = file != nullptr && file[0] != '\0';
  StatsFile() = run_stats_detail::on ? file : "";
}

std::uint64_t ThreadCpuMicroseconds() { return Read(CLOCK_THREAD_CPUTIME_ID) / 1000u; }

std::uint64_t MonotonicNanoseconds() { return Read(CLOCK_MONOTONIC); }

std::string FormatRunStats(const RunStats& stats, std::uint64_t mainCpuMicroseconds) {
  return "moves=" + std::to_string(stats.moves) + " dabs=" + std::to_string(stats.dabs) +
         " main_cpu_us=" + std::to_string(mainCpuMicroseconds) + " paint_dab_us=" + std::to_string(stats.dabNs / 1000u);
}

void WriteRunStats() {
  if (!run_stats_detail::on) return;
  const std::string line = FormatRunStats(Stats(), ThreadCpuMicroseconds());
  std::ofstream out(StatsFile(), std::ios::trunc);
  out << line << '\n';
}

}  // namespace colvaro
