#include "platform/parallel.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/usable_cores.h"

namespace colvaro {
namespace {

// The pool's threads are started once, on the first call that can use them,
// and wait for work. A call queues itself, wakes them and works on its own
// pieces; a woken thread joins the first call that still has pieces and room
// under its thread limit. The calling thread takes pieces until none are
// left, so it can always finish every piece alone: it waits only for pieces
// that other threads are already running, never for a thread to come. That
// keeps nested calls (a piece that itself calls ParallelFor) and calls from
// several threads at once free of deadlock.

// Why ParallelFor must run every piece on the calling thread: in a child made
// by fork() (the pool's threads stayed in the parent) and from the moment the
// pool stops at the program's exit. Constant-initialised and trivially
// destroyed, so it can be read at any time.
constexpr unsigned kForkedChild = 1, kStopped = 2;
constinit std::atomic<unsigned> gAlone{0};
// The calls that may use the pool, counted before they look at gAlone: the
// pool stops only when none is left (another thread, the export worker, may
// still be calling while the program's statics are destroyed).
constinit std::atomic<int> gCallers{0};

// How long a caller whose own pieces are done spins for the helpers' last
// pieces before it sleeps.
constexpr std::chrono::microseconds kCallerSpin{50};

// One call of ParallelFor. It lives on the caller's stack; the pool refers to
// it only while it is queued or a helper is inside it.
struct Call {
  Call(int count, const std::function<void(int)>& task, int helpersAllowed)
      : count(count), task(task), helpersAllowed(helpersAllowed) {}

  void Work() {
    for (int i = next.fetch_add(1, std::memory_order_relaxed); i < count;
         i = next.fetch_add(1, std::memory_order_relaxed)) {
      task(i);
    }
  }
  // Guarded by the pool's mutex.
  bool HasRoom() const { return helpersJoined < helpersAllowed && next.load(std::memory_order_relaxed) < count; }

  const int count;
  const std::function<void(int)>& task;
  const int helpersAllowed;  // the threads besides the caller
  std::atomic<int> next{0};
  // Changed under the pool's mutex: the helpers that joined so far, those
  // still inside, and the signal that the last one left.
  int helpersJoined = 0;
  std::atomic<int> helpersInside{0};  // also read without the mutex, to spin on
  std::condition_variable left;
};

class Pool {
 public:
  Pool() {
    const auto helpers = static_cast<std::size_t>(CoreCount() - 1);
    threads_.reserve(helpers);
    for (std::size_t t = 0; t < helpers; ++t) {
      try {
        threads_.emplace_back([this] { Serve(); });
      } catch (const std::system_error&) {
        break;  // the threads started so far are the pool
      }
    }
  }
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;
  ~Pool() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

  bool HasThreads() const { return !threads_.empty(); }

  void Run(Call& call) {
    {
      const std::lock_guard lock(mutex_);
      calls_.push_back(&call);
    }
    // Every waiting helper is woken, even when the call has room for fewer:
    // woken one by one, they tend to be queued on the caller's own core and
    // start only when its pieces are done. Those that find no room go back
    // to sleep.
    wake_.notify_all();
    // Taken off the queue, and waited for by the helpers inside it, however
    // the caller's own pieces end (a piece may throw).
    struct Leave {
      Pool& pool;
      Call& call;
      ~Leave() {
        std::unique_lock lock(pool.mutex_);
        pool.calls_.erase(std::find(pool.calls_.begin(), pool.calls_.end(), &call));
        if (call.helpersInside.load(std::memory_order_relaxed) > 0) {
          // The pieces still running are mostly near their end: a short spin
          // spares the caller a sleep and the wake-up after it.
          lock.unlock();
          const auto until = std::chrono::steady_clock::now() + kCallerSpin;
          while (call.helpersInside.load(std::memory_order_relaxed) > 0 && std::chrono::steady_clock::now() < until) {
            std::this_thread::yield();
          }
          lock.lock();
        }
        call.left.wait(lock, [this] { return call.helpersInside.load(std::memory_order_relaxed) == 0; });
      }
    } leave{*this, call};
    call.Work();
  }

 private:
  Call* CallWithRoom() const {
    for (Call* call : calls_) {
      if (call->HasRoom()) return call;
    }
    return nullptr;
  }

  void Serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
      Call* call = nullptr;
      wake_.wait(lock, [&] { return stopping_ || (call = CallWithRoom()) != nullptr; });
      if (stopping_) return;
      ++call->helpersJoined;
      ++call->helpersInside;
      lock.unlock();
      call->Work();
      lock.lock();
      if (--call->helpersInside == 0) call->left.notify_one();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Call*> calls_;  // the calls running, oldest first
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

// In a child made by fork() the pool's threads are gone, and its mutex and
// condition variables may hold the state of threads that no longer exist:
// the child leaves the pool alone, and never destroys it.
Pool* gLeftInChild = nullptr;  // keeps it reachable for the leak checker

class PoolHolder {
 public:
  PoolHolder() : pool_(std::make_unique<Pool>()) {
    ::pthread_atfork(nullptr, nullptr, [] { gAlone.fetch_or(kForkedChild); });
  }
  PoolHolder(const PoolHolder&) = delete;
  PoolHolder& operator=(const PoolHolder&) = delete;
  ~PoolHolder() {
    if (gAlone.fetch_or(kStopped) & kForkedChild) {
      gLeftInChild = pool_.release();
      return;
    }
    // New calls run alone from here on; those already in the pool finish.
    for (int n = gCallers.load(); n != 0; n = gCallers.load()) gCallers.wait(n);
    pool_.reset();
  }

  Pool& pool() { return *pool_; }

 private:
  std::unique_ptr<Pool> pool_;
};

Pool& ThePool() {
  static PoolHolder holder;
  return holder.pool();
}

}  // namespace

int CoreCount() {
  static const int cores = UsableCores();
  return cores;
}

void ParallelFor(int count, const std::function<void(int)>& task, int threads) {
  if (count <= 0) return;
  if (threads <= 0) threads = CoreCount();
  threads = std::min(threads, count);
  if (threads > 1) {
    // Counted out however the call ends (a piece may throw).
    struct Counted {
      Counted() { gCallers.fetch_add(1); }
      ~Counted() {
        gCallers.fetch_sub(1);
        if (gAlone.load() & kStopped) gCallers.notify_all();
      }
    } counted;
    if (gAlone.load() == 0) {
      Pool& pool = ThePool();
      if (pool.HasThreads()) {
        Call call(count, task, threads - 1);
        pool.Run(call);
        return;
      }
    }
  }
  for (int i = 0; i < count; ++i) task(i);
}

}  // namespace colvaro
