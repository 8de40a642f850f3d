// ParallelFor on the kept threads: every piece once, nested and concurrent
// calls, the thread limit, the threads kept, and a forked child.
#include "platform/parallel.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace colvaro {
namespace {

// Runs one call and tells whether every piece ran exactly once.
bool EachPieceOnce(int count, int threads) {
  std::vector<std::atomic<int>> runs(static_cast<std::size_t>(std::max(count, 0)));
  ParallelFor(
      count, [&](int i) { runs[static_cast<std::size_t>(i)].fetch_add(1); }, threads);
  return std::all_of(runs.begin(), runs.end(), [](const std::atomic<int>& r) { return r.load() == 1; });
}

TEST(ParallelTest, RunsEveryPieceExactlyOnce) {
  for (int count : {-3, 0, 1, 2, 3, 7, 16, 64, 1000}) {
    for (int threads : {-1, 0, 1, 2, 3, 4, CoreCount(), CoreCount() + 5}) {
      EXPECT_TRUE(EachPieceOnce(count, threads)) << count << " pieces on " << threads << " threads";
    }
  }
}

// A piece that calls ParallelFor, whose pieces call it again: the callers
// never wait for threads that are all waiting themselves.
TEST(ParallelTest, NestedCallsThreeDeepRunEveryPieceOnce) {
  constexpr int kOuter = 12, kMiddle = 9, kInner = 7;
  std::vector<std::atomic<int>> runs(kOuter * kMiddle * kInner);
  for (int threads : {0, 2, 3}) {
    for (auto& r : runs) r = 0;
    ParallelFor(
        kOuter,
        [&](int a) {
          ParallelFor(
              kMiddle,
              [&](int b) {
                ParallelFor(
                    kInner, [&](int c) { runs[static_cast<std::size_t>((a * kMiddle + b) * kInner + c)]++; }, threads);
              },
              threads);
        },
        threads);
    for (const auto& r : runs) ASSERT_EQ(r.load(), 1) << "on " << threads << " threads";
  }
}

// Several threads call at once (as the main thread, the export worker and the
// recovery worker do), some of them nesting.
TEST(ParallelTest, CallsFromSeveralThreadsAtOnce) {
  constexpr int kCallers = 6, kCalls = 150;
  std::atomic<int> failures{0};
  {
    std::vector<std::jthread> callers;
    for (int t = 0; t < kCallers; ++t) {
      callers.emplace_back([t, &failures] {
        for (int n = 0; n < kCalls; ++n) {
          const int count = 1 + (n * 7 + t) % 40;
          if (!EachPieceOnce(count, t % 3 == 0 ? 0 : 1 + t % 4)) failures++;
          if (n % 10 == 0) {
            std::atomic<int> sum{0};
            ParallelFor(5, [&](int i) { ParallelFor(i + 1, [&](int) { sum++; }); });
            if (sum != 15) failures++;
          }
        }
      });
    }
  }
  EXPECT_EQ(failures.load(), 0);
}

// No more than `threads` threads run pieces of one call at the same time,
// nested calls each keeping their own limit.
TEST(ParallelTest, HonoursTheThreadLimitOfEachCall) {
  const auto piece = [](std::atomic<int>& running, std::atomic<int>& most) {
    const int now = ++running;
    for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {
    }
    std::this_thread::sleep_for(std::chrono::microseconds(300));
    --running;
  };
  for (int threads : {1, 2, 3, 5}) {
    std::atomic<int> running{0}, most{0};
    ParallelFor(
        40, [&](int) { piece(running, most); }, threads);
    EXPECT_LE(most.load(), threads);
    EXPECT_GE(most.load(), 1);

    std::atomic<int> outerRunning{0}, outerMost{0};
    std::atomic<int> worst{0};
    ParallelFor(
        4,
        [&](int) {
          piece(outerRunning, outerMost);
          std::atomic<int> innerRunning{0}, innerMost{0};
          ParallelFor(
              12, [&](int) { piece(innerRunning, innerMost); }, 2);
          for (int seen = worst.load(); innerMost > seen && !worst.compare_exchange_weak(seen, innerMost);) {
          }
        },
        threads);
    EXPECT_LE(outerMost.load(), threads);
    EXPECT_LE(worst.load(), 2);
  }
}

// The threads are kept: however many calls, no more distinct threads run
// pieces than the cores.
TEST(ParallelTest, KeepsItsThreadsFromCallToCall) {
  std::mutex mutex;
  std::set<pid_t> seen;
  // Pieces long enough that the caller, busy waking the others, still finds
  // some left for itself even when the machine is loaded.
  for (int n = 0; n < 200; ++n) {
    ParallelFor(64, [&](int) {
      {
        const std::lock_guard lock(mutex);
        seen.insert(::gettid());
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    });
  }
  EXPECT_LE(seen.size(), static_cast<std::size_t>(CoreCount()));
  EXPECT_TRUE(seen.count(::gettid()));
}

// A child made by fork() has none of the pool's threads: its calls are run by
// the child alone, and it exits normally (static destruction included).
TEST(ParallelTest, AForkedChildRunsItsCallsAndExits) {
  ASSERT_TRUE(EachPieceOnce(64, 0));  // the pool is running
  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::atomic<int> sum{0};
    ParallelFor(8, [&](int i) { ParallelFor(i + 1, [&](int) { sum++; }); });
    const int code = EachPieceOnce(500, 0) && sum == 36 ? 0 : 1;
#if defined(__SANITIZE_ADDRESS__)
    // The leak checker runs at exit under locks that a thread of the parent
    // may have held at the fork: the child would hang in it, not in the pool.
    // Static destruction is checked in the build without it.
    std::_Exit(code);
#else
    std::exit(code);
#endif
  }
  int status = 0;
  pid_t done = 0;
  for (int tick = 0; tick < 1000 && done == 0; ++tick) {
    done = ::waitpid(child, &status, WNOHANG);
    if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (done == 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    FAIL() << "the child hung";
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// At the program's exit the pool stops while another thread may still be
// calling (the export worker, joined by a static made before the pool): its
// calls run to the end, alone once the pool has gone.
[[noreturn]] void ExitWhileAnotherThreadCalls() {
  struct Worker {
    std::atomic<bool> stop{false}, started{false}, wrong{false};
    std::thread thread;
    ~Worker() {
      stop = true;
      if (thread.joinable()) thread.join();
      if (wrong) std::_Exit(3);
    }
  };
  static Worker worker;  // made before the pool: it goes after it
  worker.thread = std::thread([] {
    while (!worker.stop) {
      std::atomic<int> sum{0};
      ParallelFor(16, [&](int i) {
        ParallelFor(i + 1, [&](int) { sum++; });
        std::this_thread::sleep_for(std::chrono::microseconds(50));
      });
      if (sum != 136) worker.wrong = true;
      worker.started = true;
    }
  });
  while (!worker.started) std::this_thread::yield();
  std::exit(0);
}

// In a fresh process, so that the pool is made there after the worker's static.
TEST(ParallelTest, CallsStillRunningAtTheExitFinish) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(ExitWhileAnotherThreadCalls(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace colvaro
