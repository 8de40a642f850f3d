// The run's own figures, for measuring the program as a painter uses it: with
// the environment variable COLVARO_STATS naming a file, the program counts the
// pointer moves its strokes take, the dabs they lay and the time spent inside
// the dabs themselves, and at exit writes one line with those and the main
// thread's processor time into the file. Without the variable nothing is
// counted or timed (one test of a flag a move).
#pragma once

#include <cstdint>
#include <string>

namespace colvaro {

struct RunStats {
  std::uint64_t moves = 0;  // pointer moves a running stroke took
  std::uint64_t dabs = 0;   // dabs laid (painted or erased)
  std::uint64_t dabNs = 0;  // nanoseconds inside PaintDab / EraseDab
};

namespace run_stats_detail {
extern bool on;
extern RunStats stats;
}  // namespace run_stats_detail

// True while figures are being gathered.
inline bool RunStatsOn() { return run_stats_detail::on; }
inline RunStats& Stats() { return run_stats_detail::stats; }

// Takes the variable's file name (gathering starts when one is given); the
// counts start at zero.
void StartRunStats(const char* file);
// Writes the line into the file named at the start (replacing it); nothing
// when no file was named.
void WriteRunStats();

// The calling thread's processor time, microseconds.
std::uint64_t ThreadCpuMicroseconds();
// A monotonic clock in nanoseconds, cheap to read.
std::uint64_t MonotonicNanoseconds();

// The line: "moves=M dabs=N main_cpu_us=T paint_dab_us=P".
std::string FormatRunStats(const RunStats& stats, std::uint64_t mainCpuMicroseconds);

// Times one dab while figures are gathered: the dab count and the time inside it.
class DabTimer {
 public:
  DabTimer() : start_(RunStatsOn() ? MonotonicNanoseconds() : 0) {}
  ~DabTimer() {
    if (!RunStatsOn()) return;
    RunStats& s = Stats();
    ++s.dabs;
    s.dabNs += MonotonicNanoseconds() - start_;
  }
  DabTimer(const DabTimer&) = delete;
  DabTimer& operator=(const DabTimer&) = delete;

 private:
  std::uint64_t start_;
};

}  // namespace colvaro
