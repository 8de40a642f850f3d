// The kept scaled shapes of the prepared brush, and the worker that makes the
// coming dabs' shapes ahead of them.
#include "paint/dab_shapes.h"

#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/lru_cache.h"
#include "platform/resize.h"

namespace colvaro {

namespace {

// A 256 x 256 alpha takes 65536 bytes, so 512 of that size fit.
constexpr std::size_t kBudgetBytes = std::size_t{32} << 20;  // all kept alphas together

using Sides = std::pair<int, int>;
using Alphas = std::shared_ptr<const std::vector<std::uint8_t>>;

// One size of the brush: its alphas, or nothing yet while the worker makes them.
struct Slot {
  Alphas alpha;
  bool ahead = false;  // made by the worker, not yet used
};

struct Shapes {
  // The prepared brush's shape as last seen, for the comparison each dab
  // makes: its alphas in the top byte, the rest 0. The painting thread's own.
  int width = 0, height = 0;
  std::vector<Color> alpha;

  // Shared with the worker, under `mutex`.
  std::mutex mutex;
  std::condition_variable changed;  // a slot was filled, or the worker has work
  std::uint64_t generation = 0;     // one more for every new shape
  Alphas source;                    // the shape's alphas as bytes (null: none to scale)
  int sourceWidth = 0, sourceHeight = 0;
  LruCache<Sides, Slot> kept{kBudgetBytes};
  std::deque<Sides> queue;  // sizes to make ahead, the nearest dab's first
  DabShapeCounts counts;
  bool keep = true, ahead = true;
  bool stopping = false;
  bool busy = false;        // the worker is making a size
  pid_t workerProcess = 0;  // the process the worker runs in (none in a forked child)
  std::unique_ptr<std::thread> worker;

  ~Shapes() {
    if (!worker) return;
    if (!WorkerHere()) {
      (void)worker.release();  // a forked child: the thread is not here to be joined
      return;
    }
    {
      const std::lock_guard lock(mutex);
      stopping = true;
    }
    changed.notify_all();
    worker->join();
  }

  bool WorkerHere() const { return worker && workerProcess == getpid(); }

  // The worker: the queued sizes of the present shape, one at a time.
  void Work() {
    std::unique_lock lock(mutex);
    for (;;) {
      changed.wait(lock, [&] { return stopping || !queue.empty(); });
      if (stopping) return;
      const Sides sides = queue.front();
      queue.pop_front();
      if (kept.Contains(sides) || !source) continue;
      const std::uint64_t made = generation;
      const Alphas from = source;
      const int w = sourceWidth, h = sourceHeight;
      kept.Put(sides, Slot{}, static_cast<std::size_t>(sides.first) * sides.second);
      busy = true;
      lock.unlock();
      auto scaled = std::make_shared<std::vector<std::uint8_t>>();
      // On this thread alone: the painting thread has the cores for its stamps.
      const bool ok = ResizeAlphaData(from->data(), w, h, sides.first, sides.second, *scaled, 1);
      lock.lock();
      busy = false;
      if (generation == made) {
        if (ok) {
          kept.Put(sides, Slot{std::move(scaled), true}, static_cast<std::size_t>(sides.first) * sides.second);
        } else {
          kept.Erase(sides);
        }
      }
      changed.notify_all();
    }
  }
};

// Each thread that paints its own: a replay painting on a worker keeps its
// shapes apart from the painter's.
Shapes& Kept() {
  thread_local Shapes shapes;
  return shapes;
}

// A new shape: what was kept and queued for the old one goes.
void NewShape(Shapes& s, const Image& prepared) {
  const std::size_t n = prepared.pixels.size();
  s.width = prepared.width;
  s.height = prepared.height;
  s.alpha.resize(n);
  auto bytes = std::make_shared<std::vector<std::uint8_t>>(n);
  for (std::size_t i = 0; i < n; ++i) {
    s.alpha[i] = prepared.pixels[i] & 0xFF000000u;
    (*bytes)[i] = static_cast<std::uint8_t>(prepared.pixels[i] >> 24);
  }
  const std::lock_guard lock(s.mutex);
  ++s.generation;
  s.source = std::move(bytes);
  s.sourceWidth = prepared.width;
  s.sourceHeight = prepared.height;
  s.kept.Clear();
  s.queue.clear();
}

// The alphas of `sides` for the present shape: kept, made by the worker (waited
// for while it makes them), or made here. Null when the resize fails.
Alphas AlphasOf(Shapes& s, const Sides& sides) {
  std::unique_lock lock(s.mutex);
  const std::uint64_t generation = s.generation;
  for (;;) {
    Slot* slot = s.kept.Find(sides);
    if (slot != nullptr && slot->alpha) {
      ++(slot->ahead ? s.counts.ahead : s.counts.kept);
      slot->ahead = false;
      return slot->alpha;
    }
    if (slot == nullptr || !s.WorkerHere() || s.generation != generation) break;
    s.changed.wait(lock);  // the worker is making this one
  }
  // Made here: not by the worker as well.
  std::erase(s.queue, sides);
  const Alphas from = s.source;
  lock.unlock();
  auto scaled = std::make_shared<std::vector<std::uint8_t>>();
  if (!ResizeAlphaData(from->data(), s.width, s.height, sides.first, sides.second, *scaled)) return nullptr;
  lock.lock();
  ++s.counts.made;
  if (s.generation == generation) {
    s.kept.Put(sides, Slot{scaled, false}, scaled->size());
  }
  return scaled;
}

}  // namespace

void ForgetDabShapes() {
  Shapes& s = Kept();
  s.width = s.height = 0;
  s.alpha.clear();
  const std::lock_guard lock(s.mutex);
  ++s.generation;
  s.source = nullptr;
  s.sourceWidth = s.sourceHeight = 0;
  s.kept.Clear();
  s.queue.clear();
  s.counts = {};
}

void PrepareDabSizesAhead(bool on) {
  Shapes& s = Kept();
  const std::lock_guard lock(s.mutex);
  s.ahead = on;
  if (!on) s.queue.clear();
}

void KeepDabSizes(bool on) {
  Shapes& s = Kept();
  const std::lock_guard lock(s.mutex);
  s.keep = on;
  if (!on) s.queue.clear();
}

void WaitForDabSizes() {
  Shapes& s = Kept();
  std::unique_lock lock(s.mutex);
  if (s.WorkerHere()) s.changed.wait(lock, [&] { return s.queue.empty() && !s.busy; });
}

void SetDabSizesBudget(std::size_t bytes) {
  Shapes& s = Kept();
  const std::lock_guard lock(s.mutex);
  s.kept.SetBudget(bytes);
}

DabShapeCounts CountDabShapes() {
  Shapes& s = Kept();
  const std::lock_guard lock(s.mutex);
  return s.counts;
}

std::vector<std::pair<int, int>> KeptDabSizes() {
  Shapes& s = Kept();
  const std::lock_guard lock(s.mutex);
  return s.kept.Keys();
}

void PrepareDabSizes(const std::vector<std::pair<int, int>>& coming) {
  Shapes& s = Kept();
  {
    const std::lock_guard lock(s.mutex);
    if (!s.keep || !s.ahead || !s.source) return;
    // The coming sizes that fit a quarter of the budget (room for them and
    // for the recent ones), touched from the farthest so that the nearest
    // is the most recently used; those neither kept nor being made queued,
    // the nearest first.
    std::vector<Sides> wanted;
    std::size_t bytes = 0;
    for (const Sides& sides : coming) {
      if (sides.first == s.sourceWidth && sides.second == s.sourceHeight) continue;  // the brush itself
      bytes += static_cast<std::size_t>(sides.first) * sides.second;
      if (bytes > s.kept.Budget() / 4) break;
      wanted.push_back(sides);
    }
    std::vector<bool> found(wanted.size());
    for (std::size_t i = wanted.size(); i-- > 0;) found[i] = s.kept.Find(wanted[i]) != nullptr;
    bool queued = false;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
      if (found[i] || std::find(s.queue.begin(), s.queue.end(), wanted[i]) != s.queue.end()) continue;
      if (!ResizeKeepsConstants(s.sourceWidth, s.sourceHeight, wanted[i].first, wanted[i].second)) continue;
      s.queue.push_back(wanted[i]);
      queued = true;
    }
    if (!queued) return;
    if (!s.WorkerHere()) {
      if (s.worker) return;  // a forked child: no worker, each dab makes its own
      try {
        s.worker = std::make_unique<std::thread>([&s] { s.Work(); });
        s.workerProcess = getpid();
      } catch (const std::system_error&) {
        s.queue.clear();
        s.ahead = false;  // no thread to be had: each dab makes its own
        return;
      }
    }
  }
  s.changed.notify_all();
}

bool ScaleDab(const Image& prepared, int w, int h, Image& out) {
  const std::size_t n = prepared.pixels.size();
  Shapes& kept = Kept();
  {
    const std::lock_guard lock(kept.mutex);
    if (!kept.keep) return ResizeImageData(prepared, out, w, h);
  }
  if (prepared.depth != 32 || n == 0 || n != static_cast<std::size_t>(prepared.width) * prepared.height) {
    return ResizeImageData(prepared, out, w, h);
  }
  // One colour? The same shape as the kept one? One pass over the brush.
  const Color colour = prepared.pixels[0] & 0xFFFFFFu;
  const bool sameSize = kept.width == prepared.width && kept.height == prepared.height && kept.alpha.size() == n;
  Color differs = 0, reshaped = sameSize ? 0u : 1u;
  const Color* pixels = prepared.pixels.data();
  if (sameSize) {
    const Color* alpha = kept.alpha.data();
    for (std::size_t i = 0; i < n; ++i) {
      differs |= (pixels[i] ^ colour) & 0xFFFFFFu;
      reshaped |= (pixels[i] & 0xFF000000u) ^ alpha[i];
    }
  } else {
    for (std::size_t i = 0; i < n; ++i) differs |= (pixels[i] ^ colour) & 0xFFFFFFu;
  }
  if (differs != 0) return ResizeImageData(prepared, out, w, h);
  if (reshaped != 0) NewShape(kept, prepared);
  // A brush of one colour scales to that colour on its scaled alphas (the
  // resize keeps a constant channel exactly, as its weights show for this
  // size); the alphas alone are scaled and kept.
  if (!ResizeKeepsConstants(prepared.width, prepared.height, w, h)) return ResizeImageData(prepared, out, w, h);
  const Alphas alpha = AlphasOf(kept, {w, h});
  if (!alpha) return false;
  out.width = w;
  out.height = h;
  out.depth = 32;
  out.pixels.resize(alpha->size());
  const std::uint8_t* a = alpha->data();
  Color* p = out.pixels.data();
  for (std::size_t i = 0; i < alpha->size(); ++i) p[i] = colour | (Color{a[i]} << 24);
  return true;
}

}  // namespace colvaro
